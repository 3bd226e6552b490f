#include "platform/qt/bitmap_qimage.h"

namespace dnc::platform::qt {

QImage ToQImage(const Bitmap& b, bool whiteClear) {
    if (b.width() == 0 || b.height() == 0) return {};
    if (!b.indexed()) {
        // 0x00BBGGRR in memory is the bytes R, G, B, 0.
        return QImage(reinterpret_cast<const uchar*>(b.rgbRow(0)), b.width(), b.height(),
                      b.width() * 4, QImage::Format_RGBX8888);
    }
    QImage im(b.indexRow(0), b.width(), b.height(), b.width(), QImage::Format_Indexed8);
    QList<QRgb> table;
    for (Colour c : b.palette()) {
        const QRgb rgb = qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
        table.push_back(whiteClear && c == 0xFFFFFF ? qRgba(255, 255, 255, 0) : rgb);
    }
    // Indexes beyond the palette (there are none in a picture of the model) show black.
    while (table.size() < 256) table.push_back(qRgb(0, 0, 0));
    im.setColorTable(table);
    return im;
}

}  // namespace dnc::platform::qt
