// The executed threads of the trains, drawn piece by piece as they move.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/clock.h"
#include "core/layout.h"
#include "core/topology.h"
#include "graphs/gid.h"
#include "platform/system.h"
#include "core/data_file.h"
#include "traffic/movement.h"
#include "traffic/plan_form.h"
#include "core/poezd.h"
#include "traffic/train_texts.h"

namespace dnc {

namespace {

constexpr platform::Colour kMaroon = 0x000080;
constexpr platform::Colour kYellow = 0x00FFFF;

int nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

// Counts UTF-8 characters by skipping continuation bytes, so a two-byte Cyrillic letter and a
// digit count as 2. The label widths below allow 7 pixels for each.
int charCount(const std::string& s) {
    int n = 0;
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
    return n;
}

// Whether the passenger thread of this number stops or passes at station code: the timetable
// gives no time elsewhere, and a train without a thread has no lateness.
bool inPassengerThread(uint16_t number, uint8_t code) {
    if (number == 0) return false;
    const int32_t rec = FindThread(true, number);
    if (rec < 0) return false;
    const size_t end = Mas_Chisel.size();
    // The word at rec + 4 is the code of the last station; the station entries start at rec + 7
    // and take three words each. The wanted code is compared before the last one, so the last
    // station itself is still found.
    const uint16_t last = size_t(rec) + 4 < end ? Mas_Chisel[size_t(rec) + 4] : 0;
    for (size_t j = size_t(rec) + 7; j < end && j < Nach_Data_Plan_Form; j += 3) {
        if (Mas_Chisel[j] == code) return true;
        if (Mas_Chisel[j] == last) return false;
    }
    return false;
}

// A pen coordinate as the train record keeps it: 16 bits, never below 0.
uint16_t pen16(int v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); }

}  // namespace

// Reads the sheet's geometry once and keeps it until rowsBuilt_ is cleared, since each drawing
// step needs it. Entry 0 stays zero, and a row of 0 means the section has no line on this sheet.
const TForm_GID::Rows& TForm_GID::rows() const {
    if (rowsBuilt_) return rows_;
    rows_ = Rows{};
    rows_.row.assign(static_cast<size_t>(std::max(Sekziya.Count(), 1)), 0);
    for (int s = 1; s < Sekziya.Count(); ++s) rows_.row[static_cast<size_t>(s)] = Vich_Visoti(uint16_t(s), 1);
    for (int k = 1; k < 256; ++k) {
        rows_.in[k] = Vich_Visoti(uint16_t(k), 6) == 1;
        rows_.top[k] = Vich_Visoti(uint16_t(k), 2);
        rows_.bottom[k] = Vich_Visoti(uint16_t(k), 3);
    }
    rowsBuilt_ = true;
    return rows_;
}

// Draws from the pen to (x, y) and leaves the pen there. Categories 7 to 9 get a thin maroon line
// beside their own.
void TForm_GID::Line_GID(int32_t x, int32_t y, uint8_t category) {
    Canvas& c = Canvas_GID;
    const int x0 = c.penX, y0 = c.penY;
    c.lineTo(x, y);
    if (category < 7 || category > 9) return;
    const platform::Colour own = c.penColour;
    const int width = c.penWidth;
    c.penColour = kMaroon;
    c.penWidth = 1;
    // y grows downwards. A level or rising line is doubled below and to the right, a falling one
    // above and to the right; shifted the other way, the second line would run along the first and
    // be hidden by it.
    if (y == y0 || (x >= x0 && y < y0)) {
        c.moveTo(x0 + 1, y0 + 1);
        c.lineTo(x + 1, y + 1);
    } else {
        c.moveTo(x0 + 1, y0 - 1);
        c.lineTo(x + 1, y - 1);
    }
    // Colour, width and position are put back, because callers go on drawing the thread from this
    // point.
    c.penColour = own;
    c.penWidth = width;
    c.moveTo(x, y);
}

// Closes a thread: draws the last level piece up to now, writes the number if there is room, and
// clears the drawing state. A stored x of 0 means no point has been drawn, and then only the state
// is cleared.
void TForm_GID::endOfThread(TRec_Poezd& p) {
    Canvas& c = Canvas_GID;
    uint8_t* st = p.f_gid1_sost;
    const int px = p.f_gid1_x, py = p.f_gid1_y;
    if (px != 0) {
        const int now = timeLineX();
        const int len = charCount(p.f_nomer_str);
        c.moveTo(px, py);
        // A minute is 1.8 pixels, so 2160 pixels are 20 hours. The time line jumps back that far
        // only when the day turns: with px = 2700 and now = 125 the test 125 < 540 holds.
        if (now < px - 2160) {
            // The clock has passed midnight since the last point: the thread goes on the new day.
            c.lineTo(now + kDayWidth, py);
            c.moveTo(px - kDayWidth, py);
        }
        c.lineTo(now, py);
        if (p.f_nomer > 0) {
            if (st[1] == 0) {
                int t = Chas * 60 + Minuta - st[0];
                if (t < 0) t += 1440;
                c.textOut(nearest(t / 10.0 * 18 + 120) + 1, py - 12, p.f_nomer_str);
            } else if (nearest((st[1] - 1) * 1.8) > 7 * len) {
                // st[1] - 1 minutes of line must be longer than the number: four characters take
                // 28 pixels, so st[1] has to reach 17 (16 * 1.8 = 28.8, rounded to 29).
                c.textOut(now - 7 * len + 1, py - 12, p.f_nomer_str);
            }
        }
    }
    st[0] = st[1] = 0;
    // 255 matches none of the branches of ProrisGID, so no more steps are drawn until place is set
    // anew.
    st[2] = 255;
    p.f_gid1_x = p.f_gid1_y = 0;
}

// Mode 0 draws one step of the thread, mode 1 writes the number at the start of a stay, mode 2
// ends the thread. A step follows the state in place: a station code below 100 while the train is
// under way from there, 241 when it has arrived but the arrival is not drawn, 242 during a stay. A
// stop leads from 241 to 242 and on departure back to a code; a passage leads from 241 straight to
// a code.
void TForm_GID::ProrisGID(TRec_Poezd& p, uint8_t aspect, uint8_t mode) {
    if (!created || p.f_vid == 5) return;
    const Rows& L = rows();
    Canvas& c = Canvas_GID;
    const platform::Colour col = VichZvetPoezda(p);
    c.brush.reset();
    c.penColour = col;
    c.penWidth = 2;
    c.penStyle = platform::PenStyle::Solid;
    c.penMode = platform::PenMode::Copy;
    // Every train draws every model second: the font is set only when another one was in use.
    static const platform::TextStyle threadFont{"MS Sans Serif", platform::pointsToPixels(9), true};
    if (c.font.pixelSize != threadFont.pixelSize || c.font.bold != threadFont.bold || c.font.face != threadFont.face)
        c.font = threadFont;
    c.fontColour = col;

    // These refer into the train record, so assigning to them saves the state for the next step.
    // In a stay mark counts its minutes; on a haul 1 means a halt has been drawn and 2 that the
    // train has moved off again. label counts the minutes since the number was written, 0 for not
    // written.
    uint8_t& mark = p.f_gid1_sost[0];
    uint8_t& label = p.f_gid1_sost[1];
    uint8_t& place = p.f_gid1_sost[2];
    // Pen arithmetic is signed: a point moved to the previous day lies left of the sheet.
    int penX = p.f_gid1_x, penY = p.f_gid1_y;
    const int now = timeLineX();
    const std::string& num = p.f_nomer_str;
    const int len = charCount(num);
    const bool even = p.f_napr == 0;
    const bool v1 = Var_Dannyh == 1;
    auto top = [&](uint8_t k) { return int(L.top[k]); };
    auto bottom = [&](uint8_t k) { return int(L.bottom[k]); };
    auto row = [&](uint16_t s) { return s < L.row.size() ? int(L.row[s]) : 0; };
    // The x of the moment m minutes ago. At 00:10 with m = 30, t is -20, becomes 1420 and gives x
    // = 2676, near the right end of the sheet.
    auto minutesBack = [&](int m) {
        int t = Chas * 60 + Minuta - m;
        if (t < 0) t += 1440;  // the stub or stay began the day before
        return nearest(t / 10.0 * 18 + 120);
    };
    // Only the last digit of the minute is written, and nothing for a full ten: 12:37 gives 7,
    // 12:40 gives none.
    auto digit = [&](int x, int y) {
        const int m = Minuta % 10;
        if (m != 0) c.textOut(x, y, std::to_string(m));
    };
    auto pixel = [&](int x, int y) { Image_GID.setPixel(x, y, col); };
    // Starts a thread that has no earlier point with a level piece of 30 pixels. Without a number
    // mark becomes 17, and 17 * 1.8 is about those 30 pixels, so a stay counts the stub as part of
    // its length.
    auto stub = [&](int x, int y) {
        c.moveTo(x - 30, y);
        c.lineTo(x, y);
        if (p.f_nomer > 0) {
            c.textOut(x - 30, y - 12, num);
            label = 1;
        } else {
            mark = 17;
        }
    };
    // Writes the number along a sloping piece if its height leaves room: a number 40 pixels wide
    // needs more than 64 rows. penX and penY are captured by reference, so after a shift by a day
    // the label follows the shifted piece.
    auto labelRule = [&](int x, int y, bool stationCondition) {
        if (stationCondition && c.textWidth(num) < std::abs(penY - y) - 24)
            Text_s_naklonom(c, x, y, penX, penY, num);
    };
    auto lateness = [&](int x, int y) {
        if (p.f_vid != 2 && p.f_vid != 3) return;
        const TRec_Sekziya* hs = Sekziya.GetItem(p.f_sek_gol);
        if (!hs || !inPassengerThread(p.f_nomer, hs->f_kod_stanz)) return;
        int late = Chas * 60 + Minuta - VichVremStoyanki(hs->f_kod_stanz, p.f_vid, p.f_nomer, 1);
        // Brings the difference into -180..1260 across midnight: due 23:50 and now 00:10 gives
        // -1420, which becomes 20. Up to 5 minutes is not shown.
        if (late < -180) late += 1440;
        if (late > 1260) late -= 1440;
        if (late <= 5) return;
        const std::string t = "+" + std::to_string(late);
        // The badge uses the same pen as the thread, so position, width and brush are restored;
        // the caller's next lineTo starts from the old point.
        const int px = c.penX, py = c.penY;
        c.brush = kYellow;
        c.penWidth = 1;
        const int w = c.textWidth(t);
        if (!even) {
            c.ellipse(x, y - 26, x + w + 7, y - 11);
            c.textOut(x + 2, y - 25, t);
        } else {
            c.ellipse(x, y + 12, x + w + 7, y + 27);
            c.textOut(x + 2, y + 13, t);
        }
        c.brush.reset();
        c.penWidth = 2;
        c.moveTo(px, py);
    };
    auto isTrack = [](const TRec_Sekziya* s) { return s && s->f_nom_put > 0; };

    if (mode == 1) {
        c.textOut(minutesBack(mark) + 2, penY - 12, num);
        // The number stands at the start of the stay, so it counts as written mark minutes ago.
        label = mark;
        return;
    }
    if (mode == 2) {
        endOfThread(p);
        return;
    }
    if (mode != 0) return;

    const uint16_t S = p.f_sek_gol;
    const TRec_Sekziya* sec = S < Sekziya.Count() ? Sekziya.GetItem(S) : nullptr;
    int x = now, y = 0;
    bool ended = false;
    bool departure = false;
    uint16_t T = 0;
    uint8_t tSt = 0;

    // The continuations through a station, after the arrival (or the stay line when leaving).
    auto oddContinuation = [&] {
        c.lineTo(x, y);
        // A train staying on a track gets a vertical piece to the row of that track, where its
        // level stay line will begin. A passage or a departure goes on to the far edge of the
        // station.
        if (isTrack(sec) && !departure) {
            digit(x + 1, y - 12);
            c.moveTo(x, y);
            y = row(T);
            c.lineTo(x, y);
            return;
        }
        y = bottom(tSt);
        c.lineTo(x, y);
        if (v1 && (tSt == 41 || (!main() && tSt == 46))) {
            c.lineTo(x + 9, y + 36);
            c.lineTo(x + 39, y + 36);
            c.textOut(x + 10, y + 24, num);
            ended = true;
        }
        // A passage leaves a short tick on the row of the track used; a departure has its stay
        // line there already.
        if (!departure) {
            c.moveTo(x - 4, row(T));
            c.lineTo(x + 3, row(T));
        }
        digit(x - 9, y);
        // The slanted piece ends 12 pixels below the station, where the haul's own scale starts,
        // so the next line joins without a gap.
        if (!(v1 && tSt == 41)) {
            c.moveTo(x, y);
            x += 3;
            y += 12;
            c.lineTo(x, y);
        }
    };
    // The mirror image for even trains, which climb the sheet: they enter at the bottom edge and
    // leave at the top.
    auto evenContinuation = [&] {
        c.lineTo(x, y);
        if (isTrack(sec) && !departure) {
            digit(x + 1, y);
            c.moveTo(x, y);
            y = row(T);
            c.lineTo(x, y);
            pixel(x - 1, y - 1);
            return;
        }
        y = top(tSt);
        c.lineTo(x, y);
        if (v1 && ((main() && (S == 195 || S == 254)) || (!main() && (S == 194 || S == 309 || tSt == 54)))) {
            c.lineTo(x + 9, y - 36);
            c.lineTo(x + 39, y - 36);
            c.textOut(x + 10, y - 48, num);
            ended = true;
        }
        if (!departure) {
            c.moveTo(x - 4, row(T));
            c.lineTo(x + 3, row(T));
        }
        digit(x - 9, y - 12);
        if (v1 && !(main() && S == 195) && !(!main() && S == 194)) {
            c.moveTo(x, y);
            x += 3;
            y -= 12;
            c.lineTo(x, y);
        }
    };
    auto storeEnd = [&] {
        // A thread that has left the sheet is cleared completely; with place 0 the following steps
        // only watch for a new arrival.
        if (ended) {
            mark = label = place = 0;
            x = y = 0;
        }
        p.f_gid1_x = pen16(x);
        p.f_gid1_y = pen16(y);
    };

    if (place < 100) {
        // Arrival: the train stands wholly on a receiving track of this window.
        if (isTrack(sec) && L.in[sec->f_kod_stanz]) {
            // Either f_sek_gol and f_sek_hv are the same section, or the train nearly fills the
            // section and is close to its end. With length 850, train 840 and speed 15, the spare
            // 10 is below 15, and f_rasst_gol must be below 65.
            const bool wholly = p.f_sek_gol == p.f_sek_hv ||
                                (int(VichDlinSekz(S)) - int(p.f_dlina) < int(p.f_skorost) &&
                                 int(p.f_rasst_gol) < int(p.f_skorost) + 50);
            if (wholly) {
                if (row(S) == 0) return;
                if (v1 && sec->f_kod_stanz == 52 && sec->f_nom_put == 1) return;
                // Only noted here; the line up to the station is drawn by the 241 branch in a
                // later step.
                place = 241;
                return;
            }
        }
        if (place == 0 || !sec) return;
        const bool standing = p.f_skorost == 0;
        // A moving train draws nothing on the haul except when it starts after a halt, so an
        // unbroken run becomes one straight line at its end. A standing train draws when it has
        // just stopped and then once a minute.
        if (standing ? !(penX == 0 || mark == 0 || mark == 2 || Sekunda == 0) : mark != 1) return;
        if (sec->f_nom_per > 0) {
            const TRec_Peregon* per = Peregon.GetItem(sec->f_nom_per);
            if (!per) return;
            // A haul toward a station without a line on this window is not drawn; the pen
            // waits for the end of the thread.
            const uint8_t far = even ? per->f_kod_stanz_ch : per->f_kod_stanz_n;
            if (!L.in[far] || !L.in[place]) return;
            const int pos = VichPolojNaPer(p);
            if (pos < 0) return;  // the head's place on the haul is unknown
            // pos is the percentage of the haul covered, scaled between the points 12 pixels
            // outside both stations. For an even train with a = 112, b = 212 and pos = 25, y is
            // 187.
            if (even) {
                const int a = bottom(far) + 12, b = top(place) - 12;
                y = b - nearest(pos * (b - a) / 100.0);
            } else {
                const int a = top(far) - 12, b = bottom(place) + 12;
                y = b + nearest(pos * (a - b) / 100.0);
            }
        } else {
            const uint8_t k = sec->f_kod_stanz;
            if (!L.in[k]) return;
            // Between haul and track the point lies just outside the station, on the side the
            // train is on: an even train is below a station it approaches and above the one it
            // left, an odd train the reverse.
            y = ((k != place && even) || (k == place && !even)) ? bottom(k) + 12 : top(k) - 12;
        }
        if (penX == 0) {
            stub(x, y);
        } else {
            c.moveTo(penX, penY);
            if (x < penX - 2160) {
                // A halt across midnight runs level to 2712, the x of 24:00, and starts again on
                // the new day with its number. A line in motion is drawn twice, a day apart, so
                // that its slope carries on at the left edge.
                if (mark == 1) {
                    c.lineTo(2712, y);
                    c.textOut(x - 50, y - 12, num);
                    c.moveTo(x - 50, y);
                    label = 1;
                } else {
                    labelRule(x + kDayWidth, y, place % 2 == 0);
                    c.lineTo(x + kDayWidth, y);
                    penX -= kDayWidth;
                    c.moveTo(penX, penY);
                }
            }
            Line_GID(x, y, p.f_kateg);
            if (mark == 1 && even) pixel(x, y - 1);
            labelRule(x, y, place % 2 == 0);
        }
        if (standing && (mark == 0 || mark == 2) && p.f_stoyanka == 0) {
            digit(x + 1, even ? y : y - 13);
            mark = 1;
        } else if (!standing && mark == 1) {
            digit(x - 9, even ? y - 13 : y);
            mark = 2;
        }
        p.f_gid1_x = pen16(x);
        p.f_gid1_y = pen16(y);
        return;
    }

    if (place == 241) {
        if (!sec) return;
        const bool moving = p.f_skorost > 0;
        // A train still rolling on the track with a nonzero aspect and no stop within 1 to 999
        // ahead may yet pass through, so the drawing waits until it halts or leaves the track.
        if (moving && aspect != 0 && isTrack(sec) && !(p.f_rasst_ostan >= 1 && p.f_rasst_ostan <= 999))
            return;
        if (!isTrack(sec)) {
            // The head is already beyond the track, so the track used is found one section back,
            // against the direction of travel. This is a passage, and place skips 242.
            T = VichSledSekz(S, p.f_napr ^ 1);
            const TRec_Sekziya* ts = T > 0 && T < Sekziya.Count() ? Sekziya.GetItem(T) : nullptr;
            if (!ts) return;
            const uint8_t k = ts->f_kod_stanz;
            place = sec->f_kod_stanz;
            const int idx = VichIndStanz(k);
            const TRec_Stanz* ks = VichStanz(k);
            if ((idx >= 1 && idx < Stanz.Count() && ks && ks->f_upr > 0) || (v1 && (k == 85 || k == 86))) {
                p.f_dokl_sek = static_cast<uint8_t>(5 + platform::R(55));
                p.f_dokl_min = Minuta;
                p.f_dokl_tip = 3;
                p.f_dokl_st = k;
            }
        } else {
            place = 242;
            T = S;
        }
        tSt = Sekziya.Rec(T).f_kod_stanz;
        if (penX == 0) {
            if (!moving) {
                y = row(T);
                stub(x, y);
                storeEnd();
                return;
            }
            // A train formed at this station has no way in to draw; its thread starts on the row
            // of the track.
            if (tSt == p.f_st_form) {
                p.f_gid1_x = pen16(x);
                p.f_gid1_y = pen16(row(T));
                return;
            }
            // A thread first seen at the station gets a short level lead-in with the number,
            // ending 6 pixels before it; the first lineTo of the continuation joins it to the
            // station edge.
            if (!even) {
                y = top(tSt);
                c.textOut(x - 36, y - 36, num);
                c.moveTo(x - 36, y - 24);
                c.lineTo(x - 6, y - 24);
                lateness(x, y);
                oddContinuation();
            } else {
                y = bottom(tSt);
                c.textOut(x - 36, y + 12, num);
                c.moveTo(x - 36, y + 24);
                c.lineTo(x - 6, y + 24);
                lateness(x, y);
                evenContinuation();
            }
            storeEnd();
            return;
        }
        y = even ? bottom(tSt) : top(tSt);
        if (x < penX - 2160) {
            labelRule(x + kDayWidth, y, tSt % 2 == 1);
            c.moveTo(penX, penY);
            c.lineTo(x + kDayWidth, y);
            penX -= kDayWidth;
        }
        labelRule(x, y, tSt % 2 == 1);
        // The pen is set after the label, and lateness restores it, so the continuation draws the
        // haul line from the last stored point.
        c.moveTo(penX, penY);
        lateness(x, y);
        if (even) evenContinuation();
        else oddContinuation();
        storeEnd();
        return;
    }

    if (place == 242) {
        if (!sec) return;
        if (isTrack(sec)) {
            // The stay line grows once a minute, which also makes mark and label minute counters.
            // mark stops at 255 and label returns to 0 after 255, so a long stay can get its
            // number again.
            if (Sekunda != 0) return;
            if (mark < 255) ++mark;
            if (label > 0) label = label == 255 ? 0 : label + 1;
            if (label == 0 && p.f_nomer > 0 && nearest(mark * 1.8) > 7 * len + 2) {
                const int ly = penY, lx = now - 7 * len - 2;
                bool free = true;
                // Two pixel rows above the line are sampled, and anything but background or grid
                // colour blocks the number. label then stays 0 and the next minute tries again.
                // Four characters need 17 minutes of stay before the first try.
                for (int i = lx; i <= lx + 7 * len && free; ++i)
                    for (int yy : {ly - 9, ly - 3}) {
                        const platform::Colour pc = Image_GID.pixel(i, yy);
                        free = free && (pc == 0xC0C0C0 || pc == kGraphGrey);
                    }
                if (free) {
                    c.textOut(lx, ly - 12, num);
                    label = 1;
                }
            }
        } else {
            T = VichSledSekz(S, p.f_napr ^ 1);
            const TRec_Sekziya* ts = T > 0 && T < Sekziya.Count() ? Sekziya.GetItem(T) : nullptr;
            if (!ts) return;
            tSt = ts->f_kod_stanz;
            // At its destination the train ends its thread; endOfThread draws the rest of the stay
            // itself, so nothing may be drawn here before it.
            if (tSt == p.f_st_nazn) {
                endOfThread(p);
                return;
            }
            if (tSt == p.f_st_form && label == 0) {
                const int lx = even ? now - 7 * len - 2 : minutesBack(mark) + 1;
                c.textOut(lx, penY - 12, num);
            }
            // The counters start afresh for the haul, and place takes the station being left,
            // which the haul scale needs as its near end.
            mark = label = 0;
            place = tSt;
            departure = true;
        }
        c.moveTo(penX, penY);
        pixel(penX, penY - 1);
        x = now;
        y = penY;
        if (x < penX - 2160) {
            c.lineTo(2712, y);
            c.moveTo(x - 50, y);
            c.lineTo(x, y);
            c.textOut(x - 50, y - 12, num);
            c.moveTo(x, y);
            label = 1;
        } else {
            c.lineTo(x, y);
        }
        // The stay line has reached now; a departing train goes on from there to the station edge,
        // and storeEnd also covers threads that leave the sheet at this station.
        if (departure) {
            if (even) evenContinuation();
            else oddContinuation();
            storeEnd();
        } else {
            p.f_gid1_x = pen16(x);
            p.f_gid1_y = pen16(y);
        }
    }
}

}  // namespace dnc
