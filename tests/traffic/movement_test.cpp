/*
 * Drives trains over the built-in line tick by tick and checks what the movement does to the train
 * list, sections, lamps, message boxes and the speed and traffic graphs. Tests put trains into the
 * global list Poezd, advance the model with TickBody or the Seconds and Until helpers, and read
 * the trains back by index. A reported error pauses the model, so a test that goes on after one
 * calls ActionPExecute before it ticks again. Distances are in decimetres and speeds in decimetres
 * per second, which makes one move lower the head's distance to the section end by the speed.
 */
#include "traffic/movement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/settings.h"
#include "core/clock.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "app/state_file.h"
#include "core/topology.h"
#include "graphs/gid.h"
#include "graphs/speed.h"
#include "platform/files.h"
#include "platform/system.h"
#include "support/fake_text_renderer.h"
#include "support/route_fixture.h"
#include "support/train_fixture.h"
#include "traffic/consist_ops.h"
#include "traffic/ochered.h"
#include "traffic/plan_form.h"
#include "traffic/speed_model.h"
#include "traffic/train_texts.h"

namespace dnc {
namespace {

class Movement : public test::BuiltinTrainTest {
protected:
    void SetUp() override {
        BuiltinTrainTest::SetUp();
        platform::SeedRandom(1);
        // The preparation time before a departure depends on the month, so it is fixed along with
        // the random seed; otherwise the time limits below could fail.
        Mesyaz = 6;
    }
    void TearDown() override {
        BuiltinTrainTest::TearDown();
    }
    // Runs whole model seconds.
    static void Seconds(int n) { test::Ticks(10 * n); }
    // Runs until the condition holds or the seconds run out; true when it held.
    template <class F>
    static bool Until(int seconds, F f) {
        // The condition is tested before each tick and once more after the last, so one that
        // already holds costs no model time. A limit of 300 seconds allows at most 3000 ticks.
        for (int i = 0; i < seconds * 10; ++i) {
            if (f()) return true;
            TickBody();
        }
        return f();
    }
    // Collects the texts in the order shown, so that one comparison checks wording, order and
    // number of boxes together.
    std::vector<std::string> dialogs() const {
        std::vector<std::string> v;
        for (const auto& m : msgs.shown) v.push_back(m.box.text);
        return v;
    }
    // The index is a place in the list, not an identity: when an earlier train is removed, the
    // ones behind it move down.
    static TRec_Poezd& T(int i) { return Poezd.GetItem(i); }
};

TEST_F(Movement, RunsASetRouteOccupyingAndFreeingItsSections) {
    SetRoute(2, 11, 41);  // through 51 on track 1
    // At a steady 150 dm/s the 20000 dm to the end of 22 take about 133 s, so the limit of 300 s
    // below leaves room for speed changes.
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 22, .to_end = 20000, .speed = 150});
    EXPECT_EQ(Sekziya.Rec(23).f_sost, 0);
    ASSERT_TRUE(Until(300, [] { return T(0).f_sek_gol == 23; })) << shown();
    EXPECT_EQ(Sekziya.Rec(23).f_sost, 1);
    EXPECT_EQ(Lamp.Rec(119).f_zvet, 1);  // haul 1's last block red
    // A section is released by the tail, not the head, so the checks on 22 have to wait until
    // f_sek_hv has moved on.
    ASSERT_TRUE(Until(600, [] { return T(0).f_sek_hv == 23; })) << shown();
    EXPECT_EQ(Sekziya.Rec(22).f_sost, 0);  // the tail has left it
    EXPECT_EQ(Lamp.Rec(118).f_zvet, 0);    // and its lamp is grey again
    ASSERT_TRUE(Until(900, [] { return T(0).f_sek_hv == 28; })) << shown();
    for (uint16_t s : {23, 24, 25, 27}) EXPECT_EQ(Sekziya.Rec(s).f_sost, 0) << s;
    EXPECT_EQ(Lamp.Rec(557).f_zvet, 0);
    EXPECT_GT(T(0).f_skorost, 100);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Movement, StopsAtAClosedSignalAndGoesOnWhenItOpens) {
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 22, .to_end = 20000, .speed = 150});
    // No route has been set, so the train must come to rest on 23 by itself. Both conditions are
    // needed, because the speed alone could also be zero elsewhere.
    ASSERT_TRUE(Until(900, [] { return T(0).f_sek_gol == 23 && T(0).f_skorost == 0; })) << shown();
    // Another half minute shows that the stop holds and that the standing time is counted.
    Seconds(30);
    EXPECT_EQ(T(0).f_sek_gol, 23);
    EXPECT_EQ(T(0).f_skorost, 0);
    EXPECT_LT(T(0).f_rasst_gol, 1000);  // short of 557, within its margin
    EXPECT_GT(T(0).f_stoyanka, 0);
    EXPECT_EQ(Lamp.Rec(557).f_zvet, 0);
    SetRoute(2, 11, 41);
    ASSERT_EQ(Lamp.Rec(557).f_zvet, 3);
    // Preparation of 81 s (June) and a start-up delay of 60..90 s, then it runs through.
    ASSERT_TRUE(Until(600, [] { return T(0).f_sek_gol == 24; })) << shown();
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Movement, CollisionAboveThreeKilometresAnHour) {
    // A consist on 21 and a freight train 50 dm behind its tail at 60 dm/s.
    test::PlaceTrain({.kind = 17, .direction = 1, .head = 21, .to_end = 10000, .length = 5000, .number = 0});
    TRec_Poezd& p = Poezd.Add();
    p.f_vid = 1;
    p.f_napr = 1;
    p.f_nomer = 2001;
    p.f_nomer_str = "2001";
    p.f_dlina = 8760;
    p.f_sek_gol = p.f_sek_hv = 21;
    // The consist's tail lies 10000 + 5000 = 15000 dm from the section end. One step of 60 dm from
    // 15050 would reach 14990, past that tail, and 60 dm/s is 21.6 km/h, far above the coupling
    // limit.
    p.f_rasst_gol = 15050;
    // Head and tail are on the same section, so the tail's distance to its end is the head's
    // distance plus the length.
    p.f_rasst_hv = 15050 + 8760;
    p.f_skorost = 60;
    p.f_faza = 5;
    p.f_dop_skor = Speed_100;
    UstDinamikuPoezda(p, 2);
    Seconds(3);
    ASSERT_EQ(dialogs(), std::vector<std::string>{"Столкновение поезда №2001 с другим составом на скорости больше 3 км/ч"});
    EXPECT_FALSE(Timer1_Enabled);
    EXPECT_EQ(T(1).f_skorost, 0);
    EXPECT_EQ(T(1).f_rasst_gol, 15000);  // in contact
}

TEST_F(Movement, ALocomotiveCouplesToAConsistAtCrawlSpeed) {
    test::PlaceTrain({.kind = 17, .direction = 1, .head = 21, .to_end = 10000, .length = 5000, .number = 0,
                      .loco_type = 0});
    // The gap is 5 dm and the speed 8 dm/s, which is 2.88 km/h and so just under the 3 km/h above
    // which contact counts as a collision.
    test::PlaceTrain({.kind = 5, .direction = 1, .head = 21, .to_end = 15005, .length = 180, .weight = 120,
                      .category = 10, .number = 0, .speed = 8, .loco_type = 50, .units = 0});
    Seconds(3);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    ASSERT_EQ(Poezd.Count(), 1);
    // The consist of kind 17 and the locomotive of kind 5 have become one train of kind 1 in the
    // consist's place. The locomotive came from behind, so its type goes into the second
    // locomotive field and its 180 dm extend the tail.
    EXPECT_EQ(T(0).f_vid, 1);
    EXPECT_EQ(T(0).f_dop_skor, 167);
    EXPECT_EQ(T(0).f_tip_lok2, 50);
    EXPECT_EQ(T(0).f_dlina, 5180);
    EXPECT_EQ(T(0).f_rasst_hv, 15000 + 180);
    EXPECT_GE(T(0).f_treb_stoyanka, 40 * 60);  // the re-formed train stands before it leaves
}

TEST_F(Movement, ATrainFoundFarAheadIsNotHit) {
    // A shunting locomotive 2 km behind a consist on one long block at 40 km/h.
    test::PlaceTrain({.kind = 17, .direction = 1, .head = 21, .to_end = 10000, .length = 5000, .number = 0,
                      .loco_type = 0});
    TRec_Poezd& l = test::PlaceTrain({.kind = 5, .direction = 1, .head = 21, .to_end = 35000, .length = 180,
                                       .weight = 120, .category = 10, .number = 0, .speed = 111, .loco_type = 50,
                                       .units = 0});
    l.f_rasst_ostan = 30000;
    // Success means coupling, which removes one list entry. To get there the locomotive must slow
    // from 111 dm/s to crawl speed over the 20000 dm gap, as a faster contact would raise a
    // collision box.
    ASSERT_TRUE(Until(600, [] { return Poezd.Count() == 1; })) << shown();
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    EXPECT_EQ(T(0).f_vid, 1);
}

TEST_F(Movement, DeadEndOverrunIsReportedOnceAndTheTrainStops) {
    // With 50 dm left and 100 dm covered in a second, the first move already passes the end of the
    // dead end.
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 312, .to_end = 50, .speed = 100});
    Seconds(2);
    ASSERT_EQ(dialogs(), std::vector<std::string>{"Выезд за пределы тупика поездом №2001\r\n\r\nДанные записаны в save-err.sav"});
    EXPECT_TRUE(platform::fileExists("save-err.sav"));
    EXPECT_EQ(T(0).f_skorost, 0);
    ActionPExecute();  // the trainee resumes
    Seconds(30);
    // The train still stands at the end after the model resumes, so the count shows that the
    // overrun is not reported again on later moves.
    EXPECT_EQ(msgs.shown.size(), 1u) << shown();
    EXPECT_EQ(T(0).f_sek_gol, 312);
}

TEST_F(Movement, KilometreMismatchIsReportedOnceWhileItStands) {
    Nastr.CheckBox_Dokl = false;  // the duty officer's arrival report is not what is counted here
    // The matching coordinate for a head 1000 dm short of the end is 6977800 + 1000. The extra 100
    // is the difference that the box reports.
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 301, .to_end = 1000, .coordinate = 6977800 + 1000 + 100});
    Seconds(2);
    ASSERT_EQ(dialogs(), std::vector<std::string>{"Несоответствие километража на ст. Сургут\r\nпоезд №2001, разница 100 дм"});
    ActionPExecute();
    Seconds(20);
    EXPECT_EQ(msgs.shown.size(), 1u) << shown();
}

TEST_F(Movement, ExactKilometresGiveNoReport) {
    Nastr.CheckBox_Dokl = false;  // the duty officer's arrival report is not what is counted here
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 301, .to_end = 1000, .coordinate = 6977800 + 1000});
    Seconds(60);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Movement, SpeedingIsReportedAndTheStepGoesOn) {
    // 222 dm/s is just under 80 km/h.
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 26, .to_end = 1500, .speed = 222});
    Seconds(1);
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(msgs.shown[0].box.text, "Превышение скорости больше чем на 5 км/ч. (поезд №2001)");
    // The full step is made in spite of the report: 1500 - 222 leaves 1278 dm.
    EXPECT_EQ(T(0).f_rasst_gol, 1500 - 222);
}

TEST_F(Movement, WrongLengthIsReportedOnce) {
    TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = 21, .to_end = 10000});
    // Moves the tail back by 10 dm while f_dlina stays as it was, so the two no longer agree. The
    // cast is needed because the sum is computed as an int.
    p.f_rasst_hv = static_cast<uint16_t>(p.f_rasst_hv + 10);
    Seconds(2);
    ASSERT_EQ(dialogs(), std::vector<std::string>{"Неверная длина поезда №2001"});
    ActionPExecute();
    Seconds(10);
    EXPECT_EQ(msgs.shown.size(), 1u);
}

TEST_F(Movement, TailLeavesASectionHeldByAnotherHeadOccupied) {
    // A freight train about to leave 22 behind and a locomotive's head standing on 22.
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 23, .to_end = 54000, .speed = 100});
    // Confirms that the train spans two sections. The head is 54000 dm from the end of 23, which
    // is 54400 dm long, so just 400 dm of the 8760 dm train are on it.
    ASSERT_EQ(T(0).f_sek_hv, 22);
    TRec_Poezd& q = Poezd.Add();
    q.f_vid = 17;
    q.f_napr = 0;
    q.f_sek_gol = q.f_sek_hv = 22;
    q.f_rasst_gol = 30000;
    q.f_rasst_hv = 30100;
    q.f_dlina = 100;
    ASSERT_TRUE(Until(200, [] { return T(0).f_sek_hv == 23; })) << shown();
    // A departing tail may free a section only if no other train is on it; otherwise a section
    // with a train would show as free.
    EXPECT_EQ(Sekziya.Rec(22).f_sost, 1);
}

TEST_F(Movement, TailWithoutANextSectionKeepsItsSection) {
    // The tail 100 dm before the end of 21, the head on 22; 21 then loses its way on.
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 22, .to_end = 54400 - 8660, .speed = 150});
    ASSERT_EQ(T(0).f_sek_hv, 21);
    // Cuts the link to the following section in direction 1, the way the tail would take when it
    // reaches the end of 21.
    Sekziya.Rec(21).f_po_napr[1].f_sl_sekz_pr = 0;
    Seconds(2);
    EXPECT_EQ(T(0).f_sek_hv, 21);
    // The tail had 100 dm left and the train moves at 150 dm/s. The distance has to stop at 0,
    // since 100 - 150 would wrap to a huge value in an unsigned 16-bit field.
    EXPECT_EQ(T(0).f_rasst_hv, 0);
    EXPECT_EQ(Sekziya.Rec(21).f_sost, 1);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Movement, ExitsOfTheBuiltinLine) {
    // A train queued at 54 is kept at least 50 minutes away from the one that left over 232.
    TRec_Poezd_Ochered& q5 = Ochered_Form[5].Add();
    q5.f_vid = 1;
    q5.f_vrem_do = 10;
    q5.f_sek = 59;
    // A numbered train on 52's north lead 19, an unnumbered locomotive on its south lead 15, and a
    // numbered train leaving over 232.
    test::PlaceTrain({.kind = 1, .direction = 0, .head = 19, .to_end = 5200, .length = 8760, .speed = 100});
    test::PlaceTrain({.kind = 5, .direction = 0, .head = 15, .to_end = 5100, .length = 180, .number = 0,
                      .speed = 100, .loco_type = 50, .units = 0});
    test::PlaceTrain({.kind = 1, .direction = 0, .head = 232, .to_end = 5200, .number = 2003, .speed = 100});
    Seconds(4);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    // Three trains leave but two entries remain: a numbered train is kept as a copy of kind 241,
    // while the unnumbered locomotive is dropped. That is why 2003, placed third, is now at index
    // 1.
    ASSERT_EQ(Poezd.Count(), 2);
    EXPECT_EQ(T(0).f_vid, 241);
    EXPECT_EQ(T(1).f_vid, 241);
    EXPECT_EQ(T(1).f_nomer, 2003);
    for (uint16_t s : {19, 15, 232}) EXPECT_EQ(Sekziya.Rec(s).f_sost, 0) << s;
    EXPECT_EQ(Ochered_Form[5].GetItem(0).f_vrem_do, 50);
    Seconds(10);
    EXPECT_EQ(T(0).f_sek_gol, 19);  // a copy stays where it left
}

TEST_F(Movement, DepartedCopiesAgeAndGo) {
    TRec_Poezd& c = Poezd.Add();
    c.f_vid = 241;
    c.f_faza = 3;
    // 1440 minutes are a full day, so this copy goes at the next minute while the younger one just
    // grows from 100 to 101.
    c.f_minut = 1440;
    TRec_Poezd& d = Poezd.Add();
    d.f_vid = 242;
    d.f_faza = 3;
    d.f_minut = 100;
    // 70 seconds are sure to contain a change of minute. Until stops at the removal, before a
    // second minute can be added to the remaining copy.
    ASSERT_TRUE(Until(70, [] { return Poezd.Count() == 1; }));
    EXPECT_EQ(T(0).f_vid, 242);
    EXPECT_EQ(T(0).f_minut, 101);
}

TEST_F(Movement, PhaseStaysWithinTheTenths) {
    TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = 21, .to_end = 30000});
    p.f_faza = 0;
    // Matches the starting phase, so the first difference measured is a real step.
    int before = 0;
    for (int i = 0; i < 600; ++i) {
        TickBody();
        const int f = T(0).f_faza;
        ASSERT_LE(f, 9);
        ASSERT_LE(std::abs(f - before), 3);  // 0 - 3 must not wrap to the top
        before = f;
    }
}

TEST_F(Movement, LabelAndBandsFollowListOrder) {
    test::FakeTextRenderer text;
    test::RendererScope scope(&text);
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 21, .to_end = 30000});
    Poezd.Add().f_vid = 17;  // no band
    test::PlaceTrain({.kind = 5, .direction = 0, .head = 1, .to_end = 5000, .length = 180, .weight = 120, .number = 0,
                      .loco_type = 50, .units = 0});
    // Two label colours to tell the bands apart.
    Poezd.GetItem(0).f_kateg = 4;
    Poezd.GetItem(2).f_kateg = 2;
    speedFormCreate();
    // Each band is 110 pixels high with 30 more below, so 250 pixels mean two bands. The entry of
    // kind 17 has none, and the locomotive at list index 2 is therefore drawn in band 1.
    ASSERT_EQ(Image_speed.height(), 2 * 110 + 30);
    // Ink of a colour in the label row of a band (its text begins at x = 28, y0 - 85), in the
    // picture as its readers see it.
    auto labelInk = [](int band, uint32_t colour) {
        // Labels still waiting to be drawn have to reach the picture before its pixels are
        // counted.
        FlushSpeedLabels();
        // The picture stores its own values for colours, so the colour is converted once and
        // compared in that form.
        const uint32_t v = Image_speed.valueOf(colour);
        int n = 0;
        for (int y = 110 * (band + 1) - 85; y < 110 * (band + 1) - 80; ++y)
            for (int x = 28; x < 300; ++x) n += Image_speed.value(x, y) == v;
        return n;
    };
    const uint32_t first = VichZvetPoezda(Poezd.GetItem(0)), shunting = VichZvetPoezda(Poezd.GetItem(2));
    // With equal label colours the counts below could not tell one band from the other.
    ASSERT_NE(first, shunting);
    while (Sek_Des != 9) TickBody();
    // Takes the clock from tenth 9 into a new second, so that a second's change has passed before
    // the labels are read.
    TickBody();
    EXPECT_GT(labelInk(0, first), 0);
    EXPECT_EQ(labelInk(0, shunting), 0);
    EXPECT_GT(labelInk(1, shunting), 0);
    EXPECT_EQ(labelInk(1, first), 0);
    const std::string t0 = SpeedLabelText(Poezd.GetItem(0)), t1 = SpeedLabelText(Poezd.GetItem(2));
    EXPECT_EQ(t0.rfind("   № 2001   груз   длина 876 м  вес 3500 т   скорость", 0), 0u) << t0;
    EXPECT_NE(t1.find("   ман   чет   длина 18 м"), std::string::npos) << t1;
    const std::string end = "   до остановки 0 м";
    // The start and the end of the label are compared separately, which leaves the speed between
    // them open.
    EXPECT_EQ(t0.substr(t0.size() - end.size()), end);
}

TEST_F(Movement, SpeedGraphPointsOfAMoveSecond) {
    test::FakeTextRenderer text;
    test::RendererScope scope(&text);
    // Band 0 (y0 = 110): on 21 at 140 dm/s (50 km/h) under a 70-km/h freight limit, green ahead.
    TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = 21, .to_end = 30000, .speed = 140});
    speedFormCreate();
    X_Graf_Skor = 300;
    // A train moves once a second, at the tenth set by its phase, so the loop ticks until the
    // distance changes. Twenty ticks cover two full seconds.
    for (int i = 0; i < 20 && p.f_rasst_gol == 30000; ++i) TickBody();  // up to its move second
    ASSERT_NE(p.f_rasst_gol, 30000);
    // Read after the loop, because the drawing column may have advanced from 300 while it ran.
    const int32_t x = X_Graf_Skor;
    auto at = [&](int32_t y, uint32_t colour) { return Image_speed.value(x, y) == Image_speed.valueOf(colour); };
    // 0.36 turns dm/s into km/h, and one pixel stands for one km/h: 194 gives 70, so the limit is
    // drawn at y = 110 + 10 - 70 = 50. A speed of 140 gives 50 and lies at y = 70.
    EXPECT_TRUE(at(110 + 10 - static_cast<int32_t>(std::nearbyint(194 * 0.36 + 0.01)), 0x00FFFF));  // the limit
    EXPECT_TRUE(at(110 + 10 - static_cast<int32_t>(std::nearbyint(p.f_skorost * 0.36 + 0.01)), 0xFFFFFF));
    EXPECT_TRUE(at(110 + 13, 0x00FF00));  // green: two free blocks ahead
}

TEST_F(Movement, BoxesOfTheMovementPauseFirst) {
    bool paused_at_box = true;
    // Runs while a box is open. The flag is combined with its earlier value, so one box shown with
    // the timer still running spoils the result for good.
    msgs.whileOpen = [&] { paused_at_box = paused_at_box && !Timer1_Enabled; };
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 312, .to_end = 50, .speed = 100});
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 26, .to_end = 1500, .number = 2005, .speed = 222});
    Seconds(2);
    // The flag starts as true and proves nothing unless at least one box was opened.
    EXPECT_FALSE(msgs.shown.empty());
    EXPECT_TRUE(paused_at_box);
}

TEST_F(Movement, StateFileRestoresTheTrainsAndTheyMoveOn) {
    SetRoute(2, 11, 41);
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 22, .to_end = 20000, .speed = 150});
    Seconds(20);
    Versiya = 2203;
    BuildStateImage();
    // Keeps a separate copy of the state text, so the restore does not depend on what the shared
    // buffer holds by then.
    const std::string image = Potok_Sost;
    const uint16_t head = T(0).f_sek_gol, to_end = T(0).f_rasst_gol;
    // Empties the list first, so the train found afterwards can have come from the image alone.
    Poezd.Clear();
    ASSERT_TRUE(ReadStateImage(image));
    ASSERT_EQ(Poezd.Count(), 1);
    EXPECT_EQ(T(0).f_sek_gol, head);
    EXPECT_EQ(T(0).f_rasst_gol, to_end);
    Seconds(10);
    // A changed distance shows that the restored train can still run, which equal position fields
    // would not prove.
    EXPECT_NE(T(0).f_rasst_gol, to_end);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Movement, PositionOnTheHaul) {
    TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = 21, .to_end = 27200});
    // Haul 1 in direction 1: 20 .. 23, its first section 20 of 54300 dm entered first.
    const double total = 54300.0 + 3 * 54400.0;
    // The head has covered 54300 dm of section 20 and 54400 - 27200 = 27200 dm of 21. That is
    // 81500 of 217500 dm, or 37 percent after rounding.
    EXPECT_EQ(VichPolojNaPer(p), static_cast<int32_t>(std::nearbyint((54300 + 54400 - 27200) / total * 100)));
    p.f_sek_gol = 25;
    // Section 25 is not part of the haul, so no percentage exists and -1 says so; 0 would be a
    // valid position.
    EXPECT_EQ(VichPolojNaPer(p), -1);
}

TEST_F(Movement, MidnightRotatesTheArchiveAndBlanksTheSheet) {
    ASSERT_TRUE(Form_GID.FormCreate()) << shown();
    Sohr_Razresh = 1;
    Nastr.CheckBox_Sohr_GID = true;
    Nastr.SpinEdit_Vsego_File = 3;
    // Gives each file as many letters as its number, so its content shows which file it was before
    // the rotation.
    for (int n = 1; n <= 3; ++n) platform::writeFileAtomic("GID_0" + std::to_string(n) + ".bmp", std::string(n, 'x'));
    Form_GID.Image_GID.setValue(2000, 200, 9);  // ink in the day's first part
    // Takes the blank value from an untouched pixel in the same row instead of assuming what the
    // empty sheet holds.
    const uint8_t blank = Form_GID.Image_GID.value(10, 200);
    // Sets the clock to the last tenth before midnight, so that a single tick starts the new day.
    Chas = 23; Minuta = 59; Sekunda = 59; Sek_Des = 9;
    TickBody();
    // Each file moves up one number: the old second becomes the third, and the old third drops out
    // because three files are kept. The day's sheet is then written as the first, before it is
    // blanked.
    EXPECT_EQ(platform::readFile("GID_03.bmp"), "xx");
    EXPECT_EQ(platform::readFile("GID_02.bmp"), "x");
    EXPECT_GT(platform::readFile("GID_01.bmp").size(), 1000u);
    EXPECT_EQ(Form_GID.Image_GID.value(2000, 200), blank);
    // The form is global, so its state is cleared before the next test uses it.
    Form_GID.reset();
}

}  // namespace
}  // namespace dnc
