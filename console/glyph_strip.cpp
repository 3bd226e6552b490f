#include "console/glyph_strip.h"

#include <algorithm>
#include <string>

#include "core/palette.h"

namespace dnc {

// ---- glyph widths: tools/gen_line.py measures names with these tables; keep their form ----
const char* const FontRowChars[3] = {"АБВГДЕЖЗИЙКЛМНОПР", "СТУФХЦЧШЩЪЫЬЭЮЯ", "0123456789-IU. "};
const int FontEdges0[18] = {0, 5, 10, 15, 20, 27, 32, 40, 45, 50, 55, 60, 65, 71, 76, 81, 86, 91};
const int FontEdges1[16] = {0, 5, 11, 16, 24, 30, 36, 41, 49, 58, 64, 71, 76, 81, 88, 93};
const int FontEdges2[16] = {0, 5, 10, 15, 20, 26, 31, 36, 41, 46, 51, 56, 61, 69, 71, 74};
// ---- end of glyph widths ----

platform::Bitmap Image_Zagr = MakeGlyphStrip();

namespace {

// Glyph art: rows 0..8 of the 9-pixel cell, '#' ink; a missing row is blank. Ink is black on
// the lamp grey of the name field, so the name stays black whatever colour the field is lit.
using Art = const char* [9];

// Row 0: А Б В Г Д Е Ж З И Й К Л М Н О П Р
const Art Glyphs0[17] = {
    {"", ".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"},
    {"", "####", "#...", "#...", "###.", "#..#", "#..#", "###."},
    {"", "###.", "#..#", "#..#", "###.", "#..#", "#..#", "###."},
    {"", "####", "#...", "#...", "#...", "#...", "#...", "#..."},
    {"", ".####.", ".#..#.", ".#..#.", ".#..#.", ".#..#.", "######", "#....#"},
    {"", "####", "#...", "#...", "###.", "#...", "#...", "####"},
    {"", "#..#..#", "#..#..#", ".#.#.#.", "..###..", ".#.#.#.", "#..#..#", "#..#..#"},
    {"", ".##.", "#..#", "...#", ".##.", "...#", "#..#", ".##."},
    {"", "#..#", "#..#", "#..#", "#.##", "##.#", "#..#", "#..#"},
    {".##.", "", "#..#", "#..#", "#.##", "##.#", "#..#", "#..#"},
    {"", "#..#", "#..#", "#.#.", "##..", "#.#.", "#..#", "#..#"},
    {"", ".###", ".#.#", ".#.#", ".#.#", ".#.#", ".#.#", "#..#"},
    {"", "#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},
    {"", "#..#", "#..#", "#..#", "####", "#..#", "#..#", "#..#"},
    {"", ".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
    {"", "####", "#..#", "#..#", "#..#", "#..#", "#..#", "#..#"},
    {"", "###.", "#..#", "#..#", "###.", "#...", "#...", "#..."},
};
// Row 1: С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я
const Art Glyphs1[15] = {
    {"", ".##.", "#..#", "#...", "#...", "#...", "#..#", ".##."},
    {"", "#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},
    {"", "#..#", "#..#", "#..#", ".###", "...#", "#..#", ".##."},
    {"", "...#...", ".#####.", "#..#..#", "#..#..#", ".#####.", "...#...", "...#..."},
    {"", "#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},
    {"", "#..#.", "#..#.", "#..#.", "#..#.", "#..#.", "#####", "....#"},
    {"", "#..#", "#..#", "#..#", ".###", "...#", "...#", "...#"},
    {"", "#..#..#", "#..#..#", "#..#..#", "#..#..#", "#..#..#", "#..#..#", "#######"},
    {"", "#..#..#.", "#..#..#.", "#..#..#.", "#..#..#.", "#..#..#.", "########", ".......#"},
    {"", "##...", ".#...", ".#...", ".###.", ".#..#", ".#..#", ".###."},
    {"", "#....#", "#....#", "#....#", "###..#", "#..#.#", "#..#.#", "###..#"},
    {"", "#...", "#...", "#...", "###.", "#..#", "#..#", "###."},
    {"", ".##.", "#..#", "...#", ".###", "...#", "#..#", ".##."},
    {"", "#..##.", "#.#..#", "#.#..#", "###..#", "#.#..#", "#.#..#", "#..##."},
    {"", ".###", "#..#", "#..#", ".###", "..##", ".#.#", "#..#"},
};
// Row 2: 0..9 - I U(Roman two) . space
const Art Glyphs2[15] = {
    {"", ".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
    {"", "..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},
    {"", ".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},
    {"", ".##.", "#..#", "...#", ".##.", "...#", "#..#", ".##."},
    {"", "...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"", "####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {"", ".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."},
    {"", "####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},
    {"", ".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},
    {"", ".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},
    {"", "", "", "", "####", "", "", ""},
    {"", "###.", ".#..", ".#..", ".#..", ".#..", ".#..", "###."},
    {"", "#######", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".#...#.", "#######"},
    {"", "", "", "", "", "", "", "#"},
    {""},
};

// Plate digits, 4 x 6 ("1" 2 x 6).
const char* const DigitArt[10][6] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", ".##."},
    {".#", "##", ".#", ".#", ".#", ".#"},
    {".##.", "#..#", "..#.", ".#..", "#...", "####"},
    {"###.", "...#", ".##.", "...#", "...#", "###."},
    {"#..#", "#..#", "####", "...#", "...#", "...#"},
    {"####", "#...", "###.", "...#", "...#", "###."},
    {".##.", "#...", "###.", "#..#", "#..#", ".##."},
    {"####", "...#", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", ".##.", "#..#", "#..#", ".##."},
    {".##.", "#..#", "#..#", ".###", "...#", ".##."},
};

// A 3 x 5 caption font for the few captions of the pieces.
struct Mini {
    const char* letter;  // UTF-8
    const char* rows[5];
};
const Mini Mini_Shrift[] = {
    {"А", {".#.", "#.#", "###", "#.#", "#.#"}}, {"В", {"##.", "#.#", "##.", "#.#", "##."}},
    {"З", {"##.", "..#", ".#.", "..#", "##."}}, {"К", {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {"М", {"#.#", "###", "###", "#.#", "#.#"}}, {"Н", {"#.#", "#.#", "###", "#.#", "#.#"}},
    {"О", {".#.", "#.#", "#.#", "#.#", ".#."}}, {"Р", {"##.", "#.#", "##.", "#..", "#.."}},
    {"С", {".##", "#..", "#..", "#..", ".##"}}, {"У", {"#.#", "#.#", ".##", "..#", "##."}},
    {"Ч", {"#.#", "#.#", ".##", "..#", "..#"}}, {"Э", {"##.", "..#", ".##", "..#", "##."}},
    {"Ц", {"#.#.", "#.#.", "#.#.", "###.", "...#"}},
};

void drawArt(platform::Bitmap& b, int x, int y, const char* const* rows, int n, uint32_t ink) {
    for (int j = 0; j < n; ++j) {
        if (!rows[j]) continue;
        for (int i = 0; rows[j][i]; ++i)
            if (rows[j][i] == '#') b.setValue(x + i, y + j, ink);
    }
}

// A caption in the 3 x 5 font, letters one pixel apart.
void drawLabel(platform::Bitmap& b, int x, int y, const std::string& t) {
    size_t i = 0;
    while (i < t.size()) {
        for (const Mini& m : Mini_Shrift) {
            std::string s = m.letter;
            if (t.compare(i, s.size(), s) == 0) {
                drawArt(b, x, y, m.rows, 5, Slot_Black);
                x += static_cast<int>(std::string(m.rows[0]).size()) + 1;
                i += s.size();
                goto next;
            }
        }
        ++i;
    next:;
    }
}

// An 11 x 3 lamp bar in the lamp grey, its corners in the edge shade matching what surrounds it.
void drawLamp(platform::Bitmap& b, int x, int y, bool onBackground) {
    b.fillRect(x, y, x + 11, y + 3, Slot_Grey);
    uint32_t e = onBackground ? Slot_GreyBackground : Slot_GreyShade;
    for (int dx : {0, 10})
        for (int dy : {0, 2}) b.setValue(x + dx, y + dy, e);
}

platform::Pen stripPen() {
    platform::Pen p;
    p.value = Slot_Black;
    return p;
}

void fillBox(platform::Bitmap& b, int x1, int y1, int x2, int y2, uint32_t v) {
    b.fillRect(x1, y1, x2 + 1, y2 + 1, v);  // inclusive corners
}

void drawFont(platform::Bitmap& b, int y, const int* edges, const Art* glyphs, int n) {
    fillBox(b, 0, y, edges[n] - 1, y + glyphStrip::GlyphHeight - 1, Slot_Grey);
    for (int k = 0; k < n; ++k) drawArt(b, edges[k], y, glyphs[k], 9, Slot_Black);
}

}  // namespace

bool FindGlyph(uint8_t c, Glyph& g) {
    auto v = [&](int row, const int* edges, int k) {
        g.y = glyphStrip::Shrift_Y[row];
        g.a = edges[k];
        g.b = edges[k + 1];
        return true;
    };
    if (c >= 192 && c <= 208) return v(0, FontEdges0, c - 192);
    if (c >= 209 && c <= 223) return v(1, FontEdges1, c - 209);
    if (c >= '0' && c <= '9') return v(2, FontEdges2, c - '0');
    switch (c) {
        case '-': return v(2, FontEdges2, 10);
        case 'I': return v(2, FontEdges2, 11);
        case 'U': return v(2, FontEdges2, 12);
        case '.': return v(2, FontEdges2, 13);
        case ' ': return v(2, FontEdges2, 14);
        default: return false;
    }
}

StripPiece PlateDigit(int d) {
    if (d == 1) return {5, 0, 6, glyphStrip::PlateDigitHeight - 1};
    return {5 * d, 0, 5 * d + 3, glyphStrip::PlateDigitHeight - 1};
}

platform::Bitmap MakeGlyphStrip() {
    using namespace glyphStrip;
    platform::Bitmap b(StripWidth, StripHeight, platform::PixelFormat::Indexed4);
    b.setPalette(PaletteForBackground(Colour_InitialBackground));
    b.fill(Slot_Background);

    // Plate digits.
    for (int d = 0; d <= 9; ++d) {
        StripPiece k = PlateDigit(d);
        drawArt(b, k.x1, 0, DigitArt[d], 6, Slot_Black);
    }

    // Even arrow: a black arrow pointing left with its lamp in the shaft.
    {
        const StripPiece& a = EvenArrow;
        const int cy = EvenArrowLampY + 1;
        for (int x = a.x1; x <= a.x1 + 6; ++x) {
            int h = std::min(x - a.x1, 5);
            fillBox(b, x, cy - h, x, cy + h, Slot_Black);
        }
        fillBox(b, a.x1 + 6, cy - 3, a.x2, cy + 3, Slot_Black);
        drawLamp(b, EvenArrowLampX, EvenArrowLampY, false);
    }
    // Even consent block: "РОЧ" over a lamp in a black box.
    drawLabel(b, EvenConsent.x1 + 2, EvenConsent.y1 + 1, "РОЧ");
    fillBox(b, EvenConsentLampX - 1, EvenConsentLampY - 1, EvenConsent.x2, EvenConsentLampY + 3, Slot_Black);
    drawLamp(b, EvenConsentLampX, EvenConsentLampY, false);

    // Odd arrow, pointing right.
    {
        const StripPiece& a = OddArrow;
        const int cy = OddArrowLampY + 1;
        for (int x = a.x2 - 6; x <= a.x2; ++x) {
            int h = std::min(a.x2 - x, 5);
            fillBox(b, x, cy - h, x, cy + h, Slot_Black);
        }
        fillBox(b, a.x1, cy - 3, a.x2 - 6, cy + 3, Slot_Black);
        drawLamp(b, OddArrowLampX, OddArrowLampY, false);
    }
    // Odd consent block: a lamp with "РОН" under it.
    fillBox(b, OddConsentLampX, OddConsentLampY - 1, OddConsentLampX + 11, OddConsentLampY + 3, Slot_Black);
    drawLamp(b, OddConsentLampX, OddConsentLampY, false);
    drawLabel(b, OddConsent.x1 + 1, OddConsentLampY + 5, "РОН");

    // Block signals: a head on a short arm and a mast that meets the track.
    {
        const StripPiece& s = SignalAbove;  // above the track: mast at the bottom right
        b.ellipse(s.x1, s.y1, s.x1 + 5, s.y1 + 5, stripPen(), Slot_Grey);
        fillBox(b, s.x1 + 5, s.y1 + 2, s.x2, s.y1 + 2, Slot_Black);
        fillBox(b, s.x2, s.y1 + 2, s.x2, s.y2, Slot_Black);
        fillBox(b, s.x2 - 1, s.y1, s.x2 - 1, s.y1 + 4, Slot_Black);
    }
    {
        const StripPiece& s = SignalBelow;  // below the track: mast at the top left
        b.ellipse(s.x2 - 4, s.y1, s.x2 + 1, s.y1 + 5, stripPen(), Slot_Grey);
        fillBox(b, s.x1, s.y1 + 2, s.x2 - 5, s.y1 + 2, Slot_Black);
        fillBox(b, s.x1, s.y1, s.x1, s.y1 + 2, Slot_Black);
        fillBox(b, s.x1 + 1, s.y1, s.x1 + 1, s.y1 + 4, Slot_Black);
    }

    // Haul track row: joint, section with its lamp, joint. The joints are cut by a shade line.
    fillBox(b, Joint1X, Put_Y1, Joint2X2, Put_Y2, Slot_Black);
    drawLamp(b, SectionLampX, SectionLampY, false);
    fillBox(b, Joint1X + 1, Put_Y1, Joint1X + 1, Put_Y2, Slot_BackgroundShade);
    fillBox(b, Joint2X2 - 1, Put_Y1, Joint2X2 - 1, Put_Y2, Slot_BackgroundShade);

    // Interlocking badge: a frame with "ЭЦ".
    {
        const StripPiece& z = EcBadge;
        b.rectangle(z.x1, z.y1, z.x2 + 1, z.y2 + 1, stripPen(), std::nullopt);
        drawLabel(b, z.x1 + 3, z.y1 + 3, "ЭЦ");
    }

    // Station plate: "ВК" over the left indicator, the rounded name field, "КА" over the right.
    {
        drawLabel(b, PlateLeftLampX + 2, Plate.y1 + 1, "ВК");
        drawLamp(b, PlateLeftLampX, PlateLeftLampY, true);
        drawLabel(b, PlateRightLampX + 2, Plate.y1 + 1, "КА");
        drawLamp(b, PlateRightLampX, PlateRightLampY, true);
        const int x = PlateNameX, y = PlateNameY, w = PlateNameWidth;
        fillBox(b, x, y, x + w - 1, y + 8, Slot_Grey);
        // The rounded ends, as the lamp painter draws them.
        for (int k = 1; k <= 7; ++k) {
            b.setValue(x - 1, y + k, Slot_Grey);
            b.setValue(x + w, y + k, Slot_Grey);
        }
        for (int k = 2; k <= 6; ++k) {
            b.setValue(x - 2, y + k, Slot_Grey);
            b.setValue(x + w + 1, y + k, Slot_Grey);
        }
        for (int k : {1, 7}) {
            b.setValue(x - 2, y + k, Slot_GreyShade);
            b.setValue(x + w + 1, y + k, Slot_GreyShade);
        }
        for (int k = 3; k <= 5; ++k) {
            b.setValue(x - 3, y + k, Slot_GreyShade);
            b.setValue(x + w + 2, y + k, Slot_GreyShade);
        }
    }

    // Indicator strip.
    {
        const char* labels[5] = {"ЗМН", "КСС", "АМ", "ЗМЧ", "СУ"};
        for (int j = 0; j < 5; ++j) {
            int lx = IndicatorLampX + IndicatorLampStep * j;
            drawLabel(b, lx + 1, IndicatorStrip.y1 + 1, labels[j]);
            drawLamp(b, lx, IndicatorLampY, true);
        }
    }

    // The name font.
    drawFont(b, Shrift_Y[0], FontEdges0, Glyphs0, 17);
    drawFont(b, Shrift_Y[1], FontEdges1, Glyphs1, 15);
    drawFont(b, Shrift_Y[2], FontEdges2, Glyphs2, 15);
    return b;
}

}  // namespace dnc
