/*
 * Exercises the lamp painter, the blink tick and the section requests on small models, then reads
 * back lamp colour codes, section states and picture slots. Lamps, sections, switches, groups and
 * the canvas pointer are globals, so a test starts from NewModel, called directly or in a
 * fixture's SetUp, or loads the whole test layout. UstZvetLamp stores a code and paints it, while
 * UstSekz changes a section's state and carries the colour to the lamps of that section, its
 * track, its haul or its switch group. Section tests read stored codes, and the last test follows
 * them through to pixels.
 */
#include "core/lamps.h"

#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/program.h"
#include "platform/messages.h"
#include "support/internal_errors.h"
#include "support/temp_dir.h"
#include "support/layout_fixture.h"
#include "support/model_builder.h"

namespace dnc {
namespace {

using test::TestCanvas;
using test::PlaceLamp;

class LampTest : public test::BoxedModelTest {
protected:
    // Plain section lamps as the layout's Data_Sekz block lists them.
    static void SectionData(std::vector<uint16_t> pairs) {
        // 65535 ends the list. A list holding just this value, as several tests assign, leaves no
        // section with a plain lamp.
        pairs.push_back(65535);
        Mas_Chisel = pairs;
        Nach_Data_Sekz = 0;
    }
    // Code the lamp shows now: 0 grey, 1 red, 2 yellow, 3 green. While a lamp blinks this is the
    // colour of the current phase, not the one its caller gave.
    static uint8_t Z(uint32_t l) { return Lamp.Rec(l).f_zvet; }
};

// ---- The painter ----

TEST_F(LampTest, BarTakesTheBackgroundEdgeOnlyBelowShape45) {
    // The edge pixel starts as Grey + 1, and its left neighbour decides the result. Shape 10
    // beside Background gives Red + 2, beside Black Red + 1. Shape 45 gives Red + 1 even beside
    // Background, yet 204 gives Red + 2 again, so 45 is not a plain upper limit on the shape code.
    struct Case {
        uint16_t shape;
        int leftSlot;    // slot left of the lamp
        int edge;   // the edge slot a red lamp gets
    } cases[] = {
        {10, slot::Background, slot::Red + 2},
        {10, slot::Black, slot::Red + 1},
        {44, slot::Background, slot::Red + 2},
        {45, slot::Background, slot::Red + 1},
        {204, slot::Background, slot::Red + 2},
    };
    for (const Case& c : cases) {
        test::NewModel(1, 1);
        platform::Bitmap h = TestCanvas();
        // The painter reaches the picture through this global pointer. With null the code is
        // stored and nothing is drawn.
        Canvas_mnem = &h;
        PlaceLamp(h, 0, 20, 10, c.shape);
        h.setValue(19, 10, c.leftSlot);
        h.setValue(20, 10, slot::Grey + 1);   // an edge pixel
        h.setValue(21, 11, slot::Black);     // a black pixel inside
        h.setValue(20, 12, slot::BackgroundShade);   // a shade pixel inside
        UstZvetLamp(0, 1);
        EXPECT_EQ(Z(0), 1);
        EXPECT_EQ(h.index(20, 10), c.edge) << c.shape;
        EXPECT_EQ(h.index(22, 10), slot::Red) << c.shape;
        // Black and shade pixels inside the body are not lamp colour and must survive the repaint,
        // or text and shading over the lamp would be lost.
        EXPECT_EQ(h.index(21, 11), slot::Black) << c.shape;
        EXPECT_EQ(h.index(20, 12), slot::BackgroundShade) << c.shape;
        EXPECT_EQ(h.index(19, 10), c.leftSlot) << c.shape;
    }
}

TEST_F(LampTest, EdgesKeepTheirRoleThroughRepaints) {
    test::NewModel(1, 1);
    platform::Bitmap h = TestCanvas();
    Canvas_mnem = &h;
    PlaceLamp(h, 0, 20, 10, 10);
    h.setValue(20, 10, slot::Grey + 2);
    // Each repaint has to recognise the edge slot left by the colour before it, so the order
    // visits all four codes in turn and expects the offset of 2 to hold in each.
    for (uint8_t kod : {2, 3, 1, 0}) {
        UstZvetLamp(0, kod);
        EXPECT_EQ(h.index(20, 10), LampColourSlot(kod) + 2);
        EXPECT_EQ(h.index(25, 11), LampColourSlot(kod));
    }
    EXPECT_EQ(h.index(30, 11), slot::Background);  // right of the body
}

TEST_F(LampTest, VerticalBarLeavesBackgroundEdgesAlone) {
    test::NewModel(1, 1);
    platform::Bitmap h = TestCanvas();
    Canvas_mnem = &h;
    PlaceLamp(h, 0, 30, 5, 104);  // 5 x 4
    // A vertical bar leaves a + 2 edge alone, where a horizontal one recolours it, but still
    // repaints a + 1 edge: Grey + 2 stays and Grey + 1 becomes Green + 1.
    h.setValue(30, 5, slot::Grey + 2);
    h.setValue(31, 5, slot::Grey + 1);
    h.setValue(32, 5, slot::Background);
    h.setValue(29, 5, slot::Background);
    UstZvetLamp(0, 3);
    EXPECT_EQ(h.index(30, 5), slot::Grey + 2);
    EXPECT_EQ(h.index(31, 5), slot::Green + 1);
    EXPECT_EQ(h.index(32, 5), slot::Background);
    EXPECT_EQ(h.index(34, 8), slot::Green);
    // Shape 104 has 104 - 100 = 4 rows, y 5 to 8, so row 9 is the first one below it.
    EXPECT_EQ(h.index(34, 9), slot::Background);  // F - 100 rows only
}

TEST_F(LampTest, WideLampGetsItsRoundedFrame) {
    test::NewModel(1, 1);
    platform::Bitmap h = TestCanvas();
    Canvas_mnem = &h;
    PlaceLamp(h, 0, 20, 10, 50);
    UstZvetLamp(0, 2);
    // The frame lies outside the 50 pixel body and narrows outwards. The first column on either
    // side is filled in rows 1 to 7, the second has the edge colour at its row 1 or 7 and the body
    // colour at 4, and the third has the edge colour at rows 3 and 5 and nothing at 2 and 6.
    const int B = slot::Yellow, E = slot::Yellow + 1, x = 20, y = 10, W = 50;
    EXPECT_EQ(h.index(x + 49, y + 8), B);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(h.index(x - 1, y + k), B);
        EXPECT_EQ(h.index(x + W, y + k), B);
    }
    EXPECT_EQ(h.index(x - 1, y), slot::Background);
    EXPECT_EQ(h.index(x - 2, y + 1), E);
    EXPECT_EQ(h.index(x + W + 1, y + 7), E);
    EXPECT_EQ(h.index(x - 2, y + 4), B);
    EXPECT_EQ(h.index(x - 3, y + 3), E);
    EXPECT_EQ(h.index(x + W + 2, y + 5), E);
    EXPECT_EQ(h.index(x - 3, y + 2), slot::Background);
    EXPECT_EQ(h.index(x + W + 2, y + 6), slot::Background);
}

TEST_F(LampTest, CodesAbove3AndUnplacedLampsAreStoredOnly) {
    test::NewModel(1, 2);
    platform::Bitmap h = TestCanvas();
    Canvas_mnem = &h;
    PlaceLamp(h, 0, 20, 10, 10);
    const platform::Bitmap before = h;
    UstZvetLamp(0, 4);
    EXPECT_EQ(Z(0), 4);
    EXPECT_EQ(h, before);
    UstZvetLamp(1, 1);  // position 0
    EXPECT_EQ(Z(1), 1);
    EXPECT_EQ(h, before);
    Canvas_mnem = nullptr;
    UstZvetLamp(0, 3);
    EXPECT_EQ(Z(0), 3);
    // The model has lamps 0 and 1, so 2 is the first index past the end. It throws even though no
    // canvas is set.
    EXPECT_THROW(UstZvetLamp(2, 1), EListError);
}

// ---- Blinking ----

TEST_F(LampTest, BlinkIsOnTwoTenthsAndOffSeven) {
    test::NewModel(1, 2);
    UstZvetLamp(0, 1);
    UstZvetLamp(1, 3);
    // Blinking starts in the off-phase at once, so the green lamp turns grey here without waiting
    // for a tick.
    UstMigLamp(0, 1);
    UstMigLamp(1, 1);
    EXPECT_EQ(Z(0), 1);  // off-phase: red for an occupied element
    EXPECT_EQ(Z(1), 0);  // grey for everything else
    std::string a, b;
    // The 27 ticks show a period of nine: code 2 appears on ticks 9 and 10, 18 and 19, and again
    // on 27. The first wait is eight ticks, later ones seven.
    for (int i = 0; i < 27; ++i) {
        TickBody();
        a += char('0' + Z(0));
        b += char('0' + Z(1));
    }
    EXPECT_EQ(a, "111111112211111112211111112");
    EXPECT_EQ(b, "000000002200000002200000002");
    // Stopping restores green although the lamp was showing a phase colour, so the given colour
    // must be kept apart from f_zvet during blinking.
    UstMigLamp(1, 0);
    EXPECT_EQ(Z(1), 3);
    EXPECT_EQ(Lamp.Rec(1).f_mig, 0);
}

TEST_F(LampTest, ColourGivenDuringOnPhaseShowsAtOffPhase) {
    test::NewModel(1, 1);
    UstMigLamp(0, 1);
    MigLamp(1);
    UstZvetLampStr(0, 1);
    EXPECT_EQ(Z(0), 2);
    MigLamp(0);
    EXPECT_EQ(Z(0), 1);
    // In the off-phase a new colour takes effect at once, but green is still shown as 0. The 3
    // itself appears when blinking stops.
    UstZvetLampStr(0, 3);
    EXPECT_EQ(Z(0), 0);
    UstMigLamp(0, 0);
    EXPECT_EQ(Z(0), 3);
}

// ---- Section state ----

class SectionTest : public LampTest {
protected:
    // Sections 1 to 6 form a chain in which direction 0 runs towards the higher numbers. Section n
    // lights lamp n, which leaves lamps from 10 up free for signals, tracks and arrows.
    void SetUp() override {
        test::NewModel(6, 40, 0, 0, 1);  // resets the core, hooks included
        LampTest::SetUp();
        test::Chain(1, 6);
        SectionData({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6});
    }
};

TEST_F(SectionTest, TrainThroughALockedSection) {
    // A section's f_sost is 0 free, 1 occupied, 2 locked, and its lamp shows the same code.
    // Occupying uses up the lock of its direction (f_zamk_ch for 0, f_zamk_n for 1), which is why
    // the later release ends at 0 and not back at 2.
    UstSekz(3, SectionRequest::Lock, 0, 0, 0);
    EXPECT_EQ(Sekziya.Rec(3).f_sost, 2);
    EXPECT_EQ(Z(3), 2);
    UstSekz(3, SectionRequest::Occupy, 0, 0, 0);
    EXPECT_EQ(Sekziya.Rec(3).f_sost, 1);
    EXPECT_EQ(Sekziya.Rec(3).f_zamk_ch, 0);
    EXPECT_EQ(Z(3), 1);
    UstSekz(3, SectionRequest::Release, 0, 0, 0);
    EXPECT_EQ(Sekziya.Rec(3).f_sost, 0);
    EXPECT_EQ(Z(3), 0);
}

TEST_F(SectionTest, LeavingASectionLockedBothWaysKeepsTheOtherLock) {
    UstSekz(3, SectionRequest::Lock, 0, 0, 0);
    UstSekz(3, SectionRequest::Lock, 1, 0, 0);
    UstSekz(3, SectionRequest::Release, 0, 0, 0);
    EXPECT_EQ(Sekziya.Rec(3).f_sost, 2);
    EXPECT_EQ(Sekziya.Rec(3).f_zamk_n, 1);
    EXPECT_EQ(Sekziya.Rec(3).f_zamk_ch, 0);
    EXPECT_EQ(Z(3), 2);
}

TEST_F(SectionTest, LockingAnOccupiedSectionRepaintsNothing) {
    UstSekz(3, SectionRequest::Occupy, 0, 0, 0);
    // 9 is no code that a request paints, so a lamp still at 9 was not touched. Other tests use
    // the same marker.
    Lamp.Rec(3).f_zvet = 9;
    UstSekz(3, SectionRequest::Lock, 1, 0, 0);
    EXPECT_EQ(Sekziya.Rec(3).f_sost, 1);
    EXPECT_EQ(Sekziya.Rec(3).f_zamk_n, 1);
    EXPECT_EQ(Z(3), 9);
    // Freed, the lock left behind keeps it locked.
    UstSekz(3, SectionRequest::Release, 0, 0, 0);
    EXPECT_EQ(Sekziya.Rec(3).f_sost, 2);
}

TEST_F(SectionTest, RepeatedOccupationIsAnErrorOnlyForTrains) {
    UstSekz(3, SectionRequest::Occupy, 0, 0, 0);
    // The fourth argument marks a shunting move, for which a second occupation passes silently.
    // With 0 it is a train move and is reported.
    UstSekz(3, SectionRequest::Occupy, 0, 1, 0);
    EXPECT_TRUE(internalErrors().empty());
    UstSekz(3, SectionRequest::Occupy, 1, 0, 0);
    ASSERT_EQ(internalErrors().size(), 1u);
    EXPECT_EQ(internalErrors()[0], "Ошибка: Повторное замыкание секции №0003h при поездном движении");
    // The rejected request came with direction 1, so a 0 here shows that it was refused before the
    // section was changed.
    EXPECT_EQ(Sekziya.Rec(3).f_napr_sost, 0);  // unchanged
    UstSekz(0, SectionRequest::Occupy, 0, 0, 0);
    EXPECT_EQ(internalErrors().back(), "п/п UstSekz - секция №0");
}

TEST_F(SectionTest, TrainEnteringARouteClosesItsStartSignal) {
    // Route 2..4 in direction 0 behind the signal of section 1 (lamp 20).
    Sekziya.Rec(1).f_po_napr[0].f_lamp_svet = 20;
    // The last argument is 1 just for the first section of the route, and the following sections
    // are locked with 0.
    UstSekz(2, SectionRequest::Lock, 0, 0, 1);
    UstSekz(3, SectionRequest::Lock, 0, 0, 0);
    UstSekz(4, SectionRequest::Lock, 0, 0, 0);
    UstZvetLamp(20, 3);
    // A pending cancellation of that route is dropped.
    TRec_Marshr m;
    // Keys 21 and 41 match the pending entry assigned below, which ties that entry to this route,
    // and start section 1 carries the signal in front of it.
    m.f_kl_nach = 21;
    m.f_kl_kon = 41;
    m.f_lamp_nach = 30;
    m.f_lamp_kon = 31;
    m.f_sekz_nach = 1;
    Stanz.Rec(1).f_marsh_p.push_back(m);
    *Stanz.Rec(1).f_zad_marsh1 = TRec_ZadMarshr{21, 41, 4, 2, 5, 3};
    UstZvetLamp(30, 3);
    UstMigLamp(30, 1);
    // The train appears at section 3, in the middle of the route, so the signal has to be found
    // backwards past section 2.
    UstSekz(3, SectionRequest::Occupy, 0, 0, 0);
    EXPECT_EQ(Z(20), 0);
    EXPECT_EQ(Stanz.Rec(1).f_zad_marsh1->f_sost, 0);
    EXPECT_EQ(Stanz.Rec(1).f_zad_marsh1->f_kl_nach, 0);
    EXPECT_EQ(Lamp.Rec(30).f_mig, 0);
    EXPECT_EQ(Z(30), 3);
}

TEST_F(SectionTest, ShuntingMoveDoesNotCloseTheTrainSignal) {
    Sekziya.Rec(1).f_po_napr[0].f_lamp_svet = 20;
    UstSekz(2, SectionRequest::Lock, 0, 1, 1);
    UstZvetLamp(20, 3);
    UstSekz(2, SectionRequest::Occupy, 0, 1, 0);
    EXPECT_EQ(Z(20), 3);
}

TEST_F(SectionTest, ShuntingSignalsAroundTheMoveClose) {
    Sekziya.Rec(2).f_po_napr[0].f_lamp_svet = 20;  // behind, facing the move
    Sekziya.Rec(4).f_po_napr[1].f_lamp_svet = 21;  // ahead, facing back
    Sekziya.Rec(4).f_po_napr[0].f_lamp_svet = 22;  // ahead, a train signal
    UstZvetLamp(20, 2);
    UstZvetLamp(21, 2);
    UstZvetLamp(22, 3);
    // Signals showing 2 go out on both sides of section 3: the one behind serves the direction of
    // the move, the one ahead the opposite direction. Lamp 22 shows 3 and stays lit.
    UstSekz(3, SectionRequest::Occupy, 0, 1, 0);
    EXPECT_EQ(Z(20), 0);
    EXPECT_EQ(Z(21), 0);
    EXPECT_EQ(Z(22), 3);
    // Freeing a section with an occupied one ahead closes its own shunting signal.
    Sekziya.Rec(3).f_po_napr[0].f_lamp_svet = 23;
    UstZvetLamp(23, 2);
    UstSekz(4, SectionRequest::Occupy, 0, 1, 0);
    UstSekz(3, SectionRequest::Release, 0, 1, 0);
    EXPECT_EQ(Z(23), 0);
}

TEST_F(SectionTest, StationTrackLampsShowTheTrainsEnd) {
    // Section 5 becomes a track with three lamps, 10 to 12. A train in direction 1 leaves the
    // first dark (011), one in direction 0 the last (110), and a shunting move lights all three.
    test::Put(1, 5, 1, 10, 3);
    Mas_Chisel = {65535};
    auto lampDigits = [] { return std::string{char('0' + Z(10)), char('0' + Z(11)), char('0' + Z(12))}; };
    UstSekz(5, SectionRequest::Occupy, 1, 0, 0);
    EXPECT_EQ(lampDigits(), "011");
    UstSekz(5, SectionRequest::Release, 1, 0, 0);
    EXPECT_EQ(lampDigits(), "000");
    UstSekz(5, SectionRequest::Occupy, 0, 0, 0);
    EXPECT_EQ(lampDigits(), "110");
    UstSekz(5, SectionRequest::Release, 0, 0, 0);
    UstSekz(5, SectionRequest::Occupy, 0, 1, 0);
    EXPECT_EQ(lampDigits(), "111");
    UstSekz(5, SectionRequest::Release, 0, 0, 0);
    UstSekz(5, SectionRequest::Lock, 0, 0, 0);
    EXPECT_EQ(lampDigits(), "222");
}

TEST_F(SectionTest, HaulSectionsPaintTheirLampAndArrows) {
    Peregon.Add();
    // Haul 1 covers sections 4 and 5 with lamps 10 and 11; arrows 20 and 21 belong to direction 0,
    // 22 and 23 to direction 1.
    test::Haul1(1, 4, 5, 10, 20, 22);
    Mas_Chisel = {65535};
    for (uint32_t l : {10, 11, 20, 21, 22, 23}) Lamp.Rec(l).f_zvet = 9;
    UstSekz(5, SectionRequest::Lock, 0, 0, 0);  // locking: no lamp
    EXPECT_EQ(Sekziya.Rec(5).f_sost, 2);
    EXPECT_EQ(Z(11), 9);
    EXPECT_EQ(Z(20), 9);
    UstSekz(5, SectionRequest::Occupy, 0, 0, 0);
    EXPECT_EQ(Z(11), 1);
    EXPECT_EQ(Z(20), 1);
    EXPECT_EQ(Z(21), 1);
    EXPECT_EQ(Z(22), 9);  // the other direction's arrows
    UstSekz(4, SectionRequest::Occupy, 0, 0, 0);
    UstSekz(5, SectionRequest::Release, 0, 0, 0);
    EXPECT_EQ(Z(11), 0);
    EXPECT_EQ(Z(20), 1);  // still occupied: grey arrows wait
    // With the haul highlighted, arrows freed by the last occupied section go to 2 instead of 0.
    Peregon.Rec(1).f_podsvet = 1;
    UstSekz(4, SectionRequest::Release, 0, 0, 0);
    EXPECT_EQ(Z(10), 0);
    EXPECT_EQ(Z(20), 2);
    EXPECT_EQ(Z(21), 2);
}

TEST_F(SectionTest, HighlightShowsSwitchesAndHaulArrows) {
    Strelka.Add();
    Strelka.Add();
    // The three lists are the common lamps, those of position 0 and those of position 1. The
    // switch stands at 0, so 30 and 31 are highlighted and 32 is not.
    test::Switch1(1, 2, {30}, {31}, {32});
    Peregon.Add();
    test::Haul1(1, 5, 6, 10, 20, 22);
    Stanz.Rec(1).f_peregony.push_back({1, 0});
    Sekziya.Rec(2).f_kod_stanz = 1;
    Mas_Chisel = {65535};
    Tek_Stanz = 1;
    PodsvetStanz(2, 1);
    EXPECT_EQ(Podsvet, 1);
    EXPECT_EQ(Peregon.Rec(1).f_podsvet, 1);
    EXPECT_EQ(Z(30), 2);
    EXPECT_EQ(Z(31), 2);
    EXPECT_EQ(Z(32), 0);
    EXPECT_EQ(Z(20), 2);
    // A free section of the highlighted station is repainted highlighted.
    UstSekz(2, SectionRequest::Occupy, 0, 0, 0);
    EXPECT_EQ(Z(30), 1);
    UstSekz(2, SectionRequest::Release, 0, 0, 0);
    EXPECT_EQ(Z(30), 2);
    PodsvetStanz(0, 1);
    EXPECT_EQ(Podsvet, 0);
    EXPECT_EQ(Z(30), 0);
    EXPECT_EQ(Z(20), 0);
    // With no current station the request is ignored and Podsvet stays 0.
    Tek_Stanz = 0;
    PodsvetStanz(2, 1);
    EXPECT_EQ(Podsvet, 0);
}

// ---- Switch groups ----

class SwitchGroupTest : public LampTest {
protected:
    void SetUp() override {
        LampTest::SetUp();
        test::NewModel(4, 40, 3);
        Mas_Chisel = {65535};
        for (uint8_t t = 1; t <= 3; ++t)
            test::Switch1(t, t, {uint16_t(10 + t)}, {uint16_t(20 + t)}, {uint16_t(30 + t)});
        for (uint32_t l = 0; l < 40; ++l) Lamp.Rec(l).f_zvet = 9;
    }
    // Section 3 is always listed, though kinds 1 to 3 never paint it in the tables below.
    static void SwitchGroup(uint8_t vid) { Gr_Str.push_back({vid, 1, 2, 3}); }
    static void Pol(uint8_t p1, uint8_t p2) {
        Strelka.Rec(1).f_pol = p1;
        Strelka.Rec(2).f_pol = p2;
    }
    // The common lamps of sections 1..3: the code painted, or '-' when untouched.
    static std::string CommonText() {
        std::string s;
        for (uint32_t l = 11; l <= 13; ++l) s += Z(l) == 9 ? '-' : char('0' + Z(l));
        return s;
    }
};

TEST_F(SwitchGroupTest, EachKindPaintsItsSections) {
    // The wanted text tells whose common lamps turn red, which need not be the section requested.
    // Kind 2 with positions 1 and 0 gives "1--" for a request on section 2, and with positions 0
    // and 1 gives "-1-" for one on section 1.
    struct Case {
        uint8_t vid, p1, p2;
        uint16_t s;
        const char* want;
    } cases[] = {
        {1, 0, 0, 1, "11-"}, {1, 1, 1, 2, "11-"},
        {2, 0, 0, 1, "11-"}, {2, 1, 0, 2, "1--"}, {2, 0, 1, 1, "-1-"}, {2, 1, 1, 2, "-1-"},
        {3, 0, 0, 2, "11-"}, {3, 1, 0, 2, "1--"},
        {4, 0, 0, 1, "111"}, {4, 0, 1, 1, "-11"},
        {5, 0, 0, 3, "111"}, {5, 1, 0, 2, "1--"}, {5, 0, 1, 1, "-11"}, {5, 1, 1, 1, "1--"},
        {5, 1, 1, 3, "-11"},
        {6, 0, 0, 1, "111"}, {6, 0, 1, 1, "11-"}, {6, 1, 0, 3, "1--"},
    };
    for (const Case& c : cases) {
        // SwitchGroup appends and painted lamps keep their codes, so every case needs a rebuilt
        // model with all lamps back at 9.
        SetUp();
        SwitchGroup(c.vid);
        Pol(c.p1, c.p2);
        UstSekz(c.s, SectionRequest::Occupy, 0, 0, 0);
        EXPECT_EQ(CommonText(), c.want) << "kind " << int(c.vid) << " pos " << int(c.p1) << int(c.p2)
                                  << " section " << c.s;
    }
}

// Whether a group lets the repaint through, and with which colour, by the other sections' states.
TEST_F(SwitchGroupTest, GroupGatesByTheOtherSections) {
    // Request r is 0 free, 1 occupy, 2 lock, 3 highlight, 4 plain repaint. Freeing section 1 from
    // states {1, 1, 0} paints nothing, because section 2 is still occupied; from {1, 0, 2} the
    // whole group turns yellow, "222", taking the lock of section 3.
    struct Case {
        const char* name;
        uint8_t vid, p1, p2;
        uint8_t statesBefore[3];  // states of sections 1..3 before the request
        uint16_t s;
        uint8_t r;
        const char* want;
    } cases[] = {
        {"lock beside an occupied partner", 1, 0, 0, {0, 1, 0}, 1, 2, "---"},
        {"lock beside a locked partner", 1, 0, 0, {0, 2, 0}, 1, 2, "22-"},
        {"free beside a locked partner takes its lock", 3, 0, 0, {1, 2, 0}, 1, 0, "22-"},
        {"highlight waits for both free", 1, 0, 0, {0, 1, 0}, 1, 3, "---"},
        {"highlight of a free pair", 1, 0, 0, {0, 0, 0}, 1, 3, "22-"},
        {"plain repaint of a free pair", 2, 0, 0, {0, 0, 0}, 2, 4, "00-"},
        {"three: lock beside an occupied one", 4, 0, 0, {0, 0, 1}, 1, 2, "---"},
        {"three: free beside an occupied one", 4, 0, 0, {1, 1, 0}, 1, 0, "---"},
        {"three: free beside a locked one", 4, 0, 0, {1, 0, 2}, 1, 0, "222"},
        {"three: free, plain", 6, 0, 0, {1, 0, 0}, 1, 0, "000"},
        {"three: highlight waits for all free", 5, 0, 0, {0, 2, 0}, 1, 3, "---"},
        {"three: occupy", 4, 0, 1, {0, 0, 1}, 2, 1, "-11"},
        {"five both minus: free S1 darkens the others", 5, 1, 1, {1, 0, 0}, 1, 0, "000"},
        {"five both minus: free S3 darkens S1", 5, 1, 1, {0, 0, 1}, 3, 0, "000"},
        {"five both minus: occupy S1 alone", 5, 1, 1, {0, 0, 0}, 1, 1, "1--"},
    };
    for (const Case& c : cases) {
        SetUp();
        SwitchGroup(c.vid);
        Pol(c.p1, c.p2);
        // States are written directly, without setting any lock field, so the group's colour comes
        // from f_sost of its sections.
        for (int i = 0; i < 3; ++i) Sekziya.Rec(i + 1).f_sost = c.statesBefore[i];
        UstSekz(c.s, c.r, 0, 0, 0);
        EXPECT_EQ(CommonText(), c.want) << c.name;
    }
}

TEST_F(SwitchGroupTest, PositionLampsFollowTheSwitch) {
    SwitchGroup(1);
    // Switch 1 at position 1 lights lamp 31 and switch 2 at position 0 lights lamp 22. Both turn
    // red although just section 1 is occupied.
    Pol(1, 0);
    UstSekz(1, SectionRequest::Occupy, 0, 0, 0);
    EXPECT_EQ(Z(31), 1);
    EXPECT_EQ(Z(21), 9);
    EXPECT_EQ(Z(22), 1);
    EXPECT_EQ(Z(32), 9);
}

TEST_F(SwitchGroupTest, FreeingWaitsForThePartnerAndTakesItsLock) {
    SwitchGroup(1);
    UstSekz(2, SectionRequest::Occupy, 0, 0, 0);
    UstSekz(1, SectionRequest::Occupy, 0, 0, 0);
    UstSekz(1, SectionRequest::Release, 0, 0, 0);
    EXPECT_EQ(CommonText(), "11-");  // the partner is still occupied
    UstSekz(2, SectionRequest::Release, 0, 0, 0);
    EXPECT_EQ(CommonText(), "00-");
    UstSekz(2, SectionRequest::Lock, 0, 0, 0);
    UstSekz(1, SectionRequest::Occupy, 0, 0, 0);
    UstSekz(1, SectionRequest::Release, 0, 0, 0);
    EXPECT_EQ(CommonText(), "22-");
}

TEST_F(SwitchGroupTest, BothMinusFreeingDarkensTheOtherSection) {
    SwitchGroup(2);
    Pol(1, 1);
    // Lamp 12 is made red by hand, so the final 0 proves that freeing section 1 also darkens the
    // other section.
    Lamp.Rec(12).f_zvet = 1;
    UstSekz(1, SectionRequest::Occupy, 0, 0, 0);
    UstSekz(1, SectionRequest::Release, 0, 0, 0);
    EXPECT_EQ(CommonText(), "00-");
}

TEST_F(SwitchGroupTest, GroupSectionWithoutSwitchStopsTheClock) {
    // SetUp gives switches to sections 1 to 3, so section 4 has none and the group cannot be
    // painted.
    Gr_Str.push_back({1, 1, 4, 0});
    Timer1_Enabled = true;
    UstSekz(1, SectionRequest::Occupy, 0, 0, 0);
    EXPECT_FALSE(Timer1_Enabled);
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[1].box.caption, "Ошибка данных");
    EXPECT_EQ(msgs.shown[1].box.text, "В блоке Data_Gr_Str секция №0004h не относится к стрелке");
    EXPECT_EQ(CommonText(), "---");
}

}  // namespace
}  // namespace dnc

namespace dnc {
namespace {

// The test layout with its lamps placed on a small picture: section 3 shows lamp 18 (Data_Sekz),
// track 1 lamp 16, the haul 4, 5 lamps 21, 22 and arrows 23, 24 (direction 0).
TEST_F(LampTest, FixtureSectionsPaintTheirPixels) {
    ASSERT_TRUE(test::LoadText(test::FixtureText(), msgs));
    platform::Bitmap h = TestCanvas(200, 40);
    Canvas_mnem = &h;
    const uint32_t lampDigits[] = {16, 18, 21, 22, 23, 24};
    // Lamps 12 wide stand 20 apart, from x 10 to 110, so none overlaps its neighbour on the 200
    // wide canvas.
    for (size_t i = 0; i < 6; ++i) PlaceLamp(h, lampDigits[i], uint16_t(10 + 20 * i), 10, 12);
    auto px = [&](uint32_t l) { return h.index(Lamp.Rec(l).f_x + 5, Lamp.Rec(l).f_y + 1); };
    UstSekz(3, SectionRequest::Lock, 1, 0, 0);
    EXPECT_EQ(px(18), slot::Yellow);
    UstSekz(1, SectionRequest::Occupy, 1, 0, 0);
    EXPECT_EQ(px(16), slot::Red);
    UstSekz(4, SectionRequest::Occupy, 0, 0, 0);
    EXPECT_EQ(px(21), slot::Red);
    EXPECT_EQ(px(22), slot::Grey);
    EXPECT_EQ(px(23), slot::Red);
    EXPECT_EQ(px(24), slot::Red);
    UstSekz(4, SectionRequest::Release, 0, 0, 0);
    EXPECT_EQ(px(21), slot::Grey);
    // Arrows turn grey because section 5, the other half of the haul, was never occupied.
    EXPECT_EQ(px(23), slot::Grey);
    UstSekz(3, SectionRequest::Release, 1, 0, 0);
    EXPECT_EQ(px(18), slot::Grey);
    EXPECT_TRUE(msgs.shown.empty());
}

}  // namespace
}  // namespace dnc
