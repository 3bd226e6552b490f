// The built-in line's day closed at noon as the program closes and started again: the graph
// pictures (both executed sheets, the pencil layer, the speed graphs) come back as they were at
// the close, and the threads go on from where they stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/model_reset.h"
#include "app/startup.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/poezd.h"
#include "core/program.h"
#include "graphs/gdp.h"
#include "graphs/gid.h"
#include "graphs/speed.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "support/fake_text_renderer.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"
#include "traffic/train_texts.h"

using namespace dnc;

namespace {

namespace fs = std::filesystem;

class RestartGraphs : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& e : fs::directory_iterator(fs::path(DNC_SOURCE_DIR) / "data/builtin"))
            fs::copy(e.path(), dir.path() / e.path().filename(), fs::copy_options::recursive);
        ::setenv("DNC_SEED", "1", 1);
        platform::setMessages(&msgs);
        ResetModel();
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }

    // The program's start: the model, then the graph windows' creation in the program's order.
    static bool start() {
        if (!CreateModel()) return false;
        speedFormCreate();
        if (!Form_GID.FormCreate() || !Form_GID_dop.FormCreate() || !Form_GDP.FormCreate()) return false;
        Timer1_Enabled = true;
        return true;
    }
    static void run(int seconds) {
        for (int b = 0; b < seconds * 10; ++b) TickBody();
    }

    test::TempDir dir;
    platform::ScriptedMessages msgs;
    test::ScriptedWindows windows;
    test::FakeTextRenderer text;
    test::RendererScope renderer{&text};
};

// The columns left of `before` where two pictures of the same size differ, as [first, last].
struct Span {
    int first = -1, last = -1;
};
Span changedColumns(const platform::Bitmap& a, const platform::Bitmap& b, int before) {
    Span s;
    for (int x = 0; x < before; ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.value(x, y) != b.value(x, y)) {
                if (s.first < 0) s.first = x;
                s.last = x;
                break;
            }
    return s;
}

// Where a train's threads stand on both executed sheets.
struct Pens {
    uint16_t nomer, x1, y1, x2, y2;
    uint8_t s1[3], s2[3];
    bool operator==(const Pens& o) const {
        return nomer == o.nomer && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 &&
               std::equal(s1, s1 + 3, o.s1) && std::equal(s2, s2 + 3, o.s2);
    }
};
std::vector<Pens> pens() {
    std::vector<Pens> r;
    for (int i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& p = Poezd.Rec(i);
        Pens e{p.f_nomer, p.f_gid1_x, p.f_gid1_y, p.f_gid2_x, p.f_gid2_y, {}, {}};
        std::copy(p.f_gid1_sost, p.f_gid1_sost + 3, e.s1);
        std::copy(p.f_gid2_sost, p.f_gid2_sost + 3, e.s2);
        r.push_back(e);
    }
    return r;
}

}  // namespace

TEST_F(RestartGraphs, SheetsKeepTheMorningsThreadsAndGoOn) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(FreshStart());
    const platform::Bitmap empty = Form_GID.Image_GID, emptyDop = Form_GID_dop.Image_GID;
    run(12 * 3600);
    ASSERT_EQ(Chas, 12);
    const int noon = timeX(12, 0), six = timeX(6, 0);
    // The morning's threads are on both sheets: the first trains come after six.
    const Span morning = changedColumns(empty, Form_GID.Image_GID, noon);
    const Span morningDop = changedColumns(emptyDop, Form_GID_dop.Image_GID, noon);
    EXPECT_GE(morning.first, six);
    EXPECT_GE(morningDop.first, six);
    ASSERT_GE(morning.last, morning.first);
    ASSERT_GE(morningDop.last, morningDop.first);

    Form_GID.Image_PGD.setValue(noon + 100, 700, 0);  // a pencil stroke ahead of the time line
    const platform::Bitmap gid = Form_GID.Image_GID, dop = Form_GID_dop.Image_GID;
    const platform::Bitmap pencil = Form_GID.Image_PGD, speed = Image_speed;
    const uint16_t speedX = X_Graf_Skor;
    const std::vector<Pens> atClose = pens();
    const size_t shown = msgs.shown.size();
    ASSERT_TRUE(CloseModel());

    ResetModel();
    ASSERT_TRUE(start());
    EXPECT_FALSE(FreshStart());
    EXPECT_EQ(msgs.shown.size(), shown);
    EXPECT_TRUE(Form_GID.Image_GID == gid);
    EXPECT_TRUE(Form_GID_dop.Image_GID == dop);
    EXPECT_TRUE(Form_GID.Image_PGD == pencil);
    EXPECT_TRUE(Image_speed == speed);
    EXPECT_EQ(X_Graf_Skor, speedX);
    EXPECT_TRUE(pens() == atClose);

    // Ten more minutes: each thread standing at noon goes on along its row from its noon pen,
    // nothing left of the noon pens changes, and the speed graphs go on.
    run(600);
    EXPECT_EQ(msgs.shown.size(), shown);
    bool wentOn = false;
    int firstPen = noon;
    for (const Pens& e : atClose) {
        if (e.x1 == 0) continue;
        firstPen = std::min<int>(firstPen, e.x1);
        const TRec_Poezd* p = nullptr;
        for (int i = 0; i < Poezd.Count(); ++i)
            if (Poezd.Rec(i).f_nomer == e.nomer) p = &Poezd.Rec(i);
        if (!p || p->f_gid1_y != e.y1) continue;
        wentOn = true;
        const uint32_t ink = Form_GID.Image_GID.valueOf(VichZvetPoezda(*p));
        EXPECT_GT(p->f_gid1_x, e.x1) << e.nomer;
        for (int x = e.x1 - 4; x < p->f_gid1_x; ++x)
            EXPECT_EQ(Form_GID.Image_GID.value(x, e.y1), ink) << e.nomer << " at " << x;
    }
    EXPECT_TRUE(wentOn);
    EXPECT_LT(changedColumns(gid, Form_GID.Image_GID, firstPen).first, 0);
    EXPECT_LT(changedColumns(dop, Form_GID_dop.Image_GID, noon).first, 0);
    EXPECT_FALSE(Image_speed == speed);  // the speed graphs plot on
}
