#pragma once
// The executed-graph window: the sheet of one station list with the pencil layer (main window
// only) and the time line over it, scrolled by keys, wheel and dragging, kept at the same time of
// day as the other graph windows, with hints.
#include <QPoint>
#include <QTimer>
#include <QWidget>

class QScrollArea;

namespace dnc {

class TForm_GID;
class SheetView;

class ExecutedGraphWindow : public QWidget {
    Q_OBJECT
public:
    // model is Form_GID or Form_GID_dop, already created.
    explicit ExecutedGraphWindow(TForm_GID& model, QWidget* parent = nullptr);
    ~ExecutedGraphWindow() override;

    TForm_GID& model() const { return model_; }
    QScrollArea* scrollArea() const { return area_; }
    QWidget* view() const;

    // delta pixels, 1 vertical, else horizontal; the other graph windows follow.
    void Scrolling(int delta, int direction);
    // Shows the window maximised when hidden, hides it when shown.
    void toggle();

    // The picture points of the mouse handlers (shared with the view).
    void mouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p);
    void mouseMove(Qt::KeyboardModifiers m, QPoint p, QPoint global);
    void mouseUp(QPoint p);

    // Repaints what the model drew since the last look, and the time line when it moved.
    void refresh();
    QString hintText() const { return hint_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool Podskazka();
    void syncOthers(bool horizontalOnly, int verticalDelta);

    TForm_GID& model_;
    QScrollArea* area_ = nullptr;
    SheetView* view_ = nullptr;
    QTimer TimerHint;
    QTimer TimerHintHide;
    QTimer watch_;
    QString hint_;
};

// The two windows, or null.
extern ExecutedGraphWindow* ExecutedWindow;
extern ExecutedGraphWindow* SecondExecutedWindow;

}  // namespace dnc
