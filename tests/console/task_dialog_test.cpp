// The duty-officer task dialog's model on the built-in line and the demo line: opening, the
// choices and tracks per station, the side restrictions, the list of current tasks and the
// cancel of all tasks.
#include "console/task_dialog.h"

#include <gtest/gtest.h>

#include "core/layout.h"
#include "support/generated_line.h"
#include "support/scripted_windows.h"
#include "traffic/traffic.h"
#include "core/zadan_dsp.h"

namespace dnc {
namespace {

// The dialog is tested as a model: its buttons are plain data in Form_Zadan_DSP, and showing or
// hiding it goes to ScriptedWindows, which counts the calls.
class TaskDialogTest : public test::GeneratedLineTest {
protected:
    void open(const std::string& line) {
        // The order matters: the line is loaded and the message and window targets are replaced
        // before FormCreate builds the dialog.
        ResetTraffic();
        LoadLine(line);
        platform::setMessages(&msgs);
        platform::setWindows(&win);
        ResetTaskDialog();
        Form_Zadan_DSP.FormCreate();
    }
    void TearDown() override {
        platform::setWindows(nullptr);
        platform::setMessages(nullptr);
        ResetTraffic();
        test::GeneratedLineTest::TearDown();
    }
    // One entry for each track button, with a dash for a disabled one, so a whole station compares
    // as a single list.
    std::vector<std::string> tracks() const {
        std::vector<std::string> r;
        for (const TRadioButton& b : Form_Zadan_DSP.RB_Put) r.push_back(b.Enabled ? b.Caption : "-");
        return r;
    }
    // One digit for each choice in the order of TaskChoice, 1 for enabled.
    std::string enabled() {
        std::string r;
        for (int c = 0; c < int(TaskChoice::Count); ++c) r += Form_Zadan_DSP.ChoiceButton(TaskChoice(c)).Enabled ? '1' : '0';
        return r;
    }
    // Overwrites the three basic fields of an existing record and returns it so that a test can
    // set more. Kind 0 makes the record empty.
    TRec_Zadan_DSP& task(int i, uint8_t kind, uint8_t put, uint8_t direction) {
        TRec_Zadan_DSP& z = Zadan_DSP.GetItem(i);
        z.f_vid = kind;
        z.f_put = put;
        z.f_napr_poezd = direction;
        return z;
    }
    test::ScriptedWindows win;
};

TEST_F(TaskDialogTest, TrackButtonsOfTheBuiltInLine) {
    open("builtin");
    TForm_Zadan_DSP& f = Form_Zadan_DSP;
    EXPECT_EQ(f.ColumnsMade, 2);
    EXPECT_EQ(f.Max_Kol_Put, 10);
    // Two columns of ten buttons: indexes 0 to 9 are the first column, 10 to 19 the second.
    ASSERT_EQ(f.RB_Put.size(), 20u);

    f.Vid_Form(5);  // Shift+F5: Нефтяная
    EXPECT_EQ(f.Tag, 48);
    EXPECT_EQ(f.Caption, "Задание для ДСП Нефтяная");
    EXPECT_EQ(win.taskDialogShown, 1);
    std::vector<std::string> want = {" I", "2", "3", "4", "5", "-", "-", "-", "-", "-"};
    // The list above covers the first column; the second is filled up with dashes.
    want.resize(20, "-");
    EXPECT_EQ(tracks(), want);
    EXPECT_FALSE(f.SecondColumnVisible);
    EXPECT_FALSE(f.Panel_Stor_Visible);
    EXPECT_EQ(f.ClientWidth, 302);
    EXPECT_EQ(enabled(), "1111110");
    // Vspom gives the number of the checked track, here I.
    EXPECT_EQ(f.Vspom(), 1);
    EXPECT_EQ(f.Label2, "нет");

    f.Vid_Form(1);  // Нижневартовск-I: the А tracks in the second column
    want = {" I", "2", "3", "4", "-", "-", "-", "-", "-", "-", " IА", "2А", "3А", "-", "-", "-", "-", "-", "-", "-"};
    EXPECT_EQ(tracks(), want);
    EXPECT_TRUE(f.SecondColumnVisible);
    EXPECT_EQ(f.ClientWidth, 352);
    EXPECT_EQ(enabled(), "1000101");
    EXPECT_EQ(f.Vspom(), 1);  // the first of I and IА

    f.Vid_Form(12);  // Сургут: only А tracks, in the first column
    want = {" IА", "2А", "3А", "4А", "7А", "8А", "10А", "11А", "12А", "13А"};
    want.resize(20, "-");
    EXPECT_EQ(tracks(), want);
    EXPECT_EQ(enabled(), "1101001");
    EXPECT_TRUE(f.ComboBoxDop_Enabled);
    EXPECT_EQ(f.ComboBoxDop_ItemIndex, 0);
    EXPECT_TRUE(f.Panel_Stor_Visible);
    EXPECT_EQ(f.RadioButtonStor1.Caption, "на(с) речпорт(а)");
    EXPECT_TRUE(f.RadioButtonStor2.Checked);
    EXPECT_EQ(f.ClientWidth, 477);
    // Tracks with the letter А count from 100: IА is 101 and 8А is 108.
    EXPECT_EQ(f.Vspom(), 101);
}

TEST_F(TaskDialogTest, StationsWithoutDutyOfficerOrOutsideTheListOpenNothing) {
    open("builtin");
    // The counter is checked after every number and must still be 0, so one wrongly opened dialog
    // fails from its own number onwards.
    for (int n : {0, 2, 13, 16, 100, 101, 199, 142, 255, 356, -1}) {
        Form_Zadan_DSP.Vid_Form(n);
        EXPECT_EQ(win.taskDialogShown, 0) << n;
    }
    EXPECT_TRUE(msgs.shown.empty());
    // Numbers of the second list are 100 plus the station, so 186 opens station 86.
    Form_Zadan_DSP.Vid_Form(186);  // from the popup menu: the second list's Сургут-Порт
    EXPECT_EQ(win.taskDialogShown, 1);
    EXPECT_EQ(Form_Zadan_DSP.Caption, "Задание для ДСП Сургут-Порт");
    EXPECT_EQ(enabled(), "1000101");
    EXPECT_EQ(Form_Zadan_DSP.Vspom(), 1);
}

TEST_F(TaskDialogTest, DemoLineOpensAllChoicesAndIgnoresMissingStations) {
    open("demo");
    for (int n = 1; n <= 12; ++n) Form_Zadan_DSP.Vid_Form(n);
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_GE(win.taskDialogShown, 1);
    // This describes the last station that opened, since a number without a station leaves the
    // dialog as it was.
    EXPECT_EQ(enabled(), "1111110");
    EXPECT_FALSE(Form_Zadan_DSP.Panel_Stor_Visible);
}

// At 41 side 1 (the river port) takes tracks 10А..13А away and moves their check to 8А; side 2
// gives them back. At 46 side 2 takes 8, 6, 4, 2 away and checks I.
TEST_F(TaskDialogTest, SideRestrictions) {
    open("builtin");
    TForm_Zadan_DSP& f = Form_Zadan_DSP;
    f.Vid_Form(12);
    // The side can be chosen only after a choice that uses it, such as an even departure.
    EXPECT_FALSE(f.RadioButtonStor1.Enabled);
    f.ChoiceClick(TaskChoice::DepartEven);
    EXPECT_TRUE(f.RadioButtonStor1.Enabled);
    // PutClick takes the button's index, not the track number. The row runs IА, 2А, 3А, 4А, 7А,
    // 8А, 10А, 11А, 12А, 13А, so 11А is index 7, and 6 to 9 are the tracks the side takes away.
    f.PutClick(7);  // 11А
    f.Stor1Click();
    for (size_t k = 6; k <= 9; ++k) EXPECT_FALSE(f.RB_Put[k].Enabled) << k;
    // The checked 11А has just been disabled, so the check moves to index 5, which is 8А. Without
    // the move a task could be given for a closed track.
    EXPECT_TRUE(f.RB_Put[5].Checked);
    EXPECT_EQ(f.Vspom(), 108);
    f.Stor2Click();
    for (size_t k = 6; k <= 9; ++k) EXPECT_TRUE(f.RB_Put[k].Enabled) << k;
    f.Stor1Click();
    f.ChoiceClick(TaskChoice::ReceiveEven);  // no side: every track back
    for (size_t k = 6; k <= 9; ++k) EXPECT_TRUE(f.RB_Put[k].Enabled) << k;
    f.ChoiceClick(TaskChoice::DepartEven);  // side 1 still chosen: applied again
    EXPECT_FALSE(f.RB_Put[6].Enabled);

    f.Vid_Form(7);  // Ульт-Ягун: 8 6 4 2 I 3 5 7
    EXPECT_TRUE(f.RadioButtonStor1.Checked);
    f.ChoiceClick(TaskChoice::DepartEven);
    f.PutClick(1);  // 6
    f.Stor2Click();
    for (size_t k = 0; k <= 3; ++k) EXPECT_FALSE(f.RB_Put[k].Enabled) << k;
    EXPECT_EQ(f.Vspom(), 1);
    // Buttons beyond the station's tracks stay off when a side gives tracks back.
    f.Stor1Click();
    // The station has eight tracks, indexes 0 to 7, so index 8 must not be switched on along with
    // the ones given back.
    EXPECT_FALSE(f.RB_Put[8].Enabled);
}

TEST_F(TaskDialogTest, ListOfCurrentTasks) {
    open("builtin");
    TForm_Zadan_DSP& f = Form_Zadan_DSP;
    struct Case {
        int station;  // index
        std::vector<std::tuple<int, uint8_t, uint8_t, uint8_t>> tasks;  // record, kind, track, direction
        std::string want;
    };
    // A record belongs to one side of a station, so kind 1 reads as receiving or departing by
    // direction: for station 5, record 5 receives odd trains and sends even ones, and record 6
    // does the reverse. Two records with the same track and direction join into one through line.
    // On the same track with opposite directions, as in the sixth case, neither is listed.
    const std::vector<Case> cases = {
        {5, {{5, 1, 3, 1}}, "Принять нечетный на 3-й путь\n\r"},
        {5, {{5, 1, 3, 0}}, "Отправить четный с 3-го пути\n\r"},
        {5, {{6, 1, 2, 0}}, "Принять четный на 2-й путь\n\r"},
        {5, {{6, 1, 1, 1}}, "Отправить нечетный с I-го пути\n\r"},
        {5, {{5, 1, 4, 1}, {6, 1, 4, 1}}, "Напроход нечетный по 4-му пути\n\r"},
        {5, {{5, 1, 4, 0}, {6, 1, 4, 1}}, "нет"},
        {5, {{5, 1, 4, 1}, {6, 1, 2, 0}}, "Принять нечетный на 4-й путь\n\rПринять четный на 2-й путь\n\r"},
        {5, {{5, 12, 4, 1}}, "нет"},
        {3, {{3, 11, 2, 0}, {4, 10, 4, 0}},
         "Прицепить локомотив к составу на 2-м пути\n\rВыставить состав на 4-й путь\n\r"},
        {1, {{0, 13, 102, 0}, {2, 1, 101, 0}}, "Отцепить локомотив от состава на 2А\n\rПринять четный на IА\n\r"},
        {12, {{11, 1, 103, 1}, {10, 1, 104, 0}, {12, 1, 107, 1}},
         "Принять нечетный с севера на 3А\n\rОтправить на речпорт четный с 4А\n\rОтправить нечетный с 7А\n\r"},
        {7, {{9, 1, 3, 1}, {7, 1, 3, 1}}, "Напроход нечетный по 3-му пути с Нижневартовска\n\r"},
        {7, {{9, 1, 2, 0}, {8, 1, 2, 0}}, "Напроход четный по 2-му пути на Ноябрьск\n\r"},
        {7, {{7, 1, 5, 0}, {8, 1, 1, 1}, {9, 1, 4, 1}},
         "Отправить на Нижневартовск четный с 5-го пути\n\rПринять с Ноябрьска нечетный на I-й путь\n\r"
         "Отправить нечетный с 4-го пути"},
    };
    for (const Case& c : cases) {
        // The records outlast a case, so they are emptied first; otherwise tasks of the case
        // before would be listed too.
        for (int i = 0; i < Zadan_DSP.Count(); ++i) task(i, 0, 0, 0);
        for (const auto& [rec, kind, put, direction] : c.tasks) task(rec, kind, put, direction);
        f.Vid_Form(c.station);
        EXPECT_EQ(f.Label2, c.want) << c.station << " " << c.want;
    }
    // Stations 85 and 86 from the second list.
    for (int i = 0; i < Zadan_DSP.Count(); ++i) task(i, 0, 0, 0);
    // Direction and kind are the same in both records, yet station 85 receives the train and
    // station 86 sends it.
    task(14, 1, 2, 1);
    task(15, 1, 3, 1);
    f.Vid_Form(185);
    EXPECT_EQ(f.Label2, "Принять нечетный на 2-й путь\n\r");
    f.Vid_Form(186);
    EXPECT_EQ(f.Label2, "Отправить нечетный с 3-го пути\n\r");
}

TEST_F(TaskDialogTest, CancelAllKeepsShuntingWork) {
    open("builtin");
    TForm_Zadan_DSP& f = Form_Zadan_DSP;
    // The dialog must be open at a station first, because the cancel button works on the station
    // shown.
    f.Vid_Form(5);
    ASSERT_EQ(Zadan_DSP.GetItem(5).f_kod_stanz, 48);
    TRec_Zadan_DSP& z = task(5, 1, 3, 0);
    z.f_vrem = 7;
    z.f_taimer = 30;
    z.f_vrem_zapros = 12;
    task(6, 14, 2, 0);
    const uint8_t per = z.f_nom_per;
    // The number comes from the line's data and is used as an index next, so the test stops here
    // if it is 0.
    ASSERT_GT(per, 0);
    TRec_Peregon& p = Peregon.Rec(per);
    // This can only be 0 or 1, so the 2 expected later must come from the cancel.
    p.f_napr_zad = z.f_napr & 1;
    p.f_vrem_smen = 3;
    p.f_zanyat = 1;
    f.ButtonOtmenaClick();
    EXPECT_EQ(win.taskDialogHidden, 1);
    EXPECT_EQ(msgs.last().box.caption, "Селектор");
    EXPECT_EQ(msgs.last().box.text, "Все задания отменены");
    EXPECT_EQ(z.f_vid, 0);
    EXPECT_EQ(z.f_put, 0);
    EXPECT_EQ(z.f_vrem, 0);
    EXPECT_EQ(z.f_taimer, 0);
    EXPECT_EQ(z.f_vrem_zapros, 0);
    EXPECT_EQ(p.f_napr_zad, 2);
    EXPECT_EQ(p.f_vrem_smen, 0);
    EXPECT_EQ(p.f_zanyat, 0);
    EXPECT_EQ(Zadan_DSP.GetItem(6).f_vid, 14);  // shunting stays
    // Only the shunting task is left, and it does not count as a current task, so the second press
    // reports that there are none.
    f.ButtonOtmenaClick();
    EXPECT_EQ(msgs.last().box.text, "Текущих заданий нет");
}

}  // namespace
}  // namespace dnc
