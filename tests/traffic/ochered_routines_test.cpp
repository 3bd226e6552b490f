// The queue routines: insertion order and spacing, serving, holds, delays, placing the head.
#include "traffic/ochered.h"

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/layout.h"
#include "platform/system.h"
#include "support/builtin_traffic.h"
#include "core/settings.h"
#include "traffic/formation.h"
#include <cmath>

namespace dnc {
namespace {

class Queues : public test::BuiltinTrafficTest {
protected:
    // A record made by hand (the formation is not asked), inserted through Dobav.
    static bool Insert(TOchered_Form& q, uint16_t due, uint16_t hold = 0, uint16_t number = 0) {
        auto r = std::make_unique<TRec_Poezd_Ochered>();
        r->f_vid = 1;
        r->f_nomer = number;
        r->f_st_form = 100;
        return q.Dobav(number, 0, hold, due, 100, 52, 0, nullptr, std::move(r));
    }
    static std::vector<int> Dues(const TOchered_Form& q) {
        std::vector<int> v;
        for (int32_t i = 0; i < q.Count(); ++i) v.push_back(q.GetItem(i).f_vrem_do);
        return v;
    }
    // Serves the queue once at every second of one model minute.
    static void Minute(TOchered_Form& q) {
        Sek_Des = 0;
        for (int s = 0; s < 60; ++s) {
            Sekunda = static_cast<uint8_t>(s);
            q.Obr();
        }
    }
    void SetUp() override {
        BuiltinTrafficTest::SetUp();
        Nastr.SpinEdit_Sr_Opozd_Pass = 0;
        Nastr.SpinEdit_Sr_Opozd_Gruz = 0;
    }
};

TEST_F(Queues, InsertionKeepsOrderAndSpacing) {
    TOchered_Form& q = Ochered_Form[3];
    Insert(q, 30);
    Insert(q, 32);
    EXPECT_EQ(Dues(q), (std::vector<int>{30, 38}));
    EXPECT_EQ(q.GetItem(1).f_sost_zaderj, 3);
    Reload();
    TOchered_Form& r = Ochered_Form[3];
    Insert(r, 10);
    Insert(r, 30);
    Insert(r, 20);
    EXPECT_EQ(Dues(r), (std::vector<int>{10, 20, 30}));
    // Held records follow, shortest hold first.
    Insert(r, 50, 10);
    Insert(r, 50, 20);
    Insert(r, 50, 15);
    EXPECT_EQ(r.GetItem(4).f_uderj, 15);
    // Behind a head being placed: at least 8 minutes.
    Reload();
    TOchered_Form& t = Ochered_Form[3];
    Insert(t, 0);
    t.GetItem(0).f_vrem_do = QueuePlacing;
    Insert(t, 3);
    EXPECT_EQ(Dues(t), (std::vector<int>{QueuePlacing, 8}));
}

TEST_F(Queues, AQueueDoesNotGrowPast255) {
    TOchered_Form& q = Ochered_Form[3];
    for (int i = 0; i < MaxQueuedTrains; ++i) ASSERT_TRUE(Insert(q, 100));
    EXPECT_FALSE(Insert(q, 100));
    EXPECT_EQ(q.Count(), MaxQueuedTrains);
}

TEST_F(Queues, RandomDelaysAndLateness) {
    EXPECT_EQ(SluchZaderj(-5), 10);
    for (int i = 0; i < 20; ++i) {
        const int32_t d = SluchZaderj(0);
        EXPECT_TRUE(d == 10 || d == 11) << d;
        const int32_t e = SluchZaderj(300);
        EXPECT_GE(e, 10);
        EXPECT_LE(e, 10 + 16 * 16 + 1);
    }
    // 2001 is planned at 07:40 (460 minutes). Expected 1430 minutes after: 10 minutes early.
    TRec_Poezd_Ochered r;
    r.f_nomer = 2001;
    Chas = 7;
    Minuta = 40;
    r.f_vrem_do = 1430;
    EXPECT_EQ(VichOtklOtGrafika(r), -10);
    r.f_vrem_do = 13;  // 13 late rounds to 15
    EXPECT_EQ(VichOtklOtGrafika(r), 15);
    r.f_vrem_do = QueuePlacing;  // being placed: due now
    EXPECT_EQ(VichOtklOtGrafika(r), 0);
    Minuta = 0;
    r.f_vrem_do = 3000;  // folds more than once
    EXPECT_EQ(VichOtklOtGrafika(r), 5 * static_cast<int32_t>(std::nearbyint((420 + 3000 - 460 - 2880) / 5.0)));
    r.f_nomer = 2999;
    EXPECT_EQ(VichOtklOtGrafika(r), 1);
}

TEST_F(Queues, HeadIsPlacedAtDue0OrWaits8Minutes) {
    TOchered_Form& q = Ochered_Form[0];  // station 52
    ASSERT_TRUE(q.Dobav(2001, 0, 0, 2, 52, 100, 0, nullptr));
    ASSERT_EQ(q.Count(), 1);
    Minute(q);
    EXPECT_EQ(Dues(q), (std::vector<int>{1}));
    // Both leads taken: the check fails and the head waits at 8, state 3.
    Occupy(15, 1);
    Occupy(19, 1);
    Minute(q);
    EXPECT_EQ(Dues(q), (std::vector<int>{8}));
    EXPECT_EQ(q.GetItem(0).f_sost_zaderj, 3);
    Sekziya.Rec(15).f_sost = SectionState::Free;
    Sekziya.Rec(19).f_sost = SectionState::Free;
    for (int m = 0; m < 8; ++m) Minute(q);
    EXPECT_EQ(Dues(q), (std::vector<int>{0}));
    Minute(q);
    EXPECT_EQ(q.Count(), 0);
    ASSERT_EQ(Poezd.Count(), 1);
    EXPECT_EQ(Poezd.GetItem(0).f_nomer, 2001);
    EXPECT_TRUE(Poezd.GetItem(0).f_sek_gol == 15 || Poezd.GetItem(0).f_sek_gol == 19);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Queues, AFullTrainListMakesTheQueueWaitSilently) {
    while (Poezd.Count() < MaxTrains) Poezd.Add().f_vid = 1;
    TOchered_Form& q = Ochered_Form[0];
    ASSERT_TRUE(q.Dobav(2001, 0, 0, 0, 52, 100, 0, nullptr));
    Minute(q);
    EXPECT_EQ(Dues(q), (std::vector<int>{8}));
    for (int m = 0; m < 12; ++m) Minute(q);
    EXPECT_EQ(q.Count(), 1);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Queues, HoldEndsAndTheTrainGoesBackInOrder) {
    TOchered_Form& q = Ochered_Form[3];
    Insert(q, 40, 2);
    Insert(q, 20);
    Minute(q);
    EXPECT_EQ(q.GetItem(1).f_uderj, 1);
    Minute(q);
    // Unheld again with its due time of 40 (and a new serving second, which may still come in
    // this minute); the other one has counted down to 18.
    EXPECT_EQ(q.GetItem(0).f_vrem_do, 18);
    EXPECT_TRUE(q.GetItem(1).f_vrem_do == 40 || q.GetItem(1).f_vrem_do == 39) << q.GetItem(1).f_vrem_do;
    EXPECT_EQ(q.GetItem(1).f_uderj, 0);
}

TEST_F(Queues, AnOvertakableDelayIsOvertakenOnceAndServedOnce) {
    TOchered_Form& q = Ochered_Form[3];
    Insert(q, 20);
    Insert(q, 40);
    q.GetItem(0).f_vrem_zaderj = 30;
    q.GetItem(0).f_sost_zaderj = 1;
    for (TRec_Poezd_Ochered* r : {&q.GetItem(0), &q.GetItem(1)}) r->f_sek = 7;
    // Each minute the delayed one's delay runs down by exactly 1 and its due time stays; the
    // other one counts down to 20 in 20 minutes and is let past in the 21st.
    for (int m = 0; m < 20; ++m) Minute(q);
    EXPECT_EQ(q.GetItem(0).f_vrem_zaderj, 10);
    EXPECT_EQ(Dues(q), (std::vector<int>{20, 20}));
    Minute(q);
    EXPECT_EQ(q.GetItem(1).f_vrem_zaderj, 9);  // swapped behind, not served a second time
    EXPECT_EQ(q.GetItem(1).f_sost_zaderj, 1);
    EXPECT_EQ(q.GetItem(0).f_vrem_zaderj, 0);
    EXPECT_EQ(Dues(q), (std::vector<int>{20, 20}));
}

TEST_F(Queues, TrainsFormedHereGetNoRandomDelay) {
    Nastr.SpinEdit_Sr_Opozd_Gruz = 10;
    TOchered_Form& q = Ochered_Form[0];  // station 52
    auto make = [&](uint8_t form) {
        auto r = std::make_unique<TRec_Poezd_Ochered>();
        r->f_vid = 1;
        r->f_st_form = form;
        q.Dobav(0, 0, 0, 500, form, 100, 0, nullptr, std::move(r));
    };
    make(52);
    make(100);
    // With k = 1 the chance is 10 / 1440 per minute: over 2000 minutes the outsider is delayed.
    bool outsider = false;
    for (int m = 0; m < 2000 && !outsider; ++m) {
        Minute(q);
        for (int32_t i = 0; i < q.Count(); ++i) {
            const TRec_Poezd_Ochered& r = q.GetItem(i);
            EXPECT_FALSE(r.f_st_form == 52 && r.f_vrem_zaderj > 0);
            if (r.f_st_form == 100 && r.f_vrem_zaderj > 0) outsider = true;
        }
        for (int32_t i = 0; i < q.Count(); ++i) q.GetItem(i).f_vrem_do = 500;
    }
    EXPECT_TRUE(outsider);
}

TEST_F(Queues, ABoxWhileTheRecordIsMadeDoesNotMisplaceIt) {
    // Making the record for a transfer train while one exists shows the refusal box; a nested
    // tick empties the queue meanwhile. Nothing is inserted and nothing breaks.
    TRec_Poezd& t = Poezd.Add();
    t.f_vid = 1;
    t.f_nom_lok1 = 503;
    TOchered_Form& q = Ochered_Form[2];
    Insert(q, 30);
    Insert(q, 50);
    msgs.whileOpen = [&q] { q.Clear(); };
    EXPECT_FALSE(q.Dobav(0, 0, 0, 40, 41, 86, 15, nullptr));
    msgs.whileOpen = nullptr;
    EXPECT_EQ(q.Count(), 0);
    // Made outside the box, then inserted by the positions of the queue as it is now.
    Insert(q, 12);
    EXPECT_EQ(Dues(q), (std::vector<int>{12}));
}

TEST_F(Queues, UstMinVremRaisesTheFront) {
    TOchered_Form& q = Ochered_Form[5];
    Insert(q, 10);
    Insert(q, 20);
    Insert(q, 80);
    q.UstMinVrem(50);
    EXPECT_EQ(Dues(q), (std::vector<int>{50, 58, 80}));
    EXPECT_EQ(q.GetItem(1).f_sost_zaderj, 3);
    EXPECT_EQ(q.KolPoezd(0), 3);
    EXPECT_EQ(q.KolPoezd(1), 0);
    EXPECT_EQ(q.PervNeZaderj(), 0);
}

}  // namespace
}  // namespace dnc
