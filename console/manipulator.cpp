/*
 * Draws the console keypad into Image_Manip and handles presses on it. CreateKeypad paints the
 * artwork, marks the route keys used by the loaded stations, copies key, digit and letter sprites
 * from one part of the bitmap to another, then wipes the sprite strips. KeyPlace is the single
 * source of key positions for drawing, hit testing and pressing. NomKlavManip turns a pixel into a
 * key code, ObrNajKlav saves the picture under the key, outlines it and starts its action, and
 * ReleaseKey puts the picture back. Between those two calls Klav_Najata, HeldKeyX, HeldKeyY and
 * Image_Dop describe the held key.
 */
#include "console/manipulator.h"

#include <array>
#include <cstring>

#include "core/palette.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "platform/messages.h"
#include "platform/window_hooks.h"

namespace dnc {

// Holds the 17 x 17 pixels of the held key as they were before its outline was drawn. The size has
// to match the key sprite.
platform::Bitmap Image_Dop(17, 17, platform::PixelFormat::Rgb24);
// Indexed by key code minus 100, so route key 123 is entry 23. Rebuilt by CreateKeypad from the
// routes of all stations.
bool Tab_Kl_Marsh[50] = {};
bool HasShuntingRoute = false;
// 1 from an accepted press until ReleaseKey; while it is set, ObrNajKlav ignores further keys.
uint8_t Klav_Najata = 0;
int HeldKeyX = 0, HeldKeyY = 0;


using platform::Colour;

namespace {

// The artwork's own colours.
constexpr Colour kPanel = 0x8A9A96;       // B, the pixel at (0, 0)
constexpr Colour kPlateFill = 0xC8DCDC;    // F, the plate fill, at (160, 350)
constexpr Colour kFrame = 0x6E7C78;       // frames of the key fields
constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kStationKeyGrey = 0x4A4A4A;   // station keys
constexpr Colour kRed = 0x2020D0;     // the cancel button
constexpr Colour kBlue = 0xB06030;
constexpr Colour kHighlight = 0xE8E8E8;

// ---- The pixel font of the strips and captions: 7 rows, '#' ink ----
// Three columns are few: letters that a reader could take for one another (Д and А, И and Н,
// С and Е, О and П, Л and П) differ in their corners and strokes, not in a single pixel.

struct KeypadGlyph {
    char32_t c;
    // A running sum of the widths before it: Ж starts at 204 and is 6 wide, so З starts at 210.
    // Changing a width shifts each later entry.
    int left;   // left edge in the glyph strip
    int width;  // with the spacing column
    // Each row has width - 1 characters, since the spacing column is not stored.
    const char* rows[7];
};

// ---- glyph widths: tools/gen_line.py measures names with this table; keep its form ----
const KeypadGlyph kGlyphs[] = {
    {U'0', 140, 4, {"###", "#.#", "#.#", "#.#", "#.#", "#.#", "###"}},
    {U'1', 144, 4, {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {U'2', 148, 4, {"###", "..#", "..#", "###", "#..", "#..", "###"}},
    {U'3', 152, 4, {"###", "..#", "..#", "###", "..#", "..#", "###"}},
    {U'4', 156, 4, {"..#", ".##", "#.#", "###", "..#", "..#", "..#"}},
    {U'5', 160, 4, {"###", "#..", "#..", "###", "..#", "..#", "###"}},
    {U'6', 164, 4, {"###", "#..", "#..", "###", "#.#", "#.#", "###"}},
    {U'7', 168, 4, {"###", "..#", "..#", ".#.", ".#.", ".#.", ".#."}},
    {U'8', 172, 4, {"###", "#.#", "#.#", "###", "#.#", "#.#", "###"}},
    {U'9', 176, 4, {"###", "#.#", "#.#", "###", "..#", "..#", "###"}},
    {U'А', 180, 4, {".#.", "#.#", "#.#", "###", "#.#", "#.#", "#.#"}},
    {U'Б', 184, 4, {"###", "#..", "#..", "##.", "#.#", "#.#", "##."}},
    {U'В', 188, 4, {"##.", "#.#", "#.#", "##.", "#.#", "#.#", "##."}},
    {U'Г', 192, 4, {"###", "#..", "#..", "#..", "#..", "#..", "#.."}},
    {U'Д', 196, 4, {"..#", ".##", "#.#", "#.#", "#.#", "###", "#.#"}},
    {U'Е', 200, 4, {"###", "#..", "#..", "##.", "#..", "#..", "###"}},
    {U'Ж', 204, 6, {"#.#.#", "#.#.#", ".###.", "..#..", ".###.", "#.#.#", "#.#.#"}},
    {U'З', 210, 4, {"##.", "..#", "..#", ".#.", "..#", "..#", "##."}},
    {U'И', 214, 4, {"#.#", "#.#", "#.#", "#.#", "#.#", "##.", "#.#"}},
    {U'Й', 218, 4, {".#.", "#.#", "#.#", "#.#", "#.#", "##.", "#.#"}},
    {U'К', 222, 4, {"#.#", "#.#", "##.", "#..", "##.", "#.#", "#.#"}},
    {U'Л', 226, 4, {"..#", ".##", ".##", "#.#", "#.#", "#.#", "#.#"}},
    {U'М', 230, 6, {"#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#", "#...#"}},
    {U'Н', 236, 4, {"#.#", "#.#", "#.#", "###", "#.#", "#.#", "#.#"}},
    {U'О', 240, 4, {".#.", "#.#", "#.#", "#.#", "#.#", "#.#", ".#."}},
    {U'П', 244, 4, {"###", "#.#", "#.#", "#.#", "#.#", "#.#", "#.#"}},
    {U'Р', 248, 4, {"###", "#.#", "#.#", "###", "#..", "#..", "#.."}},
    {U'С', 252, 4, {".##", "#..", "#..", "#..", "#..", "#..", ".##"}},
    {U'Т', 256, 4, {"###", ".#.", ".#.", ".#.", ".#.", ".#.", ".#."}},
    {U'У', 260, 4, {"#.#", "#.#", "#.#", "###", "..#", "..#", "###"}},
    {U'Ф', 264, 6, {".###.", "#.#.#", "#.#.#", "#.#.#", ".###.", "..#..", "..#.."}},
    {U'Х', 270, 4, {"#.#", "#.#", "#.#", ".#.", "#.#", "#.#", "#.#"}},
    {U'Ц', 274, 5, {"#.#.", "#.#.", "#.#.", "#.#.", "#.#.", "####", "...#"}},
    {U'Ч', 279, 4, {"#.#", "#.#", "#.#", "###", "..#", "..#", "..#"}},
    {U'Ш', 283, 6, {"#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "#####"}},
    {U'Щ', 289, 7, {"#.#.#.", "#.#.#.", "#.#.#.", "#.#.#.", "#.#.#.", "######", ".....#"}},
    {U'Ъ', 296, 5, {"##..", ".#..", ".#..", ".###", ".#.#", ".#.#", ".###"}},
    {U'Ы', 301, 5, {"#..#", "#..#", "#..#", "##.#", "#.##", "#.##", "##.#"}},
    {U'Ь', 306, 4, {"#..", "#..", "#..", "##.", "#.#", "#.#", "##."}},
    {U'Э', 310, 4, {"##.", "..#", "..#", ".##", "..#", "..#", "##."}},
    {U'Ю', 314, 6, {"#.###", "#.#.#", "#.#.#", "###.#", "#.#.#", "#.#.#", "#.###"}},
    {U'Я', 320, 4, {"###", "#.#", "#.#", "###", ".##", "#.#", "#.#"}},
    {U'-', 324, 3, {"..", "..", "..", "##", "..", "..", ".."}},
    {U'I', 327, 4, {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {U'U', 331, 6, {"#####", ".#.#.", ".#.#.", ".#.#.", ".#.#.", ".#.#.", "#####"}},
    {U'.', 337, 2, {".", ".", ".", ".", ".", ".", "#"}},
    {U' ', 339, 2, {".", ".", ".", ".", ".", ".", "."}},
};
// ---- end of glyph widths ----

const KeypadGlyph* findGlyph(char32_t c) {
    for (const KeypadGlyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

// Dots leave the background as it is. The inner loop ends at the row string's terminator, so
// glyphs of different widths need no length here.
void drawGlyph(const KeypadGlyph& g, int x, int y, Colour ink) {
    for (int r = 0; r < 7; ++r)
        for (int i = 0; g.rows[r][i]; ++i)
            if (g.rows[r][i] == '#') Image_Manip.setPixel(x + i, y + r, ink);
}

// UTF-8 to code points; bytes that do not decode give U+FFFD.
std::u32string fromUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes announced by the lead byte, or -1 for a byte that
        // cannot start a character.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Rejects a sequence cut off by the end of the string before s[i + k] is read. For n = 0
        // the limit is raised by one, so a final ASCII byte still passes.
        if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F for n = 1, 0x0F for 2, 0x07 for
        // 3. А is D0 90: 0xD0 gives 0x10, then 0x10 << 6 | 0x10 = 0x410.
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) ok = false;
            cp = cp << 6 | (d & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so a valid character that starts
        // right behind it is still decoded.
        i += ok ? n + 1 : 1;
    }
    return out;
}

std::string vUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out += char(c);
        else if (c < 0x800) { out += char(0xC0 | c >> 6); out += char(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) {
            out += char(0xE0 | c >> 12); out += char(0x80 | (c >> 6 & 0x3F)); out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18); out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F)); out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Upper case of the Cyrillic letters; Latin letters and digits stay.
std::u32string upperCase(std::u32string s) {
    for (char32_t& c : s) {
        if (c >= 0x430 && c <= 0x44F) c -= 0x20;
        else if (c == 0x451) c = 0x401;
    }
    return s;
}

// The spacing column after the last glyph is taken off, so "10" measures 4 + 4 - 1 = 7. Characters
// without a glyph add nothing, just as writeText skips them, which keeps the two in step.
int textWidth(const std::string& t) {
    int w = 0;
    for (char32_t c : fromUtf8(t))
        if (const KeypadGlyph* g = findGlyph(c)) w += g->width;
    return w > 0 ? w - 1 : 0;
}

void writeText(const std::string& t, int x, int y, Colour ink) {
    for (char32_t c : fromUtf8(t))
        if (const KeypadGlyph* g = findGlyph(c)) {
            drawGlyph(*g, x, y, ink);
            x += g->width;
        }
}

// With a width of 7 and cx = 100 the text starts at 97 and its ink ends at 103.
void writeCentred(const std::string& t, int cx, int y, Colour ink) {
    writeText(t, cx - textWidth(t) / 2, y, ink);
}

// ---- Places ----

constexpr int kControlColumns[4] = {58, 104, 520, 566};
// The middle row belongs to unit 1, with even units going up from it and odd ones going down.
// Entry 0 is a filler, as KeyPlace rejects that unit first.
constexpr int kRowOfUnit[8] = {-1, 3, 2, 4, 1, 5, 0, 6};  // unit digit -> row from the top

// The caption is painted above the button and the hint is returned by KeyHint. A control code
// without an entry in the table is still drawn, but without caption or hint.
struct KeypadButton { uint16_t code; const char* caption; const char* hint; };
const KeypadButton kButtons[] = {
    {212, "Р.ОТПР.Ч", "Разрешение на отправление Ч \"<\""},
    {214, "М.УПР.Н", "Выбор группы местного управления"},
    {215, "ТЕЛ.ВЫХ.", "Вызов к телефону у выходного светофора"},
    {216, "МЕХАНИК", "Вызов механика"},
    {217, "ОТМЕНА", "Отмена незаконченного действия"},
    {224, "М.УПР.", "Выбор группы местного управления"},
    {226, "ПУСК МУ", "Пуск местного управления"},
    {227, "ПРИК.ОТМ.", "Отмена задания (АМ, СУ, РО, ВК) <Del>"},
    {232, "ВКЛ.КОНТР.", "Включение контроля"},
    {233, "МАНЕВРЫ", "Набор маневрового маршрута <M>"},
    {234, "М.УПР.", "Выбор группы местного управления"},
    {235, "ТЕЛ.ДСП", "Вызов к телефону ДСП"},
    {236, "СЕЗ.УПР.", "Передача линейного пункта на сезонное управление"},
    {237, "БЕЗ.СИГН.", "Установка маршрута без открытия сигнала или\rзакрытие светофора с разделкой маршрута <B>"},
    {242, "Р.ОТПР.Н", "Разрешение на отправление Н \">\""},
    {244, "М.УПР.Ч", "Выбор группы местного управления"},
    {245, "ТЕЛ.ВЫХ.", "Вызов к телефону у выходного светофора"},
    {246, "АВТ.МАРШ.", "Автоматические маршруты"},
    {247, "ПОДСВЕТ.", "Контроль положения стрелок и\rнаправления автоблокировки <PageUp>"},
};

void drawKey(int x, int y, Colour fill) {
    platform::Pen pen{kBlack, 1};
    Image_Manip.ellipse(x, y, x + 17, y + 17, pen, fill);
    Image_Manip.setPixel(x + 5, y + 4, kHighlight);
    Image_Manip.setPixel(x + 4, y + 5, kHighlight);
}

// A plate in the "off" colours of the lamp classes; the text rows stay plain fill.
void drawPlate(const KeypadLampRect& p) {
    Image_Manip.fillRect(p.x1, p.y1, p.x2 + 1, p.y2 + 1, KeypadLampsOff[0]);
    Image_Manip.fillRect(p.x1, p.y1, p.x2 + 1, p.y1 + 1, KeypadLampsOff[4]);
    Image_Manip.fillRect(p.x1, p.y1 + 1, p.x2 + 1, p.y1 + 2, KeypadLampsOff[2]);
    Image_Manip.fillRect(p.x1, p.y2 - 1, p.x2 + 1, p.y2, KeypadLampsOff[3]);
    Image_Manip.fillRect(p.x1, p.y2, p.x2 + 1, p.y2 + 1, KeypadLampsOff[1]);
}

void changed() { platform::windows().keypadChanged(); }

// Besides showing the box it sets Osh_Dannyh, so the data error stays on record after the box is
// closed. It does return, and the caller decides how to go on.
void nameError(const std::string& text) {
    platform::showBox("Ошибка!", "Ошибка в data.dat, блок DataS_RP_Name_Manip\r\r" + text,
                      platform::BoxIcon::Error, platform::BoxButtons::Ok,
                      platform::BoxModality::System);
    Osh_Dannyh = 1;
}


}  // namespace

// Gives the top left corner of a key's 17 x 17 square. On false x and y are left untouched, so
// they must not be used then.
bool KeyPlace(uint16_t code, int& x, int& y) {
    if (code >= 1 && code <= 16) {
        // Two rows of eight: code 10 is the second key of the second row, x = 154 + 45 = 199, y =
        // 371 + 55 = 426.
        x = 154 + 45 * ((code - 1) % 8);
        y = 371 + 55 * ((code - 1) / 8);
        return true;
    }
    if (code >= 111 && code <= 149) {
        // The tens digit picks the column and the unit the row: 123 gives x = 222 + 60 = 282 and,
        // through row 4, y = 52 + 160 = 212.
        int t = (code - 100) / 10, u = (code - 100) % 10;
        if (u < 1 || u > 7) return false;  // the keypad has no key with unit 0, 8 or 9
        x = 222 + 60 * (t - 1);
        y = 52 + 40 * kRowOfUnit[u];
        return true;
    }
    if (code >= 211 && code <= 247) {
        // Here units run straight down, without the row table: 212 is at (58, 92).
        int c = (code - 200) / 10, r = (code - 200) % 10;
        if (r < 1 || r > 7) return false;
        x = kControlColumns[c - 1];
        y = 52 + 40 * (r - 1);
        return true;
    }
    return false;
}

// The whole square counts as a hit, corners outside the round key included. Pixel (60, 100) lies
// in 58..74 by 92..108 and gives 212; a pixel on no key gives 0, which ObrNajKlav ignores.
uint16_t NomKlavManip(int px, int py) {
    auto v = [&](uint16_t keyCode) {
        int x, y;
        return KeyPlace(keyCode, x, y) && px >= x && px <= x + 16 && py >= y && py <= y + 16;
    };
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 7; ++r)
            if (v(uint16_t(200 + 10 * c + r))) return uint16_t(200 + 10 * c + r);
    // Route keys that no loaded route uses are not on the picture and so take no clicks. Values
    // such as 20 drop out because KeyPlace refuses them.
    for (int k = 11; k <= 49; ++k)
        if (Tab_Kl_Marsh[k] && v(uint16_t(100 + k))) return uint16_t(100 + k);
    for (uint16_t n = 1; n <= 16; ++n)
        if (v(n)) return n;
    return 0;
}

// Station keys 13 to 16 have no function key and end at the empty string, as does any code missing
// from both tables.
std::string KeyHint(uint16_t code) {
    if (code >= 1 && code <= 12) return "F" + std::to_string(code);
    struct M { uint16_t code; const char* t; };
    const M marsh[] = {{111, "Q"}, {112, "1"}, {113, "A"}, {121, "W"}, {122, "2"}, {123, "S"},
                       {124, "5"}, {125, "X"}, {131, "E"}, {132, "3"}, {133, "D"}, {134, "6"},
                       {135, "C"}, {141, "R"}, {142, "4"}, {143, "F"}};
    for (const M& m : marsh)
        if (m.code == code) return m.t;
    for (const KeypadButton& k : kButtons)
        if (k.code == code) return k.hint;
    return "";
}

// Produces the full sheet, including the sprites and strips that CreateKeypad later copies from
// and erases. Moving a sprite here means changing the source coordinates there as well.
void DrawKeypadArtwork() {
    SetKeypadLampShades(kPanel, kPlateFill);
    Image_Manip = platform::Bitmap(640, 480, platform::PixelFormat::Rgb24);
    Image_Manip.fill(kPanel);
    platform::Pen frame{kFrame, 1};
    Image_Manip.rectangle(4, 4, 636, 476, frame, std::nullopt);
    Image_Manip.rectangle(44, 24, 136, 322, frame, std::nullopt);    // left control buttons
    Image_Manip.rectangle(206, 24, 434, 322, frame, std::nullopt);   // route-key field
    Image_Manip.rectangle(504, 24, 596, 322, frame, std::nullopt);   // right control buttons
    Image_Manip.rectangle(134, 338, 506, 452, frame, std::nullopt);  // station keys
    // Control buttons: 211 white and 212 yellow are the route-key sprites as well.
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 7; ++r) {
            uint16_t keyCode = uint16_t(200 + 10 * c + r);
            int x, y;
            // The result can be ignored, because columns 1 to 4 with rows 1 to 7 are all valid
            // control keys.
            KeyPlace(keyCode, x, y);
            Colour fill = kStationKeyGrey;
            if (keyCode == 211) fill = kWhite;
            else if (keyCode == 212 || keyCode == 242) fill = KeypadYellow;
            else if (keyCode == 217) fill = kRed;
            else if (keyCode == 227 || keyCode == 233 || keyCode == 237) fill = kBlue;
            else if (keyCode == 247) fill = kWhite;
            drawKey(x, y, fill);
            for (const KeypadButton& k : kButtons)
                if (k.code == keyCode) writeCentred(k.caption, x + 8, y - 17, kBlack);
        }
    // Mode lamps and their plates.
    drawPlate(KeypadLampPlace(17));
    writeCentred("ЗАДАНИЕ", 171, 57, kBlack);
    drawPlate(KeypadLampPlace(18));
    writeCentred("МАНЕВРЫ", 469, 57, kBlack);
    for (int l : {19, 20}) {
        KeypadLampRect p = KeypadLampPlace(l);
        Image_Manip.fillRect(p.x1, p.y1, p.x2 + 1, p.y2 + 1, KeypadLampsOff[0]);
        Image_Manip.fillRect(p.x1, p.y1, p.x2 + 1, p.y1 + 1, KeypadLampsOff[4]);
        Image_Manip.fillRect(p.x1, p.y2, p.x2 + 1, p.y2 + 1, KeypadLampsOff[1]);
    }
    // Station keys under their plates.
    for (int n = 1; n <= 16; ++n) {
        drawPlate(KeypadLampPlace(n));
        int x, y;
        KeyPlace(uint16_t(n), x, y);
        drawKey(x, y, kStationKeyGrey);
        if (n <= 12) writeCentred(std::to_string(n), x + 8, y + 19, kFrame);
    }
    // Track digit strip: 5 x 9 digits on the panel colour, underlined.
    for (int d = 1; d <= 7; ++d) drawGlyph(*findGlyph(char32_t(U'0' + d)), 150 + 6 * (d - 1) + 1, 151, kBlack);
    Image_Manip.fillRect(150, 163, 191, 164, kBlack);
    // Name glyph strip on the plate colour.
    Image_Manip.fillRect(140, 460, 342, 467, kPlateFill);
    for (const KeypadGlyph& g : kGlyphs) drawGlyph(g, g.left, 460, kBlack);
}

// Pass 0 measures and reports a character without a glyph; pass 1 copies the glyphs, centred by
// the w that pass 0 returned. Both stop at the first unknown character, so the part before it is
// still drawn. Pass 1 needs the glyph strip, so it must run before CreateKeypad wipes that strip.
int RisNazvRP(const std::string& name, int pass, int n, int w) {
    std::u32string s = upperCase(fromUtf8(name));
    int c = (n - 1) % 8, r = (n - 1) / 8;
    // The count starts at one blank column, so a name of three 4-pixel letters returns 13. For
    // station 2 its first letter lands at 162 + 45 - 6 + 1 = 202.
    int width = 1;
    for (char32_t ch : s) {
        const KeypadGlyph* g = findGlyph(ch);
        if (!g) {
            if (pass == 0) nameError("недопустимый символ в названии РП (" + vUtf8(s) + ")");
            break;
        }
        if (pass == 1)
            Image_Manip.copyRect(Image_Manip, g->left, 460, g->width, 7,
                                 162 + 45 * c - w / 2 + width, 349 + 55 * r);
        width += g->width;
    }
    return width;
}

// The order is fixed: artwork first, then the table of used keys, the sprites and names copied
// from the artwork, and the strips erased last. Running it again is possible because the first
// step redraws everything.
void CreateKeypad() {
    DrawKeypadArtwork();
    // Sets the shades again from the two colours as they stand in the finished picture.
    SetKeypadLampShades(Image_Manip.pixel(0, 0), Image_Manip.pixel(160, 350));
    std::memset(Tab_Kl_Marsh, 0, sizeof Tab_Kl_Marsh);
    HasShuntingRoute = false;
    // Item 0 is skipped; stations are numbered from 1 to Count() - 1.
    for (int i = 1; i < Stanz.Count(); ++i) {
        const TRec_Stanz* st = Stanz.GetItem(i);
        if (!st) continue;
        auto mark = [](uint8_t k) {
            // Key numbers come from the station data, so those beyond the table of 50 are dropped.
            if (k < 50) Tab_Kl_Marsh[k] = true;
        };
        for (const TRec_Marshr& m : st->f_marsh_p) {
            mark(m.f_kl_nach);
            mark(m.f_kl_kon);
        }
        for (const TRec_Marshr& m : st->f_marsh_m) {
            mark(m.f_kl_nach);
            mark(m.f_kl_kon);
            // A single shunting route at any station is enough to keep the shunting captions
            // further down.
            HasShuntingRoute = true;
        }
    }
    for (int k = 0; k < 50; ++k) {
        if (!Tab_Kl_Marsh[k]) continue;
        int x, y;
        // A marked number without a place, such as 0, keeps its mark but gets no picture.
        if (!KeyPlace(uint16_t(100 + k), x, y)) continue;
        int u = k % 10;
        // Unit 1 takes the yellow button 212 at (58, 92) as its sprite, other units the white
        // button 211 at (58, 52).
        if (u == 1) Image_Manip.copyRect(Image_Manip, 58, 92, 17, 17, x, y);
        else Image_Manip.copyRect(Image_Manip, 58, 52, 17, 17, x, y);
        int t = k / 10;
        // Only the two middle columns get a digit above the key. Key 23 copies the cell at 150 +
        // 12 = 162 to x + 6, which centres 5 pixels over the 17-pixel key.
        if (t == 2 || t == 3) Image_Manip.copyRect(Image_Manip, 150 + 6 * (u - 1), 150, 5, 9, x + 6, y - 15);
    }
    int N = Stanz.Count() - 1;
    for (int n = 1; n <= N && n <= 16; ++n) {
        size_t i = size_t(Nach_DataS_RP_Name_Manip) + size_t(n - 1);
        // The name block may be shorter than the station list; the remaining plates then stay
        // without a name.
        if (i >= Mas_Strok.size()) break;
        const std::string& name = Mas_Strok[i];
        int w = RisNazvRP(name, 0, n);
        // The measured width includes the leading blank: nine letters of 4 pixels give exactly 37
        // and fit, a tenth gives 41 and is refused.
        if (w > 37) {
            // Reported, and the rest of the set-up goes on without this name.
            nameError("длинное название РП (" + name + ")");
            continue;
        }
        RisNazvRP(name, 1, n, w);
    }
    // Taken one row above the digit strip, where the panel colour is untouched.
    Colour background = Image_Manip.pixel(150, 149);
    Image_Manip.fillRect(150, 150, 191, 166, background);
    Image_Manip.fillRect(140, 460, 350, 470, background);
    if (!HasShuntingRoute) {
        // Without shunting routes the caption over button 233 and the text of lamp 18 are painted
        // out. The button itself stays, and the lamp text is covered with the colour just left of
        // it.
        Image_Manip.fillRect(505, 115, 555, 125, background);
        Image_Manip.fillRect(452, 57, 485, 65, Image_Manip.pixel(450, 60));
    }
    // The artwork has drawn all station plates in their off shades, so the lamp of the current
    // station has to be set again.
    if (Tek_Stanz > 0) UstZvetLampManip(Tek_Stanz, true);
    changed();
}

// Shared by mouse and hot keys. Once Klav_Najata is set, each way out leaves the key held, even if
// no action followed, so every accepted press needs a ReleaseKey before the next one is taken.
void ObrNajKlav(uint16_t code) {
    if (Klav_Najata == 1 || code == 0 || !Timer1_Enabled) return;
    int x, y;
    if (!KeyPlace(code, x, y)) return;
    Klav_Najata = 1;
    HeldKeyX = x;
    HeldKeyY = y;
    // Must come before the outline is drawn, or ReleaseKey would restore the pressed look.
    Image_Dop.copyRect(Image_Manip, x, y, 17, 17, 0, 0);
    // Two octagons, the outer one pushed out by a pixel on each side, make a thicker ring. Their
    // offsets run from 1 to 15 and stay inside the 17 x 17 square that was saved.
    const int oct[2][8][2] = {
        {{2, 6}, {2, 10}, {6, 14}, {10, 14}, {14, 10}, {14, 6}, {10, 2}, {6, 2}},
        {{1, 6}, {1, 10}, {6, 15}, {10, 15}, {15, 10}, {15, 6}, {10, 1}, {6, 1}}};
    platform::Pen pen{kBlack, 1};
    for (const auto& o : oct)
        for (int i = 0; i < 8; ++i) {
            const int* a = o[i];
            const int* b = o[(i + 1) % 8];
            Image_Manip.line(x + a[0], y + a[1], x + b[0], y + b[1], pen);
        }
    // The pressed picture is announced before the action starts, not after it has finished.
    changed();

    if (code < 100) {
        // There are 16 station keys whatever the number of stations; a key beyond the list is
        // outlined and does nothing more.
        if (code <= Stanz.Count() - 1) {
            VybStanz(uint8_t(code));
        }
        return;
    }
    // Route and control keys act on the current station, so without one the press ends with the
    // outline.
    if (Tek_Stanz == 0) return;
    if (code < 200) {
        uint8_t k = uint8_t(code - 100);
        // A hot key can name a route key that no station uses, which the click path filters out in
        // NomKlavManip; here it stops before the route selection.
        if (k >= 50 || !Tab_Kl_Marsh[k]) return;
        ObrKlVibMarsh(k);
        return;
    }
    // Works while held: the highlight goes on with the press, and ReleaseKey turns it off.
    if (code == 247) {
        PodsvetStanz(HighlightMode::On, HighlightMemory::Remember);
        return;
    }
    HandleKeypadKey(code);  // consent, cancel and the modes
}

// Does nothing if no key is held. The saved square is copied back whole, so anything painted on
// that key during the press is lost.
void ReleaseKey() {
    if (Klav_Najata != 1) return;
    Klav_Najata = 0;
    Image_Manip.copyRect(Image_Dop, 0, 0, 17, 17, HeldKeyX, HeldKeyY);
    // Checks the highlight state and not which key was held, so releasing a different key also
    // ends a highlight that is on.
    if (Podsvet == 1) {
        PodsvetStanz(HighlightMode::Off, HighlightMemory::Remember);
    }
    changed();
}

// Returns the key state to its starting values without touching Image_Manip. A key still held is
// forgotten and its outline stays until CreateKeypad redraws the picture.
void ResetKeypad() {
    std::memset(Tab_Kl_Marsh, 0, sizeof Tab_Kl_Marsh);
    HasShuntingRoute = false;
    Klav_Najata = 0;
    HeldKeyX = HeldKeyY = 0;
    Image_Dop = platform::Bitmap(17, 17, platform::PixelFormat::Rgb24);
}

}  // namespace dnc
