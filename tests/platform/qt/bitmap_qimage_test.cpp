#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/bitmap_qimage.h"

using namespace dnc::platform;

namespace {

QRgb expected(Colour c) { return qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

// Every kind of picture shows its colours pixel for pixel; indexed pictures are seen in place,
// not copied, so a window shows what the model painted last.
TEST(BitmapImage, EveryKindShowsItsColoursInPlace) {
    for (PixelFormat f : {PixelFormat::Indexed4, PixelFormat::Indexed1, PixelFormat::Rgb24}) {
        Bitmap b(7, 5, f);
        if (b.indexed()) {
            std::vector<Colour> pal(size_t(b.paletteSize()));
            for (size_t i = 0; i < pal.size(); ++i) pal[i] = Colour(0x102030 * (i + 1)) & 0xFFFFFF;
            b.setPalette(pal);
        }
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                b.setValue(x, y, b.indexed() ? uint32_t((x + y) % b.paletteSize()) : uint32_t(0x010203 * (x + 7 * y)));
        const QImage im = qt::ToQImage(b);
        ASSERT_EQ(im.size(), QSize(7, 5));
        // As a window draws it: onto an opaque surface.
        auto shown = [&] { return im.convertToFormat(QImage::Format_RGB32); };
        const QImage s = shown();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) EXPECT_EQ(s.pixel(x, y), expected(b.pixel(x, y))) << x << "," << y;
        b.setValue(3, 2, b.indexed() ? 0u : 0x00FF00u);
        EXPECT_EQ(shown().pixel(3, 2), expected(b.pixel(3, 2)));
    }
    EXPECT_TRUE(qt::ToQImage(Bitmap(0, 0, PixelFormat::Indexed4)).isNull());
}

// A layer over another picture lets its white through.
TEST(BitmapImage, WhiteClearLetsWhiteThrough) {
    Bitmap b(2, 1, PixelFormat::Indexed1);
    b.setPalette({0x000000, 0xFFFFFF});
    b.setValue(1, 0, 1);
    const QImage im = qt::ToQImage(b, true);
    EXPECT_EQ(qAlpha(im.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(im.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(qt::ToQImage(b).pixel(1, 0)), 255);
}

}  // namespace
