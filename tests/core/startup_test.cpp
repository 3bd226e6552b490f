/*
 * Runs the program's start and close over real files: CreateModel loads the demo layout and then
 * either restores Save.sav or begins afresh, and CloseModel writes the state and the pictures and
 * releases the model. A restart is played by resetting the model and creating it again in the same
 * folder, so what comes back has passed through the files. Message boxes are caught in boxes,
 * where an empty list means that the start raised no complaint. A data error noted in Osh_Dannyh
 * stops the saving, both at the close and in the automatic save driven by the ticks.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <sstream>
#include <vector>

#include "app/model_reset.h"
#include "core/settings.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "app/startup.h"
#include "platform/bitmap.h"
#include "core/state.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "support/temp_dir.h"
#include "console/driver_dialog.h"
#include "core/poezd.h"
#include "traffic/traffic.h"

using namespace dnc;

namespace {

// The message target is global and points into the fixture, so TearDown takes it back before boxes
// is destroyed. CreateModel is given no path, which is why the demo files are copied to the folder
// the tests run in.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMessages(&boxes);
        for (const char* f : {"Data.dat", "Kavo.bmp"})
            std::filesystem::copy_file(std::filesystem::path(DNC_SOURCE_DIR) / "data/demo" / f, dir.path() / f);
        ResetModel();
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
    // A new run over the files the last one left.
    void restart() {
        // Memory is cleared first, so that values checked after a restart come from the files and
        // not from the earlier run.
        ResetModel();
        ASSERT_TRUE(CreateModel());
        ASSERT_TRUE(boxes.shown.empty());
    }
    // Runs whole model seconds with the clock going.
    void seconds(int n) {
        Timer1_Enabled = true;
        // A tick is a tenth of a second: seconds(59) makes 590 calls.
        for (int i = 0; i < 10 * n; ++i) TickBody();
    }
    static std::string text(const char* name) {
        std::ifstream in(name, std::ios::binary);
        // A missing file gives a text that no state file holds, so it cannot be mistaken for an
        // empty one.
        if (!in) return "<none>";
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    test::TempDir dir;
    platform::ScriptedMessages boxes;
};

}  // namespace

TEST_F(StartupTest, FreshStartThenCloseThenRestore) {
    dir.write("GID.bmp", "old");
    ASSERT_TRUE(CreateModel());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(FreshStart());
    EXPECT_FALSE(platform::fileExists("GID.bmp"));  // pictures of an earlier run are gone
    EXPECT_EQ(Strelka.GetItem(1)->f_pol_zad, 2);     // no commanded position
    EXPECT_EQ(Chas, 0);
    EXPECT_EQ(Den, 1);
    EXPECT_EQ(Mesyaz, 1);

    // These values differ from the fresh start's 0 hours on day 1 of month 1, so a restore cannot
    // be confused with a new beginning.
    Chas = 13; Minuta = 7; Sekunda = 42; Den = 15; Mesyaz = 3;
    // A refused close must leave the model usable: nothing is written, and the same call succeeds
    // once the flag is cleared.
    Soobsh_Pokaz = 1;
    EXPECT_FALSE(CloseModel());  // refused while a selector message is open
    EXPECT_FALSE(platform::fileExists("Save.sav"));
    Soobsh_Pokaz = 0;
    ASSERT_TRUE(CloseModel());
    EXPECT_EQ(Zakrytie, 1);
    ASSERT_TRUE(platform::fileExists("Save.sav"));

    ResetModel();
    ASSERT_TRUE(CreateModel());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(FreshStart());
    EXPECT_EQ(Chas, 13);
    EXPECT_EQ(Minuta, 7);
    EXPECT_EQ(Sekunda, 42);
    EXPECT_EQ(Den, 15);
    EXPECT_EQ(Mesyaz, 3);
}

TEST_F(StartupTest, DataErrorSavesNothingAtClose) {
    ASSERT_TRUE(CreateModel());
    Osh_Dannyh = 1;  // e.g. a bad plate name found after the load
    // The close itself still succeeds; just the saving is left out.
    EXPECT_TRUE(CloseModel());
    EXPECT_FALSE(platform::fileExists("Save.sav"));
}

TEST_F(StartupTest, BadStateFileEndsTheStart) {
    dir.write("Save.sav", "garbage");
    // The failure is told in three ways: by the result, by Osh_Dannyh and by a single box.
    EXPECT_FALSE(CreateModel());
    EXPECT_EQ(Osh_Dannyh, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().box.caption, "Ошибка!");
}

TEST_F(StartupTest, TrainAndSwitchComeBackAfterCloseAndRestart) {
    ASSERT_TRUE(CreateModel());
    ASSERT_GT(Strelka.Count(), 1);
    // The train below has its head on section 3, and a restore refuses a train whose section is
    // not in the layout.
    ASSERT_GT(Sekziya.Count(), 3);
    TRec_Strelka& s = Strelka.Rec(1);
    s.f_pol = 1;
    s.f_pol_zad = 0;
    s.f_vrem_perev = 3;
    s.f_metka = 6;
    TRec_Poezd& t = *Poezd.Dobav();
    t.f_vid = 6; t.f_kateg = 21; t.f_nomer = 1601; t.f_osob = 1; t.f_napr = 1;
    // The negative f_koord and f_usk_torm check that the sign survives the bytes of the file.
    t.f_dlina = 200; t.f_sek_gol = 3; t.f_sek_hv = 2; t.f_koord = -12345; t.f_usk_torm = -7;
    t.f_skorost = 150; t.f_rezerv4 = 0x00ABCDEF;
    t.f_gid1_sost[0] = 9; t.f_gid1_sost[1] = 8; t.f_gid1_sost[2] = 242; t.f_gid1_x = 300;
    t.f_gid1_y = 40;
    t.f_hoz_rab = std::make_unique<TRec_Poezd_Hoz_Rab>();
    t.f_hoz_rab->f_kod_stanz = 7;
    t.f_hoz_rab->f_mesto2 = 512;
    t.f_hoz_rab->f_vrem2 = 30;
    ASSERT_TRUE(CloseModel());
    EXPECT_EQ(Poezd.Count(), 0);  // the model is released
    EXPECT_TRUE(Potok_Sost.empty());

    restart();
    const TRec_Strelka& s2 = Strelka.Rec(1);
    EXPECT_EQ(s2.f_pol, 1);
    EXPECT_EQ(s2.f_pol_zad, 0);  // a commanded position survives the restart
    EXPECT_EQ(s2.f_vrem_perev, 3);
    EXPECT_EQ(s2.f_metka, 6);
    ASSERT_EQ(Poezd.Count(), 1);
    const TRec_Poezd& r = Poezd.GetItem(0);
    EXPECT_EQ(r.f_vid, 6);
    EXPECT_EQ(r.f_nomer, 1601);
    // The test sets no such text: it is made from the train's data during the restore.
    EXPECT_EQ(r.f_nomer_str, "1601Т");
    EXPECT_EQ(r.f_napr, 1);
    EXPECT_EQ(r.f_sek_gol, 3);
    EXPECT_EQ(r.f_sek_hv, 2);
    EXPECT_EQ(r.f_koord, -12345);
    EXPECT_EQ(r.f_usk_torm, -7);
    EXPECT_EQ(r.f_skorost, 150);
    EXPECT_EQ(r.f_rezerv4, 0x00ABCDEFu);
    ASSERT_NE(r.f_hoz_rab, nullptr);
    EXPECT_EQ(r.f_hoz_rab->f_kod_stanz, 7);
    EXPECT_EQ(r.f_hoz_rab->f_mesto2, 512);
    EXPECT_EQ(r.f_hoz_rab->f_vrem2, 30);
    // no GID.bmp: the thread on the executed graph begins anew
    EXPECT_EQ(r.f_gid1_sost[0], 0);
    EXPECT_EQ(r.f_gid1_sost[1], 0);
    EXPECT_EQ(r.f_gid1_sost[2], 241);
    EXPECT_EQ(r.f_gid1_x, 0);
    EXPECT_EQ(r.f_gid1_y, 0);

    // the next close writes the same state again
    const std::string first = text("Save.sav");
    ASSERT_TRUE(CloseModel());
    restart();
    EXPECT_EQ(Poezd.Count(), 1);
    EXPECT_EQ(Strelka.Rec(1).f_pol_zad, 0);
    // Just the lengths are compared. The thread fields were reset between the two saves, so the
    // bytes differ although the same records are there.
    EXPECT_EQ(text("Save.sav").size(), first.size());
}

TEST_F(StartupTest, ThreadGoesOnWhenTheGraphPictureIsThere) {
    ASSERT_TRUE(CreateModel());
    TRec_Poezd& t = *Poezd.Dobav();
    t.f_vid = 2;
    t.f_gid1_sost[2] = 242;
    t.f_gid1_x = 300;
    t.f_gid1_y = 40;
    ASSERT_TRUE(CloseModel());
    // A sheet that fits the demo line (2832 x 335, 4 bits per pixel).
    platform::Bitmap(2832, 335, platform::PixelFormat::Indexed4).saveBmp("GID.bmp");
    // The picture has to be in place before this call, because the restore decides by it whether
    // the thread keeps its position.
    restart();
    const TRec_Poezd& r = Poezd.GetItem(0);
    EXPECT_EQ(r.f_gid1_sost[2], 242);
    EXPECT_EQ(r.f_gid1_x, 300);
    EXPECT_EQ(r.f_gid1_y, 40);
}

TEST_F(StartupTest, ClosePicturesFollowTheTrainsAndAnExistingNormativeGraph) {
    // The rows give the rule: Speed.bmp needs a train, GDP.bmp is written when none is there yet,
    // and PGD.bmp comes in each row. Comparing vectors fixes the order as well.
    struct Case { bool trains; bool gdp_there; std::vector<std::string> written; };
    const Case cases[] = {
        {false, false, {"GDP.bmp", "PGD.bmp"}},
        {true, false, {"Speed.bmp", "GDP.bmp", "PGD.bmp"}},
        {true, true, {"Speed.bmp", "PGD.bmp"}},
        {false, true, {"PGD.bmp"}},
    };
    for (const Case& c : cases) {
        // The state saved by the row before would bring its train back, and its GDP.bmp would
        // count as an existing one.
        platform::deleteFile("Save.sav");
        platform::deleteFile("GDP.bmp");
        if (c.gdp_there) dir.write("GDP.bmp", "old");
        ResetModel();
        ASSERT_TRUE(CreateModel());
        if (c.trains) Poezd.Dobav()->f_vid = 1;
        // Asked before the close, which releases the trains that the answer depends on.
        EXPECT_EQ(PicturesAtClose(), c.written) << c.trains << c.gdp_there;
        ASSERT_TRUE(CloseModel());
        EXPECT_TRUE(platform::fileExists("Save.sav"));
    }
}

TEST_F(StartupTest, DataErrorWritesNoPictureAtClose) {
    ASSERT_TRUE(CreateModel());
    Poezd.Dobav()->f_vid = 1;
    Osh_Dannyh = 1;
    EXPECT_TRUE(CloseModel());
    EXPECT_FALSE(platform::fileExists("PGD.bmp"));
    EXPECT_EQ(Zakrytie, 0);
    EXPECT_EQ(Poezd.Count(), 1);  // nothing released either
}

TEST_F(StartupTest, AutomaticSaveFollowsTheSettings) {
    ASSERT_TRUE(CreateModel());
    Nastr.CheckBox_Sohr_Kajd = true;
    Nastr.SpinEdit_Sohr_Kajd_Min = 1;
    Nastr.SpinEdit_Vsego_Zagr = 2;
    // One second short of the period of one minute.
    seconds(59);
    EXPECT_FALSE(platform::fileExists("Save.sav"));
    seconds(1);
    ASSERT_TRUE(platform::fileExists("Save.sav"));
    EXPECT_EQ(text("Save.sav"), Potok_Sost);
    EXPECT_FALSE(platform::fileExists("Save01.sav"));
    // The copies age by one step with each save. The state of second 60 moves to Save01 at 120 and
    // to Save02 at 180, and drops out at 240 because Vsego_Zagr is 2.
    seconds(60);
    EXPECT_TRUE(platform::fileExists("Save01.sav"));
    seconds(120);
    EXPECT_TRUE(platform::fileExists("Save02.sav"));
    EXPECT_FALSE(platform::fileExists("Save03.sav"));  // two older copies at most
    EXPECT_FALSE(platform::fileExists("Save.bak"));

    // the file saved each minute restores the clock of that minute
    const std::string saved = text("Save.sav");
    // The minute is byte 3 of the header, which follows a marker of 16 bytes. So far 59 + 1 + 60 +
    // 120 = 240 seconds have run, which makes 4 minutes.
    EXPECT_EQ(static_cast<uint8_t>(saved[16 + 3]), Minuta);
    EXPECT_EQ(Minuta, 4);

    // unticked: the tick no longer writes
    Nastr.CheckBox_Sohr_Kajd = false;
    // Two full periods pass. The file holds the clock, so a save in that time would have changed
    // its text.
    seconds(120);
    EXPECT_EQ(text("Save.sav"), saved);

    // after a data error nothing is written, as at the close
    Nastr.CheckBox_Sohr_Kajd = true;
    Osh_Dannyh = 1;
    seconds(120);
    EXPECT_EQ(text("Save.sav"), saved);
}

// The dispatcher's order number survives a close and a new start.
TEST_F(StartupTest, OrderNumberComesBackAfterRestart) {
    ASSERT_TRUE(CreateModel());
    Nom_Prikaza = 17;
    ASSERT_TRUE(CloseModel());
    restart();
    EXPECT_EQ(Nom_Prikaza, 17);
}
