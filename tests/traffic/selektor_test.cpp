// The selector channel on the built-in line: addresses, captions, icons, sounds and voices, the
// speed drop around a message, the nesting flag, line breaks and the word wrap.
#include "traffic/selektor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/settings.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "app/startup.h"
#include "platform/system.h"
#include "support/fake_text_renderer.h"
#include "support/generated_line.h"
#include "support/number_window.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"
#include "traffic/nomer.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

class SelectorTest : public test::GeneratedLineTest {
protected:
    void SetUp() override {
        ResetTraffic();
        LoadLine("builtin");
        ResetSettings();
        platform::setMessages(&msgs);
        platform::setSound(&snd);
        platform::setWindows(&win);
        snd.devices = 1;
    }
    void TearDown() override {
        platform::setWindows(nullptr);
        platform::setSound(nullptr);
        platform::setMessages(nullptr);
        ResetTraffic();
        test::GeneratedLineTest::TearDown();
    }
    void voices(const std::string& folder, int n) {
        for (int k = 1; k <= n; ++k) dir.write(folder + "/disp" + std::to_string(k) + ".wav", "RIFF");
    }
    test::TempDir dir;
    platform::RecordingSound snd;
    test::ScriptedWindows win;
};

TEST_F(SelectorTest, AddressCaptionAndIconBySpeaker) {
    struct Case {
        uint8_t speaker, mode, sound;
        const char* caption;
        const char* text;
        platform::BoxIcon icon;
        platform::BoxButtons buttons;
    };
    using I = platform::BoxIcon;
    using B = platform::BoxButtons;
    for (Case c : {Case{0, 0, 0, "Селектор", "Задание принято", I::Information, B::Ok},
                   Case{0, 0, 2, "Селектор", "Задание принято", I::Error, B::Ok},
                   Case{41, 0, 1, "Селектор", "Диспетчер, Задание принято", I::Information, B::Ok},
                   Case{141, 0, 1, "Селектор", "Диспетчер, дежурная СургутЗадание принято", I::Information, B::Ok},
                   Case{148, 2, 1, "Селектор", "Диспетчер, дежурный НефтянаяЗадание принято", I::Question, B::YesNo},
                   Case{185, 1, 1, "Селектор", "Диспетчер, дежурная Черный МысЗадание принято", I::Information, B::OkCancel},
                   Case{186, 0, 1, "Селектор", "Диспетчер, дежурная Сургут-ПортЗадание принято", I::Information, B::Ok},
                   Case{200, 0, 1, "Рация", "Задание принято", I::Exclamation, B::Ok},
                   // no station with code 99: the dispatcher's line
                   Case{199, 0, 1, "Селектор", "Диспетчер, Задание принято", I::Information, B::Ok},
                   Case{201, 0, 0, "Селектор", "Задание принято", I::Information, B::Ok}}) {
        msgs.clear();
        Soobsh_Selektor("Задание принято", c.speaker, c.mode, c.sound);
        ASSERT_EQ(msgs.shown.size(), 1u) << int(c.speaker);
        const platform::Box& b = msgs.last().box;
        EXPECT_EQ(b.caption, c.caption) << int(c.speaker);
        EXPECT_EQ(b.text, c.text) << int(c.speaker);
        EXPECT_EQ(b.icon, c.icon) << int(c.speaker);
        EXPECT_EQ(b.buttons, c.buttons) << int(c.speaker);
        EXPECT_EQ(b.modality, platform::BoxModality::System);
    }
}

TEST_F(SelectorTest, StationWithoutVoiceCodeSpeaksItsOwnWords) {
    Stanz.Rec(VichIndStanz(48)).f_golos = 0;
    Soobsh_Selektor(", 2002-й прибыл в 5 мин.", 148, 0, 1);
    EXPECT_EQ(msgs.last().box.text, "2002-й прибыл в 5 мин.");
    Stanz.Rec(VichIndStanz(48)).f_golos = 7;  // an unknown voice is the woman's
    Soobsh_Selektor(", 2002-й прибыл в 5 мин.", 148, 0, 1);
    EXPECT_EQ(msgs.last().box.text, "Диспетчер, дежурная Нефтяная, 2002-й прибыл в 5 мин.");
}

TEST_F(SelectorTest, AnswersOkYesOnly) {
    struct Case { uint8_t mode; platform::BoxResult answer; uint8_t want; };
    using R = platform::BoxResult;
    for (Case c : {Case{0, R::Ok, 0}, Case{1, R::Ok, 1}, Case{1, R::Cancel, 0}, Case{2, R::Yes, 1},
                   Case{2, R::No, 0}}) {
        msgs.answers = {c.answer};
        EXPECT_EQ(Soobsh_Selektor("?", 0, c.mode, 0), c.want) << int(c.mode);
    }
    // The number mode without a dialog asks nothing.
    msgs.clear();
    EXPECT_EQ(Soobsh_Selektor("?", 141, 3, 1), 0);
    EXPECT_TRUE(msgs.shown.empty());
}

// The sound of a call: voices on and off, the folder of each voice, a missing folder (silence),
// the voice files up to the first missing one, the message and error sounds, no device.
TEST_F(SelectorTest, SoundsAndVoices) {
    voices("Sound/41/woman", 3);
    voices("Sound/41/woman_extra", 1);
    dir.write("Sound/41/woman/disp5.wav", "RIFF");  // after a gap: not counted
    voices("Sound/48/man", 1);
    struct Case { uint8_t speaker, sound; bool voice; int devices; std::vector<std::string> any; };
    const std::vector<std::string> voices41 = {"Sound\\41\\woman\\disp1.wav", "Sound\\41\\woman\\disp2.wav",
                                               "Sound\\41\\woman\\disp3.wav"};
    for (const Case& c : {Case{141, 1, true, 1, voices41}, Case{41, 1, true, 1, voices41},
                          Case{141, 1, false, 1, {"Sound\\Msg.wav"}},
                          Case{148, 1, true, 1, {"Sound\\48\\man\\disp1.wav"}},
                          Case{150, 1, true, 1, {}},  // Sound/50/woman has no voice here
                          Case{0, 1, true, 1, {"Sound\\Msg.wav"}}, Case{200, 1, true, 1, {"Sound\\Msg.wav"}},
                          Case{142, 1, true, 1, {"Sound\\Msg.wav"}},  // 42 has no duty officer's voice
                          Case{0, 2, true, 1, {"Sound\\Err.wav"}}, Case{141, 2, true, 1, {"Sound\\Err.wav"}},
                          Case{141, 0, true, 1, {}}, Case{141, 1, true, 0, {}}}) {
        snd.played.clear();
        snd.devices = c.devices;
        Nastr.CheckBox_Golos = c.voice;
        Soobsh_Selektor("x", c.speaker, 0, c.sound);
        if (c.any.empty()) {
            EXPECT_TRUE(snd.played.empty()) << int(c.speaker) << " " << snd.played.front();
            continue;
        }
        ASSERT_EQ(snd.played.size(), 1u) << int(c.speaker);
        EXPECT_NE(std::find(c.any.begin(), c.any.end(), snd.played[0]), c.any.end())
            << int(c.speaker) << " " << snd.played[0];
    }
}

// The voice is 1 + R(N): a seeded generator repeats the same choice, and every one of the three
// files is reachable.
TEST_F(SelectorTest, VoiceDrawnFromTheSeededGenerator) {
    voices("Sound/41/woman", 3);
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run) {
        platform::SeedRandom(12345);
        snd.played.clear();
        for (int i = 0; i < 30; ++i) Soobsh_Selektor("x", 141, 0, 1);
        if (run == 0) first = snd.played;
    }
    EXPECT_EQ(snd.played, first);
    std::set<std::string> seen(first.begin(), first.end());
    EXPECT_EQ(seen, (std::set<std::string>{"Sound\\41\\woman\\disp1.wav", "Sound\\41\\woman\\disp2.wav",
                                           "Sound\\41\\woman\\disp3.wav"}));
    platform::SeedRandom(12345);
    const uint32_t k = platform::R(3);
    snd.played.clear();
    platform::SeedRandom(12345);
    Soobsh_Selektor("x", 141, 0, 1);
    EXPECT_EQ(snd.played.at(0), "Sound\\41\\woman\\disp" + std::to_string(k + 1) + ".wav");
}

// x10 (step 9, also the last one): the drop setting 3 shows x3 while the message is open and the
// restore brings x10 back; with setting 1 the step drops to 0; a speed lowered by the trainee
// before the message is not restored.
TEST_F(SelectorTest, SpeedDropAndRestore) {
    struct Case { int reset_after; bool restore; int32_t last_speedup; int32_t inside; std::string label; int32_t after; };
    for (const Case& c : {Case{3, true, 9, 2, "x 3", 9}, Case{3, false, 9, 2, "x 3", 2},
                          Case{1, true, 9, 0, "", 9}, Case{1, false, 9, 0, "", 0},
                          Case{3, true, 12, 2, "x 3", 2}, Case{10, true, 9, 9, "", 9}}) {
        ResetClock();
        Timer1_Enabled = true;
        Usk = 9;
        Usk_Posl = c.last_speedup;
        Nastr.SpinEdit_Sbros_Usk = c.reset_after;
        Nastr.CheckBox_Vosstan_Usk = c.restore;
        int32_t inside = -1;
        std::string label = "?";
        msgs.whileOpen = [&] {
            inside = Usk;
            label = Label_pause;
        };
        Soobsh_Selektor("x", 0, 0, 0);
        EXPECT_EQ(inside, c.inside) << c.reset_after;
        EXPECT_EQ(label, c.label) << c.reset_after;
        EXPECT_EQ(Usk, c.after) << c.reset_after << " " << c.restore << " " << c.last_speedup;
    }
}

// Two messages nested: the flag stays 1 and the close is refused until the outer one closes;
// the speed is restored once, by the outer message; the windows are noted and brought back in
// pairs.
TEST_F(SelectorTest, NestedMessagesKeepTheFlagAndRestoreOnce) {
    Timer1_Enabled = true;
    Usk = Usk_Posl = 9;
    Nastr.SpinEdit_Sbros_Usk = 3;
    Nastr.CheckBox_Vosstan_Usk = true;
    std::vector<int> flags;
    int depth = 0;
    msgs.whileOpen = [&] {
        flags.push_back(Soobsh_Pokaz);
        EXPECT_FALSE(CloseModel());
        if (depth++ == 0) {
            Soobsh_Selektor("inner", 148, 2, 1);
            flags.push_back(Soobsh_Pokaz);
            EXPECT_EQ(Usk, 2);  // the inner message restored nothing
        }
    };
    Soobsh_Selektor("outer", 141, 0, 1);
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Soobsh_Pokaz, 0);
    EXPECT_EQ(Selector_Messages_Open, 0);
    EXPECT_EQ(Usk, 9);
    EXPECT_EQ(win.remembered, 2);
    EXPECT_EQ(win.restored, 2);
}

TEST_F(SelectorTest, LineBreaksInAnyFormAreOneBreak) {
    struct Case { const char* in; const char* want; };
    for (Case c : {Case{"a\r\nb", "a\nb"}, Case{"a\n\rb", "a\nb"}, Case{"a\rb", "a\nb"},
                   Case{"a\nb", "a\nb"}, Case{"a\r\rb", "a\n\nb"}, Case{"a\n\r\n\rb", "a\n\nb"},
                   Case{"a\r\n\r\nb", "a\n\nb"}}) {
        Soobsh_Selektor(c.in, 0, 0, 0);
        EXPECT_EQ(msgs.last().box.text, c.want) << c.in;
        std::string line = "Селектор: ";
        for (const char* p = c.want; *p; ++p) line += *p == '\n' ? std::string("\\n") : std::string(1, *p);
        EXPECT_EQ(platform::nonInteractiveLine("Селектор", c.in), line) << c.in;
    }
}

// 7 px a letter: 270 px hold 38 letters. Every line of a long message fits, however many there
// are, and a word wider than a line stands alone.
TEST_F(SelectorTest, WrapBreaksTheWholeMessage) {
    test::FakeTextRenderer fake;
    fake.charWidth = fake.blankWidth = 7;
    test::RendererScope scope(&fake);
    std::string words;
    for (int i = 0; i < 40; ++i) words += (i ? " " : "") + std::string("слово") + std::to_string(i);
    Soobsh_Selektor(words, 0, 0, 0);
    const std::string& t = msgs.last().box.text;
    size_t start = 0, lines = 0;
    while (start <= t.size()) {
        size_t end = t.find('\n', start);
        if (end == std::string::npos) end = t.size();
        EXPECT_LE(fake.measure({}, t.substr(start, end - start)).width, 270) << t.substr(start, end - start);
        ++lines;
        start = end + 1;
    }
    EXPECT_GT(lines, 5u);
    std::string back = t;
    for (char& c : back)
        if (c == '\n') c = ' ';
    EXPECT_EQ(back, words);
    EXPECT_EQ(WrapSelectorText(std::string(50, 'x') + " a b"), std::string(50, 'x') + "\ra b");
    EXPECT_EQ(WrapSelectorText("a\r" + std::string(36, 'y') + " b"), "a\r" + std::string(36, 'y') + " b");
}

// Mode 3: the number dialog gets the addressed text, the caption and the icon; the answer is 1
// once a number is accepted; the menu and keypad go away first.
TEST_F(SelectorTest, NumberDialogMode) {
    test::FreightNumberWindow(2002, 2002, 2003, 2003);  // the proposal is 2002
    {
        TForm_Nomer d;
        d.CopyData(1, 0, 41, 52);
        win.typed = {"2003", " 2004 "};
        EXPECT_EQ(Soobsh_Selektor("дайте номер поезду.", 148, 3, 1, &d), 1);
        EXPECT_EQ(d.f_nomer, 2004);
        EXPECT_EQ(d.f_ikonka, 2);
        EXPECT_EQ(win.hidden, 1);
        ASSERT_EQ(win.dialogTexts.size(), 1u);
        EXPECT_EQ(win.dialogTexts[0], "Селектор: Диспетчер, дежурный Нефтянаядайте номер поезду.");
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().box.text, "Номер не соответствует направлению движения.");
    }
    TForm_Nomer d;
    d.CopyData(1, 0, 41, 52);
    EXPECT_EQ(Soobsh_Selektor("дайте номер.", 200, 3, 1, &d), 0);  // closed without a number
    EXPECT_EQ(d.f_nomer, -1);
    EXPECT_EQ(d.f_ikonka, 1);
    EXPECT_EQ(win.dialogTexts.back(), "Рация: дайте номер.");
}

// Headless, every message is one "caption: text" line on standard error, address included.
TEST_F(SelectorTest, HeadlessLines) {
    platform::setMessages(nullptr);
    testing::internal::CaptureStderr();
    Soobsh_Selektor(", 2002-й прибыл в 15 мин.", 148, 0, 1);
    Soobsh_Selektor("Машинист поезда №2002!", 200, 0, 1);
    EXPECT_EQ(Soobsh_Selektor("К отправлению готов.\r\rОтправить?", 141, 2, 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Селектор: Диспетчер, дежурный Нефтяная, 2002-й прибыл в 15 мин.\n"
              "Рация: Машинист поезда №2002!\n"
              "Селектор: Диспетчер, дежурная СургутК отправлению готов.\\n\\nОтправить?\n");
}

}  // namespace
}  // namespace dnc
