#pragma once
// The normative-graph window: the normative sheet with the time line, scrolled by keys, wheel and
// dragging in step with the executed graphs, with hints of time and station.
#include <QPoint>
#include <QTimer>
#include <QWidget>

class QScrollArea;

namespace dnc {

class SheetView;

class NormativeGraphWindow : public QWidget {
    Q_OBJECT
public:
    explicit NormativeGraphWindow(QWidget* parent = nullptr);
    ~NormativeGraphWindow() override;

    QScrollArea* scrollArea() const { return area_; }
    QWidget* view() const;
    void Scrolling(int delta, int direction);
    void refresh();
    QString hintText() const { return hint_; }

    void mouseDown(QPoint p);
    void mouseMove(QPoint p, QPoint global);
    void mouseUp(QPoint p);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool Podskazka();
    void syncExecuted(int verticalDelta);

    QScrollArea* area_ = nullptr;
    SheetView* view_ = nullptr;
    QTimer TimerHint;
    QTimer TimerHintHide;
    QTimer watch_;
    QString hint_;
};

extern NormativeGraphWindow* NormativeWindow;

}  // namespace dnc
