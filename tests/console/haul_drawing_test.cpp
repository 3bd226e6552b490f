// Hauls drawn between two station tracks on a small diagram built in memory: section pieces,
// the geometry check, edge marks, block-section mode, wrapped hauls and the arrows' lamps.
#include <gtest/gtest.h>

#include "console/diagram.h"
#include "console/glyph_strip.h"
#include "console/haul_drawing.h"
#include "console/palette.h"
#include "core/layout.h"
#include "core/program.h"

namespace dnc {
namespace {

class HaulDrawing : public ::testing::Test {
protected:
    // Station 1 at (100, 100) ends its track at x 100; station 2 at view point (x2, y2) starts
    // its track at that x + 1.
    void Postroit(int W, int H, int x2, int y2, int x1 = 100) {
        SbrosCore();
        SbrosDiagram();
        Stanz.AddEmpty();
        for (TRec_Vid_Stanz v : {TRec_Vid_Stanz{uint16_t(x1), 100, 0, 0}, TRec_Vid_Stanz{uint16_t(x2), uint16_t(y2), 0, 0}})
            Stanz.Add().f_vidy = {v};
        for (int i = 0; i < 200; ++i) Lamp.Add();
        Mnem_Vid = 1;
        Image_mnem = platform::Bitmap(W, H);
        Image_mnem.setPalette(PalitraDlyaFona(Zvet_Fona_Ishodny));
        Image_mnem.fill(Slot_Fon);
        Image_mnem.fillRect(x1 - 40, 98, x1, 103, Slot_Chern);          // A's track, ends before x1
        Image_mnem.fillRect(x2 + 1, y2 - 2, x2 + 40, y2 + 3, Slot_Chern);  // B's track
    }
    void TearDown() override {
        SbrosDiagram();
        SbrosCore();
    }
    static void Zapis(uint16_t v[12], uint16_t a, uint16_t b, uint16_t lamps, uint16_t ch, uint16_t n,
                      uint16_t l1, uint16_t l2) {
        const uint16_t z[12] = {a, b, 0, 0, 0, 0, lamps, ch, n, l1, l2, 1};
        std::copy(z, z + 12, v);
    }
    const TRec_Lamp& Lm(int i) { return Lamp.Rec(i); }
    int Ind(int x, int y) { return Image_mnem.index(x, y); }
};

TEST_F(HaulDrawing, OneSectionFourteenApartIsCentred_ThirteenIsTheRedLine) {
    Postroit(400, 200, 114, 100);
    uint16_t v[12];
    Zapis(v, 1, 2, 1, 0, 0, 50, 50);
    ProrisPeregon(v, false);
    EXPECT_EQ(Lm(50).f_x, 107 - 7 + 2);
    EXPECT_EQ(Lm(50).f_y, 99);
    EXPECT_EQ(Lm(50).f_forma, 11);

    Postroit(400, 200, 113, 100);
    ProrisPeregon(v, false);
    EXPECT_EQ(Lm(50).f_forma, 0);
    EXPECT_EQ(Ind(106, 100), Slot_Kras);
    EXPECT_EQ(Ind(106, 101), Slot_Kras);
}

TEST_F(HaulDrawing, FourSectionsNormalMode) {
    Postroit(600, 200, 300, 100);
    uint16_t v[12];
    Zapis(v, 1, 2, 1, 0, 0, 60, 63);
    ProrisPeregon(v, false);
    EXPECT_EQ(Lm(60).f_x, 100 + 2);       // SJ at P1
    EXPECT_EQ(Lm(61).f_x, 118 + 2);       // S after it
    EXPECT_EQ(Lm(63).f_x, 300 - 17 + 5);  // JS at P2
    EXPECT_EQ(Lm(62).f_x, 300 - 32 + 2);  // S before it
    for (int l = 60; l <= 63; ++l) EXPECT_EQ(Lm(l).f_y, 99) << l;
    // The joint at the middle point and the channel in between.
    EXPECT_EQ(Ind(200, 100), Slot_Fon_Ten);
    EXPECT_EQ(Ind(160, 98), Slot_Chern);
    EXPECT_EQ(Ind(160, 97), Slot_Fon);
}

// Seven sections in normal mode: the two first and two last, and the middle three in the room
// between them instead of staying unplaced.
TEST_F(HaulDrawing, SevenSectionsNormalModePlacesTheMiddleToo) {
    Postroit(600, 200, 300, 100);
    uint16_t v[12];
    Zapis(v, 1, 2, 1, 0, 0, 70, 76);
    ProrisPeregon(v, false);
    EXPECT_EQ(Lm(70).f_x, 102);
    EXPECT_EQ(Lm(71).f_x, 120);
    EXPECT_EQ(Lm(76).f_x, 288);
    EXPECT_EQ(Lm(75).f_x, 270);
    int prev = Lm(71).f_x;
    for (int l = 72; l <= 74; ++l) {
        EXPECT_EQ(Lm(l).f_forma, 11) << l;
        EXPECT_EQ(Lm(l).f_x - prev, l == 72 ? Lm(72).f_x - prev : 18) << l;
        EXPECT_GT(Lm(l).f_x, Lm(71).f_x + 11) << l;
        EXPECT_LT(Lm(l).f_x + 11, Lm(75).f_x) << l;
        prev = Lm(l).f_x;
    }
    // Too short for the middle: only the ends.
    Postroit(600, 200, 180, 100);
    ProrisPeregon(v, false);
    EXPECT_EQ(Lm(70).f_forma, 11);
    EXPECT_EQ(Lm(76).f_forma, 11);
    EXPECT_EQ(Lm(73).f_forma, 0);
}

TEST_F(HaulDrawing, SevenSectionsBlockModeWithRoomAndSignals) {
    Postroit(600, 200, 300, 100);
    uint16_t v[12];
    Zapis(v, 1, 2, 1, 90, 92, 70, 76);
    ProrisPeregon(v, true);
    // Centred on the middle point 200: c = 4, e = 9, base = 200 + 18 (k - 4) + 9.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Lm(70 + k).f_x, 200 + 18 * (k - 4) + 9 + 2 + 2) << k;
    // Arrows 10 pixels further from the track.
    EXPECT_EQ(Lm(90).f_y, 100 - 17 - 10 + 4);
    EXPECT_EQ(Lm(92).f_y, 100 + 7 + 10 + 4);
    // Six upper signals: the head of the one for k = 0 at (base + 5, 89).
    const int base0 = 200 - 72 + 9;
    EXPECT_EQ(Ind(base0 + 5 + 1, 89 + 2), Slot_Ser);
    EXPECT_EQ(Ind(base0 + 5, 100 - 11 + 2), Slot_Chern);
}

TEST_F(HaulDrawing, WrappedHaulGetsTwoArrowsOfEachKind) {
    // B's row lower, B's view point left of A's end.
    Postroit(400, 300, 60, 200, 300);
    uint16_t v[12];
    Zapis(v, 1, 2, 1, 90, 92, 70, 71);
    ProrisPeregon(v, false);
    // Channel to the right edge on A's row, from the left edge on B's row.
    EXPECT_EQ(Ind(399, 100), Slot_Chern);
    EXPECT_EQ(Ind(0, 200), Slot_Chern);
    EXPECT_EQ(Lm(91).f_x, 400 - 44 + 7);  // even arrow at A's right edge: lamp 7 + 1
    EXPECT_EQ(Lm(91).f_y, 100 - 17 + 4);
    EXPECT_EQ(Lm(90).f_x, 21 + 7);        // and at B's left edge: lamp 7
    EXPECT_EQ(Lm(90).f_y, 200 - 17 + 4);
    EXPECT_EQ(Lm(93).f_x, 23 + 3);        // odd arrow at B's left edge: lamp 8 + 1
    EXPECT_EQ(Lm(93).f_y, 200 + 7 + 4);
    EXPECT_EQ(Lm(92).f_x, 400 - 42 + 3);  // at A's right edge: lamp 8
    EXPECT_EQ(Lm(70).f_x, 302);
    EXPECT_EQ(Lm(70).f_y, 99);
    EXPECT_EQ(Lm(71).f_x, 60 - 14 + 2);
    EXPECT_EQ(Lm(71).f_y, 199);
}

// A wrapped haul of eight sections in normal mode: the middle four fill A's row to the edge and
// go on at B's row, each piece beside the next, none over B's end pair.
TEST_F(HaulDrawing, WrappedLongHaulPlacesTheMiddleWithoutOverlap) {
    Postroit(400, 300, 200, 200, 300);
    uint16_t v[12];
    Zapis(v, 1, 2, 1, 0, 0, 70, 77);
    ProrisPeregon(v, false);
    for (int l = 70; l <= 77; ++l) EXPECT_EQ(Lm(l).f_forma, 11) << l;
    EXPECT_EQ(Lm(70).f_x, 302);
    EXPECT_EQ(Lm(71).f_x, 320);
    // A's row: pieces at 336, 354, 372 (the next would pass the edge).
    for (int l = 72; l <= 74; ++l) {
        EXPECT_EQ(Lm(l).f_x, 338 + 18 * (l - 72)) << l;
        EXPECT_EQ(Lm(l).f_y, 99) << l;
    }
    // B's row: the one left over as a JS piece ending at 164, just before the end pair 165..200.
    EXPECT_EQ(Lm(75).f_x, 200 - 35 - 18 + 5);
    EXPECT_EQ(Lm(75).f_y, 199);
    EXPECT_EQ(Lm(76).f_x, 200 - 35 + 5);
    EXPECT_EQ(Lm(77).f_x, 200 - 17 + 5);
    // Both joint marks there stay: the middle piece's and the end pair's.
    EXPECT_EQ(Ind(200 - 35 - 18 + 1, 200), Slot_Fon_Ten);
    EXPECT_EQ(Ind(200 - 35 + 1, 200), Slot_Fon_Ten);
    EXPECT_EQ(Ind(200 - 35 - 1, 200), Slot_Chern);
}

TEST_F(HaulDrawing, EdgeHaulMarksAndConsentLamp) {
    Postroit(400, 200, 30, 100);
    uint16_t v[12];
    Zapis(v, 0, 2, 0, 0, 0, 0, 0);
    ProrisPeregon(v, false);
    EXPECT_EQ(Ind(10, 100), Slot_Kras);  // less than 36 pixels from the edge
    Postroit(400, 200, 40, 100);
    Image_mnem.fillRect(41, 98, 80, 103, Slot_Fon);  // no track start where the record says
    ProrisPeregon(v, false);
    EXPECT_EQ(Ind(10, 100), Slot_Jolt);
    EXPECT_EQ(Ind(10, 98), Slot_Fon);

    // The consent lamp of B beside the even arrow nearest B, on a 1024 x 599 diagram.
    Postroit(1024, 599, 300, 100);
    Stanz.Rec(2).f_lamp_sogl1 = 120;
    Zapis(v, 1, 2, 1, 90, 0, 70, 71);
    ProrisPeregon(v, false);
    EXPECT_EQ(Lm(90).f_x, 200 - 11 + 7);
    EXPECT_EQ(Lm(120).f_x, 200 - 11 + 25);
    EXPECT_EQ(Lm(120).f_y, Lm(90).f_y);
    // From the left edge: the arrow stands 15 pixels closer to it.
    Postroit(1024, 599, 300, 100);
    Zapis(v, 0, 2, 1, 90, 0, 70, 71);
    ProrisPeregon(v, false);
    EXPECT_EQ(Lm(90).f_x, 21 - 15 + 7);
}

}  // namespace
}  // namespace dnc
