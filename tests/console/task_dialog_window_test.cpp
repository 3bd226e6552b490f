// The task dialog on screen on the built-in line: a reception at 52 given through its buttons,
// listed when the dialog opens again, and cancelled with "Отмена".
#include "console/task_dialog_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/model_reset.h"
#include "console/task_dialog.h"
#include "core/program.h"
#include "platform/qt/hint_pause.h"
#include "platform/window_hooks.h"
#include "support/build_dir.h"
#include "support/generated_line.h"
#include "support/layout_fixture.h"
#include "traffic/traffic.h"
#include "core/zadan_dsp.h"

namespace dnc {
namespace {

// Drives the real task dialog widget through its buttons and checks the form state, the stored
// tasks and the scripted messages. Form_Zadan_DSP reaches the window through the hooks, which
// forward to the global Task_Dialog_Window, so the fixture must set that pointer before a test
// calls Vid_Form. Each test starts from a reset model with the built-in line loaded, and clicks
// run their handlers before the next check.
class DialogHooks final : public platform::WindowHooks {
public:
    void showTaskDialog() override { Task_Dialog_Window->ShowDialog(); }
    void taskDialogChanged() override {
        if (Task_Dialog_Window->isVisible()) Task_Dialog_Window->Refresh();
    }
    void hideTaskDialog() override { Task_Dialog_Window->hide(); }
    bool taskDialogVisible() override { return Task_Dialog_Window->isVisible(); }
    // Refills the form only while the dialog is on screen; a change made while it is hidden needs
    // the next opening to show it.
    void taskListChanged() override {
        if (taskDialogVisible()) Form_Zadan_DSP.FormShow();
    }
};

class TaskDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        // A fatal failure here leaves window null and skips the test body, but TearDown still runs
        // and copes with the null pointer.
        ASSERT_TRUE(test::LoadText(test::ReadFile(test::LineDataFolder("builtin") / "Data.dat"), msgs));
        platform::setMessages(&msgs);
        platform::setWindows(&hooks);
        ResetTaskDialog();
        Form_Zadan_DSP.FormCreate();
        window = std::make_unique<TaskDialogWindow>();
        Task_Dialog_Window = window.get();
        window->FormCreate();
    }
    // Clears the global pointer before the window dies, then unregisters hooks and msgs, which are
    // fixture members and would otherwise dangle after the test.
    void TearDown() override {
        Task_Dialog_Window = nullptr;
        window.reset();
        platform::setWindows(nullptr);
        platform::setMessages(nullptr);
        ResetModel();
    }
    platform::ScriptedMessages msgs;
    DialogHooks hooks;
    std::unique_ptr<TaskDialogWindow> window;
};

TEST_F(TaskDialogWindowTest, ReceptionAt52GivenListedAndCancelled) {
    // The argument is the main-list index, not the station code: index i holds code 53 - i, so 1
    // opens the dialog for 52.
    Form_Zadan_DSP.Vid_Form(1);
    TaskDialogWindow& w = *window;
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Задание для ДСП Нижневартовск-I"));
    EXPECT_TRUE(w.RadioButtonPriemCh->isChecked());
    EXPECT_FALSE(w.RadioButtonOtprCh->isEnabled());
    EXPECT_EQ(w.Label2->text(), QStringLiteral("нет"));
    // RB_Put counts from 0, so element 2 carries the label "3" and the accepted task below must
    // store f_put 3.
    ASSERT_EQ(w.RB_Put[2]->text(), QStringLiteral("3"));
    w.RB_Put[2]->click();
    EXPECT_TRUE(w.RB_Put[2]->isChecked());
    EXPECT_FALSE(w.RB_Put[0]->isChecked());
    w.ButtonOk->click();
    EXPECT_FALSE(w.isVisible());
    // Must be fatal, because last() below needs at least one message.
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(msgs.last().box.caption, "Селектор");
    EXPECT_EQ(msgs.last().box.text, "Задание принято");
    EXPECT_EQ(Zadan_DSP.GetItem(2).f_vid, 1);
    EXPECT_EQ(Zadan_DSP.GetItem(2).f_put, 3);

    // ButtonOk hid the window, so the list is read after opening it again for the same station.
    Form_Zadan_DSP.Vid_Form(1);
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Принять четный на 3-й путь\n"));
    w.grab().save(QString::fromStdString(test::InBuildFile("task_dialog_52.png")));
    w.ButtonOtmena->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(msgs.last().box.text, "Все задания отменены");
    // Cancelling returns f_vid from 1 to 0, and the reopened dialog shows the empty list again.
    EXPECT_EQ(Zadan_DSP.GetItem(2).f_vid, 0);
    Form_Zadan_DSP.Vid_Form(1);
    EXPECT_EQ(w.Label2->text(), QStringLiteral("нет"));
}

TEST_F(TaskDialogWindowTest, SideAndTracksAt41) {
    // Index 12 gives code 53 - 12 = 41.
    Form_Zadan_DSP.Vid_Form(12);
    TaskDialogWindow& w = *window;
    EXPECT_TRUE(w.RadioButtonStor2->isChecked());
    EXPECT_FALSE(w.RadioButtonStor1->isEnabled());
    w.RadioButtonOtprCh->click();
    EXPECT_TRUE(w.RadioButtonOtprCh->isChecked());
    EXPECT_FALSE(w.RadioButtonPriemCh->isChecked());
    w.RadioButtonStor1->click();
    EXPECT_FALSE(w.RB_Put[6]->isEnabled());
    EXPECT_TRUE(w.RB_Put[5]->isEnabled());
    w.grab().save(QString::fromStdString(test::InBuildFile("task_dialog_41.png")));
}

}  // namespace
}  // namespace dnc

namespace dnc {
namespace {

// The pointer on "Отмена" holds a raised hint pause at 500 ms; a shorter one stays.
TEST_F(TaskDialogWindowTest, CancelButtonHoldsTheHintPauseDown) {
    platform::qt::setHintPause(2500);
    QEvent enter(QEvent::Enter);
    // sendEvent delivers at once and takes no ownership, so one stack event serves all three sends
    // and the pause can be read straight after.
    QCoreApplication::sendEvent(window->ButtonOk, &enter);
    EXPECT_EQ(platform::qt::hintPause(), 2500);
    QCoreApplication::sendEvent(window->ButtonOtmena, &enter);
    EXPECT_EQ(platform::qt::hintPause(), 500);
    platform::qt::setHintPause(200);
    QCoreApplication::sendEvent(window->ButtonOtmena, &enter);
    EXPECT_EQ(platform::qt::hintPause(), 200);
    // The pause is not part of the fixture, so TearDown does not restore it and later tests would
    // inherit 200.
    platform::qt::setHintPause(platform::qt::kHintPauseDefault);
}

}  // namespace
}  // namespace dnc
