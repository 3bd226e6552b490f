/*
 * Tests the throat task list by filling it by hand, with no clock or train movement. The cases
 * cover the search for a task, the checked access by index, the saved image and its reading back,
 * and the texts built for refusals and tracks. Saving and loading work by position: the image
 * carries no station code, so the list must already hold its throats in the same order before it
 * is read.
 */
#include "core/zadan_dsp.h"

#include <gtest/gtest.h>

#include "support/model_fixture.h"

namespace dnc {
namespace {

class ThroatTaskTest : public test::ModelTest {
protected:
    // Appends one record and returns a reference to it, so a test can set further fields. The
    // order of calls is the order in the list.
    static TRec_Zadan_DSP& throat(uint8_t code, uint8_t direction, uint8_t kind, uint8_t track,
                               uint8_t train_direction) {
        TRec_Zadan_DSP& z = Zadan_DSP.Add();
        z.f_kod_stanz = code;
        z.f_napr = direction;
        z.f_vid = kind;
        z.f_put = track;
        z.f_napr_poezd = train_direction;
        return z;
    }
};

TEST_F(ThroatTaskTest, EstLooksAtKindTrackAndDirection) {
    // An idle record with the same station code comes first, so the search has to go on past it to
    // find the task on track 2.
    throat(52, 0, 0, 0, 0);
    throat(52, 1 | 4, 1, 2, 1);  // odd throat, route on track 2 for an odd train
    throat(53, 0, 1, 4, 1);      // even throat whose task names the odd direction
    throat(54, 1, 11, 3, 0);     // attach a locomotive on track 3
    throat(55, 0, 10, 5, 0);
    throat(56, 0, 12, 1, 0);
    struct Case { uint8_t code, kind, track, direction; bool want; };
    // For kind 1 both the throat's direction bit and the task's train direction must match: 5 (1 |
    // 4) counts as odd, while station 53 with throat 0 and train 1 fails for either direction.
    // Kind 11 ignores the direction, and kinds 10 and 12 are not found even on an exact match.
    for (Case c : {Case{52, 1, 2, 1, true}, Case{52, 1, 2, 0, false}, Case{52, 1, 3, 1, false},
                   Case{53, 1, 4, 1, false}, Case{53, 1, 4, 0, false}, Case{54, 11, 3, 0, true},
                   Case{54, 11, 3, 1, true}, Case{54, 11, 2, 0, false}, Case{54, 1, 3, 1, false},
                   Case{55, 10, 5, 0, false}, Case{56, 12, 1, 0, false}, Case{57, 1, 2, 1, false}})
        EXPECT_EQ(Zadan_DSP.Est(c.code, c.kind, c.track, c.direction), c.want)
            << int(c.code) << " " << int(c.kind) << " " << int(c.track) << " " << int(c.direction);
}

TEST(ThroatTaskTexts, BusyThroatRefusalByKind) {
    // The counter is an int because a uint8_t would wrap at 255 and never end the loop.
    for (int kind = 0; kind < 256; ++kind) {
        bool shunting = kind == 12 || kind == 14 || kind == 16 || kind == 18;
        EXPECT_EQ(BusyRefusalText(uint8_t(kind)),
                  shunting ? "Выполняется маневровая работа." : "Задание уже выполняется.")
            << kind;
    }
}

TEST_F(ThroatTaskTest, GetItemIsChecked) {
    throat(52, 0, 0, 0, 0);
    EXPECT_EQ(Zadan_DSP.GetItem(0).f_kod_stanz, 52);
    EXPECT_THROW(Zadan_DSP.GetItem(1), EListError);
    EXPECT_THROW(Zadan_DSP.GetItem(-1), EListError);
}

TEST_F(ThroatTaskTest, ImageHoldsTaskFieldsOnly) {
    TRec_Zadan_DSP& a = throat(52, 3, 1, 101, 1);
    a.f_vrem = 255;
    a.f_metka = 7;
    a.f_taimer = 120;
    a.f_vrem_zapros = 0xFFFF;
    a.f_nom_per = 9;
    TRec_Zadan_DSP& b = throat(53, 0, 11, 3, 0);
    b.f_vrem_zapros = 0xD00A;
    std::string img;
    StateWriter z(img);
    Zadan_DSP.Sohr(z);
    // Eight bytes per record: kind, track, train direction, f_vrem, f_metka, f_taimer, then
    // f_vrem_zapros high byte first, so 0xD00A gives D0 0A. The explicit length 16 is needed
    // because the data contains zero bytes.
    EXPECT_EQ(img, std::string("\x01\x65\x01\xFF\x07\x78\xFF\xFF"
                               "\x0B\x03\x00\x00\x00\x00\xD0\x0A", 16));

    // Into a freshly loaded list: the throat fields stay those of the layout, and a request
    // that was on screen is asked again.
    ResetTaskList();
    throat(52, 3, 0, 0, 0).f_nom_per = 4;
    throat(53, 0, 0, 0, 0);
    StateReader c(img);
    Zadan_DSP.Zagr(c);
    EXPECT_EQ(c.remaining(), 0u);
    const TRec_Zadan_DSP& r = Zadan_DSP.GetItem(0);
    // f_nom_per is not in the image, so the 4 of the new list stays and the 9 of the saved record
    // is gone.
    EXPECT_EQ(r.f_nom_per, 4);
    EXPECT_EQ(r.f_vid, 1);
    EXPECT_EQ(r.f_put, 101);
    EXPECT_EQ(r.f_vrem, 255);
    EXPECT_EQ(r.f_taimer, 120);
    // 0xFFFF comes back as 1, while another value such as 0xD00A is restored unchanged.
    EXPECT_EQ(r.f_vrem_zapros, 1);
    EXPECT_EQ(Zadan_DSP.GetItem(1).f_vrem_zapros, 0xD00A);
    // With 15 bytes left, the second record lacks the low byte of its f_vrem_zapros.
    img.pop_back();
    StateReader cut(img);
    EXPECT_THROW(Zadan_DSP.Zagr(cut), StateFormatError);
}

// The track phrase of the task texts: every template, track I, the "со" of track 2 and the
// А tracks, and an unknown template refused without touching the phrase.
TEST_F(ThroatTaskTest, PutStrBuildsTrackPhrases) {
    struct Case { uint8_t track; const char* pattern; const char* want; };
    for (Case c : {Case{3, "с *-го", "с 3-го пути"}, Case{1, "на *-й", "на I-й путь"},
                   Case{2, "с *-го", "со 2-го пути"}, Case{104, "по *-му", "по 4А"},
                   Case{5, "", "5"}, Case{1, "", "I"}, Case{101, "на *-м", "на IА"},
                   Case{102, "с *-го", "со 2А"}, Case{102, "на *-й", "на 2А"},
                   Case{12, "*-й", "12-й путь"}, Case{7, "на *-м", "на 7-м пути"},
                   Case{2, "по *-му", "по 2-му пути"}, Case{101, "", "IА"}}) {
        // The starting "x" shows that the phrase is replaced, not appended to.
        std::string phrase = "x";
        Put_Str(c.track, c.pattern, phrase);
        EXPECT_EQ(phrase, c.want) << int(c.track) << " " << c.pattern;
    }
    EXPECT_TRUE(msgs.shown.empty());
    std::string phrase = "прежняя";
    Put_Str(3, "в *-м", phrase);
    EXPECT_EQ(phrase, "прежняя");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка");
    EXPECT_EQ(msgs.last().box.text, "Неверный параметр \"в *-м\"");
}

}  // namespace
}  // namespace dnc
