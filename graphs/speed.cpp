#include "graphs/speed.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "graphs/gid.h"
#include "platform/files.h"
#include "core/poezd.h"

namespace dnc {

uint16_t X_Graf_Skor = 0;
platform::Bitmap Image_speed;
Canvas Canvas_Speed{Image_speed};
bool SpeedGraphsCreated = false;

namespace {

constexpr platform::Colour kSilver = 0xC0C0C0;
constexpr platform::Colour kGrey = 0x808080;
bool g_loaded = false;  // Image_speed holds Speed.bmp read at start-up

int nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

// What each band's label last put on the picture, so that a label unchanged since then is not
// rendered again (at a high speed-up the labels are most of a step's cost). Forgotten whenever
// the picture is made, moved or shifted, and per band when a point lands inside the label.
struct DrawnLabel {
    bool valid = false;
    std::string text;
    uint32_t colour = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the area the text may have touched, ends excluded
};
std::vector<DrawnLabel> g_drawn;
int g_tallest = 0;  // the most rows a remembered label covers

void forgetLabels() {
    g_drawn.clear();
    g_tallest = 0;
}

// The text row of band b's label; its remembered area starts 3 rows above.
int labelY(int32_t band) { return 110 * (band + 1) - 85; }

int bands() { return Poezd.KolPoezdov(0); }

void speedFont() {
    Canvas_Speed.font = platform::TextStyle{"MS Sans Serif", platform::pointsToPixels(9), false};
}

// The horizontal grid lines of band m from x0, the minute lines at the given columns.
void gridLines(int m, int x0, int firstMinute) {
    Canvas& c = Canvas_Speed;
    c.penColour = kGrey;
    c.penWidth = 1;
    c.penStyle = platform::PenStyle::Solid;
    for (int k = 0; k <= 8; ++k) {
        c.moveTo(x0, 110 * m + 10 - 10 * k);
        c.lineTo(991, 110 * m + 10 - 10 * k);
    }
    for (int j = firstMinute; j <= 16; ++j) {
        c.moveTo(30 + 60 * j, 110 * m - 70);
        c.lineTo(30 + 60 * j, 110 * m + 10);
    }
}

void bandGrid(int m) {
    gridLines(m, 30, 0);
    Canvas& c = Canvas_Speed;
    c.brush.reset();
    c.fontColour = 0x000000;
    for (int i = 1; i <= 4; ++i) c.textOut(9, 110 * m - 20 * i + 4, std::to_string(20 * i));
}

// The minute labels i = from..16, the current time at i = from, centred on 60i + offset.
void timeLabels(int from, int offset) {
    Canvas& c = Canvas_Speed;
    c.brush.reset();
    c.fontColour = 0x000000;
    int h = Chas, m = Minuta;
    for (int i = from; i <= 16; ++i) {
        const std::string t = DopolnStr(std::to_string(h), "0", 2) + ":" + DopolnStr(std::to_string(m), "0", 2);
        c.textOut(60 * i + offset - nearest(c.textWidth(t) / 2.0), 5, t);
        if (++m == 60) {
            m = 0;
            if (++h == 24) h = 0;
        }
    }
}

}  // namespace

bool loadSavedSpeedPicture() {
    g_loaded = false;
    forgetLabels();
    const int n = bands();
    if (n == 0 || !platform::fileExists("Speed.bmp")) return false;
    // Speed.bmp is written at the close only, the state at every automatic save too: a picture
    // older than the state belongs to other trains.
    std::error_code e1, e2;
    const auto pic = std::filesystem::last_write_time(platform::resolvePath("Speed.bmp"), e1);
    const auto sav = std::filesystem::last_write_time(platform::resolvePath("Save.sav"), e2);
    if (e1 || (!e2 && pic < sav)) return false;
    const char* const anew = "Графики скоростей начаты заново";
    try {
        platform::Bitmap b = platform::Bitmap::loadBmp("Speed.bmp");
        const int h = 110 * n + 30;
        if (b.format() != platform::PixelFormat::Indexed4 || b.width() != kSpeedWidth || b.height() != h) {
            SetAsideSavedPicture("Speed.bmp",
                                 MisfitPicture("Speed.bmp", b, kSpeedWidth, h, platform::PixelFormat::Indexed4),
                                 anew);
            return false;
        }
        Image_speed = std::move(b);
    } catch (const std::exception& e) {
        SetAsideSavedPicture("Speed.bmp", UnreadablePicture("Speed.bmp", e), anew);
        return false;
    }
    g_loaded = true;
    return true;
}

void SetSpeedGraphX(bool restart, uint8_t saved_hi, uint8_t saved_lo, uint8_t second) {
    X_Graf_Skor = restart ? static_cast<uint16_t>(second + 29)
                          : static_cast<uint16_t>(saved_hi << 8 | saved_lo);
    // A cursor outside the plot (a foreign or damaged header) starts the picture afresh.
    if (!restart && (X_Graf_Skor < 29 || X_Graf_Skor > 990)) {
        g_loaded = false;
        X_Graf_Skor = static_cast<uint16_t>(second + 29);
    }
}

void speedFormCreate() {
    forgetLabels();
    speedFont();
    SpeedGraphsCreated = true;
    if (g_loaded) {
        g_loaded = false;
        Image_speed.setPalette(kGraphPalette);
        return;
    }
    const int n = bands();
    Image_speed = platform::Bitmap(kSpeedWidth, 110 * n + 30, platform::PixelFormat::Indexed4);
    Image_speed.setPalette(kGraphPalette);
    Image_speed.fill(Image_speed.valueOf(kSilver));
    for (int m = 1; m <= n; ++m) bandGrid(m);
    timeLabels(0, 37);
}

void Dob_setku_poezda() {
    if (!SpeedGraphsCreated) return;
    forgetLabels();
    const int n = bands();
    Image_speed.resize(Image_speed.width(), 110 * n + 30, Image_speed.valueOf(kSilver));
    Canvas_Speed.fillRect(0, 110 * n - 80, Image_speed.width(), 110 * n + 30, kSilver);
    bandGrid(n);
}

void Ubr_setku_poezda(int32_t band) {
    if (!SpeedGraphsCreated) return;
    const int n = bands();
    const int b = band + 1;
    if (b < 1 || b > n) return;  // not a train with a band
    forgetLabels();
    const int w = Image_speed.width();
    if (b < n) {
        const int top = 110 * b + 20, bottom = 110 * n + 14;
        Image_speed.copyRect(Image_speed, 0, top, w, bottom - top, 0, top - 110);
    }
    Canvas_Speed.fillRect(0, 110 * (n - 1) + 26, w, 110 * (n - 1) + 31, kSilver);
    Image_speed.resize(w, 110 * (n - 1) + 30, Image_speed.valueOf(kSilver));
}

void SdvigGrafSkorost() {
    // At or beyond the edge: a restored cursor may lie past it.
    if (!SpeedGraphsCreated || Sek_Des != 0 || X_Graf_Skor < 990) return;
    forgetLabels();
    const int n = bands();
    // The header strip moves first, then the bands below it: the strip's left end must come from
    // the old header, not from the band area already moved there.
    Image_speed.copyRect(Image_speed, 490, 0, 520, 20, 10, 0);
    Image_speed.copyRect(Image_speed, 510, 20, 480, 110 * n + 14 - 20, 30, 20);
    Canvas_Speed.fillRect(510, 0, 510 + 520, 110 * n + 20, kSilver);
    for (int m = 1; m <= n; ++m) gridLines(m, 510, 8);
    timeLabels(8, 31);
    X_Graf_Skor = static_cast<uint16_t>(X_Graf_Skor - 480);
}

void Speed_Pixel(int32_t x, int32_t y, uint32_t colour) {
    if (!SpeedGraphsCreated) return;
    Image_speed.setPixel(x, y, colour);
    // Every step plots several points per train: only the bands whose label area can reach row y
    // are looked at, the lowest band starting at or above it first.
    if (g_drawn.empty()) return;
    long b = std::min<long>(static_cast<long>(g_drawn.size()) - 1, (static_cast<long>(y) + 88) / 110 - 1);
    for (; b >= 0 && y < labelY(static_cast<int32_t>(b)) - 3 + g_tallest; --b) {
        DrawnLabel& d = g_drawn[static_cast<size_t>(b)];
        if (d.valid && x >= d.x1 && x < d.x2 && y >= d.y1 && y < d.y2) d.valid = false;
    }
}

void Speed_Label(int32_t band, uint32_t colour, const std::string* text) {
    Canvas_Speed.brush = kSilver;
    Canvas_Speed.fontColour = colour;
    if (!SpeedGraphsCreated || !text || band < 0) return;
    const int x = 28, y = labelY(band);
    if (static_cast<size_t>(band) >= g_drawn.size()) g_drawn.resize(static_cast<size_t>(band) + 1);
    DrawnLabel& d = g_drawn[static_cast<size_t>(band)];
    if (d.valid && d.colour == colour && d.text == *text) return;
    static std::string whole;  // its room is kept from label to label
    whole.assign(*text).append(16, ' ');
    Canvas_Speed.textOut(x, y, whole);
    // The renderer's mask reaches at most 2 px past the text's cell on every side; the label runs
    // across most of the picture, so its whole rows count.
    const int h = platform::Bitmap::textSize(" ", Canvas_Speed.font).height;
    d.valid = true;
    d.text.assign(*text);
    d.colour = colour;
    d.x1 = 0;
    d.y1 = y - 3;
    d.x2 = Image_speed.width();
    d.y2 = y + h + 3;
    g_tallest = std::max(g_tallest, h + 6);
}

void saveSpeedPicture() {
    if (SpeedGraphsCreated) Image_speed.saveBmp("Speed.bmp");
}

void ResetSpeedGraphs() {
    X_Graf_Skor = 0;
    Image_speed = platform::Bitmap();
    Canvas_Speed.moveTo(0, 0);
    SpeedGraphsCreated = false;
    g_loaded = false;
    forgetLabels();
    speedFont();
}

}  // namespace dnc
