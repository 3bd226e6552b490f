// The driver command dialog on screen on the built-in line: the trains near Глинный listed in
// number order, a station chosen, OK carrying the order out.
#include "console/driver_dialog_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/model_reset.h"
#include "console/driver_dialog.h"
#include "core/layout.h"
#include "core/program.h"
#include "platform/window_hooks.h"
#include "support/build_dir.h"
#include "support/generated_line.h"
#include "support/layout_fixture.h"
#include "core/poezd.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

// Forwards show and hide requests to the window that Driver_Dialog_Window points at, so that
// pointer has to be set before the dialog is opened or closed.
class DriverHooks final : public platform::WindowHooks {
public:
    void showDriverDialog() override { Driver_Dialog_Window->ShowDialog(); }
    void hideDriverDialog() override { Driver_Dialog_Window->hide(); }
};

TEST(DriverDialogWindow, ListsTrainsAndCarriesOutTheOrder) {
    ResetModel();
    platform::ScriptedMessages msgs;
    ASSERT_TRUE(test::LoadText(test::ReadFile(test::LineDataFolder("builtin") / "Data.dat"), msgs));
    platform::setMessages(&msgs);
    DriverHooks hooks;
    platform::setWindows(&hooks);
    Form_Zadan_Mash.FormCreate();
    {
        DriverDialogWindow w;
        Driver_Dialog_Window = &w;
        w.FormCreate();
        // The trains are added out of number order: items 0, 1 and 2 of Poezd hold 6004, 12 and
        // 6002, while the list must show 12, 6002, 6004. Row 1 of the list is therefore item 2 of
        // Poezd.
        for (uint16_t n : {6004, 12, 6002}) {
            TRec_Poezd& p = Poezd.Add();
            p.f_vid = Kody_Vid_Poezd::Pass;
            p.f_napr = 1;
            p.f_nomer = n;
            // Both fields get the same section number, two past f_sekz_perv of Peregon record 5;
            // the three trains are set up alike except for f_nomer.
            p.f_sek_gol = p.f_sek_hv = Peregon.Rec(5).f_sekz_perv + 2;
            p.f_st_form = 52;
            p.f_st_nazn = 41;
            p.f_koord = int32_t(10 * VichStanz(47)->f_ost_n) + 20000;
            p.f_treb_stoyanka = 60;
        }
        Form_Zadan_Mash.Open(47);
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Команда машинисту (составителю)"));
        ASSERT_EQ(w.ListBox_Poezd->count(), 3);
        EXPECT_EQ(w.ListBox_Poezd->item(0)->text().trimmed(), QStringLiteral("12"));
        EXPECT_EQ(w.ListBox_Poezd->item(2)->text().trimmed(), QStringLiteral("6004"));
        EXPECT_FALSE(w.RadioButton_Man->isEnabled());
        EXPECT_TRUE(w.Button_OK->isEnabled());
        w.ListBox_Poezd->setCurrentRow(1);
        w.ComboBox_Stanz->setCurrentIndex(6);
        w.grab().save(QString::fromStdString(test::InBuildFile("driver_dialog.png")));
        w.Button_OK->click();
        EXPECT_FALSE(w.isVisible());
        int radio = 0;
        // The comparison adds 1 or 0, so boxes with another caption may be shown without changing
        // the count.
        for (const auto& m : msgs.shown) radio += m.box.caption == "Рация";
        EXPECT_EQ(radio, 5);
        EXPECT_EQ(Poezd.GetItem(2).f_st_dop_ost, 46);  // 6002, the second in number order
        EXPECT_EQ(Poezd.GetItem(0).f_st_dop_ost, 0);
        // Cleared while w still exists, because w is destroyed at the closing brace below.
        Driver_Dialog_Window = nullptr;
    }
    // hooks and msgs are locals of this test, so the platform must let go of both before they are
    // destroyed.
    platform::setWindows(nullptr);
    platform::setMessages(nullptr);
    ResetModel();
}

}  // namespace
}  // namespace dnc
