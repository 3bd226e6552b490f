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
    Slot_Black = 0,     // black: track channels, outlines
    Slot_Background = 1,       // console background
    Slot_BackgroundShade = 2,   // background shade
    Slot_Grey = 3,       // grey lamp (colour code 0)
    Slot_GreyShade = 4,
    Slot_GreyBackground = 5,
    Slot_Yellow = 6,      // yellow (colour code 2)
    Slot_YellowShade = 7,
    Slot_YellowBackground = 8,
    Slot_Red = 9,      // red (colour code 1)
    Slot_RedShade = 10,
    Slot_RedBackground = 11,
    Slot_Green = 12,      // green (colour code 3)
    Slot_GreenShade = 13,
    Slot_GreenBackground = 14,
    Slot_Cyan = 15,  // cyan: lit clock segments
};

// The fixed colours.
constexpr Colour Colour_Black = 0x000000;
constexpr Colour Colour_Grey = 0x404040;
constexpr Colour Colour_Yellow = 0x40FFFF;
constexpr Colour Colour_Red = 0x2020FF;
constexpr Colour Colour_Green = 0x00FF00;
constexpr Colour Colour_Cyan = 0xFFFF00;
// The background of the layout picture and the glyph strip before the palette is rewritten.
constexpr Colour Colour_InitialBackground = 0x508050;

// Written by UstPalitru only; the lamp painter reads them.
extern Colour Zvet_Fona;
extern Colour Zvet_Fona_Ten;
extern Colour Zvet_Ser_Ten, Zvet_Ser_Fon;
extern Colour Zvet_Jolt_Ten, Zvet_Jolt_Fon;
extern Colour Zvet_Kras_Ten, Zvet_Kras_Fon;
extern Colour Zvet_Zel_Ten, Zvet_Zel_Fon;

// The font of the diagram's canvas (9 points at 96 pixels per inch).
extern platform::TextStyle DiagramFont;

// The mean of two colours per channel, halves to even.
Colour SrednZvet(Colour a, Colour b);

// The 16 slot colours for background f.
std::vector<Colour> PaletteForBackground(Colour f);
// The palette from the present globals.
std::vector<Colour> CurrentPalette();

// Recomputes the background and the derived colours from the settings record and rewrites the
// palette of diagram (when given); no pixel is touched.
void UstPalitru(platform::Bitmap* diagram);

// Fills the w x h rectangle with its top-left at (x, y) in colour c (the nearest palette entry
// of an indexed picture).
void RisPryamoug(platform::Bitmap& canvas, int x, int y, int w, int h, Colour c);

// text with spaces put in front until it measures at least 6n pixels in the font. A text that
// cannot grow by a blank (a blank that measures 0) comes back as wide as it can be made.
std::string VyravnStr(const std::string& text, int n, const platform::TextStyle& font = DiagramFont);

// The palette globals and the diagram font back to their start values.
void ResetPalette();

}  // namespace dnc
