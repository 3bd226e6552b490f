/*
 * Checks how the layout model answers questions about a section: which one comes next, its length,
 * speed limit, signal and station track. Tests either load a ready layout text or build a small
 * model by hand, then change switch and group positions and ask again. All of it lives in global
 * tables, so a model must be built or loaded before its records are filled, and positions set in
 * one step stay in force for the next. Faults are observed through the recorded message boxes and
 * the internal error list.
 */
#include "core/topology.h"

#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/lamps.h"
#include "core/program.h"
#include "platform/messages.h"
#include "support/internal_errors.h"
#include "support/temp_dir.h"
#include "support/layout_fixture.h"
#include "support/model_builder.h"
#include "support/route_fixture.h"
#include "support/train_fixture.h"

namespace dnc {
namespace {

using TopologyTest = test::BoxedModelTest;

// The test layout: section 3 is switch 1 (plus to track 1, minus to track 2), then the haul 4, 5.
TEST_F(TopologyTest, FixtureSwitchInBothPositions) {
    ASSERT_TRUE(test::LoadText(test::FixtureText(), msgs));
    // The second argument is the direction. Direction 1 runs through the switch towards the
    // tracks, so its answer depends on the position, while direction 0 leads to section 4 either
    // way.
    EXPECT_EQ(VichSledSekz(3, 1), 1);
    EXPECT_EQ(VichDlinSekz(3), 600);
    EXPECT_EQ(VichSkor(3, 2), 222);
    EXPECT_EQ(VichSkor(3, 1), 167);
    EXPECT_EQ(VichSledSekz(3, 0), 4);
    // Position 1 is minus: the next section, the length and the speed limit all change together.
    Strelka.Rec(1).f_pol = 1;
    EXPECT_EQ(VichSledSekz(3, 1), 2);
    EXPECT_EQ(VichSledSekz(3, 0), 4);
    EXPECT_EQ(VichDlinSekz(3), 700);
    EXPECT_EQ(VichSkor(3, 2), 111);
    EXPECT_EQ(VichSledSekz(7, 0), 0);  // end of the line
    EXPECT_TRUE(internalErrors().empty());
}

TEST_F(TopologyTest, FixtureSignalOpensOnlyTowardTheSection) {
    ASSERT_TRUE(test::LoadText(test::FixtureText(), msgs));
    // The arguments are section, shunting flag and direction.
    EXPECT_EQ(NomLampSvetofor(4, 0, 1), 30);
    EXPECT_EQ(NomLampSvetofor(5, 0, 0), 31);
    EXPECT_EQ(VichZvetLampSvetofor(4, 0, 1), 0);
    // Colour 3 opens the signal for trains only and colour 4 for shunting only, so each is asked
    // about with both values of the flag.
    UstZvetLamp(30, 3);
    EXPECT_EQ(VichZvetLampSvetofor(4, 0, 1), 1);
    EXPECT_EQ(VichZvetLampSvetofor(4, 1, 1), 0);  // green is no shunting aspect
    UstZvetLamp(30, 4);
    EXPECT_EQ(Lamp.Rec(30).f_zvet, 4);
    EXPECT_EQ(VichZvetLampSvetofor(4, 1, 1), 1);
    EXPECT_EQ(VichZvetLampSvetofor(4, 0, 1), 0);
}

TEST_F(TopologyTest, SignalBehindASwitchSetAwayIsNotOpen) {
    test::NewModel(4, 10, 1);
    // 1 -> 2 (switch 1: plus 3, minus 4); 3 and 4 lead back to 2.
    test::Link(1, 2);
    // The fields start with the switch number, then the next section in plus and in minus; the
    // fourth is the signal lamp.
    Sekziya.Rec(2).f_po_napr[0] = {1, 3, 4, 0, 0};
    Sekziya.Rec(3).f_po_napr[1].f_sl_sekz_pr = 2;
    Sekziya.Rec(4).f_po_napr[1].f_sl_sekz_pr = 2;
    Sekziya.Rec(3).f_po_napr[0].f_lamp_svet = 5;
    Sekziya.Rec(2).f_po_napr[1] = {1, 1, 1, 0, 0};
    Strelka.Rec(1).f_sekz.push_back({});
    UstZvetLamp(5, 3);
    EXPECT_EQ(VichZvetLampSvetofor(3, 0, 1), 0);  // no next in direction 1 from 3's sub-record 1
    Sekziya.Rec(4).f_po_napr[0].f_lamp_svet = 6;
    UstZvetLamp(6, 3);
    Sekziya.Rec(4).f_po_napr[0].f_sl_sekz_pr = 2;
    Sekziya.Rec(2).f_po_napr[1] = {1, 3, 4, 0, 0};
    // Lamp 6 is lit green, yet the signal counts as open only if the section ahead leads back to
    // the asking one. From 4 the way goes to 2, whose direction 1 returns to 3 while the switch is
    // in plus.
    EXPECT_EQ(VichZvetLampSvetofor(4, 0, 0), 0);  // switch in plus leads 2 back to 3
    Strelka.Rec(1).f_pol = 1;
    EXPECT_EQ(VichZvetLampSvetofor(4, 0, 0), 1);
}

TEST_F(TopologyTest, SwitchGroupLeadsToTheTrackItIsSetTo) {
    test::NewModel(4, 4, 0, 0, 1);
    // Places section 3 on track 1 of station 1, and the next line puts section 4 on track 2. A
    // group position is a track number, so these records turn it into a section.
    test::Put(1, 3, 1, 0, 0);
    test::Put(1, 4, 2, 0, 0);
    // Codes from 100 name a group, 100 + index, whose position is a track number. Codes from 200
    // name a flag, 200 + index, where 0 is straight and 1 diverging. So 100 reads Pol_Gr_Str[0]
    // and 201 reads Pol_Gr_Str[1].
    Sekziya.Rec(1).f_po_napr[0] = {100, 3, 0, 0, 0};
    Sekziya.Rec(2).f_po_napr[0] = {201, 3, 4, 0, 0};
    Pol_Gr_Str = {2, 0};
    EXPECT_EQ(VichSledSekz(1, 0), 4);
    Pol_Gr_Str[0] = 1;
    EXPECT_EQ(VichSledSekz(1, 0), 3);
    EXPECT_EQ(VichSledSekz(2, 0), 3);  // flag straight
    Pol_Gr_Str[1] = 1;
    EXPECT_EQ(VichSledSekz(2, 0), 4);
    EXPECT_TRUE(internalErrors().empty());
    // Neither 0 nor 7 is a track of this station, so each call returns 0 and adds one internal
    // error.
    Pol_Gr_Str[0] = 0;
    EXPECT_EQ(VichSledSekz(1, 0), 0);
    Pol_Gr_Str[0] = 7;
    EXPECT_EQ(VichSledSekz(1, 0), 0);
    ASSERT_EQ(internalErrors().size(), 2u);
    EXPECT_EQ(internalErrors()[0], "Неверное положение группы стрелкок №0");
}

TEST_F(TopologyTest, PairedGroupsChooseTheExit) {
    test::NewModel(7, 30, 0, 0, 1);
    test::Put(1, 3, 1, 0, 0);
    test::Put(1, 4, 2, 0, 0);
    test::Put(1, 7, 5, 0, 0);
    // Changes the track that the last Put added, so it must follow the Put for section 7.
    Stanz.Rec(1).f_puti.back().f_vid = 6;  // not a station track: no paired exit
    Sekziya.Rec(3).f_po_napr[0] = {0, 1, 0, 22, 0};
    Sekziya.Rec(7).f_po_napr[0].f_sl_sekz_pr = 2;
    TRec_Data_Spar_Gr_Str g;
    g.f_kod_stanz = 1;
    g.f_napr = 0;
    g.f_sekz1 = 5;
    g.f_sekz2 = 6;
    g.f_lamp1 = 20;
    g.f_lamp2 = 21;
    g.f_gr1 = 0;
    g.f_gr2 = 1;
    Spar_Gr_Str.push_back(g);
    struct Case {
        uint8_t A, B;
        // Group 0 set to the section's track selects exit 5 and group 1 selects exit 6. For {2, 1}
        // and section 3 on track 1, only group 1 matches, giving 6. With both groups at 0 the
        // answer is also 6.
        uint16_t s, want;
    } cases[] = {
        {0, 0, 3, 6}, {1, 0, 3, 5}, {0, 2, 4, 6}, {1, 2, 3, 5}, {1, 2, 4, 6}, {2, 1, 3, 6},
        {2, 2, 3, 1},  // neither group holds track 1: the section's own next
    };
    for (const Case& c : cases) {
        Pol_Gr_Str = {c.A, c.B};
        EXPECT_EQ(VichSledSekz(c.s, 0), c.want) << int(c.A) << int(c.B) << " " << c.s;
    }
    EXPECT_EQ(VichSledSekz(7, 0), 2);
    EXPECT_EQ(VichSledSekz(3, 1), 0);  // the record is for direction 0 only
    Pol_Gr_Str = {1, 2};
    EXPECT_EQ(NomLampSvetofor(3, 0, 0), 20);
    EXPECT_EQ(NomLampSvetofor(4, 0, 0), 21);
    // The lamp falls back differently from the next section: with both groups at 0 it is the
    // section's own 22, not lamp 21 of the second exit.
    Pol_Gr_Str = {0, 0};
    EXPECT_EQ(NomLampSvetofor(3, 0, 0), 22);
}

TEST_F(TopologyTest, Variant1RulesOfTheBuiltInLine) {
    test::NewModel(320, 10);
    Var_Dannyh = 1;
    Pol_Gr_Str.assign(19, 0);
    Sekziya.Rec(310).f_po_napr[1].f_sl_sekz_pr = 309;
    Sekziya.Rec(305).f_po_napr[1].f_sl_sekz_pr = 304;
    // In variant 1 the exits of section 310 are fixed in the code by the position of group 7.
    // Position 2 has no such rule and falls back to the stored link, 309.
    const std::pair<uint8_t, uint16_t> p7[] = {{1, 314}, {3, 311}, {4, 317}, {2, 309}};
    for (auto [pol, want] : p7) {
        Pol_Gr_Str[7] = pol;
        EXPECT_EQ(VichSledSekz(310, 1), want) << int(pol);
    }
    // Group 6 at 0 sends section 305 to 310, bypassing its stored link to 304; position 1 restores
    // the link.
    EXPECT_EQ(VichSledSekz(305, 1), 310);
    Pol_Gr_Str[6] = 1;
    EXPECT_EQ(VichSledSekz(305, 1), 304);
    Sekziya.Rec(5).f_po_napr[1].f_lamp_svet = 281;
    // Variant 1 hides this signal from trains but not from shunting moves; with the variant off,
    // trains see 281 again.
    EXPECT_EQ(NomLampSvetofor(5, 0, 1), 0);
    EXPECT_EQ(NomLampSvetofor(5, 1, 1), 281);
    Var_Dannyh = 0;
    EXPECT_EQ(NomLampSvetofor(5, 0, 1), 281);
}

// Limits are stored in km/h and returned as km/h / 0.36, rounded: 80 gives 222, 60 gives 167, 40
// gives 111 and 25 gives 69. Kinds 1, 5 and 6 use the freight limit, 2 and 3 the general one.
TEST_F(TopologyTest, SpeedLimitsInDecimetresPerSecond) {
    struct Case {
        uint8_t pr, freight, nab;
        uint16_t f0, f1;
        uint8_t pol, vid;
        uint16_t want;
    } cases[] = {
        {80, 60, 40, 0, 0, 0, 2, 222}, {80, 60, 40, 0, 0, 0, 1, 167}, {80, 60, 40, 0, 0, 0, 5, 167},
        {80, 60, 40, 0, 0, 0, 6, 167}, {80, 60, 40, 0, 0, 0, 3, 222}, {80, 60, 25, 1, 0, 1, 2, 69},
        {80, 60, 25, 0, 1, 0, 2, 222}, {80, 60, 40, 1, 200, 0, 2, 111}, {80, 60, 40, 200, 0, 0, 2, 222},
    };
    for (const Case& c : cases) {
        test::NewModel(3, 1, 1);
        Pol_Gr_Str = {0};
        // Taken afresh on each pass because NewModel rebuilds the tables.
        TRec_Sekziya& s = Sekziya.Rec(2);
        s.f_skor_pr = c.pr;
        s.f_skor_pr_gruz = c.freight;
        s.f_skor_nab = c.nab;
        s.f_po_napr[0] = {c.f0, 3, 1, 0, 0};
        s.f_po_napr[1] = {c.f1, 1, 3, 0, 0};
        Strelka.Rec(1).f_pol = c.pol;
        EXPECT_EQ(VichSkor(2, c.vid), c.want) << int(c.f0) << "/" << int(c.f1) << " kind " << int(c.vid);
    }
    // A flag set diverging in direction 0 gives the diverging limit.
    Sekziya.Rec(2).f_po_napr[0].f_str = 200;
    Sekziya.Rec(2).f_po_napr[1].f_str = 0;
    // The model is still the one from the last case, with limits 80 and 40, so setting the flag
    // drops 222 to 111.
    Pol_Gr_Str[0] = 1;
    EXPECT_EQ(VichSkor(2, 2), 111);
}

// The speed look-ahead reaches sections behind a group that no route has set yet: they run at
// their straight limit, with no internal error.
TEST_F(TopologyTest, SpeedBehindAGroupNotYetSetIsTheStraightLimit) {
    test::NewModel(4, 4, 0, 0, 1);
    test::Put(1, 3, 1, 0, 0);
    test::Put(1, 4, 2, 0, 0);
    for (uint8_t napr : {0, 1}) {
        TRec_Sekziya& s = Sekziya.Rec(1);
        s.f_po_napr[0] = {0, 3, 0, 0, 0};
        s.f_po_napr[1] = {0, 3, 0, 0, 0};
        // The group sits in one direction per pass and the other keeps a plain link, so the limit
        // must be found from either side. The stored link to section 3, track 1, is the straight
        // reference.
        s.f_po_napr[napr] = {100, 3, 0, 0, 0};
        s.f_skor_pr = 80;
        s.f_skor_nab = 40;
        Pol_Gr_Str = {0, 0};
        // Position 0 is an internal error when VichSledSekz asks for the next section, but here it
        // must pass silently.
        EXPECT_EQ(VichSkor(1, 2), 222) << int(napr);
        Pol_Gr_Str[0] = 2;  // set towards track 2, off the straight reference
        EXPECT_EQ(VichSkor(1, 2), 111) << int(napr);
    }
    EXPECT_TRUE(internalErrors().empty());
}

// Tracks of 41 have no exit signal of their own: the paired groups give it. A track neither
// group serves faces the exit its next section leads to, closed, so a train received there
// stops instead of running out past no signal.
TEST_F(TopologyTest, TrackNoPairedGroupServesFacesAClosedExit) {
    ASSERT_TRUE(test::LoadRoutes(msgs, test::BuiltinText()));
    const uint16_t track101 = 301;
    struct Case {
        uint8_t river, north;  // groups 16 and 4
        uint16_t lamp;
    } cases[] = {{0, 0, 637}, {103, 0, 636}, {0, 103, 637}, {101, 0, 636}, {0, 101, 637}};
    for (const Case& c : cases) {
        // The layout is loaded once, so both groups are written on every pass. Lamp 636 goes with
        // group 16 set to track 101 and 637 with group 4 set to it; the remaining rows check the
        // fallback.
        Pol_Gr_Str[16] = c.river;
        Pol_Gr_Str[4] = c.north;
        EXPECT_EQ(NomLampSvetofor(track101, 0, 0), c.lamp) << int(c.river) << "/" << int(c.north);
        // Only rows where neither group is set to track 101 must show a closed signal.
        if (c.river != 101 && c.north != 101) {
            EXPECT_EQ(VichZvetLampSvetofor(track101, 0, 0), 0);
        }
    }
    EXPECT_TRUE(internalErrors().empty());
}

TEST_F(TopologyTest, ZeroLengthStopsTheClock) {
    test::NewModel(2, 1);
    Sekziya.Rec(2).f_dlina_pr = 0;
    // Switched on first so that the later false can only come from the length check.
    Timer1_Enabled = true;
    EXPECT_EQ(VichDlinSekz(2), 0);
    EXPECT_FALSE(Timer1_Enabled);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка!");
    EXPECT_EQ(msgs.last().box.text, "В data.dat у секции 0002h длина равна нулю");
}

TEST_F(TopologyTest, SectionZeroIsAnInternalError) {
    // Section numbers start at 1 and 0 means "none". Each routine must return 0 and log one error
    // under its own name, in the order of the calls.
    test::NewModel(1, 1);
    EXPECT_EQ(VichSledSekz(0, 0), 0);
    EXPECT_EQ(VichDlinSekz(0), 0);
    EXPECT_EQ(NomLampSvetofor(0, 0, 0), 0);
    EXPECT_EQ(VichZvetLampSvetofor(0, 0, 0), 0);
    EXPECT_EQ(VichSkor(0, 1), 0);
    EXPECT_EQ(internalErrors(), (std::vector<std::string>{
                         "п/п VichSledSekz - секция №0", "п/п VichDlinSekz - секция №0",
                         "п/п NomLampSvetofor - секция №0", "п/п VichZvetLampSvetofor - секция №0",
                         "п/п VichSkor - секция №0"}));
}


TEST_F(TopologyTest, TrackOfASectionFollowsTheLayout) {
    // Two stations; section 2 becomes a track of station 1 after a first question, then the
    // layout is built again with the same sizes and section 2 on station 2.
    test::NewModel(4, 4, 0, 0, 2);
    test::Put(1, 1, 1, 0, 1);
    // Asked before section 2 is placed, so an answer remembered from here would be wrong after the
    // Put below. The last argument selects the station code with 1 and the track number with 0.
    EXPECT_EQ(VichStanzPutPoSekz(2, 1), 0);
    test::Put(1, 2, 7, 1, 1);
    EXPECT_EQ(VichStanzPutPoSekz(2, 1), Stanz.Rec(1).f_kod);
    EXPECT_EQ(VichStanzPutPoSekz(2, 0), 7);
    test::NewModel(4, 4, 0, 0, 2);
    test::Put(1, 1, 1, 0, 1);
    test::Put(2, 2, 3, 1, 1);
    EXPECT_EQ(VichStanzPutPoSekz(2, 1), Stanz.Rec(2).f_kod);
    EXPECT_EQ(VichStanzPutPoSekz(2, 0), 3);
    // Section 4 exists but has no track, and 900 is beyond the four sections; both give 0.
    EXPECT_EQ(VichStanzPutPoSekz(4, 1), 0);
    EXPECT_EQ(VichStanzPutPoSekz(900, 1), 0);
}

}  // namespace
}  // namespace dnc
