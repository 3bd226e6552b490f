// The automatic duty officers of the branch 54 - 53 - 46 with trains running: what they say,
// when, and where the trains get to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/popup_orders.h"
#include "core/clock.h"
#include "core/layout.h"
#include "platform/system.h"
#include "support/route_fixture.h"
#include "support/train_fixture.h"
#include "traffic/dispatch_checks.h"
#include "core/poezd.h"
#include "traffic/task_engine.h"
#include "core/zadan_dsp.h"

namespace dnc {
namespace {

// Runs the whole tick, so trains move and the duty officers act by themselves. A test steers only
// through the ban, the scripted replies, the permission routines and the task dialog.
class BranchScenario : public test::BuiltinTrainTest {
protected:
    struct Line {
        int at;  // model second
        std::string caption, text;
    };
    // The base set-up resets the model and loads the line, so it goes first. Seeding after it
    // gives each test the same draws from here on.
    void SetUp() override {
        BuiltinTrainTest::SetUp();
        platform::SeedRandom(1);
        // Every box is kept whatever its caption, so error boxes turn up in said too and the last
        // test can look for them.
        msgs.whileOpen = [this] {
            const platform::Box& b = msgs.shown.back().box;
            std::string t = b.text;
            for (char& c : t)
                if (c == '\n') c = ' ';
            said.push_back({Now(), b.caption, t});
        };
    }
    // Seconds since midnight: 1:02:05 gives 3725. It starts again from 0 with the next day.
    static int Now() { return Chas * 3600 + Minuta * 60 + Sekunda; }
    TRec_Poezd& Odd(uint16_t head, uint16_t number) {
        // Fields not named keep the defaults of TrainSpec, so the train starts standing, with its
        // head 1000 dm before the end of the section.
        TRec_Poezd& p = test::PlaceTrain({.kind = 1, .direction = 1, .head = head, .to_end = 1000, .length = 8000, .number = number});
        p.f_st_form = 61;
        p.f_st_nazn = 41;
        return p;
    }
    // The trainee's task for 46: receive the odd trains from the branch.
    void ReceiveAt46(uint8_t track) {
        // Goes through the dialog's OK routine instead of writing the task record, so the order is
        // answered with a box and said grows by one.
        TaskDialogChoice c;
        c.station = 46;
        c.choice = TaskChoice::ReceiveOdd;
        c.side = 2;
        c.track = track;
        ButtonOkClick(c);
    }
    static const TRec_Poezd* Train(uint16_t number) {
        // Looked up afresh by number at each call, so no reference is kept across ticks. Kinds
        // from 16 up are passed over, and a train that is gone gives nullptr.
        for (int i = 0; i < Poezd.Count(); ++i)
            if (Poezd.GetItem(i).f_nomer == number && Poezd.GetItem(i).f_vid < 16) return &Poezd.GetItem(i);
        return nullptr;
    }
    static uint8_t StationOf(const TRec_Poezd* p) {
        // The station under the head, not the tail; a missing train gives 0.
        return p ? Sekziya.Rec(p->f_sek_gol).f_kod_stanz : 0;
    }
    // Runs whole seconds until f holds; false when the seconds ran out.
    template <class F>
    bool Until(int seconds, F f) {
        // The condition is tested before each second and once more after the last, so 300 seconds
        // run at most 3000 tick bodies and something that comes true in the last second still
        // counts.
        for (int i = 0; i < seconds; ++i) {
            if (f()) return true;
            test::Ticks(10);
        }
        return f();
    }
    std::string all() const {
        std::string s;
        for (const Line& l : said) s += std::to_string(l.at) + " " + l.caption + ": " + l.text + "\n";
        return s;
    }
    std::vector<Line> said;
};

// Follows one train over the whole branch, each stage starting where the one before ended. The
// time limits are only upper bounds, because the waits are drawn at random.
TEST_F(BranchScenario, OddTrainFrom54Through53To46) {
    Odd(375, 2001);
    // 54 sends it without a word: the route is set within half a minute and it starts. (The
    // plan's pass at 00:00 draws from the generator too, so the start-up time varies.)
    ASSERT_TRUE(Until(300, [] { return Train(2001)->f_sek_gol == 380 || Train(2001)->f_sek_gol == 352; }));
    EXPECT_TRUE(said.empty()) << all();
    // No report state is left over from 54, so the 17 checked further down comes from the offer at
    // 53.
    EXPECT_EQ(Train(2001)->f_dokl_tip, 0);

    // Nearing 53 the duty officer offers the pass; the default answer is yes.
    ASSERT_TRUE(Until(2400, [this] { return !said.empty(); })) << all();
    EXPECT_EQ(said[0].caption, "Селектор");
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the prefix. The train's description after it is left open.
    EXPECT_EQ(said[0].text.rfind("На подходе к Ингуягуну грузовой №2001", 0), 0u) << said[0].text;
    EXPECT_NE(said[0].text.find("Отправить напроход до Ульт-Ягуна?"), std::string::npos) << said[0].text;
    const uint16_t at = Train(2001)->f_sek_gol;
    EXPECT_GE(at, 352);
    EXPECT_LE(at, 374);
    // 17 is the state of a train allowed to go on; a declined one gets 19, as the next test shows.
    EXPECT_EQ(Train(2001)->f_dokl_tip, 17);

    // It runs through 53 without stopping and onto haul 12.
    ASSERT_TRUE(Until(900, [] { const uint16_t s = Train(2001)->f_sek_gol; return s >= 325 && s <= 350; })) << all();
    EXPECT_GT(Train(2001)->f_skorost, 100);
    EXPECT_EQ(said.size(), 1u) << all();

    // Given while the train is still on the haul, so 46 has its task before the train needs the
    // entry signal.
    ReceiveAt46(5);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1].text, "Задание принято");
    // Both parts are needed: the head is already at 46 while the train still rolls to its place on
    // the track.
    ASSERT_TRUE(Until(1800, [] { return StationOf(Train(2001)) == 46 && Train(2001)->f_skorost == 0; })) << all();
    EXPECT_EQ(Sekziya.Rec(Train(2001)->f_sek_gol).f_nom_put, 5);
    // The arrival is reported some time after the stop, hence a separate wait of up to two
    // minutes.
    EXPECT_TRUE(Until(120, [this] { return said.size() == 3; }));
    EXPECT_EQ(said.back().text.rfind("Диспетчер, дежурная Ульт-Ягун, 2001-й прибыл", 0), 0u) << all();
    for (const Line& l : said) EXPECT_EQ(l.caption, "Селектор") << all();
}

TEST_F(BranchScenario, DeclinedPassIsHeldAt53UntilThePermission) {
    Odd(375, 2001);
    // One scripted reply, used up by the first question.
    msgs.answers = {platform::BoxResult::No};
    ASSERT_TRUE(Until(3000, [this] { return !said.empty(); })) << all();
    EXPECT_NE(said[0].text.find("Отправить напроход до Ульт-Ягуна?"), std::string::npos);
    EXPECT_EQ(Train(2001)->f_dokl_tip, 19);
    ASSERT_TRUE(Until(600, [] { return StationOf(Train(2001)) == 53 && Train(2001)->f_skorost == 0; })) << all();
    // Held: it stays while the departure would be possible.
    test::Ticks(10 * 300);
    EXPECT_EQ(StationOf(Train(2001)), 53);
    EXPECT_EQ(Train(2001)->f_dokl_tip, 19);

    // The permission routine turns 19 into 17 itself, so the state can be checked without a tick
    // in between.
    N_Razresh_IYaClick();
    EXPECT_EQ(said.back().text, "Разрешение на отправление передано нечетному по Ингуягуну.");
    EXPECT_EQ(Train(2001)->f_dokl_tip, 17);
    EXPECT_TRUE(Until(300, [] { const uint16_t s = Train(2001)->f_sek_gol; return s >= 325 && s <= 350; })) << all();
}

TEST_F(BranchScenario, BanAt54HoldsTheOddTrainUntilItIsLifted) {
    // Set before the train is placed, so no second passes in which 54 could send it.
    Zapret_Pok = 1;
    Odd(375, 2001);
    // Ten minutes is twice the time in which the first test expects 54 to send the same train.
    test::Ticks(10 * 600);
    EXPECT_EQ(Train(2001)->f_sek_gol, 375);
    EXPECT_EQ(Train(2001)->f_skorost, 0);
    EXPECT_TRUE(said.empty()) << all();
    N_Razresh_PokClick();
    EXPECT_EQ(Zapret_Pok, 0);
    EXPECT_TRUE(Until(300, [] { return Train(2001)->f_sek_gol != 375; })) << all();
}

TEST_F(BranchScenario, AnHourOfTheBranch) {
    Odd(375, 2001);
    Odd(376, 2003);
    Odd(365, 2005);
    // 2005 starts out on this haul, so the haul's direction is set to match the train.
    Peregon.Rec(13).f_napr = 1;
    int given = 0;
    std::vector<uint16_t> reached;
    for (int s = 0; s < 3600; ++s) {
        test::Ticks(10);
        // The trainee gives 46 its reception whenever a train is on haul 12 and none is given.
        bool on12 = false;
        for (int i = 0; i < Poezd.Count(); ++i) {
            const TRec_Poezd& p = Poezd.GetItem(i);
            if (p.f_vid == 1 && p.f_sek_gol >= 325 && p.f_sek_gol <= 350) on12 = true;
            // A train stands at 46 for many seconds, and the search through reached lets its
            // number in only once.
            if (p.f_vid == 1 && Sekziya.Rec(p.f_sek_gol).f_kod_stanz == 46 && p.f_skorost == 0 &&
                std::find(reached.begin(), reached.end(), p.f_nomer) == reached.end())
                reached.push_back(p.f_nomer);
        }
        // Record 8 holds the odd reception at 46, and kind 0 means that no task is waiting there.
        // The limit of three matches the three trains.
        if (on12 && Zadan_DSP.GetItem(8).f_vid == 0 && given < 3) {
            // Tracks 5, 7 and 3 in turn, so that a track already holding an arrived train is not
            // named again.
            ReceiveAt46(uint8_t(given == 0 ? 5 : given == 1 ? 7 : 3));
            ++given;
        }
    }
    for (const Line& l : said) {
        EXPECT_NE(l.caption, "Программная ошибка") << all();
        EXPECT_NE(l.caption, "Ошибка данных") << all();
    }
    // Two of the three are enough, since the random waits may keep the last one from arriving
    // within the hour.
    EXPECT_GE(reached.size(), 2u) << all();
    // The string returned by the lambda lives until the end of the whole call, so its c_str()
    // stays valid while printf reads it.
    printf("an hour of the branch: %zu trains at 46 (%s), %zu messages:\n%s", reached.size(),
           [&] {
               std::string r;
               for (uint16_t n : reached) r += std::to_string(n) + " ";
               return r;
           }().c_str(),
           said.size(), all().c_str());
}

}  // namespace
}  // namespace dnc
