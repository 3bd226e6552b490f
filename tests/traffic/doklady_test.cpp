// The duty officers' and drivers' reports on the built-in line with trains placed by hand: the
// three traffic reports, the number request, readiness with its question and the forced
// departure task, a state saved while a question is open, and the drivers' radio reports.
#include "traffic/doklady.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/state.h"
#include "core/text.h"
#include "core/topology.h"
#include "platform/system.h"
#include "support/number_window.h"
#include "support/scripted_windows.h"
#include "support/staff_fixture.h"
#include "traffic/nomer.h"
#include "traffic/train_texts.h"
#include "core/zadan_dsp.h"

namespace dnc {
namespace {

class StaffReportsTest : public test::StaffTest {
protected:
    void SetUp() override {
        test::StaffTest::SetUp();
        test::FreightNumberWindow(2002, 2002, 2003, 2003);
    }
    // n model seconds of the report step (every tenth).
    void Seconds(int n) {
        for (int s = 0; s < n * 10; ++s) {
            Sek_Des = static_cast<uint8_t>(s % 10);
            Doklad_DSP();
            Doklad_Mash();
        }
    }
    std::string last() const { return said.empty() ? "" : said.back().text; }
    TRec_Poezd& standing(uint16_t number, uint16_t need, uint16_t stood) {
        TRec_Poezd& p = Train(Konv_Put_Sekz(48, 3), 0, number);
        p.f_st_form = 52;
        p.f_st_nazn = 41;
        p.f_treb_stoyanka = need;
        p.f_stoyanka = stood;
        p.f_ves = 3550;
        p.f_dlina = 7000;
        return p;
    }
};

TEST_F(StaffReportsTest, ArrivalDepartureAndPassing) {
    struct Case { uint8_t type, min; const char* want; };
    for (Case c : {Case{1, 15, "Диспетчер, дежурный Нефтяная, 2002-й прибыл в 15 мин."},
                   Case{1, 0, "Диспетчер, дежурный Нефтяная, 2002-й прибыл в ровно."},
                   Case{2, 0, ""},
                   Case{3, 7, "Диспетчер, 2002-й проследовал Нефтяной в 7 мин."}}) {
        Poezd.Clear();
        said.clear();
        TRec_Poezd& p = Train(VichSledSekz(Konv_Put_Sekz(48, 3), 0), 0, 2002);
        p.f_dokl_tip = c.type;
        p.f_dokl_sek = 3;
        p.f_dokl_min = c.min;
        p.f_dokl_st = 48;
        Seconds(2);
        EXPECT_TRUE(said.empty()) << c.want;
        Seconds(1);
        const std::string want = *c.want ? c.want : "Диспетчер, 2002-й отправился " + NazvStanzPadezh(48, 5) + " в ровно.";
        EXPECT_EQ(last(), want);
        EXPECT_EQ(p.f_dokl_tip, 0);
        EXPECT_EQ(p.f_dokl_st, 0);
    }
    // Reports off: the countdown still clears the state, silently.
    Nastr.CheckBox_Dokl = false;
    said.clear();
    TRec_Poezd& p = Poezd.GetItem(0);
    p.f_dokl_tip = 2;
    p.f_dokl_sek = 1;
    p.f_dokl_st = 48;
    Seconds(1);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(p.f_dokl_tip, 0);
}

// A freight train without a number, 30 minutes' stop: asked 10 minutes in; the headless dialog
// answers with its proposal.
TEST_F(StaffReportsTest, NumberRequestAnsweredByTheProposal) {
    // From 52 to 41 the train runs odd: the numbering proposes an odd number.
    test::FreightNumberWindow(2002, 2002, 2003, 2003);
    TRec_Poezd& p = standing(0, 1800, 0);
    p.f_nomer_str = "----";
    for (int s = 0; s < 700 && p.f_dokl_tip == 0; ++s) {
        ++p.f_stoyanka;
        Seconds(1);
    }
    EXPECT_EQ(p.f_dokl_tip, 5);
    EXPECT_GE(p.f_stoyanka, 600);
    EXPECT_LE(p.f_stoyanka, 602);
    Seconds(60);
    EXPECT_EQ(p.f_nomer, 2003);
    EXPECT_EQ(p.f_nomer_str, "2003");
    EXPECT_EQ(p.f_dokl_tip, 0);
    EXPECT_EQ(Form_Nomer, nullptr);
}

TEST_F(StaffReportsTest, NumberQuestionClosedIsAskedAgain) {
    test::FreightNumberWindow(0, 0, 0, 0);  // no proposal: the default OK is refused and the dialog closes
    TRec_Poezd& p = standing(0, 1800, 1000);
    p.f_dokl_tip = 5;
    p.f_dokl_sek = 1;
    Seconds(1);
    EXPECT_EQ(p.f_nomer, 0);
    EXPECT_EQ(p.f_dokl_tip, 5);
    EXPECT_GE(p.f_dokl_sek, 179);
    EXPECT_LE(p.f_dokl_sek, 239);
}

// Ready with the departure possible: Yes gives the departure task through the forced store.
TEST_F(StaffReportsTest, ReadinessYesGivesTheDepartureTask) {
    TRec_Poezd& p = standing(2002, 600, 400);
    Seconds(1);
    ASSERT_EQ(p.f_dokl_tip, 6);
    answers = {1};
    uint8_t during = 255;
    whileOpen = [&] { during = VichStanz(48)->f_dialog; };
    Seconds(60);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back().text, "Диспетчер, дежурный Нефтяная, 2002-й к отправлению готов.  Отправить с 3-го пути?");
    EXPECT_EQ(said.back().mode, 2);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(VichStanz(48)->f_dialog, 0);
    EXPECT_EQ(p.f_dokl_tip, 7);
    const TRec_Zadan_DSP& z = Zadan_DSP.GetItem(5);
    EXPECT_EQ(z.f_vid, 1);
    EXPECT_EQ(z.f_put, 3);
    EXPECT_EQ(z.f_napr_poezd, 0);
}

TEST_F(StaffReportsTest, ReadinessNoAsksLaterAndNotPossibleReportsOnce) {
    TRec_Poezd& p = standing(2002, 600, 400);
    p.f_dokl_tip = 6;
    p.f_dokl_sek = 1;
    answers = {0};
    Seconds(1);
    EXPECT_EQ(p.f_dokl_tip, 9);
    EXPECT_GE(p.f_dokl_sek, 60);
    // The haul taken by an oncoming train: not possible; state 6 reports readiness first.
    said.clear();
    p.f_dokl_tip = 6;
    p.f_dokl_sek = 1;
    Occupy(108, 1);
    Peregon.Rec(4).f_napr = 1;
    Seconds(1);
    EXPECT_EQ(last(), "Диспетчер, дежурный Нефтяная, 2002-й к отправлению готов.");
    EXPECT_EQ(said.back().mode, 0);
    EXPECT_EQ(p.f_dokl_tip, 8);
    EXPECT_GE(p.f_dokl_sek, 60);
}

// The throat took a task while the question was open: Yes stores nothing over it, and the train
// is asked again later (state 8).
TEST_F(StaffReportsTest, ForcedStoreNeverOverwrites) {
    TRec_Poezd& p = standing(2002, 600, 400);
    p.f_dokl_tip = 6;
    p.f_dokl_sek = 1;
    answers = {1};
    whileOpen = [] {
        TRec_Zadan_DSP& z = Zadan_DSP.GetItem(5);
        if (z.f_vid == 0) {
            z.f_vid = 12;
            z.f_put = 4;
        }
    };
    Seconds(1);
    EXPECT_EQ(Zadan_DSP.GetItem(5).f_vid, 12);
    EXPECT_EQ(Zadan_DSP.GetItem(5).f_put, 4);
    EXPECT_EQ(p.f_dokl_tip, 8);
    EXPECT_GT(p.f_dokl_sek, 0);
}

// Saved while the readiness question is open, restored: the question comes again and Yes lets
// the train go.
TEST_F(StaffReportsTest, StateSavedDuringTheQuestionAsksAgain) {
    TRec_Poezd& p = standing(2002, 600, 400);
    p.f_dokl_tip = 6;
    p.f_dokl_sek = 1;
    std::string image;
    answers = {0};
    whileOpen = [&] {
        StateWriter z(image);
        if (image.empty()) Poezd.Sohr(z);
    };
    Seconds(1);
    whileOpen = nullptr;
    ASSERT_GT(image.size(), 0u);
    Poezd.Clear();
    StateReader c(image);
    Poezd.Zagr(1, c);
    TRec_Poezd& q = Poezd.GetItem(0);
    EXPECT_EQ(q.f_dokl_tip, 6);
    EXPECT_GT(q.f_dokl_sek, 0);
    said.clear();
    answers = {1};
    Seconds(120);
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said.front().text.find("к отправлению готов"), std::string::npos);
    EXPECT_EQ(q.f_dokl_tip, 7);
    EXPECT_EQ(Zadan_DSP.GetItem(5).f_vid, 1);
    for (const auto& m : msgs.shown) EXPECT_NE(m.box.caption, "Программная ошибка!") << m.box.text;
}

TEST_F(StaffReportsTest, StuckReportIsReportedOnce) {
    TRec_Poezd& p = standing(2002, 0, 0);
    p.f_dokl_tip = 8;
    p.f_dokl_sek = 0;
    Timer1_Enabled = true;
    Seconds(3);
    int errors = 0;
    for (const auto& m : msgs.shown) errors += m.box.caption == "Программная ошибка!";
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(p.f_dokl_tip, 0);
}

TEST_F(StaffReportsTest, DriversReportOverTheRadio) {
    TRec_Poezd& p = Train(Peregon.Rec(4).f_sekz_perv, 0, 2002, Kody_Vid_Poezd::Maintenance);
    p.f_koord = 7120000 + 3450;
    p.f_treb_stoyanka = 1800;
    p.f_dokl_tip = 20;
    p.f_dokl_sek = 2;
    Seconds(2);
    EXPECT_EQ(last(), "Диспетчер! Я, машинист поезда №2002, остановился на 712 км 4 пк для выполнения работы на 30 мин.");
    EXPECT_EQ(msgs.last().box.caption, "Рация");
    EXPECT_EQ(p.f_dokl_tip, 20);
    p.f_dokl_tip = 30;
    p.f_dokl_sek = 1;
    Seconds(1);
    EXPECT_EQ(last(), "Диспетчер! Я, машинист поезда №2002, по 712 км 4 пк работу закончил. К отправлению готов.");
    EXPECT_EQ(p.f_dokl_tip, 0);
}

// Trains taken away while a radio report is open: the walk goes on over those left.
TEST_F(StaffReportsTest, RadioWalkSurvivesRemovedTrains) {
    for (int k = 0; k < 4; ++k) {
        TRec_Poezd& p = Train(Peregon.Rec(4).f_sekz_perv + k % 2, 0, uint16_t(2002 + 2 * k), Kody_Vid_Poezd::Maintenance);
        p.f_dokl_tip = 30;
        p.f_dokl_sek = 1;
    }
    whileOpen = [] {
        if (Poezd.Count() > 2) Poezd.Remove(0);
    };
    Seconds(1);
    for (int32_t i = 0; i < Poezd.Count(); ++i) EXPECT_EQ(Poezd.GetItem(i).f_dokl_tip, 0);
    EXPECT_EQ(Poezd.Count(), 2);
}

// The train that asks for a number goes while the dialog is open: nothing is written to it.
TEST_F(StaffReportsTest, NumberDialogWithTheTrainGone) {
    TRec_Poezd& p = standing(0, 1800, 1000);
    p.f_dokl_tip = 5;
    p.f_dokl_sek = 1;
    std::string task;
    TextZadanPoezda(p, 1, task);
    Train(Konv_Put_Sekz(48, 4), 0, 2010);
    test::ScriptedWindows win;
    win.typed = {"2003"};
    win.whileOpen = [] { Poezd.Remove(0); };
    platform::setWindows(&win);
    Seconds(1);
    platform::setWindows(nullptr);
    ASSERT_EQ(win.dialogTexts.size(), 1u);
    EXPECT_EQ(win.dialogTexts[0], "Селектор: Диспетчер, дежурный Нефтяная, по 3-му пути " + task + " " +
                                      NazvStanzPadezh(41, 3) + ".\nВес 3600, условных 50.\n\nПрисвойте номер.");
    ASSERT_EQ(Poezd.Count(), 1);
    EXPECT_EQ(Poezd.GetItem(0).f_nomer, 2010);  // the other train is not touched
}

// Headless, the reports are "caption: text" lines on standard error, with their addresses.
TEST_F(StaffReportsTest, HeadlessReportLines) {
    platform::setMessages(nullptr);
    struct Arm { uint8_t type; uint16_t number; uint8_t min; };
    uint16_t s = Konv_Put_Sekz(48, 3);
    for (Arm a : {Arm{1, 2002, 15}, Arm{2, 2004, 0}, Arm{3, 2006, 7}}) {
        TRec_Poezd& p = Train(s, 0, a.number);
        s = VichSledSekz(s, 0);
        p.f_dokl_tip = a.type;
        p.f_dokl_sek = 1;
        p.f_dokl_min = a.min;
        p.f_dokl_st = 48;
    }
    testing::internal::CaptureStderr();
    Seconds(3);  // one report a second: each ends the pass
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Селектор: Диспетчер, дежурный Нефтяная, 2002-й прибыл в 15 мин.\n"
              "Селектор: Диспетчер, 2004-й отправился " + NazvStanzPadezh(48, 5) + " в ровно.\n"
              "Селектор: Диспетчер, 2006-й проследовал " + NazvStanzPadezh(48, 6) + " в 7 мин.\n");
}

}  // namespace
}  // namespace dnc
