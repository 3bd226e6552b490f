// The popup orders of the built-in line: the ban at 54 and its lifting, the permission at 53,
// and the ban kept in the state file across a restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/model_reset.h"
#include "console/popup_orders.h"
#include "core/layout.h"
#include "core/program.h"
#include "app/startup.h"
#include "app/state_file.h"
#include "platform/messages.h"
#include "support/staff_fixture.h"
#include "support/temp_dir.h"
#include "traffic/dispatch_checks.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

// last() gives an empty string when nothing has been said, so a missing message shows up as a
// failed comparison.
class PopupOrders : public test::StaffTest {
protected:
    std::string last() const { return said.empty() ? "" : said.back().text; }
};

TEST_F(PopupOrders, BanAt54OnceAndItsLifting) {
    // No ban stands yet, so the lifting is refused. Refusals come with sound 2 and accepted orders
    // with sound 1.
    N_Razresh_PokClick();
    EXPECT_EQ(last(), "Запрета на отправление нечетных с Покачевского не было.");
    EXPECT_EQ(said.back().sound, 2);

    N_Zapret_PokClick();
    EXPECT_EQ(last(), "Запрет на отправление нечетных с Покачевского принят диспетчером участка Ульт-Ягун - Пурпе.");
    EXPECT_EQ(msgs.last().box.caption, "Селектор");
    EXPECT_EQ(said.back().mode, 0);
    EXPECT_EQ(said.back().sound, 1);
    EXPECT_EQ(Zapret_Pok, 1);
    N_Zapret_PokClick();
    EXPECT_EQ(last(), "Запрет на отправление нечетных с Покачевского уже передавался.");
    EXPECT_EQ(said.back().sound, 2);
    EXPECT_EQ(Zapret_Pok, 1);

    // The two trains carry the same report fields, 17 and 9, and differ in direction: 1 is odd, 0
    // is even. The lifting must zero the fields of the first and leave the second alone.
    TRec_Poezd& odd = Train(375, 1, 2101);
    odd.f_dokl_tip = 17;
    odd.f_dokl_sek = 9;
    TRec_Poezd& even = Train(376, 0, 2102);
    even.f_dokl_tip = 17;
    even.f_dokl_sek = 9;
    N_Razresh_PokClick();
    EXPECT_EQ(last(),
              "Разрешение на отправление нечетных с Покачевского принято диспетчером участка Ульт-Ягун - Пурпе.");
    EXPECT_EQ(said.back().sound, 1);
    EXPECT_EQ(Zapret_Pok, 0);
    EXPECT_EQ(odd.f_dokl_tip, 0);
    EXPECT_EQ(odd.f_dokl_sek, 0);
    EXPECT_EQ(even.f_dokl_tip, 17) << "only trains heading the odd way";
}

TEST_F(PopupOrders, LiftingWithNoTrainStillClearsTheBan) {
    Zapret_Pok = 1;
    N_Razresh_PokClick();
    EXPECT_EQ(Zapret_Pok, 0);
    EXPECT_EQ(said.back().sound, 1);
}

TEST_F(PopupOrders, PermissionAt53ReleasesTheHeldOddTrains) {
    N_Razresh_IYaClick();
    EXPECT_EQ(last(), "Запрета на отправление нечетному по Ингуягуну не было.");
    EXPECT_EQ(said.back().sound, 2);

    // Trains a and b stand at 321 and 374 and must be released. The even train has the wrong
    // direction, and the one at 370 is odd but outside the reach of the order, so both keep type
    // 19.
    TRec_Poezd& a = Train(321, 1, 2001);
    a.f_dokl_tip = 19;
    a.f_dokl_sek = 90;
    TRec_Poezd& b = Train(374, 1, 2003);
    b.f_dokl_tip = 19;
    TRec_Poezd& even = Train(322, 0, 2002);
    even.f_dokl_tip = 19;
    TRec_Poezd& elsewhere = Train(370, 1, 2005);
    elsewhere.f_dokl_tip = 19;
    N_Razresh_IYaClick();
    EXPECT_EQ(last(), "Разрешение на отправление передано нечетному по Ингуягуну.");
    EXPECT_EQ(said.back().sound, 1);
    for (TRec_Poezd* p : {&a, &b}) {
        EXPECT_EQ(p->f_dokl_tip, 17);
        // The new delay is checked as a range, 5 to 19, not as one value. Train a starts at 90, so
        // a delay left untouched would fail.
        EXPECT_GE(p->f_dokl_sek, 5);
        EXPECT_LE(p->f_dokl_sek, 19);
    }
    EXPECT_EQ(even.f_dokl_tip, 19);
    EXPECT_EQ(elsewhere.f_dokl_tip, 19);
}

class BanAcrossARestart : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMessages(&boxes);
        for (const char* f : {"Data.dat", "Kavo.bmp"})
            std::filesystem::copy_file(std::filesystem::path(DNC_SOURCE_DIR) / "data/builtin" / f, dir.path() / f);
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
    // The reset comes first so that a ban seen after the start was read from the file and not left
    // in memory. A failed ASSERT leaves only this helper; the calling test goes on.
    void start() {
        ResetModel();
        ASSERT_TRUE(CreateModel());
    }
    test::TempDir dir;
    platform::ScriptedMessages boxes;
};

TEST_F(BanAcrossARestart, HeaderByte30) {
    start();
    EXPECT_EQ(Zapret_Pok, 0);
    Zapret_Pok = 1;
    BuildStateImage();
    EXPECT_EQ(Mas_Sost[30], 1);
    ASSERT_TRUE(CloseModel());
    EXPECT_EQ(Zapret_Pok, 0) << "the close resets the model";
    start();
    EXPECT_EQ(Zapret_Pok, 1);
    // The second round saves a zero over the stored 1, which shows that a lifted ban is kept as
    // well as a standing one.
    Zapret_Pok = 0;
    ASSERT_TRUE(CloseModel());
    start();
    EXPECT_EQ(Zapret_Pok, 0);
}

}  // namespace
}  // namespace dnc
