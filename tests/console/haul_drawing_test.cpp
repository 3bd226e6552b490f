// Hauls drawn between two station tracks on a small diagram built in memory: section pieces,
// the geometry check, edge marks, block-section mode, wrapped hauls and the arrows' lamps.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/model_reset.h"
#include "console/diagram.h"
#include "console/glyph_strip.h"
#include "console/haul_drawing.h"
#include "core/palette.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"

namespace dnc {
namespace {

class HaulDrawing : public ::testing::Test {
protected:
    // Station 1 at (100, 100) ends its track at x 100; station 2 at view point (x2, y2) starts
    // its track at that x + 1.
    void build(int W, int H, int x2, int y2, int x1 = 100) {
        ResetModel();
        Stanz.AddEmpty();
        for (StationView v : {StationView{uint16_t(x1), 100, 0, 0}, StationView{uint16_t(x2), uint16_t(y2), 0, 0}})
            Stanz.Add().f_vidy = {v};
        for (int i = 0; i < 200; ++i) Lamp.Add();
        DiagramView = 1;
        Image_mnem = platform::Bitmap(W, H);
        Image_mnem.setPalette(PaletteForBackground(Colour_InitialBackground));
        Image_mnem.fill(Slot_Background);
        Image_mnem.fillRect(x1 - 40, 98, x1, 103, Slot_Black);          // A's track, ends before x1
        Image_mnem.fillRect(x2 + 1, y2 - 2, x2 + 40, y2 + 3, Slot_Black);  // B's track
    }
    void TearDown() override {
        ResetModel();
    }
    static void writeRecord(HaulDrawingRecord& v, uint16_t a, uint16_t b, uint16_t lamps, uint16_t ch, uint16_t n,
                      uint16_t l1, uint16_t l2) {
        v = HaulDrawingRecord{};
        v.left_station = a;
        v.right_station = b;
        v.with_lamps = lamps;
        v.arrow_lamp_0 = ch;
        v.arrow_lamp_1 = n;
        v.first_lamp = l1;
        v.last_lamp = l2;
        v.first_section = 1;
    }
    const TRec_Lamp& lampAt(int i) { return Lamp.Rec(i); }
    int Ind(int x, int y) { return Image_mnem.index(x, y); }
};

TEST_F(HaulDrawing, OneSectionFourteenApartIsCentred_ThirteenIsTheRedLine) {
    build(400, 200, 114, 100);
    HaulDrawingRecord v;
    writeRecord(v, 1, 2, 1, 0, 0, 50, 50);
    DrawHaul(v, false);
    EXPECT_EQ(lampAt(50).f_x, 107 - 7 + 2);
    EXPECT_EQ(lampAt(50).f_y, 99);
    EXPECT_EQ(lampAt(50).f_forma, 11);

    build(400, 200, 113, 100);
    DrawHaul(v, false);
    EXPECT_EQ(lampAt(50).f_forma, 0);
    EXPECT_EQ(Ind(106, 100), Slot_Red);
    EXPECT_EQ(Ind(106, 101), Slot_Red);
}

TEST_F(HaulDrawing, FourSectionsNormalMode) {
    build(600, 200, 300, 100);
    HaulDrawingRecord v;
    writeRecord(v, 1, 2, 1, 0, 0, 60, 63);
    DrawHaul(v, false);
    EXPECT_EQ(lampAt(60).f_x, 100 + 2);       // SJ at P1
    EXPECT_EQ(lampAt(61).f_x, 118 + 2);       // S after it
    EXPECT_EQ(lampAt(63).f_x, 300 - 17 + 5);  // JS at P2
    EXPECT_EQ(lampAt(62).f_x, 300 - 32 + 2);  // S before it
    for (int l = 60; l <= 63; ++l) EXPECT_EQ(lampAt(l).f_y, 99) << l;
    // The joint at the middle point and the channel in between.
    EXPECT_EQ(Ind(200, 100), Slot_BackgroundShade);
    EXPECT_EQ(Ind(160, 98), Slot_Black);
    EXPECT_EQ(Ind(160, 97), Slot_Background);
}

// Seven sections in normal mode: the two first and two last, and the middle three in the room
// between them instead of staying unplaced.
TEST_F(HaulDrawing, SevenSectionsNormalModePlacesTheMiddleToo) {
    build(600, 200, 300, 100);
    HaulDrawingRecord v;
    writeRecord(v, 1, 2, 1, 0, 0, 70, 76);
    DrawHaul(v, false);
    EXPECT_EQ(lampAt(70).f_x, 102);
    EXPECT_EQ(lampAt(71).f_x, 120);
    EXPECT_EQ(lampAt(76).f_x, 288);
    EXPECT_EQ(lampAt(75).f_x, 270);
    int prev = lampAt(71).f_x;
    for (int l = 72; l <= 74; ++l) {
        EXPECT_EQ(lampAt(l).f_forma, 11) << l;
        EXPECT_EQ(lampAt(l).f_x - prev, l == 72 ? lampAt(72).f_x - prev : 18) << l;
        EXPECT_GT(lampAt(l).f_x, lampAt(71).f_x + 11) << l;
        EXPECT_LT(lampAt(l).f_x + 11, lampAt(75).f_x) << l;
        prev = lampAt(l).f_x;
    }
    // Too short for the middle: only the ends.
    build(600, 200, 180, 100);
    DrawHaul(v, false);
    EXPECT_EQ(lampAt(70).f_forma, 11);
    EXPECT_EQ(lampAt(76).f_forma, 11);
    EXPECT_EQ(lampAt(73).f_forma, 0);
}

// Long hauls in normal mode over a range of room between the end pairs (room = P2.x - P1.x - 71):
// full middle pieces where they fit, narrower lamps spread over a shorter room, none when even
// 3-pixel lamps with 1-pixel gaps do not fit. The end pairs stay where they are.
struct LongCase {
    int N;
    int room;
    bool getPlaces;  // the middle lamps get places
    int width; // their width when all alike, else 0
};
void PrintTo(const LongCase& c, std::ostream* os) { *os << "N " << c.N << ", room " << c.room; }

class HaulDrawingLong : public HaulDrawing, public ::testing::WithParamInterface<LongCase> {};

TEST_P(HaulDrawingLong, MiddleLampsFitBetweenTheEndPairs) {
    const LongCase c = GetParam();
    const int x2 = 100 + 71 + c.room;
    build(600, 200, x2, 100);
    HaulDrawingRecord v;
    const int l1 = 70, l2 = 70 + c.N - 1;
    writeRecord(v, 1, 2, 1, 0, 0, uint16_t(l1), uint16_t(l2));
    DrawHaul(v, false);

    EXPECT_EQ(lampAt(l1).f_x, 102);
    EXPECT_EQ(lampAt(l1 + 1).f_x, 120);
    EXPECT_EQ(lampAt(l2).f_x, x2 - 12);
    EXPECT_EQ(lampAt(l2 - 1).f_x, x2 - 30);
    for (int l : {l1, l1 + 1, l2 - 1, l2}) EXPECT_EQ(lampAt(l).f_forma, 11) << l;

    const int g1 = 136, g2 = x2 - 36;  // the room's columns
    std::vector<std::pair<int, int>> spans;
    for (int l = l1; l <= l2; ++l) {
        const TRec_Lamp& m = lampAt(l);
        const bool middle = l > l1 + 1 && l < l2 - 1;
        if (middle && !c.getPlaces) {
            EXPECT_EQ(m.f_forma, 0) << l;
            continue;
        }
        ASSERT_GE(m.f_forma, 3) << l;
        ASSERT_LE(m.f_forma, 11) << l;
        EXPECT_EQ(m.f_y, 99) << l;
        const int a = m.f_x, b = m.f_x + m.f_forma - 1;
        spans.push_back({a, b});
        if (!middle) continue;
        if (c.width) {
            EXPECT_EQ(m.f_forma, c.width) << l;
        }
        EXPECT_GE(a, g1) << l;
        EXPECT_LE(b, g2) << l;
        // Drawn as the strip's lamp: grey, shaded corners, in the black channel.
        EXPECT_EQ(Ind(a, 99), Slot_GreyShade) << l;
        EXPECT_EQ(Ind(b, 101), Slot_GreyShade) << l;
        EXPECT_EQ(Ind((a + b) / 2, 100), Slot_Grey) << l;
        for (int x = a; x <= b; ++x) {
            EXPECT_EQ(Ind(x, 98), Slot_Black) << l << " " << x;
            EXPECT_EQ(Ind(x, 102), Slot_Black) << l << " " << x;
        }
        EXPECT_EQ(Ind(a - 1, 100), Slot_Black) << l;
        EXPECT_EQ(Ind(b + 1, 100), Slot_Black) << l;
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_LT(spans[i - 1].second + 1, spans[i].first) << "lamps " << i - 1 << " and " << i;
    // The channel is whole between the end pairs, the pieces' rows only.
    for (int x = g1; x <= g2; ++x) {
        EXPECT_EQ(Ind(x, 97), Slot_Background) << x;
        EXPECT_NE(Ind(x, 98), Slot_Background) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, HaulDrawingLong,
    ::testing::Values(LongCase{7, 129, true, 11},   // plenty
                      LongCase{7, 51, true, 11},    // full pieces just fit
                      LongCase{7, 50, true, 0},     // one pixel short
                      LongCase{7, 30, true, 0},
                      LongCase{7, 23, true, 3},     // 8-pixel shares: 3-pixel lamps, joints
                      LongCase{7, 11, true, 3},     // 3-pixel lamps, 1-pixel gaps
                      LongCase{7, 10, false, 0},    // too short
                      LongCase{5, 15, true, 11},
                      LongCase{5, 14, true, 10},
                      LongCase{5, 3, true, 3},
                      LongCase{5, 2, false, 0},     // the shortest haul the check lets through
                      LongCase{10, 100, true, 0},
                      LongCase{10, 23, true, 3},
                      LongCase{10, 22, false, 0}),
    [](const ::testing::TestParamInfo<LongCase>& i) {
        return "N" + std::to_string(i.param.N) + "_room" + std::to_string(i.param.room);
    });

// Where the middle lamps stand close, a joint still marks each border between two of them.
TEST_F(HaulDrawing, ShortRoomKeepsTheJointsBetweenMiddleLamps) {
    build(600, 200, 100 + 71 + 40, 100);
    HaulDrawingRecord v;
    writeRecord(v, 1, 2, 1, 0, 0, 70, 76);
    DrawHaul(v, false);
    for (int l = 72; l < 74; ++l) {
        int shadows = 0;
        for (int x = lampAt(l).f_x + lampAt(l).f_forma; x < lampAt(l + 1).f_x; ++x) {
            if (Ind(x, 100) != Slot_BackgroundShade) continue;
            ++shadows;
            for (int y = 98; y <= 102; ++y) EXPECT_EQ(Ind(x, y), Slot_BackgroundShade) << x << " " << y;
        }
        EXPECT_EQ(shadows, 1) << l;
    }
}

// A narrow middle lamp lights its own pixels and none of its neighbours'.
TEST_F(HaulDrawing, NarrowMiddleLampLightsOnlyItself) {
    build(600, 200, 100 + 71 + 23, 100);
    HaulDrawingRecord v;
    writeRecord(v, 1, 2, 1, 0, 0, 70, 76);
    DrawHaul(v, false);
    const TRec_Lamp m = lampAt(73);
    ASSERT_EQ(m.f_forma, 3);
    const platform::Bitmap do_ = Image_mnem;
    Canvas_mnem = &Image_mnem;
    UstZvetLamp(73, 2);
    Canvas_mnem = nullptr;
    for (int x = 130; x <= 170; ++x)
        for (int y = 97; y <= 103; ++y) {
            const bool inLamp = x >= m.f_x && x < m.f_x + 3 && y >= m.f_y && y < m.f_y + 3;
            if (inLamp) EXPECT_NE(Ind(x, y), do_.index(x, y)) << x << " " << y;
            else EXPECT_EQ(Ind(x, y), do_.index(x, y)) << x << " " << y;
        }
}

TEST_F(HaulDrawing, SevenSectionsBlockModeWithRoomAndSignals) {
    build(600, 200, 300, 100);
    HaulDrawingRecord v;
    writeRecord(v, 1, 2, 1, 90, 92, 70, 76);
    DrawHaul(v, true);
    // Centred on the middle point 200: c = 4, e = 9, base = 200 + 18 (k - 4) + 9.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(lampAt(70 + k).f_x, 200 + 18 * (k - 4) + 9 + 2 + 2) << k;
    // Arrows 10 pixels further from the track.
    EXPECT_EQ(lampAt(90).f_y, 100 - 17 - 10 + 4);
    EXPECT_EQ(lampAt(92).f_y, 100 + 7 + 10 + 4);
    // Six upper signals: the head of the one for k = 0 at (base + 5, 89).
    const int base0 = 200 - 72 + 9;
    EXPECT_EQ(Ind(base0 + 5 + 1, 89 + 2), Slot_Grey);
    EXPECT_EQ(Ind(base0 + 5, 100 - 11 + 2), Slot_Black);
}

TEST_F(HaulDrawing, WrappedHaulGetsTwoArrowsOfEachKind) {
    // B's row lower, B's view point left of A's end.
    build(400, 300, 60, 200, 300);
    HaulDrawingRecord v;
    writeRecord(v, 1, 2, 1, 90, 92, 70, 71);
    DrawHaul(v, false);
    // Channel to the right edge on A's row, from the left edge on B's row.
    EXPECT_EQ(Ind(399, 100), Slot_Black);
    EXPECT_EQ(Ind(0, 200), Slot_Black);
    EXPECT_EQ(lampAt(91).f_x, 400 - 44 + 7);  // even arrow at A's right edge: lamp 7 + 1
    EXPECT_EQ(lampAt(91).f_y, 100 - 17 + 4);
    EXPECT_EQ(lampAt(90).f_x, 21 + 7);        // and at B's left edge: lamp 7
    EXPECT_EQ(lampAt(90).f_y, 200 - 17 + 4);
    EXPECT_EQ(lampAt(93).f_x, 23 + 3);        // odd arrow at B's left edge: lamp 8 + 1
    EXPECT_EQ(lampAt(93).f_y, 200 + 7 + 4);
    EXPECT_EQ(lampAt(92).f_x, 400 - 42 + 3);  // at A's right edge: lamp 8
    EXPECT_EQ(lampAt(70).f_x, 302);
    EXPECT_EQ(lampAt(70).f_y, 99);
    EXPECT_EQ(lampAt(71).f_x, 60 - 14 + 2);
    EXPECT_EQ(lampAt(71).f_y, 199);
}

// A wrapped haul of eight sections in normal mode: the middle four fill A's row to the edge and
// go on at B's row, each piece beside the next, none over B's end pair.
TEST_F(HaulDrawing, WrappedLongHaulPlacesTheMiddleWithoutOverlap) {
    build(400, 300, 200, 200, 300);
    HaulDrawingRecord v;
    writeRecord(v, 1, 2, 1, 0, 0, 70, 77);
    DrawHaul(v, false);
    for (int l = 70; l <= 77; ++l) EXPECT_EQ(lampAt(l).f_forma, 11) << l;
    EXPECT_EQ(lampAt(70).f_x, 302);
    EXPECT_EQ(lampAt(71).f_x, 320);
    // A's row: pieces at 336, 354, 372 (the next would pass the edge).
    for (int l = 72; l <= 74; ++l) {
        EXPECT_EQ(lampAt(l).f_x, 338 + 18 * (l - 72)) << l;
        EXPECT_EQ(lampAt(l).f_y, 99) << l;
    }
    // B's row: the one left over as a JS piece ending at 164, just before the end pair 165..200.
    EXPECT_EQ(lampAt(75).f_x, 200 - 35 - 18 + 5);
    EXPECT_EQ(lampAt(75).f_y, 199);
    EXPECT_EQ(lampAt(76).f_x, 200 - 35 + 5);
    EXPECT_EQ(lampAt(77).f_x, 200 - 17 + 5);
    // Both joint marks there stay: the middle piece's and the end pair's.
    EXPECT_EQ(Ind(200 - 35 - 18 + 1, 200), Slot_BackgroundShade);
    EXPECT_EQ(Ind(200 - 35 + 1, 200), Slot_BackgroundShade);
    EXPECT_EQ(Ind(200 - 35 - 1, 200), Slot_Black);
}

// Wrapped long hauls in normal mode (A's track ends at x1 on row 100, B's starts after x2 on
// row 200, a 400-pixel diagram): the middle lamps get places in the room after A's end pair to the
// right edge and before B's end pair from the left edge, in order, full pieces where all of them
// fit, else narrower lamps over both rows, else only the full pieces A's row holds.
struct WrappedCase {
    const char* imya;
    int N, x1, x2;
    int roomA, roomB;  // middle lamps placed on A's and on B's row
    int width;       // their width when all alike, else 0
};
void PrintTo(const WrappedCase& c, std::ostream* os) { *os << c.imya; }

class HaulDrawingWrapped : public HaulDrawing, public ::testing::WithParamInterface<WrappedCase> {};

TEST_P(HaulDrawingWrapped, MiddleLampsGetPlacesOnBothRows) {
    const WrappedCase c = GetParam();
    const int W = 400;
    build(W, 300, c.x2, 200, c.x1);
    HaulDrawingRecord v;
    const int l1 = 10, l2 = l1 + c.N - 1;
    writeRecord(v, 1, 2, 1, 150, 152, uint16_t(l1), uint16_t(l2));
    DrawHaul(v, false);

    // End pairs and arrows where they always stand.
    EXPECT_EQ(lampAt(l1).f_x, c.x1 + 2);
    EXPECT_EQ(lampAt(l1 + 1).f_x, c.x1 + 20);
    EXPECT_EQ(lampAt(l1).f_y, 99);
    EXPECT_EQ(lampAt(l1 + 1).f_y, 99);
    EXPECT_EQ(lampAt(l2).f_x, c.x2 - 12);
    EXPECT_EQ(lampAt(l2 - 1).f_x, c.x2 - 30);
    EXPECT_EQ(lampAt(l2).f_y, 199);
    EXPECT_EQ(lampAt(l2 - 1).f_y, 199);
    for (int l : {l1, l1 + 1, l2 - 1, l2}) EXPECT_EQ(lampAt(l).f_forma, 11) << l;
    const std::pair<int, int> arrows[] = {{W - 44 + 7, 100 - 17 + 4}, {21 + 7, 200 - 17 + 4},
                                           {W - 42 + 3, 100 + 7 + 4}, {23 + 3, 200 + 7 + 4}};
    for (int l : {151, 150, 152, 153}) {
        const auto& [x, y] = arrows[l == 151 ? 0 : l == 150 ? 1 : l == 152 ? 2 : 3];
        EXPECT_EQ(lampAt(l).f_x, x) << l;
        EXPECT_EQ(lampAt(l).f_y, y) << l;
        EXPECT_EQ(lampAt(l).f_forma, 11) << l;
    }

    // The middle lamps: the first roomA on A's row, the next roomB on B's row, left to right,
    // each inside its row's room; the rest unplaced.
    const int gA1 = c.x1 + 36, gA2 = W - 1, gB1 = 1, gB2 = c.x2 - 36;
    int naA = 0, naB = 0, previous = -1, previousY = 0;
    for (int l = l1 + 2; l <= l2 - 2; ++l) {
        const TRec_Lamp& m = lampAt(l);
        const int i = l - (l1 + 2);
        if (i >= c.roomA + c.roomB) {
            EXPECT_EQ(m.f_forma, 0) << l;
            continue;
        }
        ASSERT_GE(m.f_forma, 3) << l;
        ASSERT_LE(m.f_forma, 11) << l;
        if (c.width) {
            EXPECT_EQ(m.f_forma, c.width) << l;
        }
        const bool onRowA = i < c.roomA;
        EXPECT_EQ(m.f_y, onRowA ? 99 : 199) << l;
        const int a = m.f_x, b = m.f_x + m.f_forma - 1, cy = m.f_y + 1;
        EXPECT_GE(a, onRowA ? gA1 : gB1) << l;
        EXPECT_LE(b, onRowA ? gA2 : gB2) << l;
        if (m.f_y == previousY) {
            EXPECT_GT(a, previous) << l;
        }
        previous = b;
        previousY = m.f_y;
        (onRowA ? naA : naB)++;
        // Drawn as the strip's lamp, grey with shaded corners, in the black channel.
        EXPECT_EQ(Ind(a, cy - 1), Slot_GreyShade) << l;
        EXPECT_EQ(Ind(b, cy + 1), Slot_GreyShade) << l;
        EXPECT_EQ(Ind((a + b) / 2, cy), Slot_Grey) << l;
        EXPECT_EQ(Ind(a, cy - 2), Slot_Black) << l;
        EXPECT_EQ(Ind(b, cy + 2), Slot_Black) << l;
    }
    EXPECT_EQ(naA, c.roomA);
    EXPECT_EQ(naB, c.roomB);

    // No two placed lamps share a pixel.
    std::vector<int> placed;
    for (int l = 1; l < Lamp.Count(); ++l)
        if (lampAt(l).f_forma != 0) placed.push_back(l);
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const TRec_Lamp &p = lampAt(placed[i]), &q = lampAt(placed[j]);
            const bool apart = p.f_x + p.f_forma <= q.f_x || q.f_x + q.f_forma <= p.f_x ||
                              p.f_y + 3 <= q.f_y || q.f_y + 3 <= p.f_y;
            EXPECT_TRUE(apart) << "lamps " << placed[i] << " and " << placed[j];
        }
    // The channel stays whole over both rooms, the pieces' rows only.
    for (int x = gA1; x <= gA2; ++x) {
        EXPECT_EQ(Ind(x, 97), Slot_Background) << x;
        EXPECT_NE(Ind(x, 98), Slot_Background) << x;
    }
    for (int x = 0; x <= gB2; ++x) {
        EXPECT_EQ(Ind(x, 197), Slot_Background) << x;
        EXPECT_NE(Ind(x, 198), Slot_Background) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, HaulDrawingWrapped,
    ::testing::Values(
        WrappedCase{"PlentyOnBothRows", 10, 300, 200, 3, 3, 11},   // 64 and 164 pixels of room
        WrappedCase{"AllOnARow", 8, 200, 100, 4, 0, 11},
        WrappedCase{"ShortOnBRow", 10, 300, 60, 4, 2, 0},          // 64 and 24: narrow on both
        WrappedCase{"NoRoomOnARow", 8, 363, 60, 0, 4, 0},          // 1 and 24
        WrappedCase{"BRowHoldsOne", 7, 363, 40, 0, 0, 0},          // 1 and 4: 3 lamps do not fit
        WrappedCase{"NarrowOnARowOnly", 16, 200, 40, 12, 0, 0},    // 164 and 4
        WrappedCase{"ThreePixelLamps", 8, 355, 43, 2, 2, 3},       // 9 and 7: 4 lamps of 3
        WrappedCase{"TooShortKeepsAsFullPieces", 14, 330, 36, 1, 0, 11}),  // 34 and 0
    [](const ::testing::TestParamInfo<WrappedCase>& i) { return std::string(i.param.imya); });

TEST_F(HaulDrawing, EdgeHaulMarksAndConsentLamp) {
    build(400, 200, 30, 100);
    HaulDrawingRecord v;
    writeRecord(v, 0, 2, 0, 0, 0, 0, 0);
    DrawHaul(v, false);
    EXPECT_EQ(Ind(10, 100), Slot_Red);  // less than 36 pixels from the edge
    build(400, 200, 40, 100);
    Image_mnem.fillRect(41, 98, 80, 103, Slot_Background);  // no track start where the record says
    DrawHaul(v, false);
    EXPECT_EQ(Ind(10, 100), Slot_Yellow);
    EXPECT_EQ(Ind(10, 98), Slot_Background);

    // The consent lamp of B beside the even arrow nearest B, on a 1024 x 599 diagram.
    build(1024, 599, 300, 100);
    Stanz.Rec(2).f_lamp_sogl1 = 120;
    writeRecord(v, 1, 2, 1, 90, 0, 70, 71);
    DrawHaul(v, false);
    EXPECT_EQ(lampAt(90).f_x, 200 - 11 + 7);
    EXPECT_EQ(lampAt(120).f_x, 200 - 11 + 25);
    EXPECT_EQ(lampAt(120).f_y, lampAt(90).f_y);
    // From the left edge: the arrow stands 15 pixels closer to it.
    build(1024, 599, 300, 100);
    writeRecord(v, 0, 2, 1, 90, 0, 70, 71);
    DrawHaul(v, false);
    EXPECT_EQ(lampAt(90).f_x, 21 - 15 + 7);
}

}  // namespace
}  // namespace dnc
