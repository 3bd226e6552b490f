/*
 * Tests the on-screen keypad as a state machine and as a picture. CreateKeypad draws Image_Manip
 * from the stations, routes and names in the model, so a test changes these first. ObrNajKlav then
 * takes a key code, draws the key pressed and acts on the selection, the modes or the station's
 * consent slots, and ReleaseKey restores the look. Codes from 1 are station keys, 111 and up to
 * the 140s are route keys (100 plus the key number), and codes above 200 are function keys. State
 * lives in globals, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/model_reset.h"
#include "console/manipulator.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/routes.h"
#include "platform/messages.h"

using namespace dnc;

namespace {

class KeypadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        platform::setMessages(&msgs);
        Timer1_Enabled = true;
        // The blank record takes index 0, so stations count from 1 and Tek_Stanz == 0 can mean
        // that none is selected.
        Stanz.AddEmpty();
        for (int i = 0; i < 3; ++i) {
            TRec_Stanz& s = Stanz.Add();
            s.f_zad_marsh1 = std::make_unique<TRec_ZadMarshr>();
            s.f_zad_marsh2 = std::make_unique<TRec_ZadMarshr>();
        }
        // Only keys 11, 23, 32 and 44 are used by routes, so only these are usable. Station 1
        // holds the f_marsh_p route and station 2 the sole f_marsh_m route, which the shunting
        // captions depend on.
        TRec_Marshr m;
        m.f_kl_nach = 11;
        m.f_kl_kon = 23;
        Stanz.Rec(1).f_marsh_p.push_back(m);
        m.f_kl_nach = 32;
        m.f_kl_kon = 44;
        Stanz.Rec(2).f_marsh_m.push_back(m);
        // Names start at this index of Mas_Strok, so "ignored" is skipped and station 1 gets the
        // entry at index 1.
        Nach_DataS_RP_Name_Manip = 1;
        Mas_Strok = {"ignored", "Сургут", "ДЕМЯНКА", "пойка"};
    }
    void TearDown() override {
        // msgs belongs to the fixture and is about to be destroyed, so it is unhooked first.
        platform::setMessages(nullptr);
        ResetModel();
    }
    // A full click. Tests of what happens while a key is down call ObrNajKlav directly, because a
    // second key is ignored until the release.
    void press(uint16_t code) {
        ObrNajKlav(code);
        ReleaseKey();
    }
    platform::ScriptedMessages msgs;
};

TEST_F(KeypadTest, PausedClockTakesNoKey) {
    CreateKeypad();
    platform::Bitmap before = Image_Manip;
    Timer1_Enabled = false;
    ObrNajKlav(1);
    ObrNajKlav(227);
    EXPECT_EQ(Klav_Najata, 0);
    EXPECT_TRUE(Image_Manip == before);
    EXPECT_EQ(Tek_Stanz, 0);
}

TEST_F(KeypadTest, PressedLookUntilReleaseAndNoSecondKeyMeanwhile) {
    CreateKeypad();
    platform::Bitmap before = Image_Manip;
    // Klav_Najata is a flag, not the key's code: it is 1 for key 5 as well.
    ObrNajKlav(5);  // above the three stations: the look only
    EXPECT_EQ(Klav_Najata, 1);
    EXPECT_FALSE(Image_Manip == before);
    // Station keys stand 45 pixels apart from x = 154, so key 5 starts at 154 + 4 * 45 = 334.
    EXPECT_EQ(Image_Manip.pixel(154 + 4 * 45 + 2, 371 + 6), 0u);  // on the octagon
    ObrNajKlav(1);
    EXPECT_EQ(Tek_Stanz, 0);
    ReleaseKey();
    EXPECT_TRUE(Image_Manip == before);
    ObrNajKlav(1);
    EXPECT_EQ(Tek_Stanz, 1);
    ReleaseKey();
    ReleaseKey();  // with no key held nothing changes
    EXPECT_EQ(Klav_Najata, 0);
}

TEST_F(KeypadTest, RouteKeysNeedASelectionAndAUsedKey) {
    CreateKeypad();
    // No station is selected yet, so the start key is not taken.
    press(111);
    EXPECT_EQ(Kl_Nach, 0);
    press(1);
    press(111);
    EXPECT_EQ(Kl_Nach, 11);
    press(112);  // no route uses key 12
    EXPECT_EQ(Kl_Nach, 11);
    EXPECT_EQ(Kl_Kon, 0);
    // 11 to 23 is the route of station 1.
    press(123);  // the end key completes the request: both keys are used up
    EXPECT_EQ(Kl_Nach, 0);
    EXPECT_EQ(Kl_Kon, 0);
}

TEST_F(KeypadTest, ModesAndTheirLamps) {
    CreateKeypad();
    Tek_Stanz = 1;
    Kl_Nach = 11;
    press(227);
    EXPECT_EQ(Rejim_Otm_Zad, 1);
    EXPECT_EQ(Kl_Nach, 0);
    EXPECT_EQ(Image_Manip.pixel(150, 300), KeypadYellow);  // bar 19 lit
    // Sets a start key by hand, to show that changing the mode drops it.
    Kl_Nach = 21;
    press(233);
    EXPECT_EQ(Rejim_Otm_Zad, 0);
    EXPECT_EQ(Rejim_Manevr, 1);
    EXPECT_EQ(Kl_Nach, 0);
    EXPECT_NE(Image_Manip.pixel(150, 300), KeypadYellow);
    EXPECT_EQ(Image_Manip.pixel(451, 60), KeypadYellow);   // plate 18 lit
    // A second press must not switch the mode off. It ends when another mode is chosen.
    press(233);
    EXPECT_EQ(Rejim_Manevr, 1);
    press(237);
    EXPECT_EQ(Rejim_Manevr, 0);
    EXPECT_EQ(Rejim_BezSign, 1);
    press(216);  // no action beyond the look
    EXPECT_EQ(Rejim_BezSign, 1);
}

// One consent key press: the station's state before it and the slot's f_sost after it. Equal state
// and stateAfter mean that the press is refused.
struct ConsentCase {
    uint8_t control;
    uint16_t lamp;
    uint8_t state;
    uint8_t cancelMode;
    uint16_t code;
    uint8_t stateAfter;
};

TEST_F(KeypadTest, ConsentKeys) {
    // Key 212 gives 6 and key 242 gives 7, or 8 and 9 in cancel mode. The last four rows are
    // refusals: f_upr is 0 twice over for lamp and control in turn, or the slot is already busy
    // with state 2.
    const ConsentCase cases[] = {
        {1, 40, 0, 0, 212, 6}, {1, 40, 0, 0, 242, 7}, {1, 40, 0, 1, 212, 8},
        {1, 40, 0, 1, 242, 9}, {0, 40, 0, 0, 212, 0}, {1, 0, 0, 0, 242, 0},
        {1, 40, 2, 0, 212, 2},
    };
    CreateKeypad();
    for (const ConsentCase& c : cases) {
        TRec_Stanz& st = Stanz.Rec(2);
        st.f_upr = c.control;
        st.f_lamp_sogl1 = st.f_lamp_sogl2 = c.lamp;
        // Key 212 works on the first slot and key 242 on the second, so the slot to check follows
        // from the code.
        TRec_ZadMarshr* slot = c.code == 212 ? st.f_zad_marsh1.get() : st.f_zad_marsh2.get();
        *slot = {};
        slot->f_sost = c.state;
        Tek_Stanz = 2;
        Sek_Des = 7;
        Rejim_Otm_Zad = c.cancelMode;
        Kl_Nach = 31;
        press(c.code);
        EXPECT_EQ(slot->f_sost, c.stateAfter) << c.code << " " << int(c.control) << " " << c.lamp;
        // An accepted press also stamps the slot, and f_metka takes the value of Sek_Des set
        // above. After a refusal these fields are not checked, but cancel mode and the start key
        // are cleared either way.
        if (c.stateAfter != c.state) {
            EXPECT_EQ(slot->f_vrem, 2);
            EXPECT_EQ(slot->f_metka, 7);
        }
        EXPECT_EQ(Rejim_Otm_Zad, 0);
        EXPECT_EQ(Kl_Nach, 0);
    }
}

TEST_F(KeypadTest, CancelDropsTheSelection) {
    CreateKeypad();
    for (int i = 0; i < 24; ++i) Lamp.Add();
    press(3);
    // Lights the plate explicitly, so that the last check proves it was switched off.
    UstZvetLampManip(3, true);
    Lamp.Rec(16).f_zvet = 2;
    Vrem_Vybora = 30;
    press(217);
    EXPECT_EQ(Tek_Stanz, 0);
    EXPECT_EQ(Vrem_Vybora, 0);
    EXPECT_EQ(Lamp.Rec(16).f_zvet, 0);  // the station's plate lamp goes grey
    EXPECT_NE(Image_Manip.pixel(236, 350), KeypadYellow);
}

TEST_F(KeypadTest, HighlightWhileHeld) {
    CreateKeypad();
    Tek_Stanz = 1;
    // The highlight lasts only while the key is down, so press() would end it before the check.
    ObrNajKlav(247);
    EXPECT_EQ(Podsvet, 1);
    ReleaseKey();
    EXPECT_EQ(Podsvet, 0);
}

TEST_F(KeypadTest, LampOnThenOffRestoresThePicture) {
    CreateKeypad();
    for (int lamp = 1; lamp <= 20; ++lamp) {
        // The copy is taken anew for each lamp, so a leftover pixel is reported under the lamp
        // that caused it.
        platform::Bitmap before = Image_Manip;
        UstZvetLampManip(lamp, true);
        EXPECT_FALSE(Image_Manip == before) << lamp;
        UstZvetLampManip(lamp, false);
        EXPECT_TRUE(Image_Manip == before) << lamp;
    }
}

// The lamp shades are per-channel means rounded half to even: truncation gives 0x30BFBF for the
// lit shade, 0x9AAAA8 for the dark outer edge.
TEST_F(KeypadTest, LampClassesTakeTheColoursOfBothPalettes) {
    CreateKeypad();
    struct Row { int y; platform::Colour off, on; };
    const Row rows[] = {
        {55, 0x9AAAA8, 0x78B3B0},  // outer edge
        {56, 0xA9BBB9, 0x65CCCA},  // edge
        {60, 0xC8DCDC, 0x40FFFF},  // fill
        {64, 0xB8CCCA, 0x52E6E4},  // inner edge
        {65, 0x464646, 0x30C0C0},  // shade
    };
    // One column is read down through the plate's upper and lower border, so five rows cover the
    // five colour classes.
    const int x = 152;  // the "ЗАДАНИЕ" plate, left of its caption
    for (const Row& r : rows) EXPECT_EQ(Image_Manip.pixel(x, r.y), r.off) << r.y;
    UstZvetLampManip(17, true);
    for (const Row& r : rows) EXPECT_EQ(Image_Manip.pixel(x, r.y), r.on) << r.y;
    UstZvetLampManip(17, false);
    for (const Row& r : rows) EXPECT_EQ(Image_Manip.pixel(x, r.y), r.off) << r.y;
}

TEST_F(KeypadTest, HitTestOfTheKeys) {
    CreateKeypad();
    // A key covers 17 by 17 pixels with both edges included: from 58, 52 the last hit is 74, 68,
    // and x = 75 misses. Route key columns are 60 apart by the tens digit, so key 32 is at 222 + 2
    // * 60 = 342. Station keys come eight to a row with rows 55 apart, which puts key 16 at the
    // end of the second row.
    struct H { int x, y; uint16_t code; };
    const H cases[] = {
        {58, 52, 211},   {74, 68, 211},  {75, 52, 0},     {566 + 8, 292 + 8, 247},
        {520, 132, 233}, {222, 172, 111}, {342 + 8, 52 + 8, 0},  // key 36 is not used
        {282, 212, 123}, {342, 132, 132}, {402, 92, 144},
        {154, 371, 1},   {154 + 45 * 7 + 16, 371 + 55 + 16, 16}, {153, 371, 0},
    };
    for (const H& h : cases) EXPECT_EQ(NomKlavManip(h.x, h.y), h.code) << h.x << "," << h.y;
}

TEST_F(KeypadTest, KeysWithUnitsZeroEightNineHaveNoPlace) {
    TRec_Marshr m;
    // Both keys are given a route, so it is their units digit that denies them a place and not
    // lack of use.
    m.f_kl_nach = 20;
    m.f_kl_kon = 28;
    Stanz.Rec(3).f_marsh_p.push_back(m);
    CreateKeypad();
    int x, y;
    EXPECT_FALSE(KeyPlace(120, x, y));
    EXPECT_FALSE(KeyPlace(128, x, y));
    EXPECT_FALSE(KeyPlace(139, x, y));
    // The bottom place of column 2 is key 27's, which no route uses: nothing answers there.
    EXPECT_EQ(NomKlavManip(282 + 8, 292 + 8), 0);
    EXPECT_EQ(Image_Manip.pixel(282 + 8, 292 + 8), Image_Manip.pixel(0, 0));
}

TEST_F(KeypadTest, NamesOnThePlates) {
    CreateKeypad();
    EXPECT_TRUE(msgs.shown.empty());
    // A painted name puts black glyph pixels on its plate; plate 4 has no station.
    auto ink = [](int n) {
        // Plates come eight to a row, 45 pixels apart and 55 between rows. For n = 3 this scans x
        // from 233 to 271.
        int c = (n - 1) % 8, r = (n - 1) / 8, k = 0;
        for (int y = 349 + 55 * r; y < 356 + 55 * r; ++y)
            for (int x = 143 + 45 * c; x <= 181 + 45 * c; ++x) k += Image_Manip.pixel(x, y) == 0;
        return k;
    };
    EXPECT_GT(ink(1), 0);
    EXPECT_GT(ink(3), 0);
    EXPECT_EQ(ink(4), 0);
    // The strips are erased.
    EXPECT_EQ(Image_Manip.pixel(180, 461), Image_Manip.pixel(150, 149));

    struct N { const char* name; int width; bool ok; };
    // A plain letter takes 4 pixels and the name 1 more: nine letters give 9 * 4 + 1 = 37. Drawing
    // stops at a character without a glyph and the width so far is returned, hence 1 for "ёлка".
    // The 41 pixels of ten letters are no error here, since the length is judged when the keypad
    // is created.
    const N cases[] = {
        {"АБВГДЕЗИК", 37, true}, {"АБВГДЕЗИКЛ", 41, true}, {"ёлка", 1, false},
        {"ПОЙКОВСКИЙ-U", 50, true}, {"Юu", 7, false}, {"", 1, true},
    };
    for (const N& c : cases) {
        // Both are cleared for each case, or an earlier error would count against the next name.
        msgs.clear();
        Osh_Dannyh = 0;
        EXPECT_EQ(RisNazvRP(c.name, 0, 1), c.width) << c.name;
        EXPECT_EQ(msgs.shown.empty(), c.ok) << c.name;
        EXPECT_EQ(Osh_Dannyh, c.ok ? 0 : 1) << c.name;
    }
    msgs.clear();
    RisNazvRP("ёлка", 0, 1);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка!");
    EXPECT_EQ(msgs.last().box.text,
              "Ошибка в data.dat, блок DataS_RP_Name_Manip\r\rнедопустимый символ в названии РП (ЁЛКА)");
}

TEST_F(KeypadTest, LongNameIsReportedAndTheRestGoesOn) {
    // "ПОЙКОВСКИЙ" is 10 * 4 + 1 = 41 pixels wide, more than the 39 columns of a plate's name
    // area.
    Mas_Strok = {"", "ПОЙКОВСКИЙ", "ДЕМЯНКА", "Б"};
    CreateKeypad();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.text,
              "Ошибка в data.dat, блок DataS_RP_Name_Manip\r\rдлинное название РП (ПОЙКОВСКИЙ)");
    EXPECT_EQ(Osh_Dannyh, 1);
    int k = 0;
    for (int x = 233; x <= 271; ++x) k += Image_Manip.pixel(x, 352) == 0;
    EXPECT_GT(k, 0);  // station 3's name is there
    // The glyph strip must be erased even after a name was rejected.
    EXPECT_EQ(Image_Manip.pixel(180, 461), Image_Manip.pixel(150, 149));
}

TEST_F(KeypadTest, WithoutShuntingRoutesTheShuntingCaptionsGo) {
    // This was the only f_marsh_m route, and it has to go before the keypad is drawn.
    Stanz.Rec(2).f_marsh_m.clear();
    CreateKeypad();
    const auto background = Image_Manip.pixel(150, 149);
    // ASSERT ends the test at the first wrong pixel instead of reporting up to 500 of them.
    for (int y = 115; y <= 124; ++y)
        for (int x = 505; x <= 554; ++x) ASSERT_EQ(Image_Manip.pixel(x, y), background) << x << "," << y;
    for (int x = 452; x <= 484; ++x) EXPECT_NE(Image_Manip.pixel(x, 60), 0u);
    // Only the captions depend on the routes; the key itself still switches the mode.
    Tek_Stanz = 1;
    press(233);
    EXPECT_EQ(Rejim_Manevr, 1);
}

}  // namespace

namespace dnc {
namespace {

// The glyphs of the strip, as the names and the printed captions use them: every two letters of
// the captions "ЗАДАНИЕ", "ТЕЛ.ДСП" and "ПОДСВЕТ." differ in at least three pixels, so that Д is
// no А and И no Н at the keypad's size.
TEST(ManipGlyphs, LettersOfTheCaptionsAreToldApart) {
    // Draws the artwork alone, because CreateKeypad erases the glyph strip once the names are
    // painted.
    DrawKeypadArtwork();
    // Left column of each glyph in the strip. A wrong value would compare parts of two
    // neighbouring letters.
    const std::map<std::string, int> left = {
        {"А", 180}, {"В", 188}, {"Д", 196}, {"Е", 200}, {"З", 210}, {"И", 214}, {"Л", 226},
        {"Н", 236}, {"О", 240}, {"П", 244}, {"С", 252}, {"Т", 256}, {".", 337}};
    auto ink = [](int x, int y) { return Image_Manip.pixel(x, y) == 0x000000; };
    // Counts the pixels that are ink in one glyph and not in the other, over an area of 3 by 7, so
    // 21 is the highest result.
    auto difference = [&](int a, int b) {
        int n = 0;
        for (int y = 460; y <= 466; ++y)
            for (int dx = 0; dx < 3; ++dx) n += ink(a + dx, y) != ink(b + dx, y);
        return n;
    };
    const std::vector<std::vector<std::string>> captions = {
        {"З", "А", "Д", "Н", "И", "Е"}, {"Т", "Е", "Л", ".", "Д", "С", "П"},
        {"П", "О", "Д", "С", "В", "Е", "Т", "."}};
    for (const auto& c : captions)
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = i + 1; j < c.size(); ++j)
                EXPECT_GE(difference(left.at(c[i]), left.at(c[j])), 3) << c[i] << " " << c[j];
}

}  // namespace
}  // namespace dnc
