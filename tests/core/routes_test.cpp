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

enum Rejim { Norm = 0, Otm = 227, Man = 233, BezS = 237 };

struct Sluchaj {
    const char* name;
    Rejim rejim;
    uint8_t a, b;
    // Before the keys: slot 1 and slot 2 as (start key, end key, state, kind); the route 21-41
    // already set (signal 28 green, sections locked) when zadan is true.
    TRec_ZadMarshr pred1, pred2;
    bool zadan;
    // After the keys.
    uint8_t sost1, vid1, sost2, vid2;
    uint8_t pol_zad;   // commanded position of switch 1 (2 none)
    uint8_t zanyat;    // haul 1 taken
    uint8_t lamp_zm1;  // route-request lamp 3 (odd throat)
    uint8_t lamp_zm2;  // route-request lamp 6 (even throat)
};

const TRec_ZadMarshr kPusto{};

const Sluchaj kSluchai[] = {
    {"reception", Norm, 11, 31, kPusto, kPusto, false, 1, 2, 0, 0, 1, 0, 3, 0},
    {"departure", Norm, 21, 41, kPusto, kPusto, false, 1, 2, 0, 0, 2, 1, 0, 3},
    {"same key twice", Norm, 21, 21, kPusto, kPusto, false, 0, 0, 0, 0, 2, 0, 0, 0},
    {"no such route", Norm, 22, 24, kPusto, kPusto, false, 0, 0, 0, 0, 2, 0, 0, 0},
    {"shunting pair in normal mode", Norm, 13, 33, kPusto, kPusto, false, 0, 0, 0, 0, 2, 0, 0, 0},
    {"busy slot", Norm, 11, 31, {21, 41, 1, 2, 2, 0}, kPusto, false, 1, 2, 0, 0, 2, 0, 0, 0},
    {"through route", Norm, 11, 41, kPusto, kPusto, false, 1, 2, 1, 2, 2, 1, 3, 0},
    {"through route in direction 0", Norm, 41, 11, kPusto, kPusto, false, 1, 2, 1, 2, 2, 1, 0, 3},
    {"through route, slot 2 busy", Norm, 11, 41, kPusto, {33, 44, 1, 3, 2, 0}, false, 0, 0, 1, 3, 2, 0, 0, 0},
    {"conflict with shunting of slot 2", Norm, 12, 23, kPusto, {33, 33, 1, 3, 2, 0}, false, 0, 0, 1, 3, 2, 0, 0, 0},
    {"no conflict in another place", Norm, 12, 23, kPusto, {34, 34, 1, 3, 2, 0}, false, 1, 2, 1, 3, 2, 0, 3, 0},
    {"shunting", Man, 13, 33, kPusto, kPusto, false, 1, 3, 0, 0, 2, 0, 2, 0},
    {"shunting without a shunting route", Man, 11, 31, kPusto, kPusto, false, 0, 0, 0, 0, 2, 0, 0, 0},
    {"shunting with a busy slot", Man, 13, 33, {12, 23, 1, 2, 2, 0}, kPusto, false, 1, 2, 0, 0, 2, 0, 0, 0},
    {"shunting meets a train request", Man, 14, 23, kPusto, {31, 33, 1, 2, 2, 0}, false, 0, 0, 1, 2, 2, 0, 0, 0},
    {"shunting beside a shunting request", Man, 14, 23, kPusto, {33, 33, 1, 3, 2, 0}, false, 1, 3, 1, 3, 2, 0, 2, 0},
    {"withdraw a request", Otm, 11, 31, {11, 31, 1, 2, 2, 0}, kPusto, false, 3, 2, 0, 0, 2, 0, 0, 0},
    {"withdraw on an idle slot", Otm, 11, 31, kPusto, kPusto, false, 0, 0, 0, 0, 2, 0, 0, 0},
    {"withdraw of other keys", Otm, 11, 31, {21, 41, 1, 2, 2, 0}, kPusto, false, 1, 2, 0, 0, 2, 0, 0, 0},
    {"without signal: switches", BezS, 11, 31, kPusto, kPusto, false, 1, 1, 0, 0, 1, 0, 0, 0},
    {"without signal: nothing set", BezS, 21, 41, kPusto, kPusto, false, 1, 1, 0, 0, 2, 0, 0, 0},
    {"without signal: cancel", BezS, 21, 41, kPusto, kPusto, true, 4, 2, 0, 0, 2, 0, 0, 0},
    {"without signal: one cancel at a time", BezS, 21, 41, kPusto, {31, 41, 5, 2, 5, 0}, true, 0, 0, 5, 2, 2, 0, 0, 0},
    {"without signal: shunting switches", BezS, 13, 33, kPusto, kPusto, false, 1, 1, 0, 0, 2, 0, 0, 0},
};

class KeyTable : public ::testing::TestWithParam<Sluchaj> {
protected:
    platform::ScriptedMessages msgs;
    void SetUp() override {
        ASSERT_TRUE(test::LoadRoutes(msgs));
        TRec_Stanz& a = Stanz.Rec(1);
        // Extra train routes of station 1 for the through route and the conflict rows.
        a.f_marsh_p.push_back(TRec_Marshr{11, 21, 0, 0, 4, 3, {}});
        a.f_marsh_p.push_back(TRec_Marshr{31, 41, 0, 0, 3, 4, {}});
        a.f_marsh_p.push_back(TRec_Marshr{12, 23, 0, 0, 4, 3, {}});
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
    const Sluchaj& c = GetParam();
    TRec_Stanz& a = Stanz.Rec(1);
    if (c.zadan) {
        for (int s : {3, 4}) UstSekz(s, SectionRequest::Lock, 0, 0, s == 3);
        UstZvetLamp(28, 3);
    }
    *a.f_zad_marsh1 = c.pred1;
    *a.f_zad_marsh2 = c.pred2;
    ObrKlavManip(1);
    if (c.rejim != Norm) ObrKlavManip(c.rejim);
    ObrKlavManip(100 + c.a);
    EXPECT_EQ(Kl_Nach, c.a);
    EXPECT_TRUE(Lamp_Manip[17]);
    ObrKlavManip(100 + c.b);

    EXPECT_EQ(a.f_zad_marsh1->f_sost, c.sost1);
    EXPECT_EQ(a.f_zad_marsh1->f_vid, c.vid1);
    EXPECT_EQ(a.f_zad_marsh2->f_sost, c.sost2);
    EXPECT_EQ(a.f_zad_marsh2->f_vid, c.vid2);
    EXPECT_EQ(Strelka.Rec(1).f_pol_zad, c.pol_zad);
    EXPECT_EQ(Peregon.Rec(1).f_zanyat, c.zanyat);
    EXPECT_EQ(Lamp.Rec(3).f_zvet, c.lamp_zm1);
    EXPECT_EQ(Lamp.Rec(6).f_zvet, c.lamp_zm2);
    // A mode serves one pair.
    EXPECT_EQ(Kl_Nach, 0);
    EXPECT_EQ(Kl_Kon, 0);
    EXPECT_EQ(Rejim_Otm_Zad + Rejim_Manevr + Rejim_BezSign, 0);
    for (int n = 17; n <= 20; ++n) EXPECT_FALSE(Lamp_Manip[n]) << n;
    EXPECT_TRUE(msgs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, KeyTable, ::testing::ValuesIn(kSluchai), [](const auto& info) {
    std::string n = info.param.name;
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
    EXPECT_TRUE(Lamp_Manip[19]);
    test::PressKeys({121, 233});
    EXPECT_EQ(Kl_Nach, 0);
    EXPECT_EQ(Rejim_Otm_Zad, 0);
    EXPECT_EQ(Rejim_Manevr, 1);
    EXPECT_TRUE(Lamp_Manip[18]);
    EXPECT_FALSE(Lamp_Manip[19]);
    EXPECT_FALSE(Lamp_Manip[17]);
    test::PressKeys({237});
    EXPECT_EQ(Rejim_BezSign, 1);
    EXPECT_TRUE(Lamp_Manip[20]);
    EXPECT_FALSE(Lamp_Manip[18]);
}

TEST_F(Keys, PendingEndKeyIsADataError) {
    test::PressKeys({1, 121});
    Kl_Kon = 41;
    ObrKlVibMarsh(31);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка данных");
    EXPECT_EQ(msgs.last().box.text, "п/п ObrKlVibMarsh - не обработан конец маршрута");
    EXPECT_FALSE(Timer1_Enabled);
    EXPECT_EQ(Kl_Nach, 21);
}

TEST_F(Keys, HaulAtAKey) {
    EXPECT_EQ(VichNomPer(Stanz.Rec(1), 41), 1);
    EXPECT_EQ(VichNomPer(Stanz.Rec(1), 31), 255);  // its route ends on a track
    EXPECT_EQ(VichNomPer(Stanz.Rec(1), 44), 255);  // no route ends there
}

TEST_F(Keys, SlotFillingRules) {
    TRec_Stanz& a = Stanz.Rec(1);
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
    Nastr.CheckBox_Use_Lamp_ZM = false;
    test::PressKeys({1, 111, 131});
    EXPECT_EQ(Stanz.Rec(1).f_zad_marsh1->f_sost, 1);
    EXPECT_EQ(Lamp.Rec(3).f_zvet, 0);
}

}  // namespace
}  // namespace dnc
