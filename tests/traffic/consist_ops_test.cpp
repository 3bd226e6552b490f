/*
 * Places pairs of records by hand on one section, has Pricepka couple the second onto the first,
 * and checks the outcome. The result is read from b, the record that was standing there: merged
 * fields on success, an unchanged length on refusal. Pricepka answers 0 for a refusal, 1 or 2 for
 * the couplings shown.
 */
#include "traffic/consist_ops.h"

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/layout.h"
#include "support/model_fixture.h"

namespace dnc {
namespace {

// One 1000-m section, numbered 1.
class ConsistOps : public test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Sekziya.AddEmpty();
        Sekziya.Add().f_dlina_pr = 10000;
    }
    static TRec_Poezd& rec(uint8_t kind, uint8_t direction, uint16_t length, uint16_t headDistance) {
        TRec_Poezd& p = Poezd.Add();
        p.f_vid = kind;
        p.f_napr = direction;
        p.f_dlina = length;
        // Head and tail both lie in section 1. The tail distance is the larger one whatever the
        // direction, so head 2000 with length 5000 puts the tail at 7000.
        p.f_sek_gol = p.f_sek_hv = 1;
        p.f_rasst_gol = headDistance;
        p.f_rasst_hv = static_cast<uint16_t>(headDistance + length);
        return p;
    }
};

TEST_F(ConsistOps, LocomotiveCouplesHeadOnToAConsist) {
    TRec_Poezd& b = rec(17, 1, 5000, 2000);  // consist running in direction 1
    b.f_kol_pe = 40;
    b.f_ves = 3000;
    b.f_koord = 100000;
    TRec_Poezd& a = rec(5, 0, 180, 3000);  // a locomotive facing its head
    a.f_tip_lok1 = 50;
    a.f_nom_lok1 = 7;
    a.f_ves = 120;
    a.f_faza = 7;
    EXPECT_EQ(Pricepka(a, 0), 2);
    EXPECT_EQ(b.f_vid, 1);
    EXPECT_EQ(b.f_tip_lok1, 50);
    EXPECT_EQ(b.f_nom_lok1, 7);
    EXPECT_EQ(b.f_dlina, 5180);
    EXPECT_EQ(b.f_ves, 3120);
    // The locomotive joins at the head, so the head distance and the coordinate both drop by its
    // 180, while the length grows by the same amount.
    EXPECT_EQ(b.f_rasst_gol, 2000 - 180);
    EXPECT_EQ(b.f_koord, 100000 - 180);
    EXPECT_EQ(b.f_dop_skor, 167);
    EXPECT_EQ(b.f_faza, 7);
    EXPECT_GE(b.f_zapas_skor, 5);
    EXPECT_LE(b.f_zapas_skor, 22);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(ConsistOps, RefusedCouplings) {
    struct Case { uint8_t a_loco, a_pe, b_loco2, b_pe; bool split; const char* text; };
    for (Case c : {Case{50, 0, 0, 0, false, CoupleLocoText},     // two locomotives
                   {2, 10, 0, 40, false, CoupleLocoText},        // a train hauled from the front
                   {50, 0, 2, 40, false, CoupleLocoText},        // a locomotive at the facing end
                   {50, 0, 0, 40, true, CoupleSectionText}}) {     // its tail still behind
        Poezd.Clear();
        msgs.clear();
        ActionPExecute();
        TRec_Poezd& b = rec(17, 0, 5000, 2000);
        b.f_kol_pe = c.b_pe;
        b.f_tip_lok2 = c.b_loco2;
        // Head at 7000 meets b's tail (2000 + 5000), so b's facing end is the one described by
        // f_tip_lok2.
        TRec_Poezd& a = rec(5, 0, 180, 7000);
        a.f_tip_lok1 = c.a_loco;
        a.f_kol_pe = c.a_pe;
        if (c.split) a.f_sek_hv = 2;
        EXPECT_EQ(Pricepka(a, 0), 0);
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_TRUE(msgs.shown[0].dialog);
        EXPECT_EQ(msgs.shown[0].box.text, c.text);
        EXPECT_FALSE(Timer1_Enabled);
        EXPECT_EQ(b.f_dlina, 5000);
    }
}

TEST_F(ConsistOps, CoupledSumsSaturate) {
    TRec_Poezd& b = rec(1, 0, 60000, 0);
    b.f_kol_pe = 250;
    b.f_ves = 65000;
    b.f_tip_lok1 = 2;
    TRec_Poezd& a = rec(17, 0, 9000, 0);
    a.f_kol_pe = 10;
    a.f_ves = 1000;
    a.f_tip_lok1 = 0;
    a.f_tip_lok2 = 0;
    // The sums stop at the field's maximum: 250 + 10 gives 255, where wrapping would leave 4;
    // 65000 + 1000 and 60000 + 9000 both give 65535.
    EXPECT_EQ(Pricepka(a, 0), 1);
    EXPECT_EQ(b.f_kol_pe, 255);
    EXPECT_EQ(b.f_ves, 65535);
    EXPECT_EQ(b.f_dlina, 65535);
    EXPECT_EQ(b.f_vid, 1);
}

}  // namespace
}  // namespace dnc
