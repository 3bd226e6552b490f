/*
 * Checks what ApplyVariantPatches writes into hauls and sections for data variants 0, 1 and 2, and
 * how it fails when a record it needs is absent. Most tests fill the global layout with bare
 * records, set Var_Dannyh, apply the patches and read the records back; the last one goes through
 * the loader instead. The layout is global, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/data_file.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "support/layout_fixture.h"

namespace dnc {
namespace {

class VariantPatches : public ::testing::Test {
protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ResetModel(); }
    // An empty record goes in first, so numbering starts at 1 and each count is also the highest
    // number: model(19, 342) ends at haul 19 and section 342.
    static void model(int hauls, int sections) {
        Peregon.AddEmpty();
        for (int i = 0; i < hauls; ++i) Peregon.Add();
        Sekziya.AddEmpty();
        for (int i = 0; i < sections; ++i) Sekziya.Add();
    }
};

TEST_F(VariantPatches, VariantZeroChangesNothing) {
    model(20, 350);
    Var_Dannyh = 0;
    ApplyVariantPatches(false);
    EXPECT_EQ(Kol_Pol_Gr_Str, 0);
    EXPECT_EQ(Peregon.Rec(12).f_kod_stanz_ch, 0);
    EXPECT_EQ(Sekziya.Rec(18).f_kod_stanz, 0);
}

TEST_F(VariantPatches, VariantOneHaulCodes) {
    model(15, 10);
    Var_Dannyh = 1;
    ApplyVariantPatches(false);
    EXPECT_EQ(Kol_Pol_Gr_Str, 19);
    const int ch[4] = {53, 54, 85, 86}, n[4] = {46, 53, 41, 85};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Peregon.Rec(12 + i).f_kod_stanz_ch, ch[i]);
        EXPECT_EQ(Peregon.Rec(12 + i).f_kod_stanz_n, n[i]);
    }
    EXPECT_EQ(Peregon.Rec(2).f_napr_zad, 2);
}

TEST_F(VariantPatches, VariantTwoFreshStart) {
    model(19, 342);
    // Marks in fields variant 2 must not touch: haul 16 takes only an n code and haul 17 only a ch
    // code, so 7 and 8 have to survive.
    Peregon.Rec(16).f_kod_stanz_ch = 7;
    Peregon.Rec(17).f_kod_stanz_n = 8;
    Var_Dannyh = 2;
    ApplyVariantPatches(false);
    EXPECT_EQ(Kol_Pol_Gr_Str, 20);
    EXPECT_EQ(Peregon.Rec(16).f_kod_stanz_ch, 7);  // direction 1 only
    EXPECT_EQ(Peregon.Rec(16).f_kod_stanz_n, 27);
    EXPECT_EQ(Peregon.Rec(17).f_kod_stanz_ch, 42);
    EXPECT_EQ(Peregon.Rec(17).f_kod_stanz_n, 8);
    EXPECT_EQ(Peregon.Rec(18).f_kod_stanz_ch, 43);
    EXPECT_EQ(Peregon.Rec(18).f_kod_stanz_n, 42);
    EXPECT_EQ(Peregon.Rec(19).f_kod_stanz_ch, 85);
    for (int s = 336; s <= 342; ++s) EXPECT_EQ(Sekziya.Rec(s).f_kod_stanz, 27) << s;
    EXPECT_EQ(Sekziya.Rec(335).f_kod_stanz, 0);
    EXPECT_EQ(Sekziya.Rec(18).f_kod_stanz, 37);
    for (int h : {2, 8, 10, 15}) EXPECT_EQ(Peregon.Rec(h).f_napr_zad, 1) << h;
    EXPECT_EQ(Peregon.Rec(3).f_napr_zad, 2);
}

TEST_F(VariantPatches, VariantTwoWithSaveKeepsDirections) {
    model(19, 342);
    Var_Dannyh = 2;
    ApplyVariantPatches(true);
    for (int h : {2, 8, 10, 15}) EXPECT_EQ(Peregon.Rec(h).f_napr_zad, 2) << h;
    EXPECT_EQ(Sekziya.Rec(18).f_kod_stanz, 37);
}

TEST_F(VariantPatches, LayoutTooSmallForTheVariantIsADataError) {
    // One section short of 342, then one haul short of 15; the other count suffices, so each throw
    // has a single cause.
    model(19, 341);
    Var_Dannyh = 2;
    EXPECT_THROW(ApplyVariantPatches(false), EDataError);
    ResetModel();
    model(14, 400);
    Var_Dannyh = 1;
    EXPECT_THROW(ApplyVariantPatches(false), EDataError);
}

TEST_F(VariantPatches, VariantTwoFileLackingThePatchedRecords) {
    // Here the failure surfaces as a refused load with exactly one message, naming haul 16.
    std::string t = test::Replaced(test::FixtureText(), "0      ; variant", "2      ; variant");
    platform::ScriptedMessages msgs;
    EXPECT_FALSE(test::LoadText(t, msgs));
    EXPECT_EQ(Osh_Dannyh, 1);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка в data.dat");
    EXPECT_EQ(msgs.last().box.text, "В варианте данных 2 указан несуществующий перегон 16");
}

}  // namespace
}  // namespace dnc
