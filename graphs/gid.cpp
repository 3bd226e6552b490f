/*
 * Lays out, draws, saves and queries the sheets of the executed graph, one for the main station
 * list and one for the second list Stanz2. Mas_Chisel and the station lists give the geometry;
 * layoutValue turns it into heights, and the drawing, snapping and hint code walks the lists with
 * the same row and gap steps. FormCreate checks the height, prepares the pencil layer, and keeps a
 * sheet taken in earlier by loadSavedSheet or draws an empty one with RisPustGIDiGDP, which ends
 * in Ris_Nit_Pass. Masshtab_Per has to be set before each of these walks.
 */
#include "graphs/gid.h"

#include "graphs/gdp.h"
#include "graphs/speed.h"

#include <cmath>
#include <utility>

#include "core/settings.h"
#include "core/zadan_dsp.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/errors.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "core/poezd.h"

namespace dnc {

using platform::Bitmap;
using platform::Colour;
using platform::PixelFormat;

// The 16 entries of a 4-bit picture, with red in the low byte: 0x0000FF is red and 0xFF0000 blue.
// Saved pictures hold indices, so changing the order would recolour them.
const std::vector<Colour> kGraphPalette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Pixels per unit of a station's gap. It is 0 until a FormCreate or loadSavedSheet reads it from
// the layout.
int32_t Masshtab_Per = 0;
// The part of the sheet being drawn: 0 whole, 1 left of the split hour, 2 right of it.
// RisPustGIDiGDP sets it for Ris_Nit_Pass.
int32_t Chast_GID = 0;
platform::TextStyle Shrift_Graf;

TForm_GID Form_GID("Form_GID");
TForm_GID Form_GID_dop("Form_GID_dop");

namespace {

constexpr Colour kBlack = 0x000000;
const char* const kPencilAnew = "Карандашные пометки на графике стёрты";
constexpr Colour kWhite = 0xFFFFFF;

int nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

platform::TextStyle font(const char* face, int points, bool bold) {
    platform::TextStyle s;
    s.face = face;
    s.pixelSize = platform::pointsToPixels(points);
    s.bold = bold;
    return s;
}

// A value of the layout's numbers; past the array the blocks read as ended.
uint16_t num(size_t i) { return i < Mas_Chisel.size() ? Mas_Chisel[i] : 65535; }

// Unlike num, a missing header value reads as 0 and not as an end mark.
int32_t headerValue(size_t i) { return i < Mas_Chisel.size() ? Mas_Chisel[i] : 0; }

// The gap after a station: 255 is a sheet break of 200 px.
int32_t gapOf(const TRec_Stanz& s) {
    return s.f_rasst_graf == 255 ? 200 : int32_t(s.f_rasst_graf) * Masshtab_Per;
}

// Tracks of kind 6 get no row. Each walk over the rows has to apply this test, or the heights
// below such a track would be off by 11 px.
bool receiving(const TRec_Data_Put& p) { return p.f_vid != 6; }

const char* const kNoEnd = "Ошибка в блоке данных [Data_Graf] - не найден конец блока";

}  // namespace

void setGraphFont() {
    Shrift_Graf = platform::TextStyle{};
    Shrift_Graf.face = "Microsoft Sans Serif";
    Shrift_Graf.bold = false;
    // A Windows height of 17 is the cell; the renderer takes the em.
    int best = 13;
    // Tries growing em sizes and keeps the largest whose text height still fits in 17 px.
    for (int em = 8; em <= 17; ++em) {
        platform::TextStyle s = Shrift_Graf;
        s.pixelSize = em;
        const int h = Bitmap::textSize("0", s).height;
        if (h == 0) break;  // no renderer: keep the usual em of a 17-px cell
        if (h <= 17) best = em;
    }
    Shrift_Graf.pixelSize = best;
}

// Ten minutes are 18 px and midnight is at x = 120: 13:45 is 825 minutes, so 1485 + 120 = 1605.
int timeX(int hours, int minutes) { return nearest((hours * 60 + minutes) / 10.0 * 18) + 120; }

// Takes the time as one number: 1345 splits into 13 and 45 and gives 1605 as well. 2400 gives
// 2712, the right edge of the grid.
int timetableX(int hhmm) { return nearest((hhmm / 100 * 60 + hhmm % 100) / 10.0 * 18) + 120; }

TForm_GID::TForm_GID(std::string name) : Name(std::move(name)) {}

// May be null for the second sheet; callers then count no stations.
const TStanz* TForm_GID::list() const { return main() ? &Stanz : Stanz2.get(); }

// One walk down the list answers several questions. Mode 1 finds the row of track section key, 2
// and 5 the top line of station key, 3 its bottom line; 0 and 4 give the sheet height, and 6 tells
// whether the station is listed. Modes 4 and 5 count no track rows, as on the normative sheet. If
// the first station has three rows, they end at 91, 102 and 113, so mode 2 gives 80 and mode 3
// gives 113.
int32_t TForm_GID::layoutValue(uint16_t key, uint8_t mode) const {
    int32_t y = 91, start = 91;
    const TStanz* l = list();
    const int n = l ? l->Count() : 0;
    for (int i = 1; i < n; ++i) {
        const TRec_Stanz* s = l->GetItem(i);
        if (!s) continue;
        if (mode == 6) {
            if (s->f_kod == key) return 1;
            continue;
        }
        bool found = false;
        for (const TRec_Data_Put& p : s->f_puti) {
            if (!receiving(p)) continue;
            if (mode == 1 && p.f_sekz == key) return y;
            if ((mode == 2 || mode == 5) && s->f_kod == key) return start - 11;
            if (mode == 3 && s->f_kod == key) found = true;
            if (mode <= 3) y += 11;
        }
        // The bottom line is known after the station's last row, and y has by then moved one row
        // too far.
        if (mode == 3 && found) return y - 11;
        y += gapOf(*s);
        start = y;
    }
    if (mode == 1 || mode == 2 || mode == 3 || mode == 6) return 0;
    // The 50 px below the last station hold the lower time scale.
    return y + 50;
}

uint16_t TForm_GID::Vich_Visoti(uint16_t key, uint8_t mode) const {
    // Cuts the height to 16 bits: 70000 would become 4464. The checks against kMaxSheetHeight
    // therefore call layoutValue itself.
    return static_cast<uint16_t>(layoutValue(key, mode));
}

// Mode 0 draws the whole executed sheet, 1 and 2 its parts left and right of the split hour, 3 the
// normative sheet. In modes 0 to 2 P has to be Image_GID, because the passenger threads at the end
// are drawn there whatever P is.
void TForm_GID::RisPustGIDiGDP(Bitmap& P, uint8_t mode) {
    const int W = P.width(), H = P.height();
    Canvas c(P);
    const Colour background = Zvet_Fona_Graf;
    const int split = headerValue(LayoutHeader::SheetSplitHour);
    // First and last grid line, counted in ten-minute steps; 144 is 24 hours.
    int r = 0, s = 144;
    if (mode == 0 || mode == 3) {
        c.fillRect(0, 0, W, H, background);
    } else if (mode == 1) {
        s = 6 * split + 1;
        c.fillRect(0, 0, 18 * s + 120, H, background);
    } else {
        r = 6 * split + 1;
        c.fillRect(18 * r + 120, 0, 18 * r + 120 + W, H, background);
    }
    const bool executed = mode <= 2;

    // The title.
    std::string title = executed ? "График исполненного движения поездов "
                                 : "Нормативный график движения поездов ";
    if (Var_Dannyh == 1)
        title += main() ? "на участке Сургут - Нижневартовск-I  Ольмарской ж.д."
                        : "на участках Ульт-Ягун - Покачевский и Сургут - Сургут-Порт  Ольмарской ж.д.";
    else if (Var_Dannyh == 2)
        title += main() ? "на участке Сургут - Куть-Ях  Ольмарской ж.д."
                        : "на участке Сургут - Почекуйка  Ольмарской ж.д.";
    const int Y = headerValue(LayoutHeader::TimetableYear);
    if (executed) {
        std::string month;
        ConvertMesRod(Mesyaz, month);
        // Months 6 to 12 belong to the timetable's first year and months 1 to 5 to the next: with
        // 2020 in the layout, March reads 2021.
        title += " за «" + DopolnStr(std::to_string(Den), "0", 2) + "» " + month + " " +
                 std::to_string(Mesyaz >= 6 ? Y : Y + 1) + " г.";
    } else {
        title += " на " + std::to_string(Y) + "-" + std::to_string(Y + 1) + " гг";
    }
    c.brush.reset();
    c.font = font("Times New Roman", 20, true);
    c.fontColour = kBlack;
    c.textOut(nearest(W / 2.0 - c.textWidth(title) / 2.0), 5, title);

    // The time grid and its scale.
    const platform::TextStyle hourFont = font("MS Sans Serif", 14, false);
    const platform::TextStyle minuteFont = font("MS Sans Serif", 8, false);
    // Leaves its font set on the canvas, so the station part has to choose its own again.
    auto centred = [&](int lineX, int y, const std::string& t, const platform::TextStyle& f) {
        c.font = f;
        c.textOut(lineX - nearest(c.textWidth(t) / 2.0), y, t);
    };
    const int thHour = Bitmap::textSize("1", hourFont).height;
    const int thMinute = Bitmap::textSize("1", minuteFont).height;
    c.penColour = kGraphGrey;
    for (int h = r; h <= s; ++h) {
        const int x = 18 * h + 120;
        c.penWidth = h % 6 == 0 ? 2 : 1;
        c.penStyle = h % 6 == 3 ? platform::PenStyle::Dot : platform::PenStyle::Solid;
        c.moveTo(x, 69);
        c.lineTo(x, H - 50);
        if (h % 6 == 0) {
            centred(x, 80 - thHour - 11, std::to_string(h / 6), hourFont);
            centred(x, H - 50, std::to_string(h / 6), hourFont);
        } else {
            centred(x, 80 - thMinute - 14, std::to_string(h % 6 * 10), minuteFont);
            centred(x, H - 47, std::to_string(h % 6 * 10), minuteFont);
        }
    }

    // Stations and their track rows.
    const platform::TextStyle nameFont = font("MS Sans Serif", 8, true);
    // The background brush makes the names cover the grid lines behind them.
    c.brush = background;
    c.penColour = kGraphGrey;
    c.penWidth = 1;
    c.penStyle = platform::PenStyle::Solid;
    c.font = nameFont;
    const int th = Bitmap::textSize("1", nameFont).height;
    // l is the top line of the current row and top that of the current station. 80 is
    // layoutValue's 91 less one row.
    int l = 80, top = 80;
    const TStanz* lst = list();
    const int n = lst ? lst->Count() : 0;
    for (int i = 1; i < n; ++i) {
        const TRec_Stanz* st = lst->GetItem(i);
        if (!st) continue;
        for (const TRec_Data_Put& p : st->f_puti) {
            if (!receiving(p)) continue;
            if (executed) {
                c.brush = background;
                c.penColour = kGraphGrey;
                c.rectangle(18 * r + 120, l, 18 * s + 121, l + 12);
                // Where two parts meet, the side of the row's box is painted out between its upper
                // and lower lines, so the rows run on across the split.
                c.penColour = background;
                if (mode == 1) {
                    c.moveTo(18 * s + 120, l + 1);
                    c.lineTo(18 * s + 120, l + 11);
                } else if (mode == 2) {
                    c.moveTo(18 * r + 120, l + 1);
                    c.lineTo(18 * r + 120, l + 11);
                }
                c.penColour = kGraphGrey;
                const std::string d = Put_Str(p.f_nom_put, "");
                c.fontColour = kBlack;
                if (mode == 0 || mode == 1) c.textOut(115 - c.textWidth(d), l, d);
                c.brush.reset();
                c.fontColour = kGraphGrey;
                // The track numbers are repeated at 6, 12 and 18 o'clock.
                const int lines[3] = {36, 72, 108};
                for (int h : lines) {
                    // The two tests exclude each other, as r and s are the same line for one split
                    // hour. With a split at 12 the left part writes the numbers at 6 and 12, the
                    // right part the one at 18.
                    const bool in = mode == 0 || (mode == 1 && s >= h) || (mode == 2 && r < h);
                    if (in) c.textOut(18 * h + 120 - nearest(c.textWidth(d) / 2.0), l, d);
                }
                c.brush = background;
                c.fontColour = kBlack;
                if (mode == 0 || mode == 2)
                    c.textOut(2716, l, (p.f_nom_put == 1 || p.f_nom_put == 101 ? " " : "") + d);
                // The row step that layoutValue also uses.
                l += 11;
            } else {
                // l does not advance here, so all tracks of a station draw the same single line.
                c.penColour = kGraphGrey;
                c.moveTo(120, l);
                c.lineTo(2712, l);
            }
        }
        // The station's name, in two lines where it holds "&".
        const std::string name = NazvStanzPadezh(st->f_kod, 1);
        // Centres the text between the station's first and last lines.
        const int y = top + nearest((l + 1 - top - th) / 2.0);
        c.brush = background;
        c.fontColour = kBlack;
        auto writeName = [&](int x) {
            const size_t amp = name.find('&');
            if (amp == std::string::npos) {
                c.textOut(x, y, name);
                return;
            }
            c.textOut(x, y - nearest(th / 2.0), name.substr(0, amp) + "-");
            std::string rest = name.substr(amp + 1);
            c.textOut(x, y + nearest(th / 2.0), rest);
        };
        // The left part has no right margin and the right part no left one, so the name is written
        // just where its margin exists.
        if (mode != 2) writeName(10);
        if (mode != 1) writeName(2742);
        // The gap, or the sheet break with the scale repeated.
        if (st->f_rasst_graf < 255) {
            l += st->f_rasst_graf * Masshtab_Per;
        } else {
            // Blanks a band across the grid, then writes the scale twice: once below the station
            // above, once over the station that follows.
            c.fillRect(18 * r + 119, l + 12, 18 * r + 119 + 18 * s + 2, l + 12 + 177, background);
            c.brush.reset();
            c.fontColour = kBlack;
            for (int h = r; h <= s; ++h) {
                const int x = 18 * h + 120;
                if (h % 6 == 0) {
                    centred(x, l + 11, std::to_string(h / 6), hourFont);
                    centred(x, l + 189 - thHour, std::to_string(h / 6), hourFont);
                } else {
                    centred(x, l + 14, std::to_string(h % 6 * 10), minuteFont);
                    centred(x, l + 186 - thMinute, std::to_string(h % 6 * 10), minuteFont);
                }
            }
            // The scale has changed the font and cleared the brush, and the next station's names
            // need both.
            c.font = nameFont;
            c.brush = background;
            // Has to equal the step gapOf gives for 255, or the rows below would not match the
            // computed heights.
            l += 200;
        }
        top = l;
    }

    if (executed) {
        // Set before the threads are drawn, because Ris_Nit_Pass uses it to leave out the other
        // part.
        Chast_GID = mode;
        Ris_Nit_Pass(0);
        Ris_Nit_Pass(1);
    }
}

// Draws one direction's passenger timetable as dotted red threads over the track rows, 0 for even
// trains and other values for odd ones. It reads the same records as Ris_Nit_GDP, but at each
// station a thread has an entry line and an exit line, the station's outer row lines.
void TForm_GID::Ris_Nit_Pass(uint8_t direction) {
    Canvas& c = Canvas_GID;
    Bitmap& P = Image_GID;
    const uint32_t red = P.valueOf(kGraphRed);
    // The second part begins where the part blanking of the split hour begins.
    const int border = 18 * (6 * headerValue(LayoutHeader::SheetSplitHour) + 1) + 120;
    // Sets every second point. Points outside the part are counted though not drawn, so the dots
    // of both parts fit together at the border.
    auto dotted = [&](int x1, int y1, int x2, int y2) {
        Bitmap::walkLine(x1, y1, x2, y2, [&](int x, int y) {
            const bool part = Chast_GID == 0 || (Chast_GID == 1 && x < border) ||
                              (Chast_GID == 2 && x >= border);
            if (dots_ % 2 == 0 && part) P.setValue(x, y, red);
            ++dots_;
        });
    };
    const size_t end = Nach_Data_Plan_Form;
    auto fail = [&] {
        Osh_Dannyh = 1;
        platform::showErrorDialog(kNoEnd);
    };
    // Entry and exit lines: even trains run up the sheet.
    auto entry = [&](uint16_t code) { return Vich_Visoti(code, direction == 0 ? 3 : 2); };
    auto exit = [&](uint16_t code) { return Vich_Visoti(code, direction == 0 ? 2 : 3); };
    const bool v1 = Var_Dannyh == 1, v2 = Var_Dannyh == 2;

    dots_ = 0;
    size_t i = direction == 0 ? Nach_Data_Graf_Pass_Ch : Nach_Data_Graf_Pass_N;
    while (num(i) < 65535) {
        if (i + 7 >= end) return fail();
        const uint16_t M = num(i + 4);
        size_t j = i + 7;
        // The last arrival point. Real points have x of 120 or more, so 0 means that none has been
        // reached.
        Point st{0, 0};
        uint16_t last = 0;
        // A record that starts at its last station has no run to draw.
        if (num(j) == M) {
            i = j + 3;
            continue;
        }
        // Tells whether a station is off this sheet. In variant 1 the second sheet starts from
        // codes 46, 53 and 54.
        auto skipped = [&](uint16_t code) {
            if (v1) return main() ? code > 52 : !(code == 46 || code == 53 || code == 54);
            if (v2) return main() ? code > 41 : code < 41;
            return false;
        };
        while (num(j) != M && skipped(num(j))) {
            last = num(j);
            j += 3;
            if (j >= end) return fail();
        }
        if (num(j) == M) {
            i = j + 3;
            continue;
        }
        bool next = false;
        while (!next) {
            // Departure part.
            if (j >= end) return fail();
            const uint16_t code = num(j);
            const int x = timetableX(num(j + 2));
            // On variant 1's second sheet these trains get no upright stroke at their first
            // station there.
            const bool noStart = v1 && !main() && ((M >= 47 && M <= 52) || last == 47);
            // Without an arrival at the first station the thread begins on the entry line at the
            // departure time, which makes the test below draw a stroke across the rows.
            if (st.x == 0 && num(j + 1) == 0 && !noStart) st = {x, entry(code)};
            const int y = exit(code);
            // Equal times mean the train passes without stopping, so the thread crosses the
            // station's rows. For a stop the gap stays open.
            if (x == st.x) dotted(st.x, st.y, x, y);
            c.moveTo(x, y);
            j += 3;
            if (j >= end) return fail();
            const uint16_t nc = num(j);
            // The next station lies off this sheet, so the rest of the record is skipped up to M.
            const bool leaves = (v1 && main() && direction == 0 && nc == 53) ||
                                (v1 && !main() && (nc == 45 || nc == 47)) ||
                                (v2 && main() && direction == 0 && nc > 41) ||
                                (v2 && !main() && direction == 1 && nc < 41);
            if (leaves) {
                while (num(j) != M) {
                    j += 3;
                    if (j >= end) return fail();
                }
                i = j + 3;
                break;
            }
            // Arrival part.
            const int y2 = entry(nc);
            // The run starts at the departure point, where moveTo left the pen.
            st = {c.penX, c.penY};
            const int x2 = timetableX(num(j + 1) != 0 ? num(j + 1) : num(j + 2));
            // The arrival is after midnight. Departure 2340 is x 2676 and arrival 0020 is x 156:
            // with a day of 2592 px the first line aims at 2748 and the second runs from 84 to
            // 156.
            if (x2 < st.x) {
                dotted(st.x, st.y, x2 + kDayWidth, y2);
                c.moveTo(st.x - kDayWidth, st.y);
            }
            dotted(c.penX, c.penY, x2, y2);
            st = {x2, y2};
            // A last station without an arrival time is crossed like one passed without stopping.
            if (nc == M && num(j + 1) == 0) dotted(x2, y2, x2, exit(nc));
            if (nc == M) {
                i = j + 3;
                next = true;
            }
        }
    }
}

// Writes a train number along the run from (X1, Y1) to (X2, Y2), centred on its middle and set off
// to one side. Pen and font are put back at the end, because callers go on drawing the thread from
// where they were.
void TForm_GID::Text_s_naklonom(Canvas& c, int32_t X2, int32_t Y2, int32_t X1, int32_t Y1,
                                const std::string& text) {
    const int px = c.penX, py = c.penY;
    // A level run gets no number and would divide by zero below.
    if (Y1 == Y2) return;
    double angle = std::atan(double(X2 - X1) / double(Y2 - Y1));
    // atan covers half a turn, so runs up the sheet need the other half added.
    if (Y1 > Y2) angle += M_PI;
    // The renderer wants tenths of a degree from the horizontal. A run 100 px right and 100 px
    // down gives 45 degrees and so -450; 100 px right and 100 px up gives 135 degrees and so 450.
    const int tenths = nearest(angle / M_PI * 1800 - 900);
    const platform::TextStyle own = c.font;
    c.font = Shrift_Graf;
    std::string rest = text, first;
    if (text.find('/') != std::string::npos) {
        // A joined number wider than the run is high is split at its slashes. Leading numbers move
        // to a second line until the rest fits or just one is left; the added "0" keeps a digit's
        // width spare.
        while (c.textWidth(rest + "0") > std::abs(Y2 - Y1)) {
            const size_t sl = rest.find('/');
            if (sl == std::string::npos) break;
            first += (first.empty() ? "" : "/") + rest.substr(0, sl);
            rest.erase(0, sl + 1);
        }
    }
    // Square to the run. In put, off moves the text away from the line along this direction, and
    // half the text width moves its start back along the run.
    const double th = angle + M_PI / 2;
    auto put = [&](const std::string& t, int off) {
        const int w = c.textWidth(t);
        const int x = nearest(std::sin(th) * off + X1 + (X2 - X1) / 2.0 + std::cos(th) * w / 2.0);
        const int y = nearest(std::cos(th) * off + Y1 + (Y2 - Y1) / 2.0 - std::sin(th) * w / 2.0);
        c.textOut(x, y, t, tenths);
    };
    put(rest, 19);
    // 15 px farther out than the first line, so the two do not overlap.
    if (!first.empty()) put(first, 34);
    c.font = own;
    c.moveTo(px, py);
}

// Takes in the saved sheet ahead of FormCreate, which then keeps it in place of drawing an empty
// one. The scale is read here too, since the expected height depends on it. On failure the result
// is false and FormCreate draws a new sheet.
bool TForm_GID::loadSavedSheet() {
    pendingSheet_ = false;
    if (!main() && !Stanz2) return false;
    if (!platform::fileExists(sheetFile())) return false;
    Masshtab_Per = headerValue(LayoutHeader::GraphScale);
    const int32_t h = layoutValue(0, 0);
    const std::string anew = main() ? "График исполненного движения начат заново"
                                    : "Дополнительный график исполненного движения начат заново";
    std::optional<Bitmap> b = LoadSavedPicture(sheetFile(), kSheetWidth, h, PixelFormat::Indexed4, anew);
    if (!b) return false;
    Image_GID = std::move(*b);
    pendingSheet_ = true;
    return true;
}

bool TForm_GID::FormCreate() {
    Masshtab_Per = headerValue(LayoutHeader::GraphScale);
    rowsBuilt_ = false;
    created = false;
    const int32_t h = layoutValue(0, 0);
    // The main sheet also checks the normative sheet's height, because TForm_GDP's FormCreate
    // gives up on it without a message.
    if (h > kMaxSheetHeight || (main() && layoutValue(0, 4) > kMaxSheetHeight)) {
        pendingSheet_ = false;
        DataError("Ошибка данных", "Высота графика исполненного движения (" + std::to_string(h) +
                                           " пикс.) больше допустимой (" +
                                           std::to_string(kMaxSheetHeight) + ")");
        Osh_Dannyh = 1;
        return false;
    }
    if (main()) {
        Image_PGD = Bitmap(kSheetWidth, h, PixelFormat::Indexed1);
        // Index 0 is ink and index 1 paper.
        Image_PGD.setPalette({kGraphGrey, kWhite});
        Image_PGD.fill(1);  // white is the transparent colour
        if (platform::fileExists("PGD.bmp")) {
            if (std::optional<Bitmap> b =
                    LoadSavedPicture("PGD.bmp", kSheetWidth, h, PixelFormat::Indexed1, kPencilAnew)) {
                // Ink is whichever entry is darker; the layer keeps its own palette order.
                const bool inkFirst = (b->paletteEntry(0) & 0xFF) < (b->paletteEntry(1) & 0xFF);
                // A saved file may hold its two colours in either order. If entry 1 is the darker
                // one, pixels of index 1 become ink, written here as 0; the others stay as filled
                // above.
                for (int y = 0; y < h; ++y) {
                    const uint8_t* row = b->indexRow(y);
                    for (int x = 0; x < kSheetWidth; ++x)
                        if ((row[x] == 0) == inkFirst) Image_PGD.setValue(x, y, 0);
                }
            }
        }
    }
    // A sheet from loadSavedSheet already holds the drawn trains, and drawing an empty one would
    // lose them.
    if (!pendingSheet_) {
        Image_GID = Bitmap(kSheetWidth, h, PixelFormat::Indexed4);
        Image_GID.setPalette(kGraphPalette);
        RisPustGIDiGDP(Image_GID, 0);
    }
    // The loaded sheet counts once; a later FormCreate without a new load starts empty.
    pendingSheet_ = false;
    Image_GID.setPalette(kGraphPalette);
    created = true;
    return true;
}

void TForm_GID::saveSheet() const {
    if (created) Image_GID.saveBmp(sheetFile());
}

void TForm_GID::savePencil() const {
    if (created && main()) Image_PGD.saveBmp("PGD.bmp");
}

int TForm_GID::timeLineX() { return timeX(Chas, Minuta); }

// Wipes the pencil marks in a strip about two hours wide that trails the time line, from 251 px to
// 36 px behind it, which is roughly 139 to 20 minutes ago.
void TForm_GID::ClearPGD() {
    if (!created || !main()) return;
    const int X = timeLineX();
    const int H = Image_PGD.height();
    const uint32_t white = 1;
    // The strip reaches back over midnight. At 01:00 the line is at 228, so columns 0 to 192 are
    // wiped on the left, and on the right everything from 2569 on with a day of 2592 px.
    if (X - 251 < 120) {
        Image_PGD.fillRect(0, 0, X - 36 + 1, H, white);
        Image_PGD.fillRect(X - 251 + kDayWidth, 0, Image_PGD.width(), H, white);
    } else {
        Image_PGD.fillRect(X - 251, 0, X - 36 + 1, H, white);
    }
}

// Snaps a point to a train within 5 px, or else moves just its y to a row line within 5 px. With
// nothing near, p stays at the given point. Trains come first because they often lie on row lines.
void TForm_GID::Prilip(int x, int y, Point& p) const {
    p = {x, y};
    for (int i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& t = Poezd.GetItem(i);
        if (t.f_vid == 0) continue;
        if (std::abs(int(t.f_gid1_x) - x) <= 5 && std::abs(int(t.f_gid1_y) - y) <= 5) {
            p = {t.f_gid1_x, t.f_gid1_y - (t.f_gid1_sost[2] == 242 ? 1 : 0)};
            return;
        }
    }
    const TStanz* l = list();
    const int n = l ? l->Count() : 0;
    int L = 91;
    for (int i = 1; i < n; ++i) {
        const TRec_Stanz* s = l->GetItem(i);
        if (!s) continue;
        for (const TRec_Data_Put& put : s->f_puti) {
            if (!receiving(put)) continue;
            // The row's lower line is tried before its upper one. In the first row y = 93 snaps to
            // 90 and y = 82 to 80.
            if (std::abs(y - L) <= 5) {
                p.y = L - 1;
                return;
            }
            if (std::abs(y - (L - 11)) <= 5) {
                p.y = L - 11;
                return;
            }
            L += 11;
        }
        L += gapOf(*s);
    }
}

// Joins two answers: time, station and track from the position, then the first train whose mark is
// near. Either can be missing, and with neither the text is empty.
std::string TForm_GID::Podskazka(int x, int y) const {
    std::string text;
    const int hour = x >= 120 ? (x - 120) / 108 : -1;
    const TStanz* l = list();
    const int n = l ? l->Count() : 0;
    // L is the lower line of the current row, T the top line of the station.
    int L = 91, T = 80;
    bool done = false;
    for (int i = 1; i < n && !done; ++i) {
        const TRec_Stanz* s = l->GetItem(i);
        if (!s) continue;
        for (const TRec_Data_Put& p : s->f_puti) {
            if (!receiving(p)) continue;
            if ((std::abs(L - y) < 6 || std::abs(T - y) < 6) && x >= 120 && hour < 24) {
                const int minutes = nearest((x - 120 - 108 * hour) / 1.8);
                std::string name = NazvStanzPadezh(s->f_kod, 1);
                const size_t amp = name.find('&');
                // The "&" marks where the sheet breaks a name in two, so it is dropped for a
                // one-line hint.
                if (amp != std::string::npos) name.erase(amp, 1);
                text = std::to_string(hour) + ":" + DopolnStr(std::to_string(minutes), "0", 2) + "  " + name;
                // Near the top line alone the station is named without a track.
                if (std::abs(L - y) < 6) text += "  " + Put_Str(p.f_nom_put, "*-й");
                done = true;
                break;
            }
            L += 11;
        }
        if (done) break;
        // The next station's rows begin below this one's gap.
        L += gapOf(*s);
        T = L - 11;
    }
    for (int i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& t = Poezd.GetItem(i);
        if (t.f_nomer == 0) continue;
        // A train has a separate position and state for each of the two sheets.
        const uint16_t px = main() ? t.f_gid1_x : t.f_gid2_x;
        const uint16_t py = main() ? t.f_gid1_y : t.f_gid2_y;
        const uint8_t place = main() ? t.f_gid1_sost[2] : t.f_gid2_sost[2];
        const int dx = std::abs(int(px) - x), dy = std::abs(int(py) - y);
        if ((place == 242 && dx <= 5 && dy <= 5) || (place >= 1 && place <= 99 && dx <= 6 && dy <= 6)) {
            if (!text.empty()) text += "\r";
            text += "поезд № " + t.f_nomer_str;
            break;
        }
    }
    return text;
}

// Brings the object back to its state before FormCreate. The next FormCreate then draws a new
// sheet unless loadSavedSheet succeeds first.
void TForm_GID::reset() {
    created = false;
    rowsBuilt_ = false;
    pendingSheet_ = false;
    dots_ = 0;
    Image_GID = Bitmap();
    Image_PGD = Bitmap();
    Canvas_GID.moveTo(0, 0);
}

void saveSheetsWithState() {
    Form_GID.saveSheet();
    // Without a second list there is no second sheet to save.
    if (Stanz2) Form_GID_dop.saveSheet();
}

// The name picks the picture; other names do nothing.
void savePictureAtClose(const std::string& name) {
    if (name == "PGD.bmp") Form_GID.savePencil();
    if (name == "GDP.bmp") Form_GDP.savePicture();
    if (name == "Speed.bmp") saveSpeedPicture();
}

namespace {
int bitsOf(PixelFormat f) { return f == PixelFormat::Indexed1 ? 1 : f == PixelFormat::Indexed4 ? 4 : 24; }
std::string sizeOf(int w, int h, PixelFormat f) {
    return std::to_string(w) + " x " + std::to_string(h) + ", " + std::to_string(bitsOf(f)) + " бит";
}

// Renames the file so that the next save does not overwrite it, then tells the user why. The
// message mentions the kept copy just when the renaming worked.
void setAsideSavedPicture(const std::string& name, const std::string& why, const std::string& anew) {
    const std::string aside = name + ".bad";
    const bool kept = platform::renameFile(name, aside);
    std::string text = why + ".\r\n\r\n" + anew + ".";
    if (kept) text += " Прежний файл сохранён как " + aside + ".";
    platform::showBox("Предупреждение", text, platform::BoxIcon::Warning, platform::BoxButtons::Ok,
                      platform::BoxModality::Task);
}
}  // namespace

// Gives the picture when format, width and height all match, since the drawing code relies on the
// computed layout. A mismatch or a read error ends in one warning and an empty result, and the
// caller draws anew; no exception derived from std::exception gets out of the reading.
std::optional<Bitmap> LoadSavedPicture(const std::string& name, int width, int height, PixelFormat format,
                                       const std::string& anew) {
    std::string why;
    try {
        Bitmap b = Bitmap::loadBmp(name);
        if (b.format() == format && b.width() == width && b.height() == height) return b;
        why = "Рисунок " + name + " (" + sizeOf(b.width(), b.height(), b.format()) + ") не подходит: нужен " +
              sizeOf(width, height, format);
    } catch (const platform::BitmapError& e) {
        why = e.what();
    } catch (const std::exception&) {
        why = "Файл " + name + " не удалось прочитать";
    }
    setAsideSavedPicture(name, why, anew);
    return std::nullopt;
}

void LinijaVremeni() {
    // The windows follow the time line and the pictures' changes by themselves.
    if (Sekunda == 0 && Minuta % 5 == 0) Form_GID.ClearPGD();
}

// Clears the scale and part along with the three graphs, as they are computed from the layout and
// would be stale for another one.
void ResetGraphs() {
    Masshtab_Per = 0;
    Chast_GID = 0;
    Form_GID.reset();
    Form_GID_dop.reset();
    Form_GDP.reset();
}

}  // namespace dnc
