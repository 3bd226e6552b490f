// Departure decisions, reception tracks and free tracks on the built-in line.
#include "traffic/departure.h"

#include <gtest/gtest.h>

#include <set>

#include "core/layout.h"
#include "core/topology.h"
#include "platform/system.h"
#include "support/builtin_traffic.h"
#include "traffic/dispatch_checks.h"
#include "core/zadan_dsp.h"

namespace dnc {
namespace {

constexpr uint8_t Freight = Kody_Vid_Poezd::Freight;
constexpr uint8_t Pass = Kody_Vid_Poezd::Pass;

class Departure : public test::BuiltinTrafficTest {};

TEST_F(Departure, FreeTracksOnlyOnTheBuiltInLine) {
    ASSERT_GT(VichSvobPut(52, Freight, 0, 0, 0, 1), 0);
    for (int32_t var : {0, 2}) {
        Var_Dannyh = var;
        for (uint8_t code : {41, 46, 52, 53, 54})
            for (uint8_t M : {0, 1}) EXPECT_EQ(VichSvobPut(code, Freight, 0, 0, 0, M), 0) << var;
    }
}

TEST_F(Departure, TracksOf52NamedByItsTasksAreNotOffered) {
    // Freight, preference 0: the kind-1 tracks 3, 4, 101, 102; passenger: tracks 1 and 2.
    EXPECT_EQ(VichSvobPut(52, Freight, 1, 0, 0, 1), 4);
    EXPECT_EQ(VichSvobPut(52, Pass, 1, 0, 0, 1), 2);
    Zadan_DSP.GetItem(0).f_put = 101;
    Zadan_DSP.GetItem(1).f_put = 3;
    EXPECT_EQ(VichSvobPut(52, Freight, 1, 0, 0, 1), 2);
    EXPECT_EQ(VichSvobPut(52, Pass, 1, 0, 0, 1), 2);
    Zadan_DSP.GetItem(2).f_put = 102;  // above 100: track 1 goes as well
    EXPECT_EQ(VichSvobPut(52, Freight, 1, 0, 0, 1), 1);
    EXPECT_EQ(VichSvobPut(52, Pass, 1, 0, 0, 0), 2);
    EXPECT_EQ(VichSvobPut(52, Pass, 1, 0, 0, 1), 1);
}

TEST_F(Departure, FreightTakesAPassengerTrackOnlyWithPreference1OrInThePass2) {
    // 52's track 1 is of kind 3.
    EXPECT_EQ(VichSvobPut(52, Freight, 1, 0, 1, 1), 5);
    for (uint16_t s : {3, 4, 11, 12}) Train(s, 1, Freight, 52, 100);
    EXPECT_EQ(VichSvobPut(52, Freight, 1, 0, 0, 1), 1);  // the second pass
    EXPECT_EQ(VichSvobPut(52, Freight, 1, 0, 0, 0), 1);
    Train(1, 1, Pass, 52, 41);
    EXPECT_EQ(VichSvobPut(52, Freight, 1, 0, 0, 0), 0);
}

TEST_F(Departure, ChoiceBetweenTracks1And3At46) {
    // Class 3 (branch trains) leaves 1, 3, 5, 7; with 5 and 7 taken the candidates are {1, 3}.
    Train(191, 0, Freight, 41, 54);
    Train(192, 0, Freight, 41, 54);
    for (int seed = 0; seed < 20; ++seed) {
        platform::SeedRandom(static_cast<uint64_t>(seed));
        EXPECT_EQ(VichSvobPut(46, Freight, 0, 3, 1, 0), 1);
        EXPECT_EQ(VichSvobPut(46, Freight, 0, 3, 2, 0), 3);
    }
    // Preference 0 draws among the candidates, the same way for the same seed.
    std::set<int> seen;
    for (int seed = 0; seed < 40; ++seed) {
        platform::SeedRandom(static_cast<uint64_t>(seed));
        const uint8_t a = VichSvobPut(46, Freight, 0, 3, 0, 0);
        platform::SeedRandom(static_cast<uint64_t>(seed));
        EXPECT_EQ(VichSvobPut(46, Freight, 0, 3, 0, 0), a);
        seen.insert(a);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 3}));
    // Odd branch trains prefer 3.
    EXPECT_EQ(VichSvobPut(46, Freight, 1, 3, 1, 0), 3);
}

TEST_F(Departure, CountingTakesATrackHeldOnlyByAConsist) {
    // A consist without its locomotive on 53's track 1 (322).
    TRec_Poezd& c = Train(322, 1, Freight, 54, 100);
    c.f_vid = Kody_Vid_Poezd::NoLocomotive + Freight;
    EXPECT_EQ(VichSvobPut(53, Freight, 1, 0, 1, 1), 2);
    EXPECT_EQ(VichSvobPut(53, Freight, 1, 0, 1, 2), 2);  // any mode but 0 counts
    EXPECT_EQ(VichSvobPut(53, Freight, 1, 0, 1, 0), 2);  // the choice takes only the free track 2
}

TEST_F(Departure, TrainAtATrackAndTrainBeingSent) {
    Train(322, 1, Freight, 54, 100);
    EXPECT_EQ(VichSekzPoezdaNaPuti(322, 1), 322);
    EXPECT_EQ(VichSekzPoezdaNaPuti(322, 0), 0);
    EXPECT_EQ(VichSekzOtprPoezda(322, 1), 0);
    // Its exit signal 641 open: the train is being sent.
    Lamp.Rec(NomLampSvetofor(322, 0, 1)).f_zvet = 3;
    EXPECT_EQ(VichSekzPoezdaNaPuti(322, 1), 0);
    EXPECT_EQ(VichSekzOtprPoezda(322, 1), 322);
    // A route locked onto track 2 for a train still two haul sections out; three is too far.
    Lock(321, 1);
    Lock(319, 1);
    Lock(320, 1);
    Lock(374, 1);
    Train(373, 1, Freight, 54, 100);
    EXPECT_EQ(VichSekzPoezdaNaPuti(321, 1), 373);
    Sekziya.Rec(373).f_sost = SectionState::Locked;
    Poezd.GetItem(1).f_sek_gol = 372;
    Occupy(372, 1);
    EXPECT_EQ(VichSekzPoezdaNaPuti(321, 1), 0);
}

TEST_F(Departure, DecisionForAnOddTrainAt53) {
    Peregon.Rec(12).f_napr = 1;
    Train(322, 1, Freight, 54, 100, 2203);
    EXPECT_EQ(VichVozmOtprPoezda(53, 322, 1), DepartureDecision::Now);
    Poezd.GetItem(0).f_st_form = 53;  // formed here: it may leave only toward its destination
    EXPECT_EQ(VichVozmOtprPoezda(53, 322, 0), DepartureDecision::Never);
    EXPECT_EQ(VichVozmOtprPoezda(53, 322, 1), DepartureDecision::Now);
    Poezd.GetItem(0).f_st_form = 54;
    Peregon.Rec(12).f_zanyat = 1;  // another departure has taken haul 12
    EXPECT_EQ(VichVozmOtprPoezda(53, 322, 1), DepartureDecision::Never);
    Peregon.Rec(12).f_zanyat = 0;
    Poezd.GetItem(0).f_treb_stoyanka = 60;  // a required stop pending
    EXPECT_EQ(VichVozmOtprPoezda(53, 322, 1), DepartureDecision::Never);
    Poezd.GetItem(0).f_treb_stoyanka = 0;
    Poezd.GetItem(0).f_st_nazn = 53;  // at its destination
    EXPECT_EQ(VichVozmOtprPoezda(53, 322, 1), DepartureDecision::Never);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Departure, AStationBeyondTheLineIsNotAskedForItsConditions) {
    // Asked toward 54 for a train bound the other way: the station after 54 is the approach 55.
    Train(322, 1, Freight, 54, 100, 2203);
    VichVozmOtprPoezda(53, 322, 0);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Departure, TheTrainAheadOverTheSameExitAt53) {
    Peregon.Rec(12).f_napr = 1;
    // The train ahead has its head on 325 and its tail still on track 1.
    Train(325, 1, Freight, 54, 100, 2201);
    Occupy(323, 1);
    Occupy(324, 1);
    Occupy(322, 1);
    Train(321, 1, Freight, 54, 100, 2203);
    EXPECT_EQ(VichVozmOtprPoezda(53, 321, 1), DepartureDecision::LaterRoute);
    // Only the exit taken, by a train that is not ours to follow: not now, for another reason.
    Sekziya.Rec(322).f_sost = SectionState::Free;
    EXPECT_EQ(VichVozmOtprPoezda(53, 321, 1), DepartureDecision::Later);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Departure, DecisionForTheHeadOfQueue5) {
    TRec_Poezd_Ochered& q = Queued(kQueueOf54, Freight, 0, 0, 70, 100);
    EXPECT_EQ(VichVozmOtprPoezda(kApproachOf54, 0, 1, &q), DepartureDecision::Now);
    // Two even trains at 54 and a third coming over haul 13: no room for an odd one.
    Peregon.Rec(13).f_napr = 0;
    Train(360, 0, Freight, 41, 70);
    Train(375, 0, Freight, 41, 70);
    Train(376, 0, Freight, 41, 70);
    EXPECT_EQ(VichVozmOtprPoezda(kApproachOf54, 0, 1, &Ochered_Form[kQueueOf54].GetItem(0)),
              DepartureDecision::Never);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Departure, DecisionForAnEvenTrainAt54) {
    Train(375, 0, Freight, 41, 70, 2202);
    EXPECT_EQ(VichVozmOtprPoezda(54, 375, 0), DepartureDecision::Now);
    Occupy(233, 0);  // the exit beyond 54 is taken
    EXPECT_EQ(VichVozmOtprPoezda(54, 375, 0), DepartureDecision::Later);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Departure, ReceptionSearchDepth) {
    Peregon.Rec(13).f_napr = 1;
    Peregon.Rec(12).f_napr = 1;
    // At 53 from haul 13 the train may be three sections out (374, 373, 372).
    Train(372, 1, Freight, 54, 100, 2203);
    EXPECT_EQ(VichPutPriema(53, 374, 1), 1);
    Sekziya.Rec(372).f_sost = SectionState::Free;
    Poezd.GetItem(0).f_sek_gol = 371;
    Occupy(371, 1);
    EXPECT_EQ(VichPutPriema(53, 374, 1), 0);
    // At 52 from haul 1 only two (20, 21).
    Peregon.Rec(1).f_napr = 0;
    TRec_Poezd& p = Train(21, 0, Freight, 41, 52, 2202);
    const uint8_t t = VichPutPriema(52, 20, 0);
    EXPECT_TRUE(t == 3 || t == 4 || t == 101 || t == 102) << int(t);
    Sekziya.Rec(21).f_sost = SectionState::Free;
    p.f_sek_gol = 22;
    Occupy(22, 0);
    EXPECT_EQ(VichPutPriema(52, 20, 0), 0);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

}  // namespace
}  // namespace dnc
