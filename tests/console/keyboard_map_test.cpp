/*
 * Checks how key shortcuts reach the console: HandleHotKey looks up a shortcut and returns whether
 * an action took it, and the effect shows as a held keypad key, a task dialog, a clock change or a
 * window request. ScriptedWindows records the requests instead of opening windows. Actions marked
 * global keep working in a secondary window, where OtklNekGorKlav switches the others off until
 * EnableAllActions. The fixture resets the shared model before and after each test, since the
 * actions work on globals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model_reset.h"
#include "console/keyboard_map.h"
#include "console/manipulator.h"
#include "console/task_dialog.h"
#include "core/clock.h"
#include "core/program.h"
#include "support/scripted_windows.h"
#include "support/held_key.h"
#include "support/model_builder.h"

using namespace dnc;

namespace {

class KeyboardMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        // The keypad takes no key while the clock is stopped, so the key tests need it running.
        Timer1_Enabled = true;
        test::DutyOfficers(16);
    }
    void TearDown() override { ResetModel(); }
    test::ScriptedWindows windows;
};

struct KeyCase { uint16_t shortcut; uint16_t kod; };

TEST_F(KeyboardMapTest, ConsoleKeysGiveTheirCodes) {
    // Function keys F1 to F12 have the virtual codes 112 to 123 and give the station codes 1 to
    // 12, so 118 (F7) gives 7. The character keys '1' to '4' and the letters near them give route
    // key codes, which are 100 plus the key's number.
    const KeyCase cases[] = {
        {112, 1},   {118, 7},   {123, 12},  {'Q', 111}, {'1', 112}, {'A', 113}, {'W', 121},
        {'2', 122}, {'S', 123}, {'X', 125}, {'E', 131}, {'3', 132}, {'D', 133}, {'C', 135},
        {'R', 141}, {'4', 142}, {'F', 143}, {46, 227},  {'M', 233}, {'B', 237}, {188, 212},
        {190, 242}, {33, 247},
    };
    for (const KeyCase& c : cases) {
        EXPECT_TRUE(HandleHotKey(c.shortcut)) << c.shortcut;
        EXPECT_EQ(test::HeldKey(), c.kod) << c.shortcut;
    }
    EXPECT_EQ(windows.taskDialogShown, 0);
}

TEST_F(KeyboardMapTest, ShiftStationKeysOpenTasksAndOthersDoNothing) {
    EXPECT_TRUE(HandleHotKey(vk::Shift + 118));  // Shift+F7
    EXPECT_EQ(windows.taskDialogShown, 1);
    EXPECT_EQ(Form_Zadan_DSP.Tag, 7);
    // 111 + f is the virtual code of the function key Ff, so these are Shift+F4, F6, F8, F9 and
    // F10. They must be refused, not passed on as plain station keys.
    for (int f : {4, 6, 8, 9, 10}) EXPECT_FALSE(HandleHotKey(uint16_t(vk::Shift + 111 + f))) << f;
    // Keys outside the list, and the keypad's 5 and 6, do nothing.
    for (uint16_t k : {uint16_t('5'), uint16_t('6'), uint16_t('Z'), uint16_t(vk::Ctrl + 'Q')})
        EXPECT_FALSE(HandleHotKey(k)) << k;
    EXPECT_EQ(test::HeldKey(), 0);
    EXPECT_EQ(windows.taskDialogShown, 1);
}

TEST_F(KeyboardMapTest, RightClickFlagTurnsAStationKeyIntoItsTasks) {
    // With this flag set, the action of station key 5 opens the station's tasks and no keypad key
    // goes down.
    Prav_Klik = 1;
    RunAction(FindAction("Action_LP5"));
    EXPECT_EQ(windows.taskDialogShown, 1);
    EXPECT_EQ(Form_Zadan_DSP.Tag, 5);
    EXPECT_EQ(test::HeldKey(), 0);
}

TEST_F(KeyboardMapTest, ClockAndWindowKeys) {
    HandleHotKey(187);  // =
    HandleHotKey(187);
    EXPECT_EQ(Usk, 2);
    // A single minus takes the value from 2 straight to 0, and Backspace then brings the 2 back.
    HandleHotKey(189);  // -
    EXPECT_EQ(Usk, 0);
    HandleHotKey(8);    // Backspace
    EXPECT_EQ(Usk, 2);
    HandleHotKey('P');
    EXPECT_FALSE(Timer1_Enabled);
    // The clock is stopped from here on, yet the window and report keys still have to work.
    HandleHotKey(9);
    HandleHotKey(vk::Ctrl + 9);
    HandleHotKey(220);
    HandleHotKey(192);
    std::vector<std::string> toggles;
    // The requests of both kinds share one list, so they are sorted out by their first word before
    // the order is compared.
    for (const std::string& r : windows.requests)
        if (r.rfind("toggle", 0) == 0) toggles.push_back(r);
    EXPECT_EQ(toggles, (std::vector<std::string>{"toggle 0", "toggle 1", "toggle 2", "toggle 3"}));
    for (int n = 1; n <= 4; ++n) HandleHotKey(uint16_t(vk::Alt + 111 + n));
    std::vector<std::string> reports;
    for (const std::string& r : windows.requests)
        if (r.rfind("report", 0) == 0) reports.push_back(r);
    EXPECT_EQ(reports, (std::vector<std::string>{"report 1", "report 2", "report 3", "report 4"}));
}

TEST_F(KeyboardMapTest, ArrowsAskForAJumpScrollAndEscForTheClose) {
    for (uint16_t k : {vk::Up, vk::Down, vk::Left, vk::Right, vk::Escape}) EXPECT_TRUE(HandleHotKey(k)) << k;
    EXPECT_EQ(windows.asked(),
              (std::vector<std::string>{"scroll 0", "scroll 1", "scroll 2", "scroll 3", "close"}));
}

TEST_F(KeyboardMapTest, SecondaryWindowKeepsOnlyTheGlobalKeys) {
    OtklNekGorKlav();
    EXPECT_FALSE(HandleHotKey(112));     // F1
    EXPECT_FALSE(HandleHotKey('Q'));
    EXPECT_FALSE(HandleHotKey(27));      // Esc
    EXPECT_FALSE(HandleHotKey(vk::Alt + 115));  // Alt+F4 is the window's own close key
    EXPECT_TRUE(HandleHotKey(9));        // Tab
    EXPECT_TRUE(HandleHotKey(vk::Alt + 112));
    EXPECT_TRUE(HandleHotKey('P'));
    EXPECT_FALSE(Timer1_Enabled);
    EXPECT_EQ(test::HeldKey(), 0);
    EnableAllActions();
    // 'P' has stopped the clock above. Without a restart F1 would be accepted but leave no key
    // held.
    Timer1_Enabled = true;
    EXPECT_TRUE(HandleHotKey(112));
    EXPECT_EQ(test::HeldKey(), 1);
}

TEST_F(KeyboardMapTest, TheListHasOneActionPerShortcut) {
    const auto& a = ActionList1();
    // Compares each pair once. With two actions on one shortcut, a lookup could reach only one of
    // them.
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = i + 1; j < a.size(); ++j) EXPECT_NE(a[i].shortcut, a[j].shortcut) << a[i].name;
    std::vector<std::string> global;
    for (const auto& d : a)
        if (d.global) global.push_back(d.name);
    // The order is that of the action list. ActionAltF4 has to stay out, because in a secondary
    // window Alt+F4 must close that window.
    EXPECT_EQ(global, (std::vector<std::string>{"ActionPlus", "ActionMinus", "ActionBkSp", "ActionP",
                                                "ActionTab", "ActionCtrlTab", "ActionSlash",
                                                "ActionTilda", "ActionAltF1", "ActionAltF2",
                                                "ActionAltF3"}));
}

}  // namespace
