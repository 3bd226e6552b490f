/*
 * Checks how settings travel from an ini file into the global record Nastr and back, and how the
 * settings window's handlers change that record. CreateSettings loads the values, holds them in
 * their ranges and leaves its ini object in Ini_Nastr, which WriteSettings is then given, so a
 * load comes before a write. The simulation options take another road: they lie in bytes 18 to 25
 * of the saved state's header, kept in Mas_Sost. The last tests settle which of two places the
 * file is read from and written to. Since all this state is global, the fixture resets the model
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/model_reset.h"
#include "core/settings.h"
#include "core/lamps.h"
#include "core/state.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "platform/files.h"
#include "platform/system.h"
#include "support/temp_dir.h"

using namespace dnc;

namespace {

// Bare names such as Kavo.ini resolve in the folder of dir: what dir.write puts there is what
// CreateSettings finds by name.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
    }
    void TearDown() override {
        ResetModel();
    }
    test::TempDir dir;
};

TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
    CreateSettings("Kavo.ini");
    SettingsRecord def;
    // A key points at a member of the record through flag or through number, and a null flag means
    // that the value is a number. Going through the table covers a key added later without a
    // change here.
    for (const SettingsKey& k : SettingsKeys) {
        if (k.flag) EXPECT_EQ(Nastr.*k.flag, def.*k.flag) << k.key;
        else EXPECT_EQ(Nastr.*k.number, def.*k.number) << k.key;
    }
    EXPECT_EQ(Nastr.SpinEdit_Vid, 1);
    EXPECT_EQ(Nastr.SpinEdit_Fon_Green, 128);
    EXPECT_EQ(Nastr.TrackBar_Yarkost, 100);
    EXPECT_EQ(Usk_Posl, 0);
    EXPECT_FALSE(platform::fileExists("Kavo.ini"));  // reading writes nothing
}

TEST_F(SettingsTest, WritesTheTwentyNineKeysInOrderAndReadsThemBack) {
    CreateSettings("Kavo.ini");
    Nastr.CheckBox_Sohr_Kajd = false;
    Nastr.CheckBox_Bez_Zagol = true;
    Nastr.SpinEdit_Sohr_Kajd_Min = 240;
    Nastr.SpinEdit_Fon_Red = 3;
    Nastr.SpinEdit_Nach_Usk = 37;
    Nastr.TrackBar_Yarkost = 50;
    Nastr.CheckBox_Podskazki = false;
    Nastr.SpinEdit_Line_Vrem_Shir = 2;
    Nastr.SpinEdit_Line_Vrem_Col_Red = 120;
    Nastr.CheckBox_Ne_Zakr_GID = true;
    // Copied now because the reset further down wipes Nastr.
    SettingsRecord written = Nastr;
    WriteSettings(*Ini_Nastr);

    std::string text = platform::readFile("Kavo.ini");
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        // With CRLF line ends getline leaves a \r on the line. Dropping it, and blank lines, makes
        // the count depend on sections and keys alone.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty()) lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), 32u) << text;  // three section lines and 29 keys
    EXPECT_EQ(lines[0], "[Setting]");
    EXPECT_EQ(lines[1], "Sohr_Kajd=0");
    EXPECT_EQ(lines[11], "Sohr_Kajd_Min=240");
    EXPECT_EQ(lines[21], "Yarkost=50");
    EXPECT_EQ(lines[22], "[Manip]");
    EXPECT_EQ(lines[26], "[Graf]");
    EXPECT_EQ(lines[31], "Ne_Zakr_GID=1");

    // Without this reset the second load could pass on values still in memory.
    ResetSettings();
    CreateSettings("Kavo.ini");
    for (const SettingsKey& k : SettingsKeys) {
        if (k.flag) EXPECT_EQ(Nastr.*k.flag, written.*k.flag) << k.key;
        else EXPECT_EQ(Nastr.*k.number, written.*k.number) << k.key;
    }
    // Usk_Posl runs one below Nach_Usk: 37 was written, so the load gives 36.
    EXPECT_EQ(Usk_Posl, 36);
}

TEST_F(SettingsTest, ValuesAreHeldInTheirRanges) {
    dir.write("Kavo.ini",
              "[Setting]\r\nSohr_Kajd_Min=0\r\nVsego_Zagr=500\r\nVid=5\r\nFon_Blue=-4\r\n"
              "Fon_Green=abc\r\nNach_Usk=1000\r\nYarkost=10\r\nDokl=7\r\nGolos=0\r\n"
              "[Graf]\r\nLine_Vrem_Shir=9\r\nLine_Vrem_Col_Blue=255\r\n");
    // The upper limit of Vid is the number of entries in Vid_Res, so they must be there before the
    // load. Three entries turn the 5 of the file into 3, and with one entry left the same file
    // gives 1.
    for (int v = 0; v < 3; ++v) Vid_Res.push_back({});
    CreateSettings("Kavo.ini");
    // A number out of range goes to the nearest limit, not to the default: 0 becomes 1, 500
    // becomes 99 and -4 becomes 0.
    EXPECT_EQ(Nastr.SpinEdit_Sohr_Kajd_Min, 1);
    EXPECT_EQ(Nastr.SpinEdit_Vsego_Zagr, 99);
    EXPECT_EQ(Nastr.SpinEdit_Vid, 3);
    EXPECT_EQ(Nastr.SpinEdit_Fon_Blue, 0);
    EXPECT_EQ(Nastr.SpinEdit_Fon_Green, 128);  // not a number: the default
    EXPECT_EQ(Nastr.SpinEdit_Nach_Usk, 100);
    // Worked out from the limited value: 1000 is held to 100, and 100 - 1 = 99.
    EXPECT_EQ(Usk_Posl, 99);
    EXPECT_EQ(Nastr.TrackBar_Yarkost, 50);
    // A flag is true for the nonzero 7, not just for 1.
    EXPECT_TRUE(Nastr.CheckBox_Dokl);
    EXPECT_FALSE(Nastr.CheckBox_Golos);
    EXPECT_EQ(Nastr.SpinEdit_Line_Vrem_Shir, 2);
    EXPECT_EQ(Nastr.SpinEdit_Line_Vrem_Col_Blue, 250);

    Vid_Res.resize(1);
    CreateSettings("Kavo.ini");
    EXPECT_EQ(Nastr.SpinEdit_Vid, 1);
}

TEST_F(SettingsTest, ManipulatorBoxesAreNeverBothTicked) {
    dir.write("Kavo.ini", "[Manip]\nNot_Hide_Manip=1\nHide_Manip=1\n");
    CreateSettings("Kavo.ini");
    // When the file sets both flags, Hide_Manip wins.
    EXPECT_FALSE(Nastr.CheckBox_Not_Hide_Manip);
    EXPECT_TRUE(Nastr.CheckBox_Hide_Manip);
    // Ticking one box clears the other. Unticking does not tick the other in return, so both clear
    // is a valid state.
    EXPECT_TRUE(CheckBox_Not_Hide_ManipClick(true));
    EXPECT_FALSE(Nastr.CheckBox_Hide_Manip);
    CheckBox_Hide_ManipClick(true);
    EXPECT_FALSE(Nastr.CheckBox_Not_Hide_Manip);
    CheckBox_Hide_ManipClick(false);
    EXPECT_FALSE(Nastr.CheckBox_Not_Hide_Manip);
    EXPECT_FALSE(Nastr.CheckBox_Hide_Manip);
}

TEST_F(SettingsTest, SimulationOptionsTravelInTheStateHeader) {
    uint8_t h[31] = {};
    // The neighbours, bytes 17 and 26, must keep their zeros, because the header stores other
    // values there.
    WriteOptionsToHeader(h);
    const uint8_t def[8] = {1, 2, 5, 2, 5, 2, 5, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(h[18 + i], def[i]) << i;
    EXPECT_EQ(h[17], 0);
    EXPECT_EQ(h[26], 0);

    // All eight bytes differ from the defaults above, so a value that was not taken over shows.
    const uint8_t saved[8] = {0, 12, 1, 0, 10, 7, 0, 3};
    for (int i = 0; i < 8; ++i) Mas_Sost[size_t(18 + i)] = saved[i];  // as restored
    CreateSettings("Kavo.ini");
    EXPECT_EQ(Nastr.SpinEdit_Max_Opozd_Pass, 2);  // no Save.sav: the form's values
    // The presence of Save.sav decides: its content is no valid state, and yet the bytes in
    // Mas_Sost are now taken.
    dir.write("Save.sav", "x");
    CreateSettings("Kavo.ini");
    EXPECT_FALSE(Nastr.CheckBox_Avtom_Formir);
    EXPECT_EQ(Nastr.SpinEdit_Max_Opozd_Pass, 12);
    EXPECT_EQ(Nastr.SpinEdit_Max_Opozd_Gruz, 1);
    EXPECT_EQ(Nastr.SpinEdit_Sr_Opozd_Gruz, 10);
    EXPECT_EQ(Nastr.SpinEdit_Avt_Form_Nij, 7);
    EXPECT_TRUE(Nastr.CheckBox_Avt_Form_Sredn);
    uint8_t back[31] = {};
    WriteOptionsToHeader(back);
    // The flag that was read from a 3 is written back as 1, while the number 12 returns unchanged.
    EXPECT_EQ(back[25], 1);
    EXPECT_EQ(back[19], 12);
}

TEST_F(SettingsTest, ResetAndRandomButtons) {
    Nastr.TrackBar_Yarkost = 140;
    Nastr.SpinEdit_Fon_Blue = 1;
    Nastr.SpinEdit_Fon_Green = 2;
    Nastr.SpinEdit_Fon_Red = 3;
    Button_SbrosClick();
    EXPECT_EQ(Nastr.TrackBar_Yarkost, 100);
    EXPECT_EQ(Nastr.SpinEdit_Fon_Blue, 80);
    EXPECT_EQ(Nastr.SpinEdit_Fon_Green, 128);
    EXPECT_EQ(Nastr.SpinEdit_Fon_Red, 80);

    // Sr_Opozd_Pass may be 0, unlike the Max fields, which stay at 1 or more. The seeds are fixed,
    // so a 0 among the 200 draws does not depend on the run.
    bool zeroMean = false;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        platform::SeedRandom(seed);
        Button_SluchClick();
        EXPECT_GE(Nastr.SpinEdit_Max_Opozd_Pass, 1);
        EXPECT_LE(Nastr.SpinEdit_Max_Opozd_Pass, 12);
        EXPECT_GE(Nastr.SpinEdit_Max_Opozd_Gruz, 1);
        EXPECT_LE(Nastr.SpinEdit_Sr_Opozd_Pass, 10);
        EXPECT_LE(Nastr.SpinEdit_Avt_Form_Sever, 10);
        zeroMean = zeroMean || Nastr.SpinEdit_Sr_Opozd_Pass == 0;
    }
    EXPECT_TRUE(zeroMean);
    // The draws come in the order of the controls: the same seed gives the same six values.
    platform::SeedRandom(5);
    // Declarators of one declaration are evaluated from left to right, so these are the first
    // three draws in order. The third is limited from below: a draw of 0 gives 1, a draw of 7
    // stays 7.
    uint32_t r1 = platform::R(11), r2 = platform::R(11), r3 = platform::R(13);
    platform::SeedRandom(5);
    Button_SluchClick();
    EXPECT_EQ(Nastr.SpinEdit_Sr_Opozd_Pass, int32_t(r1));
    EXPECT_EQ(Nastr.SpinEdit_Sr_Opozd_Gruz, int32_t(r2));
    EXPECT_EQ(Nastr.SpinEdit_Max_Opozd_Pass, std::max<int32_t>(1, int32_t(r3)));
}

TEST_F(SettingsTest, DefaultSpeedUpAndAutosavePeriod) {
    // Changing the period starts the count of seconds since the last save anew, so the 77 already
    // counted do not shorten the new period.
    Sek_Posle_Sohr = 77;
    SpinEdit_Sohr_Kajd_MinChange(30);
    EXPECT_EQ(Sek_Posle_Sohr, 0);
    // The limit comes before the step down: 250 is held to 100 and gives 99, while 4 gives 3.
    SpinEdit_Nach_UskChange(250);
    EXPECT_EQ(Usk_Posl, 99);
    SpinEdit_Nach_UskChange(4);
    EXPECT_EQ(Usk_Posl, 3);
}

TEST_F(SettingsTest, ZmLampsFollowTheRouteSlots) {
    // The empty item takes index 0, so the stations are numbered from 1. The lamps below start at
    // 0.
    Stanz.AddEmpty();
    for (int i = 0; i < 2; ++i) {
        TRec_Stanz& s = Stanz.Add();
        s.f_zad_marsh1 = std::make_unique<TRec_ZadMarshr>();
        s.f_zad_marsh2 = std::make_unique<TRec_ZadMarshr>();
    }
    // Station 1: a train route from key 21 being set (slot 1) and a shunting one from 31.
    *Stanz.Rec(1).f_zad_marsh1 = {21, 13, 1, 2, 0, 0};
    *Stanz.Rec(1).f_zad_marsh2 = {31, 33, 2, 3, 0, 0};
    // Station 2: a train route from 41 already done (state 0): its lamps keep their colours.
    *Stanz.Rec(2).f_zad_marsh2 = {41, 23, 0, 2, 0, 0};
    // Every lamp starts with a code no rule gives, so an untouched lamp shows as 7.
    for (int i = 0; i < 16; ++i) Lamp.Add().f_zvet = 7;
    // Lists the changed lamps in index order, so one comparison shows both what was painted and
    // what was left alone.
    auto codes = [] {
        std::vector<std::pair<uint16_t, uint8_t>> r;
        for (int i = 0; i < Lamp.Count(); ++i)
            if (Lamp.Rec(uint32_t(i)).f_zvet != 7) r.push_back({uint16_t(i), Lamp.Rec(uint32_t(i)).f_zvet});
        return r;
    };
    // Ticking paints lamps 3 and 6 for station 1, while 11 and 14 still hold 7 because the route
    // of station 2 is done. Unticking sets all four to 0, whatever the state of the route.
    CheckBox_Use_Lamp_ZMClick(true);
    EXPECT_EQ(codes(), (std::vector<std::pair<uint16_t, uint8_t>>{{3, 2}, {6, 3}}));
    CheckBox_Use_Lamp_ZMClick(false);
    EXPECT_EQ(codes(), (std::vector<std::pair<uint16_t, uint8_t>>{{3, 0}, {6, 0}, {11, 0}, {14, 0}}));
    EXPECT_FALSE(Nastr.CheckBox_Use_Lamp_ZM);
}

}  // namespace

namespace {

// Kavo.ini beside the program is read there; only what cannot be written there goes to the
// user's folder, and a file once written there is read in preference from then on.
TEST_F(SettingsTest, SettingsFileLiesBesideTheProgramUnlessItCannotBeWritten) {
    namespace fs = std::filesystem;
    const std::string prog = (dir.path() / "prog").string(), user = (dir.path() / "user").string();
    const std::string beside = prog + "/Kavo.ini", mine = user + "/Kavo.ini";
    // An existing user file wins for reading and writing. Without one, reading goes to the file
    // beside the program if it exists or could be written, and writing goes there if it can.
    // Otherwise the user's folder is used.
    const struct {
        bool besideExists, userExists, writable;
        std::string read, write;
    } cases[] = {
        {true, false, true, beside, beside},
        {true, false, false, beside, mine},
        {true, true, false, mine, mine},
        {true, true, true, mine, mine},
        {false, false, true, beside, beside},
        {false, false, false, mine, mine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.besideExists) + std::to_string(c.userExists) + std::to_string(c.writable));
        // Files left by the row before would change what exists in this one.
        fs::remove_all(prog);
        fs::remove_all(user);
        fs::create_directories(prog);
        if (c.besideExists) dir.write("prog/Kavo.ini", "[Setting]\nVid=2\n");
        if (c.userExists) dir.write("user/Kavo.ini", "[Setting]\nVid=3\n");
        std::vector<std::string> asked;
        // The caller supplies the check for writing, so a read-only folder can be played without
        // touching permissions, and the paths asked about can be recorded.
        const SettingsPaths p = settingsPaths(prog, user, [&](const std::string& f) {
            asked.push_back(f);
            return c.writable;
        });
        EXPECT_EQ(p.read, c.read);
        EXPECT_EQ(p.write, c.write);
        // The file is asked about where it exists, else its folder.
        if (!asked.empty()) {
            EXPECT_EQ(asked.front(), c.besideExists ? beside : prog);
        }
    }
}

// Settings shipped beside a read-only program are read, and written whole to the user's file
// with the changes; the shipped file stays as it was.
TEST_F(SettingsTest, ShippedSettingsAreKeptWhenWrittenElsewhere) {
    dir.write("Kavo.ini", "[Setting]\nFon_Red=200\nYarkost=60\n");
    // The second name is the file that WriteSettings will use.
    CreateSettings("Kavo.ini", "mine.ini");
    EXPECT_EQ(Nastr.SpinEdit_Fon_Red, 200);
    EXPECT_EQ(Nastr.TrackBar_Yarkost, 60);
    Nastr.SpinEdit_Fon_Blue = 7;
    WriteSettings(*Ini_Nastr);
    EXPECT_EQ(platform::readFile("Kavo.ini"), "[Setting]\nFon_Red=200\nYarkost=60\n");
    ResetSettings();
    CreateSettings("mine.ini");
    // Fon_Red and Yarkost were not changed after the load, so finding them in mine.ini shows that
    // more than the changed value was written.
    EXPECT_EQ(Nastr.SpinEdit_Fon_Red, 200);
    EXPECT_EQ(Nastr.TrackBar_Yarkost, 60);
    EXPECT_EQ(Nastr.SpinEdit_Fon_Blue, 7);
}

}  // namespace
