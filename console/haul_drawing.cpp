#include "console/haul_drawing.h"

#include <algorithm>
#include <cmath>

#include "console/diagram.h"
#include "console/glyph_strip.h"
#include "core/palette.h"
#include "core/data_file.h"
#include "core/layout.h"

namespace dnc {

namespace {

using namespace glyphStrip;

struct T {
    int x = 0, y = 0;
};

int offset(uint16_t v) { return v >= 1000 ? -(static_cast<int>(v) - 1000) : v; }
int roundToInt(double x) { return static_cast<int>(std::nearbyint(x)); }

bool viewPoint(int st, T& p) {
    if (st < 1 || st >= Stanz.Count()) return false;
    const TRec_Stanz& s = Stanz.Rec(st);
    if (DiagramView < 1 || static_cast<size_t>(DiagramView) > s.f_vidy.size()) return false;
    p = {s.f_vidy[size_t(DiagramView - 1)].f_x, s.f_vidy[size_t(DiagramView - 1)].f_y};
    return true;
}

platform::Bitmap& C() { return Image_mnem; }

// Inclusive spans.
void bar(int x1, int x2, int cy, uint32_t v) { C().fillRect(x1, cy - 1, x2 + 1, cy + 2, v); }
void channel(int x1, int x2, int cy) { C().fillRect(x1, cy - 2, x2 + 1, cy + 3, Slot_Black); }

// Track pieces with their lamp (0: none); top is the piece's top row.
void S(int x, int top, uint16_t l) { KopirSprait(SectionX1, Put_Y1, SectionX2, Put_Y2, x, top, l, SectionLampX, SectionLampY); }
void J(int x, int top) { KopirSprait(SectionX2 + 1, Put_Y1, Joint2X2, Put_Y2, x, top, 0, 0, 0); }
void SJ(int x, int top, uint16_t l) { KopirSprait(SectionX1, Put_Y1, Joint2X2, Put_Y2, x, top, l, SectionLampX, SectionLampY); }
void JS(int x, int top, uint16_t l) { KopirSprait(Joint1X, Put_Y1, SectionX2, Put_Y2, x, top, l, SectionLampX, SectionLampY); }
void above(int x, int y) {
    const StripPiece& k = SignalAbove;
    KopirSprait(k.x1, k.y1, k.x2, k.y2, x, y, 0, 0, 0);
}
void below(int x, int y) {
    const StripPiece& k = SignalBelow;
    KopirSprait(k.x1, k.y1, k.x2, k.y2, x, y, 0, 0, 0);
}

uint16_t L(int n) { return n < 0 || n > 65535 ? 0 : static_cast<uint16_t>(n); }

// A section lamp w pixels wide (3..11) at x on the row cy, cut from the strip's 11-pixel lamp:
// its left part and its right part, so that the shaded corners stay.
void narrowSection(int x, int cy, int w, uint16_t l) {
    const int leftHalf = (w + 1) / 2, rightHalf = w - leftHalf;
    KopirSprait(SectionLampX, Put_Y1, SectionLampX + leftHalf - 1, Put_Y2, x, cy - 2, 0, 0, 0);
    if (rightHalf > 0) KopirSprait(SectionLampX + 11 - rightHalf, Put_Y1, SectionLampX + 10, Put_Y2, x + leftHalf, cy - 2, 0, 0, 0);
    if (l != 0) SetLampPlace(l, x, cy - 1, w);
}

// M section lamps, numbered from l0, spread evenly over the columns x0 .. x0 + span - 1 of the
// row cy when full pieces do not fit (span >= 4M - 1): each gets a slot of its share less a
// one-pixel gap, its lamp as wide as the slot allows (at least 3 pixels), and a joint between
// two lamps where they stand far enough apart.
void narrowSections(int x0, int span, int M, int cy, int l0) {
    auto start = [&](int k) { return x0 + k * (span + 1) / M; };
    int previousEnd = 0;  // the last column of the previous lamp
    for (int k = 0; k < M; ++k) {
        const int a = start(k), s = start(k + 1) - 1 - a;
        const int w = std::clamp(s - 4, 3, 11);
        const int x = a + (s - w) / 2;
        narrowSection(x, cy, w, L(l0 + k));
        if (k > 0 && x - previousEnd - 1 >= 5) J(previousEnd + 1 + (x - previousEnd - 1 - 3) / 2, cy - 2);
        previousEnd = x + w - 1;
    }
}

// The end of a station's track ends just before p (left = false: the start just after p).
bool trackEnds(T p, bool fromLeft) {
    const int k = fromLeft ? -1 : 1;
    const platform::Bitmap& c = C();
    return c.index(p.x, p.y - 2) == Slot_Background && c.index(p.x, p.y + 2) == Slot_Background &&
           c.index(p.x + k, p.y - 2) == Slot_Black && c.index(p.x + k, p.y + 2) == Slot_Black;
}

}  // namespace

void DrawHaul(const HaulDrawingRecord& v, bool allBlockSections) {
    const int W = C().width();
    const int E = (C().width() == 1024 && C().height() == 599) ? 15 : 0;
    const bool estA = v.left_station != 0, estB = v.right_station != 0;
    if (!estA && !estB) return;
    T P1, P2;
    if (estA) {
        if (!viewPoint(v.left_station, P1)) return;
        P1.x += offset(v.left_dx);
        P1.y += offset(v.left_dy);
    }
    if (estB) {
        if (!viewPoint(v.right_station, P2)) return;
        P2.x += offset(v.right_dx);
        P2.y += offset(v.right_dy);
    }
    const bool wrap = estA && estB && P2.x <= P1.x;
    const int N = static_cast<int>(v.last_lamp) - static_cast<int>(v.first_lamp) + 1;

    // Geometry check.
    const int needed = N <= 1 ? 14 : N == 2 ? 32 : N == 3 ? 50 : N == 4 ? 68 : 73;
    if ((P1.y == P2.y && P2.x - P1.x < needed) || (P1.y != P2.y && P1.x < P2.x && P1.x > 0) ||
        P1.x < 0 || P1.x > W || P2.x < 0 || P2.x > W) {
        platform::Pen pen;
        pen.value = Slot_Red;
        pen.width = 3;
        C().line(P1.x, P1.y, P2.x, P2.y, pen);
        return;
    }
    T Pm{roundToInt((P1.x + P2.x) / 2.0), P1.y};

    // Channel.
    const bool endA = estA && trackEnds(P1, true);
    const bool endB = estB && trackEnds(P2, false);
    if (!estA) {
        if (P2.x < 36) return bar(0, P2.x, P2.y, Slot_Red);
        if (!endB) return bar(0, P2.x, P2.y, Slot_Yellow);
        channel(0, P2.x, P2.y);
    } else if (!estB) {
        if (!endA) return bar(P1.x, W - 1, P1.y, Slot_Yellow);
        if (P1.x > W - 37) return bar(P1.x, W - 1, P1.y, Slot_Red);
        channel(P1.x, W - 1, P1.y);
    } else {
        uint32_t mark = 0;
        if (!endA || !endB) mark = Slot_Yellow;
        else if (P2.x < 36 || P1.x > W - 37) mark = Slot_Red;
        if (mark) {
            if (!wrap) {
                C().fillRect(P1.x, P1.y - 1, P2.x + 1, P2.y + 2, mark);
            } else {
                bar(P1.x, W - 1, P1.y, mark);
                bar(0, P2.x, P2.y, mark);
            }
            return;
        }
        if (!wrap) {
            channel(P1.x, P2.x, P1.y);
        } else {
            channel(P1.x, W - 1, P1.y);
            channel(0, P2.x, P2.y);
        }
    }
    if (v.with_lamps != 1) return;

    // A haul with one station drawn has its pieces on that station's row, with the diagram's
    // edge as its missing end.
    if (!estA) {
        P1 = {0, P2.y};
        Pm = {roundToInt(P2.x / 2.0), P2.y};
    }
    if (!estB) {
        P2 = {W - 1, P1.y};
        Pm.y = P1.y;
    }
    const int y1 = P1.y - 2, y2 = P2.y - 2;
    const int first = v.first_lamp, last = v.last_lamp;  // lamps of the first and last haul section

    auto ends = [&](int KL, int KR) {  // block sections at both ends, toward the middle
        for (int k = 0; k < KL; ++k) {
            SJ(P1.x + 6 + 18 * k, y1, L(first + k));
            if (v.arrow_lamp_0) above(P1.x + 9 + 18 * k, P1.y - 11);
            if (v.arrow_lamp_1 && k > 0) below(P1.x + 3 + 18 * k, P1.y + 7);
        }
        for (int k = 0; k < KR; ++k) {
            const int xk = P2.x - 18 * (k + 1);
            JS(xk - 5, y2, L(last - k));
            if (v.arrow_lamp_0 && k > 0) above(xk + 1, P2.y - 11);
            if (v.arrow_lamp_1) below(xk - 5, P2.y + 7);
        }
    };

    if (!allBlockSections || N == 1) {
        switch (N) {
            case 1:
                if (wrap || !estB) S(W - 20, y1, L(first));
                else S(Pm.x - 7, y1, L(first));
                break;
            case 2:
                S(P1.x, y1, L(first));
                S(P2.x - 14, y2, L(last));
                J(wrap ? W - 6 : Pm.x - 1, y1);
                break;
            case 3:
                SJ(P1.x, y1, L(first));
                JS(P2.x - 17, y2, L(last));
                S(wrap ? W - 20 : Pm.x - 7, y1, L(first + 1));
                break;
            case 4:
                SJ(P1.x, y1, L(first));
                S(P1.x + 18, y1, L(first + 1));
                JS(P2.x - 17, y2, L(last));
                S(P2.x - 32, y2, L(last - 1));
                J(wrap ? W - 6 : Pm.x - 1, y1);
                break;
            default: {
                if (N < 1) break;
                if (estA) {
                    SJ(P1.x, y1, L(first));
                    SJ(P1.x + 18, y1, L(first + 1));
                }
                if (estB) {
                    JS(P2.x - 17, y2, L(last));
                    JS(P2.x - 35, y2, L(last - 1));
                }
                // The middle sections get their own pieces between the end pairs, so that a train
                // in the middle of a long haul stays visible: full pieces where there is room,
                // else narrower ones spread over it.
                const int M = N - 4;
                const int stripWidth = 18 * M - 3;
                if (!wrap) {
                    const int g1 = P1.x + 36, g2 = P2.x - 36;  // free columns, inclusive
                    const int span = g2 - g1 + 1;
                    if (span >= stripWidth) {
                        const int x0 = g1 + (span - stripWidth) / 2;
                        for (int k = 0; k < M; ++k) {
                            if (k < M - 1) SJ(x0 + 18 * k, y1, L(first + 2 + k));
                            else S(x0 + 18 * k, y1, L(first + 2 + k));
                        }
                    } else if (span >= 4 * M - 1) {
                        narrowSections(g1, span, M, P1.y, first + 2);
                    }
                } else {
                    // Full pieces fill A's row to the right edge first, the rest go on B's row
                    // from the left edge. Where those do not fit, narrower lamps over both rows.
                    const int xA = P1.x + 36, roomA = W - xA;  // columns xA .. W - 1
                    const int roomB = P2.x - 36;               // columns 1 .. P2.x - 36: x 0 holds no lamp
                    const int kA = std::clamp(roomA / 18, 0, M);
                    const int rest = M - kA;
                    const int x0 = P2.x - 35 - 18 * rest;  // the last one ends before B's pair
                    const int fitA = roomA >= 3 ? (roomA + 1) / 4 : 0;
                    const int fitB = roomB >= 3 ? (roomB + 1) / 4 : 0;
                    if (rest == 0 || x0 >= 0 || fitA + fitB < M) {
                        for (int k = 0; k < kA; ++k) SJ(xA + 18 * k, y1, L(first + 2 + k));
                        if (rest > 0 && x0 >= 0)
                            for (int j = 0; j < rest; ++j) JS(x0 + 18 * j, y2, L(first + 2 + kA + j));
                    } else {
                        // Shares in proportion to the rows' room, so the lamps come out alike.
                        const int mA = std::clamp(roundToInt(double(M) * (roomA + 1) / (roomA + roomB + 2)),
                                                  std::max(0, M - fitB), std::min(M, fitA));
                        if (mA > 0) narrowSections(xA, roomA, mA, P1.y, first + 2);
                        if (M - mA > 0) narrowSections(1, roomB, M - mA, P2.y, first + 2 + mA);
                    }
                }
                break;
            }
        }
    } else if (!wrap) {
        const int room = P2.x - P1.x - 11;
        if (room >= 18 * N - 3) {
            const int c = (N + 1) / 2, e = N % 2 ? 9 : 0;
            for (int k = 0; k < N; ++k) {
                const int base = Pm.x + 18 * (k - c) + e;
                if (k < N - 1) SJ(base + 2, y1, L(first + k));
                else S(base + 2, y1, L(first + k));
                if (v.arrow_lamp_0 && k < N - 1) above(base + 5, Pm.y - 11);
                if (v.arrow_lamp_1 && k > 0) below(base - 1, Pm.y + 7);
            }
        } else {
            const int K = roundToInt((P2.x - P1.x - 27) / 2.0) / 18;
            ends(K, K);
        }
    } else {
        int KL = (W - 2 - (P1.x + 6)) / 18;
        int KR = (P2.x - 7) / 18;
        if (KL + KR < N) {
            ends(KL, KR);
        } else {
            KL = KL - (KL + KR - N) / 2;
            KL = std::clamp(KL, 1, N - 1);
            KR = N - KL;
            for (int k = 0; k < KL; ++k) {
                const int xk = W - 18 * (k + 1);
                SJ(xk - 2, y1, L(first + KL - 1 - k));
                if (v.arrow_lamp_0) above(xk + 1, P1.y - 11);
                if (v.arrow_lamp_1 && k < KL - 1) below(xk - 5, P1.y + 7);
            }
            for (int k = 0; k < KR; ++k) {
                if (k == 0) S(5, y2, L(last - (KR - 1 - k)));
                else JS(18 * k + 2, y2, L(last - (KR - 1 - k)));
                if (v.arrow_lamp_0 && k < KR - 1) above(18 * k + 8, P2.y - 11);
                if (v.arrow_lamp_1) below(18 * k + 2, P2.y + 7);
            }
        }
    }

    const int lift = allBlockSections && N > 1 ? 10 : 0;
    const bool twoRows = estB && P1.x > P2.x;  // the haul continues on B's row
    const StripPiece& evenArrow = EvenArrow;
    const StripPiece& an = OddArrow;

    // Even arrow.
    if (v.arrow_lamp_0) {
        T p;
        if (!estA) p = {21 - E, P2.y - 17};
        else if (!estB || P1.x > P2.x) p = {W - 44 + E, P1.y - 17};
        else p = {Pm.x - 11, Pm.y - 17};
        p.y -= lift;
        if (twoRows) {
            KopirSprait(evenArrow.x1, evenArrow.y1, evenArrow.x2, evenArrow.y2, p.x, p.y, L(v.arrow_lamp_0 + 1), EvenArrowLampX, EvenArrowLampY);
            p = {21 - E, P2.y - 17 - lift};
        }
        if (estB && Stanz.Rec(v.right_station).f_lamp_sogl1 != 0) {
            const uint16_t ls = Stanz.Rec(v.right_station).f_lamp_sogl1;
            KopirSprait(evenArrow.x1, EvenConsent.y1, EvenConsent.x2, evenArrow.y2, p.x, p.y - (evenArrow.y1 - EvenConsent.y1), ls,
                        EvenConsentLampX, EvenConsentLampY);
        }
        KopirSprait(evenArrow.x1, evenArrow.y1, evenArrow.x2, evenArrow.y2, p.x, p.y, L(v.arrow_lamp_0), EvenArrowLampX, EvenArrowLampY);
    }
    // Odd arrow.
    if (v.arrow_lamp_1) {
        T p;
        if (!estA) p = {23 - E, P2.y + 7};
        else if (!estB || P1.x > P2.x) p = {W - 42 + E, P1.y + 7};
        else p = {Pm.x - 9, Pm.y + 7};
        p.y += lift;
        if (twoRows)
            KopirSprait(an.x1, an.y1, an.x2, an.y2, 23 - E, P2.y + 7 + lift, L(v.arrow_lamp_1 + 1), OddArrowLampX,
                        OddArrowLampY);
        if (estA && Stanz.Rec(v.left_station).f_lamp_sogl2 != 0) {
            const uint16_t ls = Stanz.Rec(v.left_station).f_lamp_sogl2;
            KopirSprait(OddConsent.x1, an.y1, an.x2, OddConsent.y2, p.x - (an.x1 - OddConsent.x1), p.y, ls, OddConsentLampX,
                        OddConsentLampY);
        }
        KopirSprait(an.x1, an.y1, an.x2, an.y2, p.x, p.y, L(v.arrow_lamp_1), OddArrowLampX, OddArrowLampY);
    }
}

void DrawHauls(bool allBlockSections) {
    if (Nach_Data_Graph_Peregon == 0) return;
    for (size_t n = Nach_Data_Graph_Peregon;; n += HaulDrawingRecord::Values) {
        if (NumberAt(n) == 65535) break;
        size_t k = n;
        DrawHaul(HaulDrawingRecord::Read([&] { return NumberAt(k++); }), allBlockSections);
    }
}

}  // namespace dnc
