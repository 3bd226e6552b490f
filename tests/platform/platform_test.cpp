#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/program.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/settings_file.h"
#include "platform/system.h"
#include "support/temp_dir.h"

using namespace dnc;
using namespace dnc::platform;

TEST(SettingsFile, MissingFileGivesDefaults) {
    test::TempDir dir;
    SettingsFile ini("Kavo.ini");
    EXPECT_EQ(ini.ReadInteger("Setting", "Usk", 7), 7);
    EXPECT_EQ(ini.ReadString("Graf", "Font", "Arial"), "Arial");
    // Opening and reading must not create the file as a side effect.
    EXPECT_FALSE(fileExists("Kavo.ini"));
}

TEST(SettingsFile, RoundTripKeepsOtherContent) {
    test::TempDir dir;
    dir.write("Kavo.ini",
              "; our settings\r\n[Setting]\r\nUsk=3\r\nName = Ключ\r\n\r\n[Other]\r\nA=1\r\n; tail\r\n");
    {
        SettingsFile ini("Kavo.ini");
        EXPECT_EQ(ini.ReadInteger("setting", "USK", 0), 3);  // names ignore case
        EXPECT_EQ(ini.ReadString("Setting", "Name", ""), "Ключ");
        ini.WriteInteger("Setting", "Usk", 12);
        ini.WriteInteger("Setting", "New", -5);
        ini.WriteString("Manip", "X", "40");
    }
    // A second object has to load the file from disk, so the checks below cover what was saved and
    // not what the first object remembers.
    SettingsFile again("Kavo.ini");
    EXPECT_EQ(again.ReadInteger("Setting", "Usk", 0), 12);
    EXPECT_EQ(again.ReadInteger("Setting", "New", 0), -5);
    // The Manip section did not exist before, so writing a key also adds its section; a value
    // written as a string reads back as an integer.
    EXPECT_EQ(again.ReadInteger("Manip", "X", 0), 40);
    EXPECT_EQ(again.ReadInteger("Other", "A", 0), 1);
    std::string text = readFile("Kavo.ini");
    EXPECT_NE(text.find("; our settings"), std::string::npos);
    EXPECT_NE(text.find("; tail"), std::string::npos);
    // The new key went into its own section, before the next section begins.
    EXPECT_LT(text.find("New=-5"), text.find("[Other]"));
    EXPECT_FALSE(std::filesystem::exists("Kavo.ini.tmp"));
}

TEST(SettingsFile, IntegerForms) {
    test::TempDir dir;
    // The $ and 0x prefixes both mean hexadecimal: $1F is 1*16+15 = 31. Trailing junk rejects the
    // whole value, so 12ab yields the default 9 and not 12, and an empty value also yields the
    // default.
    dir.write("a.ini", "[S]\nd=42\nh=$1F\nx=0x10\nbad=12ab\nneg=-7\nempty=\n");
    SettingsFile ini("a.ini");
    EXPECT_EQ(ini.ReadInteger("S", "d", 0), 42);
    EXPECT_EQ(ini.ReadInteger("S", "h", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "x", 0), 16);
    EXPECT_EQ(ini.ReadInteger("S", "bad", 9), 9);
    EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -7);
    EXPECT_EQ(ini.ReadInteger("S", "empty", 5), 5);
}

// Only one sign, then only digits of the base; the bounds of a 32-bit integer are kept exactly.
TEST(SettingsFile, IntegerEdgesAndMalformedSigns) {
    test::TempDir dir;
    struct Case { const char* value; int32_t want; };
    // 99 is the default passed below, so it marks a refused value. The magnitude 2147483648 is
    // accepted only with a minus sign. In the double-minus case the digits are 2^63: one minus
    // gives the lowest 64-bit integer, and negating that again would overflow.
    const Case cases[] = {
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"-0x80000000", INT32_MIN},
        {"$7FFFFFFF", 2147483647},
        {"+12", 12},
        {"2147483648", 99},
        {"-2147483649", 99},
        {"99999999999999999999999", 99},
        {"--9223372036854775808", 99},
        {"--5", 99},
        {"-+5", 99},
        {"- 5", 99},
        {"0x-5", 99},
        {"$ 5", 99},
        {"-", 99},
        {"0x", 99},
    };
    for (const Case& c : cases) {
        dir.write("a.ini", std::string("[S]\nv=") + c.value + "\n");
        SettingsFile ini("a.ini");
        EXPECT_EQ(ini.ReadInteger("S", "v", 99), c.want) << c.value;
    }
}

TEST(SettingsFile, FailedWriteKeepsPreviousFile) {
    test::TempDir dir;
    dir.write("a.ini", "[S]\nk=1\n");
    SettingsFile ini("a.ini");
    // The hook throws on its first call, so no write gets through until it is cleared.
    setWriteFaultHook([](size_t) { throw FileError("disk full"); });
    EXPECT_THROW(ini.WriteInteger("S", "k", 2), FileError);
    setWriteFaultHook(nullptr);
    // A fresh object shows what is on disk: the old value 1, not the 2 whose write failed.
    EXPECT_EQ(SettingsFile("a.ini").ReadInteger("S", "k", 0), 1);
    EXPECT_FALSE(std::filesystem::exists("a.ini.tmp"));
}

TEST(Files, BackslashAndCaseInsensitiveLookup) {
    test::TempDir dir;
    dir.write("sound/RING.WAV", "x");
    dir.write("Data.dat", "y");
    EXPECT_TRUE(fileExists("Sound\\Ring.wav"));
    EXPECT_TRUE(fileExists("sound/ring.wav"));
    EXPECT_TRUE(fileExists("DATA.DAT"));
    EXPECT_FALSE(fileExists("Sound\\Msg.wav"));
    EXPECT_EQ(resolvePath("Sound\\Ring.wav"), "sound/RING.WAV");
    // With nothing on disk to match, only the separators change and the letter case stays as
    // given.
    EXPECT_EQ(resolvePath("Nowhere\\A.txt"), "Nowhere/A.txt");
    EXPECT_EQ(readFile("data.dat"), "y");
    EXPECT_THROW(readFile("none.dat"), FileError);
}

TEST(Files, RenameReplacesAndDeleteReports) {
    test::TempDir dir;
    dir.write("Save.sav", "new");
    dir.write("Save.bak", "old");
    EXPECT_TRUE(renameFile("save.sav", "Save.bak"));
    EXPECT_EQ(readFile("Save.bak"), "new");
    EXPECT_FALSE(fileExists("Save.sav"));
    // The source is gone after the first rename, and that is reported by the return value, not by
    // an exception.
    EXPECT_FALSE(renameFile("Save.sav", "x"));
    EXPECT_TRUE(deleteFile("SAVE.BAK"));
    EXPECT_FALSE(deleteFile("Save.bak"));
}

TEST(Files, AtomicWriteFailureLeavesOldContent) {
    test::TempDir dir;
    writeFileAtomic("Save.sav", "first");
    // Larger than the hook's 100000 limit, so the write can start and then fail part-way.
    std::string big(300000, 'b');
    setWriteFaultHook([](size_t written) {
        if (written > 100000) throw FileError("disk full");
    });
    EXPECT_THROW(writeFileAtomic("Save.sav", big), FileError);
    setWriteFaultHook(nullptr);
    EXPECT_EQ(readFile("Save.sav"), "first");
    writeFileAtomic("Save.sav", big);
    EXPECT_EQ(readFile("Save.sav"), big);
}

TEST(Codepage, EveryCyrillicLetterRoundTrips) {
    std::string cp;
    // The counter is an int because an unsigned char could never exceed 0xFF and the loop would
    // not end. The range holds 64 letters; Ё and ё lie outside it and are added separately.
    for (int c = 0xC0; c <= 0xFF; ++c) cp += static_cast<char>(c);
    cp += '\xA8';  // Ё
    cp += '\xB8';  // ё
    std::string utf = cp1251ToUtf8(cp);
    EXPECT_EQ(utf, "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё");
    EXPECT_EQ(utf8ToCp1251(utf), cp);
    EXPECT_EQ(cp1251ToUtf8("Data 12, $1F"), "Data 12, $1F");
}

TEST(Codepage, BadBytesAreErrors) {
    EXPECT_THROW(cp1251ToUtf8(std::string("a\x98z")), CodepageError);  // 0x98 has no letter
    EXPECT_THROW(utf8ToCp1251("日本"), CodepageError);                  // no place in 1251
    EXPECT_THROW(utf8ToCp1251(std::string("\xD0")), CodepageError);      // cut UTF-8
}

TEST(Random, BoundsAndSeeding) {
    EXPECT_EQ(R(0), 0u);
    EXPECT_EQ(R(1), 0u);
    SeedRandom(42);
    std::vector<uint32_t> a;
    std::set<uint32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        uint32_t v = R(10);
        ASSERT_LT(v, 10u);
        a.push_back(v);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);  // every value comes up
    SeedRandom(42);
    // Reseeding with 42 must replay the same 2000 values in the same order.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(R(10), a[i]);
    // Randomize takes its seed from this variable when it is set, so the next draw equals the
    // first one after SeedRandom(42).
    setenv("DNC_SEED", "42", 1);
    Randomize();
    unsetenv("DNC_SEED");
    EXPECT_EQ(R(10), a[0]);
}

TEST(Messages, ScriptedDoubleRecordsAnswersAndRunsWhileOpen) {
    ScriptedMessages sm;
    setMessages(&sm);
    int ticks = 0;
    sm.whileOpen = [&] { ++ticks; };
    // One answer for two boxes: the first takes No, and the second, with none left, gets Ok.
    sm.answers = {BoxResult::No};
    EXPECT_EQ(showBox("Селектор", "Принять?", BoxIcon::Question, BoxButtons::YesNo), BoxResult::No);
    EXPECT_EQ(showBox("Ошибка!", "x", BoxIcon::Error, BoxButtons::OkCancel), BoxResult::Ok);
    showErrorDialog("bad");
    // Cleared before the ASSERT below, which may return early and destroy sm while it is still
    // registered.
    setMessages(nullptr);
    ASSERT_EQ(sm.shown.size(), 3u);
    EXPECT_EQ(sm.shown[0].box.caption, "Селектор");
    EXPECT_EQ(sm.shown[0].box.buttons, BoxButtons::YesNo);
    EXPECT_EQ(sm.shown[1].box.icon, BoxIcon::Error);
    EXPECT_TRUE(sm.shown[2].dialog);
    EXPECT_EQ(ticks, 3);
}

TEST(Messages, NonInteractiveLine) {
    // Each line break, CRLF or bare LF, becomes a visible \n, which keeps the output on a single
    // line.
    EXPECT_EQ(nonInteractiveLine("Ошибка!", "a\r\n\r\nb\nc"), "Ошибка!: a\\n\\nb\\nc");
    EXPECT_EQ(defaultResult(BoxButtons::YesNo), BoxResult::Yes);
    EXPECT_EQ(defaultResult(BoxButtons::OkCancel), BoxResult::Ok);
}

TEST(Program, FirstMissingRequiredFileIsReported) {
    test::TempDir dir;
    ScriptedMessages sm;
    setMessages(&sm);
    struct Case { std::vector<std::string> present; std::string missing; };
    // Each row lists the files present and the first one missing in checking order: Ring.wav comes
    // before Msg.wav, and Err.wav is last. In the third row both Ring.wav and Err.wav are absent,
    // yet only Ring.wav is reported.
    std::vector<Case> cases = {
        {{}, "Kavo.bmp"},
        {{"Kavo.bmp"}, "Data.dat"},
        {{"Kavo.bmp", "Data.dat", "Sound/Msg.wav"}, "Sound\\Ring.wav"},
        {{"Kavo.bmp", "Data.dat", "Sound/Ring.wav"}, "Sound\\Msg.wav"},
        {{"Kavo.bmp", "Data.dat", "Sound/Ring.wav", "Sound/Msg.wav"}, "Sound\\Err.wav"},
        {{"Kavo.bmp", "Data.dat", "Sound/Ring.wav", "Sound/Msg.wav", "Sound/Err.wav"}, ""},
    };
    for (const auto& c : cases) {
        // The rows share one directory, so files from the previous row are removed first; removing
        // an absent file is not an error.
        std::filesystem::remove_all(dir.path() / "Sound");
        for (auto f : {"Kavo.bmp", "Data.dat"}) std::filesystem::remove(dir.path() / f);
        for (const auto& f : c.present) dir.write(f, "x");
        sm.clear();
        EXPECT_EQ(CheckRequiredFiles(), c.missing.empty()) << c.missing;
        if (c.missing.empty()) {
            EXPECT_TRUE(sm.shown.empty());
        } else {
            ASSERT_EQ(sm.shown.size(), 1u);
            EXPECT_EQ(sm.last().box.caption, "Ошибка!");
            EXPECT_EQ(sm.last().box.text, "Отсутствует файл " + c.missing);
            EXPECT_EQ(sm.last().box.icon, BoxIcon::Error);
            EXPECT_EQ(sm.last().box.modality, BoxModality::System);
        }
    }
    setMessages(nullptr);
}
