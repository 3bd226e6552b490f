// Switch throwing with group blocking, the timed indicator and switch data errors.
#include "core/route_processing.h"

#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/lamps.h"
#include "core/program.h"
#include "core/routes.h"
#include "support/route_fixture.h"

namespace dnc {
namespace {

// Each test loads the small layout, edits the global model by hand, starts a throw or a timer and
// moves the clock on with test::Ticks, ten ticks to the second. Results are read back from the
// same globals, so TearDown has to reset them. Unblocked, command() brings switch 1 to position 1
// in 50 ticks, which is the measure for the blocking tests.
class Processing : public ::testing::Test {
protected:
    platform::ScriptedMessages msgs;
    void SetUp() override {
        ASSERT_TRUE(test::LoadRoutes(msgs));
        // A second switch on track 1, so that a group can join it with switch 1.
        TRec_Strelka& s2 = Strelka.Add();
        s2.f_sekz.push_back(TRec_Data_Str{1, 0, {}, {}, {}});
        s2.f_pol_zad = 2;
    }
    void TearDown() override {
        // The message hook is cleared first because msgs is destroyed along with the fixture.
        platform::setMessages(nullptr);
        ResetModel();
    }
    void command() { PerevStrelok(Stanz.Rec(1), {101}); }
};

TEST_F(Processing, GroupBlocksTheThrowWhileAnySectionIsTaken) {
    Gr_Str.push_back(TRec_Data_Gr_Str{1, 3, 1, 0});
    UstSekz(1, SectionRequest::Occupy, 1, 0, 0);
    command();
    test::Ticks(100);
    EXPECT_EQ(Strelka.Rec(1).f_pol, 0);
    // The countdown is held at 4 while the group blocks, so the throw still needs a full 50 ticks
    // after the release.
    EXPECT_EQ(Strelka.Rec(1).f_vrem_perev, 4);
    UstSekz(1, SectionRequest::Release, 1, 0, 0);
    test::Ticks(50);
    EXPECT_EQ(Strelka.Rec(1).f_pol, 1);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(Processing, TwoSectionGroupsIgnoreTheirThirdSection) {
    // With 2 in front, the taken section 1 in the last place is not looked at; both places before
    // it name the free section 3.
    Gr_Str.push_back(TRec_Data_Gr_Str{2, 3, 3, 1});
    UstSekz(1, SectionRequest::Occupy, 1, 0, 0);
    command();
    test::Ticks(50);
    EXPECT_EQ(Strelka.Rec(1).f_pol, 1);
}

TEST_F(Processing, ThreeSectionGroupsCountTheirThirdSection) {
    Gr_Str.push_back(TRec_Data_Gr_Str{4, 3, 3, 1});
    UstSekz(1, SectionRequest::Occupy, 1, 0, 0);
    command();
    test::Ticks(50);
    EXPECT_EQ(Strelka.Rec(1).f_pol, 0);
}

TEST_F(Processing, SwitchWithoutSectionsStopsTheClock) {
    Strelka.Rec(2).f_sekz.clear();
    Strelka.Rec(2).f_pol_zad = 1;
    command();
    test::Ticks(10);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка данных");
    EXPECT_EQ(msgs.last().box.text, "Не указан номер секции у стрелки №2");
    EXPECT_FALSE(Timer1_Enabled);
}

TEST_F(Processing, TimedIndicatorLightsOnlyAtAStationOfKindTwo) {
    TRec_Stanz& a = Stanz.Rec(1);
    a.f_tip = 2;
    a.f_taimer_rejim = 1;
    a.f_taimer_vrem = 2;
    a.f_taimer_metka = 5;
    // Stamp 5 comes round every ten ticks: tick 5 takes the count from 2 to 1, tick 15 to 0, and
    // tick 25 finds 0 and lights the lamp.
    test::Ticks(24);
    EXPECT_EQ(Lamp.Rec(7).f_zvet, 0);
    EXPECT_EQ(a.f_taimer_vrem, 0);
    test::Ticks(1);
    EXPECT_EQ(Lamp.Rec(7).f_zvet, 3);
    EXPECT_EQ(a.f_taimer_rejim, 0);

    TRec_Stanz& b = Stanz.Rec(2);
    b.f_taimer_rejim = 1;
    // Stamping with the current tenth guarantees one serve within the next ten ticks.
    b.f_taimer_metka = Sek_Des;
    test::Ticks(10);
    EXPECT_EQ(Lamp.Rec(15).f_zvet, 0);
    EXPECT_EQ(b.f_taimer_rejim, 0);
}

TEST_F(Processing, WithdrawStopsTheSwitchesNotYetThrown) {
    test::PressKeys({1, 111, 131});
    test::Ticks(10);
    test::PressKeys({1, 227, 111, 131});  // served at 4 s, before the throw at 5 s
    test::Ticks(30);
    EXPECT_EQ(Stanz.Rec(1).f_zad_marsh1->f_sost, 0);
    EXPECT_EQ(Strelka.Rec(1).f_pol_zad, 2);
    EXPECT_EQ(Strelka.Rec(1).f_pol, 0);
    EXPECT_EQ(Lamp.Rec(test::kLampStartA2).f_mig, 0);
    // The long wait rules out a late throw.
    test::Ticks(100);
    EXPECT_EQ(Strelka.Rec(1).f_pol, 0);
}

}  // namespace
}  // namespace dnc
