#include <gtest/gtest.h>

#include <vector>

#include "app/model_reset.h"
#include "core/clock_picture.h"
#include "core/palette.h"
#include "core/clock.h"
#include "core/layout.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "support/scripted_windows.h"

using namespace dnc;

namespace {

class ModelClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        platform::setTicks(&ticks);
        ticks.now = 100000;
        Tick_Nach = Tick_Posl = ticks.now;
        Timer1_Enabled = true;
        KeypadFirstShown = 1;
        SetTickStep(TickStep::VybStanz, [this] { ++bodies; });
    }
    void TearDown() override {
        platform::setTicks(nullptr);
        ResetModel();
    }
    platform::FakeTickSource ticks;
    int bodies = 0;
};

// The code (0..9, 10 blank) the clock picture shows at a digit position; -1 for no digit.
int shownDigit(int p) {
    int mask = 0;
    for (int s = 0; s < 7; ++s)
        if (Image_Clock.index(DigitLeftEdges[p] + SegmentPoints[s].x, SegmentPoints[s].y) ==
            Slot_Cyan)
            mask |= 1 << s;
    for (int d = 0; d <= 10; ++d)
        if (DigitMasks[d] == mask) return d;
    return -1;
}

bool colonLit() { return Image_Clock.index(ColonPoints[0].x, ColonPoints[0].y) == Slot_Cyan; }

}  // namespace

TEST_F(ModelClockTest, Pacing) {
    struct Case { uint32_t sinceBase, sinceLast; int bodies; };
    // owed < 100: nothing; 120 ms owed runs a step; far behind but soon after the last accepted
    // event: nothing; far behind and 70 ms after it: one step.
    for (Case c : std::vector<Case>{{99, 99, 0}, {120, 120, 1}, {400, 30, 0}, {400, 70, 1}, {150, 10, 1}}) {
        ResetClock();
        Timer1_Enabled = true;
        KeypadFirstShown = 1;
        bodies = 0;
        Tick_Nach = ticks.now - c.sinceBase;
        Tick_Posl = ticks.now - c.sinceLast;
        uint32_t base = Tick_Nach;
        Timer1Timer();
        EXPECT_EQ(bodies, c.bodies) << c.sinceBase << "/" << c.sinceLast;
        EXPECT_EQ(Tick_Nach, base + 100u * c.bodies);
    }
}

TEST_F(ModelClockTest, TickCountWrapsAround) {
    ticks.now = 30;  // the 32-bit count has wrapped since the base was taken
    Tick_Nach = Tick_Posl = 0xFFFFFFFFu - 89;  // 120 ms ago
    Timer1Timer();
    EXPECT_EQ(bodies, 1);
}

TEST_F(ModelClockTest, MidnightGivesNextDate) {
    Chas = 23; Minuta = 59; Sekunda = 59; Sek_Des = 9;
    Den = 28; Mesyaz = 2;
    TickBody();
    EXPECT_EQ(Chas, 0); EXPECT_EQ(Minuta, 0); EXPECT_EQ(Sekunda, 0); EXPECT_EQ(Sek_Des, 0);
    EXPECT_EQ(Den, 1); EXPECT_EQ(Mesyaz, 3);
    // the hour's tens are blank at 0
    EXPECT_EQ(shownDigit(0), 10);
    for (int p = 1; p < 4; ++p) EXPECT_EQ(shownDigit(p), 0) << p;
}

TEST_F(ModelClockTest, FullSpeedStepIsFiftySecondsAndMinuteDigitsOnce) {
    test::ScriptedWindows windows;
    Usk = 499;
    Minuta = 0; Sekunda = 30;
    ticks.now += 100;
    Timer1Timer();
    EXPECT_EQ(bodies, 500);
    EXPECT_EQ(Minuta, 1);
    EXPECT_EQ(Sekunda, 20);
    EXPECT_EQ(shownDigit(3), 1);
    // The picture changes for the colon going on and off each of the 50 seconds and for the two
    // minute digits once: not for every body.
    EXPECT_EQ(windows.count("diagram"), 50 + 50 + 2);
}

TEST_F(ModelClockTest, SpeedActions) {
    ActionPlusExecute();
    ActionPlusExecute();
    EXPECT_EQ(Usk, 2);
    EXPECT_EQ(Label_pause, "x 3");
    ActionMinusExecute();
    EXPECT_EQ(Usk, 0);
    EXPECT_EQ(Label_pause, "");
    ActionBkSpExecute();  // back to the step last set with "="
    EXPECT_EQ(Usk, 2);
    EXPECT_EQ(Label_pause, "x 3");
    ActionPExecute();  // pause
    EXPECT_FALSE(Timer1_Enabled);
    EXPECT_EQ(Label_pause, "Пауза");
    EXPECT_EQ(Usk, 0);
    ActionPlusExecute();  // refused while paused
    ActionBkSpExecute();
    EXPECT_EQ(Usk, 0);
    ticks.now += 5000;
    ActionPExecute();  // resume at factor 1, schedule from now
    EXPECT_TRUE(Timer1_Enabled);
    EXPECT_EQ(Usk, 0);
    EXPECT_EQ(Tick_Nach, ticks.now);
    EXPECT_EQ(Label_pause, "");
    for (int i = 0; i < 600; ++i) ActionPlusExecute();
    EXPECT_EQ(Usk, 499);
    EXPECT_EQ(Label_pause, "x 500");
    Timer1_Enabled = false;
    ticks.now += 1000;
    Timer1Timer();
    EXPECT_EQ(bodies, 0);  // paused: no body runs
}

TEST_F(ModelClockTest, CountdownArmedAtTenthSevenServedOnlyThere) {
    Sek_Des = 6;
    TickBody();  // now tenth 7: arm
    uint8_t stamp = Sek_Des, count = 3;
    std::vector<int> servedAt;
    SetTickStep(TickStep::Dvij, [&] {
        if (Sek_Des == stamp && count > 0) { --count; servedAt.push_back(Sekunda * 10 + Sek_Des); }
    });
    for (int i = 0; i < 40; ++i) TickBody();
    EXPECT_EQ(servedAt, (std::vector<int>{17, 27, 37}));
}

TEST_F(ModelClockTest, BoxInsideBodyLetsNestedBodiesRun) {
    platform::ScriptedMessages boxes;
    platform::setMessages(&boxes);
    int nestedSteps = 0;
    bool opened = false;
    boxes.whileOpen = [&] {
        // the real box's own timer keeps calling the timer event while it is open
        for (int i = 0; i < 5; ++i) {
            ticks.now += 100;
            int before = bodies;
            Timer1Timer();
            nestedSteps += bodies - before;
        }
    };
    SetTickStep(TickStep::Dvij, [&] {
        if (!opened) {
            opened = true;
            platform::showBox("Селектор", "Поезд прибыл", platform::BoxIcon::Information);
        }
    });
    ticks.now += 100;
    Timer1Timer();
    platform::setMessages(nullptr);
    EXPECT_EQ(nestedSteps, 5);
    EXPECT_EQ(bodies, 6);
    EXPECT_EQ(Sek_Des, 6);
}

// Every step of the body runs in its fixed place; the automation of the built-in line only with
// variant 1, the graph time lines at tenth 0 of every tenth second, the state image at tenth 0.
TEST_F(ModelClockTest, BodyRunsItsStepsInOrder) {
    std::vector<int> order;
    auto setAll = [&](bool write) {
        for (int s = 0; s < static_cast<int>(TickStep::Count); ++s)
            SetTickStep(static_cast<TickStep>(s),
                         write ? std::function<void()>([&order, s] { order.push_back(s); }) : nullptr);
    };
    setAll(true);
    // A repaint of the clock picture (the colon here) is 100 in the order.
    struct Repaints final : platform::WindowHooks {
        std::vector<int>* order;
        void diagramChanged() override { order->push_back(100); }
    } repaints;
    repaints.order = &order;
    platform::setWindows(&repaints);
    using S = TickStep;
    auto n = [](S s) { return static_cast<int>(s); };
    const std::vector<int> common = {n(S::VybStanz),   n(S::MigLamp),       n(S::ObrPerevod),
                                     n(S::ObrMarsh),   n(S::ObrTaimer),     n(S::ObrLampSoglas),
                                     n(S::ObrMarsh2),  n(S::SmenaNapr),     n(S::ZvonokPodhod),
                                     n(S::Dvij),       n(S::Doklady),       n(S::Zapros_Priema)};
    struct Case { int var; uint8_t second, tenth; bool autoOn, timeLine, state; };
    for (Case c : std::vector<Case>{{0, 9, 9, false, true, true},
                                    {1, 9, 9, true, true, true},
                                    {2, 9, 9, false, true, true},
                                    {1, 10, 9, true, false, true},
                                    {1, 5, 3, true, false, false}}) {
        Var_Dannyh = c.var;
        Minuta = 0; Sekunda = c.second; Sek_Des = c.tenth;
        order.clear();
        TickBody();
        std::vector<int> want;
        if (c.tenth == 9 || c.tenth == 3) want.push_back(100);  // the colon on, or off at tenth 4
        want.insert(want.end(), common.begin(), common.end());
        if (c.autoOn) {
            want.push_back(n(S::Avto_DSP));
            want.push_back(n(S::Plan_Form));
        }
        want.push_back(n(S::Ochered));
        if (c.timeLine) want.push_back(n(S::LinijaVremeni));
        if (c.state) want.push_back(n(S::SohrSost));
        EXPECT_EQ(order, want) << "variant " << c.var << " at " << int(c.second) << "." << int(c.tenth);
        if (c.tenth == 9) {
            EXPECT_TRUE(colonLit());
        }
        if (c.tenth == 3) {
            EXPECT_FALSE(colonLit());
        }
    }
    platform::setWindows(nullptr);
    setAll(false);
    Var_Dannyh = 0;
}
