/*
 * Drives the real settings window through its controls and checks what reaches the ini file, the
 * Nastr settings and the other windows. FormCreate loads the file into the controls and must come
 * before show; hide then writes the file and brings the next window forward. Tests that watch the
 * second step use NextWindow, which counts how often a report window is raised. The window works
 * through program-wide pointers and flags, so the tests set these themselves, and the pointers to
 * local objects are cleared before those objects go.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>

#include "app/model_reset.h"
#include "console/form1_window.h"
#include "console/keyboard_map.h"
#include "console/manipulator_window.h"
#include "core/settings.h"
#include "console/settings_window.h"
#include "core/clock.h"
#include "support/scripted_windows.h"
#include "core/layout.h"
#include "core/program.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/qt/hint_pause.h"
#include "support/build_dir.h"
#include "support/temp_dir.h"

using namespace dnc;

namespace {

// The model is reset on both sides of a test because the tests change program-wide state such as
// Nastr, Vid_Res, Zakrytie and the clock flag.
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
    }
    void TearDown() override {
        ResetModel();
    }
    test::TempDir dir;
};

// A main window and an open report window behind it: hiding a window brings the report forward.
struct NextWindow : QObject {
    // The report is shown and its events are drained before the filter is installed, so its own
    // appearance is not counted in raised.
    NextWindow() {
        Form1 = &main;
        report.show();
        QCoreApplication::processEvents();
        Secondaries.Form_Spravka = &report;
        report.installEventFilter(this);
    }
    // Both globals point at members of this object, so they are cleared before the members are
    // destroyed.
    ~NextWindow() override {
        Secondaries = {};
        Form1 = nullptr;
    }
    // Qt sends ZOrderChange to a widget that is raised. Returning false lets the event go on to
    // the report.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange) ++raised;
        return false;
    }
    TForm1 main;
    QWidget report;
    int raised = 0;
};

TEST_F(SettingsWindowTest, ControlsShowTheFileAndHidingWritesIt) {
    // Vid=2 must lead to 1280 x 1024, the last size pushed below, and the label proves it.
    // CheckBox_Avtom_Formir has no entry in this file, so its checked state is the default.
    dir.write("Kavo.ini", "[Setting]\nFon_Red=200\nVid=2\nYarkost=70\n[Manip]\nPodskazki=0\n");
    Vid_Res.push_back({1000, 700, 10});
    Vid_Res.push_back({1280, 1024, 10});
    TForm_Nastr f;
    f.FormCreate("Kavo.ini");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Настройки"));
    ASSERT_EQ(f.PageControl1->count(), 5);
    EXPECT_EQ(f.PageControl1->tabText(4), QStringLiteral("Дополнительно"));
    EXPECT_EQ(f.spinBox("SpinEdit_Fon_Red")->value(), 200);
    EXPECT_EQ(f.spinBox("SpinEdit_Vid")->value(), 2);
    EXPECT_EQ(f.Label_View_Size->text(), QStringLiteral("1280 x 1024"));
    EXPECT_EQ(f.findChild<QSlider*>("TrackBar_Yarkost")->value(), 70);
    EXPECT_EQ(f.Label_Brightness->text(), QStringLiteral("70%"));
    EXPECT_FALSE(f.checkBox("CheckBox_Podskazki")->isChecked());
    EXPECT_TRUE(f.checkBox("CheckBox_Avtom_Formir")->isChecked());

    f.show();
    // While the window is shown some keyboard actions are switched off, yet not all of them:
    // ActionP stays available.
    EXPECT_FALSE(ActionEnabled(FindAction("ActionTab")));
    EXPECT_FALSE(ActionEnabled(FindAction("Action_LP1")));
    EXPECT_TRUE(ActionEnabled(FindAction("ActionP")));
    f.spinBox("SpinEdit_Fon_Blue")->setValue(33);
    f.checkBox("CheckBox_Golos")->click();
    // The pictures of the five tabs are saved for viewing and compared with nothing.
    for (int i = 0; i < 5; ++i) {
        f.PageControl1->setCurrentIndex(i);
        f.grab().save(QString::fromStdString(
            test::InBuildFile("settings_tab" + std::to_string(i + 1) + ".png")));
    }
    // Hiding does the writing, so the file is read only after it. Ne_Zakr_GID was neither in the
    // file nor touched here, which shows that settings left alone are written too.
    f.hide();
    std::string text = platform::readFile("Kavo.ini");
    EXPECT_NE(text.find("Fon_Blue=33"), std::string::npos) << text;
    EXPECT_NE(text.find("Golos=0"), std::string::npos) << text;
    EXPECT_NE(text.find("Ne_Zakr_GID=0"), std::string::npos) << text;
    EXPECT_EQ(Nastr.SpinEdit_Fon_Blue, 33);
}

TEST_F(SettingsWindowTest, NothingIsWrittenWhileClosing) {
    TForm_Nastr f;
    f.FormCreate("Kavo.ini");
    f.show();
    // With Zakrytie set, the same hide that otherwise writes the file must leave none behind.
    Zakrytie = 1;
    f.hide();
    EXPECT_FALSE(platform::fileExists("Kavo.ini"));
}

TEST_F(SettingsWindowTest, ManipulatorBoxesShowAndHideTheKeypad) {
    TForm_Manip keypad;
    // The two boxes reach the keypad through this pointer. The keypad is a local object, so the
    // pointer is cleared at the end of the test.
    Form_Manip = &keypad;
    keypad.show();
    TForm_Nastr f;
    f.FormCreate("Kavo.ini");
    ASSERT_TRUE(f.checkBox("CheckBox_Not_Hide_Manip")->isChecked());
    // The boxes exclude each other: a click on one unchecks the other and hides or shows the
    // keypad at once, without the window being shown or hidden.
    f.checkBox("CheckBox_Hide_Manip")->click();
    EXPECT_FALSE(f.checkBox("CheckBox_Not_Hide_Manip")->isChecked());
    EXPECT_TRUE(f.checkBox("CheckBox_Hide_Manip")->isChecked());
    EXPECT_FALSE(keypad.isVisible());
    f.checkBox("CheckBox_Not_Hide_Manip")->click();
    EXPECT_FALSE(f.checkBox("CheckBox_Hide_Manip")->isChecked());
    EXPECT_TRUE(keypad.isVisible());
    Form_Manip = nullptr;
}

TEST_F(SettingsWindowTest, ResetButtonAndPaletteOnlyWhileShown) {
    test::ScriptedWindows windows;  // every application of the palette recolours the background
    dir.write("Kavo.ini", "[Setting]\nFon_Blue=1\nFon_Green=2\n");
    TForm_Nastr f;
    f.FormCreate("Kavo.ini");
    EXPECT_EQ(windows.count("background"), 1);  // once, by the creation
    // The window is not shown yet, so this change must not apply the palette again and the count
    // stays at 1.
    f.spinBox("SpinEdit_Fon_Red")->setValue(9);
    EXPECT_EQ(windows.count("background"), 1);
    f.show();
    f.findChild<QPushButton*>("Button_Sbros")->click();
    // Only a lower bound is checked, since the reset changes several colours and may recolour more
    // than once. Green goes from 2 to 128 and blue from 1 to 80.
    EXPECT_GE(windows.count("background"), 2);
    EXPECT_EQ(f.spinBox("SpinEdit_Fon_Green")->value(), 128);
    EXPECT_EQ(Nastr.SpinEdit_Fon_Blue, 80);
    f.hide();
}

}  // namespace

namespace {

TEST_F(SettingsWindowTest, MinimizingIsNoHiding) {
    Vid_Res.resize(1);
    TForm_Nastr f;
    f.FormCreate((dir.path() / "Kavo.ini").string());
    NextWindow next;
    f.show();
    QCoreApplication::processEvents();
    // A window system may deliver a hide event for a minimized window. It must not pass for a real
    // hide: no file is written and the report stays where it is.
    f.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(next.raised, 0);
    EXPECT_FALSE(platform::fileExists((dir.path() / "Kavo.ini").string()));
    f.showNormal();
    QCoreApplication::processEvents();
    f.hide();
    // The real hide raises the report exactly once; a second raise would fail here.
    EXPECT_EQ(next.raised, 1);
    EXPECT_TRUE(platform::fileExists((dir.path() / "Kavo.ini").string()));
}

}  // namespace

namespace {

// A value read from the file runs its control's change handler: the brightness label says what
// the slider shows, also for the slider's lowest value, at which it stood before.
TEST_F(SettingsWindowTest, BrightnessLabelFollowsTheFile) {
    // 50 is the case that needs care: a slider already at 50 emits no valueChanged when set to 50,
    // so the label would stay unset if it relied on that signal alone.
    for (int yarkost : {50, 100, 150}) {
        dir.write("Kavo.ini", "[Setting]\nYarkost=" + std::to_string(yarkost) + "\n");
        TForm_Nastr f;
        f.FormCreate("Kavo.ini");
        EXPECT_EQ(f.findChild<QSlider*>("TrackBar_Yarkost")->value(), yarkost);
        EXPECT_EQ(f.Label_Brightness->text(), QString::number(yarkost) + "%");
    }
}

// A single border: the window keeps the size its controls give it.
TEST_F(SettingsWindowTest, SizeIsFixed) {
    TForm_Nastr f;
    f.FormCreate("Kavo.ini");
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.size(), f.minimumSize());
    f.show();
    const QSize size = f.size();
    // The request is larger than the maximum size in both directions, so Qt must hold the window
    // at its old size.
    f.resize(size + QSize(100, 80));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.size(), size);
    f.hide();
}

// A file that cannot be written is the application's failure, reported as every unhandled one:
// "Ошибка в data.dat" while the clock stands, "Программная ошибка" (with the dump, the clock
// stopped) while it runs. The next window is not brought forward then.
TEST_F(SettingsWindowTest, WriteErrorReachesTheErrorHandling) {
    platform::ScriptedMessages boxes;
    platform::setMessages(&boxes);
    const struct { bool clockRunning; const char* wantCaption; } cases[] = {{false, "Ошибка в data.dat"},
                                                             {true, "Программная ошибка"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wantCaption);
        boxes.clear();
        TForm_Nastr f;
        NextWindow next;
        // The folder does not exist, so reading finds nothing and the write on hiding fails.
        f.FormCreate("no-folder/Kavo.ini");
        Timer1_Enabled = c.clockRunning;
        f.show();
        f.hide();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.last().box.caption, c.wantCaption);
        // rfind with position 0 tests for a prefix, so further text after the path is allowed.
        EXPECT_EQ(boxes.last().box.text.rfind("Unable to write to no-folder/Kavo.ini", 0), 0u)
            << boxes.last().box.text;
        // In the first case the clock stood already; in the second this shows that the error
        // stopped it.
        EXPECT_FALSE(Timer1_Enabled);
        EXPECT_EQ(next.raised, 0);
    }
    platform::setMessages(nullptr);
}

// Over a hinted control the application's hint pause is held at 500 ms; a control without a
// hint leaves a longer pause as it is.
TEST_F(SettingsWindowTest, HintedControlsHoldTheHintPauseDown) {
    TForm_Nastr f;
    f.FormCreate("Kavo.ini");
    f.show();
    QWidget* withoutVoice = f.checkBox("CheckBox_Golos");
    QWidget* s = f.findChild<QPushButton*>("Button_Sbros");
    ASSERT_TRUE(withoutVoice->toolTip().isEmpty());
    ASSERT_FALSE(s->toolTip().isEmpty());
    platform::qt::setHintPause(2500);
    // The enter event is sent straight to the widgets, so the result does not depend on where the
    // mouse is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(withoutVoice, &enter);
    EXPECT_EQ(platform::qt::hintPause(), 2500);
    QCoreApplication::sendEvent(s, &enter);
    EXPECT_EQ(platform::qt::hintPause(), 500);
    // Qt asks the style for the tooltip delay, so the held pause has to show there as well as in
    // hintPause().
    EXPECT_EQ(s->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, s), 500);
    platform::qt::setHintPause(200);  // a shorter pause stays
    QCoreApplication::sendEvent(s, &enter);
    EXPECT_EQ(platform::qt::hintPause(), 200);
    // The pause belongs to the application and outlives this window, so it is put back for later
    // tests.
    platform::qt::setHintPause(platform::qt::kHintPauseDefault);
    f.hide();
}

}  // namespace
