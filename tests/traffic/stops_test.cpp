/*
 * Drives trains that stand still: turning them round, cutting them in two, and running their stops
 * second by second until they leave or turn back. The first group works on hand-built sections of
 * 10000 dm; the second uses the built-in line and either calls StandingSecond for a single second
 * or lets TickBody run the whole model. Both share the global train list, section list, clock and
 * message log, so each fixture's SetUp must run before a train is placed. A train is then set up
 * through its record, and the results are read back from the list, because a call may add, remove
 * or shift entries.
 */
#include "traffic/stops.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/clock.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/topology.h"
#include "platform/system.h"
#include "support/model_fixture.h"
#include "support/route_fixture.h"
#include "support/train_fixture.h"
#include "traffic/consist_ops.h"
#include "core/poezd.h"

namespace dnc {
namespace {

// ---- Reversing and uncoupling on one 1000-m section ----

class OneSection : public test::ModelTest {
protected:
    // The empty record takes index 0, so the usable sections are 1 and 2. Trains stand on 1;
    // section 2 is there to give a tail somewhere else to be when a train has to span two
    // sections.
    void SetUp() override {
        ModelTest::SetUp();
        Sekziya.AddEmpty();
        Sekziya.Add().f_dlina_pr = 10000;
        Sekziya.Add().f_dlina_pr = 10000;
    }
    // Distances run from the end of the section in the direction of travel back to the point, so
    // the tail's is the head's plus the length. Callers must keep that sum within 10000: a length
    // of 8760 with the head at 500 puts the tail at 9260.
    static TRec_Poezd& train(uint16_t length, uint16_t head_distance) {
        TRec_Poezd& p = Poezd.Add();
        p.f_vid = 1;
        p.f_nomer = 2001;
        p.f_dlina = length;
        p.f_ves = 3500;
        p.f_kol_pe = 60;
        p.f_tip_lok1 = 2;
        p.f_nom_lok1 = 123;
        p.f_sek_gol = p.f_sek_hv = 1;
        p.f_rasst_gol = head_distance;
        p.f_rasst_hv = static_cast<uint16_t>(head_distance + length);
        p.f_koord = 100000;
        return p;
    }
};

// Turning round measures from the other end of the section and swaps head and tail: the old tail
// at 7000 becomes the head at 10000 - 7000 = 3000, and the old head at 1000 becomes the tail at
// 9000. The coordinate drops by the length because it belongs to the head, which is now where the
// tail was. A second turn must restore each value exactly.
TEST_F(OneSection, ReversingA600MetreTrain) {
    TRec_Poezd& p = train(6000, 1000);
    Razvorot(p, 1);
    EXPECT_EQ(p.f_napr, 1);
    EXPECT_EQ(p.f_rasst_gol, 3000);
    EXPECT_EQ(p.f_rasst_hv, 9000);
    EXPECT_EQ(p.f_koord, 100000 - 6000);
    EXPECT_EQ(p.f_tip_lok1, 2);
    EXPECT_EQ(Sekziya.Rec(1).f_napr_sost, 1);
    Razvorot(p, 1);  // and back
    EXPECT_EQ(p.f_napr, 0);
    EXPECT_EQ(p.f_rasst_gol, 1000);
    EXPECT_EQ(p.f_koord, 100000);
    EXPECT_EQ(Sekziya.Rec(1).f_napr_sost, 0);
    EXPECT_TRUE(msgs.shown.empty());
}

// With 0 as the second argument the two locomotive designations and their numbers change places;
// with 1 they stay. A record with no units has nothing between two ends, so its single designation
// must not move to the second slot.
TEST_F(OneSection, ReversingSwapsLocomotivesOnlyWhenAsked) {
    TRec_Poezd& p = train(6000, 1000);
    p.f_tip_lok2 = 50;
    Razvorot(p, 0);
    EXPECT_EQ(p.f_tip_lok1, 50);
    EXPECT_EQ(p.f_tip_lok2, 2);
    EXPECT_EQ(p.f_nom_lok2, 123);
    TRec_Poezd& l = train(180, 1000);  // a locomotive alone keeps its designation
    l.f_kol_pe = 0;
    Razvorot(l, 0);
    EXPECT_EQ(l.f_tip_lok1, 2);
}

// The refusal has to come before any field is touched, hence the check that the direction is still
// 0 after the dialog.
TEST_F(OneSection, ReversingAMovingTrainIsAnInternalError) {
    TRec_Poezd& p = train(6000, 1000);
    p.f_skorost = 5;
    Razvorot(p, 1);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.shown[0].dialog);
    EXPECT_EQ(msgs.shown[0].box.text,
              "п/п Razvorot - попытка развернуть состав на скорости\r\n\r\nДанные записаны в save-err.sav");
    EXPECT_EQ(p.f_napr, 0);
}

// No units and end 0 cut off just the head locomotive, 360 long for type 2. It keeps the old head
// position and coordinate, while the rest begins 360 further back, loses its locomotive type and
// becomes kind 17. The remainder stays at its index and the cut part is appended.
TEST_F(OneSection, UncouplingTheLocomotiveAlone) {
    TRec_Poezd& p = train(8760, 500);
    Otcepka(p, 0, 0);
    ASSERT_EQ(Poezd.Count(), 2);
    const TRec_Poezd& t = Poezd.GetItem(0);
    const TRec_Poezd& l = Poezd.GetItem(1);
    EXPECT_EQ(t.f_vid, 17);
    EXPECT_EQ(t.f_dlina, 8760 - 360);
    EXPECT_EQ(t.f_rasst_gol, 500 + 360);
    EXPECT_EQ(t.f_koord, 100000 - 360);
    EXPECT_EQ(t.f_tip_lok1, 0);
    EXPECT_EQ(t.f_ves, 3500);
    EXPECT_EQ(l.f_vid, 5);
    EXPECT_EQ(l.f_dlina, 360);
    EXPECT_EQ(l.f_ves, 0);
    EXPECT_EQ(l.f_dop_skor, 167);
    EXPECT_EQ(l.f_kateg, 10);
    EXPECT_EQ(l.f_tip_lok1, 2);
    EXPECT_EQ(l.f_nom_lok1, 123);
    EXPECT_EQ(l.f_rasst_gol, 500);
    EXPECT_EQ(l.f_rasst_hv, 860);
    EXPECT_EQ(l.f_koord, 100000);
    EXPECT_EQ(l.f_faza, 5);
    EXPECT_EQ(l.f_rejim_din, 2);
    EXPECT_EQ(l.f_rezerv5, 255);
    EXPECT_TRUE(msgs.shown.empty());
}

// The cut is 180 for the type 50 locomotive plus 2 x 140 for the units, 460 in all, so the
// remaining tail moves from 9260 to 8800. The cut part faces the other way, and its head is the
// old tail: 10000 - 9260 = 740 from the opposite end. Taking 280 from a weight of 100 must stop at
// 0, not wrap in the unsigned field.
TEST_F(OneSection, UncouplingAtTheTailWithUnits) {
    TRec_Poezd& p = train(8760, 500);
    p.f_tip_lok2 = 50;
    p.f_ves = 100;  // lighter than the two units taken
    Otcepka(p, 2, 1);
    ASSERT_EQ(Poezd.Count(), 2);
    const TRec_Poezd& t = Poezd.GetItem(0);
    const TRec_Poezd& l = Poezd.GetItem(1);
    EXPECT_EQ(t.f_vid, 1);  // the head-end locomotive stays: still a train
    EXPECT_EQ(t.f_ves, 0);  // never below 0
    EXPECT_EQ(t.f_dlina, 8760 - 180 - 280);
    EXPECT_EQ(t.f_rasst_hv, 500 + 8760 - 460);
    EXPECT_EQ(l.f_napr, 1);
    EXPECT_EQ(l.f_dop_skor, 111);
    EXPECT_EQ(l.f_kol_pe, 2);
    EXPECT_EQ(l.f_ves, 280);
    EXPECT_EQ(l.f_rasst_gol, 10000 - (500 + 8760));
    EXPECT_EQ(l.f_koord, 100000 - 8760);
}

TEST_F(OneSection, UncouplingRefusals) {
    struct Case { const char* what; const char* text; };
    const Case cases[] = {
        {"moving", "п/п Otcepka - попытка расцепа поезда №2001 на скорости"},
        {"split", "п/п Otcepka - при расцепе голова и хвост состава находятся на разных секциях"},
        {"units", "п/п Otcepka - не указано количество отцепляемых ПЕ"},
        {"nolok", "п/п Otcepka - попытка отцепить вагоны без локомотива"},
        {"long", "п/п Otcepka - длина отцепа больше или равна длине состава"},
    };
    // Each case spoils one condition of an otherwise valid cut. 61 units is one more than the
    // train has, and end 1 asks for a tail locomotive that was never set. 60 units plus the
    // locomotive make 60 x 140 + 360 = 8760, the full length, which would leave nothing behind. A
    // refusal must keep both the list and the length as they were.
    for (const Case& c : cases) {
        Poezd.Clear();
        msgs.clear();
        TRec_Poezd& p = train(8760, 500);
        int32_t n = 0, end = 0;
        const std::string w = c.what;
        if (w == "moving") p.f_skorost = 3;
        if (w == "split") p.f_sek_hv = 2;
        if (w == "units") n = 61;
        if (w == "nolok") end = 1;
        if (w == "long") n = 60;
        Otcepka(p, n, end);
        ASSERT_FALSE(msgs.shown.empty()) << w;
        EXPECT_EQ(msgs.shown.back().box.text, std::string(c.text) + "\r\n\r\nДанные записаны в save-err.sav");
        EXPECT_EQ(Poezd.Count(), 1) << w;
        EXPECT_EQ(p.f_dlina, 8760) << w;
    }
    // An unknown locomotive type: its own dialog, then the zero-length cut is refused.
    Poezd.Clear();
    msgs.clear();
    TRec_Poezd& p = train(8760, 500);
    p.f_tip_lok1 = 9;
    Otcepka(p, 0, 0);
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[0].box.text, "п/п VichDlinaITipLok - неверный тип локомотива");
    EXPECT_EQ(msgs.shown[1].box.text, "п/п Otcepka - длина отцепа равна 0\r\n\r\nДанные записаны в save-err.sav");
    EXPECT_EQ(Poezd.Count(), 1);
}

// ---- Stops on the built-in line ----

class Stops : public test::BuiltinTrainTest {
protected:
    // Delays and dwell times are drawn at random and preparation depends on the month, so the
    // seed, the hour and a winter month are fixed to make runs repeatable. Tests that need another
    // time or season override these afterwards.
    void SetUp() override {
        BuiltinTrainTest::SetUp();
        platform::SeedRandom(3);
        Chas = 10;
        Mesyaz = 1;
    }
    // Runs the model for at most the given seconds, at ten ticks each. The condition is tested
    // before each tick, so one that already holds costs no time, and once more after the last
    // tick. A condition that is constantly false simply lets the time pass.
    template <class F>
    static bool Until(int seconds, F f) {
        for (int i = 0; i < seconds * 10; ++i) {
            if (f()) return true;
            TickBody();
        }
        return f();
    }
    // Looks the train up afresh on each use, so a check after many ticks does not depend on an old
    // reference.
    static TRec_Poezd& T(int i) { return Poezd.GetItem(i); }
    // The first second of a stop of a train placed standing.
    static TRec_Poezd& firstSecond(const test::TrainSpec& s, uint8_t k) {
        test::PlaceTrain(s);
        int32_t i = Poezd.Count() - 1;
        // The index goes in by reference and can be changed by the call, so the record is fetched
        // through it afterwards.
        StandingSecond(i, k);
        return Poezd.GetItem(i);
    }
};

// For kind 1 the time grows with length and is longest in winter: 195 s for 14000, hence 195 x
// 30000 / 14000, about 418 s, for 30000, more than a byte holds. April lies halfway between 195
// and 130. Kinds 2 and 3 get a flat 15 s. The expected values are one lower because the single
// call already counts a second off.
TEST_F(Stops, PreparationByLengthAndSeason) {
    struct Case { uint8_t kind; uint16_t length; uint8_t month; uint8_t preparation; };
    for (Case c : {Case{1, 14000, 1, 195 - 1}, {1, 14000, 7, 130 - 1}, {1, 14000, 4, 162 - 1},
                   {1, 30000, 12, 255 - 1},   // 418 s wanted: held at the byte's top
                   {2, 30000, 1, 15 - 1}, {3, 5000, 7, 15 - 1}}) {
        Poezd.Clear();
        Mesyaz = c.month;
        // A length above what a block holds is written into the record by hand.
        TRec_Poezd& q = test::PlaceTrain({.kind = c.kind, .direction = 1, .head = 21, .to_end = 1000, .length = 8000,
                                          .number = static_cast<uint16_t>(c.kind == 1 ? 2001 : 101)});
        q.f_dlina = c.length;
        q.f_rasst_hv = static_cast<uint16_t>(1000 + c.length);
        int32_t i = 0;
        StandingSecond(i, 0);
        EXPECT_EQ(Poezd.GetItem(0).f_podgot, c.preparation) << int(c.kind) << " " << c.length << " " << int(c.month);
    }
}

// Kind 1 waits longest, and longer away from a console station. For kind 6 the category decides
// and the station makes no difference. The other kinds wait 10 to 30 s at a console station and 30
// to 60 s elsewhere. The value is random, so six seeds are tried against the bounds.
TEST_F(Stops, StartUpDelayByKindAndConsoleStation) {
    // 50 is a console station (its duty officer at the console); haul 2's block 29 is none.
    ASSERT_TRUE(ConsoleStation(50));
    ASSERT_FALSE(ConsoleStation(51));
    struct Case { uint8_t kind, category; bool console; int lo, hi; };
    for (Case c : {Case{1, 0, true, 30, 60}, {1, 0, false, 60, 90}, {6, 20, true, 10, 30}, {6, 20, false, 10, 30},
                   {6, 21, true, 30, 60}, {6, 21, false, 30, 60}, {2, 2, true, 10, 30}, {2, 2, false, 30, 60},
                   {3, 2, true, 10, 30}, {4, 3, false, 30, 60}, {5, 10, true, 10, 30}, {5, 10, false, 30, 60}}) {
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            Poezd.Clear();
            // Both possible standing places are released along with emptying the list, so that a
            // section taken in the previous round does not affect the next placement.
            for (uint16_t s : {72, 29}) UstSekz(s, SectionRequest::Release, 0, 0, 0);
            platform::SeedRandom(seed);
            const uint16_t number = c.kind == 1 ? 2001 : (c.kind == 2 || c.kind == 3) ? 101 : 0;
            TRec_Poezd& p = firstSecond({.kind = c.kind, .direction = 1, .head = static_cast<uint16_t>(c.console ? 72 : 29),
                                         .to_end = 1000, .length = 1000, .weight = 500, .category = c.category, .number = number,
                                         .loco_type = static_cast<uint8_t>(c.kind == 5 ? 50 : 2)},
                                        c.console ? 50 : 0);
            EXPECT_GE(p.f_zaderjka, c.lo) << int(c.kind) << " " << int(c.category) << " " << c.console;
            EXPECT_LE(p.f_zaderjka, c.hi) << int(c.kind) << " " << int(c.category) << " " << c.console;
            EXPECT_EQ(p.f_zapas_do_ogr, 0);
        }
    }
}

// The report is not made at once: the first standing second only books its type, its station and a
// random second from 5 to 59 within the current minute.
TEST_F(Stops, ArrivalReportAtAConsoleStation) {
    TRec_Poezd& p = firstSecond({.kind = 1, .direction = 1, .head = 72, .to_end = 1000, .length = 8000}, 50);
    p.f_st_form = 52;
    EXPECT_EQ(p.f_dokl_tip, 1);
    EXPECT_EQ(p.f_dokl_st, 50);
    EXPECT_GE(p.f_dokl_sek, 5);
    EXPECT_LE(p.f_dokl_sek, 59);
    EXPECT_EQ(p.f_dokl_min, Minuta);
}

// The exit signal at stop holds the train on 25, where its run ends. The dwell is drawn between 20
// and 24 minutes. The preparation time can be checked exactly because Until returns as soon as the
// stop has counted its first second.
TEST_F(Stops, PassengerTrainWaitsItsDestinationDwell) {
    SetRoute(2, 11, 21);  // onto track 1 of 51, its exit 560 at stop
    // Train 101 ends its run at 51 here; it passes 51 in the timetable, so no stopping point.
    TRec_Poezd& p = test::PlaceTrain({.kind = 2, .direction = 1, .head = 23, .to_end = 20000, .length = 3000, .weight = 600,
                                      .category = 2, .number = 101, .speed = 150, .loco_type = 3,
                                      .coordinate = 8908500 + 20000});
    p.f_st_form = 52;
    p.f_st_nazn = 51;
    ASSERT_TRUE(Until(600, [] { return T(0).f_sek_gol == 25 && T(0).f_stoyanka > 0; })) << shown();
    EXPECT_GE(T(0).f_treb_stoyanka, 20 * 60);
    EXPECT_LE(T(0).f_treb_stoyanka, 24 * 60);
    EXPECT_EQ(T(0).f_podgot, 15 - 1);
    // Lets two minutes go by to show that the train stays put and its standing time keeps
    // counting.
    Until(120, [] { return false; });
    EXPECT_EQ(T(0).f_skorost, 0);
    EXPECT_GT(T(0).f_stoyanka, 120);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

// At 40 km/h, about 11.1 m/s, braking at 0.2 m/s^2 takes some 310 m, well inside the 1.15 km
// available. A non-zero f_rasst_ostan shows that the point has been taken; the stop itself follows
// later, so the two are awaited in turn.
TEST_F(Stops, ExtraStopAtAStationsStoppingPoint) {
    SetRoute(2, 11, 41);  // through 51: only the stop holds the train
    // The point is taken when the head enters 24, 1.15 km before it: the train comes in at
    // 40 km/h, slowly enough to brake for it at 0.2 m/s^2.
    for (uint16_t s : {23, 24}) Sekziya.Rec(s).f_skor_pr = 40;
    TRec_Poezd& p = test::PlaceTrain({.kind = 2, .direction = 1, .head = 23, .to_end = 8000, .length = 3000, .weight = 600,
                                      .category = 2, .number = 101, .speed = 100, .loco_type = 3,
                                      .coordinate = 8908500 + 8000});
    p.f_st_form = 52;
    p.f_st_nazn = 41;
    p.f_st_dop_ost = 51;
    ASSERT_TRUE(Until(600, [] { return T(0).f_rasst_ostan != 0; })) << shown();
    ASSERT_TRUE(Until(600, [] { return T(0).f_stoyanka > 0; })) << shown();
    // 51's odd stopping point: 889 km 700 m.
    EXPECT_LT(std::abs(T(0).f_koord - 8897000), 600) << T(0).f_koord;
    // The request is used up by the stop; left set, it would still ask for a stop at 51.
    EXPECT_EQ(T(0).f_st_dop_ost, 0);
    EXPECT_GT(T(0).f_treb_stoyanka, 0);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

// A work place is given in hundreds of metres and aimed at the middle of that hundred: 9000
// becomes 9000 x 1000 + 500 = 9000500 dm. Its time is in minutes, so 7 gives 420 s.
TEST_F(Stops, MaintenanceTrainWorksItsPoints) {
    // Work points at 900.05 and 898.05 km on haul 1's block 22, the train coming in direction 1.
    TRec_Poezd& p = test::PlaceTrain({.kind = 6, .direction = 1, .head = 21, .to_end = 3000, .length = 1300, .weight = 200,
                                      .category = 21, .number = 0, .speed = 100, .loco_type = 200,
                                      .coordinate = 9017300 + 3000});
    p.f_st_form = 52;
    p.f_st_nazn = 51;
    p.f_hoz_rab = std::make_unique<TRec_Poezd_Hoz_Rab>();
    p.f_hoz_rab->f_kod_stanz = 51;
    p.f_hoz_rab->f_mesto1 = 9000;
    p.f_hoz_rab->f_vrem1 = 7;
    p.f_hoz_rab->f_mesto2 = 8980;
    p.f_hoz_rab->f_vrem2 = 3;
    ASSERT_TRUE(Until(900, [] { return T(0).f_dokl_tip == 20; })) << shown();
    EXPECT_LT(std::abs(T(0).f_koord - 9000500), 500);
    EXPECT_EQ(T(0).f_treb_stoyanka, 7 * 60);
    EXPECT_GE(T(0).f_dokl_sek, 4);
    EXPECT_LE(T(0).f_dokl_sek, 29);
    // Only the point just reached is cleared; the second must survive, as it is the target once
    // the train moves on.
    EXPECT_EQ(T(0).f_hoz_rab->f_mesto1, 0);
    EXPECT_EQ(T(0).f_hoz_rab->f_mesto2, 8980);
    // The stop is ended elsewhere (the reports); done by hand here, the report then served.
    T(0).f_treb_stoyanka = 0;
    TickBody();
    Until(2, [] { return false; });
    EXPECT_EQ(T(0).f_dokl_tip, 30);
    T(0).f_dokl_tip = 0;
    ASSERT_TRUE(Until(600, [] { return T(0).f_skorost > 0; })) << shown();
    ASSERT_TRUE(Until(5, [] { return T(0).f_rasst_ostan != 0; })) << shown();
    // Coordinates fall in direction 1, so subtracting the distance still to run from the head's
    // coordinate gives the planned stopping place, here the second point.
    EXPECT_NEAR(T(0).f_koord - T(0).f_rasst_ostan, 8980500, 300);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

// The standing time of 100 s already exceeds the required 60, so a single call ends the stop and
// turns the train. Origin and destination swap, and the new head lies 11000 - 3300 = 7700 from the
// other end. The number stays with the appended copy of kind 246, while the live train goes on
// without one.
TEST_F(Stops, MaintenanceTrainTurnsBackAtItsWorkStation) {
    TRec_Poezd& p = test::PlaceTrain({.kind = 6, .direction = 1, .head = 25, .to_end = 2000, .length = 1300, .weight = 200,
                                      .category = 21, .number = 7, .loco_type = 200});
    p.f_st_form = 52;
    p.f_st_nazn = 51;
    p.f_hoz_rab = std::make_unique<TRec_Poezd_Hoz_Rab>();
    p.f_hoz_rab->f_kod_stanz = 51;
    p.f_stoyanka = 100;
    p.f_treb_stoyanka = 60;
    int32_t i = 0;
    EXPECT_TRUE(StandingSecond(i, 51));
    ASSERT_EQ(Poezd.Count(), 2);
    const TRec_Poezd& t = T(0);
    EXPECT_EQ(t.f_napr, 0);
    EXPECT_EQ(t.f_nomer, 0);
    EXPECT_EQ(t.f_nomer_str, "----");
    EXPECT_EQ(t.f_st_nazn, 52);
    EXPECT_EQ(t.f_st_form, 51);
    EXPECT_EQ(t.f_dokl_tip, 5);
    EXPECT_GE(t.f_dokl_sek, 5);
    EXPECT_EQ(t.f_rasst_gol, 11000 - (2000 + 1300));
    EXPECT_EQ(T(1).f_vid, 246);
    EXPECT_EQ(T(1).f_nomer, 7);
}

// Train 102 arrives at 52 at 9:24; the plan turns it into 101 at 11:00.
class TurnBack : public Stops {
protected:
    // Coordinates rise in direction 0, so a head 1000 dm before the section's end is 1000 below
    // the end's coordinate. A standing time of 10 s means the stop is already under way, not in
    // its first second.
    TRec_Poezd& at52() {
        TRec_Poezd& p = test::PlaceTrain({.kind = 2, .direction = 0, .head = 1, .to_end = 1000, .length = 3000, .weight = 600,
                                          .category = 2, .number = 102, .loco_type = 3, .coordinate = 9141000 - 1000});
        p.f_st_form = 41;
        p.f_st_nazn = 52;
        p.f_stoyanka = 10;
        return p;
    }
};

// At 9:30 there are 90 minutes left before 11:00. Keeping 20 of them back leaves 70 minutes, so
// the required stop becomes 10 + 4200 = 4210 s, counted from the start of the stop.
TEST_F(TurnBack, AShortRequiredStopDoesNotWrap) {
    TRec_Poezd& p = at52();
    p.f_treb_stoyanka = 0;  // cleared: 0 - 300 must not read as 65 236
    Chas = 9;
    Minuta = 30;
    int32_t i = 0;
    StandingSecond(i, 52);
    // T = 96 min, E = 6 min: the stop runs on until 20 minutes before 11:00.
    EXPECT_EQ(T(0).f_treb_stoyanka, 10 + (96 - 6 - 20) * 60);
    EXPECT_EQ(T(0).f_nomer, 102);
}

// The train keeps its index and takes the new number, direction and stations from the plan, with
// both stop counters back at 0 so that the next stop starts afresh. The old number lives on in the
// appended copy of kind 242. The call returns false here, although the train has turned.
TEST_F(TurnBack, TurnsBackUnderTheNewNumberLeavingACopy) {
    at52();
    Chas = 10;
    Minuta = 32;  // 28 minutes left
    int32_t i = 0;
    EXPECT_FALSE(StandingSecond(i, 52));
    ASSERT_EQ(Poezd.Count(), 2);
    EXPECT_EQ(T(0).f_nomer, 101);
    EXPECT_EQ(T(0).f_nomer_str, "101");
    EXPECT_EQ(T(0).f_napr, 1);
    EXPECT_EQ(T(0).f_st_form, 52);
    EXPECT_EQ(T(0).f_st_nazn, 28);
    EXPECT_EQ(T(0).f_stoyanka, 0);
    EXPECT_EQ(T(0).f_treb_stoyanka, 0);
    EXPECT_EQ(T(0).f_gid1_sost[1], 240);
    EXPECT_EQ(T(1).f_vid, 242);
    EXPECT_EQ(T(1).f_nomer, 102);
}

// Three hours before the planned arrival the wait comes to 276 - 20 = 256 minutes, or 15360 s.
// Added to 65000 that makes 80360, beyond the 16-bit field, so it has to stop at 65535.
TEST_F(TurnBack, RequiredStopIsClampedToItsField) {
    TRec_Poezd& p = at52();
    p.f_stoyanka = 65000;
    p.f_treb_stoyanka = 65100;
    Chas = 6;
    Minuta = 24;  // E = -180: T - E = 276
    int32_t i = 0;
    StandingSecond(i, 52);
    EXPECT_EQ(T(0).f_treb_stoyanka, 65535);
}

// The list is full and holds no copy that could give up its place. Losing the copy is reported,
// but the turn itself must still go through.
TEST_F(TurnBack, AFullListTurnsBackWithoutACopy) {
    for (int n = 0; n < MaxTrains - 1; ++n) Poezd.Add().f_vid = 20;  // consists, no copies
    at52();
    Chas = 10;
    Minuta = 40;
    int32_t i = Poezd.Count() - 1;
    StandingSecond(i, 52);
    EXPECT_EQ(Poezd.Count(), MaxTrains);
    EXPECT_EQ(T(i).f_nomer, 101);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].box.text, NoRoomForTrainText);
    EXPECT_FALSE(Timer1_Enabled);  // paused before the box
}

// Removing the copy at index 0 shifts the train from MaxTrains - 1 to MaxTrains - 2, and the
// caller's index has to follow or it would point at the new copy appended behind. The record
// itself keeps its address, so the reference stays valid.
TEST_F(TurnBack, ACopyEvictingAnEarlierOneMovesTheIndex) {
    Poezd.Add().f_vid = 241;  // the oldest copy, before the train
    for (int n = 0; n < MaxTrains - 2; ++n) Poezd.Add().f_vid = 20;
    TRec_Poezd& p = at52();
    Chas = 10;
    Minuta = 40;
    int32_t i = Poezd.Count() - 1;
    StandingSecond(i, 52);
    EXPECT_EQ(i, MaxTrains - 2);
    EXPECT_EQ(&Poezd.GetItem(i), &p);
    EXPECT_EQ(p.f_nomer, 101);
    EXPECT_EQ(Poezd.GetItem(Poezd.Count() - 1).f_vid, 242);
}

// The stopping place is drawn 300 to 790 dm before the section's end. With 100 dm left it is
// already passed, and 65535 is stored where the subtraction would go negative. With 5000 left the
// distance falls between 4210 and 4700.
TEST_F(Stops, StopAtOriginOnAShortRemainder) {
    TRec_Poezd& p = test::PlaceTrain({.kind = 4, .direction = 1, .head = 25, .to_end = 100, .length = 360, .weight = 130,
                                      .category = 3, .number = 4001});
    p.f_st_form = 51;
    StopAtOrigin(p);
    EXPECT_EQ(p.f_rasst_ostan, 65535);  // 30..79 m before the end lies behind the head
    p.f_rasst_ostan = 0;
    p.f_rasst_gol = 5000;
    StopAtOrigin(p);
    EXPECT_GE(p.f_rasst_ostan, 5000 - 790);
    EXPECT_LE(p.f_rasst_ostan, 5000 - 300);
    TRec_Poezd& q = test::PlaceTrain({.kind = 4, .direction = 0, .head = 1, .to_end = 5000, .length = 360, .weight = 130,
                                      .category = 3, .number = 4003});
    q.f_st_form = 52;
    StopAtOrigin(q);
    EXPECT_EQ(q.f_rasst_ostan, 0);  // track 1 of 52 is left out
}

}  // namespace
}  // namespace dnc
