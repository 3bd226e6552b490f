#include "platform/qt/bitmap_qimage.h"

namespace dnc::platform::qt {

QImage VQImage(const Bitmap& b) {
    QImage im(b.width(), b.height(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(im.scanLine(y));
        for (int x = 0; x < b.width(); ++x) {
            Colour c = b.pixel(x, y);  // 0xBBGGRR
            line[x] = qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
        }
    }
    return im;
}

}  // namespace dnc::platform::qt
