#pragma once
// The program's glyph strip: a 93 x 132 picture in the shared palette holding the pieces the
// diagram build copies (plate, indicator strip, arrows, haul track pieces, block signals, the
// interlocking badge, plate digits) and the 9-pixel font of the plate names. Drawn by code.
#include <cstdint>

#include "platform/bitmap.h"

namespace dnc {

constexpr int StripWidth = 93;
constexpr int StripHeight = 132;

// A rectangle of the strip, both corners inclusive.
struct StripPiece {
    int x1, y1, x2, y2;
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
};

// The pieces and their lamp anchors (top-left pixel of an 11 x 3 lamp bar).
namespace glyphStrip {
constexpr int BackgroundX = 4, BackgroundY = 0;                    // background sample
constexpr StripPiece EvenArrow{21, 12, 41, 22};           // even arrow, pointing left
constexpr int EvenArrowLampX = 28, EvenArrowLampY = 16;
constexpr StripPiece EvenConsent{42, 8, 56, 22};               // "РОЧ" consent block
constexpr int EvenConsentLampX = 46, EvenConsentLampY = 16;
constexpr StripPiece SignalAbove{28, 28, 42, 32};        // block signal above a track
constexpr int Put_Y1 = 37, Put_Y2 = 41;                // haul track row
constexpr int Joint1X = 22, SectionX1 = 25, SectionX2 = 39, Joint2X2 = 42;
constexpr int SectionLampX = 27, SectionLampY = 38;
constexpr StripPiece EcBadge{1, 46, 15, 55};            // "ЭЦ" badge
constexpr StripPiece SignalBelow{22, 46, 36, 50};         // block signal below a track
constexpr StripPiece OddArrow{23, 56, 43, 66};            // odd arrow, pointing right
constexpr int OddArrowLampX = 26, OddArrowLampY = 60;
constexpr StripPiece OddConsent{8, 56, 22, 70};                // "РОН" consent block
constexpr int OddConsentLampX = 8, OddConsentLampY = 60;
constexpr StripPiece Plate{2, 73, 86, 86};                 // station plate
constexpr StripPiece PlateLeftHalf{2, 73, 67, 86};             // its halves for long names
constexpr StripPiece PlateRightHalf{21, 73, 86, 86};
constexpr int PlateLeftLampX = 2, PlateLeftLampY = 80;         // left indicator "ВК"
constexpr int PlateNameX = 21, PlateNameY = 77;    // name field, 47 x 9
constexpr int PlateNameWidth = 47;
constexpr int PlateRightLampX = 76, PlateRightLampY = 80;        // right indicator "КА"
constexpr StripPiece IndicatorStrip{2, 92, 85, 101};               // indicator strip; narrow form to x 68
constexpr int NarrowIndicatorStripX2 = 68;
constexpr int IndicatorLampX = 3, IndicatorLampY = 99, IndicatorLampStep = 18;
constexpr int Shrift_Y[3] = {105, 114, 123};           // font rows, 9 pixels high
constexpr int GlyphHeight = 9;
constexpr int PlateDigitHeight = 6;                           // plate digits, rows 0..5
}  // namespace glyphStrip

// The characters of the font's three rows in strip order (UTF-8), and the left edges of their
// glyphs per row, the last value closing the last glyph. The generator of the lines reads both
// from glyph_strip.cpp.
extern const char* const FontRowChars[3];
extern const int FontEdges0[18];  // А..Р
extern const int FontEdges1[16];  // С..Я
extern const int FontEdges2[16];  // 0..9 - I U(II) . space

// A glyph of the name font: its row's top in the strip and its span [a, b).
struct Glyph {
    int y = 0;
    int a = 0, b = 0;
    int width() const { return b - a; }
};
// The glyph of a code page 1251 character, or false for a character outside the font.
bool FindGlyph(uint8_t c, Glyph& g);

// A plate digit 0..9: its columns in the strip (rows 0..5).
StripPiece PlateDigit(int d);

// The strip, drawn at start-up.
extern platform::Bitmap Image_Zagr;
platform::Bitmap MakeGlyphStrip();

}  // namespace dnc
