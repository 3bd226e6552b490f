// The acceptance requests and the trains at their destination on the built-in line.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/layout.h"
#include "core/state.h"
#include "core/text.h"
#include "support/generated_line.h"
#include "support/scripted_windows.h"
#include "support/staff_fixture.h"
#include "graphs/speed.h"
#include "core/poezd.h"
#include "traffic/train_texts.h"
#include "traffic/traffic.h"
#include "core/zadan_dsp.h"
#include "traffic/zapros_priema.h"

namespace dnc {
namespace {

namespace Z = RequestState;

// Calls Zapros_Priema directly instead of running the whole model, so a test controls exactly how
// many tenths pass. What the code under test did is read back from the messages in said and from
// the task records.
class AcceptanceRequest : public test::StaffTest {
protected:
    // The window object a test installs is a local of its body and is already destroyed here, so
    // the pointer is cleared before the base tear-down runs.
    void TearDown() override {
        platform::setWindows(nullptr);
        StaffTest::TearDown();
    }
    // One model second: every tenth once.
    void Second() {
        // Sek_Des takes each value from 0 to 9 once, so work bound to a single tenth gets exactly
        // one chance per model second.
        for (uint8_t t = 0; t < 10; ++t) {
            Sek_Des = t;
            Zapros_Priema();
        }
        Sek_Des = 0;
    }
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) Second();
    }
    // Seconds until the next selector message, at most n; -1 when none came.
    int UntilSaid(int n) {
        // The size is compared with the one before the wait, so earlier messages don't count. A
        // result of 1 means the message came within the first second run.
        const size_t was = said.size();
        for (int i = 1; i <= n; ++i) {
            Second();
            if (said.size() > was) return i;
        }
        return -1;
    }
    // Each line break becomes one space and none is dropped, so "\r\r" turns into two spaces and
    // the length stays the same.
    static std::string Flat(std::string t) {
        for (char& c : t)
            if (c == '\r' || c == '\n') c = ' ';
        return t;
    }
    TRec_Zadan_DSP& Rec(int r) { return Zadan_DSP.GetItem(r); }
};

TEST_F(AcceptanceRequest, ConsistOfNizhnevartovskIsOfferedAndSetOut) {
    TRec_Poezd& x = Train(19, 1, 2201);
    x.f_st_form = 52;
    x.f_st_nazn = 100;
    x.f_kateg = Kody_Kateg_Poezd::FreightLoaded;
    x.f_ves = 3450;
    x.f_dlina = 8050;
    Second();
    // The first second only draws the countdown. With a draw of 14 the message is due in the 14th
    // second after it, which is why UntilSaid must return exactly the drawn value.
    ASSERT_GE(Rec(0).f_vrem_zapros, 10);
    ASSERT_LE(Rec(0).f_vrem_zapros, 20);
    const int wait = Rec(0).f_vrem_zapros;
    EXPECT_EQ(UntilSaid(30), wait);
    ASSERT_EQ(said.size(), 1u);
    std::string taskText;
    TextZadanPoezda(x, 0, taskText);
    const uint8_t T = Rec(0).f_put;
    ASSERT_GT(T, 100) << "a north-park track";
    // The weight 3450 must read 3400, cut down and not rounded up to 3500, while the length 8050
    // must read 58. The track named in the text has to be the one stored in the record.
    EXPECT_EQ(said[0].text, Flat("Диспетчер, по Нижневартовску-I " + taskText + " " + Put_Str(T, "на *-й") +
                                 ".\r\rВес 3400, условных 58."));
    EXPECT_EQ(said[0].mode, 1);
    EXPECT_EQ(Rec(0).f_vid, Kody_Vid_Zadan::SetOut);
    EXPECT_EQ(Rec(0).f_napr_poezd, 1);
    EXPECT_GE(Rec(0).f_vrem, 5);
    EXPECT_LE(Rec(0).f_vrem, 20);
    // A stored task leaves the request field at 0, and it must not start a new countdown while the
    // task exists; the 60 seconds below are longer than the longest draw of 20.
    EXPECT_EQ(Rec(0).f_vrem_zapros, 0);
    Seconds(60);
    EXPECT_EQ(said.size(), 1u) << "no request while the task is stored";
}

TEST_F(AcceptanceRequest, TrainAt311IsReceivedOnTheTrackOffered) {
    TRec_Poezd& x = Train(311, 0, 2002);
    x.f_st_form = 52;
    x.f_st_nazn = 41;
    test::ScriptedWindows w;
    platform::setWindows(&w);
    // With the task dialog open, storing the accepted task must refresh it, once and not on every
    // second.
    w.taskDialogOpen = true;
    Second();
    ASSERT_GT(UntilSaid(30), 0);
    const uint8_t T = Rec(12).f_put;
    ASSERT_GT(T, 0);
    EXPECT_EQ(said[0].text, "Диспетчер, 2002-й на 3-м пути по Сургуту, принимаю " + Put_Str(T, "на *-й") + ".");
    EXPECT_EQ(Rec(12).f_vid, Kody_Vid_Zadan::Route);
    EXPECT_EQ(Rec(12).f_napr_poezd, 0);
    EXPECT_EQ(w.taskDialogRefreshed, 1);
}

TEST_F(AcceptanceRequest, EmptyPlacePhraseLeavesTwoSpaces) {
    TRec_Poezd& x = Train(113, 1, 2003);
    x.f_st_form = 61;
    x.f_st_nazn = 41;
    Second();
    ASSERT_GT(UntilSaid(30), 0);
    const uint8_t T = Rec(5).f_put;
    ASSERT_GT(T, 0);
    // The place phrase is empty for this section, but the spaces on both sides of it remain, hence
    // the double space after the number.
    EXPECT_EQ(said[0].text, "Диспетчер, 2003-й  по Нефтяной, принимаю " + Put_Str(T, "на *-й") + ".");
}

TEST_F(AcceptanceRequest, RefusedTrainIsAskedAgainAfterItsWait) {
    Train(311, 0, 2002).f_st_nazn = 41;
    // The answer 0 is a refusal: no task is stored, and the request field holds the wait on top of
    // the Refused base.
    answers = {0};
    Second();
    ASSERT_GT(UntilSaid(30), 0);
    EXPECT_EQ(Rec(12).f_vid, 0);
    const uint16_t s = Rec(12).f_vrem_zapros;
    ASSERT_GE(s, Z::Refused + 900);
    ASSERT_LE(s, Z::Refused + 1199);
    // For a field of Refused + 1000 the second request must come 1000 seconds later. The limit of
    // 1300 lies above the longest wait of 1199, so -1 would mean that the request was lost.
    const int wait = UntilSaid(1300);
    EXPECT_EQ(wait, s - Z::Refused);
    EXPECT_EQ(said.size(), 2u);
}

TEST_F(AcceptanceRequest, NoFreeTrackIsSaidOnceAndAskedAgainWhenOneFrees) {
    const TRec_Stanz* st = VichStanz(41);
    // Every track of the station is taken, so the message can only be the plain notice in mode 0,
    // which offers no track.
    for (const TRec_Data_Put& p : st->f_puti) Occupy(p.f_sekz, 1);
    Train(311, 0, 2002).f_st_nazn = 41;
    Second();
    ASSERT_GT(UntilSaid(30), 0);
    EXPECT_EQ(said[0].text, "Диспетчер, 2002-й на 3-м пути по Сургуту, принимать некуда.");
    EXPECT_EQ(said[0].mode, 0);
    EXPECT_EQ(Rec(12).f_vrem_zapros, Z::NoTrack);
    Seconds(100);
    EXPECT_EQ(said.size(), 1u);
    // The sections are freed by writing their state directly; the request code has to notice this
    // by itself and leave NoTrack.
    for (const TRec_Data_Put& p : st->f_puti) Sekziya.Rec(p.f_sekz).f_sost = SectionState::Free;
    const int wait = UntilSaid(40);
    EXPECT_GE(wait, 10) << "idle again, then a fresh countdown of 10..20 s";
    EXPECT_LE(wait, 22);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[1].text.find("принимаю"), std::string::npos) << said[1].text;
}

TEST_F(AcceptanceRequest, RequestOnScreenWhenSavedIsAskedAgainAfterARestore) {
    Train(311, 0, 2002).f_st_nazn = 41;
    Rec(12).f_vrem_zapros = Z::OnScreen;
    Rec(12).f_metka = 3;
    std::string image;
    StateWriter z(image);
    Zadan_DSP.Sohr(z);
    // Cleared before loading, so the 1 expected below can only come from the saved image. OnScreen
    // itself must not return, since no message is open after a restore; a countdown of 1 asks in
    // the next second.
    Rec(12).f_vrem_zapros = 0;
    StateReader c(image);
    Zadan_DSP.Zagr(c);
    EXPECT_EQ(Rec(12).f_vrem_zapros, 1);
    EXPECT_EQ(UntilSaid(2), 1);
}

TEST_F(AcceptanceRequest, TaskStoredWhileTheRequestIsOpenStays) {
    Train(311, 0, 2002).f_st_nazn = 41;
    // Runs while the request is open and stands for another part of the program filling the same
    // record. The answer that follows must not overwrite track 107 or the direction.
    whileOpen = [this] {
        Rec(12).f_vid = Kody_Vid_Zadan::Route;
        Rec(12).f_put = 107;
        Rec(12).f_napr_poezd = 0;
    };
    Second();
    ASSERT_GT(UntilSaid(30), 0);
    EXPECT_EQ(Rec(12).f_put, 107);
    EXPECT_EQ(Rec(12).f_vrem_zapros, 0);
}

TEST_F(AcceptanceRequest, TrainGoneWhileTheRequestIsOpenGetsNoTask) {
    Train(311, 0, 2002).f_st_nazn = 41;
    // Removes the train from under the open request, so the code must look for it again after the
    // answer and store nothing when it is gone.
    whileOpen = [] { Poezd.Remove(0); };
    Second();
    ASSERT_GT(UntilSaid(30), 0);
    EXPECT_EQ(Rec(12).f_vid, 0);
    EXPECT_EQ(Poezd.Count(), 0);
}

TEST_F(AcceptanceRequest, ConsistsAtTheirDestinationVanish) {
    auto consist = [this](uint16_t s, uint16_t number) -> TRec_Poezd& {
        TRec_Poezd& p = Train(s, 0, number, Kody_Vid_Poezd::NoLocomotive + Kody_Vid_Poezd::Freight);
        p.f_st_nazn = 48;
        p.f_treb_stoyanka = 100;
        // The stop made, 101, is past the required 100, so all three consists are due in the first
        // second.
        p.f_stoyanka = 101;
        return p;
    };
    speedFormCreate();  // consists have no band: the speed picture keeps its header alone
    consist(114, 0);
    consist(115, 0);  // two in a row: the walk goes on after a deletion
    consist(116, 2207);
    Second();
    ASSERT_EQ(Poezd.Count(), 1);
    EXPECT_EQ(Poezd.GetItem(0).f_vid, 241) << "a numbered consist stays as a departed copy";
    // The sections are freed for all three, also for the consist whose record stays.
    for (uint16_t s : {114, 115, 116}) EXPECT_EQ(Sekziya.Rec(s).f_sost, 0);
    EXPECT_EQ(Image_speed.height(), 30);
}

TEST_F(AcceptanceRequest, FreightTrainUncouplesOnlyWhenItStandsWholeOnItsTrack) {
    TRec_Poezd& x = Train(116, 0, 2205);
    x.f_st_nazn = 48;
    x.f_tip_lok1 = 2;
    x.f_dlina = 8000;
    x.f_kol_pe = 56;
    x.f_stoyanka = 901;
    // The head stands on 116 but the tail is still on 112, so the stop of 901 alone must not start
    // the uncoupling.
    x.f_sek_hv = 112;  // hangs over the entry switch
    Seconds(5);
    EXPECT_EQ(Poezd.Count(), 1);
    EXPECT_TRUE(msgs.shown.empty()) << "no internal error for a train longer than its track";
    EXPECT_EQ(x.f_treb_stoyanka, 0);
    x.f_sek_hv = 116;
    Second();
    // One train becomes two records: the consist stays at index 0 with a new required stop, and
    // the locomotive follows at index 1 as a shunting one.
    ASSERT_EQ(Poezd.Count(), 2);
    EXPECT_EQ(Poezd.GetItem(0).f_vid, Kody_Vid_Poezd::NoLocomotive + Kody_Vid_Poezd::Freight);
    EXPECT_EQ(Poezd.GetItem(1).f_vid, Kody_Vid_Poezd::Shunting);
    EXPECT_GE(Poezd.GetItem(0).f_treb_stoyanka, 10800);
    EXPECT_LT(Poezd.GetItem(0).f_treb_stoyanka, 18000);
}

TEST_F(AcceptanceRequest, FixedExitsOf41) {
    TRec_Poezd& x = Train(302, 1, 2001);  // track 103
    x.f_st_nazn = 41;
    x.f_treb_stoyanka = 10;
    // A stop of 11 against a required 10 makes the exit due at once. Clearing the required stop is
    // what marks the exit as given.
    x.f_stoyanka = 11;
    Second();
    EXPECT_EQ(Pol_Gr_Str[5], 103);
    EXPECT_EQ(Pol_Gr_Str[7], 1);
    EXPECT_EQ(Sekziya.Rec(310).f_sost, 2);
    EXPECT_EQ(Sekziya.Rec(310).f_perv_sekz, 1);
    EXPECT_EQ(Sekziya.Rec(314).f_sost, 2);
    EXPECT_EQ(Lamp.GetItem(610)->f_zvet, 3);
    EXPECT_EQ(x.f_treb_stoyanka, 0);

    // Over 313, retried while it is taken; an even train is turned first.
    TRec_Poezd& y = Train(305, 0, 2003);  // track 107
    y.f_st_nazn = 41;
    y.f_treb_stoyanka = 10;
    y.f_stoyanka = 11;
    // With 313 taken the train is turned, but its required stop stays at 10, so the next second
    // tries again. That second attempt must not turn it back, which the repeated direction check
    // proves.
    Occupy(313, 1);
    Second();
    EXPECT_EQ(y.f_napr, 1);
    EXPECT_EQ(y.f_treb_stoyanka, 10);
    Sekziya.Rec(313).f_sost = SectionState::Free;
    Second();
    EXPECT_EQ(y.f_napr, 1);
    EXPECT_EQ(Pol_Gr_Str[6], 107);
    EXPECT_EQ(Sekziya.Rec(313).f_sost, 2);
    EXPECT_EQ(Lamp.GetItem(612)->f_zvet, 3);
    EXPECT_EQ(y.f_treb_stoyanka, 0);
}

TEST_F(AcceptanceRequest, FixedExitOf52ToTheNorth) {
    TRec_Poezd& x = Train(11, 0, 2002);  // track 101
    x.f_st_nazn = 52;
    x.f_treb_stoyanka = 10;
    x.f_stoyanka = 11;
    Second();
    // The group takes the number of the track the train leaves from, here 101.
    EXPECT_EQ(Pol_Gr_Str[10], 101);
    EXPECT_EQ(Sekziya.Rec(14).f_sost, 2);
    EXPECT_EQ(Sekziya.Rec(19).f_sost, 2);
    EXPECT_EQ(Lamp.GetItem(606)->f_zvet, 3);
    EXPECT_EQ(x.f_treb_stoyanka, 0);
}

TEST_F(AcceptanceRequest, ElsewhereTheRequiredStopEnds) {
    TRec_Poezd& x = Train(116, 0, 2002);
    x.f_st_nazn = 52;
    x.f_treb_stoyanka = 10;
    x.f_stoyanka = 11;
    Second();
    EXPECT_EQ(x.f_treb_stoyanka, 0);
    TRec_Poezd& y = Train(117, 0, 0);
    y.f_st_nazn = 52;
    y.f_treb_stoyanka = 10;
    y.f_stoyanka = 11;
    Second();
    EXPECT_EQ(y.f_treb_stoyanka, 10) << "a train without a number keeps it";
}

// Built on the plain line fixture, so the test connects and disconnects the message sink and
// resets the traffic itself.
class AcceptanceRequestDemo : public test::GeneratedLineTest {};

TEST_F(AcceptanceRequestDemo, OtherVariantsDoNothing) {
    ResetTraffic();
    LoadLine("demo");
    platform::setMessages(&msgs);
    TRec_Poezd& p = Poezd.Add();
    p.f_vid = Kody_Vid_Poezd::NoLocomotive + Kody_Vid_Poezd::Freight;
    p.f_sek_gol = p.f_sek_hv = 1;
    p.f_treb_stoyanka = 1;
    p.f_stoyanka = 2;
    // One hundred tenths are ten model seconds. The consist has already outstayed its required
    // stop, 2 against 1, and still must remain.
    for (int t = 0; t < 100; ++t) {
        Sek_Des = uint8_t(t % 10);
        Zapros_Priema();
    }
    EXPECT_EQ(Poezd.Count(), 1);
    EXPECT_TRUE(msgs.shown.empty());
    platform::setMessages(nullptr);
    ResetTraffic();
}

}  // namespace
}  // namespace dnc

namespace dnc {
namespace {

TEST_F(AcceptanceRequest, Variant2DoesNothing) {
    // Only the variant number changes; the line stays the built-in one. Both the waiting train and
    // the overdue consist would be acted on under variant 1.
    Var_Dannyh = 2;
    Train(311, 0, 2002).f_st_nazn = 41;
    TRec_Poezd& c = Train(114, 0, 0, Kody_Vid_Poezd::NoLocomotive + Kody_Vid_Poezd::Freight);
    c.f_st_nazn = 48;
    c.f_treb_stoyanka = 1;
    c.f_stoyanka = 2;
    Seconds(60);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(Rec(12).f_vrem_zapros, 0);
    EXPECT_EQ(Poezd.Count(), 2);
}

}  // namespace
}  // namespace dnc
