#pragma once
// The keypad of the dispatcher's console: its artwork, the console's key routine and the names on
// the station plates; its picture and lamps are core/keypad_lamps.
#include <cstdint>
#include <string>

#include "core/keypad_lamps.h"
#include "core/lamps.h"
#include "core/routes.h"
#include "platform/bitmap.h"

namespace dnc {


extern platform::Bitmap Image_Dop;    // the 17 x 17 pixels under the held key
extern bool Tab_Kl_Marsh[50];         // route keys some route uses
extern bool HasShuntingRoute;         // some shunting route exists
extern uint8_t Klav_Najata;           // a key is held: no other key is taken
extern int HeldKeyX, HeldKeyY;            // the held key's place

// Draws the panel artwork (buttons, captions, plates, bars and the two strips).
void DrawKeypadArtwork();
// The set-up of the keypad after the layout is loaded: lamp palettes, route-key sprites, track
// digits, station names, the strips erased, the selected station's plate.
void CreateKeypad();

// The top-left corner of the 17 x 17 key of a code; false when the keypad has no such key.
bool KeyPlace(uint16_t code, int& x, int& y);
// The key under a point, or 0.
uint16_t NomKlavManip(int px, int py);
// The hint of a key ("" for none).
std::string KeyHint(uint16_t code);

// The console's key routine.
void ObrNajKlav(uint16_t code);
// Releases the held key (the keypad's hiding, mouse-up and every window's key-up).
void ReleaseKey();
// Measures (pass 0) or paints (pass 1) a name on plate n; returns its width. A character
// outside the glyph set ends it (reported in pass 0).
int RisNazvRP(const std::string& name, int pass, int n, int w = 0);

void ResetKeypad();

}  // namespace dnc
