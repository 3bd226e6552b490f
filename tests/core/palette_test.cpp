/*
 * Checks how sixteen palette slots are derived from one background colour, and how the clock
 * picture is painted with them. UstPalitru reads the background and brightness from Nastr, sets
 * the global Zvet_ colours and, when given a bitmap, replaces its palette; the shades are
 * channel-wise means made by SrednZvet. ProrisZifruChasov then switches the segments of the global
 * Image_Clock between the grey and the cyan slot. Settings, colours and picture are shared
 * globals, so the tests reset them around their changes.
 */
#include "core/palette.h"

#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/clock_picture.h"
#include "core/settings.h"
#include "core/program.h"
#include "support/fake_text_renderer.h"

using namespace dnc;

namespace {
struct PaletteTest : ::testing::Test {
    void SetUp() override {
        ResetModel();
    }
    void TearDown() override {
        ResetModel();
    }
};
}  // namespace

// One row of the table: two colours and their expected mean. Colours are written with blue in the
// high byte and red in the low one.
struct MeanCase {
    Colour a, b, mean;
};

class MeanColourTable : public ::testing::TestWithParam<MeanCase> {};

// Each channel is averaged by itself, and a half goes to the even neighbour: 0 and 1 give 0.5 and
// so 0, 0 and 3 give 1.5 and so 2. Always rounding up or always cutting off would fail one of
// these rows. The second line swaps the arguments, because the order must not matter.
TEST_P(MeanColourTable, HalvesGoToEven) {
    EXPECT_EQ(SrednZvet(GetParam().a, GetParam().b), GetParam().mean);
    EXPECT_EQ(SrednZvet(GetParam().b, GetParam().a), GetParam().mean);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, MeanColourTable,
    ::testing::Values(MeanCase{0x000000, 0x000001, 0x000000}, MeanCase{0x000000, 0x000003, 0x000002},
                      MeanCase{0x000000, 0x0000FF, 0x000080}, MeanCase{0x0000FF, 0x000050, 0x0000A8},
                      MeanCase{0x000000, 0x00FF00, 0x008000}, MeanCase{0xFF0000, 0x500000, 0xA80000},
                      MeanCase{0x40FFFF, 0x508050, 0x48C0A8}, MeanCase{0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));

TEST_F(PaletteTest, DefaultBackgroundGivesTheSlotTable) {
    // Without a bitmap only the global colours are set.
    UstPalitru(nullptr);
    // After black, the background and its shade come four groups of a plain colour, its mean with
    // black and its mean with the background, and cyan closes the table. Red 0x2020FF gives
    // 0x101080 against black and 0x3850A8 against the background 0x508050.
    const std::vector<Colour> expected = {0x000000, 0x508050, 0x284028, 0x404040, 0x202020, 0x486048,
                                          0x40FFFF, 0x208080, 0x48C0A8, 0x2020FF, 0x101080, 0x3850A8,
                                          0x00FF00, 0x008000, 0x28C028, 0xFFFF00};
    EXPECT_EQ(CurrentPalette(), expected);
    EXPECT_EQ(Zvet_Fona, 0x508050u);
    EXPECT_EQ(Zvet_Fona_Ten, 0x284028u);
    EXPECT_EQ(Zvet_Ser_Ten, 0x202020u);
    EXPECT_EQ(Zvet_Ser_Fon, 0x486048u);
    EXPECT_EQ(Zvet_Jolt_Ten, 0x208080u);
    EXPECT_EQ(Zvet_Jolt_Fon, 0x48C0A8u);
    EXPECT_EQ(Zvet_Kras_Ten, 0x101080u);
    EXPECT_EQ(Zvet_Kras_Fon, 0x3850A8u);
    EXPECT_EQ(Zvet_Zel_Ten, 0x008000u);
    EXPECT_EQ(Zvet_Zel_Fon, 0x28C028u);
}

// Odd channels put every mean on a half: each goes to its even neighbour.
TEST_F(PaletteTest, OddBackgroundDerivesEveryShadeHalvesToEven) {
    Nastr.SpinEdit_Fon_Blue = 81;
    Nastr.SpinEdit_Fon_Green = 127;
    Nastr.SpinEdit_Fon_Red = 3;
    platform::Bitmap d(1, 1);
    UstPalitru(&d);
    EXPECT_EQ(Zvet_Fona, 0x517F03u);
    EXPECT_EQ(Zvet_Fona_Ten, 0x284002u);  // 40.5, 63.5, 1.5
    EXPECT_EQ(Zvet_Ser_Fon, 0x486022u);   // 72.5, 95.5, 33.5
    // Yellow 0x40FFFF against 81, 127, 3 gives 72.5, 191 and 129: the half goes down to 72, which
    // is 0x48.
    EXPECT_EQ(Zvet_Jolt_Fon, 0x48BF81u);
    EXPECT_EQ(Zvet_Kras_Fon, 0x385081u);  // 56.5, 79.5, 129
    EXPECT_EQ(Zvet_Zel_Fon, 0x28BF02u);
    // the shades against black do not depend on the background
    EXPECT_EQ(Zvet_Ser_Ten, 0x202020u);
    EXPECT_EQ(Zvet_Jolt_Ten, 0x208080u);
    EXPECT_EQ(Zvet_Kras_Ten, 0x101080u);
    EXPECT_EQ(Zvet_Zel_Ten, 0x008000u);
    const std::vector<Colour> slots = {0x000000, Zvet_Fona, Zvet_Fona_Ten, 0x404040, Zvet_Ser_Ten,
                                       Zvet_Ser_Fon, 0x40FFFF, Zvet_Jolt_Ten, Zvet_Jolt_Fon, 0x2020FF,
                                       Zvet_Kras_Ten, Zvet_Kras_Fon, 0x00FF00, Zvet_Zel_Ten,
                                       Zvet_Zel_Fon, 0xFFFF00};
    // The bitmap must receive the same sixteen colours as the globals, in slot order.
    EXPECT_EQ(d.palette(), slots);
}

struct BrightnessCase {
    int32_t blue, green, red, brightness;
    Colour background;
};

class Brightness : public ::testing::TestWithParam<BrightnessCase> {};

// Brightness is a percentage applied to each channel before the shades are made. At 150, 171 gives
// 256.5 and stops at 255, while 169 gives 253.5 and rounds to the even 254.
TEST_P(Brightness, ScalesEachChannelAndStopsAt255) {
    const BrightnessCase& c = GetParam();
    Nastr.SpinEdit_Fon_Blue = c.blue;
    Nastr.SpinEdit_Fon_Green = c.green;
    Nastr.SpinEdit_Fon_Red = c.red;
    Nastr.TrackBar_Yarkost = c.brightness;
    UstPalitru(nullptr);
    EXPECT_EQ(Zvet_Fona, c.background);
    // The shade must come from the scaled background, not from the channels as they were set.
    EXPECT_EQ(Zvet_Fona_Ten, SrednZvet(c.background, 0));
    // This class has no fixture code to clean up, so the changed settings are put back here for
    // the tests that follow.
    ResetSettings();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Brightness,
    ::testing::Values(BrightnessCase{171, 170, 169, 150, 0xFFFFFE},  // 256.5, 255, 253.5
                      BrightnessCase{255, 200, 171, 150, 0xFFFFFF},
                      BrightnessCase{81, 83, 80, 50, 0x282A28},      // 40.5 -> 40, 41.5 -> 42
                      BrightnessCase{80, 128, 80, 100, 0x508050},
                      BrightnessCase{0, 0, 1, 50, 0x000000},
                      BrightnessCase{10, 20, 30, 130, 0x0D1A27}));

TEST_F(PaletteTest, NewBackgroundRecoloursTheDiagramKeepingEveryIndex) {
    platform::Bitmap d(16, 2);
    d.setPalette(PaletteForBackground(Colour_InitialBackground));
    // Row 0 holds the slots upwards and row 1 downwards, so each index occurs twice, in different
    // columns.
    for (int i = 0; i < 16; ++i) {
        d.setValue(i, 0, static_cast<uint32_t>(i));
        d.setValue(i, 1, static_cast<uint32_t>(15 - i));
    }
    const platform::Bitmap before = d;
    Nastr.SpinEdit_Fon_Blue = 0;
    Nastr.SpinEdit_Fon_Green = 0;
    Nastr.SpinEdit_Fon_Red = 0x40;  // the background now equals no slot but shares a channel
    UstPalitru(&d);
    // A change of background may touch the palette only. If the pixels were matched to colours
    // again, an index could move as soon as two slots came out alike.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(d.index(i, 0), i);
        EXPECT_EQ(d.index(i, 1), 15 - i);
    }
    EXPECT_EQ(d.paletteEntry(Slot_Background), 0x000040u);
    EXPECT_EQ(d.paletteEntry(Slot_BackgroundShade), 0x000020u);
    // Grey 0x404040 and the background 0x000040 have the mean 0x202040: only red keeps its full
    // value, since both have 0x40 there.
    EXPECT_EQ(d.paletteEntry(Slot_GreyBackground), 0x202040u);
    EXPECT_EQ(d.paletteEntry(Slot_GreyBackground), Zvet_Ser_Fon);
    EXPECT_EQ(d.paletteEntry(Slot_Red), 0x2020FFu);
    EXPECT_NE(d.palette(), before.palette());
}

TEST_F(PaletteTest, RisPryamougFillsWidthByHeight) {
    platform::Bitmap b(5, 4);
    // The rectangle is given a colour, not a slot, so the bitmap needs its palette before the
    // call.
    b.setPalette(CurrentPalette());
    // The last two numbers are width and height: from (1,1), 3 by 2 covers columns 1 to 3 and rows
    // 1 to 2. Read as a corner they would cover fewer columns.
    RisPryamoug(b, 1, 1, 3, 2, Colour_Yellow);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(b.index(x, y), (x >= 1 && x <= 3 && y >= 1 && y <= 2) ? Slot_Yellow : Slot_Black);
}

TEST_F(PaletteTest, VyravnStrPadsToSixPixelsPerColumn) {
    test::FakeTextRenderer r;  // 3 pixels a character, 3 a blank
    test::RendererScope scope(&r);
    EXPECT_EQ(VyravnStr("12", 0), "12");
    EXPECT_EQ(VyravnStr("", 1), "  ");
    // Two columns ask for 12 pixels; the two digits measure 6, and two blanks of 3 in front fill
    // the rest. Text already wide enough, like the "123" below, is neither padded nor cut.
    EXPECT_EQ(VyravnStr("12", 2), "  12");
    EXPECT_EQ(VyravnStr("123", 1), "123");
    r.blankWidth = 4;
    EXPECT_EQ(VyravnStr("7", 2), "   7");  // 3 + 4 + 4 + 4 = 15 >= 12
}

TEST_F(PaletteTest, VyravnStrEndsWhenABlankMeasuresNothing) {
    test::FakeTextRenderer r;
    // Blanks are added until the width is reached, so a blank of width 0 would keep that loop
    // running for ever unless it stops when nothing is gained.
    r.blankWidth = 0;
    test::RendererScope scope(&r);
    EXPECT_EQ(VyravnStr("12", 5), "12");
    platform::setTextRenderer(nullptr);
    EXPECT_EQ(VyravnStr("", 3), "");  // no renderer: nothing measures
}

// ---- clock ----

namespace {
struct ClockTest : ::testing::Test {
    void SetUp() override { ResetModel(); }
    void TearDown() override { ResetModel(); }
};

// Looks up the palette slot at one sample point inside segment s of digit position p.
// SegmentPoints are relative to the digit, so the left edge of the position is added to x.
int segmentIndex(int p, int s) {
    return Image_Clock.index(DigitLeftEdges[p] + SegmentPoints[s].x, SegmentPoints[s].y);
}
}  // namespace

TEST_F(ClockTest, PictureIsDarkSegmentsOnBlack) {
    EXPECT_EQ(Image_Clock.width(), 74);
    EXPECT_EQ(Image_Clock.height(), 25);
    EXPECT_EQ(Image_Clock.format(), platform::PixelFormat::Indexed4);
    EXPECT_EQ(Image_Clock.palette(), PaletteForBackground(Colour_InitialBackground));
    for (int p = 0; p < 4; ++p)
        for (int s = 0; s < 7; ++s) EXPECT_EQ(segmentIndex(p, s), Slot_Grey) << p << " " << s;
    for (const ClockPoint& t : ColonPoints) EXPECT_EQ(Image_Clock.index(t.x, t.y), Slot_Grey);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 74; ++x) {
            // Grey and black are the only slots allowed in the resting picture, so a stray lit
            // pixel anywhere is found, not just one at a sample point.
            int i = Image_Clock.index(x, y);
            EXPECT_TRUE(i == Slot_Black || i == Slot_Grey) << x << "," << y;
        }
}

struct DigitCase {
    int code;
    uint8_t lit;  // the segments by bit, written out from the digit's shape
};

class ClockDigits : public ::testing::TestWithParam<DigitCase> {};

TEST_P(ClockDigits, LightExactlyTheirSegmentsAtEveryPosition) {
    // The picture is global and this class has no SetUp, so the case begins and ends with a fresh
    // one.
    ResetClockPicture();
    const DigitCase& c = GetParam();
    for (int p = 0; p < 4; ++p) {
        ProrisZifruChasov(p, 8);  // everything lit first, so dark segments must be turned off
        ProrisZifruChasov(p, c.code);
        const platform::Bitmap once = Image_Clock;
        ProrisZifruChasov(p, c.code);
        EXPECT_EQ(Image_Clock, once) << "painting twice changes nothing";
        for (int s = 0; s < 7; ++s)
            EXPECT_EQ(segmentIndex(p, s), (c.lit >> s) & 1 ? Slot_Cyan : Slot_Grey)
                << "code " << c.code << " position " << p << " segment " << s;
        // the other positions keep what they had; the colon is not touched
        for (int q = 0; q < p; ++q)
            for (int s = 0; s < 7; ++s)
                EXPECT_EQ(segmentIndex(q, s), (c.lit >> s) & 1 ? Slot_Cyan : Slot_Grey);
        for (int q = p + 1; q < 4; ++q)
            for (int s = 0; s < 7; ++s) EXPECT_EQ(segmentIndex(q, s), Slot_Grey);
        for (const ClockPoint& t : ColonPoints) EXPECT_EQ(Image_Clock.index(t.x, t.y), Slot_Grey);
    }
    ResetClockPicture();
}

// bits: 0 top, 1 upper right, 2 lower right, 3 bottom, 4 lower left, 5 upper left, 6 middle
INSTANTIATE_TEST_SUITE_P(
    Codes, ClockDigits,
    ::testing::Values(DigitCase{0, 0b0111111}, DigitCase{1, 0b0000110}, DigitCase{2, 0b1011011},
                      DigitCase{3, 0b1001111}, DigitCase{4, 0b1100110}, DigitCase{5, 0b1101101},
                      DigitCase{6, 0b1111101}, DigitCase{7, 0b0000111}, DigitCase{8, 0b1111111},
                      DigitCase{9, 0b1101111}, DigitCase{10, 0b0000000}));

TEST_F(ClockTest, LitSegmentsKeepTheirShape) {
    const platform::Bitmap dark = Image_Clock;
    ProrisZifruChasov(2, 8);
    int changed = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 74; ++x)
            if (Image_Clock.index(x, y) != dark.index(x, y)) {
                ++changed;
                // Lighting may recolour only pixels that already belong to a dark segment, and
                // only in columns 39 to 55, the range of position 2.
                EXPECT_EQ(dark.index(x, y), Slot_Grey);
                EXPECT_GE(x, 39);
                EXPECT_LT(x, 56);
            }
    // Guards against a digit that lights single points only: seven segments must change more than
    // 70 pixels together.
    EXPECT_GT(changed, 7 * 10);
    // Code 10 is the blank digit, and it must bring back the dark picture exactly.
    ProrisZifruChasov(2, 10);
    EXPECT_EQ(Image_Clock, dark);
}

TEST_F(ClockTest, RefusesPositionsAndCodesThatDoNotExist) {
    // Positions run from 0 to 3 and codes from 0 to 10; these calls are just outside, and must
    // throw rather than index past the tables.
    EXPECT_THROW(ProrisZifruChasov(4, 1), std::out_of_range);
    EXPECT_THROW(ProrisZifruChasov(0, 11), std::out_of_range);
    EXPECT_THROW(ProrisZifruChasov(-1, 0), std::out_of_range);
}

TEST_F(ClockTest, CoreResetRestoresThePaletteAndTheClock) {
    Nastr.SpinEdit_Fon_Red = 200;
    UstPalitru(nullptr);
    ProrisZifruChasov(1, 8);
    // Makes sure the background really changed, since otherwise the checks after the reset would
    // pass without proving anything.
    ASSERT_NE(Zvet_Fona, Colour_InitialBackground);
    ResetModel();
    EXPECT_EQ(Zvet_Fona, Colour_InitialBackground);
    EXPECT_EQ(Zvet_Zel_Fon, 0x28C028u);
    EXPECT_EQ(Image_Clock, MakeClockPicture());
}
