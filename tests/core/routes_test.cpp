// The route keys of one station over the modes: what each key pair leaves in the slots, the
// switches, the haul and the lamps.
#include "core/settings.h"
#include "core/routes.h"

#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/lamps.h"
#include "core/program.h"
#include "support/route_fixture.h"

namespace dnc {
namespace {

// Checks what keypad input leaves in the global model at once, before any clock tick. A table of
// key pairs is run through HandleKeypadKey against prepared slots, while a second fixture covers
// mode switching, haul lookup and direct calls to the slot-filling functions. Input has a fixed
// order: station, optional mode, start key, end key, and the end key triggers the work. The enum
// values are the keypad codes of the modes, with 0 meaning that no mode key is pressed.
enum KeyMode { Normal = 0, Cancel = 227, Shunt = 233, NoSignal = 237 };

struct KeyCase {
    const char* name;
    KeyMode mode;
    // Route keys as the model stores them; the keypad code is 100 higher, so 11 is pressed as 111.
    uint8_t a, b;
    // Before the keys: slot 1 and slot 2 as (start key, end key, state, kind); the route 21-41
    // already set (signal 28 green, sections locked) when tasked is true.
    TRec_ZadMarshr before1, before2;
    bool tasked;
    // After the keys.
    uint8_t state1, kind1, state2, kind2;
    uint8_t commanded;   // commanded position of switch 1 (2 none)
    uint8_t haulTaken;    // haul 1 taken
    uint8_t requestLamp1;  // route-request lamp 3 (odd throat)
    uint8_t requestLamp2;  // route-request lamp 6 (even throat)
};

// An idle slot: state 0 and kind 0, which is also what a refused pair must leave behind.
const TRec_ZadMarshr kEmpty{};

// A refused pair leaves both slots, the switch command and the haul as they were. Conflicts go by
// place: a train route ending at 23 is refused while slot 2 holds shunting at 33, but accepted
// when it holds 34. Shunting to 23 is refused beside a train request at 33, yet accepted beside
// another shunting request there. Without signal, 21-41 gives a switches-only request (state 1,
// kind 1) when nothing is set, and a cancellation (state 4, kind 2) when the route already stands.
// A through route fills both slots or neither.
const KeyCase kKeyCases[] = {
    {"reception", Normal, 11, 31, kEmpty, kEmpty, false, 1, 2, 0, 0, 1, 0, 3, 0},
    {"departure", Normal, 21, 41, kEmpty, kEmpty, false, 1, 2, 0, 0, 2, 1, 0, 3},
    {"same key twice", Normal, 21, 21, kEmpty, kEmpty, false, 0, 0, 0, 0, 2, 0, 0, 0},
    {"no such route", Normal, 22, 24, kEmpty, kEmpty, false, 0, 0, 0, 0, 2, 0, 0, 0},
    {"shunting pair in normal mode", Normal, 13, 33, kEmpty, kEmpty, false, 0, 0, 0, 0, 2, 0, 0, 0},
    {"busy slot", Normal, 11, 31, {21, 41, 1, 2, 2, 0}, kEmpty, false, 1, 2, 0, 0, 2, 0, 0, 0},
    {"through route", Normal, 11, 41, kEmpty, kEmpty, false, 1, 2, 1, 2, 2, 1, 3, 0},
    {"through route in direction 0", Normal, 41, 11, kEmpty, kEmpty, false, 1, 2, 1, 2, 2, 1, 0, 3},
    {"through route, slot 2 busy", Normal, 11, 41, kEmpty, {33, 44, 1, 3, 2, 0}, false, 0, 0, 1, 3, 2, 0, 0, 0},
    {"conflict with shunting of slot 2", Normal, 12, 23, kEmpty, {33, 33, 1, 3, 2, 0}, false, 0, 0, 1, 3, 2, 0, 0, 0},
    {"no conflict in another place", Normal, 12, 23, kEmpty, {34, 34, 1, 3, 2, 0}, false, 1, 2, 1, 3, 2, 0, 3, 0},
    {"shunting", Shunt, 13, 33, kEmpty, kEmpty, false, 1, 3, 0, 0, 2, 0, 2, 0},
    {"shunting without a shunting route", Shunt, 11, 31, kEmpty, kEmpty, false, 0, 0, 0, 0, 2, 0, 0, 0},
    {"shunting with a busy slot", Shunt, 13, 33, {12, 23, 1, 2, 2, 0}, kEmpty, false, 1, 2, 0, 0, 2, 0, 0, 0},
    {"shunting meets a train request", Shunt, 14, 23, kEmpty, {31, 33, 1, 2, 2, 0}, false, 0, 0, 1, 2, 2, 0, 0, 0},
    {"shunting beside a shunting request", Shunt, 14, 23, kEmpty, {33, 33, 1, 3, 2, 0}, false, 1, 3, 1, 3, 2, 0, 2, 0},
    {"withdraw a request", Cancel, 11, 31, {11, 31, 1, 2, 2, 0}, kEmpty, false, 3, 2, 0, 0, 2, 0, 0, 0},
    {"withdraw on an idle slot", Cancel, 11, 31, kEmpty, kEmpty, false, 0, 0, 0, 0, 2, 0, 0, 0},
    {"withdraw of other keys", Cancel, 11, 31, {21, 41, 1, 2, 2, 0}, kEmpty, false, 1, 2, 0, 0, 2, 0, 0, 0},
    {"without signal: switches", NoSignal, 11, 31, kEmpty, kEmpty, false, 1, 1, 0, 0, 1, 0, 0, 0},
    {"without signal: nothing set", NoSignal, 21, 41, kEmpty, kEmpty, false, 1, 1, 0, 0, 2, 0, 0, 0},
    {"without signal: cancel", NoSignal, 21, 41, kEmpty, kEmpty, true, 4, 2, 0, 0, 2, 0, 0, 0},
    {"without signal: one cancel at a time", NoSignal, 21, 41, kEmpty, {31, 41, 5, 2, 5, 0}, true, 0, 0, 5, 2, 2, 0, 0, 0},
    {"without signal: shunting switches", NoSignal, 13, 33, kEmpty, kEmpty, false, 1, 1, 0, 0, 2, 0, 0, 0},
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {
protected:
    platform::ScriptedMessages msgs;
    void SetUp() override {
        ASSERT_TRUE(test::LoadRoutes(msgs));
        TRec_Stanz& a = Stanz.Rec(1);
        // Extra train routes of station 1 for the through route and the conflict rows.
        a.f_marsh_p.push_back(TRec_Marshr{11, 21, 0, 0, 4, 3, {}});
        a.f_marsh_p.push_back(TRec_Marshr{31, 41, 0, 0, 3, 4, {}});
        a.f_marsh_p.push_back(TRec_Marshr{12, 23, 0, 0, 4, 3, {}});
        // This one goes into the shunting list, so the pair 14-23 is found only in shunting mode.
        a.f_marsh_m.push_back(TRec_Marshr{14, 23, 0, 0, 4, 3, {}});
        a.f_marsh_p.push_back(TRec_Marshr{41, 31, 0, 0, 5, 3, {}});
        a.f_marsh_p.push_back(TRec_Marshr{21, 11, 0, 0, 2, 4, {}});
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
};

TEST_P(KeyTable, PairLeaves) {
    const KeyCase& c = GetParam();
    TRec_Stanz& a = Stanz.Rec(1);
    if (c.tasked) {
        // The set route is built directly, without running the clock, so that the no-signal mode
        // finds something to cancel.
        for (int s : {3, 4}) UstSekz(s, SectionRequest::Lock, 0, 0, s == 3);
        UstZvetLamp(28, 3);
    }
    *a.f_zad_marsh1 = c.before1;
    *a.f_zad_marsh2 = c.before2;
    HandleKeypadKey(1);
    // The mode key has to come before the start key, because pressing a mode key forgets a start
    // key already typed.
    if (c.mode != Normal) HandleKeypadKey(c.mode);
    HandleKeypadKey(100 + c.a);
    // The first key is only remembered, without its offset of 100, and lamp 17 shows that an end
    // key is awaited.
    EXPECT_EQ(Kl_Nach, c.a);
    EXPECT_TRUE(KeypadLamps[17]);
    HandleKeypadKey(100 + c.b);

    EXPECT_EQ(a.f_zad_marsh1->f_sost, c.state1);
    EXPECT_EQ(a.f_zad_marsh1->f_vid, c.kind1);
    EXPECT_EQ(a.f_zad_marsh2->f_sost, c.state2);
    EXPECT_EQ(a.f_zad_marsh2->f_vid, c.kind2);
    EXPECT_EQ(Strelka.Rec(1).f_pol_zad, c.commanded);
    EXPECT_EQ(Peregon.Rec(1).f_zanyat, c.haulTaken);
    EXPECT_EQ(Lamp.Rec(3).f_zvet, c.requestLamp1);
    EXPECT_EQ(Lamp.Rec(6).f_zvet, c.requestLamp2);
    // A mode serves one pair.
    EXPECT_EQ(Kl_Nach, 0);
    EXPECT_EQ(Kl_Kon, 0);
    // The sum is zero only when all three mode flags are cleared, and this must hold after refused
    // pairs too.
    EXPECT_EQ(Rejim_Otm_Zad + Rejim_Manevr + Rejim_BezSign, 0);
    for (int n = 17; n <= 20; ++n) EXPECT_FALSE(KeypadLamps[n]) << n;
    // Refusals are silent: even a pair with no route raises no message and so does not stop the
    // clock.
    EXPECT_TRUE(msgs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, KeyTable, ::testing::ValuesIn(kKeyCases), [](const auto& info) {
    std::string n = info.param.name;
    // Test names may hold only letters, digits and underscores, so "busy slot" becomes
    // "busy_slot". The cast is needed because isalnum is undefined for negative char values.
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

class Keys : public ::testing::Test {
protected:
    platform::ScriptedMessages msgs;
    void SetUp() override { ASSERT_TRUE(test::LoadRoutes(msgs)); }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
};

TEST_F(Keys, ModeKeysSwitchEachOtherAndForgetTheStartKey) {
    test::PressKeys({1, 227});
    EXPECT_TRUE(KeypadLamps[19]);
    // Key 21 is typed under the withdraw mode; the shunting key then drops both the key and the
    // old mode, so lamps 17 and 19 go out.
    test::PressKeys({121, 233});
    EXPECT_EQ(Kl_Nach, 0);
    EXPECT_EQ(Rejim_Otm_Zad, 0);
    EXPECT_EQ(Rejim_Manevr, 1);
    EXPECT_TRUE(KeypadLamps[18]);
    EXPECT_FALSE(KeypadLamps[19]);
    EXPECT_FALSE(KeypadLamps[17]);
    test::PressKeys({237});
    EXPECT_EQ(Rejim_BezSign, 1);
    EXPECT_TRUE(KeypadLamps[20]);
    EXPECT_FALSE(KeypadLamps[18]);
}

TEST_F(Keys, PendingEndKeyIsADataError) {
    test::PressKeys({1, 121});
    // The end key is planted by hand, since a pair handled normally leaves Kl_Kon at 0. The error
    // must stop the clock and keep the start key 21.
    Kl_Kon = 41;
    ObrKlVibMarsh(31);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка данных");
    EXPECT_EQ(msgs.last().box.text, "п/п ObrKlVibMarsh - не обработан конец маршрута");
    EXPECT_FALSE(Timer1_Enabled);
    EXPECT_EQ(Kl_Nach, 21);
}

TEST_F(Keys, HaulAtAKey) {
    // The haul is found through a route that ends at the key, here 21-41; 255 means there is none.
    EXPECT_EQ(VichNomPer(Stanz.Rec(1), 41), 1);
    EXPECT_EQ(VichNomPer(Stanz.Rec(1), 31), 255);  // its route ends on a track
    EXPECT_EQ(VichNomPer(Stanz.Rec(1), 44), 255);  // no route ends there
}

TEST_F(Keys, SlotFillingRules) {
    TRec_Stanz& a = Stanz.Rec(1);
    // State 5 already counts as a cancellation, so the next call with state 4 is refused although
    // its own slot is free. The third call succeeds because an ordinary request may stand beside a
    // cancellation, and it starts with a countdown of 2.
    EXPECT_TRUE(ZadMarshr(a, 31, 41, 5, 2, 0, 0));
    EXPECT_FALSE(ZadMarshr(a, 11, 31, 4, 2, 0, 0));  // one cancellation per station
    EXPECT_TRUE(ZadMarshr(a, 11, 31, 1, 2, test::kLampStartA2, 0));
    EXPECT_EQ(Lamp.Rec(test::kLampStartA2).f_mig, 1);
    EXPECT_FALSE(ZadMarshr(a, 11, 31, 1, 2, 0, 0));  // busy
    EXPECT_EQ(a.f_zad_marsh1->f_vrem, 2);
}

// The shunting request uses the keys it is given, not those being typed.
TEST_F(Keys, ShuntingRequestTakesItsOwnKeys) {
    test::PressKeys({1, 121});
    UstManevrMarsh(Stanz.Rec(1), 13, 33, 3);
    EXPECT_EQ(Stanz.Rec(1).f_zad_marsh1->f_sost, 1);
    EXPECT_EQ(Stanz.Rec(1).f_zad_marsh1->f_kl_nach, 13);
    EXPECT_EQ(Stanz.Rec(1).f_zad_marsh1->f_vid, 3);
}

TEST_F(Keys, RouteRequestLampOnlyWhenTheSettingIsTicked) {
    // The same keys light lamp 3 in the table's reception row; here the request must be accepted
    // with the lamp dark.
    Nastr.CheckBox_Use_Lamp_ZM = false;
    test::PressKeys({1, 111, 131});
    EXPECT_EQ(Stanz.Rec(1).f_zad_marsh1->f_sost, 1);
    EXPECT_EQ(Lamp.Rec(3).f_zvet, 0);
}

}  // namespace
}  // namespace dnc
