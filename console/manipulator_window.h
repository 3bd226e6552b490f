#pragma once
// The keypad window: shows the keypad picture and takes clicks on its keys.
#include <QWidget>

namespace dnc {

class TForm_Manip : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Manip(QWidget* parent = nullptr);
    ~TForm_Manip() override;
    // The set-up after the layout is loaded.
    void FormCreate();
    void ObrNajKlav(uint16_t code);
    void FormHide();  // releases the held key

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
};

extern TForm_Manip* Form_Manip;

}  // namespace dnc
