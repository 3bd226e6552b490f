#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "app/model_reset.h"
#include "console/keyboard_map.h"
#include "console/settings.h"
#include "console/settings_window.h"
#include "support/fake_windows.h"
#include "core/layout.h"
#include "core/program.h"
#include "platform/files.h"
#include "support/build_dir.h"
#include "support/temp_dir.h"

using namespace dnc;

namespace {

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

TEST_F(SettingsWindowTest, ControlsShowTheFileAndHidingWritesIt) {
    dir.write("Kavo.ini", "[Setting]\nFon_Red=200\nVid=2\nYarkost=70\n[Manip]\nPodskazki=0\n");
    Vid_Res.push_back({1000, 700, 10});
    Vid_Res.push_back({1280, 1024, 10});
    TForm_Nastr f;
    f.FormCreate("Kavo.ini");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Настройки"));
    ASSERT_EQ(f.PageControl1->count(), 5);
    EXPECT_EQ(f.PageControl1->tabText(4), QStringLiteral("Дополнительно"));
    EXPECT_EQ(f.schetchik("SpinEdit_Fon_Red")->value(), 200);
    EXPECT_EQ(f.schetchik("SpinEdit_Vid")->value(), 2);
    EXPECT_EQ(f.Label_Razmer_Vida->text(), QStringLiteral("1280 x 1024"));
    EXPECT_EQ(f.findChild<QSlider*>("TrackBar_Yarkost")->value(), 70);
    EXPECT_EQ(f.Label_Yarkost->text(), QStringLiteral("70%"));
    EXPECT_FALSE(f.flajok("CheckBox_Podskazki")->isChecked());
    EXPECT_TRUE(f.flajok("CheckBox_Avtom_Formir")->isChecked());

    f.show();
    EXPECT_FALSE(DejstvieVkl(NajtiDejstvie("ActionTab")));
    EXPECT_FALSE(DejstvieVkl(NajtiDejstvie("Action_LP1")));
    EXPECT_TRUE(DejstvieVkl(NajtiDejstvie("ActionP")));
    f.schetchik("SpinEdit_Fon_Blue")->setValue(33);
    f.flajok("CheckBox_Golos")->click();
    for (int i = 0; i < 5; ++i) {
        f.PageControl1->setCurrentIndex(i);
        f.grab().save(QString::fromStdString(
            test::VFajlSborki("settings_tab" + std::to_string(i + 1) + ".png")));
    }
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
    Zakrytie = 1;
    f.hide();
    EXPECT_FALSE(platform::fileExists("Kavo.ini"));
}

TEST_F(SettingsWindowTest, ManipulatorBoxesShowAndHideTheKeypad) {
    TForm_Nastr f;
    std::vector<bool> asked;
    f.PokazatManip = [&](bool on) { asked.push_back(on); };
    f.FormCreate("Kavo.ini");
    ASSERT_TRUE(f.flajok("CheckBox_Not_Hide_Manip")->isChecked());
    f.flajok("CheckBox_Hide_Manip")->click();
    EXPECT_FALSE(f.flajok("CheckBox_Not_Hide_Manip")->isChecked());
    EXPECT_TRUE(f.flajok("CheckBox_Hide_Manip")->isChecked());
    f.flajok("CheckBox_Not_Hide_Manip")->click();
    EXPECT_FALSE(f.flajok("CheckBox_Hide_Manip")->isChecked());
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
}

TEST_F(SettingsWindowTest, ResetButtonAndPaletteOnlyWhileShown) {
    test::FakeWindows windows;  // every application of the palette recolours the background
    dir.write("Kavo.ini", "[Setting]\nFon_Blue=1\nFon_Green=2\n");
    TForm_Nastr f;
    f.FormCreate("Kavo.ini");
    EXPECT_EQ(windows.count("background"), 1);  // once, by the creation
    f.schetchik("SpinEdit_Fon_Red")->setValue(9);
    EXPECT_EQ(windows.count("background"), 1);
    f.show();
    f.findChild<QPushButton*>("Button_Sbros")->click();
    EXPECT_GE(windows.count("background"), 2);
    EXPECT_EQ(f.schetchik("SpinEdit_Fon_Green")->value(), 128);
    EXPECT_EQ(Nastr.SpinEdit_Fon_Blue, 80);
    f.hide();
}

}  // namespace

namespace {

TEST_F(SettingsWindowTest, MinimizingIsNoHiding) {
    Vid_Res.resize(1);
    TForm_Nastr f;
    f.FormCreate((dir.path() / "Kavo.ini").string());
    int sled = 0;
    f.SledOkno = [&sled](int) { ++sled; };
    f.show();
    QCoreApplication::processEvents();
    f.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(sled, 0);
    EXPECT_FALSE(platform::fileExists((dir.path() / "Kavo.ini").string()));
    f.showNormal();
    QCoreApplication::processEvents();
    f.hide();
    EXPECT_EQ(sled, 1);
    EXPECT_TRUE(platform::fileExists((dir.path() / "Kavo.ini").string()));
}

}  // namespace
