/*
 * Checks the in-memory picture from its BMP codec through pixels, palettes, shapes, lines, fills
 * and copies to text. Most tests draw on a picture of a few pixels and compare it with the rows
 * expected, written as strings of hexadecimal indexes. Where drawing is clipped or overlaps
 * itself, a second picture is built the plain way, pixel by pixel or from a snapshot, and the two
 * must agree. Some of these also compare the damage rectangle, so both pictures are drained with
 * takeDamage before the drawing under test. The text tests depend on a shared renderer, which a
 * RendererScope puts in place for the test.
 */
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_text_renderer.h"
#include "support/temp_dir.h"

using namespace dnc::platform;

namespace {

// Rows of a picture as text: one character per pixel, the index in hexadecimal.
std::vector<std::string> rows(const Bitmap& b) {
    std::vector<std::string> r;
    for (int y = 0; y < b.height(); ++y) {
        std::string s;
        // The index picks its own digit out of the literal, so 10 gives 'A'. This works for
        // indexed pictures of up to 16 colours only, since index throws on an Rgb24 picture.
        for (int x = 0; x < b.width(); ++x) s += "0123456789ABCDEF"[b.index(x, y)];
        r.push_back(s);
    }
    return r;
}

// The inverse of rows, giving a picture in the default 16-colour format. The width comes from the
// first string, so there must be at least one row and the others must be no shorter than it.
Bitmap fromRows(const std::vector<std::string>& r) {
    Bitmap b(static_cast<int>(r[0].size()), static_cast<int>(r.size()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            char c = r[y][x];
            // Digits sort before letters in the character set, so one comparison tells them apart:
            // '7' gives 7 and 'B' gives 1 + 10 = 11.
            b.setValue(x, y, c <= '9' ? c - '0' : c - 'A' + 10);
        }
    return b;
}

// A repeatable picture whose neighbouring pixels differ, so that a shifted, swapped or dropped row
// or column shows up in a comparison.
Bitmap pattern(int w, int h, PixelFormat f) {
    Bitmap b(w, h, f);
    for (int i = 0; i < b.paletteSize(); ++i) b.setPaletteEntry(i, 0x010203u * (i + 1) + 0x100000u * i);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The product term makes each row step differently from the one above it. At (1,1) the
            // sum is 7 + 13 + 1 = 21, which becomes index 5 with 16 colours and index 1 with two.
            uint32_t v = static_cast<uint32_t>(x * 7 + y * 13 + x * y);
            // The multiplication wraps in 32 unsigned bits and spreads small sums over the three
            // colour bytes; the mask keeps the value within 24 bits. Indexed formats take the
            // remainder instead, because setValue throws on a value the format cannot hold.
            b.setValue(x, y, f == PixelFormat::Rgb24 ? (v * 2654435761u) & 0xFFFFFF
                                                     : v % static_cast<uint32_t>(b.paletteSize()));
        }
    return b;
}

}  // namespace

// ---- codec ----

struct RoundTrip {
    PixelFormat format;
    // Chooses the row order in the file; the decoded picture must be the same either way.
    bool topDown;
    int w, h;
};

class BmpRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// The whole picture is compared after a trip through bytes, and then the raw header is read as
// well, because an encoder and decoder that shared a wrong idea of the row order would still agree
// with each other.
TEST_P(BmpRoundTrip, DecodesWhatItEncodes) {
    const RoundTrip& p = GetParam();
    Bitmap b = pattern(p.w, p.h, p.format);
    std::string bytes = b.encodeBmp(p.topDown);
    Bitmap back = Bitmap::decodeBmp(bytes, "x.bmp");
    EXPECT_EQ(back, b);
    // the height's sign tells the row order
    int32_t h = static_cast<int32_t>(uint8_t(bytes[22]) | uint8_t(bytes[23]) << 8 |
                                     uint8_t(bytes[24]) << 16 | uint32_t(uint8_t(bytes[25])) << 24);
    // A positive height means that the rows are stored from the bottom up, a negative one from the
    // top down.
    EXPECT_EQ(h, p.topDown ? -p.h : p.h);
}

// The widths exercise row padding and partly filled bytes. 33 pixels of one bit take 5 bytes
// padded to 8, 74 pixels of four bits take 37 padded to 40, and 5 pixels of 24 bits take 15 padded
// to 16, while 7 pixels of four bits fill 4 bytes and need no padding.
INSTANTIATE_TEST_SUITE_P(
    EveryDepthAndOrder, BmpRoundTrip,
    ::testing::Values(RoundTrip{PixelFormat::Indexed1, false, 1, 1}, RoundTrip{PixelFormat::Indexed1, false, 33, 5},
                      RoundTrip{PixelFormat::Indexed1, true, 9, 4}, RoundTrip{PixelFormat::Indexed4, false, 7, 3},
                      RoundTrip{PixelFormat::Indexed4, true, 7, 3}, RoundTrip{PixelFormat::Indexed4, false, 74, 25},
                      RoundTrip{PixelFormat::Rgb24, false, 5, 2}, RoundTrip{PixelFormat::Rgb24, true, 3, 6}));

TEST(BmpCodec, BottomUpFileStartsWithTheBottomRow) {
    Bitmap b(2, 2);
    b.setValue(0, 1, 5);  // bottom-left
    b.setValue(0, 0, 9);  // top-left
    std::string up = b.encodeBmp(false), down = b.encodeBmp(true);
    // The headers take 54 bytes and the 16 palette entries four bytes each, so the first pixel
    // byte is at 118.
    const size_t off = 14 + 40 + 16 * 4;
    // Two pixels share a byte with the left one in the high half. The right pixel is still 0, so
    // index 5 reads as 0x50.
    EXPECT_EQ(uint8_t(up[off]), 0x50);
    EXPECT_EQ(uint8_t(down[off]), 0x90);
    EXPECT_EQ(up.size(), off + 2 * 4);  // rows padded to four bytes
}

TEST(BmpCodec, PaletteEntriesAreBlueGreenRed) {
    Bitmap b(1, 1, PixelFormat::Indexed1);
    b.setPaletteEntry(1, 0x112233);  // blue 11, green 22, red 33
    std::string s = b.encodeBmp();
    // The table starts at byte 54 and entry 1 is four bytes further on. The length is given to the
    // string explicitly because the entry ends in a zero byte, which would otherwise not be
    // counted.
    EXPECT_EQ(s.substr(54 + 4, 4), std::string("\x11\x22\x33\x00", 4));
    Bitmap rgb(1, 1, PixelFormat::Rgb24);
    rgb.setValue(0, 0, 0x112233);
    // A 24-bit picture has no colour table, so its pixels follow the headers directly.
    EXPECT_EQ(rgb.encodeBmp().substr(54, 3), "\x11\x22\x33");
}

TEST(BmpCodec, SavesAndLoadsAFile) {
    dnc::test::TempDir dir;
    Bitmap b = pattern(10, 4, PixelFormat::Indexed4);
    b.saveBmp("kavo.bmp");
    EXPECT_EQ(Bitmap::loadBmp("KAVO.BMP"), b);  // found without regard to case
    try {
        Bitmap::loadBmp("missing.bmp");
        // Reached only when loading did not throw; FAIL records the failure and leaves the test,
        // so the handler below judges real errors only.
        FAIL();
    } catch (const BitmapError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.bmp"), std::string::npos);
    }
}

// One way to damage a well-formed file: the words shown when the damage goes unnoticed, and the
// change made in place to the encoded bytes.
struct Corruption {
    const char* what;
    std::function<void(std::string&)> spoil;
};

class BmpCorrupt : public ::testing::TestWithParam<Corruption> {};

namespace {
// Overwrites four bytes, lowest first, as BMP headers store numbers. The string must already reach
// o + 4, since nothing is appended.
void put32(std::string& s, size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[o + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, size_t o, uint16_t v) {
    s[o] = static_cast<char>(v & 0xFF);
    s[o + 1] = static_cast<char>(v >> 8);
}
}  // namespace

// The starting file is 5 by 3 pixels in 16 colours: 118 bytes before the pixels and three rows of
// 4 bytes, 130 in all. Each case spoils it in one respect, and the decoder must answer with a
// BitmapError that carries the name it was given, not return a picture.
TEST_P(BmpCorrupt, IsRefusedNamingTheFile) {
    std::string s = pattern(5, 3, PixelFormat::Indexed4).encodeBmp();
    GetParam().spoil(s);
    try {
        Bitmap::decodeBmp(s, "bad/Kavo.bmp");
        FAIL() << GetParam().what << " was accepted";
    } catch (const BitmapError& e) {
        EXPECT_NE(std::string(e.what()).find("bad/Kavo.bmp"), std::string::npos) << e.what();
    }
}

// Several cases leave the rest of the file consistent, so that one particular check has to catch
// them. Cutting off the last byte also lowers the stored file size to 129, leaving only the pixels
// too short. A height of 4 needs 16 pixel bytes where 12 exist. The giant picture would need 50000
// bytes times 100000 rows, more than 32 bits can count, and the lowest int has no positive
// counterpart as a height. Two colours are too few for the pattern, whose second pixel is already
// index 7.
INSTANTIATE_TEST_SUITE_P(
    Headers, BmpCorrupt,
    ::testing::Values(
        Corruption{"empty file", [](std::string& s) { s.clear(); }},
        Corruption{"file header only", [](std::string& s) { s.resize(20); }},
        Corruption{"signature", [](std::string& s) { s[1] = 'A'; }},
        Corruption{"file size past the end", [](std::string& s) { put32(s, 2, static_cast<uint32_t>(s.size() + 1)); }},
        Corruption{"file size too small", [](std::string& s) { put32(s, 2, 60); }},
        Corruption{"reserved", [](std::string& s) { put16(s, 6, 1); }},
        Corruption{"offset inside palette", [](std::string& s) { put32(s, 10, 60); }},
        Corruption{"offset past the end", [](std::string& s) { put32(s, 10, 0xFFFFFFF0u); }},
        Corruption{"pixels cut short", [](std::string& s) { s.resize(s.size() - 1); put32(s, 2, static_cast<uint32_t>(s.size())); }},
        Corruption{"core header", [](std::string& s) { put32(s, 14, 12); }},
        Corruption{"header size huge", [](std::string& s) { put32(s, 14, 0x7FFFFFFF); }},
        Corruption{"width zero", [](std::string& s) { put32(s, 18, 0); }},
        Corruption{"width negative", [](std::string& s) { put32(s, 18, static_cast<uint32_t>(-5)); }},
        Corruption{"height zero", [](std::string& s) { put32(s, 22, 0); }},
        Corruption{"height min int", [](std::string& s) { put32(s, 22, 0x80000000u); }},
        Corruption{"giant picture", [](std::string& s) { put32(s, 18, 100000); put32(s, 22, 100000); }},
        Corruption{"rows beyond the data", [](std::string& s) { put32(s, 22, 4); }},
        Corruption{"planes", [](std::string& s) { put16(s, 26, 2); }},
        Corruption{"8 bits", [](std::string& s) { put16(s, 28, 8); }},
        Corruption{"32 bits", [](std::string& s) { put16(s, 28, 32); }},
        Corruption{"RLE4", [](std::string& s) { put32(s, 30, 2); }},
        Corruption{"image size too small", [](std::string& s) { put32(s, 34, 4); }},
        Corruption{"too many colours", [](std::string& s) { put32(s, 46, 17); }},
        Corruption{"important colours", [](std::string& s) { put32(s, 50, 300); }},
        Corruption{"index outside a short palette", [](std::string& s) { put32(s, 46, 2); }}));

TEST(BmpCodec, ShortPaletteIsReadWhenIndexesFit) {
    Bitmap b(3, 1);
    b.setPaletteEntry(1, 0x00FF00);
    b.setValue(1, 0, 1);
    std::string s = b.encodeBmp();
    // The pixel offset still says 118, so the decoder must go by it and not assume that the pixels
    // start right after two entries.
    put32(s, 46, 2);  // two colours used; the rest of the table is ignored
    Bitmap back = Bitmap::decodeBmp(s, "x.bmp");
    EXPECT_EQ(back.index(1, 0), 1);
    EXPECT_EQ(back.pixel(1, 0), 0x00FF00u);
    // Entries past the stated count come back as black, while the picture still has its 16
    // entries.
    EXPECT_EQ(back.paletteEntry(5), 0u);
}

// ---- pixels and palette ----

TEST(Bitmap, OutsideReadsNothingAndWritesNothing) {
    Bitmap b(3, 2);
    b.fill(4);
    b.setValue(-1, 0, 7);
    b.setValue(3, 1, 7);
    b.setValue(0, 2, 7);
    EXPECT_EQ(rows(b), (std::vector<std::string>{"444", "444"}));
    // A position outside is an ordinary case with its own answer, -1 for an index and kNoPixel for
    // a value or colour. A value or palette number beyond the format's 16 is an error and throws.
    EXPECT_EQ(b.index(3, 0), -1);
    EXPECT_EQ(b.value(0, -1), kNoPixel);
    EXPECT_EQ(b.pixel(0, 2), kNoPixel);
    EXPECT_THROW(b.setValue(0, 0, 16), BitmapError);
    EXPECT_THROW(b.paletteEntry(16), BitmapError);
}

TEST(Bitmap, PaletteRewriteRecoloursWithoutTouchingAnIndex) {
    Bitmap b = pattern(9, 7, PixelFormat::Indexed4);
    const std::vector<std::string> before = rows(b);
    std::vector<Colour> p(16);
    // Runs from light grey 0xE1E1E1 at entry 0 down to black at entry 15, so each index has a
    // colour of its own.
    for (int i = 0; i < 16; ++i) p[i] = 0x0F0F0Fu * (15 - i);
    b.setPalette(p);
    EXPECT_EQ(rows(b), before);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(b.pixel(x, y), p[b.index(x, y)]);
    // A palette must be given whole: two entries for a 16-colour picture are refused.
    EXPECT_THROW(b.setPalette(std::vector<Colour>(2)), BitmapError);
}

TEST(Bitmap, ColourPicksTheExactEntryFirstThenTheNearest) {
    Bitmap b(1, 1);
    // Entries 3 and 14 are equal, which makes the choice between exact matches visible. The two
    // colours asked for below that are in no entry differ by one step in one or more channels from
    // entries 15 and 1.
    b.setPalette({0, 0x508050, 0x284028, 0x404040, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x404040, 0xFFFF00});
    EXPECT_EQ(b.valueOf(0x404040), 3u);  // the first of two equal entries
    EXPECT_EQ(b.valueOf(0xFEFF01), 15u);
    EXPECT_EQ(b.valueOf(0x518151), 1u);
    b.setPixel(0, 0, 0x284028);
    EXPECT_EQ(b.index(0, 0), 2);
    Bitmap rgb(1, 1, PixelFormat::Rgb24);
    rgb.setPixel(0, 0, 0x123456);
    EXPECT_EQ(rgb.pixel(0, 0), 0x123456u);
    // A 24-bit pixel holds its colour itself, so asking for an index is an error.
    EXPECT_THROW(rgb.index(0, 0), BitmapError);
}

// ---- fills and shapes ----

TEST(Bitmap, FillRectLeavesRightAndBottomEdges) {
    Bitmap b(5, 4);
    b.fillRect(1, 1, 4, 3, 2);
    // The corners are put in order first, giving columns -2 to 2 and rows 3 to 9; the picture
    // keeps columns 0 to 2 of row 3. The column at x = 3 is the right edge and stays unpainted.
    b.fillRect(3, 3, -2, 10, 1);  // corners in any order, clipped
    EXPECT_EQ(rows(b), (std::vector<std::string>{"00000", "02220", "02220", "11100"}));
}

TEST(Bitmap, RectangleIsWindowsRectangle) {
    Bitmap b(6, 5);
    // The right and bottom limits are exclusive: 5 and 4 put the outline on column 4 and row 3,
    // and the brush fills what lies between.
    b.rectangle(0, 0, 5, 4, Pen{1}, 2);
    EXPECT_EQ(rows(b), (std::vector<std::string>{"111110", "122210", "122210", "111110", "000000"}));
    Bitmap c(4, 2);
    c.rectangle(0, 0, 3, 1, Pen{3}, std::nullopt);  // one row high
    EXPECT_EQ(rows(c), (std::vector<std::string>{"3330", "0000"}));
}

TEST(Bitmap, EllipseStaysInsideItsBoxAndIsSymmetric) {
    Bitmap b(12, 10);
    b.ellipse(1, 1, 11, 8, Pen{1}, 2);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            bool inBox = x >= 1 && x <= 10 && y >= 1 && y <= 7;
            if (!inBox) {
                EXPECT_EQ(b.index(x, y), 0) << x << "," << y;
            }
            // The box covers columns 1 to 10, so x mirrors to 11 - x. Its rows are 1 to 7, so
            // below y mirrors to 8 - y.
            EXPECT_EQ(b.index(x, y), b.index(11 - x, y)) << x << "," << y;
            if (inBox) {
                EXPECT_EQ(b.index(x, y), b.index(x, 8 - y)) << x << "," << y;
            }
        }
    // the outline meets all four sides of the box, the inside is the brush
    EXPECT_EQ(b.index(5, 1), 1);
    EXPECT_EQ(b.index(5, 7), 1);
    EXPECT_EQ(b.index(1, 4), 1);
    EXPECT_EQ(b.index(10, 4), 1);
    EXPECT_EQ(b.index(5, 4), 2);
    EXPECT_EQ(b.index(1, 1), 0);
}

// ---- lines ----

struct LineCase {
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> points;
};

class LineWalk : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineWalk, VisitsEveryPointButTheLast) {
    const LineCase& c = GetParam();
    std::vector<std::pair<int, int>> seen;
    // The walk is checked on its own first, in order and direction; the drawn line must then light
    // exactly those points.
    Bitmap::walkLine(c.x1, c.y1, c.x2, c.y2, [&](int x, int y) { seen.emplace_back(x, y); });
    EXPECT_EQ(seen, c.points);
    Bitmap b(8, 8);
    b.line(c.x1, c.y1, c.x2, c.y2, Pen{5});
    int lit = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) lit += b.index(x, y) == 5;
    EXPECT_EQ(lit, static_cast<int>(c.points.size()));
    // The end point is left out so that the next piece of a joined line can begin there without
    // drawing it twice.
    EXPECT_EQ(b.index(c.x2, c.y2), 0);
    for (auto [x, y] : c.points) EXPECT_EQ(b.index(x, y), 5);
}

// The cases cover both level directions, a vertical, a diagonal, a slope with ties and a line
// without length. On the way to (4,2) the exact height at x = 1 is 0.5 and the point stays on row
// 0; at x = 3 it is 1.5 and the point stays on row 1. A line that ends where it starts has no
// points.
INSTANTIATE_TEST_SUITE_P(
    EndPoints, LineWalk,
    ::testing::Values(LineCase{0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
                      LineCase{4, 2, 1, 2, {{4, 2}, {3, 2}, {2, 2}}},
                      LineCase{2, 5, 2, 2, {{2, 5}, {2, 4}, {2, 3}}},
                      LineCase{0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
                      LineCase{0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                      LineCase{3, 3, 3, 3, {}}));

TEST(Bitmap, WideLineCoversItsWidth) {
    Bitmap b(7, 5);
    // The walk gives columns 1 to 5, and a pen of width 3 adds one pixel on each side, hence
    // columns 0 to 6 and rows 1 to 3.
    b.line(1, 2, 6, 2, Pen{4, 3});
    EXPECT_EQ(rows(b), (std::vector<std::string>{"0000000", "4444444", "4444444", "4444444", "0000000"}));
    Bitmap c(6, 4);
    // An even width cannot be centred: the extra pixel goes right and down. Points 1 to 3 thus
    // cover columns 1 to 4 and rows 1 and 2.
    c.line(1, 1, 4, 1, Pen{4, 2});
    EXPECT_EQ(rows(c), (std::vector<std::string>{"000000", "044440", "044440", "000000"}));
}

// Level lines are filled as runs: the pixels and the damage are those of a square of the pen's
// width at every point of the walk, whichever way the line runs and however far it is clipped.
TEST(Bitmap, LevelLineIsTheSquaresOfItsPoints) {
    // With the extreme ints as ends the length of the line does not fit in an int, so clipping has
    // to come before any subtraction of the two.
    const int far = std::numeric_limits<int>::max(), nfar = std::numeric_limits<int>::min();
    const int ends[][3] = {{1, 8, 3}, {8, 1, 3}, {-5, 4, 0}, {4, -5, 9}, {0, 12, 5}, {12, 0, 10},
                           {nfar, far, 4}, {far, nfar, 6}, {3, 4, 11}, {2, 9, -1}, {9, 2, 12}};
    for (const auto& e : ends)
        for (int w = 1; w <= 3; ++w) {
            Bitmap got(10, 11), want(10, 11);
            // A new picture may already carry damage; taking it here leaves only what the line
            // changes for the comparison below.
            got.takeDamage();
            want.takeDamage();
            got.line(e[0], e[2], e[1], e[2], Pen{6, w});
            // How far the pen reaches from its point: 0 to 0 for width 1, 0 to 1 for width 2 and
            // -1 to 1 for width 3. A line on row -1 therefore shows on row 0 with widths 2 and 3
            // but not with width 1.
            const int lo = -(w - 1) / 2, hi = w / 2;
            // The ends are pulled in so that the reference does not step through billions of
            // points. Columns -20 and 30 are still far enough out that no visible pixel of a
            // picture 10 wide is affected.
            Bitmap::walkLine(std::clamp(e[0], -20, 30), e[2], std::clamp(e[1], -20, 30), e[2], [&](int x, int y) {
                for (int j = lo; j <= hi; ++j)
                    for (int i = lo; i <= hi; ++i)
                        if (x + i >= 0 && x + i < 10 && y + j >= 0 && y + j < 11) want.setValue(x + i, y + j, 6);
            });
            EXPECT_EQ(rows(got), rows(want)) << e[0] << ".." << e[1] << " at " << e[2] << " width " << w;
            const Rect g = got.takeDamage(), d = want.takeDamage();
            EXPECT_TRUE(g.x1 == d.x1 && g.y1 == d.y1 && g.x2 == d.x2 && g.y2 == d.y2)
                << e[0] << ".." << e[1] << " at " << e[2] << " width " << w;
        }
}

TEST(Bitmap, DottedLineHasGaps) {
    Bitmap b(10, 1);
    b.line(0, 0, 10, 0, Pen{7, 1, PenStyle::Dot});
    // The dots are three pixels on and three off, counted from the start of the line; column 9
    // begins the second gap.
    EXPECT_EQ(rows(b)[0], "7770007770");
    b.fill(0);
    // The last value of the pen fills the gaps. The line now stops before column 9, which keeps
    // the 0 of the fill.
    b.line(0, 0, 9, 0, Pen{7, 1, PenStyle::Dot, PenMode::Copy, 2});
    EXPECT_EQ(rows(b)[0], "7772227770");
}

TEST(Bitmap, InvertTwiceRestoresAndWidePensInvertEachPixelOnce) {
    Bitmap b = pattern(8, 8, PixelFormat::Indexed4);
    const auto before = rows(b);
    Pen inv{0, 3, PenStyle::Solid, PenMode::Invert};
    b.line(1, 1, 6, 5, inv);
    EXPECT_NE(rows(b), before);
    const char c0 = before[1][1];
    // Inverting a 16-colour index gives 15 less the index. The pattern has 5 at (1,1), so 10 is
    // expected there.
    EXPECT_EQ(b.index(1, 1), 15 - (c0 <= '9' ? c0 - '0' : c0 - 'A' + 10));
    // The squares of a wide pen overlap along the line. A pixel inverted once per square would
    // flip back wherever their number is even, so each pixel must be inverted once per line.
    b.line(1, 1, 6, 5, inv);
    EXPECT_EQ(rows(b), before);
    Bitmap one(3, 1);
    one.fill(3);
    one.line(0, 0, 3, 0, Pen{0, 1, PenStyle::Solid, PenMode::Invert});
    EXPECT_EQ(rows(one)[0], "CCC");
}

// ---- flood fill ----

TEST(Bitmap, FloodFillIsFourConnected) {
    Bitmap b = fromRows({"1110011",
                         "1010010",
                         "1110100",
                         "0001011",
                         "2222011"});
    // The area is the run of pixels equal to the one at the start, so a hole ringed by ones takes
    // the new value and the ring stays.
    b.floodFill(1, 1, 5);  // the enclosed hole only
    EXPECT_EQ(rows(b), (std::vector<std::string>{"1110011", "1510010", "1110100", "0001011", "2222011"}));
    b.floodFill(3, 0, 6);  // the zeros that touch (3,0) by sides, not across corners
    EXPECT_EQ(rows(b), (std::vector<std::string>{"1116611", "1516610", "1116100", "0001011", "2222011"}));
    b.floodFill(0, 3, 6);
    EXPECT_EQ(rows(b)[3], "6661011");
    b.floodFill(6, 4, 3);  // the block of ones at the bottom right, not the ones above it
    EXPECT_EQ(rows(b), (std::vector<std::string>{"1116611", "1516610", "1116100", "6661033", "2222033"}));
    Bitmap same = b;
    // A fill with the value already there must return at once: its painted pixels would still look
    // unpainted, and a search that relies on the change would not end.
    b.floodFill(0, 0, 1);  // already that value
    b.floodFill(-1, 0, 3);  // outside
    EXPECT_EQ(b, same);
}

TEST(Bitmap, FloodFillCoversASpiral) {
    Bitmap b = fromRows({"000000000",
                         "111111110",
                         "000000010",
                         "011111010",
                         "010001010",
                         "010111010",
                         "010000010",
                         "011111110",
                         "000000000"});
    // The start lies in the innermost turn, and the only way out winds through the passages to the
    // outer border. The fill has to go back left, right, up and down to reach each zero.
    b.floodFill(4, 4, 9);
    int zeros = 0;
    for (const std::string& r : rows(b))
        for (char c : r) zeros += c == '0';
    EXPECT_EQ(zeros, 0);
}

// ---- copies and resizing ----

TEST(Bitmap, OverlappingCopiesMoveEveryPixelOnce) {
    Bitmap b = fromRows({"01234567"});
    // The areas share columns 2 to 4. Copying from left to right would read pixels already
    // overwritten and give 01010107, so this move has to run from the right; the next one goes the
    // other way and needs the opposite order.
    b.copyRect(b, 0, 0, 5, 1, 2, 0);
    EXPECT_EQ(rows(b)[0], "01012347");
    b = fromRows({"01234567"});
    b.copyRect(b, 2, 0, 6, 1, 0, 0);
    EXPECT_EQ(rows(b)[0], "23456767");
    b = fromRows({"012", "345", "678", "9AB"});
    // Moves down and to the right at once, so the row order matters too. Only two of the three
    // columns fit at the new place.
    b.copyRect(b, 0, 0, 3, 3, 1, 1);
    EXPECT_EQ(rows(b), (std::vector<std::string>{"012", "301", "634", "967"}));
}

// A copy within one picture is the copy from a snapshot taken before it, in pixels and damage,
// whichever way the areas overlap and however far they are clipped.
TEST(Bitmap, CopyWithinAPictureIsTheCopyFromASnapshot) {
    // Source corner, size and target corner. The moves go up, down, left and right, one puts an
    // area onto itself, and some reach outside the picture at the source or the target.
    const int moves[][6] = {{0, 0, 6, 5, 2, 1}, {2, 1, 6, 5, 0, 0}, {1, 3, 7, 4, 3, 0}, {3, 0, 5, 6, 0, 2},
                            {0, 2, 9, 4, 0, 0}, {0, 0, 9, 4, 0, 3}, {1, 1, 4, 4, 1, 1}, {-2, -1, 6, 6, 4, 3},
                            {5, 4, 9, 9, -3, -2}, {0, 0, 9, 7, 6, 5}};
    for (PixelFormat f : {PixelFormat::Indexed4, PixelFormat::Rgb24, PixelFormat::Indexed1})
        for (const auto& m : moves) {
            Bitmap got = pattern(9, 7, f), want = pattern(9, 7, f);
            const Bitmap before = want;
            got.takeDamage();
            want.takeDamage();
            got.copyRect(got, m[0], m[1], m[2], m[3], m[4], m[5]);
            // The source here is a separate picture, so no write can disturb what is still to be
            // read and the order of copying does not matter.
            want.copyRect(before, m[0], m[1], m[2], m[3], m[4], m[5]);
            EXPECT_EQ(got, want) << m[0] << "," << m[1] << " " << m[2] << "x" << m[3] << " to " << m[4] << "," << m[5];
            const Rect g = got.takeDamage(), d = want.takeDamage();
            EXPECT_TRUE(g == d) << m[0] << "," << m[1] << " " << m[2] << "x" << m[3] << " to " << m[4] << "," << m[5];
        }
}

TEST(Bitmap, CopiesAreClippedToBothPictures) {
    Bitmap src = fromRows({"12", "34"});
    Bitmap dst(3, 3);
    // Clipping at the source must shift the target as well: source pixel (0,0) is one step into
    // the area and so lands on (1,1), leaving row 0 and column 0 as they were.
    dst.copyRect(src, -1, -1, 3, 3, 0, 0);  // the part above and left of src is not there
    EXPECT_EQ(rows(dst), (std::vector<std::string>{"000", "012", "034"}));
    dst.fill(0);
    dst.copyRect(src, 0, 0, 2, 2, 2, 2);
    EXPECT_EQ(rows(dst), (std::vector<std::string>{"000", "000", "001"}));
}

TEST(Bitmap, CopyToAnotherFormatGoesByColour) {
    Bitmap src(2, 1);
    src.setPaletteEntry(3, 0x00FF00);
    src.setValue(1, 0, 3);
    Bitmap rgb(2, 1, PixelFormat::Rgb24);
    // Index 3 means nothing in a 24-bit picture, so the source palette turns it into its colour on
    // the way.
    rgb.copyRect(src, 0, 0, 2, 1, 0, 0);
    EXPECT_EQ(rgb.pixel(0, 0), 0u);
    EXPECT_EQ(rgb.pixel(1, 0), 0x00FF00u);
}

TEST(Bitmap, ResizeKeepsWhatFits) {
    Bitmap b = fromRows({"12", "34"});
    b.setPaletteEntry(7, 0x123456);
    // The third argument fills the area gained. Old pixels keep their distance from the top left
    // corner, and shrinking cuts from the right and the bottom.
    b.resize(3, 3, 7);
    EXPECT_EQ(rows(b), (std::vector<std::string>{"127", "347", "777"}));
    EXPECT_EQ(b.paletteEntry(7), 0x123456u);
    b.resize(1, 2);
    EXPECT_EQ(rows(b), (std::vector<std::string>{"1", "3"}));
}

// ---- text ----

TEST(Bitmap, TextWithoutARendererMeasuresNothingAndDrawsNothing) {
    Bitmap b(10, 10);
    // An ink and a box value are both given, yet not even the box is painted, since without a
    // renderer the text has no size.
    b.drawText(0, 0, "Проба", TextStyle{}, 3, 2);
    EXPECT_EQ(b, Bitmap(10, 10));
    EXPECT_EQ(Bitmap::textSize("Проба", TextStyle{}).width, 0);
}

TEST(Bitmap, TextWritesInkAndOptionalBoxAsIndexes) {
    dnc::test::FakeTextRenderer r;
    r.height = 4;
    dnc::test::RendererScope scope(&r);
    Bitmap b(9, 6);
    b.fill(1);
    b.drawText(1, 1, "аб", TextStyle{}, 9);
    // Each letter of the fake renderer is a cell three wide with ink in its first two columns, and
    // its top and bottom rows are blank. Without a box value the blank cells leave the picture as
    // it was.
    EXPECT_EQ(rows(b), (std::vector<std::string>{"111111111", "111111111", "199199111", "199199111",
                                                 "111111111", "111111111"}));
    b.fill(1);
    b.drawText(7, 1, "аб", TextStyle{}, 9, 4);  // clipped at the right edge
    EXPECT_EQ(rows(b), (std::vector<std::string>{"111111111", "111111144", "111111199", "111111199",
                                                 "111111144", "111111111"}));
}

// Text clipped at every edge writes exactly the mask's pixels that fall inside, and reports just
// them as changed, in both pixel formats.
TEST(Bitmap, ClippedTextWritesTheMaskPixelsInsideAndTheirDamage) {
    dnc::test::FakeTextRenderer r;
    r.height = 4;
    dnc::test::RendererScope scope(&r);
    const std::string text = "а б";
    // The same mask the drawing will get, taken directly so that the expected pixels can be set
    // one at a time; setValue drops those outside.
    const TextMask m = r.render(TextStyle{}, text, 0);
    struct Case {
        int x, y;
        bool box;
    };
    const Case cases[] = {{1, 1, false}, {1, 1, true}, {-4, -2, true}, {7, 4, true},
                          {-2, 3, false}, {20, 0, true}, {0, -4, true}, {3, -1, false}};
    for (PixelFormat f : {PixelFormat::Indexed4, PixelFormat::Rgb24})
        for (const Case& c : cases) {
            Bitmap b(10, 6, f), want(10, 6, f);
            b.fill(1);
            want.fill(1);
            const uint32_t ink = b.valueOf(0x0000FF), box = b.valueOf(0x00FF00);
            b.takeDamage();
            want.takeDamage();
            for (int j = 0; j < m.height; ++j)
                for (int i = 0; i < m.width; ++i) {
                    const uint8_t k = m.at(i, j);
                    // The mask's own offset is added to the text position, because a mask need not
                    // begin at the point where the text is placed.
                    if (k == TextMask::Ink) want.setValue(c.x + m.x0 + i, c.y + m.y0 + j, ink);
                    else if (k == TextMask::Cell && c.box) want.setValue(c.x + m.x0 + i, c.y + m.y0 + j, box);
                }
            if (c.box) b.drawText(c.x, c.y, text, TextStyle{}, ink, box);
            else b.drawText(c.x, c.y, text, TextStyle{}, ink);
            EXPECT_TRUE(b == want) << c.x << " " << c.y << " " << c.box;
            // Text at x = 20 lies wholly beyond a picture 10 wide, so the two must also agree on
            // the damage when nothing was written.
            EXPECT_EQ(b.takeDamage(), want.takeDamage()) << c.x << " " << c.y << " " << c.box;
        }
}

// Text kept to its box writes the whole box and nothing else, even where the glyphs reach past it
// (here by a pixel on every side), clipped at the picture's edges, in both pixel formats.
TEST(Bitmap, TextInItsBoxWritesTheBoxAndOnlyTheInkInsideIt) {
    struct Overhanging final : TextRenderer {
        TextSize measure(const TextStyle&, const std::string& s) override { return {int(s.size()) * 2, 3}; }
        TextMask render(const TextStyle& st, const std::string& s, int) override {
            const TextSize c = measure(st, s);
            TextMask m;
            // The mask begins one pixel above and left of the text and is two larger each way than
            // the measured size: "abc" measures 6 by 3 and its mask is 8 by 5. The outer ring is
            // solid ink, so any pixel let through outside the box shows; the inside is a
            // chequerboard.
            m.x0 = m.y0 = -1;
            m.width = c.width + 2;
            m.height = c.height + 2;
            m.cells.assign(static_cast<size_t>(m.width) * m.height, TextMask::Cell);
            for (int j = 0; j < m.height; ++j)
                for (int i = 0; i < m.width; ++i)
                    if (i == 0 || j == 0 || i == m.width - 1 || j == m.height - 1 || (i + j) % 2 == 0)
                        m.cells[static_cast<size_t>(j) * m.width + i] = TextMask::Ink;
            return m;
        }
    } r;
    // The renderer is declared before the scope that refers to it, so it is destroyed after it.
    dnc::test::RendererScope scope(&r);
    const std::string text = "abc";
    const TextSize box = r.measure(TextStyle{}, text);
    const TextMask m = r.render(TextStyle{}, text, 0);
    const int cases[][2] = {{2, 1}, {-2, -1}, {6, 4}, {0, 0}};
    for (PixelFormat f : {PixelFormat::Indexed4, PixelFormat::Rgb24})
        for (const auto& c : cases) {
            Bitmap b(10, 6, f), want(10, 6, f);
            b.fill(1);
            want.fill(1);
            const uint32_t ink = b.valueOf(0x0000FF), bg = b.valueOf(0x00FF00);
            for (int y = c[1]; y < c[1] + box.height; ++y)
                for (int x = c[0]; x < c[0] + box.width; ++x)
                    want.setValue(x, y, m.at(x - c[0] - m.x0, y - c[1] - m.y0) == TextMask::Ink ? ink : bg);
            b.drawTextInBox(c[0], c[1], box, text, TextStyle{}, ink, bg);
            EXPECT_TRUE(b == want) << c[0] << " " << c[1];
        }
}

TEST(BmpCodec, ReadsTheLongerHeadersOfNewerWriters) {
    Bitmap b = pattern(6, 3, PixelFormat::Indexed4);
    std::string s = b.encodeBmp();
    // The 84 extra bytes go between the 40-byte header and the colour table, because the table
    // follows the header whatever its length.
    s.insert(54, std::string(124 - 40, '\0'));  // a BITMAPV5HEADER with its extra fields zero
    // The header size, the pixel offset and the file size must all move with the insertion. The
    // pixels now start at 14 + 124 + 64 = 202, and a file whose numbers disagree would be refused.
    put32(s, 14, 124);
    put32(s, 10, 14 + 124 + 64);
    put32(s, 2, static_cast<uint32_t>(s.size()));
    EXPECT_EQ(Bitmap::decodeBmp(s, "v5.bmp"), b);
}
