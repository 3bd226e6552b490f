/*
 * Checks the decisions behind the diagram's mouse clicks and wheel, and the About text, by calling
 * the routines directly with no real window. The fixture resets the model and lays out a row of
 * stations for each test. A click's coordinates are resolved to a station, which then becomes a
 * held keypad key, a task dialog or a popup menu. Dialog openings are counted by the scripted
 * windows, and wheel routing gets its whole state in one struct.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/model_reset.h"
#include "console/form1.h"
#include "console/keyboard_map.h"
#include "console/manipulator.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "console/task_dialog.h"
#include "support/held_key.h"
#include "support/model_builder.h"
#include "support/scripted_windows.h"

using namespace dnc;

namespace {

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        // The empty record takes index 0, so the stations added below get indexes equal to their
        // numbers, 1 to 14.
        Stanz.AddEmpty();
        // 14 stations side by side, 100 px apart; station 3 overlaps station 2 by 20 px.
        for (int i = 1; i <= 14; ++i) {
            TRec_Stanz& s = Stanz.Add();
            s.f_fragm_x1 = 0;
            s.f_fragm_x2 = 79;
            s.f_fragm_y1 = 0;
            s.f_fragm_y2 = 40;
            // With the fragment limits above, station 5 answers to x 500..579 and y 80..250: the
            // top is 200 - 100 - 20, the bottom 200 + 40 + 10.
            s.f_vidy.push_back({uint16_t(100 * i + (i == 3 ? -20 : 0)), 200, 20, 0});
        }
        test::DutyOfficers(14);
    }
    void TearDown() override { ResetModel(); }
    test::ScriptedWindows windows;
};

TEST_F(Form1Test, StationBoxes) {
    struct C { int x, y; uint8_t st; };
    const C cases[] = {
        {300 - 20, 200 - 120, 3},  // the plate number: 100 + h above the view point
        {300 - 20, 200 - 121, 0},
        {100, 250, 1}, {179, 250, 1}, {180, 250, 0}, {100, 251, 0},  // 10 rows below, not 11
        {265, 220, 2},             // where 2 and 3 overlap the lower number wins
        {1400, 220, 14},
    };
    for (const C& c : cases) EXPECT_EQ(StationAtPoint(c.x, c.y, 1), c.st) << c.x << "," << c.y;
}

TEST_F(Form1Test, ClicksSelectOrOpenTasksUpToStationSixteen) {
    // The key routine takes keys only while the clock runs.
    Timer1_Enabled = true;
    Image_mnemMouseDown(DiagramButton::Left, 510, 220, 1);
    EXPECT_EQ(test::HeldKey(), 5);
    Image_mnemMouseDown(DiagramButton::Middle, 1310, 220, 1);
    EXPECT_EQ(test::HeldKey(), 13);
    Image_mnemMouseDown(DiagramButton::Right, 1410, 220, 1);
    // x = 5000 lies beyond the last station, so this click selects nothing and no key is left
    // held.
    Image_mnemMouseDown(DiagramButton::Left, 5000, 220, 1);
    EXPECT_EQ(test::HeldKey(), 0);
    EXPECT_EQ(windows.taskDialogShown, 1);
    EXPECT_EQ(Form_Zadan_DSP.Tag, 14);
    EXPECT_EQ(Prav_Klik, 0);
}

TEST_F(Form1Test, PopupsOnlyOnTheBuiltInLine) {
    // Station 7: box x 700..779, y 80..250; its lower-left 71 x 71 pixels.
    EXPECT_EQ(ClassifyClick(DiagramButton::Right, 705, 245, 1).d, ClickAction::Stanz);
    Var_Dannyh = 1;
    EXPECT_EQ(ClassifyClick(DiagramButton::Right, 705, 245, 1).d, ClickAction::Popup_IYa_Pokach);
    // The popup area covers offsets 0..70 from the left edge at 700, so 771 is the first column
    // outside it.
    EXPECT_EQ(ClassifyClick(DiagramButton::Right, 771, 245, 1).d, ClickAction::Stanz);
    EXPECT_EQ(ClassifyClick(DiagramButton::Left, 705, 245, 1).d, ClickAction::Stanz);
    // Station 12: x within 60 of the left, y within top + h + 30 .. + 80.
    EXPECT_EQ(ClassifyClick(DiagramButton::Right, 1210, 80 + 20 + 30, 1).d, ClickAction::Popup_Rechport);
    EXPECT_EQ(ClassifyClick(DiagramButton::Right, 1210, 80 + 20 + 81, 1).d, ClickAction::Stanz);
}

TEST_F(Form1Test, WheelRouting) {
    WheelWindows o;
    o.mainScrolls = true;
    EXPECT_TRUE(WheelTargets(o).empty());  // the main window scrolls only when active
    o.mainActive = true;
    EXPECT_EQ(WheelTargets(o), std::vector<int>{0});
    // Assigning {} puts every flag back to its default, so mainScrolls is off again and target 0
    // stays out of both lists below.
    o = {};
    o.mainActive = true;  // no scroll bar
    o.gid = true;
    o.secondGidActive = true;
    EXPECT_EQ(WheelTargets(o), std::vector<int>{3});
    o.hasSecondStations = true;
    o.gdp = true;
    EXPECT_EQ(WheelTargets(o), (std::vector<int>{1, 3, 4}));
}

TEST_F(Form1Test, AboutTextVersion) {
    // 2203 is 0x089B; each hex digit is printed as a decimal number, giving 0.8.9.11. Trailing
    // zero digits are dropped, as the two later values show.
    Versiya = 2203;
    God_Versii = 2016;
    std::string t = AboutText();
    EXPECT_NE(t.find("\"Сургут - Нижневартовск-I\"\r\rv 0.8.9.11\r\r"), std::string::npos) << t;
    EXPECT_NE(t.find("2016"), std::string::npos);
    Versiya = 0x1230;
    EXPECT_NE(AboutText().find("v 1.2.3\r"), std::string::npos);
    Versiya = 0x1200;
    EXPECT_NE(AboutText().find("v 1.2\r"), std::string::npos);
}

}  // namespace
