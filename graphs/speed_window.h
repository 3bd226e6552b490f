#pragma once
// The speed graphs window: the bands of the trains, scrolled by keys and the wheel.
#include <QTimer>
#include <QWidget>

class QScrollArea;

namespace dnc {

class SheetView;

class TForm_Speed : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Speed(QWidget* parent = nullptr);
    ~TForm_Speed() override;
    QScrollArea* scrollArea() const { return area_; }
    QWidget* view() const;
    void scrollBy(int delta);
    void refresh();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QScrollArea* area_ = nullptr;
    SheetView* view_ = nullptr;
    QTimer watch_;
};

extern TForm_Speed* Form_Speed;

}  // namespace dnc
