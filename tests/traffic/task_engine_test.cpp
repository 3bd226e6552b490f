// The task engine and the execution of tasks on the built-in line: every row of OK with its own
// answer, the busy re-check after a question, the silent and forced departure, and the entry and
// exit routes driven directly.
#include "traffic/task_engine.h"

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/layout.h"
#include "core/lamps.h"
#include "core/topology.h"
#include "support/staff_fixture.h"
#include "core/zadan_dsp.h"

namespace dnc {
namespace {

using C = TaskChoice;

class TaskEngineTest : public test::StaffTest {
protected:
    static TaskDialogChoice choice(uint8_t st, C c, uint8_t track, uint8_t side = 0, uint8_t combo = 0) {
        TaskDialogChoice x;
        x.station = st;
        x.choice = c;
        x.track = track;
        x.side = side;
        x.combo_item = combo;
        return x;
    }
    std::string last() const { return said.empty() ? "" : said.back().text; }
    static TRec_Zadan_DSP& z(int i) { return Zadan_DSP.GetItem(i); }
    static void task(int i, uint8_t kind, uint8_t track, uint8_t direction) {
        z(i).f_vid = kind;
        z(i).f_put = track;
        z(i).f_napr_poezd = direction;
    }
};

// One row of OK each: what is said, and the record that holds the task afterwards (-1 none).
TEST_F(TaskEngineTest, EveryRowOfOkWithItsAnswer) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        TaskDialogChoice c;
        std::string said;
        int stored;  // record, or -1
        uint8_t direction = 0;
    };
    auto tr = [this](uint16_t s, uint8_t direction, uint16_t number) { return [=, this] { Train(s, direction, number); }; };
    auto none = [] {};
    const std::vector<Case> cases = {
        {"48 receive odd", none, choice(48, C::ReceiveOdd, 3), "Задание принято", 5, 1},
        {"48 receive even", none, choice(48, C::ReceiveEven, 2), "Задание принято", 6, 0},
        {"48 receive even over odd task", [] { task(5, 1, 3, 1); }, choice(48, C::ReceiveEven, 3),
         "На данный путь уже есть задание на прием нечетного.", -1},
        {"48 receive odd over even task", [] { task(6, 1, 3, 0); }, choice(48, C::ReceiveOdd, 3),
         "На данный путь уже есть задание на прием четного.", -1},
        {"48 receive odd busy", [] { task(5, 1, 4, 1); }, choice(48, C::ReceiveOdd, 3), "Задание уже выполняется.", -1},
        {"48 busy with shunting", [] { task(5, 14, 4, 1); }, choice(48, C::ReceiveOdd, 3),
         "Выполняется маневровая работа.", -1},
        {"48 receive onto an odd train", tr(116, 0, 2002), choice(48, C::ReceiveOdd, 3), "3-й путь занят четным", -1},
        {"48 send even, nothing", none, choice(48, C::DepartEven, 3), "Нечего отправлять с 3-го пути", -1},
        {"48 send even", tr(116, 0, 2002), choice(48, C::DepartEven, 3), "Задание принято", 5, 0},
        {"48 send even, odd train", tr(116, 1, 2003), choice(48, C::DepartEven, 3), "3-й путь занят нечетным", -1},
        {"48 send even, odd number", tr(116, 0, 2003), choice(48, C::DepartEven, 3),
         "2003-й должен следовать в нечетном направлении.", -1},
        {"48 send even, at destination", [this] { Train(116, 0, 2002).f_st_nazn = 48; }, choice(48, C::DepartEven, 3),
         "2002-й находится на конечной станции.", -1},
        {"48 send odd", tr(115, 1, 2003), choice(48, C::DepartOdd, 2), "Задание принято", 6, 1},
        {"48 send even, haul taken", [this] { Train(116, 0, 2002); Occupy(108, 1); Peregon.Rec(4).f_napr = 1; }, choice(48, C::DepartEven, 3),
         "Перегон занят нечетным", -1},
        {"48 pass even", none, choice(48, C::PassEven, 2), "Задание принято", 6, 0},
        {"48 pass, exit busy", [] { task(5, 1, 4, 1); }, choice(48, C::PassEven, 2), "Задание уже выполняется.", -1},
        {"48 attach, no consist", none, choice(48, C::Other, 3, 0, 1), "На 3-м пути нет сформированного состава без локомотива.", -1},
        {"50 set out", none, choice(50, C::Other, 3), "Составы формируются только на п/о пути.", -1},
        {"50 receive odd", none, choice(50, C::ReceiveOdd, 2), "Задание принято", 3, 1},
        {"46 set out", none, choice(46, C::Other, 3), "Составы формируются только на п/о пути.", -1},
        {"46 send odd, nothing", none, choice(46, C::DepartOdd, 3), "Нечего отправлять с 3-го пути", -1},
        {"46 receive even", none, choice(46, C::ReceiveEven, 2), "Задание принято", 9, 0},
        {"46 receive odd from Ноябрьск", none, choice(46, C::ReceiveOdd, 1, 2), "Задание принято", 8, 1},
        {"46 receive odd, crossing", [] { task(8, 1, 3, 1); }, choice(46, C::ReceiveOdd, 3, 1),
         "Выполняется задание на(с) Ноябрьск(а).", -1},
        {"41 receive even", none, choice(41, C::ReceiveEven, 101), "Задание принято", 12, 0},
        {"41 send north, nothing", none, choice(41, C::DepartEven, 101, 2), "Нечего отправлять с IА", -1},
        {"41 receive odd from the port, crossing", [] { task(11, 1, 103, 1); }, choice(41, C::ReceiveOdd, 103, 1),
         "Выполняется задание на(с) север(а).", -1},
        {"41 set out for the port", [this] { Train(317, 0, 2002).f_st_nazn = 85; }, choice(41, C::Other, 110),
         "С 10А невозможно будет отправить состав на речпорт.", -1},
        {"41 set out", none, choice(41, C::Other, 103), "Задание принято", 12, 0},
        {"52 receive even on I", none, choice(52, C::ReceiveEven, 1), "На I-й путь принимать нельзя.", -1},
        {"52 receive even, I taken", [this] { Occupy(1, 0); }, choice(52, C::ReceiveEven, 101), "I-й путь занят.", -1},
        {"52 receive even", none, choice(52, C::ReceiveEven, 3), "Задание принято", 2, 0},
        {"52 set out on I", none, choice(52, C::Other, 1), "На I-й путь выставлять нельзя.", -1},
        {"52 set out north", none, choice(52, C::Other, 101), "Невозможно выставить состав в северный парк.", -1},
        {"52 set out over a reception", [] { task(2, 1, 3, 0); }, choice(52, C::Other, 3),
         "На данный путь уже есть задание на прием четного.", -1},
        {"52 set out", none, choice(52, C::Other, 3), "Задание принято", 1, 1},
        {"85 not track I", none, choice(85, C::ReceiveEven, 2),
         "Прием и отправление возможно только с I-й пути, т.к. остальные пути заняты вагонами.", -1},
        {"85 receive even", none, choice(85, C::ReceiveEven, 1), "Задание принято", 13, 0},
        {"86 receive even not on 3", none, choice(86, C::ReceiveEven, 1), "Прием возможен только на 3-й путь.", -1},
        {"86 receive even", none, choice(86, C::ReceiveEven, 3), "Задание принято", 15, 0},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < Zadan_DSP.Count(); ++i) task(i, 0, 0, 0);
        Poezd.Clear();
        for (int s = 1; s < Sekziya.Count(); ++s) Sekziya.Rec(s).f_sost = SectionState::Free;
        Peregon.Rec(4).f_napr = 0;
        said.clear();
        c.setup();
        std::vector<uint8_t> before;
        for (int i = 0; i < Zadan_DSP.Count(); ++i) before.push_back(z(i).f_vid);
        ButtonOkClick(c.c);
        EXPECT_EQ(last(), c.said) << c.name;
        for (int i = 0; i < Zadan_DSP.Count(); ++i) {
            if (i == c.stored) {
                EXPECT_EQ(z(i).f_put, c.c.track) << c.name;
                EXPECT_EQ(z(i).f_napr_poezd, c.direction) << c.name;
                EXPECT_NE(z(i).f_vid, 0) << c.name;
            } else if (c.c.choice != C::PassEven && c.c.choice != C::PassOdd) {
                EXPECT_EQ(z(i).f_vid, before[size_t(i)]) << c.name << " record " << i;
            }
        }
    }
}

TEST_F(TaskEngineTest, PassStoresBothEnds) {
    ButtonOkClick(choice(48, C::PassOdd, 2));
    EXPECT_EQ(last(), "Задание принято");
    EXPECT_EQ(z(5).f_vid, 1);
    EXPECT_EQ(z(6).f_vid, 1);
    EXPECT_EQ(z(5).f_napr_poezd, 1);
    EXPECT_EQ(z(6).f_napr_poezd, 1);
    EXPECT_EQ(z(6).f_vrem, 5);  // the exit's countdown
}

TEST_F(TaskEngineTest, OkDoesNothingOffTheBuiltInLineOrWithoutTrack) {
    ButtonOkClick(choice(48, C::ReceiveOdd, 0));
    Var_Dannyh = 0;
    ButtonOkClick(choice(48, C::ReceiveOdd, 3));
    Var_Dannyh = 1;
    EXPECT_TRUE(said.empty());
    for (int i = 0; i < Zadan_DSP.Count(); ++i) EXPECT_EQ(z(i).f_vid, 0);
}

// A task stored by a nested tick while the question is open is not overwritten.
TEST_F(TaskEngineTest, BusyIsTestedAgainAfterTheQuestion) {
    Occupy(116, 1);  // the track is taken in the arrival direction: a question
    answers = {1};
    whileOpen = [] {
        if (z(5).f_vid == 0) task(5, 12, 4, 0);
    };
    ButtonOkClick(choice(48, C::ReceiveOdd, 3));
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[0].text, "3-й путь занят Принять состав после его освобождения?");
    EXPECT_EQ(last(), "Выполняется маневровая работа.");
    EXPECT_EQ(z(5).f_vid, 12);
    EXPECT_EQ(z(5).f_put, 4);
}

// A pass stores both ends or neither: the exit taken by a nested tick while the question is open
// leaves the entry without a task too.
TEST_F(TaskEngineTest, PassStoresBothOrNeither) {
    Occupy(Konv_Put_Sekz(48, 2), 0);  // taken the pass's way, no train head on it: a question
    answers = {1};
    whileOpen = [] {
        if (z(5).f_vid == 0) task(5, 1, 4, 1);
    };
    ButtonOkClick(choice(48, C::PassEven, 2));
    EXPECT_EQ(said.front().text, "2-й путь занят четным Принять состав напроход после его освобождения?");
    EXPECT_EQ(last(), "Задание уже выполняется.");
    EXPECT_EQ(z(6).f_vid, 0);
    EXPECT_EQ(z(5).f_put, 4);
}

TEST_F(TaskEngineTest, SilentAndForcedDepartures) {
    Train(116, 0, 2002);
    EXPECT_TRUE(Vsp_Zadan_DSP_otpr(48, 0, 0, 1, 0));
    EXPECT_EQ(z(5).f_vid, 0);  // a check stores nothing
    EXPECT_TRUE(Vsp_Zadan_DSP_otpr(48, 0, 0, 2, 3));
    EXPECT_EQ(z(5).f_vid, 1);
    EXPECT_EQ(z(5).f_put, 3);
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(Vsp_Zadan_DSP_otpr(48, 0, 0, 1, 0));
    // The forced store never overwrites.
    EXPECT_FALSE(Vsp_Zadan_DSP_otpr(48, 0, 0, 2, 4));
    EXPECT_EQ(z(5).f_put, 3);
    EXPECT_TRUE(said.empty());
    // No throat for the station: a data error.
    EXPECT_FALSE(Vsp_Zadan_DSP_otpr(47, 0, 0, 1, 0));
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(msgs.last().box.caption, "Ошибка данных");
    EXPECT_EQ(msgs.last().box.text, "[Data_Gorl_Stanz] - ошибка поиска данных для станции 47");
}

TEST_F(TaskEngineTest, ThroatCheckAndCountdown) {
    // An odd train close to 48 on haul 4: mode 0 refuses.
    const TRec_Peregon& h = Peregon.Rec(4);
    Occupy(h.f_sekz_posl, 1);
    Peregon.Rec(4).f_napr = 1;
    EXPECT_FALSE(ProvZadanDSP(5, 0));
    EXPECT_EQ(last(), "На подходе нечетный.");
    Sekziya.Rec(h.f_sekz_posl).f_sost = SectionState::Free;
    EXPECT_TRUE(ProvZadanDSP(5, 0));
    // Mode 1 counts down at the stamp only, and not a suspended task.
    task(5, 11, 3, 0);
    z(5).f_metka = 3;
    z(5).f_vrem = 2;
    Sek_Des = 2;
    EXPECT_FALSE(ProvZadanDSP(5, 1));
    EXPECT_EQ(z(5).f_vrem, 2);
    Sek_Des = 3;
    EXPECT_FALSE(ProvZadanDSP(5, 1));
    EXPECT_FALSE(ProvZadanDSP(5, 1));
    EXPECT_TRUE(ProvZadanDSP(5, 1));
    z(5).f_vrem = TaskSuspended;
    EXPECT_FALSE(ProvZadanDSP(5, 1));
    EXPECT_EQ(z(5).f_vrem, TaskSuspended);
}

// Reception at 48 from haul 4: nothing until the train is seen, then the countdown, then the
// route: entry sections and track locked towards the station, the signal green, the task gone.
TEST_F(TaskEngineTest, EntryRouteSetWhenTheTrainApproaches) {
    task(5, 1, 3, 1);
    z(5).f_vrem = 1;
    z(5).f_metka = 0;
    Sek_Des = 0;
    const uint16_t ts = Konv_Put_Sekz(48, 3);
    Peregon.Rec(4).f_napr = 1;  // the haul turned for the arriving train
    EXPECT_FALSE(VypZadanDSP_Marsh(5, 112, 111, 298, 4, 3, 14));
    EXPECT_EQ(z(5).f_vrem, 1);  // no train seen: no countdown
    Train(VichSledSekz(111, 0), 1, 2003);
    EXPECT_FALSE(VypZadanDSP_Marsh(5, 112, 111, 298, 4, 3, 14));
    EXPECT_EQ(z(5).f_vrem, 0);
    EXPECT_TRUE(VypZadanDSP_Marsh(5, 112, 111, 298, 4, 3, 14));
    EXPECT_EQ(Sekziya.Rec(111).f_sost, 2);
    EXPECT_EQ(Sekziya.Rec(ts).f_sost, 2);
    EXPECT_EQ(Lamp.Rec(298).f_zvet, 3);
    EXPECT_EQ(z(5).f_vid, 0);
    EXPECT_EQ(Pol_Gr_Str[14], 3);
}

// An even train for the north at 46 onto an even-numbered track: the task is suspended before
// the refusal is spoken, and stays suspended.
TEST_F(TaskEngineTest, EntryRouteRefusalSuspendsTheTask) {
    task(9, 1, 2, 0);
    z(9).f_vrem = 0;
    z(9).f_metka = 0;
    Sek_Des = 0;
    TRec_Poezd& p = Train(VichSledSekz(193, 1), 0, 2002);
    p.f_st_nazn = 53;
    uint8_t during = 0;
    whileOpen = [&] { during = z(9).f_vrem; };
    EXPECT_FALSE(VypZadanDSP_Marsh(9, 204, 193, 309, 7, 3, 3));
    EXPECT_EQ(last(), "Диспетчер, 2002-й со 2-го пути на север не отправить.");
    EXPECT_EQ(said.back().sound, 2);
    EXPECT_EQ(during, TaskSuspended);
    said.clear();
    EXPECT_FALSE(VypZadanDSP_Marsh(9, 204, 193, 309, 7, 3, 3));
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(z(9).f_vid, 1);
}

// Departure from 48 track 3 on haul 4: the consent is asked every 30..90 s while its lamp is
// dark; once lit, the countdown starts again, the haul is taken and the exit route set.
TEST_F(TaskEngineTest, ExitRouteWaitsForTheConsent) {
    TRec_Poezd& p = Train(Konv_Put_Sekz(48, 3), 0, 2002);
    p.f_stoyanka = 60;
    task(5, 1, 3, 0);
    z(5).f_vrem = 10;
    z(5).f_metka = 0;
    Sek_Des = 0;
    const uint16_t lamp = VichStanz(48)->f_lamp_sogl1;
    std::vector<int> asked;
    for (int s = 0; s < 200; ++s) {
        const size_t n = said.size();
        EXPECT_FALSE(VypZadanDSP_Podhod(5));
        if (said.size() > n) asked.push_back(s);
        EXPECT_LE(z(5).f_vrem, 20);
        EXPECT_GE(z(5).f_vrem, 5);
    }
    ASSERT_GE(asked.size(), 2u);
    for (size_t i = 1; i < asked.size(); ++i) {
        EXPECT_GE(asked[i] - asked[i - 1], 30);
        EXPECT_LE(asked[i] - asked[i - 1], 91);
    }
    EXPECT_NE(said.back().text.find("разрешение на отправление четного"), std::string::npos) << said.back().text;
    Lamp.Rec(lamp).f_zvet = 2;
    bool set = false;
    for (int s = 0; s < 40 && !set; ++s) set = VypZadanDSP_Podhod(5);
    ASSERT_TRUE(set);
    const TRec_Peregon& h = Peregon.Rec(4);
    EXPECT_EQ(h.f_napr, 0);
    EXPECT_EQ(Sekziya.Rec(h.f_sekz_posl).f_sost, 2);
    EXPECT_EQ(Lamp.Rec(NomLampSvetofor(Konv_Put_Sekz(48, 3), 0, 0)).f_zvet, 3);
    EXPECT_EQ(Lamp.Rec(lamp).f_zvet, 0);
    EXPECT_EQ(z(5).f_vid, 0);
}

}  // namespace
}  // namespace dnc
