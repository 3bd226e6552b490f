// The speed graphs' picture: bands added and removed in list order, the shift at the right edge,
// and the saved picture taken back only when it belongs to the restored trains.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/program.h"
#include "graphs/speed.h"
#include "platform/files.h"
#include "support/fake_text_renderer.h"
#include "support/temp_dir.h"
#include "core/poezd.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

class SpeedGraphs : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
    }
    void TearDown() override {
        ResetModel();
    }
    static TRec_Poezd& train(uint8_t kind) {
        TRec_Poezd& p = *Poezd.Dobav();
        p.f_vid = kind;
        return p;
    }
    static uint32_t at(int x, int y) { return Image_speed.value(x, y); }
    static uint32_t v(platform::Colour c) { return Image_speed.valueOf(c); }
    test::TempDir dir;
    test::FakeTextRenderer text;
    test::RendererScope scope{&text};
};

// Steps on the speed picture for the label tests: a label, a point, a band added or removed, the
// shift, a read of the picture or Speed.bmp.
struct LabelStep {
    enum Kind { Label, Point, AddBand, RemoveBand, Shift, Read, Save } kind;
    int band = 0;
    std::string text;
    uint32_t colour = 0x0000FF;
    int x = 0, y = 0;
};

// Runs the steps from three trains' bands, each label through Speed_Label or drawn whole as it
// came, and gives the picture at every read (after every step when readEveryStep).
std::vector<platform::Bitmap> runLabelSteps(const std::vector<LabelStep>& steps, bool wholeEachTime,
                                            bool readEveryStep) {
    ResetModel();
    for (int i = 0; i < 3; ++i) {
        TRec_Poezd& p = *Poezd.Dobav();
        p.f_vid = 1;
    }
    speedFormCreate();
    std::vector<platform::Bitmap> pictures;
    for (const LabelStep& st : steps) {
        switch (st.kind) {
            case LabelStep::Label:
                if (wholeEachTime) {
                    Canvas_Speed.brush = 0xC0C0C0;
                    Canvas_Speed.fontColour = st.colour;
                    Canvas_Speed.textOut(28, 110 * (st.band + 1) - 85, st.text + std::string(16, ' '));
                } else {
                    Speed_Label(st.band, st.colour, &st.text);
                }
                break;
            case LabelStep::Point: Speed_Pixel(st.x, st.y, st.colour); break;
            case LabelStep::AddBand: {
                TRec_Poezd& p = *Poezd.Dobav();
                p.f_vid = 1;
                Dob_setku_poezda();
                break;
            }
            case LabelStep::RemoveBand:
                Ubr_setku_poezda(st.band);
                Poezd.Remove(st.band);
                break;
            case LabelStep::Shift:
                X_Graf_Skor = 990;
                Sek_Des = 0;
                SdvigGrafSkorost();
                break;
            case LabelStep::Read:
                FlushSpeedLabels();
                pictures.push_back(Image_speed);
                break;
            case LabelStep::Save:
                saveSpeedPicture();
                pictures.push_back(platform::Bitmap::loadBmp("Speed.bmp"));
                break;
        }
        if (readEveryStep) {
            FlushSpeedLabels();  // as every reader of the picture does first
            pictures.push_back(Image_speed);
        }
    }
    return pictures;
}

TEST_F(SpeedGraphs, NoTrainsGiveTheHeaderAndTheFirstTrainBandOne) {
    Chas = 0;
    Minuta = 0;
    speedFormCreate();
    EXPECT_EQ(Image_speed.width(), kSpeedWidth);
    EXPECT_EQ(Image_speed.height(), 30);
    // "00:00" centred on x = 37: five cells of 3 px from x = 30.
    EXPECT_EQ(at(30, 6), v(0x000000));
    EXPECT_EQ(at(60 * 16 + 37 - 7, 6), v(0x000000));
    train(1);
    Dob_setku_poezda();
    EXPECT_EQ(Image_speed.height(), 140);
    EXPECT_EQ(at(30, 120), v(0x808080));  // the zero line of band 1
    EXPECT_EQ(at(500, 40), v(0x808080));  // its 80 km/h line
    EXPECT_EQ(at(500, 45), v(0xC0C0C0));
    EXPECT_EQ(at(90, 80), v(0x808080));   // a minute line
    train(17);  // no band for a consist
    train(5);   // shunting has one
    Dob_setku_poezda();
    EXPECT_EQ(Image_speed.height(), 250);
}

TEST_F(SpeedGraphs, RemovingBandOneOfThreeMovesTheOthersUp) {
    for (int i = 0; i < 3; ++i) train(1);
    speedFormCreate();
    // A mark in each band's plot.
    for (int m = 1; m <= 3; ++m) Speed_Pixel(400, 110 * m - 20, m == 1 ? 0x0000FF : m == 2 ? 0x00FF00 : 0xFF0000);
    Ubr_setku_poezda(0);
    Poezd.Remove(0);
    EXPECT_EQ(Image_speed.height(), 2 * 110 + 30);
    EXPECT_EQ(at(400, 90), v(0x00FF00));   // band 2 is band 1 now
    EXPECT_EQ(at(400, 200), v(0xFF0000));  // band 3 is band 2
    EXPECT_EQ(at(30, 230), v(0x808080));   // its zero line came along
    // The last band goes without copying.
    Ubr_setku_poezda(1);
    Poezd.Remove(1);
    EXPECT_EQ(Image_speed.height(), 140);
    EXPECT_EQ(at(400, 90), v(0x00FF00));
}

TEST_F(SpeedGraphs, ShiftAtTheRightEdgeKeepsTheLastEightMinutes) {
    train(1);
    Chas = 10;
    Minuta = 0;
    speedFormCreate();
    Speed_Pixel(900, 85, 0x00FFFF);
    X_Graf_Skor = 990;
    Sek_Des = 0;
    SdvigGrafSkorost();
    EXPECT_EQ(X_Graf_Skor, 510);
    EXPECT_EQ(at(420, 85), v(0x00FFFF));  // the last 8 minutes moved to the left half
    EXPECT_EQ(at(900, 85), v(0xC0C0C0));
    EXPECT_EQ(at(900, 80), v(0x808080));  // the grid is redrawn there
    // The labels after a shift are centred on 60i + 31: "10:00" at i = 8 starts at 511 - 7.
    EXPECT_EQ(at(60 * 8 + 31 - 7, 6), v(0x000000));
}

// The header moves 480 px left as it was before the shift: its left end is not taken from the
// band area already moved there (that gave the first label the hour of the last one).
TEST_F(SpeedGraphs, ShiftMovesTheHeaderAsItWas) {
    train(1);
    Chas = 10;
    Minuta = 0;
    speedFormCreate();
    Speed_Pixel(495, 10, 0x00FFFF);  // in the header's left end, under the label of i = 8
    Speed_Pixel(975, 10, 0x0000FF);  // where the band area's copy comes from
    Speed_Pixel(700, 60, 0x00FF00);  // in band 1
    const platform::Bitmap before = Image_speed;
    X_Graf_Skor = 990;
    Sek_Des = 0;
    SdvigGrafSkorost();
    EXPECT_EQ(at(15, 10), v(0x00FFFF));
    EXPECT_EQ(at(220, 60), v(0x00FF00));
    // Left of the new label of i = 8 ("10:00" centred on 511) the header is the old one from
    // 490, the bands the old ones from 510.
    for (int x = 10; x < 500; ++x)
        for (int y = 0; y < 20; ++y) ASSERT_EQ(at(x, y), before.value(x + 480, y)) << x << "," << y;
    for (int x = 30; x < 510; ++x)
        for (int y = 20; y <= 110 + 13; ++y) ASSERT_EQ(at(x, y), before.value(x + 480, y)) << x << "," << y;
}

TEST_F(SpeedGraphs, ShiftsAtTheEdgeOrBeyondAndOnlyAtTenthZero) {
    train(1);
    speedFormCreate();
    struct Case {
        uint16_t cursor;
        uint8_t tenth;
        uint16_t after;
    };
    const Case cases[] = {{989, 0, 989}, {990, 3, 990}, {990, 0, 510}, {1000, 0, 520}};
    for (const Case& c : cases) {
        X_Graf_Skor = c.cursor;
        Sek_Des = c.tenth;
        SdvigGrafSkorost();
        EXPECT_EQ(X_Graf_Skor, c.after) << c.cursor << " " << int(c.tenth);
    }
}

// A label is rendered again only when something could have changed it; the picture after every
// step must be the one that drawing each label whole every time gives.
TEST_F(SpeedGraphs, SkippedLabelsLeaveThePictureAsDrawingEveryLabel) {
    using Step = LabelStep;
    // Blanks in the texts make their pictures differ under the test renderer.
    const std::string a = "a a aa", b = "bb b b", longer = std::string(100, 'c') + " " + std::string(80, 'c') + " c";
    const std::vector<Step> steps = {
        {Step::Label, 0, a},
        {Step::Label, 1, b},
        {Step::Label, 2, a},
        {Step::Label, 0, a},                       // unchanged
        {Step::Label, 0, a, 0x00FF00},             // colour only
        {Step::Label, 0, b},                       // text only
        {Step::Point, 0, "", 0xFFFFFF, 30, 27},    // a point inside band 1's label
        {Step::Label, 0, b},                       // wipes it
        {Step::Point, 0, "", 0xFFFFFF, 40, 60},    // a point in the plot, not in a label
        {Step::Label, 1, a},
        {Step::RemoveBand, 0, ""},                 // band 2's label moves to band 1's place
        {Step::Label, 0, b},                       // the text band 1 last had
        {Step::Label, 1, a},
        {Step::Label, 0, longer},
        {Step::Shift, 0, ""},                      // the label's right half comes over its left
        {Step::Label, 0, longer},
        {Step::Label, 1, a},
    };
    const std::vector<platform::Bitmap> expected = runLabelSteps(steps, true, true),
                                        got = runLabelSteps(steps, false, true);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == expected[i]) << "after step " << i;
}

// Labels reach the picture only when it is read, many seconds' labels at once; wherever it is
// read (the window, Speed.bmp, the moves of the bands) it must be the picture that writing every
// label when it came gives.
TEST_F(SpeedGraphs, LabelsWrittenWhenReadLeaveThePictureAsWritingEachSecond) {
    using Step = LabelStep;
    // Under the test renderer a character is 3 px wide and a label's box 5 px high; a text of
    // 320 characters reaches the right edge. Blanks make the pictures of texts differ.
    auto text = [](size_t n, size_t gap) {
        std::string t(n, 'x');
        for (size_t i = gap; i < n; i += gap) t[i] = ' ';
        return t;
    };
    const std::string shortT = text(50, 7), mid = text(100, 5), longT = text(200, 3), edge = text(320, 11),
                      edge2 = text(330, 4);
    std::vector<Step> steps = {
        // wider, then narrower: the wide one shows past the narrow one's end
        {Step::Label, 0, mid}, {Step::Label, 0, longT}, {Step::Label, 0, shortT}, {Step::Read, 0, ""},
        // one reaching the right edge covers all before it, but not what follows it
        {Step::Label, 1, shortT}, {Step::Label, 1, edge}, {Step::Read, 0, ""},
        {Step::Label, 1, edge2}, {Step::Label, 1, shortT}, {Step::Read, 0, ""},
        // the same label again, and a change of colour only
        {Step::Label, 2, mid}, {Step::Label, 2, mid}, {Step::Label, 2, mid, 0x00FF00}, {Step::Read, 0, ""},
        // a point in band 1's label rows beyond the next label's end, one in the plot
        {Step::Label, 0, longT}, {Step::Point, 0, "", 0xFFFFFF, 500, 27}, {Step::Point, 0, "", 0xFFFFFF, 40, 60},
        {Step::Label, 0, shortT}, {Step::Read, 0, ""},
        // the bands move, grow and shift with labels waiting
        {Step::Label, 1, mid}, {Step::Label, 2, longT}, {Step::Label, 2, shortT}, {Step::RemoveBand, 0, ""},
        {Step::Read, 0, ""},
        {Step::Label, 0, edge}, {Step::Label, 1, mid}, {Step::AddBand, 0, ""}, {Step::Label, 2, shortT}, {Step::Read, 0, ""},
        {Step::Label, 0, longT}, {Step::Label, 0, mid}, {Step::Shift, 0, ""}, {Step::Label, 1, shortT},
        {Step::Save, 0, ""},
    };
    // More labels than wait at once, narrowing and widening in turn.
    for (size_t i = 0; i < 150; ++i) steps.push_back({Step::Label, 2, text(40 + (i * 37) % 200, 2 + i % 5)});
    steps.push_back({Step::Read, 0, ""});
    const std::vector<platform::Bitmap> expected = runLabelSteps(steps, true, false),
                                        got = runLabelSteps(steps, false, false);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == expected[i]) << "at read " << i;
}

TEST_F(SpeedGraphs, SavedPictureMustBelongToTheRestoredTrains) {
    train(1);
    train(2);
    speedFormCreate();
    Speed_Pixel(100, 100, 0x00FF00);
    dir.write("Save.sav", "state");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    saveSpeedPicture();
    EXPECT_TRUE(loadSavedSpeedPicture());
    SetSpeedGraphX(false, 0x01, 0x00, 5);
    EXPECT_EQ(X_Graf_Skor, 256);

    train(3);  // three trains now: the picture has two bands
    EXPECT_FALSE(loadSavedSpeedPicture());
    Poezd.Remove(2);
    // A state written after the picture (an automatic save) belongs to later trains.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    dir.write("Save.sav", "later state");
    EXPECT_FALSE(loadSavedSpeedPicture());
    // A cursor beyond the plot starts afresh.
    SetSpeedGraphX(false, 0x10, 0x00, 5);
    EXPECT_EQ(X_Graf_Skor, 34);
}

}  // namespace
}  // namespace dnc
