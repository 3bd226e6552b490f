#pragma once
// What the graph windows share: a picture shown as its index bytes are, with an optional
// transparent overlay and the dotted time line, in picture coordinates, handing its mouse
// events to the window.
#include <QWidget>
#include <functional>

#include "platform/bitmap.h"

namespace dnc {

class SheetView final : public QWidget {
public:
    // picture (and overlay, may be null) must outlive the view.
    SheetView(const platform::Bitmap& picture, const platform::Bitmap* overlay, QWidget* parent = nullptr);

    int timeLineX = -1;  // none below 0
    std::function<void(QMouseEvent*)> onPress, onMove, onRelease;

    // Repaints what the pictures changed since the last look, and the time line at x.
    void refresh(int x);
    // Repaints the time line where it is (its colour or width changed).
    void repaintTimeLine();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    const platform::Bitmap& picture_;
    const platform::Bitmap* overlay_;
};

// The scroll keys of a graph window: the arrows by 50 pixels, PageDown and PageUp by half the
// picture height the window hides, End and Home by half the hidden width. scroll takes the
// delta and the direction (0 across, 1 down); false for any other key.
bool ScrollKey(int key, QSize picture, QSize client, const std::function<void(int, int)>& scroll);

}  // namespace dnc
