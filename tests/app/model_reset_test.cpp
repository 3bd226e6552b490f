#include "app/model_reset.h"

#include <gtest/gtest.h>

#include "console/keyboard_map.h"
#include "core/settings.h"
#include "console/task_dialog.h"
#include "core/clock.h"
#include "core/routes.h"
#include "app/startup.h"
#include "app/state_file.h"
#include "graphs/gid.h"
#include "platform/messages.h"
#include "support/layout_fixture.h"
#include "support/temp_dir.h"
#include "core/poezd.h"

namespace dnc {
namespace {

// A model that has run, been changed everywhere and been reset is the model of a first start:
// loading the same layout gives the same state image, and no hook or source of a test survives.
TEST(ModelReset, LeavesNothingOfTheRunBefore) {
    test::TempDir dir;
    platform::ScriptedMessages msgs;
    ASSERT_TRUE(test::LoadText(test::FixtureText(), msgs));
    BuildStateImage();
    const std::string first = Potok_Sost;

    ActionPExecute();
    for (int i = 0; i < 700; ++i) TickBody();
    VybStanz(1);
    ActionPlusExecute();
    Nastr.CheckBox_Avtom_Formir = false;
    Prav_Klik = 1;
    Poezd.Add().f_nomer = 2001;
    UstIstochnikSost(13, 2, [] { return 0x1234u; });
    SetTickStep(TickStep::Plan_Form, [] {});

    ASSERT_TRUE(test::LoadText(test::FixtureText(), msgs));
    BuildStateImage();
    EXPECT_EQ(Potok_Sost, first);
    EXPECT_FALSE(Timer1_Enabled);
    EXPECT_EQ(Usk, 0);
    EXPECT_EQ(Prav_Klik, 0);
    EXPECT_TRUE(FreshStart());
    EXPECT_EQ(TickStepWiring(TickStep::Plan_Form), StepWiring::Routine);
    ResetModel();
}

}  // namespace
}  // namespace dnc
