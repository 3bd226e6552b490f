#include "traffic/speed_model.h"

#include <gtest/gtest.h>

#include "core/layout.h"
#include "core/lamps.h"
#include "platform/system.h"
#include "support/model_fixture.h"
#include "support/train_fixture.h"

namespace dnc {
namespace {

// A record with the usual dynamics of a heavy freight train.
TRec_Poezd Freight() {
    TRec_Poezd p;
    p.f_vid = 1;
    p.f_max_usk = 2;
    p.f_max_torm = 2;
    p.f_shag_usk = 2;
    p.f_shag_torm = 2;
    p.f_zapas_skor = 10;
    p.f_rejim_din = 2;
    return p;
}

TEST(SpeedMargin, GrowsWithTheLimit) {
    TRec_Poezd p = Freight();
    struct Case { int32_t v; uint16_t margin; };
    for (Case c : {Case{0, 0}, {10, 2}, {100, 6}, {212, 10}, {250, 10}, {278, 10}, {400, 10}})
        EXPECT_EQ(VichZapasSkor(p, c.v), c.margin) << c.v;
    p.f_rejim_din = 3;
    EXPECT_EQ(VichZapasSkor(p, 250), 0);
    p.f_rejim_din = 2;
    p.f_zapas_skor = 22;
    EXPECT_EQ(VichZapasSkor(p, 250), 22);
}

TEST(ForeseenSpeed, RampsTheAccelerationOut) {
    TRec_Poezd p = Freight();
    struct Case { int32_t v, a, expected; };
    for (Case c : {Case{100, 6, 100},     // 0.41, 0.21, 0.01 all round down
                   {100, 0, 100},
                   {100, 20, 109},        // 1.81 1.61 1.41 1.21 1.01 .81 .61 .41 .21 .01
                   {100, -20, 91},
                   {3, -20, 0}})          // never below standstill
        EXPECT_EQ(PrognozSkor(p, c.v, c.a), c.expected) << c.v << " " << c.a;
}

TEST(Controller, Table) {
    TRec_Poezd p = Freight();  // steps 2, largest acceleration 20, braking 20
    struct Case { int32_t v, vt, a, expected; };
    for (Case c : {Case{50, 50, 0, 0},      // at the target: stays
                   {30, 50, 0, 2},          // wants more: up by the step
                   {50, 30, 0, -2},         // wants less: down by the step
                   {30, 50, 20, 20},        // capped at 10 x largest acceleration
                   {48, 50, 10, 8},         // foreseen reaches the target: ramps out
                   {50, 40, -20, -20},      // still too fast: braking held at its cap
                   {50, 0, -4, -6},         // stopping: brakes harder
                   {40, 45, -6, -4}})       // undershoot foreseen: eases off
        EXPECT_EQ(VichUskTorm(p, c.v, c.vt, c.a), c.expected) << c.v << " " << c.vt << " " << c.a;
}

TEST(Controller, RaisesFromStandstillByItsStepUpToTheCap) {
    TRec_Poezd p = Freight();
    int32_t a = 0;
    std::vector<int32_t> seen;
    for (int i = 0; i < 12; ++i) seen.push_back(a = VichUskTorm(p, 0, 20, a));
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 20}));
}

TEST(BrakingDistance, Cases) {
    TRec_Poezd p = Freight();
    p.f_shag_torm = 2;
    p.f_max_torm = 2;
    EXPECT_EQ(VichTormPut(p, 100, 100, 0), 0);
    EXPECT_EQ(VichTormPut(p, 100, 120, 0), 0);
    // -2, -4 .. -20 and speeds 10, 10, 9, 8, 7, 6, 5, 3, 1, -1.
    EXPECT_EQ(VichTormPut(p, 10, 0, 0), 58);
    EXPECT_EQ(VichTormPut(p, 10, 0, 1), -1);
    // Braking already under way starts from the present braking.
    TRec_Poezd b = Freight();
    b.f_usk_torm = -20;
    EXPECT_LT(VichTormPut(b, 100, 0, 0), VichTormPut(p, 100, 0, 0));
    // Braking to a speed above 0 ends at it, the undershoot evened out.
    EXPECT_GE(VichTormPut(p, 200, 167, 1), 0);
    EXPECT_GT(VichTormPut(p, 200, 167, 0), 0);
}

TEST(BrakingDistance, SpeedsAboveAByteDoNotWrap) {
    TRec_Poezd p = Freight();
    const int32_t from255 = VichTormPut(p, 255, 0, 0);
    const int32_t from300 = VichTormPut(p, 300, 0, 0);  // 300 in a byte would be 44
    EXPECT_GT(from300, from255);
    EXPECT_GT(from300, 20000);
}

TEST(ZeroDynamics, EveryLoopEnds) {
    TRec_Poezd p;  // a record restored with no dynamics at all
    p.f_vid = 1;
    // As with a step of 1: 29..25 give 3 each, 24..15 give 2, 14..5 give 1.
    EXPECT_EQ(PrognozSkor(p, 50, 30), 50 + 5 * 3 + 10 * 2 + 10 * 1);
    EXPECT_GT(VichTormPut(p, 100, 0, 0), 0);
    EXPECT_EQ(VichTormPut(p, 100, 0, 1), VichTormPut(p, 100, 0, 1));
    p.f_usk_torm = -5;
    EXPECT_GE(PrognozSkor(p, 100, -5), 0);
    EXPECT_NE(VichUskTorm(p, 0, 50, 0), 0);  // it can start
}

TEST(Dynamics, ByKindAndWeight) {
    struct Case { uint8_t kind; uint16_t weight; uint8_t accel_lo, accel_hi, accel_step; };
    for (Case c : {Case{1, 1200, 3, 4, 2}, {1, 1500, 3, 4, 2}, {1, 1501, 2, 3, 2}, {1, 2000, 2, 3, 1},
                   {1, 3500, 2, 2, 1}, {1, 4001, 1, 1, 1}, {5, 130, 3, 4, 2}, {6, 500, 3, 4, 2},
                   {2, 700, 3, 4, 2}, {2, 999, 2, 3, 2}, {2, 1000, 2, 3, 1}, {2, 1800, 2, 2, 1},
                   {2, 2100, 1, 1, 1}, {3, 600, 3, 4, 2}, {4, 130, 3, 4, 2}}) {
        for (uint64_t seed : {1u, 2u, 3u, 4u}) {
            platform::SeedRandom(seed);
            TRec_Poezd p;
            p.f_vid = c.kind;
            p.f_ves = c.weight;
            UstDinamikuPoezda(p, 2);
            EXPECT_EQ(p.f_rejim_din, 2);
            EXPECT_GE(p.f_max_usk, c.accel_lo) << int(c.kind) << " " << c.weight;
            EXPECT_LE(p.f_max_usk, c.accel_hi) << int(c.kind) << " " << c.weight;
            EXPECT_EQ(p.f_shag_usk, c.accel_step) << int(c.kind) << " " << c.weight;
            EXPECT_EQ(p.f_max_torm, 2);
            EXPECT_EQ(p.f_shag_torm, 2);
        }
    }
    TRec_Poezd consist;
    consist.f_vid = 17;
    consist.f_max_usk = 9;
    UstDinamikuPoezda(consist, 2);
    EXPECT_EQ(consist.f_max_usk, 9);
    UstDinamikuPoezda(consist, 1);
    EXPECT_EQ(consist.f_rejim_din, 1);
}

TEST(Restriction, BrakeHoldOrGoOn) {
    TRec_Poezd p = Freight();
    p.f_zapas_do_ogr = 20;  // 200 dm
    struct Case { int32_t v, L, D, reason, decision; };
    for (Case c : {Case{100, 0, 500, 1, -1},      // braking distance + margin reach the stop
                   {100, 0, 100000, 0, 1},        // far away: go on
                   {100, 0, 4000, 2, 0},          // within 40 s beyond the braking point: hold
                   {50, 167, 600, 0, 1}}) {       // below the limit: nothing to do
        int32_t reason = 0, decision = 1, target = 999;
        ProvOgranichSkor(p, c.v, c.L, c.D, -1, reason, decision, target);
        EXPECT_EQ(reason, c.reason) << c.v << " " << c.L << " " << c.D;
        EXPECT_EQ(decision, c.decision) << c.v << " " << c.L << " " << c.D;
        EXPECT_EQ(target, c.decision == 1 ? 999 : c.L);
    }
}

// Zero-length sections never occur; a loop of plain sections is enough for the walks.
class LoopLine : public test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Sekziya.AddEmpty();
        for (int i = 0; i < 3; ++i) {
            TRec_Sekziya& s = Sekziya.Add();
            s.f_dlina_pr = 5000;
            s.f_skor_pr = s.f_skor_pr_gruz = 60;
        }
        // 1 -> 2 -> 3 -> 1 in direction 0, no signal anywhere, no haul.
        for (uint16_t i = 1; i <= 3; ++i) {
            Sekziya.Rec(i).f_po_napr[0].f_sl_sekz_pr = static_cast<uint16_t>(i % 3 + 1);
            Sekziya.Rec(i).f_po_napr[1].f_sl_sekz_pr = static_cast<uint16_t>((i + 1) % 3 + 1);
        }
    }
};

TEST_F(LoopLine, AspectWalkEndsWithoutASignal) {
    TRec_Poezd p = Freight();
    p.f_napr = 0;
    EXPECT_EQ(VichSvetoforVperedi(p, 1), 0);
}

TEST_F(LoopLine, ObstacleScanEndsBeyondThreeKilometres) {
    TRec_Poezd p = Freight();
    p.f_napr = 0;
    int32_t D = 1000, ind = 5, cap = 0, speed = 0, distance = 0;
    VichRasstDoPrepyat(p, 1, D, ind, cap, speed, distance);
    EXPECT_EQ(D, 31000);
    EXPECT_EQ(ind, -1);
    EXPECT_EQ(speed, 56);
    EXPECT_EQ(distance, 27000);
}

TEST_F(LoopLine, ApproachProfile) {
    TRec_Poezd& me = Poezd.Add();
    me.f_napr = 0;
    me.f_sek_gol = me.f_sek_hv = 1;
    TRec_Poezd& ahead = Poezd.Add();  // a consist on section 1 ahead of the head
    ahead.f_vid = 17;
    ahead.f_napr = 0;
    ahead.f_sek_gol = ahead.f_sek_hv = 1;
    struct Case { uint8_t kind; int32_t gap, cap, speed, distance; };
    for (Case c : {Case{5, 500, 14, 8, 400}, {5, 80, 8, 0, 80}, {5, 100, 8, 0, 100}, {5, 101, 14, 8, 1},
                   {1, 500, 14, 0, 500}, {1, 2500, 56, 14, 1500}, {5, 1000, 14, 8, 900}}) {
        me.f_vid = c.kind;
        ahead.f_rasst_hv = static_cast<uint16_t>(4000 - c.gap);  // my head 4000 dm before the end
        int32_t D = 4000, ind = -1, cap = 0, speed = 0, distance = 0;
        VichRasstDoPrepyat(me, 1, D, ind, cap, speed, distance);
        EXPECT_EQ(ind, 1) << int(c.kind) << " " << c.gap;
        EXPECT_EQ(D, c.gap);
        EXPECT_EQ(cap, c.cap) << int(c.kind) << " " << c.gap;
        EXPECT_EQ(speed, c.speed) << int(c.kind) << " " << c.gap;
        EXPECT_EQ(distance, c.distance) << int(c.kind) << " " << c.gap;
    }
}

TEST_F(LoopLine, TrainAheadBySideAndDirection) {
    TRec_Poezd& me = Poezd.Add();
    me.f_vid = 1;
    me.f_napr = 0;
    TRec_Poezd& o = Poezd.Add();
    o.f_vid = 1;
    struct Case { uint8_t direction; uint16_t head, tail, head_distance, tail_distance; int32_t D, ind; };
    // My head is 1000 dm into section 1 (4000 dm before its end).
    for (Case c : {Case{1, 1, 2, 500, 0, 0, -1},      // oncoming head 500 dm behind my head
                   {1, 1, 2, 4500, 0, 3500, 1},       // oncoming head 3500 dm ahead
                   {0, 2, 1, 0, 3800, 200, 1},        // same way, its tail 200 dm ahead
                   {0, 1, 2, 3800, 0, 1000, -1},      // same way, only its head here: not seen
                   {0, 241, 1, 0, 3800, 1000, -1}}) { // departed copies are not trains
        o.f_napr = c.direction;
        o.f_vid = c.head == 241 ? 241 : 1;
        o.f_sek_gol = c.head == 241 ? 1 : c.head;
        o.f_sek_hv = c.tail;
        o.f_rasst_gol = c.head_distance;
        o.f_rasst_hv = c.tail_distance;
        int32_t D = 4000, ind = -1;
        PoiskPoezdaVperedi(me, 1, D, ind);
        EXPECT_EQ(ind, c.ind) << int(c.direction) << " " << c.head;
        if (c.ind >= 0) EXPECT_EQ(D, c.D);
        else EXPECT_EQ(D, 4000);
    }
}

// The walk's index is kept from one walk to the next; whatever changed the list in between, the
// next walk sees the list as it stands.
TEST_F(LoopLine, WalkIndexFollowsTheListBetweenWalks) {
    TRec_Poezd& me = Poezd.Add();
    me.f_vid = 1;
    me.f_napr = 0;
    me.f_sek_gol = me.f_sek_hv = 3;
    TRec_Poezd& o = Poezd.Add();
    o.f_vid = 1;
    o.f_napr = 0;
    o.f_sek_gol = o.f_sek_hv = 1;
    o.f_rasst_hv = 3800;
    auto aheadOn = [&](uint16_t s) {
        int32_t D = 4000, ind = -1;
        PoiskPoezdaVperedi(me, s, D, ind);
        return ind;
    };
    struct Case { const char* change; uint16_t head, tail; uint8_t kind; bool by_walk; };
    for (Case c : {Case{"moved by the walk", 2, 2, 1, true},
                   {"moved between walks", 3, 3, 1, false},
                   {"departed between walks", 3, 3, 241, false},
                   {"back on the line", 1, 1, 1, false},
                   {"unchanged", 1, 1, 1, false}}) {
        Trains_By_Section.build();
        const uint16_t head = o.f_sek_gol, tail = o.f_sek_hv;
        if (c.by_walk) {
            o.f_sek_gol = c.head;
            o.f_sek_hv = c.tail;
            Trains_By_Section.moved(1, head, tail);
        }
        Trains_By_Section.clear();
        o.f_sek_gol = c.head;
        o.f_sek_hv = c.tail;
        o.f_vid = c.kind;
        Trains_By_Section.build();
        for (uint16_t s = 1; s <= 3; ++s) {
            const bool there = c.kind == 1 && s == c.tail;  // same way: its tail is what is met
            EXPECT_EQ(aheadOn(s), there ? 1 : -1) << c.change << ", section " << s;
        }
        Trains_By_Section.clear();
    }
}

// ---- The built-in line ----

using BuiltinSpeed = test::BuiltinTrainTest;

// Station 51 is index 2 of the main list; haul 1 runs 20..23 towards it in direction 1, its
// entry signal 557 stands on 23.
TEST_F(BuiltinSpeed, AspectAndObstacleWithoutRoute) {
    struct Case { uint16_t head, to_end; int32_t aspect, distance, cap; };
    for (Case c : {Case{23, 5000, 0, 5000, 167},    // 557 at stop ahead
                   {23, 800, 0, 800, 14},
                   {22, 20000, 1, 20000 + 54400, 194},  // the block ahead free, then 557: yellow
                   {21, 3000, 2, 3000 + 54400, 194}}) { // two free blocks: the haul's 70 km/h
        Poezd.Clear();
        TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = c.head, .to_end = c.to_end});
        EXPECT_EQ(VichSvetoforVperedi(p, c.head), c.aspect) << c.head;
        const ObstacleScan s = ScanFromHead(p);
        EXPECT_EQ(s.distance, c.distance) << c.head;
        EXPECT_EQ(s.train, -1);
        EXPECT_EQ(s.approach_cap, c.cap) << c.head;
        for (uint16_t k = 20; k <= 23; ++k) UstSekz(k, SectionRequest::Release, 1, 0, 0);
    }
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(BuiltinSpeed, AspectAndObstacleThroughASetRoute) {
    SetRoute(2, 11, 41);  // through 51 on track 1: 557 and 560 open
    ASSERT_EQ(Lamp.Rec(557).f_zvet, 3);
    TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = 23, .to_end = 5000});
    EXPECT_EQ(VichSvetoforVperedi(p, 23), 2);
    const ObstacleScan s = ScanFromHead(p);
    // 23, then 24, 25, 27 and haul 2's first block: past 3 km.
    EXPECT_EQ(s.distance, 5000 + 1000 + 11000 + 1000 + 54000);
    EXPECT_EQ(s.approach_cap, 194);  // 23's freight limit, 70 km/h
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(BuiltinSpeed, AspectAndObstacleThroughAReceptionRoute) {
    SetRoute(2, 11, 21);  // onto track 1 of 51: 557 opens, the exit 560 stays at stop
    ASSERT_EQ(Lamp.Rec(557).f_zvet, 3);
    TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = 23, .to_end = 5000});
    EXPECT_EQ(VichSvetoforVperedi(p, 23), 1);
    const ObstacleScan s = ScanFromHead(p);
    EXPECT_EQ(s.distance, 5000 + 1000 + 11000);  // the exit signal at 25's end
    EXPECT_EQ(s.train, -1);
    EXPECT_EQ(s.approach_cap, 194);
    EXPECT_EQ(s.target_speed, 56);
    EXPECT_EQ(s.target_distance, 17000 - 4000);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(BuiltinSpeed, TrainAheadInTheSameBlock) {
    TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = 21, .to_end = 40000});
    TRec_Poezd& q = Poezd.Add();  // the tail of another train 10000 dm ahead, on the same block
    q.f_vid = 1;
    q.f_napr = 1;
    q.f_sek_gol = q.f_sek_hv = 21;
    q.f_rasst_gol = 21240;
    q.f_rasst_hv = 30000;
    const ObstacleScan s = ScanFromHead(p);
    EXPECT_EQ(s.train, 1);
    EXPECT_EQ(s.distance, 10000);
    EXPECT_EQ(s.approach_cap, 194);  // the aspect reads the blocks ahead, both free
    EXPECT_EQ(s.target_distance, 6000);
}

TEST_F(BuiltinSpeed, StandingAtRedKeepsRequiredSpeedZero) {
    TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = 23, .to_end = 500});
    const ObstacleScan s = ScanFromHead(p);
    const SpeedDecision d = DecideSpeed(p, s.approach_cap);
    EXPECT_EQ(d.fault, SpeedDecision::Fault::None);
    EXPECT_EQ(d.aspect, 0);
    EXPECT_EQ(p.f_treb_skor, 0);
    EXPECT_EQ(p.f_skorost, 0);
    EXPECT_EQ(p.f_usk_torm, 0);
}

TEST_F(BuiltinSpeed, StartsAfterTheDelayWhenTheWayIsClear) {
    TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = 21, .to_end = 40000});
    p.f_zaderjka = 2;
    for (int i = 0; i < 2; ++i) {
        DecideSpeed(p, ScanFromHead(p).approach_cap);
        EXPECT_GT(p.f_treb_skor, 0);
        EXPECT_EQ(p.f_skorost, 0);
    }
    EXPECT_EQ(p.f_zaderjka, 0);
    int32_t max_speed = 0;
    for (int i = 0; i < 200; ++i) {
        DecideSpeed(p, ScanFromHead(p).approach_cap);
        max_speed = std::max<int32_t>(max_speed, p.f_skorost);
    }
    EXPECT_GT(max_speed, 100);
    EXPECT_LE(max_speed, 194);  // haul limit for freight, 70 km/h
}

TEST_F(BuiltinSpeed, YellowBrakesTowardsTheNextSignal) {
    // A passenger train at 200 dm/s on 22 with 557 at stop on 23: yellow until 22's end.
    for (uint16_t s = 20; s <= 23; ++s) Sekziya.Rec(s).f_skor_pr = 100;  // room above 60 km/h
    TRec_Poezd& p = test::PlaceTrain({.kind = 2, .direction = 1, .head = 22, .to_end = 50000, .length = 4000,
                                       .weight = 600, .category = 2, .speed = 200});
    // Moved by hand, as the movement will: the head runs on by the speed each second.
    int32_t at_signal = -1;
    for (int i = 0; i < 1000 && at_signal < 0; ++i) {
        ASSERT_EQ(DecideSpeed(p, ScanFromHead(p).approach_cap).fault, SpeedDecision::Fault::None);
        if (p.f_skorost >= p.f_rasst_gol) at_signal = p.f_skorost;
        else p.f_rasst_gol = static_cast<uint16_t>(p.f_rasst_gol - p.f_skorost);
    }
    EXPECT_LE(at_signal, 167);
    EXPECT_GE(at_signal, 167 - VichZapasSkor(p, 167) - 10);
}

TEST_F(BuiltinSpeed, RequiredSpeedUnderACrawlLimitIsZeroNotAWrap) {
    TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = 21, .to_end = 40000, .speed = 20});
    for (uint16_t s = 20; s <= 23; ++s) Sekziya.Rec(s).f_skor_pr_gruz = 1;  // 3 dm/s
    DecideSpeed(p, ScanFromHead(p).approach_cap);
    EXPECT_LE(p.f_treb_skor, 3);
    EXPECT_LE(p.f_skorost, 20);
}

TEST_F(BuiltinSpeed, AcceleratingBeforeABufferStopIsNoFault) {
    // 41's lead 312 ends in direction 1; a light engine accelerating 100 m before its end.
    TRec_Poezd& p = test::PlaceTrain({.kind = 4, .direction = 1, .head = 312, .to_end = 1000, .length = 360,
                                       .weight = 130, .category = 3, .speed = 100});
    p.f_usk_torm = 40;
    p.f_max_usk = 4;
    p.f_shag_usk = 1;
    const SpeedDecision d = DecideSpeed(p, ScanFromHead(p).approach_cap);
    EXPECT_EQ(d.fault, SpeedDecision::Fault::None);
    EXPECT_LT(p.f_usk_torm, 40);  // the buffer stop ahead is braked for
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(BuiltinSpeed, BrokenTailWalkIsAFault) {
    TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = 22, .to_end = 1000});
    p.f_sek_hv = 30;  // not behind the head
    const SpeedDecision d = DecideSpeed(p, 167);
    EXPECT_EQ(d.fault, SpeedDecision::Fault::TailWalk);
}

}  // namespace
}  // namespace dnc
