#include "console/glyph_strip.h"

#include <algorithm>
#include <string>

#include "core/palette.h"

namespace dnc {

// ---- glyph widths: tools/gen_line.py measures names with these tables; keep their form ----
const char* const FontRowChars[3] = {"АБВГДЕЖЗИЙКЛМНОПР", "СТУФХЦЧШЩЪЫЬЭЮЯ", "0123456789-IU. "};
const int Kraya_Shrifta_0[18] = {0, 5, 10, 15, 20, 27, 32, 40, 45, 50, 55, 60, 65, 71, 76, 81, 86, 91};
const int Kraya_Shrifta_1[16] = {0, 5, 11, 16, 24, 30, 36, 41, 49, 58, 64, 71, 76, 81, 88, 93};
const int Kraya_Shrifta_2[16] = {0, 5, 10, 15, 20, 26, 31, 36, 41, 46, 51, 56, 61, 69, 71, 74};
// ---- end of glyph widths ----

platform::Bitmap Image_Zagr = SozdatZagr();

namespace {

// Glyph art: rows 0..8 of the 9-pixel cell, '#' ink; a missing row is blank. Ink is black on
// the lamp grey of the name field, so the name stays black whatever colour the field is lit.
using Art = const char* [9];

// Row 0: А Б В Г Д Е Ж З И Й К Л М Н О П Р
const Art Glify_0[17] = {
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
const Art Glify_1[15] = {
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
const Art Glify_2[15] = {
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
const char* const Zifry[10][6] = {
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
    const char* bukva;  // UTF-8
    const char* ryady[5];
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

void risArt(platform::Bitmap& b, int x, int y, const char* const* ryady, int n, uint32_t ink) {
    for (int j = 0; j < n; ++j) {
        if (!ryady[j]) continue;
        for (int i = 0; ryady[j][i]; ++i)
            if (ryady[j][i] == '#') b.setValue(x + i, y + j, ink);
    }
}

// A caption in the 3 x 5 font, letters one pixel apart.
void podpis(platform::Bitmap& b, int x, int y, const std::string& t) {
    size_t i = 0;
    while (i < t.size()) {
        for (const Mini& m : Mini_Shrift) {
            std::string s = m.bukva;
            if (t.compare(i, s.size(), s) == 0) {
                risArt(b, x, y, m.ryady, 5, Slot_Chern);
                x += static_cast<int>(std::string(m.ryady[0]).size()) + 1;
                i += s.size();
                goto next;
            }
        }
        ++i;
    next:;
    }
}

// An 11 x 3 lamp bar in the lamp grey, its corners in the edge shade matching what surrounds it.
void lampa(platform::Bitmap& b, int x, int y, bool naFone) {
    b.fillRect(x, y, x + 11, y + 3, Slot_Ser);
    uint32_t e = naFone ? Slot_Ser_Fon : Slot_Ser_Ten;
    for (int dx : {0, 10})
        for (int dy : {0, 2}) b.setValue(x + dx, y + dy, e);
}

platform::Pen pero() {
    platform::Pen p;
    p.value = Slot_Chern;
    return p;
}

void pryam(platform::Bitmap& b, int x1, int y1, int x2, int y2, uint32_t v) {
    b.fillRect(x1, y1, x2 + 1, y2 + 1, v);  // inclusive corners
}

void shrift(platform::Bitmap& b, int y, const int* kraya, const Art* glify, int n) {
    pryam(b, 0, y, kraya[n] - 1, y + zagr::Vysota_Glifa - 1, Slot_Ser);
    for (int k = 0; k < n; ++k) risArt(b, kraya[k], y, glify[k], 9, Slot_Chern);
}

}  // namespace

bool NaitiGlif(uint8_t c, TGlif& g) {
    auto v = [&](int row, const int* kraya, int k) {
        g.y = zagr::Shrift_Y[row];
        g.a = kraya[k];
        g.b = kraya[k + 1];
        return true;
    };
    if (c >= 192 && c <= 208) return v(0, Kraya_Shrifta_0, c - 192);
    if (c >= 209 && c <= 223) return v(1, Kraya_Shrifta_1, c - 209);
    if (c >= '0' && c <= '9') return v(2, Kraya_Shrifta_2, c - '0');
    switch (c) {
        case '-': return v(2, Kraya_Shrifta_2, 10);
        case 'I': return v(2, Kraya_Shrifta_2, 11);
        case 'U': return v(2, Kraya_Shrifta_2, 12);
        case '.': return v(2, Kraya_Shrifta_2, 13);
        case ' ': return v(2, Kraya_Shrifta_2, 14);
        default: return false;
    }
}

TKusok ZifraTablo(int d) {
    if (d == 1) return {5, 0, 6, zagr::Zifra_Vys - 1};
    return {5 * d, 0, 5 * d + 3, zagr::Zifra_Vys - 1};
}

platform::Bitmap SozdatZagr() {
    using namespace zagr;
    platform::Bitmap b(Shirina_Zagr, Vysota_Zagr, platform::PixelFormat::Indexed4);
    b.setPalette(PalitraDlyaFona(Zvet_Fona_Ishodny));
    b.fill(Slot_Fon);

    // Plate digits.
    for (int d = 0; d <= 9; ++d) {
        TKusok k = ZifraTablo(d);
        risArt(b, k.x1, 0, Zifry[d], 6, Slot_Chern);
    }

    // Even arrow: a black arrow pointing left with its lamp in the shaft.
    {
        const TKusok& a = Strelka_Ch;
        const int cy = Strelka_Ch_LY + 1;
        for (int x = a.x1; x <= a.x1 + 6; ++x) {
            int h = std::min(x - a.x1, 5);
            pryam(b, x, cy - h, x, cy + h, Slot_Chern);
        }
        pryam(b, a.x1 + 6, cy - 3, a.x2, cy + 3, Slot_Chern);
        lampa(b, Strelka_Ch_LX, Strelka_Ch_LY, false);
    }
    // Even consent block: "РОЧ" over a lamp in a black box.
    podpis(b, Sogl_Ch.x1 + 2, Sogl_Ch.y1 + 1, "РОЧ");
    pryam(b, Sogl_Ch_LX - 1, Sogl_Ch_LY - 1, Sogl_Ch.x2, Sogl_Ch_LY + 3, Slot_Chern);
    lampa(b, Sogl_Ch_LX, Sogl_Ch_LY, false);

    // Odd arrow, pointing right.
    {
        const TKusok& a = Strelka_N;
        const int cy = Strelka_N_LY + 1;
        for (int x = a.x2 - 6; x <= a.x2; ++x) {
            int h = std::min(a.x2 - x, 5);
            pryam(b, x, cy - h, x, cy + h, Slot_Chern);
        }
        pryam(b, a.x1, cy - 3, a.x2 - 6, cy + 3, Slot_Chern);
        lampa(b, Strelka_N_LX, Strelka_N_LY, false);
    }
    // Odd consent block: a lamp with "РОН" under it.
    pryam(b, Sogl_N_LX, Sogl_N_LY - 1, Sogl_N_LX + 11, Sogl_N_LY + 3, Slot_Chern);
    lampa(b, Sogl_N_LX, Sogl_N_LY, false);
    podpis(b, Sogl_N.x1 + 1, Sogl_N_LY + 5, "РОН");

    // Block signals: a head on a short arm and a mast that meets the track.
    {
        const TKusok& s = Svetofor_Verh;  // above the track: mast at the bottom right
        b.ellipse(s.x1, s.y1, s.x1 + 5, s.y1 + 5, pero(), Slot_Ser);
        pryam(b, s.x1 + 5, s.y1 + 2, s.x2, s.y1 + 2, Slot_Chern);
        pryam(b, s.x2, s.y1 + 2, s.x2, s.y2, Slot_Chern);
        pryam(b, s.x2 - 1, s.y1, s.x2 - 1, s.y1 + 4, Slot_Chern);
    }
    {
        const TKusok& s = Svetofor_Niz;  // below the track: mast at the top left
        b.ellipse(s.x2 - 4, s.y1, s.x2 + 1, s.y1 + 5, pero(), Slot_Ser);
        pryam(b, s.x1, s.y1 + 2, s.x2 - 5, s.y1 + 2, Slot_Chern);
        pryam(b, s.x1, s.y1, s.x1, s.y1 + 2, Slot_Chern);
        pryam(b, s.x1 + 1, s.y1, s.x1 + 1, s.y1 + 4, Slot_Chern);
    }

    // Haul track row: joint, section with its lamp, joint. The joints are cut by a shade line.
    pryam(b, Styk1_X, Put_Y1, Styk2_X2, Put_Y2, Slot_Chern);
    lampa(b, Sekz_LX, Sekz_LY, false);
    pryam(b, Styk1_X + 1, Put_Y1, Styk1_X + 1, Put_Y2, Slot_Fon_Ten);
    pryam(b, Styk2_X2 - 1, Put_Y1, Styk2_X2 - 1, Put_Y2, Slot_Fon_Ten);

    // Interlocking badge: a frame with "ЭЦ".
    {
        const TKusok& z = Znachok_EC;
        b.rectangle(z.x1, z.y1, z.x2 + 1, z.y2 + 1, pero(), std::nullopt);
        podpis(b, z.x1 + 3, z.y1 + 3, "ЭЦ");
    }

    // Station plate: "ВК" over the left indicator, the rounded name field, "КА" over the right.
    {
        podpis(b, Tablo_VK_X + 2, Tablo.y1 + 1, "ВК");
        lampa(b, Tablo_VK_X, Tablo_VK_Y, true);
        podpis(b, Tablo_KA_X + 2, Tablo.y1 + 1, "КА");
        lampa(b, Tablo_KA_X, Tablo_KA_Y, true);
        const int x = Tablo_Imya_X, y = Tablo_Imya_Y, w = Tablo_Imya_Shir;
        pryam(b, x, y, x + w - 1, y + 8, Slot_Ser);
        // The rounded ends, as the lamp painter draws them.
        for (int k = 1; k <= 7; ++k) {
            b.setValue(x - 1, y + k, Slot_Ser);
            b.setValue(x + w, y + k, Slot_Ser);
        }
        for (int k = 2; k <= 6; ++k) {
            b.setValue(x - 2, y + k, Slot_Ser);
            b.setValue(x + w + 1, y + k, Slot_Ser);
        }
        for (int k : {1, 7}) {
            b.setValue(x - 2, y + k, Slot_Ser_Ten);
            b.setValue(x + w + 1, y + k, Slot_Ser_Ten);
        }
        for (int k = 3; k <= 5; ++k) {
            b.setValue(x - 3, y + k, Slot_Ser_Ten);
            b.setValue(x + w + 2, y + k, Slot_Ser_Ten);
        }
    }

    // Indicator strip.
    {
        const char* podpisi[5] = {"ЗМН", "КСС", "АМ", "ЗМЧ", "СУ"};
        for (int j = 0; j < 5; ++j) {
            int lx = Polosa_LX + Polosa_Shag * j;
            podpis(b, lx + 1, Polosa.y1 + 1, podpisi[j]);
            lampa(b, lx, Polosa_LY, true);
        }
    }

    // The name font.
    shrift(b, Shrift_Y[0], Kraya_Shrifta_0, Glify_0, 17);
    shrift(b, Shrift_Y[1], Kraya_Shrifta_1, Glify_1, 15);
    shrift(b, Shrift_Y[2], Kraya_Shrifta_2, Glify_2, 15);
    return b;
}

}  // namespace dnc
