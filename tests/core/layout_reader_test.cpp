/*
 * Loads a small data text, either whole or with a few lines swapped, and checks the global model
 * that comes out of it together with the message boxes shown on the way. The text comes from
 * FixtureText(), changed by Replaced or by the builders longChain and variantTwo; LoadText reads
 * it, and the test then looks at globals such as Sekziya, Peregon and Stanz. One test calls
 * LoadLayout() on the current folder instead. A failed load returns false and leaves a box, while
 * a warning adds a box and still lets the load return true.
 */
#include "core/layout_reader.h"

#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/data_file.h"
#include "core/layout.h"
#include "core/program.h"
#include "support/layout_fixture.h"

namespace dnc {
namespace {

using test::FixtureText;
using test::Replaced;
using test::LoadText;

// Records the boxes and empties the model after each test. The loads fill globals, so without the
// reset the records of one test would still be there for the next.
class ReaderTest : public ::testing::Test {
protected:
    platform::ScriptedMessages msgs;
    void TearDown() override { ResetModel(); }
    // Joins the recorded boxes as "caption: text" lines in the order they appeared. It explains a
    // failed load, and it is also compared directly where the order of the warnings matters.
    std::string shown() const {
        std::string s;
        for (const auto& m : msgs.shown) s += m.box.caption + ": " + m.box.text + "\n";
        return s;
    }
};

TEST_F(ReaderTest, FixtureLoadsSilently) {
    ASSERT_TRUE(LoadText(FixtureText(), msgs)) << shown();
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    EXPECT_EQ(Osh_Dannyh, 0);
    EXPECT_EQ(Var_Dannyh, 0);
    // Section 5 uses lamp 31, so the list needs 32 items for that number to work as an index.
    EXPECT_EQ(Lamp.Count(), 32);
    EXPECT_EQ(Kol_Pol_Gr_Str, 0);
    EXPECT_TRUE(Pol_Gr_Str.empty());
}

TEST_F(ReaderTest, SectionsFromTheFixture) {
    ASSERT_TRUE(LoadText(FixtureText(), msgs)) << shown();
    // Item 0 is an empty placeholder, so seven sections give a count of 8 and the section numbers
    // of the data serve directly as indexes.
    ASSERT_EQ(Sekziya.Count(), 8);
    EXPECT_EQ(Sekziya.GetItem(0), nullptr);
    // The record begins 0,4,0,1,1,2,60,70: switch and two next sections for direction 0, the same
    // three for direction 1, then two lengths that are stored times ten, so 60 becomes 600.
    const TRec_Sekziya& s3 = Sekziya.Rec(3);
    EXPECT_EQ(s3.f_dlina_pr, 600);
    EXPECT_EQ(s3.f_dlina_nab, 700);
    EXPECT_EQ(s3.f_po_napr[1].f_str, 1);
    EXPECT_EQ(s3.f_po_napr[1].f_sl_sekz_pr, 1);
    EXPECT_EQ(s3.f_po_napr[1].f_sl_sekz_nab, 2);
    EXPECT_EQ(s3.f_po_napr[0].f_sl_sekz_pr, 4);
    EXPECT_EQ(s3.f_skor_nab, 40);
    EXPECT_EQ(Sekziya.Rec(5).f_po_napr[0].f_lamp_svet, 31);
    EXPECT_EQ(Sekziya.Rec(4).f_po_napr[1].f_lamp_svet, 30);
    EXPECT_EQ(Sekziya.Rec(4).f_skor_pr_gruz, 80);
    // Station codes: tracks, route walks; haul sections keep none.
    const int code[8] = {0, 1, 1, 1, 0, 0, 2, 2};
    const int put[8] = {0, 1, 2, 0, 0, 0, 0, 1};
    const int per[8] = {0, 0, 0, 0, 1, 1, 0, 0};
    // Index 0 of the three arrays is filler for the placeholder. Sections 4 and 5 belong to haul 1
    // and keep code 0; the rest have a station code and no haul.
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(Sekziya.Rec(i).f_kod_stanz, code[i]) << i;
        EXPECT_EQ(Sekziya.Rec(i).f_nom_put, put[i]) << i;
        EXPECT_EQ(Sekziya.Rec(i).f_nom_per, per[i]) << i;
    }
}

TEST_F(ReaderTest, HaulsFromTheFixture) {
    ASSERT_TRUE(LoadText(FixtureText(), msgs)) << shown();
    ASSERT_EQ(Peregon.Count(), 2);  // the drawing-only record makes no haul
    const TRec_Peregon& p = Peregon.Rec(1);
    EXPECT_EQ(p.f_sekz_perv, 4);
    // The haul's own line ends with its first section, 4, and never mentions 5, so the last
    // section is worked out during the load and not copied.
    EXPECT_EQ(p.f_sekz_posl, 5);
    EXPECT_EQ(p.f_lamp_perv, 21);
    EXPECT_EQ(p.f_lamp_posl, 22);
    EXPECT_EQ(p.f_lamp_napr_ch, 23);
    EXPECT_EQ(p.f_lamp_napr_n, 25);
    EXPECT_EQ(p.f_dlina, 32000u);
    // The neighbours come from the station records: B names haul 1 with direction 0 and fills
    // f_kod_stanz_ch, A names it with direction 1 and fills f_kod_stanz_n.
    EXPECT_EQ(p.f_kod_stanz_ch, 2);
    EXPECT_EQ(p.f_kod_stanz_n, 1);
    EXPECT_EQ(p.f_vrem_hoda, 12);
    EXPECT_EQ(p.f_napr_zad, 2);
}

TEST_F(ReaderTest, StationsFromTheFixture) {
    ASSERT_TRUE(LoadText(FixtureText(), msgs)) << shown();
    ASSERT_EQ(Stanz.Count(), 3);
    const TRec_Stanz& a = Stanz.Rec(1);
    EXPECT_EQ(a.f_kod, 1);
    EXPECT_EQ(a.f_golos, 1);
    EXPECT_EQ(a.f_upr, 1);  // kind 1
    EXPECT_EQ(Stanz.Rec(2).f_upr, 0);
    EXPECT_EQ(Stanz.Rec(2).f_smesh_sprait, 1005);
    EXPECT_EQ(a.f_ost_ch, 10500u);
    EXPECT_EQ(a.f_ost_n, 10600u);
    EXPECT_EQ(a.f_min_stoyan_gruz, 5);
    EXPECT_EQ(a.f_est_puti, 1);
    // Tracks sit in a plain vector counted from 0, without a placeholder, so entry 1 is the second
    // track.
    ASSERT_EQ(a.f_puti.size(), 2u);
    EXPECT_EQ(a.f_puti[1].f_sekz, 2);
    EXPECT_EQ(a.f_puti[1].f_lamp, 17);
    EXPECT_EQ(a.f_puti[1].f_vid, 1);
    // ASSERT leaves the test when either pointer is empty, before the next line reads through one.
    ASSERT_TRUE(a.f_zad_marsh1 && a.f_zad_marsh2);
    EXPECT_EQ(a.f_zad_marsh1->f_sost, 0);
    ASSERT_EQ(Vid_Res.size(), 1u);
    EXPECT_EQ(Vid_Res[0].f_x_chasov, 700);
    ASSERT_EQ(Stanz.Rec(2).f_vidy.size(), 1u);
    EXPECT_EQ(Stanz.Rec(2).f_vidy[0].f_x, 400);
    EXPECT_EQ(Stanz.Rec(2).f_vidy[0].f_razdel, 1);
    // The second list.
    ASSERT_TRUE(Stanz2);
    ASSERT_EQ(Stanz2->Count(), 2);
    EXPECT_EQ(Stanz2->Rec(1).f_kod, 3);
    EXPECT_EQ(Stanz2->Rec(1).f_est_puti, 0);
    EXPECT_EQ(Stanz2->Rec(1).f_rasst_graf, 4);
    EXPECT_EQ(VichStanz(3), nullptr);  // only variant 1 maps codes to the second list
    EXPECT_EQ(Konv_Put_Sekz(1, 2), 2);
}

TEST_F(ReaderTest, RoutesAndSwitchesFromTheFixture) {
    ASSERT_TRUE(LoadText(FixtureText(), msgs)) << shown();
    const TRec_Stanz& a = Stanz.Rec(1);
    ASSERT_EQ(a.f_marsh_p.size(), 2u);
    EXPECT_EQ(a.f_marsh_p[1].f_kl_nach, 11);
    EXPECT_EQ(a.f_marsh_p[1].f_kl_kon, 31);
    EXPECT_EQ(a.f_marsh_p[1].f_lamp_nach, 6);
    EXPECT_EQ(a.f_marsh_p[1].f_sekz_nach, 4);
    EXPECT_EQ(a.f_marsh_p[1].f_sekz_kon, 2);
    EXPECT_EQ(a.f_marsh_p[1].f_strelki, std::vector<uint8_t>{101});
    ASSERT_EQ(a.f_marsh_m.size(), 1u);
    EXPECT_EQ(a.f_marsh_m[0].f_strelki, std::vector<uint8_t>{1});
    EXPECT_TRUE(Stanz.Rec(2).f_marsh_p[0].f_strelki.empty());
    ASSERT_EQ(Strelka.Count(), 2);
    const TRec_Strelka& s = Strelka.Rec(1);
    ASSERT_EQ(s.f_sekz.size(), 1u);
    EXPECT_EQ(s.f_sekz[0].f_sekz, 3);
    EXPECT_EQ(s.f_sekz[0].f_lamp_obsh, std::vector<uint16_t>{18});
    EXPECT_EQ(s.f_sekz[0].f_lamp_minus, std::vector<uint16_t>{20});
    // The lookup from section to switch must agree with section 3, whose direction-1 entry names
    // switch 1.
    EXPECT_EQ(Strelka.VichNomStr(3), 1);
    EXPECT_TRUE(Gr_Str.empty());
    ASSERT_EQ(Gorl_Stanz.size(), 2u);
    EXPECT_EQ(Gorl_Stanz[1].f_kod_stanz, 2);
    ASSERT_EQ(Podhod_Form.size(), 2u);
    EXPECT_EQ(Podhod_Form[1].f_napr, 2);
}

TEST_F(ReaderTest, ArraysAndBlockStarts) {
    ASSERT_TRUE(LoadText(FixtureText(), msgs)) << shown();
    EXPECT_EQ(Mas_Chisel[Nach_Data_Sekz], 3);
    EXPECT_EQ(Mas_Chisel[Nach_Data_Num_Poezd + 3], 2999);
    EXPECT_EQ(Mas_Chisel.size(), 1000u);
    // The first name block's start is a place in the number array, right where the numbers end.
    // The next two starts are places in Mas_Strok: strings 0 and 1 belong to the first block, 2
    // and 3 to the second, 4 to 6 to the station names.
    EXPECT_EQ(NumberCount, Nach_DataS_RP_Name_Mnem);
    EXPECT_EQ(Nach_DataS_RP_Name_Manip, 2);
    EXPECT_EQ(Nach_DataS_Stanz_Name, 4);
    ASSERT_EQ(Mas_Strok.size(), 7u);
    EXPECT_EQ(Mas_Strok[0], "А-ск");
    EXPECT_EQ(Mas_Strok[1], "Б-во");
    EXPECT_EQ(Mas_Strok[5], "Березняк(и/ам/ах/ов)");
}

TEST_F(ReaderTest, LoaderReadsDataDatOfTheCurrentFolder) {
    // LoadLayout() without arguments reads "Data.dat" from the current folder.
    ResetModel();
    // LoadText is handed the recorder, LoadLayout() is not, so it is installed by hand here and
    // taken out again before msgs is destroyed.
    platform::setMessages(&msgs);
    EXPECT_FALSE(LoadLayout());  // the test folder has none
    platform::setMessages(nullptr);
    EXPECT_EQ(Osh_Dannyh, 1);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка в data.dat");
}

TEST_F(ReaderTest, SpreadingGivesCodesToSectionsNoRouteReaches) {
    // Without B's route, section 6 takes the code of its neighbour track 7.
    std::string t = Replaced(FixtureText(), "2,1,0              ; marsh B\r\n22,24,0,0,5,7      ; mp B1\r\n", "");
    ASSERT_TRUE(LoadText(t, msgs)) << shown();
    // The silence counts as much as the code: a section may be reported as lacking a code only
    // once spreading has had its chance.
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    EXPECT_EQ(Sekziya.Rec(6).f_kod_stanz, 2);
}

TEST_F(ReaderTest, WarningsLetTheLoadGoOn) {
    // Station B names no haul and no track: section 6 and 7 get no code, haul 1 misses a side.
    std::string t = Replaced(FixtureText(), "2,2,1,1,0   ; stanz B", "2,2,0");
    // The track now names section 0 instead of 7, so it gives section 7 no code. With the route
    // gone as well, spreading finds no coded section to copy from.
    t = Replaced(t, "0,1,5              ; put B\r\n7,27,1,1,0 ", "0,1,5              ; put B\r\n0,27,1,1,0 ");
    t = Replaced(t, "2,1,0              ; marsh B\r\n22,24,0,0,5,7      ; mp B1\r\n", "");
    ASSERT_TRUE(LoadText(t, msgs)) << shown();
    EXPECT_EQ(Osh_Dannyh, 0);
    EXPECT_EQ(shown(),
              "Ошибка данных: Не вычислен код станции у секции 0006h\n"
              "Ошибка данных: Не вычислен код станции у секции 0007h\n"
              "Ошибка данных: Не прописан код следующей станции у перегона 1 в четном направлении\n");
}

TEST_F(ReaderTest, NoSecondListWhenOnlyTheTerminatorFollows) {
    std::string t = Replaced(FixtureText(), "3,1,4              ; stanz2 C\r\n0,0,0,1,0          ; put C1\r\n", "");
    ASSERT_TRUE(LoadText(t, msgs)) << shown();
    // The pointer itself stays empty instead of leading to a list that holds just a placeholder,
    // so code using Stanz2 has to test it first.
    EXPECT_FALSE(Stanz2);
}

TEST_F(ReaderTest, SectionOfExactly6500MetresPasses) {
    // Stored times ten, 6500 becomes 65000, which still fits into 16 bits; 6554 would give 65540
    // and pass the top of 65535.
    std::string t = Replaced(FixtureText(), "0,4,0,1,1,2,60,70,", "0,4,0,1,1,2,6500,6500,");
    ASSERT_TRUE(LoadText(t, msgs)) << shown();
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    EXPECT_EQ(Sekziya.Rec(3).f_dlina_pr, 65000);
    EXPECT_EQ(Sekziya.Rec(3).f_dlina_nab, 65000);
}

TEST_F(ReaderTest, DrawingOnlyRecordDoesNotAdvanceTheHaulNumbers) {
    // The two lines change places. If the drawing-only record took a number, the haul would become
    // 2 and sections 4 and 5 would carry that number too.
    std::string t = Replaced(FixtureText(),
                            "1,2,50,0,1010,0,1,23,25,21,22,4   ; haul 1\r\n0,1,0,0,5,5,0,0,0,0,0,0 ",
                            "0,1,0,0,5,5,0,0,0,0,0,0\r\n1,2,50,0,1010,0,1,23,25,21,22,4 ");
    ASSERT_TRUE(LoadText(t, msgs)) << shown();
    ASSERT_EQ(Peregon.Count(), 2);
    EXPECT_EQ(Peregon.Rec(1).f_sekz_perv, 4);
    EXPECT_EQ(Sekziya.Rec(4).f_nom_per, 1);
    EXPECT_EQ(Sekziya.Rec(5).f_nom_per, 1);
}

TEST_F(ReaderTest, HaulWithoutOwnSections) {
    // FFFEh in the place of the first section marks a haul that owns none. It is kept as 65534 in
    // f_sekz_perv, so that field must be checked before it is used as an index.
    std::string t = Replaced(FixtureText(), "21,22,4   ; haul 1", "21,22,FFFEh   ; haul 1");
    ASSERT_TRUE(LoadText(t, msgs)) << shown();
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    EXPECT_EQ(Peregon.Rec(1).f_sekz_perv, 65534);
    EXPECT_EQ(Peregon.Rec(1).f_dlina, 0u);
    EXPECT_EQ(Sekziya.Rec(4).f_nom_per, 0);
    EXPECT_EQ(Sekziya.Rec(5).f_nom_per, 0);
    // Now station sections: the route walks give them their stations.
    EXPECT_EQ(Sekziya.Rec(4).f_kod_stanz, 1);
    // B's route runs from section 5 to 7, and A's second one from 4 to 2. In the plain fixture the
    // same routes leave 4 and 5 at code 0, because there they belong to the haul.
    EXPECT_EQ(Sekziya.Rec(5).f_kod_stanz, 2);
}

TEST_F(ReaderTest, LaterStationSetsTheHaulNeighbour) {
    // A now names the direction-0 side of haul 1, which B names too. B comes later and its 2
    // stays, while the direction-1 side keeps 0 and is reported.
    std::string t = Replaced(FixtureText(), "1,1,1,1,1   ; stanz A", "1,1,1,1,0   ; stanz A");
    ASSERT_TRUE(LoadText(t, msgs)) << shown();
    EXPECT_EQ(Peregon.Rec(1).f_kod_stanz_ch, 2);
    EXPECT_EQ(Peregon.Rec(1).f_kod_stanz_n, 0);
    EXPECT_EQ(shown(),
              "Ошибка данных: Не прописан код следующей станции у перегона 1 в нечетном направлении\n");
}

TEST_F(ReaderTest, SecondGroupOfAStationReplacesItsRoutes) {
    // The added group is again for station 2 and its route differs only in the third number, 9. A
    // size of 1 with f_lamp_nach 9 shows that the later group replaced the earlier one and was not
    // appended.
    std::string t = Replaced(FixtureText(), "22,24,0,0,5,7      ; mp B1\r\n",
                            "22,24,0,0,5,7      ; mp B1\r\n2,1,0\r\n22,24,9,0,5,7\r\n");
    ASSERT_TRUE(LoadText(t, msgs)) << shown();
    ASSERT_EQ(Stanz.Rec(2).f_marsh_p.size(), 1u);
    EXPECT_EQ(Stanz.Rec(2).f_marsh_p[0].f_lamp_nach, 9);
}

// The fixture with sections 8..20 chained straight on in direction 0; section 20 is track 2 of
// station B.
std::string longChain(const std::string& route) {
    // The header holds the highest section number plus one and has to grow with the records: 21
    // for section 20.
    std::string t = Replaced(FixtureText(), "8      ; sections + 1", "21     ; sections + 1");
    std::string sections;
    // The second number is the next section in direction 0, and 0 ends the chain at section 20.
    // The direction-1 numbers stay 0, so the chain can be followed forwards only.
    for (int i = 8; i <= 20; ++i)
        sections += "0," + std::to_string(i < 20 ? i + 1 : 0) + ",0,0,0,0,100,0,0,0,60,40,0\r\n";
    t = Replaced(t, "0,0,0,0,6,0,900,0,0,0,60,40,0       ; s7\r\n",
                "0,0,0,0,6,0,900,0,0,0,60,40,0       ; s7\r\n" + sections);
    t = Replaced(t, "0,1,5              ; put B\r\n7,27,1,1,0         ; put B1\r\n",
                "0,2,5\r\n7,27,1,1,0\r\n20,0,0,2,0\r\n");
    // The route becomes a shunting group of its own for station 2, placed after A's. With an empty
    // route no walk touches the chain, which leaves the codes to spreading.
    if (!route.empty())
        t = Replaced(t, "13,33,0,0,3,1,1    ; mm A1\r\n", "13,33,0,0,3,1,1\r\n2,1,0\r\n" + route + "\r\n");
    return t;
}

TEST_F(ReaderTest, RouteWalkOfTenStepsIsAccepted) {
    ASSERT_TRUE(LoadText(longChain("21,41,0,0,8,18"), msgs)) << shown();
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    for (int s = 8; s <= 17; ++s) EXPECT_EQ(Sekziya.Rec(s).f_kod_stanz, 2) << s;
    EXPECT_EQ(Sekziya.Rec(20).f_nom_put, 2);
}

TEST_F(ReaderTest, RouteWalkOfElevenStepsFails) {
    // One link more than the accepted walk from 8 to 18. This is an error and not a warning: the
    // load stops, and the box names the route by its first two numbers, 21 and 41.
    EXPECT_FALSE(LoadText(longChain("21,41,0,0,8,19"), msgs));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка данных");
    EXPECT_EQ(msgs.last().box.text,
              "Невозможно вычислить конец маневрового маршрута по станции Березняки\r\r"
              "Начало маршрута - 21, конец маршрута - 41");
}

TEST_F(ReaderTest, SpreadingWalksElevenStepsBeyondTheNextSection) {
    // Section 8's next section is 9; the coded track 20 lies eleven steps beyond it.
    ASSERT_TRUE(LoadText(longChain(""), msgs)) << shown();
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    // Seen from section 8 the coded track is twelve links away, farther than the ten a route walk
    // may take, so the two searches have different limits.
    for (int s = 8; s <= 19; ++s) EXPECT_EQ(Sekziya.Rec(s).f_kod_stanz, 2) << s;
}

// The fixture grown to the 19 hauls and 342 sections that variant 2 patches; station B has
// code 37 and station A names haul 16 on its direction-1 side.
std::string variantTwo() {
    std::string t = Replaced(FixtureText(), "0      ; variant", "2      ; variant");
    t = Replaced(t, "8      ; sections + 1", "343    ; sections + 1");
    std::string sections, per, hod;
    for (int i = 8; i <= 342; ++i) sections += "0,0,0,0,0,0,0,0,0,0,0,0,0\r\n";
    // A haul needs a line in both haul blocks, so the two strings grow together. FFFEh keeps the
    // added hauls from claiming sections.
    for (int i = 2; i <= 19; ++i) {
        per += "0,0,0,0,0,0,0,0,0,0,0,FFFEh\r\n";
        hod += "0,0,0,0,0,0,5,0,0,0,0\r\n";
    }
    t = Replaced(t, "0,0,0,0,6,0,900,0,0,0,60,40,0       ; s7\r\n",
                "0,0,0,0,6,0,900,0,0,0,60,40,0       ; s7\r\n" + sections);
    t = Replaced(t, "0,1,0,0,5,5,0,0,0,0,0,0           ; drawing only\r\n",
                "0,1,0,0,5,5,0,0,0,0,0,0\r\n" + per);
    t = Replaced(t, "10,20,30,11,21,31,12,500,40,600,41   ; per 1\r\n",
                "10,20,30,11,21,31,12,500,40,600,41\r\n" + hod);
    // The third number counts the pairs that follow: haul 1 with direction 1 and haul 16 with
    // direction 1.
    t = Replaced(t, "1,1,1,1,1   ; stanz A", "1,1,2,1,1,16,1");
    t = Replaced(t, "2,2,1,1,0   ; stanz B", "37,2,1,1,0");
    // The route group finds its station by code, so B's new code 37 has to be put here as well.
    t = Replaced(t, "2,1,0              ; marsh B", "37,1,0");
    return t;
}

TEST_F(ReaderTest, VariantTwoPatchesAtTheirPlaces) {
    ASSERT_TRUE(LoadText(variantTwo(), msgs)) << shown();
    EXPECT_EQ(Osh_Dannyh, 0);
    // Most added hauls have no station beside them, so boxes are expected. rfind from position 0
    // tests for a prefix, and a warning of another kind, such as a section without a code, fails
    // the test.
    for (const auto& m : msgs.shown) EXPECT_EQ(m.box.text.rfind("Не прописан код", 0), 0u) << m.box.text;
    EXPECT_EQ(Pol_Gr_Str.size(), 20u);
    EXPECT_EQ(Peregon.Rec(16).f_kod_stanz_n, 1);   // Data_Stanz comes after the patch
    EXPECT_EQ(Peregon.Rec(17).f_kod_stanz_ch, 42);  // no station names it
    EXPECT_EQ(Peregon.Rec(19).f_kod_stanz_ch, 85);
    for (int s = 336; s <= 342; ++s) EXPECT_EQ(Sekziya.Rec(s).f_kod_stanz, 27) << s;
    EXPECT_EQ(Sekziya.Rec(18).f_kod_stanz, 37);
    for (int h : {2, 8, 10, 15}) EXPECT_EQ(Peregon.Rec(h).f_napr_zad, 1) << h;
    // The station of code 37 is a duty-officer station with its indicator lamp green.
    EXPECT_EQ(Stanz.Rec(2).f_priznak, 1);
    EXPECT_EQ(Stanz.Rec(2).f_upr, 1);
    EXPECT_EQ(Lamp.Rec(15).f_zvet, 3);
    EXPECT_EQ(Lamp.Rec(7).f_zvet, 0);
}

TEST_F(ReaderTest, VariantTwoWithSaveFileLeavesTheFreshStartPatches) {
    // The third argument makes the load act as if a save file were present. The section codes are
    // patched either way; directions, duty marks and the lamp colour keep what the data gave them.
    ASSERT_TRUE(LoadText(variantTwo(), msgs, true)) << shown();
    for (int h : {2, 8, 10, 15}) EXPECT_EQ(Peregon.Rec(h).f_napr_zad, 2) << h;
    EXPECT_EQ(Stanz.Rec(2).f_priznak, 0);
    EXPECT_EQ(Stanz.Rec(2).f_upr, 0);
    EXPECT_EQ(Lamp.Rec(15).f_zvet, 0);
    EXPECT_EQ(Sekziya.Rec(18).f_kod_stanz, 37);
}

TEST_F(ReaderTest, DataErrorBoxIsTaskModal) {
    // "3 1" consists of permitted characters but is no number, so the error arises while the item
    // is converted and must still reach the user as a box.
    std::string t = Replaced(FixtureText(), "0003h,18", "3 1,18");
    EXPECT_FALSE(LoadText(t, msgs));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка в data.dat");
    EXPECT_EQ(msgs.last().box.modality, platform::BoxModality::Task);
}

}  // namespace
}  // namespace dnc
