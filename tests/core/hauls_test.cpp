/*
 * Checks how a haul between two stations is taken, turned, rung for and tested for occupancy.
 * Zad_Perev_Blokir only records a request in the haul; the clock's bodies carry it out later,
 * which is why most tests make a request, run a number of bodies and then look at f_napr. The bell
 * is likewise driven by bodies, from the state of the haul's last section, the signal there and
 * the section ahead. The occupancy checks read section states and train heads directly. All tests
 * share the global lists that the fixture builds anew.
 */
#include "core/poezd.h"
#include "core/hauls.h"

#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/lamps.h"
#include "core/program.h"
#include "core/topology.h"
#include "platform/messages.h"
#include "support/internal_errors.h"
#include "support/temp_dir.h"
#include "platform/system.h"
#include "support/model_builder.h"

namespace dnc {
namespace {

class HaulTest : public test::BoxedModelTest {
protected:
    platform::RecordingSound sound;
    void SetUp() override {
        test::BoxedModelTest::SetUp();
        platform::setSound(&sound);
        sound.devices = 1;
        // Station 1 (1, 2), haul 1 (3, 4), station 2 (5, 6).
        test::NewModel(6, 20, 0, 1, 2);
        test::Chain(1, 6);
        // Lamp 12 is the haul's arrow for direction 0 and lamp 14 the one for direction 1; the
        // arrow checks below rest on this.
        test::Haul1(1, 3, 4, 10, 12, 14);
    }
    // The train list is emptied and the sound hook removed while the fixture's sound object still
    // exists.
    void TearDown() override {
        Poezd.Clear();
        platform::setSound(nullptr);
        test::BoxedModelTest::TearDown();
    }
    static TRec_Peregon& P() { return Peregon.Rec(1); }
    // Calls the body directly, past the timer's pacing, so no tick source is needed. Ten bodies
    // are one second of model time.
    static void Bodies(int n) {
        for (int i = 0; i < n; ++i) TickBody();
    }
};

// The last argument selects the operation: 0 takes the haul, 1 withdraws the requested turn but
// leaves the haul taken, 2 releases it, and 4 asks whether it could be taken.
TEST_F(HaulTest, TakeReleaseAndTests) {
    P().f_napr = 1;
    Sek_Des = 7;
    EXPECT_TRUE(Zad_Perev_Blokir(1, 1, 4));
    EXPECT_TRUE(Zad_Perev_Blokir(1, 0, 0));
    EXPECT_EQ(P().f_zanyat, 1);
    // Holds the wanted direction, 0 or 1; the value 2 means that no turn is requested.
    EXPECT_EQ(P().f_napr_zad, 0);
    EXPECT_EQ(P().f_vrem_smen, 3);
    // The stamp is the tenth at which the request was made, so the countdown moves once a second,
    // whenever Sek_Des is 7 again.
    EXPECT_EQ(P().f_metka_smen, 7);
    EXPECT_FALSE(Zad_Perev_Blokir(1, 1, 0));
    EXPECT_FALSE(Zad_Perev_Blokir(1, 1, 4));
    EXPECT_TRUE(Zad_Perev_Blokir(1, 1, 3));
    EXPECT_FALSE(Zad_Perev_Blokir(1, 0, 3));
    EXPECT_TRUE(Zad_Perev_Blokir(1, 0, 1));
    EXPECT_EQ(P().f_napr_zad, 2);
    EXPECT_EQ(P().f_vrem_smen, 0);
    EXPECT_FALSE(Zad_Perev_Blokir(1, 0, 4));  // still taken
    EXPECT_TRUE(Zad_Perev_Blokir(1, 0, 2));
    EXPECT_TRUE(Zad_Perev_Blokir(1, 0, 4));
    // Taking along the haul's own direction asks for no change.
    EXPECT_TRUE(Zad_Perev_Blokir(1, 1, 0));
    EXPECT_EQ(P().f_napr_zad, 2);
    // Haul 255 is accepted without a report, unlike the other numbers outside the list.
    EXPECT_TRUE(Zad_Perev_Blokir(255, 0, 0));
    EXPECT_TRUE(internalErrors().empty());
    // A haul 0, a haul past the list, a direction 2 and an operation 5 each give one report and
    // still return true.
    for (auto [h, d, op] : {std::tuple{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, 0, 5}})
        EXPECT_TRUE(Zad_Perev_Blokir(uint8_t(h), uint8_t(d), uint8_t(op)));
    EXPECT_EQ(internalErrors().size(), 4u);
    EXPECT_EQ(internalErrors()[0], "п/п Zad_Perev_Blokir - неверные данные на входе.");
}

TEST_F(HaulTest, FreeHaulTurnsFourSecondsAfterTheRequest) {
    P().f_napr = 1;
    Sek_Des = 3;
    ASSERT_TRUE(Zad_Perev_Blokir(1, 0, 0));
    int n = 0;
    // The request is stamped at tenth 3, which comes round at bodies 10, 20, 30 and 40; the turn
    // falls on the fourth. The limit of 200 ends the loop if it never comes.
    while (P().f_napr == 1 && n < 200) {
        TickBody();
        ++n;
    }
    EXPECT_EQ(n, 40);
    EXPECT_EQ(Sek_Des, 3);
    EXPECT_EQ(P().f_napr_zad, 2);
    EXPECT_EQ(P().f_metka_smen, 0);
}

TEST_F(HaulTest, TurnWaitsUntilTheHaulIsFree) {
    P().f_napr = 1;
    ASSERT_TRUE(Zad_Perev_Blokir(1, 0, 0));
    Sekziya.Rec(4).f_sost = SectionState::Occupied;
    // Ten seconds pass with the count held at 3. As these are whole seconds, the stamped tenth is
    // again ten bodies away, and the full 40 bodies are needed once the section is free.
    Bodies(100);
    EXPECT_EQ(P().f_napr, 1);
    EXPECT_EQ(P().f_vrem_smen, 3);
    EXPECT_FALSE(Zad_Perev_Blokir(2 - 1, 1, 0));  // a second departure is refused meanwhile
    Sekziya.Rec(4).f_sost = SectionState::Free;
    Bodies(39);
    EXPECT_EQ(P().f_napr, 1);
    Bodies(1);
    EXPECT_EQ(P().f_napr, 0);
}

TEST_F(HaulTest, TurnRepaintsTheHighlightedArrows) {
    Stanz.Rec(1).f_peregony.push_back({1, 0});
    Tek_Stanz = 1;
    PodsvetStanz(2, 1);
    EXPECT_EQ(Lamp.Rec(12).f_zvet, 2);
    ASSERT_TRUE(Zad_Perev_Blokir(1, 1, 0));
    // The turn itself must move the light from lamp 12 to lamp 14; PodsvetStanz is not called
    // again.
    Bodies(40);
    EXPECT_EQ(P().f_napr, 1);
    EXPECT_EQ(Lamp.Rec(12).f_zvet, 0);
    EXPECT_EQ(Lamp.Rec(14).f_zvet, 2);
    EXPECT_EQ(Podsvet, 1);
}

// A train at the closed signal at the end of the haul: section 4, signal lamp 16 toward 5.
TEST_F(HaulTest, BellRingsAtOnceThenEveryMinute) {
    P().f_napr = 0;
    P().f_sekz_perv = 4;
    P().f_sekz_posl = 4;
    Sekziya.Rec(4).f_po_napr[0].f_lamp_svet = 16;
    Sekziya.Rec(4).f_sost = SectionState::Occupied;
    std::vector<int> when;
    for (int t = 0; t < 1300; ++t) {
        size_t before = sound.played.size();
        TickBody();
        if (sound.played.size() != before) when.push_back(t);
    }
    // A ring sets the count to 60 seconds, which is 600 bodies, and the next ring comes one body
    // after them. A fourth would fall at 1803, beyond the loop.
    EXPECT_EQ(when, (std::vector<int>{0, 601, 1202}));
    EXPECT_EQ(sound.played.front(), "Sound\\Ring.wav");
    // The signal opens: the bell stops and forgets its count.
    UstZvetLamp(16, 3);
    Bodies(1);
    EXPECT_EQ(P().f_vrem_zvon, 0);
    EXPECT_EQ(P().f_metka_zvon, 0);
    Bodies(1300);
    EXPECT_EQ(sound.played.size(), 3u);
    // Without a wave device the bell is silent but still counts.
    UstZvetLamp(16, 0);
    sound.devices = 0;
    Bodies(1);
    EXPECT_EQ(sound.played.size(), 3u);
    EXPECT_EQ(P().f_vrem_zvon, 60);
}

TEST_F(HaulTest, NoBellWhenTheSectionAheadIsOccupiedOrThereIsNoSignal) {
    P().f_sekz_perv = 4;
    P().f_sekz_posl = 4;
    Sekziya.Rec(4).f_sost = SectionState::Occupied;
    Bodies(20);
    EXPECT_TRUE(sound.played.empty());  // no signal
    Sekziya.Rec(4).f_po_napr[0].f_lamp_svet = 16;
    Sekziya.Rec(5).f_sost = SectionState::Occupied;
    Bodies(20);
    EXPECT_TRUE(sound.played.empty());
    // A locked section ahead does not silence the bell as an occupied one does; it rings on the
    // very next body.
    Sekziya.Rec(5).f_sost = SectionState::Locked;
    Bodies(1);
    EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(HaulTest, Variant1HaulsFrom13AndHaul12InDirection0NeverRing) {
    // Haul 1 exists already, so twelve additions make 13 the highest number.
    for (int i = 2; i <= 13; ++i) Peregon.Add();
    Var_Dannyh = 1;
    for (int h : {12, 13}) {
        TRec_Peregon& p = Peregon.Rec(h);
        p.f_sekz_perv = p.f_sekz_posl = 4;
        p.f_napr = 0;
    }
    Sekziya.Rec(4).f_po_napr[0].f_lamp_svet = 16;
    Sekziya.Rec(4).f_sost = SectionState::Occupied;
    ZvonokPodhod(Peregon);
    EXPECT_TRUE(sound.played.empty());
    // In direction 1 haul 12 may ring, and its signal is then looked up under that direction, lamp
    // 17. Haul 13 keeps a zero count, so the one sound came from haul 12.
    Peregon.Rec(12).f_napr = 1;
    Sekziya.Rec(4).f_po_napr[1].f_lamp_svet = 17;
    Peregon.Rec(12).f_sekz_posl = 4;
    ZvonokPodhod(Peregon);
    EXPECT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(Peregon.Rec(13).f_vrem_zvon, 0);
}

TEST_F(HaulTest, OccupancyChecks) {
    EXPECT_TRUE(ProvSvobPer(1, 0));
    EXPECT_TRUE(ProvSvobPer(1, 1));
    EXPECT_TRUE(ProvSvobPer(1, 2));
    // A locked section passes check 0 but fails checks 1 and 2; an occupied one fails check 0 as
    // well.
    Sekziya.Rec(3).f_sost = SectionState::Locked;
    EXPECT_TRUE(ProvSvobPer(1, 0));
    EXPECT_FALSE(ProvSvobPer(1, 1));
    EXPECT_FALSE(ProvSvobPer(1, 2));
    Sekziya.Rec(4).f_sost = SectionState::Occupied;
    EXPECT_FALSE(ProvSvobPer(1, 0));
    EXPECT_EQ(VichKolZanSekzPer(P()), 1);  // the occupied one has no train's head on it
    // An invalid haul counts as not free, whereas Zad_Perev_Blokir answers true to bad input.
    EXPECT_FALSE(ProvSvobPer(0, 0));
    EXPECT_EQ(internalErrors(), std::vector<std::string>{"п/п ProvSvobPer - перегон №0"});
}

TEST_F(HaulTest, HaulWithoutSectionsIsFreeEverywhere) {
    // These numbers lie far outside the six sections, so such a haul must be recognised before
    // Sekziya is indexed. It can still be turned, in the usual 40 bodies.
    P().f_sekz_perv = 65534;
    P().f_sekz_posl = 65535;
    for (uint8_t c = 0; c <= 4; ++c) EXPECT_TRUE(ProvSvobPer(1, c));
    EXPECT_EQ(VichKolZanSekzPer(P()), 0);
    ZvonokPodhod(Peregon);
    P().f_napr = 1;
    ASSERT_TRUE(Zad_Perev_Blokir(1, 0, 0));
    Bodies(40);
    EXPECT_EQ(P().f_napr, 0);
    UstLampNaprPer(1, 2);
    EXPECT_EQ(Lamp.Rec(12).f_zvet, 2);
}

TEST_F(HaulTest, PassengerTrainHeadingIntoTheHaul) {
    // A train whose head is on track section 1, moving in direction 0 over the locked 2, 3, 4.
    TRec_Poezd& train = *Poezd.Dobav();
    train.f_vid = 2;
    train.f_sek_gol = 6;  // elsewhere for now
    Sekziya.Rec(1).f_nom_put = 1;
    Sekziya.Rec(1).f_sost = SectionState::Occupied;
    for (uint16_t s = 2; s <= 4; ++s) {
        Sekziya.Rec(s).f_sost = SectionState::Locked;
        // The lock's direction matters: the search follows sections locked for the direction asked
        // about, so the same sections asked about in direction 1 yield no train.
        Sekziya.Rec(s).f_napr_sost = 0;
    }
    EXPECT_FALSE(ProvPoezdZaSekz(4, 0));  // no train yet
    train.f_sek_gol = 1;
    EXPECT_TRUE(ProvPoezdZaSekz(4, 0));
    EXPECT_TRUE(ProvPoezdZaSekz(1, 0));
    EXPECT_FALSE(ProvPoezdZaSekz(4, 1));
    EXPECT_FALSE(ProvSvobPer(1, 4));
    EXPECT_TRUE(ProvSvobPer(1, 3));
    // Both locked haul sections count now that a passenger train is heading for them; without one,
    // the locked section 3 in the test above added nothing.
    EXPECT_EQ(VichKolZanSekzPer(P()), 2);
    train.f_vid = 1;  // freight
    EXPECT_FALSE(ProvPoezdZaSekz(4, 0));
    // The walk ends at a station track without a train.
    train.f_vid = 3;
    // Section 2 becomes a track, so the search back from 4 ends there and does not reach the train
    // on section 1.
    Sekziya.Rec(2).f_nom_put = 2;
    EXPECT_FALSE(ProvPoezdZaSekz(4, 0));
}

}  // namespace
}  // namespace dnc
