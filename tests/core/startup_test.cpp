#include <gtest/gtest.h>

#include <filesystem>

#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/startup.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "support/temp_dir.h"
#include "traffic/traffic.h"

using namespace dnc;

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMessages(&boxes);
        for (const char* f : {"Data.dat", "Kavo.bmp"})
            std::filesystem::copy_file(std::filesystem::path(DNC_SOURCE_DIR) / "data/demo" / f, dir.path() / f);
        SbrosCore();
        SbrosTraffic();
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        SbrosCore();
        SbrosTraffic();
    }
    test::TempDir dir;
    platform::ScriptedMessages boxes;
};

}  // namespace

TEST_F(StartupTest, FreshStartThenCloseThenRestore) {
    dir.write("GID.bmp", "old");
    ASSERT_TRUE(SozdanieModeli());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(SvezhijStart());
    EXPECT_FALSE(platform::fileExists("GID.bmp"));  // pictures of an earlier run are gone
    EXPECT_EQ(Strelka.GetItem(1)->f_pol_zad, 2);     // no commanded position
    EXPECT_EQ(Chas, 0);
    EXPECT_EQ(Den, 1);
    EXPECT_EQ(Mesyaz, 1);

    Chas = 13; Minuta = 7; Sekunda = 42; Den = 15; Mesyaz = 3;
    Soobsh_Pokaz = 1;
    EXPECT_FALSE(ZakrytieModeli());  // refused while a selector message is open
    EXPECT_FALSE(platform::fileExists("Save.sav"));
    Soobsh_Pokaz = 0;
    ASSERT_TRUE(ZakrytieModeli());
    EXPECT_EQ(Zakrytie, 1);
    ASSERT_TRUE(platform::fileExists("Save.sav"));

    SbrosCore();
    SbrosTraffic();
    ASSERT_TRUE(SozdanieModeli());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(SvezhijStart());
    EXPECT_EQ(Chas, 13);
    EXPECT_EQ(Minuta, 7);
    EXPECT_EQ(Sekunda, 42);
    EXPECT_EQ(Den, 15);
    EXPECT_EQ(Mesyaz, 3);
}

TEST_F(StartupTest, DataErrorSavesNothingAtClose) {
    ASSERT_TRUE(SozdanieModeli());
    Osh_Dannyh = 1;  // e.g. a bad plate name found after the load
    EXPECT_TRUE(ZakrytieModeli());
    EXPECT_FALSE(platform::fileExists("Save.sav"));
}

TEST_F(StartupTest, BadStateFileEndsTheStart) {
    dir.write("Save.sav", "garbage");
    EXPECT_FALSE(SozdanieModeli());
    EXPECT_EQ(Osh_Dannyh, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().box.caption, "Ошибка!");
}
