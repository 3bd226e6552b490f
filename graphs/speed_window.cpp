/*
 * Shows the speed graphs picture in a scroll area and keeps it current from a 50 ms timer. Each
 * refresh writes the waiting labels first and then lets the view repaint what changed. Scrolling
 * by key or by an outside call ends in the vertical scroll bar, while wheel events at the viewport
 * are swallowed. Activating the window hides the other graph windows, and hiding it from within
 * the program informs Form1.
 */
#include "graphs/speed_window.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "console/form1_window.h"
#include "console/keyboard_map.h"
#include "core/layout.h"
#include "core/program.h"
#include "graphs/sheet_window.h"
#include "graphs/speed.h"

namespace dnc {

TForm_Speed* Form_Speed = nullptr;

TForm_Speed::TForm_Speed(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form_Speed"));
    setWindowTitle(QStringLiteral("Графики скоростей составов"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area_->setPalette(pal);
    // The view keeps a reference to the global picture, so a new bitmap assigned to Image_speed is
    // seen without rebuilding the view.
    view_ = new SheetView(Image_speed, nullptr);
    view_->setObjectName(QStringLiteral("Image_speed"));
    area_->setWidget(view_);
    lay->addWidget(area_);
    setFocusPolicy(Qt::StrongFocus);
    // The scroll area must not take the focus, or it would handle the arrow and page keys before
    // keyPressEvent here.
    area_->setFocusPolicy(Qt::NoFocus);
    area_->viewport()->installEventFilter(this);
    view_->installEventFilter(this);
    // As wide as the picture and a scroll bar; as tall as the screen.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        resize(std::min(kSpeedWidth + bar, a.width()), a.height());
        move(a.center() - rect().center());
    }
    setMaximumWidth(kSpeedWidth + bar);
    watch_.setInterval(50);
    connect(&watch_, &QTimer::timeout, this, [this] { refresh(); });
    watch_.start();
}

TForm_Speed::~TForm_Speed() {
    if (Form_Speed == this) Form_Speed = nullptr;
}

QWidget* TForm_Speed::view() const { return view_; }

void TForm_Speed::refresh() {
    // The labels must be written before the view collects the damage, or they would appear one
    // tick late.
    FlushSpeedLabels();
    view_->refresh(-1);
}

void TForm_Speed::scrollBy(int delta) {
    QScrollBar* b = area_->verticalScrollBar();
    // The scroll bar limits the value to its range, so a delta past either end is harmless.
    b->setValue(b->value() + delta);
}

bool TForm_Speed::eventFilter(QObject* o, QEvent* e) {
    // Returning true ends the event here, so the scroll area does not add its own wheel step.
    if (o == area_->viewport() && e->type() == QEvent::Wheel) return true;
    // The labels reach the picture when it is read; a step may have run since the last refresh.
    if (o == view_ && e->type() == QEvent::Paint) FlushSpeedLabels();
    return QWidget::eventFilter(o, e);
}

void TForm_Speed::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Escape: hide(); return;
        case Qt::Key_Down: scrollBy(50); return;
        case Qt::Key_Up: scrollBy(-50); return;
        case Qt::Key_PageDown: scrollBy(680); return;
        case Qt::Key_PageUp: scrollBy(-640); return;
        case Qt::Key_0: return;
        default: break;
    }
    QWidget::keyPressEvent(e);
}

void TForm_Speed::changeEvent(QEvent* e) {
    // This event comes on losing activation as well; only the gain may hide the other windows.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        for (QWidget* w : {Secondaries.Form_GID.data(), Secondaries.Form_GID_dop.data(), Secondaries.Form_GDP.data()})
            if (w && w->isVisible()) w->hide();
        OtklNekGorKlav();
    }
    QWidget::changeEvent(e);
}

void TForm_Speed::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // A spontaneous hide comes from the window system, for example on minimising, and must not be
    // reported to Form1 as the window being put away.
    if (e->spontaneous() || Zakrytie == 1) return;
    if (Form1) Form1->ActiveSpravka_GID_GDP(0);
}

}  // namespace dnc
