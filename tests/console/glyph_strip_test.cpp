// The glyph strip: its size, palette, the fixed places of its pieces and the font's glyph table.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/glyph_strip.h"
#include "core/palette.h"
#include "platform/codepage.h"

namespace dnc {
namespace {

using namespace glyphStrip;

TEST(GlyphStrip, SizeAndSharedPalette) {
    const platform::Bitmap& z = Image_Zagr;
    EXPECT_EQ(z.width(), 93);
    EXPECT_EQ(z.height(), 132);
    EXPECT_EQ(z.format(), platform::PixelFormat::Indexed4);
    EXPECT_EQ(z.palette(), PaletteForBackground(0x508050));
    EXPECT_EQ(z.index(BackgroundX, BackgroundY), Slot_Background);
    // Only black, background, background shade and the grey slots are used by the artwork.
    for (int y = 0; y < z.height(); ++y)
        for (int x = 0; x < z.width(); ++x) {
            int i = z.index(x, y);
            EXPECT_TRUE(i == 0 || i == 1 || i == 2 || i == 3 || i == 4 || i == 5) << x << "," << y;
        }
}

struct Anchor {
    const char* name;
    int x, y;
    bool onBackground;  // the bar stands on the background, not in a black channel
};

class LampAnchors : public ::testing::TestWithParam<Anchor> {};

// Every anchor is the top-left of an 11 x 3 bar of lamp grey (its corners in an edge shade) and
// the column before it is not part of the bar.
TEST_P(LampAnchors, ElevenByThreeBar) {
    const Anchor a = GetParam();
    const platform::Bitmap& z = Image_Zagr;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 11; ++i) {
            int p = z.index(a.x + i, a.y + j);
            bool corner = (i == 0 || i == 10) && (j == 0 || j == 2);
            if (corner)
                EXPECT_EQ(p, a.onBackground ? Slot_GreyBackground : Slot_GreyShade) << a.name << i << j;
            else
                EXPECT_EQ(p, Slot_Grey) << a.name << " " << i << "," << j;
        }
    for (int j = 0; j < 3; ++j) {
        EXPECT_NE(z.index(a.x + 11, a.y + j), Slot_Grey) << a.name;
        if (a.x > 0) {
            EXPECT_NE(z.index(a.x - 1, a.y + j), Slot_Grey) << a.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, LampAnchors,
    ::testing::Values(Anchor{"even arrow", 28, 16, false}, Anchor{"even consent", 46, 16, false},
                      Anchor{"odd arrow", 26, 60, false}, Anchor{"odd consent", 8, 60, false},
                      Anchor{"haul section", 27, 38, false}, Anchor{"ВК", 2, 80, true},
                      Anchor{"КА", 76, 80, true}, Anchor{"ЗМН", 3, 99, true},
                      Anchor{"КСС", 21, 99, true}, Anchor{"АМ", 39, 99, true},
                      Anchor{"ЗМЧ", 57, 99, true}, Anchor{"СУ", 75, 99, true}));

TEST(GlyphStrip, HaulRowIsAChannelFiveHigh) {
    const platform::Bitmap& z = Image_Zagr;
    for (int x = Joint1X; x <= Joint2X2; ++x) {
        EXPECT_EQ(z.index(x, Put_Y1 - 1), Slot_Background) << x;
        EXPECT_EQ(z.index(x, Put_Y2 + 1), Slot_Background) << x;
        EXPECT_NE(z.index(x, Put_Y1), Slot_Background) << x;
        EXPECT_NE(z.index(x, Put_Y2), Slot_Background) << x;
    }
    // A joint mark in each joint part; the section part has none.
    auto mark = [&](int x1, int x2) {
        for (int x = x1; x <= x2; ++x)
            if (z.index(x, Put_Y1) == Slot_BackgroundShade) return true;
        return false;
    };
    EXPECT_TRUE(mark(22, 24));
    EXPECT_TRUE(mark(40, 42));
    EXPECT_FALSE(mark(25, 39));
}

TEST(GlyphStrip, NameFieldIsFortySevenByNineGrey) {
    const platform::Bitmap& z = Image_Zagr;
    for (int y = PlateNameY; y < PlateNameY + 9; ++y) {
        for (int x = PlateNameX; x < PlateNameX + 47; ++x) EXPECT_EQ(z.index(x, y), Slot_Grey);
        EXPECT_EQ(z.index(PlateNameX - 4, y), Slot_Background);
        EXPECT_EQ(z.index(PlateNameX + 47 + 3, y), Slot_Background);
    }
}

TEST(GlyphStrip, FontTableAndGlyphEdges) {
    Glyph g;
    ASSERT_TRUE(FindGlyph(192, g));  // А
    EXPECT_EQ(g.y, 105);
    EXPECT_EQ(g.a, 0);
    EXPECT_EQ(g.b, 5);
    ASSERT_TRUE(FindGlyph(196, g));  // Д
    EXPECT_EQ(g.width(), 7);
    ASSERT_TRUE(FindGlyph(217, g));  // Щ
    EXPECT_EQ(g.y, 114);
    EXPECT_EQ(g.a, 49);
    EXPECT_EQ(g.b, 58);
    ASSERT_TRUE(FindGlyph('U', g));
    EXPECT_EQ(g.y, 123);
    EXPECT_EQ(g.width(), 8);
    ASSERT_TRUE(FindGlyph(' ', g));
    EXPECT_EQ(g.a, 71);
    EXPECT_EQ(g.b, 74);
    EXPECT_FALSE(FindGlyph(168, g));  // Ё
    EXPECT_FALSE(FindGlyph('A', g));
    EXPECT_FALSE(FindGlyph('i', g));
    EXPECT_FALSE(FindGlyph(224, g));  // а: names are put in capitals first
}

// The row characters the generator measures names with are exactly the glyphs the program
// finds, in their rows and spans; no other byte has a glyph.
TEST(GlyphStrip, RowCharactersAreTheFontsGlyphs) {
    const int* const edges[3] = {FontEdges0, FontEdges1, FontEdges2};
    bool listed[256] = {};
    for (int r = 0; r < 3; ++r) {
        const std::string row = platform::utf8ToCp1251(FontRowChars[r]);
        for (size_t k = 0; k < row.size(); ++k) {
            const uint8_t c = static_cast<uint8_t>(row[k]);
            listed[c] = true;
            Glyph g;
            ASSERT_TRUE(FindGlyph(c, g)) << r << ":" << k;
            EXPECT_EQ(g.y, Shrift_Y[r]) << r << ":" << k;
            EXPECT_EQ(g.a, edges[r][k]) << r << ":" << k;
            EXPECT_EQ(g.b, edges[r][k + 1]) << r << ":" << k;
        }
    }
    for (int c = 0; c < 256; ++c) {
        Glyph g;
        if (!listed[c]) {
            EXPECT_FALSE(FindGlyph(static_cast<uint8_t>(c), g)) << c;
        }
    }
}

// Every glyph has ink, its ink lies inside its span, and its last column (the spacing) is empty.
TEST(GlyphStrip, GlyphsStayInsideTheirSpans) {
    const platform::Bitmap& z = Image_Zagr;
    for (int c = 0; c < 256; ++c) {
        Glyph g;
        if (!FindGlyph(static_cast<uint8_t>(c), g)) continue;
        int ink = 0;
        for (int y = g.y; y < g.y + 9; ++y) {
            EXPECT_NE(z.index(g.b - 1, y), Slot_Black) << c;
            for (int x = g.a; x < g.b; ++x) ink += z.index(x, y) == Slot_Black;
        }
        if (c != ' ') {
            EXPECT_GT(ink, 0) << c;
        }
    }
}

TEST(GlyphStrip, PlateDigitsPlaces) {
    EXPECT_EQ(PlateDigit(0).x1, 0);
    EXPECT_EQ(PlateDigit(1).x1, 5);
    EXPECT_EQ(PlateDigit(1).width(), 2);
    EXPECT_EQ(PlateDigit(9).x1, 45);
    EXPECT_EQ(PlateDigit(9).width(), 4);
    const platform::Bitmap& z = Image_Zagr;
    for (int d = 0; d <= 9; ++d) {
        StripPiece k = PlateDigit(d);
        int ink = 0;
        for (int y = 0; y <= 5; ++y)
            for (int x = k.x1; x <= k.x2; ++x) ink += z.index(x, y) == Slot_Black;
        EXPECT_GT(ink, 4) << d;
        for (int y = 0; y <= 6; ++y) EXPECT_NE(z.index(k.x2 + 1, y), Slot_Black) << d;
    }
}

}  // namespace
}  // namespace dnc
