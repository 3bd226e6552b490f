/*
 * The tests draw short Russian texts through Bitmap with the Qt renderer installed and judge the
 * result by the pixels of the ink colour. The usual path is to measure the text, draw it on a
 * picture filled with another value, take the bounding box of the ink, and compare that box with
 * the measured cell, turned by the angle where there is one. The last test calls two renderers
 * directly and compares their masks and sizes.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFont>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/bitmap.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_text_renderer.h"

using namespace dnc::platform;

namespace {

// The start values are inside out, so the first pixel found sets both corners at once through min
// and max.
struct InkBox {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;  // inclusive; empty while x2 < 0
    int count = 0;
};

// Scans the whole picture for one exact value. A single pixel at (12, 7) gives x1 = x2 = 12, y1 =
// y2 = 7 and count 1; with no match the start values come back.
InkBox inkBox(const Bitmap& b, uint32_t ink) {
    InkBox r;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.value(x, y) == ink) {
                r.x1 = std::min(r.x1, x);
                r.y1 = std::min(r.y1, y);
                r.x2 = std::max(r.x2, x);
                r.y2 = std::max(r.y2, y);
                ++r.count;
            }
    return r;
}

// The renderer is installed by plain pointer, so the fixture owns it as a member and takes the
// pointer back in TearDown, before the member is destroyed.
struct QtText : ::testing::Test {
    qt::QtTextRenderer renderer;
    void SetUp() override { setTextRenderer(&renderer); }
    void TearDown() override { setTextRenderer(nullptr); }
    const TextStyle style{"Microsoft Sans Serif", 16, false};
};

}  // namespace

TEST(QtTextFonts, WindowsFacesMapToInstalledLiberationFonts) {
    EXPECT_EQ(qt::fontFamilyFor("Microsoft Sans Serif"), "Liberation Sans");
    EXPECT_EQ(qt::fontFamilyFor("Arial"), "Liberation Sans");
    EXPECT_EQ(qt::fontFamilyFor("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(qt::fontFamilyFor("Courier New"), "Liberation Mono");
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        // A QFont keeps the family it was asked for even when that is missing. QFontInfo tells the
        // family really used, so a silent substitute shows up here.
        QFont f(QString::fromStdString(qt::fontFamilyFor(face)));
        EXPECT_EQ(QFontInfo(f).family().toStdString(), qt::fontFamilyFor(face)) << face;
    }
}

TEST_F(QtText, InstalledByThePlatform) {
    // Removes the fixture's renderer first, so that the width below can come only from the one
    // installQtPlatform puts in.
    setTextRenderer(nullptr);
    qt::installQtPlatform();
    EXPECT_GT(Bitmap::textSize("Сургут", style).width, 0);
}

TEST_F(QtText, MeasuresGrowWithTextAndBold) {
    TextSize a = Bitmap::textSize("Ключ", style), b = Bitmap::textSize("Ключевая", style);
    EXPECT_GT(a.width, 10);
    EXPECT_GT(b.width, a.width);
    EXPECT_GE(a.height, 16);
    EXPECT_LE(a.height, 24);
    TextStyle bold = style;
    bold.bold = true;
    EXPECT_GT(Bitmap::textSize("Ключевая", bold).width, b.width);
    // Courier is fixed-pitch: every character as wide as another
    TextStyle mono{"Courier New", 14, false};
    EXPECT_EQ(Bitmap::textSize("iiii", mono).width, Bitmap::textSize("ЖЖЖЖ", mono).width);
}

TEST_F(QtText, UprightTextLiesInItsCellAndIsNotAntialiased) {
    Bitmap b(120, 40);
    b.fill(1);
    const TextSize s = Bitmap::textSize("Ключ 15", style);
    b.drawText(10, 5, "Ключ 15", style, 9);
    InkBox k = inkBox(b, 9);
    // This must stop the test when nothing was drawn: an empty box (x1 = 1 << 30, x2 = -1) would
    // pass all four limits below.
    ASSERT_GT(k.count, 20);
    EXPECT_GE(k.x1, 10);
    EXPECT_LT(k.x2, 10 + s.width);
    EXPECT_GE(k.y1, 5);
    EXPECT_LT(k.y2, 5 + s.height);
    // Smoothed edges would leave values between paper and ink, so just the fill value 1 and the
    // ink value 9 are accepted.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) EXPECT_TRUE(b.value(x, y) == 1 || b.value(x, y) == 9);
}

TEST_F(QtText, OpaqueTextFillsItsCell) {
    Bitmap b(120, 40);
    b.fill(1);
    const TextSize s = Bitmap::textSize("Ключ", style);
    b.drawText(10, 5, "Ключ", style, 9, 4);
    InkBox cell = inkBox(b, 4);
    EXPECT_EQ(cell.x1, 10);
    EXPECT_EQ(cell.y1, 5);
    EXPECT_EQ(cell.x2, 10 + s.width - 1);
    EXPECT_EQ(cell.y2, 5 + s.height - 1);
    // Paper and ink together must make up the cell's area. With the paper's box already equal to
    // the cell, a pixel left at the fill value 1 would make the sum too small.
    EXPECT_EQ(cell.count + inkBox(b, 9).count, s.width * s.height);
}

struct Rotation {
    int tenths;
};

class QtTextRotated : public QtText, public ::testing::WithParamInterface<Rotation> {};

// The text turns about the top-left corner of its cell, counter-clockwise: its ink stays inside
// the turned cell.
TEST_P(QtTextRotated, LandsInsideTheTurnedCell) {
    const int x0 = 100, y0 = 100;
    Bitmap b(200, 200);
    const std::string text = "Ключ 15";
    const TextSize s = Bitmap::textSize(text, style);
    b.drawText(x0, y0, text, style, 9, std::nullopt, GetParam().tenths);
    InkBox k = inkBox(b, 9);
    ASSERT_GT(k.count, 20);
    // Angles come in tenths of a degree: 900 is 90 degrees, or pi/2. There X gives x0 + v and Y
    // gives y0 - u, so the text's width runs up the screen and its height to the right.
    const double a = GetParam().tenths / 10.0 * M_PI / 180.0;
    // corners of the cell on screen (y down; counter-clockwise turn)
    auto X = [&](double u, double v) { return x0 + u * std::cos(a) + v * std::sin(a); };
    auto Y = [&](double u, double v) { return y0 - u * std::sin(a) + v * std::cos(a); };
    double xs[4] = {X(0, 0), X(s.width, 0), X(0, s.height), X(s.width, s.height)};
    double ys[4] = {Y(0, 0), Y(s.width, 0), Y(0, s.height), Y(s.width, s.height)};
    // Pixels of tolerance on each side, for rounding when a turned outline falls on whole pixels.
    const double slack = 2;
    EXPECT_GE(k.x1, *std::min_element(xs, xs + 4) - slack);
    EXPECT_LE(k.x2, *std::max_element(xs, xs + 4) + slack);
    EXPECT_GE(k.y1, *std::min_element(ys, ys + 4) - slack);
    EXPECT_LE(k.y2, *std::max_element(ys, ys + 4) + slack);
    // every ink pixel lies inside the turned cell, not only inside its bounding box
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (b.value(x, y) == 9) {
                // Takes the pixel's centre and turns it back into the cell's own axes, u along the
                // text and v down it. At 900, pixel (105, 60) has dx = 5.5 and dy = -39.5, which
                // gives u = 39.5 and v = 5.5.
                double dx = x + 0.5 - x0, dy = y + 0.5 - y0;
                double u = dx * std::cos(a) - dy * std::sin(a);
                double v = dx * std::sin(a) + dy * std::cos(a);
                EXPECT_GE(u, -slack);
                EXPECT_LE(u, s.width + slack);
                EXPECT_GE(v, -slack);
                EXPECT_LE(v, s.height + slack);
            }
}

INSTANTIATE_TEST_SUITE_P(Angles, QtTextRotated,
                         ::testing::Values(Rotation{0}, Rotation{900}, Rotation{-900}, Rotation{450},
                                           Rotation{1800}, Rotation{-327}));

TEST_F(QtText, QuarterTurnRunsUpward) {
    Bitmap b(100, 100);
    const TextSize s = Bitmap::textSize("Ключ 15", style);
    b.drawText(40, 80, "Ключ 15", style, 9, std::nullopt, 900);
    InkBox k = inkBox(b, 9);
    // The cell turned about (40, 80) spans x from 40 to 40 + height and y from 80 - width to 80;
    // one pixel is allowed at the left and bottom edges.
    EXPECT_GE(k.x1, 39);
    EXPECT_LE(k.x2, 40 + s.height);
    EXPECT_LT(k.y1, 80 - s.width + 10);  // reaches up nearly a text width
    EXPECT_LE(k.y2, 81);
    b.saveBmp("text_rotated_window_test.bmp");
}

// The renderer keeps its fonts between calls: texts of several styles drawn in turn by one
// renderer must come out as a renderer made for each text draws them.
TEST(QtTextKeptFonts, MasksAndSizesMatchAFreshRenderer) {
    struct Case {
        TextStyle style;
        std::string text;
        int angle;
    };
    const std::string label = "   № 2001   груз   длина 712 м  вес 3850 т   скорость 63 км/ч   полож 37,4 км"
                              "   до след секции  412 м   задержка  0 сек   стоянка 0:00:00" + std::string(16, ' ');
    const Case cases[] = {
        {{"MS Sans Serif", pointsToPixels(9), false}, label, 0},
        {{"MS Sans Serif", pointsToPixels(9), true}, label, 0},
        {{"Microsoft Sans Serif", 16, false}, "Сургут", 900},
        {{"Courier New", 14, false}, " Всего на участке: 0", 0},
        {{"MS Sans Serif", pointsToPixels(9), false}, "00:16", 0},
        {{"Times New Roman", 12, true}, "Нижневартовск-I", 450},
        {{"MS Sans Serif", pointsToPixels(9), false}, label, 0},
    };
    qt::QtTextRenderer kept;
    // In the second round the kept renderer has already drawn every style, size and angle in the
    // list, so anything left over from another case would show as a difference.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            // Made anew for each case, so no earlier text can influence the expected mask.
            qt::QtTextRenderer fresh;
            const TextMask a = kept.render(c.style, c.text, c.angle), b = fresh.render(c.style, c.text, c.angle);
            EXPECT_EQ(std::tie(a.x0, a.y0, a.width, a.height), std::tie(b.x0, b.y0, b.width, b.height)) << c.text;
            EXPECT_TRUE(a.cells == b.cells) << c.text;
            EXPECT_GT(a.width, 0) << c.text;
            const TextSize m = kept.measure(c.style, c.text), n = fresh.measure(c.style, c.text);
            EXPECT_EQ(std::tie(m.width, m.height), std::tie(n.width, n.height)) << c.text;
        }
}
