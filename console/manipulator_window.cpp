/*
 * Shows the keypad picture and turns mouse events into key codes. A press finds the code under the
 * pointer with NomKlavManip and hands it to ObrNajKlav; mouse-up and hiding both end in
 * ReleaseKey. Klav_Najata, shared with the key routine, blocks new presses and hover changes while
 * a key is held.
 */
#include "console/manipulator_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include "console/manipulator.h"
#include "core/settings.h"
#include "platform/qt/bitmap_qimage.h"

namespace dnc {

TForm_Manip* Form_Manip = nullptr;

TForm_Manip::TForm_Manip(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Манипулятор"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(640, 480);
    // Without tracking, move events come only with a button down, and the hover hints need them
    // without one.
    setMouseTracking(true);
}

TForm_Manip::~TForm_Manip() = default;

void TForm_Manip::FormCreate() {
    CreateKeypad();
    if (QScreen* s = QApplication::primaryScreen()) {
        QRect g = s->geometry();
        // The frame height counts the title bar too: a frame 510 high on a screen 1080 high goes
        // to y = 570.
        move(0, g.height() - frameGeometry().height());
    }
}

// The dnc:: prefix is needed: without it the method would call itself.
void TForm_Manip::ObrNajKlav(uint16_t code) { dnc::ObrNajKlav(code); }
void TForm_Manip::FormHide() { ReleaseKey(); }

void TForm_Manip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, platform::qt::ToQImage(Image_Manip));
}

void TForm_Manip::mousePressEvent(QMouseEvent* e) {
    if (Klav_Najata) return;
    QPoint pt = e->position().toPoint();
    if (uint16_t code = NomKlavManip(pt.x(), pt.y())) dnc::ObrNajKlav(code);
}

void TForm_Manip::mouseReleaseEvent(QMouseEvent*) { ReleaseKey(); }

void TForm_Manip::mouseMoveEvent(QMouseEvent* e) {
    if (Klav_Najata) return;
    QPoint pt = e->position().toPoint();
    uint16_t code = NomKlavManip(pt.x(), pt.y());
    if (code == 0) {
        unsetCursor();
        QToolTip::hideText();
        setToolTip(QString());
        return;
    }
    setCursor(Qt::PointingHandCursor);
    if (!Nastr.CheckBox_Podskazki) {
        // A hint left from before the setting went off must not show.
        QToolTip::hideText();
        setToolTip(QString());
    } else {
        QString t = QString::fromStdString(KeyHint(code)).replace('\r', '\n');
        // Compared first, so that moving within one key does not show the same hint again.
        if (toolTip() != t) {
            setToolTip(t);
            if (!t.isEmpty()) QToolTip::showText(e->globalPosition().toPoint(), t, this);
        }
    }
}

void TForm_Manip::hideEvent(QHideEvent* e) {
    ReleaseKey();
    QWidget::hideEvent(e);
}

}  // namespace dnc
