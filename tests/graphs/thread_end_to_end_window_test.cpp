// A freight train run over the built-in line by the movement, through two stations and across
// two hauls: its thread on the executed graph, and the sheet written with the state.
#include <gtest/gtest.h>

#include <QImage>

#include "core/clock.h"
#include "core/layout.h"
#include "core/state.h"
#include "graphs/gid.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/qt/bitmap_qimage.h"
#include "platform/qt/qt_text_renderer.h"
#include "support/build_dir.h"
#include "support/train_fixture.h"
#include "core/poezd.h"
#include "traffic/train_texts.h"

namespace dnc {
namespace {

class ThreadEndToEnd : public test::BuiltinTrainTest {
protected:
    void SetUp() override {
        test::BuiltinTrainTest::SetUp();
        platform::setTextRenderer(&text);
        setGraphFont();
    }
    void TearDown() override {
        Form_GID.reset();
        platform::setTextRenderer(nullptr);
        test::BuiltinTrainTest::TearDown();
    }
    template <class F>
    static bool Until(int seconds, F f) {
        for (int i = 0; i < seconds * 10; ++i) {
            if (f()) return true;
            TickBody();
        }
        return f();
    }
    platform::qt::QtTextRenderer text;
};

TEST_F(ThreadEndToEnd, FreightTrainThroughAStationAndOntoTheNextHaul) {
    Chas = 8;
    Minuta = 0;
    ASSERT_TRUE(Form_GID.FormCreate()) << shown();
    SetRoute(2, 11, 41);  // through 51 on track 1; the next station's signal stays closed
    test::PlaceTrain({.kind = 1, .direction = 1, .head = 22, .to_end = 20000, .category = 4, .speed = 150});
    const uint8_t s2 = Stanz.Rec(2).f_kod;
    ASSERT_TRUE(Until(3600, [&] { return Poezd.GetItem(0).f_gid1_sost[2] == s2; })) << shown();
    const int passedAt = Poezd.GetItem(0).f_gid1_x;
    // It runs on over the haul and stops at the closed signal; a few minutes stand there.
    ASSERT_TRUE(Until(3600, [] { return Poezd.GetItem(0).f_skorost == 0; })) << shown();
    Until(240, [] { return false; });
    const TRec_Poezd& t = Poezd.GetItem(0);
    EXPECT_EQ(t.f_gid1_sost[2], s2);
    EXPECT_EQ(t.f_gid1_sost[0], 1);  // its stop is marked
    EXPECT_GT(t.f_gid1_x, passedAt + 20);
    const platform::Bitmap& b = Form_GID.Image_GID;
    const uint32_t ink = b.valueOf(VichZvetPoezda(t));
    // Through the station at the passing minute, from its top to its bottom line.
    const int top = Form_GID.Vich_Visoti(s2, 2), bottom = Form_GID.Vich_Visoti(s2, 3);
    for (int y = top + 1; y < bottom; y += 3) EXPECT_EQ(b.value(passedAt - 3, y), ink) << y;
    // The haul line below it and the stop's horizontal pieces reach the pen.
    EXPECT_EQ(b.value(t.f_gid1_x - 1, t.f_gid1_y), ink);
    int below = 0;
    for (int y = bottom + 13; y < t.f_gid1_y; ++y)
        for (int x = passedAt; x <= t.f_gid1_x; ++x) below += b.value(x, y) == ink;
    EXPECT_GT(below, t.f_gid1_y - bottom - 13);
    // The sheet written with the state is the one on screen.
    saveSheetsWithState();
    EXPECT_EQ(platform::Bitmap::loadBmp("GID.bmp"), b);
    platform::qt::ToQImage(b).copy(700, 0, 900, 500).save(QString::fromStdString(test::InBuildFile("gid_thread.png")));
}

}  // namespace
}  // namespace dnc
