// The capacity conditions and departure checks on the built-in line, with trains placed by hand.
#include "traffic/dispatch_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/clock.h"
#include "core/layout.h"
#include "support/builtin_traffic.h"
#include "support/model_builder.h"
#include "traffic/departure.h"
#include "core/zadan_dsp.h"

namespace dnc {
namespace {


constexpr uint8_t Freight = Kody_Vid_Poezd::Freight;
constexpr uint8_t Pass = Kody_Vid_Poezd::Pass;

class DispatchChecks : public test::BuiltinTrafficTest {
protected:
    // Odd and even trains standing at 52: three from 51 on tracks 1..3, four bound away on 4 and
    // the north park; section 15 (the set-out lead, listed as a track of 52) may hold one more.
    void TrainsAt52(bool on_15) {
        for (uint16_t s : {1, 2, 3}) Train(s, 0, Freight, 41, 52);
        for (uint16_t s : {4, 11, 12, 13}) Train(s, 1, Freight, 52, 100);
        if (on_15) Train(15, 1, Freight, 52, 100);
    }
};

TEST_F(DispatchChecks, CapacityCodesAt52) {
    struct Case {
        const char* what;
        bool on_15;
        uint8_t k;
        int32_t m;
        int32_t want;
    };
    // A = 3 (C0 = 3), B = 4 or 5 (C1 the same), N = 8: the kind-6 lead on 15 counts as a track.
    for (Case c : {Case{"approaching odd trains only on hauls", false, 11, 0, 0},
                   Case{"A + B = N needs the lead", false, 2, 0, 0},
                   Case{"A + B = N with the lead", true, 2, 0, 1},
                   Case{"k 0: X0 = 5 >= B = 5", true, 0, 0, 1},
                   Case{"k 1: X1 = 3 >= A = 3", true, 1, 5, 1},
                   Case{"k 4: X1 >= A", true, 4, 0, 1},
                   Case{"k 6: A + 1 < N", true, 6, 0, 1},
                   Case{"k 7: B + 1 = 6 < 8", true, 7, 0, 1},
                   Case{"k 8: m + A + B - N", true, 8, 2, 2},
                   Case{"k 9: never below 0", true, 9, 0, 0},
                   Case{"k 9: m + A + B - N", false, 9, 3, 2}}) {
        SCOPED_TRACE(c.what);
        Reload();
        TrainsAt52(c.on_15);
        EXPECT_EQ(VichVozmOtprSostNaSt_u1(52, c.k, c.m, 41, 52), c.want);
        EXPECT_TRUE(msgs.shown.empty()) << shown();
    }
}

TEST_F(DispatchChecks, UnknownCodeOrStationIsAnInternalErrorAnswering0) {
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(52, 3, 0, 0, 0), 0);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Программная ошибка!");
    EXPECT_EQ(msgs.last().box.text.rfind("п/п VichVozmOtprSostNaSt_u1 - не прописаны условия для кода 3 "
                                         "станции Нижневартовск-I", 0),
              0u)
        << msgs.last().box.text;
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(86, 0, 0, 0, 0), 0);
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.last().box.text.rfind("п/п VichVozmOtprSostNaSt_u1 - не прописаны условия для станции 86", 0),
              0u);
}

TEST_F(DispatchChecks, TrackSetsOf46DependOnTheBranch) {
    // Odd trains from the branch on 1 and 5, an even main-line train on 8.
    Train(189, 1, Freight, 54, 100);
    Train(191, 1, Freight, 54, 100);
    Train(185, 0, Freight, 41, 52);
    struct Case {
        uint8_t k, a;
        int32_t want;
    };
    // Branch (a = 54): tracks 1, 5, 3, 7, N = 4, B = 2: B + 1 < 4. Main line: tracks 8, 6, 4, 2, 1,
    // N = 5, A = 1, B = 1.
    for (Case c : {Case{7, 54, 1}, Case{2, 54, 0}, Case{6, 0, 1}, Case{7, 0, 1}, Case{2, 0, 0}})
        EXPECT_EQ(VichVozmOtprSostNaSt_u1(46, c.k, 0, c.a, 0), c.want) << int(c.k) << " " << int(c.a);
    Train(190, 1, Freight, 54, 100);  // a third branch train on track 3: B + 1 = 4, not below 4
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(46, 7, 0, 54, 0), 0);
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(46, 7, 0, 0, 0), 1);  // track 3 is not a main-line track
}

TEST_F(DispatchChecks, ALockedTrackCountsTheTrainReceivedOverIt) {
    // A reception route 193 -> 204 -> track 2 locked for an even train still on haul 7.
    Lock(188, 0);
    Lock(204, 0);
    Lock(193, 0);
    Train(218, 0, Freight, 41, 52);
    // N = 5; the train counts once on haul 7 (A) and once through the route (A, C0): A = 2.
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(46, 2, 0, 0, 0), 0);
    Train(189, 1, Freight, 54, 41);  // B = 1 on track 1
    // X0 = 5 - 1 = 4 >= B = 1: m + A + B - N = m + 2 + 1 - 5.
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(46, 8, 2, 0, 0), 0);
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(46, 8, 3, 0, 0), 1);
    // Without the train on the haul the route alone counts in C0, not in A: m + 0 + 1 - 5.
    Sekziya.Rec(218).f_sost = SectionState::Free;
    Poezd.Remove(0);
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(46, 8, 4, 0, 0), 0);
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(46, 8, 5, 0, 0), 1);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(DispatchChecks, Station53) {
    Train(322, 1, Freight, 54, 100);  // track 1, odd
    Train(321, 0, Freight, 41, 54);   // track 2, even
    // k 1 with an empty haul 13 and one train each way: 0 at once.
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(53, 1, 0, 0, 0), 0);
    // A train on haul 13 heading for 53: the haul counts in B; X1 = 1 >= A = 1.
    Peregon.Rec(13).f_napr = 1;
    Train(360, 1, Freight, 54, 100);
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(53, 1, 0, 0, 0), 1);
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(53, 11, 0, 0, 0), 1);  // only the haul: tracks not counted
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(53, 10, 0, 0, 0), 0);
    // A route task toward 53 at 46 (record 8) counts as an even train.
    TRec_Zadan_DSP& z = Zadan_DSP.GetItem(8);
    z.f_vid = Kody_Vid_Zadan::Route;
    z.f_napr_poezd = 0;
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(53, 10, 0, 0, 0), 1);
}

TEST_F(DispatchChecks, Station54CountsQueue5WhileItsHeadsAreDueWithin25Minutes) {
    Queued(kQueueOf54, Freight, 10, 5);  // 15
    Queued(kQueueOf54, Freight, 20, 4);  // 24
    Queued(kQueueOf54, Freight, 20, 5);  // 25: the count stops here
    Queued(kQueueOf54, Freight, 1, 0);
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(54, 11, 0, 0, 0), 2);
    Train(232, 1, Freight, 100, 41);
    Train(233, 0, Freight, 41, 70);  // even: not counted
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(54, 11, 0, 0, 0), 3);
    // Tracks 2, 1, 3, N = 3: one odd train on track 1 gives B = 4; k 7 is B + 1 < 3.
    Train(375, 1, Freight, 70, 100);
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(54, 7, 0, 0, 0), 0);
    EXPECT_EQ(VichVozmOtprSostNaSt_u1(54, 6, 0, 0, 0), 1);
}

TEST_F(DispatchChecks, NextStationAndDepartureHaul) {
    struct Case {
        uint8_t code, direction, destination;
        uint8_t next;
    };
    for (Case c : {Case{46, 0, 54, 53}, Case{52, 0, 100, 0}, Case{53, 1, 100, 46}, Case{41, 1, 100, 0},
                   Case{47, 0, 52, 48}, Case{47, 0, 47, 0}, Case{54, 0, 70, 55}})
        EXPECT_EQ(SledStVNapr(c.code, c.direction, c.destination), c.next) << int(c.code);
    TRec_Poezd p;
    p.f_napr = 0;
    p.f_st_nazn = 54;
    EXPECT_EQ(VichPerOtpr(p, 46), 12);  // throat 8 (53..84)
    EXPECT_EQ(VichSledStPoezda(p, 46), 0);
    p.f_st_nazn = 52;
    EXPECT_EQ(VichPerOtpr(p, 46), 6);  // throat 7 (47..52)
    EXPECT_EQ(VichSledStPoezda(p, 46), 47);
    EXPECT_EQ(VichPerOtpr(p, 52), 0);  // the line's end
    EXPECT_EQ(VichPerOtpr(p, 51), 1);  // the first haul on the side of 52
    p.f_napr = 1;
    p.f_st_nazn = 100;
    EXPECT_EQ(VichPerOtpr(p, 53), 12);
    EXPECT_EQ(VichPerOtpr(p, 54), 13);
    EXPECT_EQ(VichPerOtpr(p, 41), 0);
    EXPECT_EQ(VichPerOtpr(p, 46), 7);
}

TEST_F(DispatchChecks, ArrivalFromAHaul) {
    // Haul 12 (46 - 53), 250000 dm and 25 minutes, arrow 0: a passenger train 2 sections in.
    TRec_Peregon& h = Peregon.Rec(12);
    h.f_napr = 0;
    EXPECT_EQ(VichVremPribSPer(12, 1, 1), NoEvent);  // the arrow points the other way
    EXPECT_EQ(VichVremPribSPer(12, 0, 1), NoEvent);  // nobody on it
    TRec_Poezd& p = Train(349, 0, Pass, 41, 54, 601);
    p.f_rasst_gol = Sekziya.Rec(349).f_dlina_pr;  // just entered 349
    const int64_t behind = Sekziya.Rec(350).f_dlina_pr;
    const double want = std::nearbyint((250000.0 - static_cast<double>(behind)) * 25 / 250000.0);
    EXPECT_EQ(VichVremPribSPer(12, 0, 1), static_cast<uint16_t>(want));
    EXPECT_EQ(VichVremPribSPer(12, 0, 0), NoEvent);  // not of the class
    Lock(350, 0);  // the far end locked: a train is about to enter
    EXPECT_EQ(VichVremPribSPer(12, 0, 0), 27);
}

TEST_F(DispatchChecks, BanOnOddDeparturesFrom54) {
    Train(375, 1, Pass, 54, 100, 602);
    Zapret_Pok = 1;
    EXPECT_EQ(VichVremDoSobyt(54, 255, 1, 0), NoEvent);
}

TEST_F(DispatchChecks, RequiredStopDecidesWhoGoesFirst) {
    // At 52 (8 tracks): passenger trains standing with a required stop, all facing odd.
    TRec_Poezd& a = Train(1, 1, Pass, 52, 41, 601);
    a.f_treb_stoyanka = 600;  // 10 minutes, 5 stood
    a.f_stoyanka = 300;
    TRec_Poezd& b = Train(2, 1, Pass, 52, 41, 603);
    b.f_treb_stoyanka = 600;
    b.f_stoyanka = 300;
    EXPECT_TRUE(ProvOtprRanshe(52, 1, 1));  // 5 against 5
    Poezd.GetItem(1).f_stoyanka = 360;      // the other leaves in 4
    EXPECT_FALSE(ProvOtprRanshe(52, 1, 1));
    // A freight train may not go while a passenger train of its way leaves within 15 minutes.
    Train(3, 1, Freight, 52, 100, 2001);
    EXPECT_FALSE(ProvOtprRanshe(52, 3, 1));
    Poezd.GetItem(1).f_stoyanka = 0;  // now 10 minutes; the other one 5
    EXPECT_FALSE(ProvOtprRanshe(52, 3, 1));
    Poezd.GetItem(0).f_treb_stoyanka = 1800;
    Poezd.GetItem(1).f_treb_stoyanka = 1800;  // 25 and 30 minutes
    EXPECT_TRUE(ProvOtprRanshe(52, 3, 1));
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

}  // namespace
}  // namespace dnc

namespace dnc {
namespace {

// A ring of three locked station sections with no train on it, and a haul without sections:
// every walk and every haul check ends.
class BoundedWalks : public test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        test::NewModel(3, 4, 0, 1, 1);
        test::Chain(1, 3);
        test::Link(3, 1);
        test::Put(1, 1, 1, 0, 0);
        for (uint16_t s = 1; s <= 3; ++s) {
            Sekziya.Rec(s).f_kod_stanz = 1;
            Sekziya.Rec(s).f_sost = SectionState::Locked;
        }
        Sekziya.Rec(1).f_nom_put = 1;
        TRec_Peregon& h = Peregon.Rec(1);
        h.f_sekz_perv = 65534;
        h.f_sekz_posl = 65534;
    }
};

TEST_F(BoundedWalks, ARingOfLockedSectionsHoldsNoTrain) {
    EXPECT_EQ(VichSekzPoezdaNaPuti(1, 0), 0);
    EXPECT_EQ(VichSekzPoezdaNaPuti(1, 1), 0);
    EXPECT_EQ(VichVremDoSobyt(1, 255, 0, 0), NoEvent);
    EXPECT_TRUE(msgs.shown.empty());
    // Asked for the first train where there is none: the internal error, then "it may go".
    EXPECT_TRUE(VozmOtprPervPoezd(1, 1, 0, 2));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.text.rfind("п/п VozmOtprPervPoezd - нет поезда на cекции или в очереди", 0), 0u);
}

TEST_F(BoundedWalks, AHaulWithoutSectionsHasNoArrivals) {
    for (uint8_t d : {0, 1}) {
        Peregon.Rec(1).f_napr = d;
        EXPECT_EQ(VichVremPribSPer(1, d, 0), NoEvent);
        EXPECT_EQ(VichVremPribSPer(1, d, 1), NoEvent);
        EXPECT_TRUE(ProvOtprSPer(1, 1, d));
    }
    EXPECT_TRUE(msgs.shown.empty());
}

}  // namespace
}  // namespace dnc
