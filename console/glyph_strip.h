#pragma once
// The program's glyph strip: a 93 x 132 picture in the shared palette holding the pieces the
// diagram build copies (plate, indicator strip, arrows, haul track pieces, block signals, the
// interlocking badge, plate digits) and the 9-pixel font of the plate names. Drawn by code.
#include <cstdint>

#include "platform/bitmap.h"

namespace dnc {

constexpr int Shirina_Zagr = 93;
constexpr int Vysota_Zagr = 132;

// A rectangle of the strip, both corners inclusive.
struct TKusok {
    int x1, y1, x2, y2;
    int shirina() const { return x2 - x1 + 1; }
    int vysota() const { return y2 - y1 + 1; }
};

// The pieces and their lamp anchors (top-left pixel of an 11 x 3 lamp bar).
namespace zagr {
constexpr int Fon_X = 4, Fon_Y = 0;                    // background sample
constexpr TKusok Strelka_Ch{21, 12, 41, 22};           // even arrow, pointing left
constexpr int Strelka_Ch_LX = 28, Strelka_Ch_LY = 16;
constexpr TKusok Sogl_Ch{42, 8, 56, 22};               // "РОЧ" consent block
constexpr int Sogl_Ch_LX = 46, Sogl_Ch_LY = 16;
constexpr TKusok Svetofor_Verh{28, 28, 42, 32};        // block signal above a track
constexpr int Put_Y1 = 37, Put_Y2 = 41;                // haul track row
constexpr int Styk1_X = 22, Sekz_X1 = 25, Sekz_X2 = 39, Styk2_X2 = 42;
constexpr int Sekz_LX = 27, Sekz_LY = 38;
constexpr TKusok Znachok_EC{1, 46, 15, 55};            // "ЭЦ" badge
constexpr TKusok Svetofor_Niz{22, 46, 36, 50};         // block signal below a track
constexpr TKusok Strelka_N{23, 56, 43, 66};            // odd arrow, pointing right
constexpr int Strelka_N_LX = 26, Strelka_N_LY = 60;
constexpr TKusok Sogl_N{8, 56, 22, 70};                // "РОН" consent block
constexpr int Sogl_N_LX = 8, Sogl_N_LY = 60;
constexpr TKusok Tablo{2, 73, 86, 86};                 // station plate
constexpr TKusok Tablo_Lev{2, 73, 67, 86};             // its halves for long names
constexpr TKusok Tablo_Prav{21, 73, 86, 86};
constexpr int Tablo_VK_X = 2, Tablo_VK_Y = 80;         // left indicator "ВК"
constexpr int Tablo_Imya_X = 21, Tablo_Imya_Y = 77;    // name field, 47 x 9
constexpr int Tablo_Imya_Shir = 47;
constexpr int Tablo_KA_X = 76, Tablo_KA_Y = 80;        // right indicator "КА"
constexpr TKusok Polosa{2, 92, 85, 101};               // indicator strip; narrow form to x 68
constexpr int Polosa_Uzkaya_X2 = 68;
constexpr int Polosa_LX = 3, Polosa_LY = 99, Polosa_Shag = 18;
constexpr int Shrift_Y[3] = {105, 114, 123};           // font rows, 9 pixels high
constexpr int Vysota_Glifa = 9;
constexpr int Zifra_Vys = 6;                           // plate digits, rows 0..5
}  // namespace zagr

// The characters of the font's three rows in strip order (UTF-8), and the left edges of their
// glyphs per row, the last value closing the last glyph. The generator of the lines reads both
// from glyph_strip.cpp.
extern const char* const FontRowChars[3];
extern const int Kraya_Shrifta_0[18];  // А..Р
extern const int Kraya_Shrifta_1[16];  // С..Я
extern const int Kraya_Shrifta_2[16];  // 0..9 - I U(II) . space

// A glyph of the name font: its row's top in the strip and its span [a, b).
struct TGlif {
    int y = 0;
    int a = 0, b = 0;
    int shirina() const { return b - a; }
};
// The glyph of a code page 1251 character, or false for a character outside the font.
bool NaitiGlif(uint8_t c, TGlif& g);

// A plate digit 0..9: its columns in the strip (rows 0..5).
TKusok ZifraTablo(int d);

// The strip, drawn at start-up.
extern platform::Bitmap Image_Zagr;
platform::Bitmap SozdatZagr();

}  // namespace dnc
