/*
 * Shows a picture that the model keeps drawing on, repainting as little as possible. A refresh
 * collects the damaged rectangles of picture and overlay and the old and new place of the time
 * line; the paint event then converts just the requested part and puts overlay and time line over
 * it. Mouse events go to the callbacks the owner has set, and scroll keys become calls of a scroll
 * function the caller supplies.
 */
#include "graphs/sheet_window.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/settings.h"
#include "platform/qt/bitmap_qimage.h"

namespace dnc {

namespace {

// Red sits in the low byte of the model's colour and in the high one of Qt's, so 0x000080 becomes
// qRgb(128, 0, 0).
QRgb rgbOf(platform::Colour c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QRect toQRect(const platform::Rect& r) { return QRect(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1); }

}  // namespace

SheetView::SheetView(const platform::Bitmap& picture, const platform::Bitmap* overlay, QWidget* parent)
    : QWidget(parent), picture_(picture), overlay_(overlay) {
    // Qt then does not clear the background first, so the picture has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFixedSize(std::max(1, picture.width()), std::max(1, picture.height()));
}

void SheetView::refresh(int x) {
    // A picture that grew or shrank (the speed graphs' bands) is shown whole again.
    if (picture_.width() != width() || picture_.height() != height()) {
        setFixedSize(std::max(1, picture_.width()), std::max(1, picture_.height()));
        update();
    }
    // The pictures are drawn on by the model; only what changed is painted again.
    const platform::Rect r = const_cast<platform::Bitmap&>(picture_).takeDamage();
    if (!r.empty()) update(toQRect(r));
    if (overlay_) {
        const platform::Rect o = const_cast<platform::Bitmap*>(overlay_)->takeDamage();
        if (!o.empty()) update(toQRect(o));
    }
    // Both the old and the new columns are marked, two pixels wide because the line may have a
    // second column. Without the first update the old line would stay on the screen.
    if (x != timeLineX) {
        if (timeLineX >= 0) update(QRect(timeLineX, 0, 2, height()));
        timeLineX = x;
        if (x >= 0) update(QRect(x, 0, 2, height()));
    }
}

void SheetView::repaintTimeLine() {
    if (timeLineX >= 0) update(QRect(timeLineX, 0, 2, height()));
}

void SheetView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect r = e->rect().intersected(QRect(0, 0, picture_.width(), picture_.height()));
    if (r.isEmpty()) return;
    // Only the damaged rectangle is converted.
    p.drawImage(r.topLeft(), platform::qt::ToQImage(picture_).copy(r));
    if (overlay_ && overlay_->width() > 0) p.drawImage(r.topLeft(), platform::qt::ToQImage(*overlay_, true).copy(r));
    // The time line: one or two dotted columns from y = 80, the sheet height less 140 long.
    if (timeLineX < 0) return;
    const QColor c(rgbOf(TimeLineColour()));
    // A sheet 600 high gives h = 460, so the line covers rows 80 to 539.
    const int top = 80, h = picture_.height() - 140;
    for (int col = 0; col < 2; ++col) {
        const int x = timeLineX + col;
        if (x < r.left() || x > r.right()) continue;
        // y counts from the top of the line, not of the damaged strip, so the dots keep their
        // places when only a part is painted. A strip from row 200 starts at y = 120.
        for (int y = std::max(0, r.top() - top); y < h && top + y <= r.bottom(); ++y)
            if (OnTimeLine(col, y)) p.fillRect(x, top + y, 1, 1, c);
    }
}

void SheetView::mousePressEvent(QMouseEvent* e) {
    if (onPress) onPress(e);
}
void SheetView::mouseMoveEvent(QMouseEvent* e) {
    if (onMove) onMove(e);
}
void SheetView::mouseReleaseEvent(QMouseEvent* e) {
    if (onRelease) onRelease(e);
}

bool ScrollKey(int key, QSize picture, QSize client, const std::function<void(int, int)>& scroll) {
    // In the default rounding mode halves go to the even number: 101 hidden pixels give 50, 103
    // give 52.
    auto half = [](int hidden) { return static_cast<int>(std::nearbyint(hidden / 2.0)); };
    switch (key) {
        case Qt::Key_Down: scroll(50, 1); return true;
        case Qt::Key_Up: scroll(-50, 1); return true;
        case Qt::Key_Right: scroll(50, 0); return true;
        case Qt::Key_Left: scroll(-50, 0); return true;
        case Qt::Key_PageDown: scroll(half(picture.height() - client.height()), 1); return true;
        case Qt::Key_PageUp: scroll(-half(picture.height() - client.height()), 1); return true;
        case Qt::Key_End: scroll(half(picture.width() - client.width()), 0); return true;
        case Qt::Key_Home: scroll(-half(picture.width() - client.width()), 0); return true;
        default: return false;
    }
}

}  // namespace dnc
