#pragma once
// The shared 16-colour palette of the diagram, Kavo.bmp, the glyph strip and the clock, the
// colours derived from the background setting, and the small drawing routines several windows
// share.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace dnc {

using platform::Colour;

// Palette slots; pixels of the shared pictures hold these indexes.
enum : uint8_t {
    Slot_Chern = 0,     // black: track channels, outlines
    Slot_Fon = 1,       // console background
    Slot_Fon_Ten = 2,   // background shade
    Slot_Ser = 3,       // grey lamp (colour code 0)
    Slot_Ser_Ten = 4,
    Slot_Ser_Fon = 5,
    Slot_Jolt = 6,      // yellow (colour code 2)
    Slot_Jolt_Ten = 7,
    Slot_Jolt_Fon = 8,
    Slot_Kras = 9,      // red (colour code 1)
    Slot_Kras_Ten = 10,
    Slot_Kras_Fon = 11,
    Slot_Zel = 12,      // green (colour code 3)
    Slot_Zel_Ten = 13,
    Slot_Zel_Fon = 14,
    Slot_Goluboj = 15,  // cyan: lit clock segments
};

// The fixed colours.
constexpr Colour Zvet_Chern = 0x000000;
constexpr Colour Zvet_Ser = 0x404040;
constexpr Colour Zvet_Jolt = 0x40FFFF;
constexpr Colour Zvet_Kras = 0x2020FF;
constexpr Colour Zvet_Zel = 0x00FF00;
constexpr Colour Zvet_Goluboj = 0xFFFF00;
// The background of the layout picture and the glyph strip before the palette is rewritten.
constexpr Colour Zvet_Fona_Ishodny = 0x508050;

// Written by UstPalitru only; the lamp painter reads them.
extern Colour Zvet_Fona;
extern Colour Zvet_Fona_Ten;
extern Colour Zvet_Ser_Ten, Zvet_Ser_Fon;
extern Colour Zvet_Jolt_Ten, Zvet_Jolt_Fon;
extern Colour Zvet_Kras_Ten, Zvet_Kras_Fon;
extern Colour Zvet_Zel_Ten, Zvet_Zel_Fon;

// The font of the diagram's canvas (9 points at 96 pixels per inch).
extern platform::TextStyle Shrift_Mnem;

// The mean of two colours per channel, halves to even.
Colour SrednZvet(Colour a, Colour b);

// The 16 slot colours for background f.
std::vector<Colour> PalitraDlyaFona(Colour f);
// The palette from the present globals.
std::vector<Colour> TekPalitra();

// Recomputes the background and the derived colours from the settings record and rewrites the
// palette of diagram (when given); no pixel is touched.
void UstPalitru(platform::Bitmap* diagram);

// Fills the w x h rectangle with its top-left at (x, y) in colour c (the nearest palette entry
// of an indexed picture).
void RisPryamoug(platform::Bitmap& canvas, int x, int y, int w, int h, Colour c);

// text with spaces put in front until it measures at least 6n pixels in the font. A text that
// cannot grow by a blank (a blank that measures 0) comes back as wide as it can be made.
std::string VyravnStr(const std::string& text, int n, const platform::TextStyle& font = Shrift_Mnem);

// The palette globals and the diagram font back to their start values.
void ResetPalette();

}  // namespace dnc
