// The automatic duty officers on the built-in line, with the routines they call answered by the
// test: which tasks they carry out, what they ask, and how the trains' report states move.
#include <gtest/gtest.h>

#include <tuple>

#include "core/clock.h"
#include "core/layout.h"
#include "core/state.h"
#include "core/topology.h"
#include "support/generated_line.h"
#include "support/staff_fixture.h"
#include "traffic/avto_dsp.h"
#include "console/popup_orders.h"
#include "traffic/departure.h"
#include "traffic/dispatch_checks.h"
#include "traffic/ochered.h"
#include "traffic/plan_form.h"
#include "traffic/traffic.h"
#include "traffic/train_texts.h"
#include "core/zadan_dsp.h"

namespace dnc {
namespace {


// Calls Avto_DSP directly, one call for one model second, instead of running the tick. Between
// calls a test moves trains and frees or takes sections by hand, then reads the outcome from
// signals, sections, groups, route slots and messages.
class AutoDutyOfficer : public test::StaffTest {
protected:
    void SetUp() override {
        StaffTest::SetUp();
    }
    // A numbered freight train from beyond 54 bound for Сургут, or one the other way.
    TRec_Poezd& Odd(uint16_t s, uint16_t number, uint8_t kind = Kody_Vid_Poezd::Freight) {
        TRec_Poezd& p = Train(s, 1, number, kind);
        p.f_st_form = 61;
        p.f_st_nazn = 41;
        return p;
    }
    TRec_Poezd& Even(uint16_t s, uint16_t number) {
        TRec_Poezd& p = Train(s, 0, number);
        p.f_st_form = 41;
        p.f_st_nazn = 61;
        return p;
    }
    // Flattens as the recorder does, so the two texts can be compared. A carriage return with a
    // line feed becomes two spaces.
    static std::string Flat(std::string t) {
        for (char& c : t)
            if (c == '\r' || c == '\n') c = ' ';
        return t;
    }
    // The expected description comes from the same routine the program has for it, so the tests
    // check where it stands in the message and not its wording.
    std::string Describe(const TRec_Poezd& p) {
        std::string t;
        OpisPoezda(p, t);
        return t;
    }
    // Writes the task straight into the record, past the dialog and its checks. f_vrem and f_metka
    // stay as they were, and a test that depends on them sets them itself.
    void Task(int r, uint8_t kind, uint8_t direction, uint8_t track = 1) {
        TRec_Zadan_DSP& z = Zadan_DSP.GetItem(r);
        z.f_vid = kind;
        z.f_napr_poezd = direction;
        z.f_put = track;
    }
    // Model seconds at tenth 0, the phase of every test train.
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) Avto_DSP();
    }

};

// Each record gets a train next to its entry section and a single call, which must open the
// signal, lock the entry section, turn the group and clear the task together.
TEST_F(AutoDutyOfficer, ReceptionTasksSetTheirEntryRoutes) {
    // Record, train direction, entry section, entry signal, haul that must not face the throat,
    // group that takes the track, the track.
    struct Case {
        int r;
        uint8_t direction;
        uint16_t sB, L;
        // A g of 255 means that the case has no group to check.
        uint8_t H2, g, T;
    };
    const Case cases[] = {
        {2, 0, 8, 270, 1, 0, 3},      {3, 1, 71, 288, 2, 11, 4},    {4, 0, 78, 289, 3, 12, 4},
        {5, 1, 111, 298, 4, 14, 5},   {6, 0, 136, 299, 5, 15, 5},   {7, 1, 183, 308, 6, 1, 7},
        {8, 1, 184, 312, 12, 2, 5},   {9, 0, 193, 309, 7, 3, 8},    {10, 1, 253, 346, 14, 16, 104},
        {11, 1, 300, 344, 11, 4, 107}, {13, 0, 216, 666, 14, 255, 1}, {14, 1, 214, 687, 15, 255, 1},
        {15, 0, 212, 690, 15, 18, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("record " + std::to_string(c.r));
        // The model is built anew for each case, so the locked sections and placed trains of one
        // record cannot decide the next. In the first round this repeats the framework's own
        // set-up.
        StaffTest::TearDown();
        StaffTest::SetUp();
        const TRec_Zadan_DSP& z = Zadan_DSP.GetItem(c.r);
        const uint8_t T = c.T;
        // Guards the table itself: a track the station does not have would make the case
        // meaningless.
        ASSERT_NE(Konv_Put_Sekz(z.f_kod_stanz, T), 0);
        Peregon.Rec(c.H2).f_napr = c.direction;  // the haul leads towards the station
        Task(c.r, Kody_Vid_Zadan::Route, c.direction, T);
        Zadan_DSP.GetItem(c.r).f_vrem = 0;
        Zadan_DSP.GetItem(c.r).f_metka = 0;
        // The low bit of the record's f_napr picks the side on which the section next to the entry
        // is sought.
        const uint16_t approaching = VichSledSekz(c.sB, uint8_t(z.f_napr & 1));
        ASSERT_NE(approaching, 0);
        Train(approaching, c.direction, 2001);
        Avto_DSP();
        EXPECT_EQ(Lamp.GetItem(c.L)->f_zvet, 3);
        EXPECT_EQ(Sekziya.Rec(c.sB).f_sost, 2);
        EXPECT_EQ(Zadan_DSP.GetItem(c.r).f_vid, 0) << "the task is done";
        if (c.g < 255) {
            EXPECT_EQ(Pol_Gr_Str[c.g], T);
        }
    }
}

// Record 3 gets the wrong kind of task and record 12 the wrong direction. Trains stand next to
// both entries, so only the mismatch can keep the signals dark, and the task must remain instead
// of being cleared as done.
TEST_F(AutoDutyOfficer, TasksOfTheOtherDirectionOrKindAreNotReceptions) {
    Task(3, Kody_Vid_Zadan::SetOut, 1, 1);
    Task(0, Kody_Vid_Zadan::SetOut, 0, 101);
    Task(12, Kody_Vid_Zadan::Route, 1, 101);
    for (int r : {3, 0, 12}) Zadan_DSP.GetItem(r).f_metka = 0;
    Train(VichSledSekz(71, 1), 1, 2001);
    Train(VichSledSekz(311, 1), 0, 2003);
    Avto_DSP();
    EXPECT_EQ(Lamp.GetItem(288)->f_zvet, 0);
    EXPECT_EQ(Lamp.GetItem(611)->f_zvet, 0);
    EXPECT_EQ(Zadan_DSP.GetItem(3).f_vid, Kody_Vid_Zadan::SetOut);
}

// Shows the order of the steps: section 9 is looked at, group 0 is set, section 1 is looked at,
// and only then does the rest follow. A refused call leaves the task in place, so the next call
// tries again.
TEST_F(AutoDutyOfficer, Record2ToTheNorthParkSetsItsGroupsSectionsAndSignal) {
    Task(2, Kody_Vid_Zadan::Route, 0, 101);
    Zadan_DSP.GetItem(2).f_vrem = 0;
    Occupy(9, 0);
    Avto_DSP();
    EXPECT_EQ(Pol_Gr_Str[0], 0) << "nothing while 9 is taken";

    Sekziya.Rec(9).f_sost = SectionState::Free;
    Occupy(1, 0);
    Avto_DSP();
    EXPECT_EQ(Pol_Gr_Str[0], 1) << "set before 1 is looked at";
    EXPECT_EQ(Sekziya.Rec(9).f_sost, 0);

    Sekziya.Rec(1).f_sost = SectionState::Free;
    Train(VichSledSekz(8, 1), 0, 2002);
    Avto_DSP();
    EXPECT_EQ(Zadan_DSP.GetItem(2).f_vid, 0) << "the route is set";
    EXPECT_EQ(Lamp.GetItem(270)->f_zvet, 3);
    EXPECT_EQ(Pol_Gr_Str[9], 101);
    EXPECT_EQ(Sekziya.Rec(16).f_perv_sekz, 1);
    EXPECT_EQ(Sekziya.Rec(1).f_sost, 2);
    EXPECT_EQ(Sekziya.Rec(9).f_sost, 2);
    EXPECT_EQ(Pol_Gr_Str[8], 1);
    EXPECT_EQ(Lamp.GetItem(608)->f_zvet, 3);
}

// Here 310 is looked at before group 7 is set and 313 after it. The signal for the train on 312
// depends on the same record and must stay closed until both sections are free.
TEST_F(AutoDutyOfficer, Record12WaitsForItsSectionsAndHoldsBackTheSignalOf312) {
    Train(312, 0, 2001);
    Task(12, Kody_Vid_Zadan::Route, 0, 107);
    Occupy(310, 1);
    Avto_DSP();
    EXPECT_EQ(Pol_Gr_Str[7], 0);
    EXPECT_EQ(Sekziya.Rec(311).f_sost, 0) << "the signal of 312 waits with record 12";

    Sekziya.Rec(310).f_sost = SectionState::Free;
    Occupy(313, 1);
    Avto_DSP();
    EXPECT_EQ(Pol_Gr_Str[7], 3);
    EXPECT_EQ(Sekziya.Rec(311).f_sost, 0);

    Sekziya.Rec(313).f_sost = SectionState::Free;
    // Any value but 0 would do: it makes visible that the call really writes group 6.
    Pol_Gr_Str[6] = 9;
    Avto_DSP();
    EXPECT_EQ(Pol_Gr_Str[6], 0);
    EXPECT_EQ(Sekziya.Rec(311).f_sost, 2) << "record 12 served, the signal of 312 opens";
    EXPECT_EQ(Sekziya.Rec(311).f_perv_sekz, 1);
    EXPECT_EQ(Lamp.GetItem(613)->f_zvet, 3);

    EXPECT_EQ(Zadan_DSP.GetItem(12).f_vid, 0) << "the train on 312 was received";
    EXPECT_EQ(Lamp.GetItem(611)->f_zvet, 3);

    // Served once, the record is used again with the other kind of task: track 107 put group 7 at
    // 3, track 101 puts it at 4.
    Sekziya.Rec(310).f_sost = SectionState::Free;
    Task(12, Kody_Vid_Zadan::SetOut, 0, 101);
    Avto_DSP();
    EXPECT_EQ(Pol_Gr_Str[7], 4);
}

// The first call only draws a wait and sets state 16; the question comes when the wait runs out.
// With a wait of 12, eleven more calls are silent and the twelfth asks. No answer is scripted, so
// the reply is yes.
TEST_F(AutoDutyOfficer, OddDepartureFrom53AskedAndAgreed) {
    TRec_Poezd& x = Odd(322, 2001);  // track 1
    Avto_DSP();
    ASSERT_EQ(x.f_dokl_tip, 16);
    EXPECT_GE(x.f_dokl_sek, 5);
    EXPECT_LE(x.f_dokl_sek, 29);
    const int wait = x.f_dokl_sek;
    Seconds(wait - 1);
    EXPECT_TRUE(said.empty());
    Seconds(1);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "Отправить 2001-й с 1-го пути по Ингуягуну?");
    EXPECT_EQ(msgs.last().box.caption, "Селектор");
    EXPECT_EQ(said[0].mode, 2);
    EXPECT_EQ(x.f_dokl_tip, 17);
    // The call that asks sets no route yet; the one after it does.
    EXPECT_EQ(Routes(53), "");
    Avto_DSP();
    EXPECT_EQ(Routes(53), "31-41");
}

TEST_F(AutoDutyOfficer, OddDepartureFrom53DeclinedIsHeldWhileItCouldLeave) {
    TRec_Poezd& x = Odd(321, 2003);  // track 2
    Avto_DSP();
    // Cuts the drawn wait short, so the very next call asks.
    x.f_dokl_sek = 1;
    answers = {0};
    Avto_DSP();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "Отправить 2003-й со 2-го пути по Ингуягуну?");
    ASSERT_EQ(x.f_dokl_tip, 19);
    EXPECT_GE(x.f_dokl_sek, 60);
    EXPECT_LE(x.f_dokl_sek, 119);
    const int held = x.f_dokl_sek;
    // A hold lasts at most 119 seconds, so 300 calls would have ended it if the countdown ran all
    // the time.
    Seconds(300);
    EXPECT_EQ(x.f_dokl_tip, 19) << "the countdown runs only while the departure is not possible";
    // With the departure blocked the countdown runs, and exactly held calls bring the state back
    // to 0. Ending the hold does not ask again by itself.
    Occupy(323, 0);  // the exit is taken
    Seconds(held - 1);
    EXPECT_EQ(x.f_dokl_tip, 19);
    Seconds(1);
    EXPECT_EQ(x.f_dokl_tip, 0);
    EXPECT_EQ(said.size(), 1u);
}

TEST_F(AutoDutyOfficer, DepartureThat53MustMakeIsAnnouncedWithoutTheDoubledWord) {
    // 53 holds an odd and an even train and a third odd one comes over haul 13: it must shed one.
    TRec_Poezd& x = Odd(322, 2001);
    x.f_st_form = 54;
    Even(321, 2002);
    Peregon.Rec(13).f_napr = 1;
    Odd(360, 2003);
    Avto_DSP();
    ASSERT_EQ(x.f_dokl_tip, 16);
    x.f_dokl_sek = 1;
    Avto_DSP();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "Необходимо отправить 2001-й с I-го пути по Ингуягуну.");
    // Information only: there is nothing to decline, and the state goes to 17 without an answer.
    EXPECT_EQ(said[0].mode, 0);
    EXPECT_EQ(x.f_dokl_tip, 17);
}

// The new record may lie at the address of the old one, so comparing pointers would not reveal the
// change. Taking it for the same train would write the refusal, state 19 and a wait of 60 to 119,
// into train 3001. x must not be used after the callback.
TEST_F(AutoDutyOfficer, TrainRemovedWhileItsQuestionIsOpenIsNotWritten) {
    TRec_Poezd& x = Odd(322, 2001);
    Avto_DSP();
    x.f_dokl_sek = 1;
    whileOpen = [] {
        Poezd.Remove(0);
        TRec_Poezd& y = Poezd.Add();  // a new record, perhaps in the freed memory
        y.f_vid = Kody_Vid_Poezd::Freight;
        y.f_nomer = 3001;
    };
    answers = {0};
    Avto_DSP();
    ASSERT_EQ(said.size(), 1u);
    ASSERT_EQ(Poezd.Count(), 1);
    EXPECT_EQ(Poezd.GetItem(0).f_dokl_tip, 0);
    EXPECT_EQ(Poezd.GetItem(0).f_dokl_sek, 0);
}

// Unlike a departure from a track, an agreed pass gets its entry route in the same call as the
// answer. Key 21 leads to track 1, the track for running through.
TEST_F(AutoDutyOfficer, OddTrainApproaching53PassesWhenTheDispatcherAgrees) {
    TRec_Poezd& x = Odd(374, 2001);
    Avto_DSP();
    ASSERT_EQ(x.f_dokl_tip, 16);
    x.f_dokl_sek = 1;
    Avto_DSP();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "На подходе к Ингуягуну" + Flat(Describe(x)) + "  Отправить напроход до Ульт-Ягуна?");
    EXPECT_EQ(said[0].mode, 2);
    EXPECT_EQ(x.f_dokl_tip, 17);
    EXPECT_GE(x.f_dokl_sek, 5);
    EXPECT_LE(x.f_dokl_sek, 19);
    EXPECT_EQ(Routes(53), "11-21");
}

// A train that ends at 53 has nowhere to pass to, so the duty officer only announces the track.
// The state returns to 0 because no departure is left to decide.
TEST_F(AutoDutyOfficer, OddTrainApproaching53IsReceivedWhenItCannotPass) {
    TRec_Poezd& x = Odd(374, 2001);
    x.f_st_nazn = 53;  // it ends here
    Avto_DSP();
    x.f_dokl_sek = 1;
    Avto_DSP();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "На подходе к Ингуягуну" + Flat(Describe(x)) + "  Принимаю на 2-й путь");
    EXPECT_EQ(said[0].mode, 0);
    EXPECT_EQ(x.f_dokl_tip, 0);
    EXPECT_EQ(Routes(53), "11-22");
}

// Same train and place as in the agreed pass; the refusal alone moves the route from key 21 to 22
// and the state from 17 to 19.
TEST_F(AutoDutyOfficer, DeclinedPassIsReceivedAndHeld) {
    TRec_Poezd& x = Odd(374, 2001);
    Avto_DSP();
    x.f_dokl_sek = 1;
    answers = {0};
    Avto_DSP();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(x.f_dokl_tip, 19);
    EXPECT_GE(x.f_dokl_sek, 60);
    EXPECT_LE(x.f_dokl_sek, 119);
    EXPECT_EQ(Routes(53), "11-22") << "haul 13 holds no other train: track 2";
}

TEST_F(AutoDutyOfficer, DeclinedPassKeepsItsTrackWhenTheOtherIsTaken) {
    // Track 2 holds a wagon: the rule would name it, and a route onto it would wait for ever in
    // 53's slot; the reception track the search found stays.
    Occupy(321, 1);
    TRec_Poezd& x = Odd(374, 2001);
    Avto_DSP();
    x.f_dokl_sek = 1;
    answers = {0};
    Avto_DSP();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(x.f_dokl_tip, 19);
    EXPECT_EQ(Routes(53), "11-21");
}

// The permission acts on the held train at once: 19 becomes 17 with no further call of Avto_DSP.
TEST_F(AutoDutyOfficer, PermissionReleasesTheHeldTrain) {
    TRec_Poezd& x = Odd(374, 2001);
    Avto_DSP();
    x.f_dokl_sek = 1;
    answers = {0};
    Avto_DSP();
    ASSERT_EQ(x.f_dokl_tip, 19);
    N_Razresh_IYaClick();
    EXPECT_EQ(said.back().text, "Разрешение на отправление передано нечетному по Ингуягуну.");
    EXPECT_EQ(x.f_dokl_tip, 17);
}

// Under the ban the train is not even given a waiting question: its state stays 0. Only the
// pressure on 54 built up below overrides the ban, and then the order is announced in the first
// call, without the countdown through 16.
TEST_F(AutoDutyOfficer, BanAt54LetsOnlyATrainThat54MustShed) {
    Zapret_Pok = 1;
    TRec_Poezd& x = Odd(375, 2101);
    x.f_st_nazn = 100;
    Avto_DSP();
    EXPECT_EQ(x.f_dokl_tip, 0);
    EXPECT_TRUE(said.empty());

    // An even train on 54 and three due from beyond: 54 must shed one.
    Even(376, 2102);
    for (int i = 0; i < 3; ++i) {
        TRec_Poezd_Ochered& q = Ochered_Form[5].Add();
        q.f_vid = Kody_Vid_Poezd::Freight;
        q.f_vrem_do = 10;
    }
    Avto_DSP();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "Необходимо отправить 2101-й с I-го пути по Покачевскому.");
    EXPECT_EQ(x.f_dokl_tip, 17);
    EXPECT_GE(x.f_dokl_sek, 5);
    EXPECT_LE(x.f_dokl_sek, 19);

    // Lifting the ban puts it back to the duty officer.
    N_Razresh_PokClick();
    EXPECT_EQ(Zapret_Pok, 0);
    EXPECT_EQ(x.f_dokl_tip, 0);
}

// The first call gives the permission with no wait at all, and the second sets the route.
TEST_F(AutoDutyOfficer, WithoutTheBanAMovingTrainLeaves54AtOnce) {
    TRec_Poezd& x = Odd(376, 2101);
    x.f_skorost = 50;
    Avto_DSP();
    EXPECT_EQ(x.f_dokl_tip, 17);
    EXPECT_EQ(x.f_dokl_sek, 0);
    EXPECT_EQ(Routes(54), "");
    Avto_DSP();
    EXPECT_EQ(Routes(54), "32-41");
    EXPECT_TRUE(said.empty());
}

// The time left and the delay are added: 20 + 4 = 24 still holds the even train, 20 + 5 = 25 lets
// it go.
TEST_F(AutoDutyOfficer, Queue5DueWithin25MinutesHoldsEvenDeparturesFrom54) {
    TRec_Poezd_Ochered& q = Ochered_Form[5].Add();
    q.f_vid = Kody_Vid_Poezd::Freight;
    q.f_vrem_do = 20;
    q.f_vrem_zaderj = 4;
    Even(375, 2102);
    Avto_DSP();
    EXPECT_EQ(Routes(54), "");
    q.f_vrem_zaderj = 5;
    Avto_DSP();
    EXPECT_EQ(Routes(54), "21-11");
}

// State 16 with a wait of 0 is a question that was on screen when the state was saved. Loading
// turns the 0 into 1, so the next call counts it down and asks again. x is gone after Clear, so
// the record is fetched anew.
TEST_F(AutoDutyOfficer, AnOfferOnScreenWhenSavedIsAskedAgainAfterARestore) {
    TRec_Poezd& x = Odd(322, 2001);
    x.f_dokl_tip = 16;
    x.f_dokl_sek = 0;
    std::string image;
    StateWriter z(image);
    Poezd.Sohr(z);
    Poezd.Clear();
    StateReader c(image);
    Poezd.Zagr(1, c);
    EXPECT_EQ(Poezd.GetItem(0).f_dokl_tip, 16);
    EXPECT_EQ(Poezd.GetItem(0).f_dokl_sek, 1);
    Avto_DSP();
    EXPECT_EQ(said.size(), 1u);
}

// Locomotive and consist start on the same section 116. The test moves the locomotive by hand and
// checks each leg: out to 112, a track chosen for the way back, then the turn.
TEST_F(AutoDutyOfficer, LocomotiveOf48RunsRoundItsConsist) {
    TRec_Poezd& consist = Train(116, 0, 0, Kody_Vid_Poezd::NoLocomotive + Kody_Vid_Poezd::Freight);
    consist.f_faza = 5;
    TRec_Poezd& loco = Train(116, 0, 0, Kody_Vid_Poezd::Shunting);
    loco.f_tip_lok1 = 2;
    loco.f_stoyanka = 11;
    Avto_DSP();
    EXPECT_EQ(Pol_Gr_Str[13], 0);
    EXPECT_EQ(Pol_Gr_Str[14], 3);
    EXPECT_EQ(Sekziya.Rec(112).f_sost, 2);
    EXPECT_EQ(Lamp.GetItem(619)->f_zvet, 4);  // opened, not painted
    // The distance to the stopping point is the length of 112, the section just locked for it.
    EXPECT_EQ(loco.f_rasst_ostan, Sekziya.Rec(112).f_dlina_pr);

    // On 112: a free track is locked for the way back, and after two minutes it turns.
    Sekziya.Rec(112).f_sost = SectionState::Occupied;
    loco.f_sek_gol = loco.f_sek_hv = 112;
    loco.f_rasst_ostan = 0;
    Avto_DSP();
    const uint8_t t = Pol_Gr_Str[14];
    // Group 14 stood at 3 for the way out of 116. The way back has to take another track, and any
    // of these four is accepted.
    ASSERT_TRUE(t == 1 || t == 2 || t == 4 || t == 5) << int(t);
    EXPECT_EQ(Sekziya.Rec(Konv_Put_Sekz(48, t)).f_sost, 2);
    EXPECT_EQ(loco.f_napr, 0);
    // One second over the two minutes. The call before this one left the direction at 0.
    loco.f_stoyanka = 121;
    Avto_DSP();
    EXPECT_EQ(loco.f_napr, 1) << "turned round";
    EXPECT_GE(loco.f_zaderjka, 180);
    EXPECT_LE(loco.f_zaderjka, 239);
    EXPECT_EQ(loco.f_rasst_ostan, 15000);
}

// Every record has a task but there is no train to serve, and 374 is occupied with no head to be
// found. The test passes if all 50 calls come to an end and nothing is said.
TEST_F(AutoDutyOfficer, EveryStepBoundedOnAnEmptyLine) {
    for (int r = 0; r < Zadan_DSP.Count(); ++r) Task(r, 1, r % 2, 1);
    Occupy(374, 0);  // no train head behind it: the walk ends
    Seconds(50);
    EXPECT_TRUE(said.empty());
}

class AutoDutyOfficerDemo : public test::GeneratedLineTest {};

TEST_F(AutoDutyOfficerDemo, OtherVariantsDoNothing) {
    ResetTraffic();
    LoadLine("demo");
    for (int r = 0; r < Zadan_DSP.Count(); ++r) Zadan_DSP.GetItem(r).f_vid = 1;
    // A copy, taken before the call, so that the comparison below shows any group the call turned.
    const std::vector<uint8_t> groups = Pol_Gr_Str;
    Avto_DSP();
    for (int r = 0; r < Zadan_DSP.Count(); ++r) EXPECT_EQ(Zadan_DSP.GetItem(r).f_vid, 1);
    EXPECT_EQ(Pol_Gr_Str, groups);
    ResetTraffic();
}

}  // namespace
}  // namespace dnc

namespace dnc {
namespace {

// The built-in line stays loaded and only the variant number changes, so that number alone must
// switch the duty officers off. In the variant loaded by the fixture, 60 seconds would outlast the
// longest wait of 29 for the train on 322, and record 12 would be served in the first call.
TEST_F(AutoDutyOfficer, Variant2DoesNothing) {
    Var_Dannyh = 2;
    TRec_Poezd& x = Odd(322, 2001);
    Task(12, Kody_Vid_Zadan::Route, 0, 107);
    Train(312, 0, 2003);
    Seconds(60);
    EXPECT_EQ(x.f_dokl_tip, 0);
    EXPECT_EQ(Sekziya.Rec(311).f_sost, 0);
    EXPECT_EQ(Pol_Gr_Str[7], 0);
    EXPECT_TRUE(said.empty());
}

}  // namespace
}  // namespace dnc
