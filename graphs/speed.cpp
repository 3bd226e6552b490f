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

// A band's labels are written to the picture when something reads or changes it (the window,
// Speed.bmp, the moves of the bands, a point in the label's rows), not every second: at a high
// speed-up a step has 50 of them per band and the labels were most of its cost. The picture
// then is the one writing every label at once would give (see flushBand).
struct PendingLabel {
    std::string text;  // with its 16 trailing blanks
    uint32_t colour = 0;
};
struct BandLabels {
    std::vector<PendingLabel> pending;  // oldest first, not yet on the picture
    bool drawnValid = false;            // the last label written is still what the rows show
    PendingLabel drawn;
};
std::vector<BandLabels> g_labels;
// At most this many labels wait per band (the window reads the picture every 50 ms anyway).
constexpr size_t kMaxPending = 64;

constexpr int kLabelX = 28;
int labelY(int band) { return 110 * (band + 1) - 85; }
int g_labelHeight = -1;  // of the font in use; measured once
int labelHeight() {
    if (g_labelHeight < 0) g_labelHeight = platform::Bitmap::textSize(" ", Canvas_Speed.font).height;
    return g_labelHeight;
}

void forgetLabels() {
    g_labels.clear();
    g_labelHeight = -1;
}

// Every label writes its whole box and nothing outside it, and the boxes of a band share their
// left edge and their rows: a label leaves a trace only in the columns no later label's box
// reaches. So of the waiting labels only the last and those wider than every later one are
// written, in their order; the picture is the same as writing each of them when it came.
void flushBand(size_t band) {
    BandLabels& b = g_labels[band];
    if (b.pending.empty()) return;
    const platform::TextStyle& font = Canvas_Speed.font;
    const int right = Image_speed.width();
    struct Kept {
        size_t i;
        platform::TextSize box;
    };
    std::vector<Kept> kept;
    const platform::TextSize last = platform::Bitmap::textSize(b.pending.back().text, font);
    kept.push_back({b.pending.size() - 1, last});
    int widest = last.width;
    for (size_t i = b.pending.size() - 1; i-- > 0 && kLabelX + widest < right;) {
        const platform::TextSize box = platform::Bitmap::textSize(b.pending[i].text, font);
        if (box.height != last.height) {
            // Boxes of other rows: nothing is covered for certain, every label is written.
            kept.clear();
            for (size_t k = b.pending.size(); k-- > 0;)
                kept.push_back({k, platform::Bitmap::textSize(b.pending[k].text, font)});
            break;
        }
        if (box.width > widest) {
            kept.push_back({i, box});
            widest = box.width;
        }
    }
    const int y = labelY(static_cast<int>(band));
    const uint32_t silver = Image_speed.valueOf(kSilver);
    for (size_t k = kept.size(); k-- > 0;) {
        const PendingLabel& l = b.pending[kept[k].i];
        Image_speed.drawTextInBox(kLabelX, y, kept[k].box, l.text, font, Image_speed.valueOf(l.colour), silver);
    }
    b.drawn = std::move(b.pending.back());
    b.drawnValid = true;
    b.pending.clear();
}

void flushLabels() {
    if (!SpeedGraphsCreated) return;
    for (size_t band = 0; band < g_labels.size(); ++band) flushBand(band);
}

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
    std::optional<platform::Bitmap> b =
        LoadSavedPicture("Speed.bmp", kSpeedWidth, 110 * n + 30, platform::PixelFormat::Indexed4, anew);
    if (!b) return false;
    Image_speed = std::move(*b);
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
    flushLabels();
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
    flushLabels();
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
    flushLabels();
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
    // A point in a label's rows: the labels before it are written first, the next one covers it.
    // Only the band whose label starts at or above row y can hold it (a label is one text row).
    if (!g_labels.empty() && y + 85 >= 110) {
        const size_t band = static_cast<size_t>((y + 85) / 110 - 1);
        if (band < g_labels.size() && y < labelY(static_cast<int>(band)) + labelHeight()) {
            flushBand(band);
            g_labels[band].drawnValid = false;
        }
    }
    Image_speed.setPixel(x, y, colour);
}

void Speed_Label(int32_t band, uint32_t colour, const std::string* text) {
    Canvas_Speed.brush = kSilver;
    Canvas_Speed.fontColour = colour;
    if (!SpeedGraphsCreated || !text || band < 0) return;
    if (static_cast<size_t>(band) >= g_labels.size()) g_labels.resize(static_cast<size_t>(band) + 1);
    BandLabels& b = g_labels[static_cast<size_t>(band)];
    // The same label again changes nothing (the kept texts all end in the 16 blanks).
    const PendingLabel* before = !b.pending.empty() ? &b.pending.back() : b.drawnValid ? &b.drawn : nullptr;
    if (before && before->colour == colour && before->text.size() == text->size() + 16 &&
        before->text.compare(0, text->size(), *text) == 0)
        return;
    // Written in place with one allocation: this runs for every band every second.
    PendingLabel& l = b.pending.emplace_back();
    l.text.reserve(text->size() + 16);
    l.text.append(*text).append(16, ' ');
    l.colour = colour;
    if (b.pending.size() >= kMaxPending) flushBand(static_cast<size_t>(band));
}

void FlushSpeedLabels() { flushLabels(); }

void saveSpeedPicture() {
    if (!SpeedGraphsCreated) return;
    flushLabels();
    Image_speed.saveBmp("Speed.bmp");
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
