// The driver command dialog's model on the built-in line: the trains near a station without a
// duty officer in number order, the seven refusals, the radio dialogue and the moved stop, and
// the order number kept in the state header.
#include "console/driver_dialog.h"

#include <gtest/gtest.h>

#include "console/task_dialog.h"
#include "core/clock.h"
#include "core/layout.h"
#include "app/state_file.h"
#include "core/state.h"
#include "core/text.h"
#include "support/scripted_windows.h"
#include "support/staff_fixture.h"
#include "traffic/dispatch_checks.h"

namespace dnc {
namespace {

class DriverDialogTest : public test::StaffTest {
protected:
    void SetUp() override {
        test::StaffTest::SetUp();
        platform::setWindows(&win);
        ResetDriverDialog();
        Form_Zadan_Mash.FormCreate();
    }
    void TearDown() override {
        platform::setWindows(nullptr);
        test::StaffTest::TearDown();
    }
    // A passenger train on haul 5 heading for 47 (odd), a stop there still to come.
    TRec_Poezd& coming(uint16_t number, uint8_t kind = Kody_Vid_Poezd::Pass) {
        TRec_Poezd& p = Train(Peregon.Rec(5).f_sekz_perv + 2, 1, number, kind);
        p.f_st_form = 52;
        p.f_st_nazn = 41;
        p.f_koord = int32_t(10 * VichStanz(47)->f_ost_n) + 20000;
        p.f_treb_stoyanka = 60;
        return p;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> r;
        for (const auto& m : msgs.shown)
            if (m.box.caption == "Ошибка!") r.push_back(m.box.text);
        return r;
    }
    test::ScriptedWindows win;
};

TEST_F(DriverDialogTest, OpensFromTheTaskDialogWithTrainsInNumberOrder) {
    coming(4444);
    coming(11);
    coming(222);
    Train(Peregon.Rec(1).f_sekz_perv, 0, 9000);  // far away: not listed
    Form_Zadan_DSP.Vid_Form(6);  // Глинный has no duty officer
    EXPECT_EQ(win.driverDialogShown, 1);
    EXPECT_EQ(win.taskDialogShown, 0);
    TForm_Zadan_Mash& f = Form_Zadan_Mash;
    EXPECT_EQ(f.Tag, 47);
    ASSERT_EQ(f.Spisok_Poezd.size(), 3u);
    EXPECT_EQ(f.Spisok_Poezd[0]->f_nomer, 11);
    EXPECT_EQ(f.Spisok_Poezd[1]->f_nomer, 222);
    EXPECT_EQ(f.Spisok_Poezd[2]->f_nomer, 4444);
    EXPECT_EQ(f.ListBox_Poezd.size(), 3u);
    EXPECT_EQ(f.ListBox_Poezd_ItemIndex, 0);
    EXPECT_TRUE(f.RadioButton_Poezd_Enabled && f.RadioButton_Poezd_Checked);
    EXPECT_FALSE(f.RadioButton_Man_Enabled);
    EXPECT_TRUE(f.Panel_Poezd_Visible);
    EXPECT_TRUE(f.Button_OK_Enabled);
    EXPECT_EQ(f.ComboBox_Stanz_ItemIndex, -1);
    ASSERT_EQ(f.ComboBox_Stanz.size(), 12u);
}

TEST_F(DriverDialogTest, NothingNearDisablesEverything) {
    Form_Zadan_Mash.Open(47);
    const TForm_Zadan_Mash& f = Form_Zadan_Mash;
    EXPECT_FALSE(f.RadioButton_Poezd_Enabled);
    EXPECT_FALSE(f.RadioButton_Man_Enabled);
    EXPECT_FALSE(f.Panel_Poezd_Visible || f.Panel_Man_Visible);
    EXPECT_FALSE(f.Button_OK_Enabled);
}

TEST_F(DriverDialogTest, RefusalsInOrder) {
    TForm_Zadan_Mash& f = Form_Zadan_Mash;
    const std::string at47 = NazvStanzPadezh(47, 2);
    struct Case { const char* name; std::function<void(TRec_Poezd&)> change; int station; std::string want; };
    const std::vector<Case> cases = {
        {"suburban", [](TRec_Poezd& p) { p.f_vid = Kody_Vid_Poezd::Suburban; }, 7,
         "Промежуточные тех. стоянки есть только у\rпассажирских поездов (кроме пригородных)"},
        {"ordered", [](TRec_Poezd& p) { p.f_st_dop_ost = 45; }, 7, "Приказ на отмену тех. стоянки уже дан."},
        {"passed", [](TRec_Poezd& p) { p.f_koord = int32_t(10 * VichStanz(47)->f_ost_n) - 1000; }, 7,
         "6002-й уже проследовал стоянку " + at47},
        {"no station", [](TRec_Poezd&) {}, 0, "Необходимо выбрать станцию."},
        {"behind", [](TRec_Poezd&) {}, 5, "Указанной станции нет по ходу движения поезда"},
    };
    for (const Case& c : cases) {
        Poezd.Clear();
        msgs.clear();
        TRec_Poezd& p = coming(6002);
        c.change(p);
        f.Open(47);
        f.ComboBox_Stanz_ItemIndex = c.station - 1;
        f.Button_OKClick();
        EXPECT_EQ(errors(), std::vector<std::string>{c.want}) << c.name;
        EXPECT_EQ(p.f_treb_stoyanka, 60) << c.name;
        EXPECT_EQ(Nom_Prikaza, 0) << c.name;
    }
}

// A valid order: five radio messages with the next order number, then the stop moves.
TEST_F(DriverDialogTest, OrderCarriedOut) {
    TForm_Zadan_Mash& f = Form_Zadan_Mash;
    Nom_Prikaza = 6;
    Chas = 9;
    Minuta = 5;
    TRec_Poezd& p = coming(6002);
    f.Open(47);
    f.ComboBox_Stanz_ItemIndex = 6;  // Ульт-Ягун, the next station ahead
    f.Button_OKClick();
    EXPECT_TRUE(errors().empty());
    const std::string O = "Время 9 час. 05 мин. Машинисту поезда №6002, приказ №7. Технологическая стоянка " +
                          NazvStanzPadezh(47, 2) + " отменяется. Переносится " + NazvStanzPadezh(46, 3) +
                          ". ДНЦ ___________.";
    std::vector<std::string> radio;
    for (const auto& m : msgs.shown)
        if (m.box.caption == "Рация") radio.push_back(m.box.text);
    const std::vector<std::string> want = {"Машинист поезда №6002!", "Слушаю машинист 6002-го.",
                                           "Запишите приказ. " + O, "Понятно. " + O, "Верно. Выполняйте."};
    ASSERT_EQ(radio.size(), 5u);
    // The long texts come wrapped: compare them with the breaks as blanks.
    for (size_t i = 0; i < 5; ++i) {
        std::string t = radio[i];
        for (char& ch : t)
            if (ch == '\n') ch = ' ';
        EXPECT_EQ(t, want[i]);
    }
    EXPECT_EQ(Nom_Prikaza, 7);
    EXPECT_EQ(p.f_st_dop_ost, 46);
    EXPECT_EQ(p.f_treb_stoyanka, 0);
    EXPECT_EQ(p.f_rasst_ostan, 0);
    // A second order for another station is refused.
    f.Open(47);
    f.ComboBox_Stanz_ItemIndex = 7;
    f.Button_OKClick();
    EXPECT_EQ(errors().back(), "Приказ на отмену тех. стоянки уже дан.");
}

// The train leaves the line during the radio dialogue: nothing is written after it.
TEST_F(DriverDialogTest, TrainGoneDuringTheRadioTalk) {
    coming(6002);
    Form_Zadan_Mash.Open(47);
    Form_Zadan_Mash.ComboBox_Stanz_ItemIndex = 6;
    whileOpen = [] {
        if (Poezd.Count() > 0) Poezd.Remove(0);
    };
    Form_Zadan_Mash.Button_OKClick();
    EXPECT_EQ(Poezd.Count(), 0);
    // Gone before OK: refused.
    msgs.clear();
    whileOpen = nullptr;
    coming(6004);
    Form_Zadan_Mash.Open(47);
    Poezd.Remove(0);
    Form_Zadan_Mash.ComboBox_Stanz_ItemIndex = 6;
    Form_Zadan_Mash.Button_OKClick();
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(DriverDialogTest, OrderNumberWrapsAndTravelsInTheStateHeader) {
    Nom_Prikaza = 255;
    coming(6002);
    Form_Zadan_Mash.Open(47);
    Form_Zadan_Mash.ComboBox_Stanz_ItemIndex = 6;
    Form_Zadan_Mash.Button_OKClick();
    EXPECT_EQ(Nom_Prikaza, 1);
    Nom_Prikaza = 42;
    FillStateHeader();
    EXPECT_EQ(Mas_Sost[16], 0);
    EXPECT_EQ(Mas_Sost[17], 42);
}

}  // namespace
}  // namespace dnc
