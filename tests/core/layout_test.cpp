/*
 * Fills the global lists by hand, without a data file, and checks the lookups that work on them:
 * stations by code, tracks by number or place, switches by section, grouped tracks and busy
 * tracks. The lists start with an empty item at 0, so a result of 0 can mean "not found". Wrong
 * input to some lookups shows up as a recorded message box, which is why the fixture installs a
 * recorder before each test and removes it afterwards.
 */
#include "core/layout.h"

#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/program.h"
#include "core/clock.h"
#include "platform/messages.h"
#include "support/internal_errors.h"
#include "support/temp_dir.h"

namespace dnc {
namespace {

class LayoutTest : public ::testing::Test {
protected:
    platform::ScriptedMessages msgs;
    test::TempDir dir;  // the internal errors write their dump here
    void SetUp() override {
        ResetModel();
        platform::setMessages(&msgs);
    }
    // The recorder is taken out first, since msgs is destroyed together with the fixture and the
    // global must not keep pointing to it.
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
    // Adds a station whose tracks get the given numbers in the given order; their sections stay 0
    // until a test sets them.
    static TRec_Stanz& addStation(TStanz& list, uint8_t code, std::vector<uint8_t> tracks) {
        TRec_Stanz& s = list.Add();
        s.f_kod = code;
        for (uint8_t p : tracks) s.f_puti.push_back(TRec_Data_Put{0, 0, 0, p, 0});
        return s;
    }
};

TEST_F(LayoutTest, GetItemChecksItsRange) {
    Sekziya.AddEmpty();
    Sekziya.Add();
    // The placeholder is inside the range and gives null, whereas Rec(0) throws because it has no
    // record to return. Index 2 is one past the last item.
    EXPECT_EQ(Sekziya.GetItem(0), nullptr);
    EXPECT_NE(Sekziya.GetItem(1), nullptr);
    EXPECT_THROW(Sekziya.GetItem(2), EListError);
    EXPECT_THROW(Sekziya.GetItem(-1), EListError);
    EXPECT_THROW(Sekziya.Rec(0), EListError);
}

TEST_F(LayoutTest, StationByCodeWithVariantOneMapping) {
    Stanz.AddEmpty();
    // Codes 41 to 52 land at places 1 to 12, so code 42 is found at 2.
    for (uint8_t k = 1; k <= 12; ++k) addStation(Stanz, static_cast<uint8_t>(40 + k), {});
    Stanz2 = std::make_unique<TStanz>();
    Stanz2->AddEmpty();
    TRec_Stanz& a = addStation(*Stanz2, 54, {});
    TRec_Stanz& b = addStation(*Stanz2, 54, {});
    (void)a;
    Var_Dannyh = 0;
    EXPECT_EQ(VichIndStanz(42), 2);
    EXPECT_EQ(VichIndStanz(54), 0);
    EXPECT_EQ(VichStanz(54), nullptr);  // index 0 is the empty item
    Var_Dannyh = 1;
    // Places in the second list count on from the first: 12 stations plus place 2 make 14. Both
    // entries have code 54, and the later one wins.
    EXPECT_EQ(VichIndStanz(54), 14);
    EXPECT_EQ(VichStanz(54), &b);       // the last match of the second list
    EXPECT_EQ(VichStanz(99), nullptr);
}

TEST_F(LayoutTest, TrackConversions) {
    Stanz.AddEmpty();
    TRec_Stanz& s = addStation(Stanz, 7, {3, 1, 5});
    s.f_puti[1].f_sekz = 12;
    // The track numbers are 3, 1, 5, so number 1 stands at place 2 and place 3 holds number 5.
    // Number 4 does not occur and gives 0 without a message.
    EXPECT_EQ(KonvNomPutiVPorNom(7, 1), 2);
    EXPECT_EQ(KonvNomPutiVPorNom(7, 4), 0);
    EXPECT_EQ(KonvNomPutiVPorNom(7, 0), 0);
    EXPECT_EQ(KonvPorNomPutiVNom(7, 3), 5);
    EXPECT_EQ(KonvPorNomPutiVNom(7, 4), 0);  // one past the end
    EXPECT_EQ(Konv_Put_Sekz(7, 1), 12);
    EXPECT_EQ(Konv_Put_Sekz(7, 9), 0);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(LayoutTest, TrackConversionsReportCodeZero) {
    EXPECT_EQ(KonvNomPutiVPorNom(0, 1), 0);
    EXPECT_EQ(KonvPorNomPutiVNom(0, 1), 0);
    // Here the track number 0 is what gets reported; an unknown track of a known station gave 0
    // silently above.
    EXPECT_EQ(Konv_Put_Sekz(5, 0), 0);
    const std::vector<std::string> reported = test::InternalErrors(msgs);
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], "п/п KonvNomPutiVPorNom - неверные данные на входе.");
    EXPECT_EQ(reported[2], "п/п Konv_Put_Sekz - неверные данные на входе.");
}

TEST_F(LayoutTest, SwitchOfSection) {
    Strelka.AddEmpty();
    for (int i = 0; i < 3; ++i) Strelka.Add();
    // Switch 3 receives the section first, yet the answer is 2: the search goes by switch number,
    // not by the order of filling.
    Strelka.Rec(3).f_sekz.push_back({0x20, 0, {}, {}, {}});
    Strelka.Rec(2).f_sekz.push_back({0x20, 0, {}, {}, {}});
    Timer1_Enabled = true;
    EXPECT_EQ(Strelka.VichNomStr(0x20), 2);
    EXPECT_TRUE(Timer1_Enabled);
    EXPECT_EQ(Strelka.VichNomStr(0x12A), 0);
    EXPECT_FALSE(Timer1_Enabled);  // the data error stops the clock
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка!");
    EXPECT_EQ(msgs.last().box.text, "п/п Strelka.VichNomStr - секция 012AH не относится к стрелке");
}

TEST_F(LayoutTest, GroupedTracks) {
    Stanz.AddEmpty();
    addStation(Stanz, 9, {1, 2, 3, 4, 5});
    TRec_Data_Spar_Gr_Str sp;
    sp.f_kod_stanz = 9;
    sp.f_napr = 0;
    // The pair is written with the larger number first and still covers tracks 2 to 3.
    sp.f_pary_put = {{3, 2}};  // tracks 2..3 form one group
    Spar_Gr_Str.push_back(sp);
    EXPECT_EQ(VichSosedPut(9, 0, 2, 2, 0), 0);
    EXPECT_EQ(VichSosedPut(9, 0, 2, 3, 0), 0);
    EXPECT_EQ(VichSosedPut(9, 0, 1, 3, 0), 1);
    EXPECT_EQ(VichSosedPut(9, 1, 2, 3, 0), 1);  // the pair is for the other direction
    EXPECT_EQ(VichSosedPut(9, 0, 2, 3, 1), 4);  // next track after the group
    EXPECT_EQ(VichSosedPut(9, 0, 5, 3, 1), 0);  // beyond the list
    EXPECT_EQ(VichSosedPut(9, 0, 1, 3, 2), 1);  // track before the group
    EXPECT_EQ(VichSosedPut(9, 0, 0, 4, 1), 4);
    // When one of the two tracks is 0, the other one comes back, as in this call and the one
    // before it.
    EXPECT_EQ(VichSosedPut(9, 0, 2, 0, 2), 2);
}

TEST_F(LayoutTest, BusyTracksCountOnlyTrainMovesInTheDirection) {
    Sekziya.AddEmpty();
    for (int i = 0; i < 4; ++i) Sekziya.Add();
    Stanz.AddEmpty();
    TRec_Stanz& s = addStation(Stanz, 3, {1, 2, 3, 4});
    for (int i = 0; i < 4; ++i) s.f_puti[i].f_sekz = static_cast<uint16_t>(i + 1);
    Sekziya.Rec(1).f_sost = SectionState::Occupied;
    Sekziya.Rec(2).f_sost = SectionState::Locked;
    Sekziya.Rec(2).f_napr_sost = 1;
    Sekziya.Rec(3).f_sost = SectionState::Occupied;
    Sekziya.Rec(3).f_manevr = 1;
    // Section 1 is occupied in direction 0 and section 2 locked in direction 1, so each direction
    // counts one. Section 3 is occupied by shunting and section 4 is free, so neither counts.
    EXPECT_EQ(s.KolZanSekz(0), 1);
    EXPECT_EQ(s.KolZanSekz(1), 1);
}

}  // namespace
}  // namespace dnc
