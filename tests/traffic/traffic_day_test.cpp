// The built-in line's planned and automatic traffic through the body loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "core/settings.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "app/state_file.h"
#include "core/state.h"
#include "platform/system.h"
#include "support/builtin_traffic.h"
#include "traffic/avtom_formir.h"
#include "traffic/ochered.h"

namespace dnc {
namespace {

// Runs the clock by calling TickBody directly. Ten bodies make one model second, so the loop
// bounds below read as model time: 600 bodies are a minute and 10 * 60 * 20 are twenty minutes.
class TrafficDay : public test::BuiltinTrafficTest {
protected:
    void SetUp() override {
        BuiltinTrafficTest::SetUp();
        // The fixed seed makes the random draws repeat from run to run, and the fixed date keeps
        // the tests independent of the day they run on.
        platform::SeedRandom(1);
        Den = 1;
        Mesyaz = 1;
    }
    void At(uint8_t h, uint8_t m, uint8_t s) {
        Chas = h;
        Minuta = m;
        Sekunda = s;
        Sek_Des = 9;  // the next body starts the second
    }
    // Gives the index in Poezd, or -1. Records with f_vid 0 are passed over even when the number
    // matches.
    static int32_t TrainNumbered(uint16_t n) {
        for (int32_t i = 0; i < Poezd.Count(); ++i)
            if (Poezd.GetItem(i).f_nomer == n && Poezd.GetItem(i).f_vid != 0) return i;
        return -1;
    }
    bool InternalError() const {
        // rfind with position 0 matches only at the start of the string, so a message that merely
        // mentions these words further on does not count.
        for (const auto& m : msgs.shown)
            if (m.box.caption.rfind("Программная ошибка", 0) == 0 || m.box.text.rfind("п/п ", 0) == 0) return true;
        return false;
    }
};

TEST_F(TrafficDay, APlannedTrainIsQueuedAndFormedAtItsTime) {
    // 2001 is planned at 07:40 into queue 0 (station 52).
    At(7, 29, 50);
    int32_t at = -1;
    bool queued = false;
    // Gives up after twenty model minutes, at about 07:50, so a train that is never formed fails
    // the ASSERT below instead of looping forever.
    for (int body = 0; body < 10 * 60 * 20 && at < 0; ++body) {
        TickBody();
        // Looked at after every body and latched, because the record need not still be in the
        // queue once the train exists.
        for (int32_t i = 0; i < Ochered_Form[0].Count(); ++i) queued = queued || Ochered_Form[0].GetItem(i).f_nomer == 2001;
        at = TrainNumbered(2001);
    }
    EXPECT_TRUE(queued);
    ASSERT_GE(at, 0) << shown();
    const TRec_Poezd& p = Poezd.GetItem(at);
    EXPECT_EQ(p.f_vid, 1);
    EXPECT_EQ(p.f_napr, 1);
    EXPECT_EQ(p.f_tip_lok1, 0);
    EXPECT_TRUE(p.f_sek_gol == 19 || p.f_sek_gol == 15) << p.f_sek_gol;
    EXPECT_EQ(Sekziya.Rec(p.f_sek_gol).f_sost, 1);
    // Formed about 10 minutes after 07:30 (due 7 or 8, placed a minute after it reaches 0).
    EXPECT_EQ(Chas, 7);
    EXPECT_GE(Minuta, 37);
    EXPECT_LE(Minuta, 40);
    EXPECT_FALSE(InternalError()) << shown();
}

TEST_F(TrafficDay, QueuedRecordsSurviveTheStateFile) {
    At(1, 39, 59);
    Versiya = 2203;
    // Twenty bodies are two seconds, enough to carry the clock from 01:39:59 across the minute
    // change.
    for (int body = 0; body < 20; ++body) TickBody();  // the 01:40 plan pass
    ASSERT_GT(Ochered_Form[0].Count(), 0);
    // Taken before the image is built, as the reference for both the restored value and the later
    // countdown.
    const uint16_t due = Ochered_Form[0].GetItem(0).f_vrem_do;
    Kol_Avt_Form[2] = 4;
    BuildStateImage();
    const std::string image = Potok_Sost;
    // Kept across Reload so that the image is read under the same Versiya it was built with.
    const uint16_t version = Versiya;
    Reload();
    Versiya = version;
    ASSERT_TRUE(ReadStateImage(image)) << shown();
    ASSERT_EQ(Ochered_Form[0].Count(), 1);
    EXPECT_EQ(Ochered_Form[0].GetItem(0).f_nomer, 2001);
    EXPECT_EQ(Ochered_Form[0].GetItem(0).f_vrem_do, due);
    // The queue goes on counting down after the restore.
    Chas = 1;
    // From 01:40:01 the next body starts second 02, and 61 seconds end within 01:41:02. Exactly
    // one minute change is crossed, hence the single step down from due.
    Minuta = 40;
    Sekunda = 1;
    Sek_Des = 9;
    for (int body = 0; body < 10 * 61; ++body) TickBody();
    EXPECT_EQ(Ochered_Form[0].GetItem(0).f_vrem_do, due - 1);
}

TEST_F(TrafficDay, ADayOfThePlanAndTheStreams) {
    // Nobody sets routes at the stations without a duty officer: the day runs until a queue
    // jams (the jam stop), an internal error stops the clock, or the day ends. What stopped it
    // and what each queue formed is printed.
    Nastr.CheckBox_Avt_Form_Sredn = false;
    At(0, 0, 0);
    // The numbers seen in each queue at the previous sample, taken once per model minute.
    // Comparing them with the current ones shows which trains have left the queue.
    std::map<size_t, std::set<uint16_t>> waiting;
    std::map<size_t, int> formed;
    bool jam = false, stopped = false;
    std::string stop_text;
    int minutes = 0;
    size_t scanned = 0;
    std::map<std::string, int> seen;
    for (; minutes < 24 * 60 && !jam && !stopped; ++minutes) {
        for (int body = 0; body < 600; ++body) TickBody();
        for (size_t q = 0; q < Ochered_Form.size(); ++q) {
            std::set<uint16_t> now;
            for (int32_t i = 0; i < Ochered_Form[q].Count(); ++i) now.insert(Ochered_Form[q].GetItem(i).f_nomer);
            // A number that left the queue counts as formed only if a train with it is now on the
            // line; number 0 is ignored. This must run before waiting[q] is replaced. A train
            // queued and formed between two samples is not counted.
            for (uint16_t n : waiting[q])
                if (!now.count(n) && n != 0 && TrainNumbered(n) >= 0) ++formed[q];
            waiting[q] = now;
        }
        for (; scanned < msgs.shown.size(); ++scanned) {
            const auto& m = msgs.shown[scanned];
            jam = jam || m.box.text.rfind("Затор на подходе к ст.(р-зд.) ", 0) == 0;
            // Only the first internal error supplies stop_text, cut at the first carriage return.
            // The loop condition then ends the day after this minute's messages have all been
            // read.
            if (!stopped && m.box.caption.rfind("Программная ошибка", 0) == 0) {
                stopped = true;
                stop_text = m.box.text.substr(0, m.box.text.find('\r'));
            }
            ++seen[m.box.caption + ": " + m.box.text.substr(0, m.box.text.find('\r'))];
            // These texts fail the test wherever they occur in a message, while a jam or another
            // internal error only ends the run and is printed.
            for (const char* own : {"п/п Formir_sostav", "п/п Vich_Nom_Poezd", "п/п VichVozmOtprSostNaSt_u1",
                                    "п/п VozmOtprPervPoezd", "Ошибка в блоке", "При вычислении времени"})
                EXPECT_EQ(m.box.text.find(own), std::string::npos) << m.box.text;
        }
        // The list and its read index are reset together; a stale index would skip the first
        // messages of the next minute.
        msgs.shown.clear();
        scanned = 0;
    }
    std::printf("model minutes run: %d (%02d:%02d), jam stop: %d, internal error: %s, trains on the line: %d\n",
                minutes, Chas, Minuta, jam ? 1 : 0, stopped ? stop_text.c_str() : "none", Poezd.KolPoezdov(0));
    int total = 0;
    for (size_t q = 0; q < Ochered_Form.size(); ++q) {
        std::printf("queue %zu (station %d): formed %d, waiting %d\n", q, Ochered_Form[q].f_kod_stanz, formed[q],
                    Ochered_Form[q].Count());
        total += formed[q];
    }
    for (const auto& [t, n] : seen) std::printf("%4d x %s\n", n, t.c_str());
    // The outcome of the day is left open: it is enough that at least one queue formed a train.
    EXPECT_GT(total, 0);
}

}  // namespace
}  // namespace dnc
