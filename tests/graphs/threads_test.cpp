// Threads of trains placed on sections of the built-in line, drawn by calling the thread routine
// directly: a train formed without a number, a passing train, a stop on a haul, a stay over
// midnight and the end of a thread after midnight.
#include <gtest/gtest.h>

#include <cmath>

#include "core/clock.h"
#include "core/data_file.h"
#include "core/layout.h"
#include "core/topology.h"
#include "platform/messages.h"
#include "graphs/gid.h"
#include "support/fake_text_renderer.h"
#include "support/generated_line.h"
#include "support/temp_dir.h"
#include "traffic/movement.h"
#include "core/poezd.h"
#include "traffic/train_texts.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

class ThreadTest : public test::GeneratedLineTest {
protected:
    void SetUp() override {
        LoadLine("builtin");
        ASSERT_TRUE(Form_GID.FormCreate());
        Form_GID.Image_GID.fill(Form_GID.Image_GID.valueOf(0xFFFFFF));
        // A console station of the main list and its first receiving track.
        for (int i = 1; i < Stanz.Count() && !station; ++i) {
            TRec_Stanz* s = Stanz.GetItem(i);
            if (s && s->f_upr > 0 && i > 1 && i < Stanz.Count() - 1) station = s;
        }
        ASSERT_NE(station, nullptr);
        for (const TRec_Data_Put& p : station->f_puti)
            if (p.f_vid != 6 && !track) track = p.f_sekz;
        train = Poezd.Dobav();
        train->f_vid = 1;
        train->f_kateg = 4;
        train->f_napr = 0;
        train->f_dlina = 100;
        Chas = 6;
        Minuta = 3;
        Sekunda = 0;
    }
    void TearDown() override {
        ResetTraffic();
        test::GeneratedLineTest::TearDown();
    }
    bool ink(int x, int y) const {
        return Form_GID.Image_GID.value(x, y) == Form_GID.Image_GID.valueOf(VichZvetPoezda(*train));
    }
    void place(uint16_t section, uint16_t speed) {
        train->f_sek_gol = train->f_sek_hv = section;
        train->f_skorost = speed;
    }
    int row() const { return Form_GID.Vich_Visoti(track, 1); }
    // A console station whose track leads upwards to a section off the track and back; station
    // and track are set to it. 0 when there is none.
    uint16_t passingTrack() {
        platform::setMessages(&msgs);
        uint16_t exit = 0;
        for (int i = 2; i + 1 < Stanz.Count() && !exit; ++i) {
            TRec_Stanz* s = Stanz.GetItem(i);
            if (!s || s->f_upr == 0) continue;
            for (const TRec_Data_Put& p : s->f_puti) {
                if (p.f_vid == 6) continue;
                msgs.clear();
                // Switch groups of the throat set to this track.
                for (uint8_t& g : Pol_Gr_Str) g = p.f_nom_put;
                const uint16_t e = VichSledSekz(p.f_sekz, 0);
                const bool back = e && VichSledSekz(e, 1) == p.f_sekz;
                if (e && Sekziya.Rec(e).f_nom_put == 0 && back && msgs.shown.empty()) {
                    station = s;
                    track = p.f_sekz;
                    exit = e;
                    break;
                }
            }
        }
        platform::setMessages(nullptr);
        return exit;
    }


    test::TempDir dir;
    test::FakeTextRenderer text;
    test::RendererScope scope{&text};
    TRec_Stanz* station = nullptr;
    uint16_t track = 0;
    TRec_Poezd* train = nullptr;
};

TEST_F(ThreadTest, TrainOfKind5LeavesNoThread) {
    train->f_vid = 5;
    place(track, 0);
    for (int i = 0; i < 3; ++i) Form_GID.ProrisGID(*train, 0, 0);
    EXPECT_EQ(train->f_gid1_sost[2], 0);
    EXPECT_EQ(train->f_gid1_x, 0);
}

TEST_F(ThreadTest, FormedWithoutNumberGetsAStubAndTheNumberSeventeenMinutesBack) {
    place(track, 0);
    Form_GID.ProrisGID(*train, 0, 0);
    EXPECT_EQ(train->f_gid1_sost[2], 241);
    Form_GID.ProrisGID(*train, 0, 0);
    const int now = timeX(6, 3);
    EXPECT_EQ(train->f_gid1_sost[2], 242);
    EXPECT_EQ(train->f_gid1_sost[0], 17);  // no number yet
    EXPECT_EQ(train->f_gid1_x, now);
    EXPECT_EQ(train->f_gid1_y, row());
    for (int x = now - 30; x < now; x += 5) EXPECT_TRUE(ink(x, row())) << x;
    // The number comes in the same minute: it is written over the start of the stub.
    train->f_nomer = 2001;
    train->f_nomer_str = "2001";
    Form_GID.ProrisGID(*train, 0, 1);
    const int back = timeX(5, 46) + 2;  // 06:03 less 17 minutes
    EXPECT_NEAR(back, now - 31 + 2, 1);
    EXPECT_TRUE(ink(back, row() - 12 + 1));
    EXPECT_EQ(train->f_gid1_sost[1], 17);
}

TEST_F(ThreadTest, PassingTrainDrawsTheStationAndArmsItsReport) {
    const uint16_t exit = passingTrack();
    ASSERT_NE(exit, 0);
    const int bottom = Form_GID.Vich_Visoti(station->f_kod, 3);
    const int top = Form_GID.Vich_Visoti(station->f_kod, 2);
    // It came up from the haul below and stands wholly on the track, moving on.
    train->f_gid1_sost[2] = 241;
    train->f_gid1_x = timeX(5, 50);
    train->f_gid1_y = bottom + 80;
    place(exit, 200);
    train->f_sek_hv = track;
    Form_GID.ProrisGID(*train, 2, 0);
    const int now = timeX(6, 3);
    EXPECT_EQ(train->f_gid1_sost[2], Sekziya.Rec(exit).f_kod_stanz);
    EXPECT_EQ(train->f_dokl_tip, 3);
    EXPECT_EQ(train->f_dokl_st, station->f_kod);
    EXPECT_GE(train->f_dokl_sek, 5);
    EXPECT_LE(train->f_dokl_sek, 59);
    EXPECT_EQ(train->f_dokl_min, 3);
    for (int y = top + 2; y < bottom; y += 4) EXPECT_TRUE(ink(now, y)) << y;  // through the station
    EXPECT_TRUE(ink(now - 4, row()));  // the 7-px tick on its row
    EXPECT_TRUE(ink(now + 2, row()));
    EXPECT_FALSE(ink(now - 6, row()));
    EXPECT_TRUE(ink(now - 9 + 1, top - 12 + 1));  // the minute digit 3
    // The leaving slant ends 3 px right and 12 px up.
    EXPECT_EQ(train->f_gid1_x, now + 3);
    EXPECT_EQ(train->f_gid1_y, top - 12);
}

TEST_F(ThreadTest, StopOnAHaulBreaksTheLine) {
    // An even train out on the haul that leaves the station upwards.
    const uint16_t section = [&] {
        for (int s = 1; s < Sekziya.Count(); ++s) {
            const TRec_Sekziya& r = Sekziya.Rec(s);
            if (r.f_nom_per == 0) continue;
            const TRec_Peregon& p = Peregon.Rec(r.f_nom_per);
            if (p.f_kod_stanz_n == station->f_kod && Form_GID.Vich_Visoti(p.f_kod_stanz_ch, 6)) return uint16_t(s);
        }
        return uint16_t(0);
    }();
    ASSERT_NE(section, 0);
    const uint8_t far = Peregon.Rec(Sekziya.Rec(section).f_nom_per).f_kod_stanz_ch;
    const int a = Form_GID.Vich_Visoti(far, 3) + 12, b = Form_GID.Vich_Visoti(station->f_kod, 2) - 12;
    place(section, 0);
    train->f_rasst_gol = Sekziya.Rec(section).f_dlina_pr / 2;
    const int pos = VichPolojNaPer(*train);
    ASSERT_GE(pos, 0);
    const int y = b - int(std::nearbyint(pos * (b - a) / 100.0));
    train->f_gid1_sost[2] = station->f_kod;
    train->f_gid1_sost[0] = 2;
    train->f_gid1_x = timeX(5, 55);
    train->f_gid1_y = b;
    place(section, 0);
    train->f_stoyanka = 0;
    Form_GID.ProrisGID(*train, 0, 0);  // it stops: a point and the digit
    EXPECT_EQ(train->f_gid1_sost[0], 1);
    EXPECT_EQ(train->f_gid1_x, timeX(6, 3));
    EXPECT_EQ(train->f_gid1_y, y);
    EXPECT_TRUE(ink(timeX(6, 3) + 2, y + 1));  // digit 3 beside the point
    // Standing on, nothing more until the minute turns.
    Sekunda = 20;
    train->f_stoyanka = 20;
    Form_GID.ProrisGID(*train, 0, 0);
    EXPECT_EQ(train->f_gid1_x, timeX(6, 3));
    // Off again four minutes later: a horizontal piece and the start digit.
    Minuta = 7;
    train->f_skorost = 50;
    Form_GID.ProrisGID(*train, 2, 0);
    EXPECT_EQ(train->f_gid1_sost[0], 2);
    for (int x = timeX(6, 4); x < timeX(6, 7); ++x) EXPECT_TRUE(ink(x, y)) << x;
}

TEST_F(ThreadTest, StayOverMidnightRestartsAtTheLeftEdgeWithTheNumber) {
    train->f_nomer = 2001;
    train->f_nomer_str = "2001";
    train->f_gid1_sost[2] = 242;
    train->f_gid1_sost[1] = 1;
    train->f_gid1_x = timeX(23, 50);
    train->f_gid1_y = row();
    place(track, 0);
    Chas = 0;
    Minuta = 0;
    Form_GID.ProrisGID(*train, 0, 0);
    EXPECT_TRUE(ink(2711, row()));
    EXPECT_TRUE(ink(70, row()));
    EXPECT_TRUE(ink(119, row()));
    EXPECT_FALSE(ink(1400, row()));  // nothing across the day
    EXPECT_TRUE(ink(71, row() - 11));  // the number above the restart
    EXPECT_EQ(train->f_gid1_x, 120);
    EXPECT_EQ(train->f_gid1_sost[1], 1);
}

TEST_F(ThreadTest, EndOfThreadAfterMidnightDrawsNoLineAcrossTheDay) {
    train->f_gid1_sost[2] = 100 + 3;  // left its last station on this window
    train->f_gid1_x = timeX(23, 40);
    train->f_gid1_y = 500;
    Chas = 0;
    Minuta = 10;
    Form_GID.ProrisGID(*train, 0, 2);
    EXPECT_FALSE(ink(1400, 500));
    EXPECT_TRUE(ink(timeX(23, 50), 500));
    EXPECT_TRUE(ink(125, 500));
    EXPECT_EQ(train->f_gid1_sost[2], 255);
    EXPECT_EQ(train->f_gid1_x, 0);
}

TEST_F(ThreadTest, LatePassengerTrainGetsItsMarkAndOneWithoutThreadNone) {
    const uint16_t exit = passingTrack();
    ASSERT_NE(exit, 0);
    const int bottom = Form_GID.Vich_Visoti(station->f_kod, 3);
    const uint32_t yellow = Form_GID.Image_GID.valueOf(0x00FFFF);
    struct Case {
        uint16_t number;
        bool marked;
    };
    for (const Case& c : {Case{102, true}, Case{998, false}}) {
        Form_GID.Image_GID.fill(Form_GID.Image_GID.valueOf(0xFFFFFF));
        msgs.clear();
        platform::setMessages(&msgs);
        train->f_vid = 2;
        train->f_kateg = 2;
        train->f_nomer = c.number;
        train->f_nomer_str = std::to_string(c.number);
        train->f_gid1_sost[2] = 241;
        train->f_gid1_x = timeX(11, 50);
        train->f_gid1_y = bottom + 80;
        place(exit, 200);
        train->f_sek_hv = track;
        Chas = 12;  // 102 runs here in the morning: hours late
        Form_GID.ProrisGID(*train, 2, 0);
        platform::setMessages(nullptr);
        const int now = timeX(12, 3);
        int marks = 0;
        for (int y = bottom + 12; y < bottom + 28; ++y)
            for (int x = now; x < now + 40; ++x) marks += Form_GID.Image_GID.value(x, y) == yellow;
        EXPECT_EQ(marks > 0, c.marked) << c.number;
        EXPECT_TRUE(msgs.shown.empty()) << c.number << " " << shown();
    }
}

}  // namespace
}  // namespace dnc
