// The built-in line of data/builtin (data-set variant 1) loads with the real reader without a
// message and carries every number that the variant-1 code expects, at the place it expects it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/data_file.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "support/generated_line.h"
#include "support/layout_fixture.h"
#include "support/temp_dir.h"
#include "traffic/plan_form.h"

namespace dnc {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltin = test::LineDataFolder("builtin");

class BuiltinLine : public test::GeneratedLineTest {
protected:
    void SetUp() override { LoadLine("builtin"); }
};

TEST_F(BuiltinLine, LoadsWithoutAMessage) {
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    EXPECT_EQ(Osh_Dannyh, 0);
    EXPECT_EQ(Var_Dannyh, 1);
    EXPECT_EQ(Kol_Pol_Gr_Str, 19);
    EXPECT_EQ(Pol_Gr_Str.size(), 19u);
    EXPECT_EQ(Lamp.Count(), 691);       // lamps 0..690
    EXPECT_EQ(Sekziya.Count(), 381);    // item 0 and sections 1..380
    EXPECT_EQ(Strelka.Count(), 21);     // item 0 and switches 1..20
    EXPECT_TRUE(Gr_Str.empty());
}

// Main list: index i holds code 53 - i; the duty-officer stations are worked by the program.
TEST_F(BuiltinLine, MainListIndexesAndCodes) {
    ASSERT_EQ(Stanz.Count(), 13);
    for (int i = 1; i <= 12; ++i) {
        const TRec_Stanz& s = Stanz.Rec(i);
        const int code = 53 - i;
        EXPECT_EQ(s.f_kod, code) << i;
        EXPECT_EQ(VichIndStanz(static_cast<uint8_t>(code)), i) << code;
        const bool dsp = code == 41 || code == 46 || code == 48 || code == 50 || code == 52;
        EXPECT_EQ(s.f_upr, dsp ? 1 : 0) << code;
        EXPECT_EQ(s.f_tip, dsp ? 1 : 0) << code;
        EXPECT_EQ(s.f_vidy.size(), 2u) << code;
        EXPECT_EQ(s.f_marsh_p.size(), dsp ? 0u : 8u) << code;
    }
    struct CodeIndex { uint8_t code, ind; };
    for (CodeIndex k : {CodeIndex{53, 13}, CodeIndex{54, 14}, CodeIndex{85, 15}, CodeIndex{86, 16}})
        EXPECT_EQ(VichIndStanz(k.code), k.ind) << int(k.code);
    // Codes that must not be stations.
    for (int code : {28, 55, 56, 61, 70, 74, 75, 80, 84, 87, 100, 101})
        EXPECT_EQ(VichStanz(static_cast<uint8_t>(code)), nullptr) << code;
    // Voices of the duty officers: 1 woman, 2 man.
    struct Golos { int ind, voice; };
    for (Golos g : {Golos{1, 2}, Golos{3, 1}, Golos{5, 2}, Golos{7, 1}, Golos{12, 1}})
        EXPECT_EQ(Stanz.Rec(g.ind).f_golos, g.voice) << g.ind;
    // Consent lamps only at 50 and 48.
    EXPECT_EQ(Stanz.Rec(3).f_lamp_sogl1, 154);
    EXPECT_EQ(Stanz.Rec(3).f_lamp_sogl2, 155);
    EXPECT_EQ(Stanz.Rec(5).f_lamp_sogl1, 197);
    EXPECT_EQ(Stanz.Rec(5).f_lamp_sogl2, 198);
    EXPECT_EQ(Stanz.Rec(7).f_lamp_sogl1 + Stanz.Rec(12).f_lamp_sogl2, 0);
    // Kilometre posts rise with the code and bracket 905.
    for (int i = 1; i < 12; ++i) EXPECT_GT(Stanz.Rec(i).f_nomer, Stanz.Rec(i + 1).f_nomer) << i;
    EXPECT_LE(Stanz.Rec(12).f_nomer, 905);
    EXPECT_GE(Stanz.Rec(1).f_nomer, 905);
}

TEST_F(BuiltinLine, SecondListStations) {
    ASSERT_TRUE(Stanz2);
    ASSERT_EQ(Stanz2->Count(), 7);
    struct StationCase { uint8_t code; std::vector<int> tracks; std::vector<int> section; uint8_t control; };
    const StationCase zap[6] = {
        {54, {1, 2, 3}, {375, 376, 377}, 0},
        {53, {1, 2}, {322, 321}, 0},
        {46, {8, 6, 4, 2, 1, 3, 5, 7}, {185, 186, 187, 188, 189, 190, 191, 192}, 0},
        {86, {1, 2, 3}, {210, 201, 211}, 1},
        {85, {1, 2}, {215, 217}, 1},
        {41, {101, 102, 103, 104, 107, 108, 110, 111, 112, 113},
         {301, 304, 302, 303, 305, 306, 307, 308, 315, 316}, 0},
    };
    for (int i = 0; i < 6; ++i) {
        const TRec_Stanz& s = Stanz2->Rec(i + 1);
        EXPECT_EQ(s.f_kod, zap[i].code) << i;
        EXPECT_EQ(s.f_upr, zap[i].control) << i;
        ASSERT_EQ(s.f_puti.size(), zap[i].tracks.size()) << i;
        for (size_t j = 0; j < s.f_puti.size(); ++j) {
            EXPECT_EQ(s.f_puti[j].f_nom_put, zap[i].tracks[j]) << i << " " << j;
            EXPECT_EQ(s.f_puti[j].f_sekz, zap[i].section[j]) << i << " " << j;
        }
    }
    // The copies of 46 and 41 list exactly the main-list tracks, without lamps.
    for (int i : {3, 6}) {
        const TRec_Stanz& copyStation = Stanz2->Rec(i);
        const TRec_Stanz& mainStation = *VichStanz(copyStation.f_kod);
        EXPECT_NE(&copyStation, &mainStation);
        ASSERT_EQ(copyStation.f_puti.size(), mainStation.f_puti.size());
        for (size_t j = 0; j < mainStation.f_puti.size(); ++j) {
            EXPECT_EQ(copyStation.f_puti[j].f_sekz, mainStation.f_puti[j].f_sekz);
            EXPECT_EQ(copyStation.f_puti[j].f_kol_lamp, 0);
        }
    }
    EXPECT_EQ(VichStanz(53), &Stanz2->Rec(2));
    EXPECT_EQ(VichStanz(54), &Stanz2->Rec(1));
    EXPECT_EQ(Stanz2->Rec(1).f_marsh_p.size(), 12u);
    EXPECT_EQ(Stanz2->Rec(2).f_marsh_p.size(), 8u);
}

TEST_F(BuiltinLine, TracksTheCodeNamesByNumber) {
    struct Put { uint8_t code, put; uint16_t section; };
    const Put tracks[] = {
        {52, 1, 1}, {52, 2, 2}, {52, 3, 3}, {52, 4, 4}, {52, 101, 11}, {52, 102, 12},
        {52, 103, 13}, {52, 104, 15},  // 104: the kind-6 entry that leads group 9 to 15
        {50, 1, 72}, {50, 4, 75}, {48, 1, 114}, {48, 5, 118},
        {46, 1, 189}, {46, 2, 188}, {46, 3, 190}, {46, 4, 187}, {46, 5, 191}, {46, 6, 186},
        {46, 7, 192}, {46, 8, 185},
        {41, 101, 301}, {41, 102, 304}, {41, 103, 302}, {41, 104, 303}, {41, 107, 305},
        {41, 108, 306}, {41, 110, 307}, {41, 111, 308}, {41, 112, 315}, {41, 113, 316},
        {53, 1, 322}, {53, 2, 321}, {54, 1, 375}, {54, 2, 376}, {54, 3, 377},
        {85, 1, 215}, {86, 1, 210}, {86, 2, 201}, {86, 3, 211},
    };
    for (const Put& p : tracks) EXPECT_EQ(Konv_Put_Sekz(p.code, p.put), p.section) << int(p.code) << "/" << int(p.put);
    // 46: positions 1..5 are tracks 8, 6, 4, 2, 1.
    const int firsts[5] = {8, 6, 4, 2, 1};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(KonvPorNomPutiVNom(46, i), firsts[i - 1]) << i;
    EXPECT_EQ(Sekziya.Rec(15).f_nom_put, 0);  // the kind-6 entry gives no track number
    EXPECT_EQ(Stanz.Rec(1).f_puti.back().f_vid, 6);
}

TEST_F(BuiltinLine, HaulsAndTheirNeighbours) {
    ASSERT_EQ(Peregon.Count(), 16);
    struct Per { uint8_t ch, n; uint16_t first, last; };
    const Per per[16] = {
        {}, {52, 51, 20, 23}, {51, 50, 28, 31}, {50, 49, 79, 82}, {49, 48, 107, 110},
        {48, 47, 137, 141}, {47, 46, 178, 182}, {46, 45, 218, 221}, {45, 44, 226, 231},
        {44, 43, 241, 245}, {43, 42, 259, 263}, {42, 41, 295, 299}, {53, 46, 325, 350},
        {54, 53, 352, 374}, {85, 41, 246, 252}, {86, 85, 213, 213},
    };
    for (int k = 1; k <= 15; ++k) {
        const TRec_Peregon& p = Peregon.Rec(k);
        EXPECT_EQ(p.f_kod_stanz_ch, per[k].ch) << k;
        EXPECT_EQ(p.f_kod_stanz_n, per[k].n) << k;
        EXPECT_EQ(p.f_sekz_perv, per[k].first) << k;
        EXPECT_EQ(p.f_sekz_posl, per[k].last) << k;
        EXPECT_GT(p.f_vrem_hoda, 0) << k;
        for (unsigned s = per[k].first; s <= per[k].last; ++s) {
            EXPECT_EQ(Sekziya.Rec(s).f_nom_per, k) << s;
            EXPECT_EQ(Sekziya.Rec(s).f_kod_stanz, 0) << s;
        }
        // The first section lies next to the direction-0 station, the last next to the other.
        const uint16_t before = Sekziya.Rec(per[k].first).f_po_napr[0].f_sl_sekz_pr;
        const uint16_t beyond = Sekziya.Rec(per[k].last).f_po_napr[1].f_sl_sekz_pr;
        EXPECT_EQ(Sekziya.Rec(before).f_kod_stanz, per[k].ch) << k;
        EXPECT_EQ(Sekziya.Rec(beyond).f_kod_stanz, per[k].n) << k;
    }
    EXPECT_EQ(Peregon.Rec(12).f_dlina, 250000u);
    EXPECT_EQ(Peregon.Rec(13).f_dlina, 266500u);
}

// Every section the variant-1 code names: station, track, references both ways (switch, group
// or flag number and straight next), signal lamps and length.
struct Sekz {
    uint16_t section;
    uint8_t code, put;
    uint16_t str0, next0, str1, next1, signal0, signal1;
    uint16_t lengthOf;  // dm
};
const Sekz kSections[] = {
    // 52
    {1, 52, 1, 0, 16, 0, 9, 608, 271, 10000},
    {2, 52, 2, 0, 16, 0, 9, 608, 551, 10000},
    {3, 52, 3, 0, 16, 0, 9, 608, 552, 10000},
    {4, 52, 4, 0, 16, 0, 9, 608, 553, 10000},
    {8, 52, 0, 0, 9, 0, 20, 0, 0, 3000},
    {9, 52, 0, 100, 1, 0, 8, 0, 0, 2000},
    {11, 52, 101, 0, 14, 0, 16, 606, 554, 10500},
    {12, 52, 102, 0, 14, 0, 16, 606, 555, 10500},
    {13, 52, 103, 0, 14, 0, 16, 606, 556, 10500},
    {14, 52, 0, 0, 19, 110, 11, 0, 0, 2000},
    {15, 52, 0, 0, 0, 0, 16, 0, 607, 20000},
    {16, 52, 0, 109, 11, 108, 1, 0, 0, 2000},
    {19, 52, 0, 0, 0, 0, 14, 0, 605, 20000},
    {20, 0, 0, 0, 8, 0, 21, 270, 0, 54300},
    // 50
    {31, 0, 0, 0, 30, 0, 71, 0, 288, 54000},
    {50, 50, 0, 0, 71, 111, 72, 0, 0, 2000},
    {51, 50, 0, 112, 72, 0, 78, 0, 0, 2000},
    {71, 50, 0, 0, 31, 0, 50, 0, 0, 3000},
    {78, 50, 0, 0, 51, 0, 79, 0, 0, 3000},
    {79, 0, 0, 0, 78, 0, 80, 289, 0, 54000},
    // 48
    {108, 0, 0, 0, 107, 0, 109, 0, 0, 54000},
    {109, 0, 0, 0, 108, 0, 110, 0, 0, 54000},
    {110, 0, 0, 0, 109, 0, 111, 0, 298, 54000},
    {111, 48, 0, 0, 110, 0, 112, 0, 0, 3000},
    {112, 48, 0, 213, 111, 114, 114, 0, 0, 2000},
    {113, 48, 0, 0, 0, 0, 112, 0, 625, 11000},
    {128, 48, 0, 115, 114, 0, 136, 0, 0, 2000},
    {136, 48, 0, 0, 128, 0, 137, 0, 0, 3000},
    {137, 0, 0, 0, 136, 0, 138, 299, 0, 62100},
    // 46
    {182, 0, 0, 0, 181, 0, 183, 0, 308, 62000},
    {183, 46, 0, 0, 182, 0, 194, 0, 0, 3000},
    {184, 46, 0, 0, 350, 0, 195, 0, 0, 3000},
    {185, 46, 8, 0, 194, 0, 204, 0, 628, 10500},
    {188, 46, 2, 0, 194, 0, 204, 0, 631, 10500},
    {189, 46, 1, 0, 194, 0, 204, 0, 632, 10500},
    {192, 46, 7, 0, 194, 0, 204, 0, 635, 10500},
    {193, 46, 0, 0, 204, 0, 218, 0, 0, 3000},
    {194, 46, 0, 0, 183, 101, 189, 0, 0, 2000},
    {195, 46, 0, 0, 184, 102, 189, 0, 0, 2000},
    {204, 46, 0, 103, 189, 0, 193, 0, 0, 2000},
    {218, 0, 0, 0, 193, 0, 219, 309, 0, 25000},
    // 41
    {246, 0, 0, 0, 216, 0, 247, 666, 0, 9500},
    {252, 0, 0, 0, 251, 0, 253, 0, 346, 10000},
    {253, 41, 0, 0, 252, 0, 254, 0, 0, 4000},
    {254, 41, 0, 0, 253, 116, 303, 0, 0, 3000},
    {299, 0, 0, 0, 298, 0, 300, 0, 344, 17500},
    {300, 41, 0, 0, 299, 0, 309, 0, 0, 3000},
    {301, 41, 101, 0, 309, 0, 310, 0, 610, 10200},
    {302, 41, 103, 0, 309, 0, 310, 0, 610, 10200},
    {303, 41, 104, 0, 309, 0, 310, 0, 610, 10200},
    {304, 41, 102, 0, 309, 0, 313, 0, 612, 10200},
    {305, 41, 107, 0, 309, 0, 313, 0, 612, 10200},
    {306, 41, 108, 0, 309, 0, 313, 0, 612, 10200},
    {307, 41, 110, 0, 309, 0, 313, 0, 612, 10200},
    {308, 41, 111, 0, 309, 0, 313, 0, 612, 10200},
    {309, 41, 0, 0, 300, 104, 303, 0, 0, 3000},
    {310, 41, 0, 105, 303, 0, 311, 0, 0, 2000},
    {311, 41, 0, 0, 310, 0, 312, 611, 0, 3000},
    {312, 41, 0, 0, 311, 0, 0, 613, 0, 20000},
    {313, 41, 0, 106, 304, 0, 0, 0, 0, 20000},
    {314, 41, 0, 0, 310, 0, 0, 0, 0, 20000},
    {315, 41, 112, 0, 309, 0, 313, 0, 612, 10200},
    {316, 41, 113, 0, 309, 0, 313, 0, 612, 10200},
    {317, 41, 0, 0, 310, 0, 0, 611, 0, 20000},
    // 53 and haul 12
    {319, 53, 0, 0, 320, 16, 322, 0, 0, 2000},
    {320, 53, 0, 0, 374, 0, 319, 0, 0, 3000},
    {321, 53, 2, 0, 319, 0, 324, 642, 643, 10500},
    {322, 53, 1, 0, 319, 0, 324, 640, 641, 10500},
    {323, 53, 0, 0, 324, 0, 325, 0, 0, 3000},
    {324, 53, 0, 15, 322, 0, 323, 0, 0, 2000},
    {325, 0, 0, 0, 323, 0, 326, 638, 0, 9600},
    {347, 0, 0, 0, 346, 0, 348, 0, 0, 9600},
    {348, 0, 0, 0, 347, 0, 349, 0, 0, 9600},
    {349, 0, 0, 0, 348, 0, 350, 0, 0, 9800},
    {350, 0, 0, 0, 349, 0, 184, 0, 312, 9800},
    // haul 13 and 54
    {352, 0, 0, 0, 380, 0, 353, 644, 0, 11300},
    {372, 0, 0, 0, 371, 0, 373, 0, 0, 11600},
    {373, 0, 0, 0, 372, 0, 374, 0, 0, 11600},
    {374, 0, 0, 0, 373, 0, 320, 0, 639, 11600},
    {232, 54, 0, 0, 0, 0, 233, 0, 0, 20000},
    {233, 54, 0, 0, 232, 0, 234, 0, 645, 3000},
    {234, 54, 0, 0, 233, 0, 235, 0, 0, 1500},
    {235, 54, 0, 0, 234, 19, 375, 0, 0, 1000},
    {236, 54, 0, 0, 235, 20, 376, 0, 0, 1000},
    {375, 54, 1, 0, 235, 0, 379, 646, 647, 12500},
    {376, 54, 2, 0, 236, 0, 378, 648, 649, 10500},
    {377, 54, 3, 0, 236, 0, 378, 650, 651, 10500},
    {378, 54, 0, 18, 376, 0, 379, 0, 0, 1000},
    {379, 54, 0, 17, 375, 0, 380, 0, 0, 1000},
    {380, 54, 0, 0, 379, 0, 352, 0, 0, 3000},
    // 85, 86 and haul 15
    {201, 86, 2, 0, 202, 0, 212, 656, 657, 11000},
    {202, 86, 0, 0, 0, 117, 210, 0, 0, 4000},
    {210, 86, 1, 0, 202, 0, 212, 654, 655, 11000},
    {211, 86, 3, 0, 202, 0, 212, 658, 659, 11000},
    {212, 86, 0, 118, 210, 0, 213, 0, 0, 4000},
    {213, 0, 0, 0, 212, 0, 214, 690, 687, 30000},
    {214, 85, 0, 0, 213, 0, 215, 0, 0, 3000},
    {215, 85, 1, 0, 214, 0, 216, 652, 653, 11000},
    {216, 85, 0, 0, 215, 0, 246, 0, 0, 3000},
};

TEST_F(BuiltinLine, NamedSections) {
    for (const Sekz& e : kSections) {
        const TRec_Sekziya& s = Sekziya.Rec(e.section);
        SCOPED_TRACE(e.section);
        EXPECT_EQ(s.f_kod_stanz, e.code);
        EXPECT_EQ(s.f_nom_put, e.put);
        EXPECT_EQ(s.f_po_napr[0].f_str, e.str0);
        EXPECT_EQ(s.f_po_napr[0].f_sl_sekz_pr, e.next0);
        EXPECT_EQ(s.f_po_napr[1].f_str, e.str1);
        EXPECT_EQ(s.f_po_napr[1].f_sl_sekz_pr, e.next1);
        EXPECT_EQ(s.f_po_napr[0].f_lamp_svet, e.signal0);
        EXPECT_EQ(s.f_po_napr[1].f_lamp_svet, e.signal1);
        EXPECT_EQ(s.f_dlina_pr, e.lengthOf);
    }
    // The flag of 48 leads to the siding when set; the reserved lamps are no signals.
    EXPECT_EQ(Sekziya.Rec(112).f_po_napr[0].f_sl_sekz_nab, 113);
    for (int i = 1; i < Sekziya.Count(); ++i)
        for (const SectionDirection& n : Sekziya.Rec(i).f_po_napr)
            for (uint16_t l : {281, 283, 338, 340}) EXPECT_NE(n.f_lamp_svet, l) << i;
}

// Every reference to a group or flag names a position below 19, and every group's straight
// next is a receiving track of the group's station.
TEST_F(BuiltinLine, GroupReferences) {
    std::vector<int> groups;
    for (int i = 1; i < Sekziya.Count(); ++i)
        for (const SectionDirection& n : Sekziya.Rec(i).f_po_napr) {
            if (n.f_str < 100) continue;
            EXPECT_LT(n.f_str % 100, 19) << i;
            if (n.f_str >= 200) continue;
            groups.push_back(n.f_str % 100);
            const TRec_Sekziya& p = Sekziya.Rec(n.f_sl_sekz_pr);
            EXPECT_EQ(p.f_kod_stanz, Sekziya.Rec(i).f_kod_stanz) << i;
            EXPECT_NE(p.f_nom_put, 0) << i;
        }
    std::sort(groups.begin(), groups.end());
    // Every position once, but 7 (the program's own selector at 310) and the flag 13.
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18};
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(Sekziya.Rec(112).f_po_napr[0].f_str, 213);
}

TEST_F(BuiltinLine, ThroatRecords) {
    struct ThroatCase { uint8_t code, direction, per, min, max; };
    const ThroatCase throats[16] = {
        {52, 4, 0, 0, 0}, {52, 6, 0, 0, 0}, {52, 1, 1, 0, 0}, {50, 0, 2, 0, 0},
        {50, 1, 3, 0, 0}, {48, 0, 4, 0, 0}, {48, 1, 5, 0, 0}, {46, 2, 6, 47, 52},
        {46, 0, 12, 53, 84}, {46, 1, 7, 0, 0}, {41, 2, 14, 85, 86}, {41, 0, 11, 42, 84},
        {41, 1, 0, 0, 0}, {85, 1, 14, 0, 0}, {85, 0, 15, 0, 0}, {86, 1, 15, 0, 0},
    };
    ASSERT_EQ(Gorl_Stanz.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const TRec_Gorl_Stanz& r = Gorl_Stanz[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.f_kod_stanz, throats[i].code);
        EXPECT_EQ(r.f_napr, throats[i].direction);
        EXPECT_EQ(r.f_nom_per, throats[i].per);
        EXPECT_EQ(r.f_stanz_min, throats[i].min);
        EXPECT_EQ(r.f_stanz_max, throats[i].max);
        // A throat's haul touches its station.
        if (r.f_nom_per) {
            const TRec_Peregon& p = Peregon.Rec(r.f_nom_per);
            EXPECT_TRUE(p.f_kod_stanz_ch == r.f_kod_stanz || p.f_kod_stanz_n == r.f_kod_stanz);
        }
    }
}

TEST_F(BuiltinLine, QueuesAndPairedGroups) {
    const uint8_t station[6] = {52, 52, 41, 41, 48, 54};
    ASSERT_EQ(Podhod_Form.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Podhod_Form[i].f_kod_stanz, station[i]) << i;
    EXPECT_EQ(Podhod_Form[3].f_napr, 2);
    EXPECT_EQ(Podhod_Form[5].f_napr, 1);

    ASSERT_EQ(Spar_Gr_Str.size(), 2u);
    struct HaulPair { uint8_t code; uint16_t s1, s2; uint8_t gr1, gr2, per1, per2; };
    const HaulPair pairs[2] = {{46, 194, 195, 1, 2, 6, 12}, {41, 254, 309, 16, 4, 14, 11}};
    for (size_t i = 0; i < 2; ++i) {
        const TRec_Data_Spar_Gr_Str& r = Spar_Gr_Str[i];
        EXPECT_EQ(r.f_kod_stanz, pairs[i].code);
        EXPECT_EQ(r.f_napr, 0);
        EXPECT_EQ(r.f_sekz1, pairs[i].s1);
        EXPECT_EQ(r.f_sekz2, pairs[i].s2);
        EXPECT_EQ(r.f_gr1, pairs[i].gr1);
        EXPECT_EQ(r.f_gr2, pairs[i].gr2);
        EXPECT_EQ(r.f_per1, pairs[i].per1);
        EXPECT_EQ(r.f_per2, pairs[i].per2);
    }
}

TEST_F(BuiltinLine, Switches) {
    // 1..14 on the trainee's stations with their three lamps; 15..20 on the branch stations
    // as bare entries.
    const uint16_t section[21] = {0,   24,  27,  83,  86,  142, 145, 222, 225, 237, 240,
                               255, 258, 264, 267, 324, 319, 379, 378, 235, 236};
    for (int n = 1; n <= 20; ++n) {
        const TRec_Strelka& s = Strelka.Rec(n);
        ASSERT_EQ(s.f_sekz.size(), 1u) << n;
        EXPECT_EQ(s.f_sekz[0].f_sekz, section[n]) << n;
        const size_t lamp = n <= 14 ? 1u : 0u;
        EXPECT_EQ(s.f_sekz[0].f_lamp_obsh.size(), lamp) << n;
        EXPECT_EQ(s.f_sekz[0].f_lamp_minus.size(), lamp) << n;
        EXPECT_EQ(Strelka.VichNomStr(section[n]), n);
    }
}

TEST_F(BuiltinLine, TimetablePlanAndNames) {
    // Plan: 10 values a record, queues below 6, never queue 4.
    size_t p = Nach_Data_Plan_Form;
    int zap = 0;
    while (NumberAt(p) != 65535) {
        EXPECT_LT(NumberAt(p + 2), 6);
        EXPECT_NE(NumberAt(p + 2), 4);
        EXPECT_EQ(NumberAt(p + 9), 0);
        p += 10;
        ++zap;
    }
    EXPECT_EQ(zap, 6);
    EXPECT_EQ(NumberAt(Nach_Data_Num_Poezd), 2202);
    // Names of every code a message shows.
    auto name = [](int code) { return LineAt(static_cast<size_t>(Nach_DataS_Stanz_Name) + code - 1); };
    EXPECT_EQ(name(52), "Нижневартовск(/у/е/а)-I");
    EXPECT_EQ(name(41), "Сургут(/у/е/а)");
    EXPECT_EQ(name(53), "Ингуягун(/у/е/а)");
    EXPECT_EQ(name(54), "Покачевск(ий/ому/ом/ого)");
    EXPECT_EQ(name(85), "Черн(ый/ому/ом/ого) Мыс(/у/е/а)");
    EXPECT_EQ(name(86), "Сургут-Порт(/у/е/а)");
    EXPECT_EQ(name(46), "Ульт-Ягун(/у/е/а)");
    for (int code : {28, 61, 70, 74, 75, 80, 84, 100}) EXPECT_NE(name(code), "-") << code;
    EXPECT_EQ(LineAt(0), "НИЖНЕВАРТОВСК-I");
    EXPECT_EQ(LineAt(Nach_DataS_RP_Name_Manip), "Н-ВАРТ-I");
}

// A train ends its run at 41 or 52 through the fixed exit, which comes only once its required
// stop there has been stood: a freight train must have a stop at both ends, or a freight train
// received there stands on its track for good.
TEST_F(BuiltinLine, FreightTrainsStandAtBothEndsOfTheLine) {
    for (uint8_t code : {41, 52}) {
        EXPECT_GT(VichVremStoyanki(code, 1, 3001, 0), 0) << int(code);
        EXPECT_GT(VichVremStoyanki(code, 1, 3002, 0), 0) << int(code);
    }
}

// The kilometre posts the code hard-wires, computed from the section lengths: walking the
// straight references in direction 0 from the end of 41's tracks, every place where the code
// checks or sets a coordinate must come out at its value.
TEST_F(BuiltinLine, CoordinateAnchorsFromTheLengths) {
    auto lengthOf = [](uint16_t s) { return int64_t(Sekziya.Rec(s).f_dlina_pr); };
    auto sled = [](uint16_t s) { return Sekziya.Rec(s).f_po_napr[0].f_sl_sekz_pr; };
    // Every track of 41 runs from 6977800 to 6988000 (the check in direction 1 and the forming
    // of 317 and 312 from the end of 303).
    for (const TRec_Data_Put& t : Stanz.Rec(12).f_puti) EXPECT_EQ(6977800 + lengthOf(t.f_sekz), 6988000) << t.f_sekz;
    // Main line: 41 to 52, past 48's throat at 8211000 and 46's tracks.
    std::map<uint16_t, int64_t> end1;  // coordinate of a section's direction-1 end
    int64_t k = 6988000;
    uint16_t s = 303;
    for (int shag = 0; shag < 200 && s != 1; ++shag) {
        s = sled(s);
        ASSERT_NE(s, 0);
        end1[s] = k;
        k += lengthOf(s);
    }
    ASSERT_EQ(s, 1);
    EXPECT_EQ(end1[1], 9131000);          // forming at 52 and the check on its south tracks
    EXPECT_EQ(end1[1] + lengthOf(1), 9141000);
    EXPECT_EQ(end1[111], 8211000);        // forming on 113 at the end of 112
    EXPECT_EQ(Sekziya.Rec(113).f_po_napr[1].f_sl_sekz_pr, 112);
    // Each station's stopping points lie on the track the walk passes, even trains stopping
    // before its direction-0 end and odd ones after its direction-1 end, and more than 5 km
    // from the next station's, so that a train never takes a farther station's point first.
    end1[303] = 6977800;
    int64_t previousEven = -1;
    for (int i = 1; i <= 12; ++i) {
        const TRec_Stanz& st = Stanz.Rec(i);
        SCOPED_TRACE(int(st.f_kod));
        uint16_t put = 0;
        for (const auto& [section, k1] : end1)
            if (Sekziya.Rec(section).f_kod_stanz == st.f_kod && Sekziya.Rec(section).f_nom_put != 0) put = section;
        ASSERT_NE(put, 0);
        const int64_t k1 = end1[put], k0 = k1 + lengthOf(put);
        const int64_t ch = 10 * int64_t(st.f_ost_ch), n = 10 * int64_t(st.f_ost_n);
        EXPECT_GT(ch, k1);
        EXPECT_LT(ch, k0);
        EXPECT_GT(n, k1);
        EXPECT_LT(n, k0);
        EXPECT_LT(n, ch);
        if (previousEven >= 0) {
            EXPECT_GT(previousEven - ch, 50000);
        }
        previousEven = ch;
    }
    // 46: the branch side of its throat reaches 184/350 at 7560000 = branch 0, as long as the
    // main side.
    ASSERT_TRUE(end1.count(189));
    const int64_t k46 = end1[189] + lengthOf(189);
    EXPECT_EQ(lengthOf(194), lengthOf(195));
    EXPECT_EQ(k46 + lengthOf(195) + lengthOf(184), 7560000);
    // Branch 46 - 53 - 54 from 0 at the end of 350 to 559000 at 233/232.
    k = 0;
    s = 184;
    for (int shag = 0; shag < 200 && s != 232; ++shag) {
        s = s == 184 ? 350 : sled(s);
        ASSERT_NE(s, 0);
        if (s != 232) k += lengthOf(s);
    }
    EXPECT_EQ(k, 559000);
    EXPECT_EQ(lengthOf(321), lengthOf(322));
    EXPECT_EQ(lengthOf(375), lengthOf(378) + lengthOf(376) + lengthOf(236));
    EXPECT_EQ(lengthOf(376), lengthOf(377));
    // River port: 7000000 = river-port 0 inside 252, far enough from both ends; 115500 at the
    // end of 212 where 201 begins.
    const int64_t k252 = 6988000 + lengthOf(254) + lengthOf(253);
    EXPECT_GE(7000000 - k252, 278);
    EXPECT_GE(k252 + lengthOf(252) - 7000000, 278);
    k = k252 + lengthOf(252) - 7000000;
    s = 252;
    for (uint16_t ozh : {251, 250, 249, 248, 247, 246, 216, 215, 214, 213, 212}) {
        EXPECT_EQ(sled(s), ozh) << s;
        s = ozh;
        k += lengthOf(s);
    }
    EXPECT_EQ(k, 115500);
    EXPECT_EQ(Sekziya.Rec(201).f_po_napr[1].f_sl_sekz_pr, 212);
}

// Speeds the formation and the speed model rely on: trains start on 232 at 55 km/h and on 312
// at 35 km/h; no limit above 91 km/h anywhere.
TEST_F(BuiltinLine, SpeedsOfTheFormingSections) {
    for (uint16_t s : {232, 233}) {
        EXPECT_GE(Sekziya.Rec(s).f_skor_pr, 60) << s;
        EXPECT_GE(Sekziya.Rec(s).f_skor_pr_gruz, 60) << s;
    }
    for (uint16_t s : {311, 312}) {
        EXPECT_GE(Sekziya.Rec(s).f_skor_pr, 40) << s;
        EXPECT_GE(Sekziya.Rec(s).f_skor_pr_gruz, 40) << s;
    }
    for (int i = 1; i < Sekziya.Count(); ++i) {
        const TRec_Sekziya& r = Sekziya.Rec(i);
        EXPECT_LE(r.f_skor_pr, 91) << i;
        EXPECT_LE(r.f_skor_pr_gruz, 91) << i;
        EXPECT_LE(r.f_skor_nab, 91) << i;
    }
}

// The lamp block starts after the twelve plates; the haul block holds the fifteen hauls in order.
TEST_F(BuiltinLine, LampAndHaulBlocks) {
    EXPECT_EQ(NumberAt(Nach_Data_Graph_Lamp), 96);
    EXPECT_EQ(NumberAt(Nach_Data_Graph_Lamp + 1), 595);
    int k = 0;
    for (size_t r = Nach_Data_Graph_Peregon; NumberAt(r) != 65535; r += 12) {
        if (NumberAt(r + 11) == 0) continue;
        ++k;
        ASSERT_LE(k, 15);
        EXPECT_EQ(NumberAt(r + 11), Peregon.Rec(k).f_sekz_perv) << k;
        EXPECT_EQ(NumberAt(r + 10) - NumberAt(r + 9), Peregon.Rec(k).f_sekz_posl - Peregon.Rec(k).f_sekz_perv) << k;
    }
    EXPECT_EQ(k, 15);
    // Hauls 1..11 are drawn from station k to station k + 1.
    size_t r = Nach_Data_Graph_Peregon;
    for (int h = 1; h <= 11; ++h, r += 12) {
        EXPECT_EQ(NumberAt(r), h);
        EXPECT_EQ(NumberAt(r + 1), h + 1);
    }
}

// Report groups and pages of the queues (the approach reports list queues 3 and 5).
TEST_F(BuiltinLine, QueuePages) {
    const uint8_t direction[6] = {0, 0, 0, 2, 0, 1}, str[6] = {1, 1, 2, 2, 0, 3};
    ASSERT_EQ(Podhod_Form.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Podhod_Form[i].f_napr, direction[i]) << i;
        EXPECT_EQ(Podhod_Form[i].f_stranica, str[i]) << i;
    }
}

// The routes of 53 and 54 that the automatic duty officers set by their keys.
TEST_F(BuiltinLine, BranchStationRoutes) {
    struct M { uint8_t k1, k2; uint16_t s1, s2; std::vector<uint8_t> str; };
    auto check = [](const TRec_Stanz& st, const std::vector<M>& expected) {
        ASSERT_EQ(st.f_marsh_p.size(), expected.size()) << int(st.f_kod);
        for (const M& m : expected) {
            auto it = std::find_if(st.f_marsh_p.begin(), st.f_marsh_p.end(), [&](const TRec_Marshr& r) {
                return r.f_kl_nach == m.k1 && r.f_kl_kon == m.k2;
            });
            ASSERT_NE(it, st.f_marsh_p.end()) << int(st.f_kod) << " " << int(m.k1) << "-" << int(m.k2);
            EXPECT_EQ(it->f_sekz_nach, m.s1) << int(m.k1) << "-" << int(m.k2);
            EXPECT_EQ(it->f_sekz_kon, m.s2) << int(m.k1) << "-" << int(m.k2);
            std::vector<uint8_t> b;
            for (uint8_t x : it->f_strelki)
                if (x != 0) b.push_back(x);
            EXPECT_EQ(b, m.str) << int(m.k1) << "-" << int(m.k2);
            EXPECT_EQ(it->f_lamp_nach, 0);
            EXPECT_EQ(it->f_lamp_kon, 0);
        }
    };
    check(*VichStanz(53), {{11, 21, 374, 322, {16}}, {11, 22, 374, 321, {116}}, {21, 11, 322, 374, {16}},
                          {22, 11, 321, 374, {116}}, {31, 41, 322, 325, {15}}, {32, 41, 321, 325, {115}},
                          {41, 31, 325, 322, {15}}, {41, 32, 325, 321, {115}}});
    check(*VichStanz(54), {{11, 21, 233, 375, {19}}, {11, 22, 233, 376, {119, 20}}, {11, 23, 233, 377, {119, 120}},
                          {21, 11, 375, 232, {19}}, {22, 11, 376, 232, {119, 20}}, {23, 11, 377, 232, {119, 120}},
                          {31, 41, 375, 352, {17}}, {32, 41, 376, 352, {117, 18}}, {33, 41, 377, 352, {117, 118}},
                          {41, 31, 352, 375, {17}}, {41, 32, 352, 376, {117, 18}}, {41, 33, 352, 377, {117, 118}}});
}

TEST(BuiltinLineFiles, SoundsAndVoicesArePresent) {
    for (const char* f : {"Kavo.bmp", "Sound/Ring.wav", "Sound/Msg.wav", "Sound/Err.wav"})
        EXPECT_TRUE(fs::exists(kBuiltin / f)) << f;
    for (int code : {52, 50, 48, 46, 41})
        for (const char* kto : {"woman", "man"})
            for (int k = 1; k <= 3; ++k) {
                const fs::path f = kBuiltin / "Sound" / std::to_string(code) / kto /
                                   ("disp" + std::to_string(k) + ".wav");
                EXPECT_GT(fs::exists(f) ? fs::file_size(f) : 0u, 1000u) << f;
            }
}

TEST(BuiltinLineFiles, GeneratorWritesTheCommittedFiles) {
    test::CheckGenerator("builtin");
}

}  // namespace
}  // namespace dnc
