/*
 * Checks the binary image of the model's state byte by byte, and the saving, restoring and
 * refusing of files that hold it. BuildStateImage turns the global lists into Potok_Sost, ten
 * sections that each open with a marker. ReadStateImage goes the other way: it fills a model
 * already built from the same layout and leaves the header in Mas_Sost, from which the clock must
 * still be taken. RestoreState wraps the read around Save.sav and turns a refusal into a message
 * box, while SohrSost wraps the build and ages the older copies. The sample model comes from
 * layout() and state(), and golden() holds its expected bytes.
 */
#include "core/settings.h"
#include "core/lamps.h"
#include "app/state_file.h"

#include <gtest/gtest.h>

#include "console/driver_dialog.h"

#include "graphs/speed.h"

#include <fstream>
#include <sstream>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "platform/files.h"
#include "support/layout_fixture.h"
#include "support/model_fixture.h"
#include "traffic/avtom_formir.h"
#include "traffic/ochered.h"
#include "core/poezd.h"
#include "core/zadan_dsp.h"

namespace dnc {
namespace {

// Bytes written as hex pairs; "FF*7" repeats a byte.
std::string hexOf(const std::string& s) {
    std::string out;
    std::istringstream in(s);
    std::string tok;
    while (in >> tok) {
        // Without a star find gives npos, and substr(0, npos) takes the whole token. So "0D" is
        // one byte of 13, and "FF*7" is seven bytes of 255.
        size_t star = tok.find('*');
        int n = star == std::string::npos ? 1 : std::stoi(tok.substr(star + 1));
        char b = static_cast<char>(std::stoi(tok.substr(0, star), nullptr, 16));
        out.append(static_cast<size_t>(n), b);
    }
    return out;
}

// A marker is 14 dashes and the section number in two digits, 16 bytes in all, so the data behind
// it stay on a 16-byte boundary. The two digits allow numbers from 0 to 99.
std::string marker(int n) {
    return std::string(14, '-') + static_cast<char>('0' + n / 10) + static_cast<char>('0' + n % 10);
}

// The text for a missing file differs from that of an empty one, so a comparison can also show
// that a file is not there.
std::string fileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return "<none>";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The layout: three lamps, one switch, two sections, one haul, a station of kind 1 and one of
// kind 0, one throat, two group positions, one queue.
void layout() {
    // Lamps are numbered from 0. Switches, sections, hauls and stations get an empty item first,
    // so their numbers start at 1. The image keeps a byte for the empty section as well: section
    // data begin with 00 before the 26 of section 1.
    for (int i = 0; i < 3; ++i) Lamp.Add();
    Strelka.AddEmpty();
    Strelka.Add();
    Sekziya.AddEmpty();
    Sekziya.Add().f_kod_stanz = 12;
    Sekziya.Add().f_kod_stanz = 7;
    Peregon.AddEmpty();
    Peregon.Add();
    Stanz.AddEmpty();
    TRec_Stanz& a = Stanz.Add();
    a.f_kod = 12;
    a.f_tip = 1;
    a.f_est_puti = 1;
    TRec_Stanz& b = Stanz.Add();
    b.f_kod = 7;
    b.f_tip = 0;
    b.f_est_puti = 1;
    // The station of kind 0 needs both route slots: they take 16 more bytes in section 6, behind
    // its record. The station of kind 1 has a record alone.
    b.f_zad_marsh1 = std::make_unique<TRec_ZadMarshr>();
    b.f_zad_marsh2 = std::make_unique<TRec_ZadMarshr>();
    Zadan_DSP.Add().f_kod_stanz = 7;
    Kol_Pol_Gr_Str = 2;
    Pol_Gr_Str.assign(2, 0);
    Ochered_Form.resize(1);
    Ochered_Form[0].f_kod_stanz = 101;
}

void state() {
    Chas = 13; Minuta = 45; Sekunda = 30; Sek_Des = 0; Den = 21; Mesyaz = 12;
    Vrem_Vybora = 5; Metka_Vybora = 3; Sch_Mig = 2;
    Tek_Stanz = 2; Migan = 1;
    const uint8_t sim[31] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0, 0, 1, 2, 5, 2, 5, 2, 5, 1};
    // Just bytes 18 to 25 hold these options, hence the 18 zeros in front.
    ReadOptionsFromHeader(sim);  // the simulation options of the settings window
    TRec_Lamp& l0 = *Lamp.GetItem(0);
    l0.f_mig = 1; l0.f_zvet_mig = 2; l0.f_zvet = 3;
    Lamp.GetItem(1)->f_zvet = 1;
    Lamp.GetItem(2)->f_zvet_mig = 3;
    Lamp.GetItem(2)->f_zvet = 4;
    TRec_Strelka& s = Strelka.Rec(1);
    s.f_pol = 1; s.f_pol_zad = 2; s.f_vrem_perev = 4; s.f_metka = 7;
    TRec_Sekziya& k1 = Sekziya.Rec(1);
    // State, direction and locks share one byte: section 1 gives hex 26 and section 2 gives hex
    // 59. The state is in the lowest two bits, 2 for Locked and 1 for Occupied.
    k1.f_sost = SectionState::Locked; k1.f_napr_sost = 1; k1.f_zamk_ch = 1;
    TRec_Sekziya& k2 = Sekziya.Rec(2);
    k2.f_sost = SectionState::Occupied; k2.f_manevr = 1; k2.f_zamk_n = 1; k2.f_perv_sekz = 1;
    TRec_Peregon& p = Peregon.Rec(1);
    p.f_napr = 1; p.f_napr_zad = 2; p.f_vrem_smen = 3; p.f_metka_smen = 4;
    p.f_vrem_zvon = 59; p.f_metka_zvon = 6; p.f_zanyat = 1;
    TRec_Stanz& a = Stanz.Rec(1);
    a.f_vrem_sogl1 = 120; a.f_metka_sogl1 = 1; a.f_taimer_rejim = 2; a.f_taimer_vrem = 30;
    a.f_taimer_metka = 9; a.f_priznak = 1;
    TRec_ZadMarshr& m = *Stanz.Rec(2).f_zad_marsh1;
    m.f_kl_nach = 13; m.f_kl_kon = 25; m.f_sost = SlotState::Request; m.f_vid = SlotKind::Train; m.f_vrem = 3; m.f_metka = 4;
    TRec_Zadan_DSP& z = Zadan_DSP.GetItem(0);
    z.f_vid = 1; z.f_put = 3; z.f_napr_poezd = 1; z.f_vrem = 15; z.f_metka = 2;
    z.f_vrem_zapros = 12;
    Pol_Gr_Str[0] = 1;
    TRec_Poezd_Ochered& q = Ochered_Form[0].Add();
    q.f_vid = 1; q.f_dlina = 800; q.f_ves = 4000; q.f_kol_pe = 50; q.f_nomer = 2002; q.f_osob = 1;
    q.f_st_form = 101; q.f_st_nazn = 7; q.f_vrem_do = 30; q.f_sek = 17; q.f_sost_zaderj = 3;
    TRec_Poezd& t = *Poezd.Dobav();
    t.f_vid = 6; t.f_dlina = 200; t.f_ves = 80; t.f_kateg = 21; t.f_nomer = 1601;
    t.f_tip_lok1 = 200; t.f_nom_lok1 = 7; t.f_st_form = 12; t.f_st_nazn = 7; t.f_faza = 5;
    // Numbers wider than a byte are stored with the high byte first: 150000 becomes 00 02 49 F0,
    // and the f_nomer of 1601 becomes 06 41.
    t.f_sek_gol = 2; t.f_sek_hv = 2; t.f_rasst_gol = 100; t.f_rasst_hv = 300; t.f_koord = 150000;
    t.f_dop_skor = 222; t.f_max_usk = 1; t.f_max_torm = 2; t.f_shag_usk = 3; t.f_shag_torm = 4;
    t.f_zapas_do_ogr = 50; t.f_rejim_din = 2; t.f_zapas_skor = 11; t.f_pred_ogr = 167;
    t.f_stoyanka = 60; t.f_gid1_x = 500; t.f_gid1_y = 100; t.f_gid1_sost[0] = 1; t.f_minut = 10;
    t.f_hoz_rab = std::make_unique<TRec_Poezd_Hoz_Rab>();
    // The last row of the image holds this part: 07 is f_kod_stanz, 00 10 is f_mesto1 and 14 is
    // f_vrem1.
    t.f_hoz_rab->f_kod_stanz = 7;
    t.f_hoz_rab->f_mesto1 = 16;
    t.f_hoz_rab->f_vrem1 = 20;
}

// The same image, byte by byte from the file's tables.
std::string golden() {
    // The bytes are written out by hand, because a mistake made alike in writing and reading would
    // pass a round trip unseen. FF fills the last row of a section up to 16 bytes: the 31 header
    // bytes need one, the three lamps need 13.
    return marker(1) +
           hexOf("08 9B 0D 2D 1E 00 15 0C 02 05 03 01 02 01 23 01 00 42 "
              "01 02 05 02 05 02 05 01 00 01 02 03 00 FF") +
           marker(2) + hexOf("A3 01 34 FF*13") +
           marker(3) + hexOf("01 02 04 07 00 00 00 00 FF*8") +
           marker(4) + hexOf("00 26 59 FF*13") +
           marker(5) + hexOf("01 02 03 04 3B 06 01 00 FF*8") +
           marker(6) + hexOf("78 01 00 00 02 1E 09 01 FF*7 12") +
           hexOf("00*8 FF*7 07 0D 19 01 02 03 04 FF FF 00*6 FF 07") +
           marker(7) + hexOf("01 03 01 0F 02 00 00 0C FF*8") +
           marker(8) + hexOf("01 00 FF*14") +
           marker(9) + std::string(14, '.') + hexOf("00 01") +
           hexOf("01 00 03 20 0F A0 32 00 07 D2 01 00 00 00 65 07 "
              "00 00 FF 00 00 00 00 00 00 00 00 1E 11 03 00 00") +
           marker(10) +
           hexOf("06 00 00 C8 00 50 00 15 06 41 00 C8 00 07 0C 07 "
              "00 00 00 00 00 00 00 05 00 02 00 02 00 64 01 2C "
              "00 02 49 F0 00 00 00 DE 00 00 00 01 02 03 04 32 "
              "02 0B 00 00 00 A7 00 3C 00 00 00 00 00 00 00 00 "
              "01 F4 00 64 00 00 00 00 01 00 00 00 00 00 00 00 "
              "00 00 00 00 00 0A 00 00 00 00 00 00 00 00 00 FF "
              "07 00 10 14 00 00 00 00 00 00 00*6");
}

class StateTest : public test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The version 2203 gives the 08 9B at the start of the header. Sohr_Razresh must be set
        // too, as SohrSost writes no file without it.
        Versiya = 2203;
        Sohr_Razresh = 1;
        // the header fields of modules that are not built yet
        const std::pair<int, uint32_t> src[] = {{13, 0x0123}, {16, 0x42}, {26, 0}, {27, 1},
                                                {28, 2}, {29, 3}, {30, 0}};
        // Fields 13 and 16 take two bytes each, so 0x0123 lands as 01 23 in bytes 13 and 14. The
        // copy v = v is needed because a lambda cannot capture a structured binding by its plain
        // name before C++20.
        for (auto [b, v] : src)
            UstIstochnikSost(b, b == 13 || b == 16 ? 2 : 1, [v = v] { return v; });
    }
    void TearDown() override {
        // The hook is global: one left behind by a test that ended early would fail the file
        // writes of later tests.
        platform::setWriteFaultHook(nullptr);
        ModelTest::TearDown();
    }
    // A fresh model built from the same layout, as at start-up.
    void fresh() {
        // The read fills items that already exist, so the layout must be built before an image is
        // read. Version and permission are set again to give the new model the same start as SetUp
        // does.
        ResetModel();
        Versiya = 2203;
        Sohr_Razresh = 1;
        layout();
    }
    // What the start-up takes back from the header.
    void takeClock() {
        // The read leaves these values in Mas_Sost. Without copying them into the globals, the
        // next BuildStateImage would write a header from the values of the reset.
        Chas = Mas_Sost[2]; Minuta = Mas_Sost[3]; Sekunda = Mas_Sost[4]; Sek_Des = Mas_Sost[5];
        Den = Mas_Sost[6]; Mesyaz = Mas_Sost[7]; Vrem_Vybora = Mas_Sost[9];
        Metka_Vybora = Mas_Sost[10]; Sch_Mig = Mas_Sost[12];
        Tek_Stanz = Mas_Sost[8]; Migan = Mas_Sost[11];
        // Sekunda is passed on here, so the clock has to be taken before this call.
        SetSpeedGraphX(false, Mas_Sost[13], Mas_Sost[14], Sekunda);
        for (int b = 26; b <= 29; ++b) Kol_Avt_Form[b - 26] = Mas_Sost[b];
        ReadOptionsFromHeader(Mas_Sost.data());
        Nom_Prikaza = Mas_Sost[17];
    }
    std::string shownText() const { return msgs.shown.empty() ? "" : msgs.last().box.text; }
};

// The image is rebuilt through a writer that grows its string ahead: whatever it holds before,
// however far the image outgrows the room taken, and if a record throws halfway, the string ends
// with exactly the bytes a plain writer appends.
TEST(StateWriterTest, BuildingWriterGivesThePlainWritersBytes) {
    // One value takes 1 + 2 + 4 = 7 bytes. Values 0, 97, 194 and so on add i % 41 fill bytes, such
    // as 15 for value 97, so the size does not grow in even steps of 7.
    auto write = [](StateWriter& z, int values) {
        for (int i = 0; i < values; ++i) {
            z.u8(static_cast<uint8_t>(i));
            z.u16(static_cast<uint16_t>(i * 257 + 1));
            z.u32(0xA1B2C3D4u + static_cast<uint32_t>(i));
            if (i % 97 == 0) z.fill(static_cast<size_t>(i % 41), static_cast<uint8_t>(0xF0 + i % 16));
            // The size counts the starting text. From an empty start and from 5000 bytes the first
            // value ends at 7 and 5007 and throws at once. From "ab" value 695 throws, as 2 + 696
            // * 7 + 133 fill bytes = 5007, so 600 values run through and 4000 do not.
            if (z.size() % 5000 == 7) throw std::length_error("halfway");
        }
    };
    for (const std::string& start : {std::string(), std::string("ab"), std::string(5000, 'x')})
        for (int values : {0, 1, 600, 4000}) {
            std::string plain = start, building = start;
            building.reserve(9000);  // room left by an earlier, longer image
            bool thrownPlain = false, thrownBuilding = false;
            try {
                StateWriter z(plain);
                write(z, values);
            } catch (const std::length_error&) {
                thrownPlain = true;
            }
            try {
                StateWriter z(building, StateWriter::Mode::Building);
                write(z, values);
                EXPECT_EQ(z.size(), plain.size());
                // After a throw this call is skipped, so the string must also be right once z has
                // been destroyed without it.
                z.finish();
            } catch (const std::length_error&) {
                thrownBuilding = true;
            }
            EXPECT_EQ(thrownBuilding, thrownPlain);
            EXPECT_EQ(building, plain) << start.size() << " + " << values << " values";
        }
}

TEST_F(StateTest, GoldenImageAndRoundTrip) {
    layout();
    state();
    BuildStateImage();
    // 384 bytes lie before the train, and its record takes 112, which makes 31 rows of 16.
    ASSERT_EQ(Potok_Sost.size(), 496u);
    EXPECT_EQ(Potok_Sost, golden());

    // Kept as a copy, because the rebuild at the end replaces Potok_Sost.
    std::string image = Potok_Sost;
    fresh();
    ASSERT_TRUE(ReadStateImage(image));
    EXPECT_EQ(Stanz.Rec(1).f_upr, 1);
    ASSERT_EQ(Poezd.Count(), 1);
    ASSERT_NE(Poezd.GetItem(0).f_hoz_rab, nullptr);
    // The image holds the number as 06 41 and no text, so the read makes the string itself.
    EXPECT_EQ(Poezd.GetItem(0).f_nomer_str, "1601");
    // Needed for the comparison below to match in the header as well as in the lists.
    takeClock();
    BuildStateImage();
    EXPECT_EQ(Potok_Sost, image);
}

TEST_F(StateTest, LampByteIsTheSumOfItsFields) {
    layout();
    struct Case { uint8_t mig, blinkColour, colour, byte, back_mig, backBlinkColour, backColour; };
    const Case cases[] = {
        {0, 0, 0, 0x00, 0, 0, 0},
        {1, 3, 2, 0xB2, 1, 3, 2},
        {0, 0, 4, 0x04, 0, 0, 4},  // code 4 is kept though not painted
        {1, 4, 4, 0xC4, 1, 0, 4},  // a kept 4 lands in bit 6, which is not read back
    };
    for (const Case& c : cases) {
        // Looked up anew in each round, because fresh() destroys the lamps of the round before.
        TRec_Lamp& l = *Lamp.GetItem(1);
        l.f_mig = c.mig; l.f_zvet_mig = c.blinkColour; l.f_zvet = c.colour;
        BuildStateImage();
        // Lamp data begin at 16 + 32 + 16 = 64, behind two markers and the header, so lamp 1 is at
        // 65. The byte is f_mig * 128 + f_zvet_mig * 16 + f_zvet: the values 1, 3 and 2 give 128 +
        // 48 + 2 = 178, hex B2.
        EXPECT_EQ(static_cast<uint8_t>(Potok_Sost[64 + 1]), c.byte) << int(c.byte);
        std::string img = Potok_Sost;
        fresh();
        ASSERT_TRUE(ReadStateImage(img));
        const TRec_Lamp& r = *Lamp.GetItem(1);
        EXPECT_EQ(r.f_mig, c.back_mig);
        EXPECT_EQ(r.f_zvet_mig, c.backBlinkColour);
        EXPECT_EQ(r.f_zvet, c.backColour);
    }
}

TEST_F(StateTest, FillerOfAnyValueIsAccepted) {
    layout();
    state();
    BuildStateImage();
    std::string image = Potok_Sost;
    // The header ends at 16 + 31 - 1 = 46, which leaves one filler byte. The three lamps end at
    // 66, so byte 79 below is filler too.
    image[47] = 0x00;  // filler of section 01
    image[80 - 1] = 0x5A;  // filler of section 02
    fresh();
    EXPECT_TRUE(ReadStateImage(image));
}

TEST_F(StateTest, RefusalsGiveTheFormatMessage) {
    layout();
    state();
    BuildStateImage();
    const std::string good = Potok_Sost;
    struct Case { const char* what; std::function<void(std::string&)> change; };
    // Offsets count from the start of the file: header 16, lamps 64, switches 96, sections 128,
    // hauls 160, stations 192, tasks 256, queues 320, train 384. The slots of station 2 begin at
    // 224 and 232 with their state as the third byte, hence 226 and 234. The train's tail is in
    // its bytes 26 and 27, high byte first, so a 1 in byte 26 on top of the 2 in byte 27 asks for
    // section 258.
    const Case cases[] = {
        {"marker dash", [](std::string& s) { s[32 + 16 + 3] = '+'; }},
        {"marker number", [](std::string& s) { s[80 + 15] = '2'; }},
        {"marker digit", [](std::string& s) { s[14] = 'x'; }},
        {"queue header dot", [](std::string& s) { s[304 + 16 + 5] = ','; }},
        {"queue index", [](std::string& s) { s[304 + 16 + 14] = 1; }},
        {"short body", [](std::string& s) { s.resize(s.size() - 1); }},
        {"cut in section 10", [](std::string& s) { s.resize(384 + 50); }},
        {"extra byte at end", [](std::string& s) { s.push_back('\0'); }},
        {"no sections", [](std::string& s) { s.clear(); }},
        {"switch position 2", [](std::string& s) { s[96] = 2; }},
        {"section state 3", [](std::string& s) { s[112 + 16 + 1] = 0x27; }},
        {"selected station beyond list", [](std::string& s) { s[16 + 8] = 3; }},
        {"train head on missing section", [](std::string& s) { s[384 + 25] = 3; }},
        {"train tail on missing section", [](std::string& s) { s[384 + 26] = 1; }},
        {"one train too many", [](std::string& s) { s[16 + 15] = 2; }},
        {"bad version and structure", [](std::string& s) { s[16] = 0; s.pop_back(); }},
        {"hour 24", [](std::string& s) { s[16 + 2] = 24; }},
        {"hour 99", [](std::string& s) { s[16 + 2] = 99; }},
        {"hour 110", [](std::string& s) { s[16 + 2] = 110; }},
        {"minute 60", [](std::string& s) { s[16 + 3] = 60; }},
        {"second 60", [](std::string& s) { s[16 + 4] = 60; }},
        {"tenth 10", [](std::string& s) { s[16 + 5] = 10; }},
        {"31 November", [](std::string& s) { s[16 + 6] = 31; s[16 + 7] = 11; }},
        {"29 February", [](std::string& s) { s[16 + 6] = 29; s[16 + 7] = 2; }},
        {"32 December", [](std::string& s) { s[16 + 6] = 32; }},
        {"month 13", [](std::string& s) { s[16 + 7] = 13; }},
        {"haul direction 3", [](std::string& s) { s[160] = 3; }},
        {"haul requested direction 3", [](std::string& s) { s[161] = 3; }},
        {"route slot state 2", [](std::string& s) { s[226] = 2; }},
        {"route slot state 10", [](std::string& s) { s[226] = 10; }},
        {"second route slot state 200", [](std::string& s) { s[234] = 200; }},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        c.change(bad);
        // A refused read may have filled part of the model already, so each case starts from a new
        // one.
        fresh();
        dir.write("Save.sav", bad);
        msgs.clear();
        Osh_Dannyh = 0;
        EXPECT_EQ(RestoreState(), RestoreResult::Failed) << c.what;
        // The raised flag also keeps a later SohrSost from writing over the refused file.
        EXPECT_EQ(Osh_Dannyh, 1) << c.what;
        ASSERT_EQ(msgs.shown.size(), 1u) << c.what;
        EXPECT_EQ(msgs.last().box.caption, "Ошибка!") << c.what;
        // The case with both a bad version and a lost last byte gets this text too, not the one
        // about versions: the structure is judged before the version.
        EXPECT_EQ(msgs.last().box.text, "Неверный формат файла загрузки.") << c.what;
        EXPECT_EQ(msgs.last().box.modality, platform::BoxModality::System);
    }
}

// The edges of what the model holds are restored; a day or month of 0 is left to the start-up.
TEST_F(StateTest, EdgeValuesOfClockHaulsAndSlotsAreTaken) {
    layout();
    state();
    BuildStateImage();
    const std::string good = Potok_Sost;
    struct Case { const char* what; std::function<void(std::string&)> change; };
    // Several of these lie one step inside the refusals above: 28 February passes and 29 does not,
    // as the header holds no year to tell a leap year by. Slot state 9 passes where 10 fails, and
    // second 59 where 60 fails.
    const Case cases[] = {
        {"23:59:59.9", [](std::string& s) { s[16 + 2] = 23; s[16 + 3] = 59; s[16 + 4] = 59; s[16 + 5] = 9; }},
        {"28 February", [](std::string& s) { s[16 + 6] = 28; s[16 + 7] = 2; }},
        {"31 December", [](std::string& s) { s[16 + 6] = 31; s[16 + 7] = 12; }},
        {"30 November", [](std::string& s) { s[16 + 6] = 30; s[16 + 7] = 11; }},
        {"day and month 0", [](std::string& s) { s[16 + 6] = 0; s[16 + 7] = 0; }},
        {"31 of month 0", [](std::string& s) { s[16 + 6] = 31; s[16 + 7] = 0; }},
        {"haul without request", [](std::string& s) { s[160] = 0; s[161] = 2; }},
        {"route slot state 9", [](std::string& s) { s[226] = 9; }},
    };
    for (const Case& c : cases) {
        std::string image = good;
        c.change(image);
        fresh();
        dir.write("Save.sav", image);
        msgs.clear();
        EXPECT_EQ(RestoreState(), RestoreResult::Restored) << c.what << ": " << shownText();
    }
}

TEST_F(StateTest, TrainOnAnEmptySectionItemIsAFormatError) {
    layout();
    state();
    BuildStateImage();
    std::string img = Potok_Sost;
    // This is the low byte of the tail, so 00 02 becomes 00 01.
    img[384 + 27] = 1;  // the tail on section 1
    fresh();
    // The list keeps its length and holds a null at index 1, so a check of the number against the
    // count alone would let this train through.
    Sekziya.items[1].reset();  // a layout without section 1
    dir.write("Save.sav", img);
    EXPECT_EQ(RestoreState(), RestoreResult::Failed);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(shownText(), "Неверный формат файла загрузки.");

    fresh();  // with the section there the same image loads
    msgs.clear();
    Osh_Dannyh = 0;
    EXPECT_EQ(RestoreState(), RestoreResult::Restored);
    EXPECT_EQ(Poezd.GetItem(0).f_sek_hv, 1);
}

TEST_F(StateTest, EveryMarkerIsChecked) {
    layout();
    state();
    BuildStateImage();
    const std::string good = Potok_Sost;
    for (int n = 1; n <= 10; ++n) {
        size_t at = good.find(marker(n));
        ASSERT_NE(at, std::string::npos) << n;
        // Markers stand on 16-byte boundaries because each section is filled up to a whole row.
        ASSERT_EQ(at % 16, 0u) << n;
        // The first and the last dash and both digits are tried. A digit is replaced by another
        // digit, with 9 going to 0, so the marker stays well formed but carries the wrong number:
        // 01 becomes 11 or 02.
        for (size_t k : {size_t{0}, size_t{13}, size_t{14}, size_t{15}}) {
            std::string bad = good;
            bad[at + k] = k < 14 ? '_' : static_cast<char>(bad[at + k] == '9' ? '0' : bad[at + k] + 1);
            fresh();
            msgs.clear();
            // The read itself throws; it is RestoreState that turns the refusal into a box.
            EXPECT_THROW(ReadStateImage(bad), StateFormatError) << n << " " << k;
        }
    }
}

TEST_F(StateTest, Versions) {
    layout();
    state();
    BuildStateImage();
    const std::string good = Potok_Sost;
    struct Case { uint16_t v; bool ok; };
    // Versions 2202 to 2204 are taken. One step beyond either end is refused, and so is 0.
    for (Case c : {Case{2201, false}, Case{2202, true}, Case{2203, true}, Case{2204, true},
                   Case{2205, false}, Case{0, false}}) {
        std::string img = good;
        // The version fills the first two header bytes, high byte first: 2204 is 08 9C.
        img[16] = static_cast<char>(c.v >> 8);
        img[17] = static_cast<char>(c.v);
        fresh();
        dir.write("Save.sav", img);
        msgs.clear();
        Osh_Dannyh = 0;
        EXPECT_EQ(RestoreState(), c.ok ? RestoreResult::Restored : RestoreResult::Failed) << c.v;
        EXPECT_EQ(Osh_Dannyh, c.ok ? 0 : 1) << c.v;
        if (!c.ok) {
            ASSERT_EQ(msgs.shown.size(), 1u);
            EXPECT_EQ(msgs.last().box.caption, "Ошибка!");
            EXPECT_EQ(shownText(),
                      "Неверный формат файла загрузки. Удалите все файлы с\rрасширением sav "
                      "перед следующим запуском программы.");
        } else {
            EXPECT_TRUE(msgs.shown.empty()) << c.v;
            EXPECT_EQ(Potok_Sost, img);  // the file as read until the first rebuild
        }
    }
}

TEST_F(StateTest, Version2202HeaderIsConverted) {
    layout();
    state();
    BuildStateImage();
    std::string img = Potok_Sost;
    img[16] = 0x08;
    img[17] = static_cast<char>(0x9A);  // 2202
    img[16 + 25] = 1;                   // the old place of the departure ban
    // For version 2202 the read must clear bytes 26 to 29, so this 9 has to vanish, and with it
    // the 2 and 3 that the image holds in bytes 28 and 29.
    img[16 + 27] = 9;
    fresh();
    ASSERT_TRUE(ReadStateImage(img));
    EXPECT_EQ(Mas_Sost[30], 1);
    EXPECT_EQ(Mas_Sost[25], 1);
    for (int b = 26; b <= 29; ++b) EXPECT_EQ(Mas_Sost[b], 0) << b;
}

TEST_F(StateTest, FreshStartResetsCommandsAndDeletesPictures) {
    layout();
    // 0 is a real command. With no file to restore it must give way to 2, which means that no
    // position is commanded.
    Strelka.Rec(1).f_pol_zad = 0;
    for (const char* f : {"GID.bmp", "GID_dop.bmp", "PGD.bmp", "Speed.bmp", "GID_01.bmp"})
        dir.write(f, "x");
    EXPECT_EQ(RestoreState(), RestoreResult::NoFile);
    EXPECT_EQ(Strelka.Rec(1).f_pol_zad, 2);
    for (const char* f : {"GID.bmp", "GID_dop.bmp", "PGD.bmp", "Speed.bmp"})
        EXPECT_FALSE(platform::fileExists(f)) << f;
    // The deletion goes by exact names, so a numbered picture stays.
    EXPECT_TRUE(platform::fileExists("GID_01.bmp"));
    for (uint8_t b : Mas_Sost) EXPECT_EQ(b, 0);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(StateTest, ErrorDumpRestoresAsStateFile) {
    layout();
    state();
    BuildStateImage();
    InternalError("x");
    std::string dump = fileText("save-err.sav");
    // The dump equals the image in Potok_Sost byte for byte, so under the name Save.sav it loads
    // like an ordinary save.
    EXPECT_EQ(dump, Potok_Sost);
    fresh();
    dir.write("Save.sav", dump);
    EXPECT_EQ(RestoreState(), RestoreResult::Restored);
    EXPECT_EQ(Poezd.Count(), 1);
}

TEST_F(StateTest, BackupRotation) {
    layout();
    struct Case { bool everyMinute; int n; std::vector<std::string> files; };
    // Three saves over a folder that already holds Save.sav "0" and Save03.sav "old".
    const Case cases[] = {
        {false, 1, {"Save.bak=s2", "Save.sav=s3", "Save03.sav=old"}},
        {true, 1, {"Save01.sav=s2", "Save.sav=s3", "Save03.sav=old"}},
        {true, 2, {"Save01.sav=s2", "Save02.sav=s1", "Save.sav=s3", "Save03.sav=old"}},
        {true, 5, {"Save01.sav=s2", "Save02.sav=s1", "Save03.sav=0", "Save.sav=s3"}},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so each case begins in an empty folder of its own. The bare names
        // used by SohrSost and fileText resolve there.
        test::TempDir d;
        d.write("Save.sav", "0");
        d.write("Save03.sav", "old");
        Nastr.CheckBox_Sohr_Kajd = c.everyMinute;
        Nastr.SpinEdit_Sohr_Kajd_Min = 5;
        Nastr.SpinEdit_Vsego_Zagr = c.n;
        // With a limit of five copies the first save moves "0" to Save01, the second moves it on
        // to Save02 and the third to Save03, where it replaces "old". With a limit of 1 or 2 the
        // rotation does not reach Save03.sav. With everyMinute off there is one copy, Save.bak,
        // which holds the save before the last.
        for (int k = 1; k <= 3; ++k) {
            SohrSost(1);
            // tag each save so the copies can be told apart
            std::string img = fileText("Save.sav");
            EXPECT_EQ(img, Potok_Sost);
            d.write("Save.sav", "s" + std::to_string(k));
        }
        // The count finds files that the list of names would miss, such as a temporary file left
        // behind.
        int count = 0;
        for (const auto& e : std::filesystem::directory_iterator(d.path())) (void)e, ++count;
        EXPECT_EQ(count, static_cast<int>(c.files.size())) << c.everyMinute << c.n;
        for (const std::string& f : c.files) {
            size_t eq = f.find('=');
            EXPECT_EQ(fileText(f.substr(0, eq)), f.substr(eq + 1)) << c.everyMinute << c.n << " " << f;
        }
    }
}

TEST_F(StateTest, WriterKilledMidwayLeavesPreviousStateLoadable) {
    layout();
    state();
    SohrSost(1);
    const std::string before = fileText("Save.sav");
    // Changed after the good save, so that the restore can show which of the two states it found:
    // 13 and 150000 belong to the old one.
    Chas = 20;
    Poezd.GetItem(0).f_koord = 1;
    platform::setWriteFaultHook([](size_t) { throw platform::FileError("disk full"); });
    EXPECT_THROW(SohrSost(1), platform::FileError);
    platform::setWriteFaultHook(nullptr);
    EXPECT_EQ(fileText("Save.sav"), before);
    // There is no Save.bak because the old file is moved aside just when the new one is complete.
    // Moved earlier, it would leave no Save.sav after a failed write.
    EXPECT_EQ(fileText("Save.bak"), "<none>");
    EXPECT_FALSE(platform::fileExists("Save.sav.new"));
    fresh();
    EXPECT_EQ(RestoreState(), RestoreResult::Restored);
    EXPECT_EQ(Mas_Sost[2], 13);
    EXPECT_EQ(Poezd.GetItem(0).f_koord, 150000);
}

TEST_F(StateTest, NoFileAfterDataErrorOrWhenNotAllowed) {
    layout();
    // Either condition alone forbids the file: a data error while saving is allowed, or saving not
    // allowed without an error.
    for (auto [osh, razr] : {std::pair{1, 1}, {0, 0}}) {
        Osh_Dannyh = static_cast<uint8_t>(osh);
        Sohr_Razresh = static_cast<uint8_t>(razr);
        Potok_Sost.clear();
        SohrSost(1);
        EXPECT_FALSE(Potok_Sost.empty());  // the image is rebuilt all the same
        EXPECT_FALSE(platform::fileExists("Save.sav"));
    }
}

TEST_F(StateTest, TickRebuildsEverySecondAndSavesWhenDue) {
    layout();
    Nastr.CheckBox_Sohr_Kajd = true;
    Nastr.SpinEdit_Sohr_Kajd_Min = 1;
    Nastr.SpinEdit_Vsego_Zagr = 3;
    Timer1_Enabled = true;
    // Starting at tenth 9, the first tick already completes a second. In 59 * 10 = 590 ticks a
    // second ends at ticks 1, 11 and so on up to 581, 59 times in all. Tick 591 ends the 60th, and
    // the save falls due.
    Sek_Des = 9;
    for (int s = 0; s < 59; ++s)
        for (int t = 0; t < 10; ++t) TickBody();
    EXPECT_EQ(static_cast<uint8_t>(Potok_Sost[16 + 4]), 59);  // the last whole second
    EXPECT_EQ(Sek_Posle_Sohr, 59);
    EXPECT_FALSE(platform::fileExists("Save.sav"));
    for (int t = 0; t < 10; ++t) TickBody();
    EXPECT_TRUE(platform::fileExists("Save.sav"));
    EXPECT_EQ(Sek_Posle_Sohr, 0);
}

TEST_F(StateTest, SelectionRuleOfSecondListStations) {
    // variant 1: 53 and 54 lie beyond a main list of two stations, 85 and 86 are never kept
    layout();
    Var_Dannyh = 1;
    Stanz2 = std::make_unique<TStanz>();
    Stanz2->AddEmpty();
    // 85 stands between 53 and 54 to show that a skipped station leaves no gap in the image. The
    // 12 at the end adds no record either.
    for (uint8_t kod : {53, 85, 54, 86, 12}) {
        TRec_Stanz& s = Stanz2->Add();
        s.f_kod = kod;
        s.f_tip = 1;
    }
    BuildStateImage();
    size_t s6 = Potok_Sost.find(marker(6));
    size_t s7 = Potok_Sost.find(marker(7));
    ASSERT_NE(s6, std::string::npos);
    // Between the markers lie 16 bytes for station 1, 32 for station 2 with its slots and 16 each
    // for 53 and 54, which makes 80.
    EXPECT_EQ(s7 - s6 - 16, 16u + 32u + 2 * 16u);
    // The last byte of a record holds the station code with one decimal digit in each half, so 53
    // is stored as hex 53 and not as hex 35. The first added record begins 16 + 32 = 48 bytes into
    // the section.
    EXPECT_EQ(static_cast<uint8_t>(Potok_Sost[s6 + 16 + 48 + 15]), 0x53);
    EXPECT_EQ(static_cast<uint8_t>(Potok_Sost[s6 + 16 + 64 + 15]), 0x54);
}

TEST_F(StateTest, RequestOnScreenIsAskedAgainAfterRestore) {
    layout();
    state();
    // 0xFFFF stands for a request that is on the screen. The read replaces it by 1, where an
    // ordinary value such as 12 comes back as it was saved.
    Zadan_DSP.GetItem(0).f_vrem_zapros = 0xFFFF;
    BuildStateImage();
    std::string img = Potok_Sost;
    fresh();
    ASSERT_TRUE(ReadStateImage(img));
    EXPECT_EQ(Zadan_DSP.GetItem(0).f_vrem_zapros, 1);
}

TEST_F(StateTest, ReaderBuildsTaskListAndQueuesForTheImage) {
    // Tasks and queues are made while the layout is loaded, one for each item of Gorl_Stanz and of
    // Podhod_Form. Their number and order must hold from load to load, because a task record
    // carries no station code that could place it.
    ASSERT_TRUE(test::LoadText(test::FixtureText(), msgs));
    ASSERT_EQ(Zadan_DSP.Count(), static_cast<int>(Gorl_Stanz.size()));
    EXPECT_EQ(Zadan_DSP.GetItem(1).f_kod_stanz, Gorl_Stanz[1].f_kod_stanz);
    ASSERT_EQ(Ochered_Form.size(), Podhod_Form.size());
    EXPECT_EQ(Ochered_Form[1].f_napr, 2);
    Versiya = 2203;
    BuildStateImage();
    std::string img = Potok_Sost;
    // A second load does the work of fresh() here: it gives an equal layout to read the image
    // into.
    ASSERT_TRUE(test::LoadText(test::FixtureText(), msgs));
    Versiya = 2203;
    EXPECT_TRUE(ReadStateImage(img));
}

}  // namespace
}  // namespace dnc
