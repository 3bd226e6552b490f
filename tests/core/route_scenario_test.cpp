// The trainee's work on the small layout, through the key routine and the tick.
// Station 1 (A): tracks 1 (section 1) and 2 (section 2), switch 1 on section 3 (plus to track 1),
// haul 1 of sections 4 and 5 toward station 2. Routes: 21-41 departure from track 1 (signal 28),
// 11-31 reception onto track 2 over switch 1 in minus (signal 30), shunting 13-33 from section 3
// onto track 1 (signal 15).
#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/routes.h"
#include "support/layout_fixture.h"
#include "support/route_fixture.h"

namespace dnc {
namespace {

using test::PressKeys;
using test::Ticks;

class RouteScenario : public ::testing::Test {
protected:
    platform::ScriptedMessages msgs;
    void SetUp() override { ASSERT_TRUE(test::LoadRoutes(msgs)); }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
    TRec_Stanz& A() { return Stanz.Rec(1); }
    TRec_ZadMarshr& slot1() { return *A().f_zad_marsh1; }
    TRec_ZadMarshr& slot2() { return *A().f_zad_marsh2; }
    uint8_t stateOf(int s) { return Sekziya.Rec(s).f_sost; }
    uint8_t colourOf(int l) { return Lamp.Rec(l).f_zvet; }
};

TEST_F(RouteScenario, ReceptionThrowsTheSwitchLocksAndOpens) {
    PressKeys({1, 111, 131});
    EXPECT_EQ(Tek_Stanz, 1);
    EXPECT_EQ(slot1().f_sost, 1);
    EXPECT_EQ(slot1().f_vid, 2);
    EXPECT_EQ(Lamp.Rec(test::kLampStartA2).f_mig, 1);
    EXPECT_EQ(Strelka.Rec(1).f_pol_zad, 1);
    EXPECT_EQ(colourOf(3), 3);  // route-request lamp of the odd throat
    Ticks(49);
    EXPECT_EQ(Strelka.Rec(1).f_pol, 0);
    Ticks(1);
    EXPECT_EQ(Strelka.Rec(1).f_pol, 1);  // 5 s after the command
    EXPECT_EQ(Strelka.Rec(1).f_pol_zad, 2);
    Ticks(19);
    EXPECT_EQ(stateOf(3), 0);
    Ticks(1);  // the countdown of the request after the switch lies right
    EXPECT_EQ(stateOf(3), 2);
    EXPECT_EQ(stateOf(2), 2);
    EXPECT_EQ(stateOf(1), 0);  // the other track stays out of the route
    EXPECT_EQ(Sekziya.Rec(3).f_zamk_n, 1);
    EXPECT_EQ(Sekziya.Rec(3).f_perv_sekz, 1);
    EXPECT_EQ(Sekziya.Rec(2).f_perv_sekz, 0);
    EXPECT_EQ(colourOf(30), 3);  // start signal green
    EXPECT_EQ(slot1().f_sost, 0);
    EXPECT_EQ(Lamp.Rec(test::kLampStartA2).f_mig, 0);
    EXPECT_EQ(colourOf(3), 0);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(RouteScenario, CancelReleasesAfterSixSecondsWhenNothingApproaches) {
    PressKeys({1, 111, 131});
    Ticks(70);
    ASSERT_EQ(colourOf(30), 3);
    PressKeys({1, 237, 111, 131});
    EXPECT_EQ(slot1().f_sost, 4);
    EXPECT_EQ(Rejim_BezSign, 0);
    Ticks(29);
    EXPECT_EQ(colourOf(30), 3);
    Ticks(1);
    EXPECT_EQ(colourOf(30), 0);  // signal closed 3 s after the keys
    EXPECT_EQ(slot1().f_sost, 5);
    EXPECT_EQ(stateOf(3), 2);
    Ticks(59);
    EXPECT_EQ(stateOf(3), 2);
    Ticks(1);
    EXPECT_EQ(stateOf(3), 0);
    EXPECT_EQ(stateOf(2), 0);
    EXPECT_EQ(Sekziya.Rec(3).f_zamk_n, 0);
    EXPECT_EQ(slot1().f_sost, 0);
}

TEST_F(RouteScenario, CancelWithATrainInFrontWaits211Seconds) {
    PressKeys({1, 111, 131});
    Ticks(70);
    UstSekz(4, SectionRequest::Occupy, 1, 0, 0);  // a train stands in front of the signal
    PressKeys({1, 237, 111, 131});
    Ticks(30);
    ASSERT_EQ(slot1().f_sost, 5);
    Ticks(2110 - 1);
    EXPECT_EQ(stateOf(3), 2);
    Ticks(1);
    EXPECT_EQ(stateOf(3), 0);
    EXPECT_EQ(stateOf(2), 0);
    EXPECT_EQ(stateOf(4), 1);
}

TEST_F(RouteScenario, DepartureTurnsTheHaulFirst) {
    Peregon.Rec(1).f_napr = 1;
    PressKeys({1, 121, 141});
    EXPECT_EQ(slot1().f_sost, 1);
    EXPECT_EQ(Peregon.Rec(1).f_zanyat, 1);
    EXPECT_EQ(Peregon.Rec(1).f_napr_zad, 0);
    Ticks(40);
    EXPECT_EQ(Peregon.Rec(1).f_napr, 0);  // turned 4 s after the request
    EXPECT_EQ(stateOf(3), 0);
    Ticks(29);
    EXPECT_EQ(stateOf(3), 0);
    Ticks(1);
    EXPECT_EQ(stateOf(3), 2);
    EXPECT_EQ(stateOf(4), 2);
    EXPECT_EQ(Sekziya.Rec(4).f_zamk_ch, 1);
    EXPECT_EQ(colourOf(28), 3);
    EXPECT_EQ(Peregon.Rec(1).f_zanyat, 0);  // a set route does not hold its haul
    EXPECT_EQ(slot1().f_sost, 0);
}

TEST_F(RouteScenario, WithdrawDropsTheTurnAndFreesTheHaul) {
    Peregon.Rec(1).f_napr = 1;
    Sekziya.Rec(5).f_sost = SectionState::Occupied;  // the haul is not free: the turn waits
    PressKeys({1, 121, 141});
    Ticks(10);
    PressKeys({1, 227, 121, 141});
    EXPECT_EQ(slot1().f_sost, 3);
    EXPECT_EQ(Peregon.Rec(1).f_napr_zad, 2);
    Ticks(30);
    EXPECT_EQ(slot1().f_sost, 0);
    EXPECT_EQ(Peregon.Rec(1).f_zanyat, 0);
    EXPECT_EQ(Peregon.Rec(1).f_napr, 1);
    EXPECT_EQ(stateOf(3), 0);
}

TEST_F(RouteScenario, ShuntingOntoAnOccupiedTrack) {
    UstSekz(1, SectionRequest::Occupy, 1, 1, 0);  // a shunting move stands on track 1
    PressKeys({1, 233, 113, 133});
    EXPECT_EQ(slot1().f_sost, 1);
    EXPECT_EQ(slot1().f_vid, 3);
    EXPECT_EQ(colourOf(3), 2);  // route-request lamp yellow for shunting
    Ticks(29);
    EXPECT_EQ(colourOf(test::kLampShuntSignal), 0);
    Ticks(1);
    EXPECT_EQ(colourOf(test::kLampShuntSignal), 2);
    EXPECT_EQ(stateOf(1), 1);
    EXPECT_EQ(Sekziya.Rec(1).f_zamk_n, 1);
    EXPECT_EQ(Sekziya.Rec(1).f_manevr, 1);
    EXPECT_EQ(slot1().f_sost, 0);
}

TEST_F(RouteScenario, WithoutSignalCancelsASetShuntingRoute) {
    PressKeys({1, 233, 113, 133});
    Ticks(30);
    ASSERT_EQ(colourOf(test::kLampShuntSignal), 2);
    ASSERT_EQ(stateOf(1), 2);
    PressKeys({1, 237, 113, 133});
    EXPECT_EQ(slot1().f_sost, 4);
    EXPECT_EQ(slot1().f_vid, 3);
    Ticks(30);
    EXPECT_EQ(colourOf(test::kLampShuntSignal), 0);
    EXPECT_EQ(slot1().f_sost, 5);
    EXPECT_EQ(slot1().f_vrem, 5);  // nothing approaches
    Ticks(59);
    EXPECT_EQ(stateOf(1), 2);
    Ticks(1);
    EXPECT_EQ(stateOf(1), 0);
    EXPECT_EQ(Sekziya.Rec(1).f_zamk_n, 0);
    EXPECT_EQ(slot1().f_sost, 0);
}

TEST_F(RouteScenario, ShuntingRefusedOnATrackLockedByATrainRoute) {
    Sekziya.Rec(1).f_sost = SectionState::Locked;
    Sekziya.Rec(1).f_zamk_ch = 1;
    PressKeys({1, 233, 113, 133});
    Ticks(100);
    EXPECT_EQ(slot1().f_sost, 1);
    EXPECT_EQ(colourOf(test::kLampShuntSignal), 0);
}

TEST_F(RouteScenario, OccupiedSectionHoldsTheRouteUntilFree) {
    UstSekz(3, SectionRequest::Occupy, 0, 0, 0);
    PressKeys({1, 121, 141});
    Ticks(100);
    EXPECT_EQ(slot1().f_sost, 1);
    EXPECT_EQ(colourOf(28), 0);
    UstSekz(3, SectionRequest::Release, 0, 0, 0);
    Ticks(30);  // the stamp serve that finds it free, then the countdown of 2
    EXPECT_EQ(stateOf(3), 2);
    EXPECT_EQ(colourOf(28), 3);
}

TEST_F(RouteScenario, SelectionEndsAfterThirtySeconds) {
    PressKeys({1, 121});
    EXPECT_EQ(colourOf(0), 2);
    EXPECT_TRUE(KeypadLamps[1]);
    EXPECT_TRUE(KeypadLamps[17]);
    Ticks(299);
    EXPECT_EQ(Tek_Stanz, 1);
    Ticks(1);
    EXPECT_EQ(Tek_Stanz, 0);
    EXPECT_EQ(Vrem_Vybora, 0);
    EXPECT_EQ(Kl_Nach, 0);
    EXPECT_EQ(colourOf(0), 0);
    EXPECT_FALSE(KeypadLamps[1]);
    EXPECT_FALSE(KeypadLamps[17]);
    PressKeys({141});
    EXPECT_EQ(slot1().f_sost, 0);  // a route key without a station does nothing
}

TEST_F(RouteScenario, AnotherStationTakesOverTheSelection) {
    PressKeys({1, 121, 2});
    EXPECT_EQ(Tek_Stanz, 2);
    EXPECT_EQ(colourOf(0), 0);
    EXPECT_EQ(colourOf(8), 2);
    EXPECT_FALSE(KeypadLamps[1]);
    EXPECT_TRUE(KeypadLamps[2]);
    EXPECT_EQ(Kl_Nach, 0);
    PressKeys({217});
    EXPECT_EQ(Tek_Stanz, 0);
    EXPECT_EQ(colourOf(8), 0);
    PressKeys({3});  // beyond the stations of the list
    EXPECT_EQ(Tek_Stanz, 0);
}

TEST_F(RouteScenario, KeysRefusedWhilePaused) {
    PressKeys({1, 121});
    ActionPExecute();
    ASSERT_FALSE(Timer1_Enabled);
    PressKeys({141, 2});
    EXPECT_EQ(Kl_Kon, 0);
    EXPECT_EQ(slot1().f_sost, 0);
    EXPECT_EQ(Tek_Stanz, 1);
    ActionPExecute();
    ActionPExecute();
    HandleKeypadKey(217);
    VybStanz(2);
    EXPECT_EQ(Tek_Stanz, 1);
}

TEST_F(RouteScenario, ConsentKeysLightTheirLampsFor120Seconds) {
    PressKeys({1, 212, 1, 242});
    EXPECT_EQ(slot1().f_sost, 6);
    EXPECT_EQ(slot2().f_sost, 7);
    Ticks(30);
    EXPECT_EQ(colourOf(test::kLampConsent1), 2);
    EXPECT_EQ(colourOf(test::kLampConsent2), 2);
    EXPECT_EQ(slot1().f_sost, 0);
    EXPECT_EQ(A().f_vrem_sogl1, 120);  // first counted a second after it was given
    PressKeys({1, 227, 242});
    EXPECT_EQ(slot2().f_sost, 9);
    EXPECT_EQ(Rejim_Otm_Zad, 0);
    Ticks(30);
    EXPECT_EQ(colourOf(test::kLampConsent2), 0);
    EXPECT_EQ(A().f_vrem_sogl2, 0);
    Ticks(1230 - 60 - 1);  // lit at 3 s for 120 s
    EXPECT_EQ(colourOf(test::kLampConsent1), 2);
    Ticks(1);
    EXPECT_EQ(colourOf(test::kLampConsent1), 0);
}

TEST_F(RouteScenario, ConsentRefusedWithoutDutyOfficerOrLamp) {
    A().f_upr = 0;
    PressKeys({1, 233, 212});
    EXPECT_EQ(slot1().f_sost, 0);
    EXPECT_EQ(Rejim_Manevr, 0);  // the modes are cleared all the same
    A().f_upr = 1;
    A().f_lamp_sogl2 = 0;
    PressKeys({242});
    EXPECT_EQ(slot2().f_sost, 0);
}

TEST_F(RouteScenario, SwitchBlockedByItsOccupiedSectionKeepsItsCountdown) {
    UstSekz(3, SectionRequest::Occupy, 1, 0, 0);
    PressKeys({1, 111, 131});
    Ticks(100);
    EXPECT_EQ(Strelka.Rec(1).f_vrem_perev, 4);
    UstSekz(3, SectionRequest::Release, 1, 0, 0);
    Ticks(49);
    EXPECT_EQ(Strelka.Rec(1).f_pol, 0);
    Ticks(1);
    EXPECT_EQ(Strelka.Rec(1).f_pol, 1);
}

// The route's end cannot be reached: reported once, the slot is cleared and its haul freed.
TEST_F(RouteScenario, UnwalkableRouteIsReportedOnceAndDropped) {
    Sekziya.Rec(3).f_po_napr[0].f_sl_sekz_pr = 0;  // the line ends behind section 3
    PressKeys({1, 121, 141});
    ASSERT_EQ(Peregon.Rec(1).f_zanyat, 1);
    Ticks(10);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка данных");
    EXPECT_EQ(msgs.last().box.text, "Невозможно вычислить конец маршрута");
    EXPECT_FALSE(Timer1_Enabled);
    EXPECT_EQ(slot1().f_sost, 0);
    EXPECT_EQ(Peregon.Rec(1).f_zanyat, 0);
    EXPECT_EQ(Lamp.Rec(test::kLampStartA1).f_mig, 0);
    ActionPExecute();
    Ticks(100);
    EXPECT_EQ(msgs.shown.size(), 1u);
}

// An occupied section makes the route wait before its broken end is looked for.
TEST_F(RouteScenario, UnwalkableRouteWaitsWhileASectionOnItIsOccupied) {
    Sekziya.Rec(3).f_po_napr[0].f_sl_sekz_pr = 0;
    UstSekz(3, SectionRequest::Occupy, 0, 0, 0);
    PressKeys({1, 121, 141});
    Ticks(100);
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(slot1().f_sost, 1);
    UstSekz(3, SectionRequest::Release, 0, 0, 0);
    Ticks(10);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.text, "Невозможно вычислить конец маршрута");
    EXPECT_EQ(slot1().f_sost, 0);
}

TEST_F(RouteScenario, SlotWithoutRouteIsReportedOnceAndCleared) {
    slot2() = TRec_ZadMarshr{33, 44, 1, 2, 0, 0};
    Ticks(10);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка данных");
    EXPECT_EQ(msgs.last().box.text.rfind("Нет данных для маршрута 33 - 44 по ст. ", 0), 0u);
    EXPECT_EQ(slot2().f_sost, 0);
    ActionPExecute();
    Ticks(20);
    EXPECT_EQ(msgs.shown.size(), 1u);
}

// A slot whose route is gone frees the haul at its end key only in the states that took it: a
// departure request being set (1) or withdrawn (3); a cancellation (4, 5) holds no haul.
TEST_F(RouteScenario, SlotWithoutRouteFreesOnlyAHaulItTook) {
    const struct { uint8_t stateOf; uint8_t occupiedAfter; } cases[] = {{1, 0}, {3, 0}, {4, 1}, {5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stateOf));
        Peregon.Rec(1).f_zanyat = 1;
        slot1() = TRec_ZadMarshr{23, 41, c.stateOf, 2, 0, 0};
        Ticks(10);
        ASSERT_EQ(slot1().f_sost, 0);
        EXPECT_EQ(Peregon.Rec(1).f_zanyat, c.occupiedAfter);
        ActionPExecute();  // the report stopped the clock
    }
}

// A switches-only request with its end key at the haul took nothing and frees nothing.
TEST_F(RouteScenario, SwitchesOnlyRequestLeavesTheHaulTaken) {
    Peregon.Rec(1).f_zanyat = 1;  // held by a departure of the other side
    PressKeys({1, 237, 121, 141});
    ASSERT_EQ(slot1().f_sost, 1);
    ASSERT_EQ(slot1().f_vid, 1);
    Ticks(30);
    EXPECT_EQ(slot1().f_sost, 0);
    EXPECT_EQ(Peregon.Rec(1).f_zanyat, 1);
    EXPECT_EQ(stateOf(3), 0);  // switches only: nothing is locked
}

// The release puts the highlight back only when it was on.
TEST_F(RouteScenario, ReleaseKeepsTheHighlightOff) {
    PressKeys({1, 111, 131});
    Ticks(70);
    PressKeys({1, 237, 111, 131});
    ASSERT_EQ(Podsvet, 0);
    Ticks(90);
    ASSERT_EQ(slot1().f_sost, 0);
    EXPECT_EQ(Podsvet, 0);
    EXPECT_EQ(colourOf(18), 0);  // the switch lamps are not painted as highlighted
    EXPECT_EQ(colourOf(20), 0);
}

TEST_F(RouteScenario, HighlightKeyLightsTheStation) {
    PressKeys({1, 247});
    EXPECT_EQ(Podsvet, 1);
    EXPECT_EQ(colourOf(20), 0);
    EXPECT_EQ(colourOf(19), 2);  // switch 1 lies in plus
}

}  // namespace
}  // namespace dnc
