// The demo line of data/demo loads with the real reader, without a message, and gives the model
// its description promises; the committed files are what the generator writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data_file.h"
#include "core/layout.h"
#include "core/program.h"
#include "support/generated_line.h"
#include "support/layout_fixture.h"
#include "support/temp_dir.h"

namespace dnc {
namespace {

namespace fs = std::filesystem;


class DemoLine : public test::GeneratedLineTest {
protected:
    void SetUp() override { LoadLine("demo"); }
};

TEST_F(DemoLine, LoadsWithoutAMessage) {
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    EXPECT_EQ(Osh_Dannyh, 0);
    EXPECT_EQ(Var_Dannyh, 0);
}

TEST_F(DemoLine, StationsCodesAndTracks) {
    ASSERT_EQ(Stanz.Count(), 5);  // item 0 and four stations
    const int codes[5] = {0, 4, 3, 2, 1};
    const size_t tracks[5] = {0, 3, 2, 3, 2};
    for (int i = 1; i <= 4; ++i) {
        const TRec_Stanz& s = Stanz.Rec(i);
        EXPECT_EQ(s.f_kod, codes[i]) << i;
        EXPECT_EQ(s.f_puti.size(), tracks[i]) << i;
        EXPECT_EQ(s.f_vidy.size(), 2u) << i;
        for (const TRec_Data_Put& p : s.f_puti)
            EXPECT_EQ(Sekziya.Rec(p.f_sekz).f_nom_put, p.f_nom_put) << i;
    }
    EXPECT_EQ(Stanz.Rec(1).f_upr, 1);
    EXPECT_NE(Stanz.Rec(1).f_lamp_sogl2, 0);
    ASSERT_TRUE(Stanz2);
    ASSERT_EQ(Stanz2->Count(), 2);
    EXPECT_EQ(Stanz2->Rec(1).f_kod, 5);
    for (const TRec_Data_Put& p : Stanz2->Rec(1).f_puti)
        EXPECT_EQ(Sekziya.Rec(p.f_sekz).f_kod_stanz, 5);
}

TEST_F(DemoLine, HaulsJoinNeighbours) {
    ASSERT_EQ(Peregon.Count(), 4);  // item 0 and three hauls; the edge records make none
    const int sections[4] = {0, 4, 3, 2};
    for (int k = 1; k <= 3; ++k) {
        const TRec_Peregon& p = Peregon.Rec(k);
        EXPECT_EQ(p.f_sekz_posl - p.f_sekz_perv + 1, sections[k]) << k;
        EXPECT_EQ(p.f_lamp_posl - p.f_lamp_perv, p.f_sekz_posl - p.f_sekz_perv) << k;
        EXPECT_EQ(p.f_kod_stanz_ch, 5 - k) << k;  // the left station
        EXPECT_EQ(p.f_kod_stanz_n, 4 - k) << k;
        for (int s = p.f_sekz_perv; s <= p.f_sekz_posl; ++s) {
            EXPECT_EQ(Sekziya.Rec(s).f_nom_per, k);
            EXPECT_EQ(Sekziya.Rec(s).f_kod_stanz, 0);
        }
    }
    EXPECT_EQ(Peregon.Rec(1).f_dlina, 60000u);
}

TEST_F(DemoLine, EverySectionHasAStationOrAHaul) {
    for (int s = 1; s < Sekziya.Count(); ++s) {
        const TRec_Sekziya& r = Sekziya.Rec(s);
        EXPECT_TRUE(r.f_kod_stanz != 0 || r.f_nom_per != 0) << s;
    }
}

TEST_F(DemoLine, RoutesInBothDirections) {
    for (int i = 1; i <= 4; ++i) {
        const TRec_Stanz& s = Stanz.Rec(i);
        int directions[2] = {0, 0};
        for (const TRec_Marshr& m : s.f_marsh_p) ++directions[(m.f_kl_nach / 10) % 2];
        EXPECT_GT(directions[0], 0) << i;
        EXPECT_GT(directions[1], 0) << i;
    }
    EXPECT_FALSE(Stanz.Rec(1).f_marsh_m.empty());
    EXPECT_FALSE(Stanz.Rec(3).f_marsh_m.empty());
    // Every switch has its section; departures at key 41 of the first station take haul 1.
    for (int n = 1; n < Strelka.Count(); ++n) EXPECT_EQ(Strelka.Rec(n).f_sekz.size(), 1u) << n;
    for (const TRec_Marshr& m : Stanz.Rec(1).f_marsh_p)
        if (m.f_kl_kon == 41) {
            EXPECT_EQ(Sekziya.Rec(m.f_sekz_kon).f_nom_per, 1);
        }
}

TEST_F(DemoLine, NameBlocks) {
    ASSERT_GE(Mas_Strok.size(), Nach_DataS_Stanz_Name + 5u);
    EXPECT_EQ(Mas_Strok[0], "ЗАРЕЧНАЯ");
    EXPECT_EQ(Mas_Strok[Nach_DataS_RP_Name_Manip + 2], "Н.ЛАДОГА");
    // Full names by code, with the inflection groups of every grammatical form.
    EXPECT_EQ(Mas_Strok[Nach_DataS_Stanz_Name + 1], "Нов(ая/ой/ой/ой) Ладог(а/е/е/и)");
    EXPECT_EQ(Mas_Strok[Nach_DataS_Stanz_Name + 0], "Ка&менск(/у/е/а)");
    EXPECT_EQ(Mas_Strok[Nach_DataS_Stanz_Name + 4], "Карьерн(ая/ой/ой/ой)");
}

TEST(DemoLineFiles, GeneratorWritesTheCommittedFiles) {
    test::CheckGenerator("demo");
}

}  // namespace
}  // namespace dnc
