/*
 * Runs the on-screen side of the executed graph: scrolling and dragging the sheet, drawing and
 * erasing on the pencil layer, and timed hints. Mouse events come from the view through callbacks
 * set in the constructor; press, move and release then act as one gesture whose state sits in
 * file-level variables shared by both windows. Pencil strokes go straight into the model's bitmap,
 * and a 50 ms timer brings changes to the screen. Scroll changes by key or at the end of a drag
 * pass through syncOthers, which carries the position over to the other graph windows.
 */
#include "graphs/gid_window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "console/form1_window.h"
#include "console/keyboard_map.h"
#include "core/settings.h"
#include "core/layout.h"
#include "core/program.h"
#include "graphs/gid.h"
#include "graphs/sheet_window.h"

namespace dnc {

// syncOthers and changeEvent find the partner window by comparing this with ExecutedWindow, so
// both pointers must match the live windows; the destructor clears them.
ExecutedGraphWindow* ExecutedWindow = nullptr;
ExecutedGraphWindow* SecondExecutedWindow = nullptr;

namespace {

// The state of the unit, shared by both windows (the pencil only on the main one).
bool Sdvig_GID = false;
// The drag anchor, in picture points, not screen points: it is the spot of the sheet that should
// stay under the mouse.
QPoint Tochka_Sdviga;
// The vertical scroll value at the press; mouseUp subtracts it from the final value to get the
// whole drag as one delta.
int Vert_Poz_Sdviga = 0;
bool Karandash = false;
Point Nach_Karandash, Kon_Karandash;
bool Lastik = false;
QPoint Tochka_Lastika;
// The last mouse point on the picture, where the hint is looked up. An x of 0 means no point is
// known yet, and mouseMove then starts no hint.
QPoint Posl_Mysh;
// Where the shown hint was raised, in screen coordinates unlike Posl_Mysh; (0, 0) stands for no
// hint.
QPoint Tochka_Podskazki;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

QScrollArea* areaOf(QWidget* w) { return w ? w->findChild<QScrollArea*>() : nullptr; }

}  // namespace

// Builds the scroll area around the view, places the window on the primary screen and starts the
// timers. The window keeps a reference to the model and the view is given its bitmaps, so the
// model must outlive the window.
ExecutedGraphWindow::ExecutedGraphWindow(TForm_GID& model, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      model_(model) {
    setObjectName(QString::fromStdString(model.Name));
    setWindowTitle(QStringLiteral("График исполненного движения"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only the main window hands its pencil layer to the view; the second passes null.
    view_ = new SheetView(model.Image_GID, model.main() ? &model.Image_PGD : nullptr);
    view_->setObjectName(QStringLiteral("Image_GID"));
    view_->onPress = [this](QMouseEvent* e) { mouseDown(e->button(), e->modifiers(), e->position().toPoint()); };
    view_->onMove = [this](QMouseEvent* e) {
        mouseMove(e->modifiers(), e->position().toPoint(), e->globalPosition().toPoint());
    };
    view_->onRelease = [this](QMouseEvent* e) { mouseUp(e->position().toPoint()); };
    // The scroll area takes ownership of the view here, so the view is not deleted by hand.
    area_->setWidget(view_);
    lay->addWidget(area_);
    // The window takes the keys, and the wheel comes through the main window's routing only.
    setFocusPolicy(Qt::StrongFocus);
    area_->setFocusPolicy(Qt::NoFocus);
    area_->viewport()->installEventFilter(this);
    view_->timeLineX = TForm_GID::timeLineX();
    // The window is at most as tall as its picture.
    const int frame = area_->horizontalScrollBar()->sizeHint().height();
    // The horizontal bar is always on, so its height is added to let the full picture fit above
    // it.
    setMaximumHeight(model.Image_GID.height() + frame);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        // The size must be set before the move, because centring uses rect(): on a 1920x1080 area
        // a window 700 high lands at (0, 190).
        resize(a.width(), std::min(a.height(), maximumHeight()));
        if (a.height() >= 1080 && Nastr.CheckBox_Bez_Zagol && Form1)
            move(0, Form1->frameGeometry().height());
        else
            move(a.center() - rect().center());
    }
    TimerHint.setInterval(500);
    TimerHintHide.setInterval(2500);
    TimerHint.setSingleShot(true);
    TimerHintHide.setSingleShot(true);
    // Fires 500 ms after the last mouse move that restarted it. The hint's place is remembered
    // only if there was text to show, and a drag in progress suppresses it.
    connect(&TimerHint, &QTimer::timeout, this, [this] {
        TimerHint.stop();
        if (Sdvig_GID) return;
        Tochka_Podskazki = Podskazka() ? QCursor::pos() : QPoint(0, 0);
    });
    connect(&TimerHintHide, &QTimer::timeout, this, [this] {
        TimerHintHide.stop();
        Tochka_Podskazki = {0, 0};
        hint_.clear();
        QToolTip::hideText();
    });
    // Polling every 50 ms shows what the model draws without the model having to know about the
    // window.
    watch_.setInterval(50);
    connect(&watch_, &QTimer::timeout, this, [this] { refresh(); });
    watch_.start();
    model.Image_GID.takeDamage();
    model.Image_PGD.takeDamage();
}

QWidget* ExecutedGraphWindow::view() const { return view_; }

ExecutedGraphWindow::~ExecutedGraphWindow() {
    if (ExecutedWindow == this) ExecutedWindow = nullptr;
    if (SecondExecutedWindow == this) SecondExecutedWindow = nullptr;
}

bool ExecutedGraphWindow::eventFilter(QObject* o, QEvent* e) {
    // Returning true swallows the wheel event, so the scroll area cannot scroll by itself and
    // leave the other graphs behind.
    if (o == area_->viewport() && e->type() == QEvent::Wheel) return true;
    return QWidget::eventFilter(o, e);
}

void ExecutedGraphWindow::refresh() { view_->refresh(TForm_GID::timeLineX()); }

void ExecutedGraphWindow::toggle() {
    if (isVisible()) {
        hide();
        return;
    }
    show();
    raise();
    activateWindow();
}

// Copies the horizontal position as it is, so the windows show the same time of day, but scales
// the vertical movement. Visibility is not checked, so a hidden graph is already in place when it
// is next shown.
void ExecutedGraphWindow::syncOthers(bool horizontalOnly, int verticalDelta) {
    const int h = area_->horizontalScrollBar()->value();
    ExecutedGraphWindow* other = this == ExecutedWindow ? SecondExecutedWindow : ExecutedWindow;
    if (Stanz2 && other) {
        QScrollBar* b = other->scrollArea()->horizontalScrollBar();
        b->setValue(h);
        if (b->value() == 0) b->setValue(h);
    }
    QScrollArea* gdp = areaOf(Secondaries.Form_GDP);
    if (!gdp) return;
    gdp->horizontalScrollBar()->setValue(h);
    if (horizontalOnly) return;
    const int picH = view_->height(), clientH = area_->viewport()->height();
    // With the whole sheet in view there is no vertical range, and the division below would be by
    // zero.
    if (clientH == picH) return;
    const int gdpPicH = gdp->widget() ? gdp->widget()->height() : 0;
    const int gdpClientH = gdp->viewport()->height();
    QScrollBar* v = gdp->verticalScrollBar();
    // The delta is scaled by the ratio of the two scroll ranges. With a sheet of 1000 in a 600
    // viewport and a normative graph of 1400 in 600, a move of 50 becomes 800 * 50 / 400 = 100.
    v->setValue(v->value() + nearest(double(gdpPicH - gdpClientH) * verticalDelta / (picH - clientH)));
}

void ExecutedGraphWindow::Scrolling(int delta, int direction) {
    QScrollBar* b = direction == 1 ? area_->verticalScrollBar() : area_->horizontalScrollBar();
    b->setValue(b->value() + delta);
    if (direction == 1) {
        if (model_.main()) syncOthers(false, delta);
        // The vertical position alone moves the normative graph; the time of day stays.
    } else {
        syncOthers(true, 0);
    }
    // The sheet has moved under a still mouse, so the old points no longer fit. The next move only
    // records a position; the one after it can start a hint.
    Posl_Mysh = Tochka_Podskazki = {0, 0};
}

void ExecutedGraphWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    if (ScrollKey(e->key(), view_->size(), area_->viewport()->size(),
                  [this](int delta, int direction) { Scrolling(delta, direction); }))
        return;
    QWidget::keyPressEvent(e);
}

// Keeps one graph in front: on activation the speed, normative and other executed windows are
// hidden. Hint timers stop both ways, so no hint appears over an inactive window.
void ExecutedGraphWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            for (QWidget* w : {Secondaries.Form_Speed.data(), Secondaries.Form_GDP.data()})
                if (w && w->isVisible()) w->hide();
            ExecutedGraphWindow* other = this == ExecutedWindow ? SecondExecutedWindow : ExecutedWindow;
            if (Stanz2 && other && other->isVisible()) other->hide();
            OtklNekGorKlav();
            Posl_Mysh = Tochka_Podskazki = {0, 0};
            TimerHint.stop();
            TimerHintHide.stop();
        } else {
            QToolTip::hideText();
            TimerHint.stop();
            TimerHintHide.stop();
        }
    }
    QWidget::changeEvent(e);
}

void ExecutedGraphWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hiding by the window system, such as minimising, is spontaneous and must not reach Form1;
    // neither must a hide while Zakrytie is 1.
    if (e->spontaneous() || Zakrytie == 1) return;
    QToolTip::hideText();
    if (Form1) Form1->ActiveSpravka_GID_GDP(0);
}

// Chooses the gesture: Ctrl with the left button draws, the left button alone drags, the right
// button erases. The flag set here decides what mouseMove and mouseUp do.
void ExecutedGraphWindow::mouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
    if (!isActiveWindow()) return;
    platform::Bitmap& pgd = model_.Image_PGD;
    const platform::Pen grey{0, 1, platform::PenStyle::Solid, platform::PenMode::Copy, std::nullopt};
    if (b == Qt::LeftButton && (m & Qt::ControlModifier)) {
        if (!model_.main()) return;
        Kon_Karandash = {p.x(), p.y()};
        // The start is snapped while the end stays at the mouse, so a line already joins the two
        // if the snap moved the start.
        model_.Prilip(p.x(), p.y(), Nach_Karandash);
        Karandash = true;
        view_->setCursor(Qt::CrossCursor);
        if (!(Nach_Karandash == Kon_Karandash))
            pgd.line(Nach_Karandash.x, Nach_Karandash.y, p.x(), p.y(), grey);
    } else if (b == Qt::LeftButton) {
        Tochka_Sdviga = p;
        Sdvig_GID = true;
        Tochka_Podskazki = {0, 0};
        view_->setCursor(Qt::SizeAllCursor);
        Vert_Poz_Sdviga = area_->verticalScrollBar()->value();
    } else if (b == Qt::RightButton) {
        // The eraser works on the main window's layer only.
        if (!model_.main()) return;
        Lastik = true;
        // Colour 1 is the blank paper and 0 the grey, so this clears a square and outlines it as
        // the eraser's cursor. A press at (100, 50) gives corners (92, 42) and (109, 59).
        pgd.rectangle(p.x() - 8, p.y() - 8, p.x() + 9, p.y() + 9, grey, 1u);
        Tochka_Lastika = p;
    }
    refresh();
}

void ExecutedGraphWindow::mouseMove(Qt::KeyboardModifiers m, QPoint p, QPoint global) {
    if (!isActiveWindow()) return;
    platform::Bitmap& pgd = model_.Image_PGD;
    if (Karandash && !(Point{p.x(), p.y()} == Kon_Karandash)) {
        if (!model_.main()) return;
        const platform::Pen inv{0, 1, platform::PenStyle::Solid, platform::PenMode::Invert, std::nullopt};
        // Inverting the same line a second time restores the pixels under it. The old line must
        // therefore go before Prilip overwrites Kon_Karandash, or its end point would be lost.
        pgd.line(Nach_Karandash.x, Nach_Karandash.y, Kon_Karandash.x, Kon_Karandash.y, inv);
        model_.Prilip(p.x(), p.y(), Kon_Karandash);
        pgd.line(Nach_Karandash.x, Nach_Karandash.y, Kon_Karandash.x, Kon_Karandash.y, inv);
        refresh();
        return;
    }
    if (Sdvig_GID) {
        QScrollBar* hb = area_->horizontalScrollBar();
        QScrollBar* vb = area_->verticalScrollBar();
        const int oh = hb->value(), ov = vb->value();
        // Scrolling moves the picture with the mouse, which brings the anchor back under it. With
        // the anchor at 500 and the mouse at 520 the bar goes back by 20, and the mouse is over
        // 500 again.
        hb->setValue(oh - (p.x() - Tochka_Sdviga.x()));
        vb->setValue(ov - (p.y() - Tochka_Sdviga.y()));
        // At a scroll limit the anchor follows the mouse, so the drag does not build up.
        if (hb->value() == oh) Tochka_Sdviga.setX(p.x());
        if (vb->value() == ov) Tochka_Sdviga.setY(p.y());
    }
    if (Lastik && model_.main()) {
        const QPoint t = Tochka_Lastika;
        // Wipes the outline left at the previous position before the square is drawn at the new
        // one.
        pgd.fillRect(t.x() - 8, t.y() - 8, t.x() + 9, t.y() + 9, 1);
        const platform::Pen grey{0, 1, platform::PenStyle::Solid, platform::PenMode::Copy, std::nullopt};
        pgd.rectangle(p.x() - 8, p.y() - 8, p.x() + 9, p.y() + 9, grey, 1u);
        Tochka_Lastika = p;
        refresh();
    }
    if (!(m & Qt::ControlModifier) && Posl_Mysh.x() > 0 && p != Posl_Mysh) {
        const bool near = std::abs(global.x() - Tochka_Podskazki.x()) <= 20 &&
                          std::abs(global.y() - Tochka_Podskazki.y()) <= 20;
        // Within 20 screen pixels of the shown hint its text is renewed at once; farther away it
        // is hidden and the 500 ms wait starts over.
        if (near) {
            if (!Sdvig_GID) {
                TimerHint.start();
                // Must be set before the call, since Podskazka looks up the text at Posl_Mysh.
                Posl_Mysh = p;
                if (!Podskazka()) Tochka_Podskazki = {0, 0};
            }
        } else if (!Sdvig_GID) {
            TimerHint.start();
            hint_.clear();
            QToolTip::hideText();
            Tochka_Podskazki = {0, 0};
        }
    }
    Posl_Mysh = p;
}

// Ends the gesture, testing the eraser first, then the pencil, and otherwise treating the release
// as the end of a drag.
void ExecutedGraphWindow::mouseUp(QPoint p) {
    view_->unsetCursor();
    platform::Bitmap& pgd = model_.Image_PGD;
    if (Lastik) {
        const QPoint t = Tochka_Lastika;
        pgd.fillRect(t.x() - 8, t.y() - 8, t.x() + 9, t.y() + 9, 1);
        Lastik = false;
    } else if (Karandash) {
        // The rubber band is inverted away first, so the final line comes out grey whatever it left.
        const platform::Pen inv{0, 1, platform::PenStyle::Solid, platform::PenMode::Invert, std::nullopt};
        const platform::Pen grey{0, 1, platform::PenStyle::Solid, platform::PenMode::Copy, std::nullopt};
        pgd.line(Nach_Karandash.x, Nach_Karandash.y, Kon_Karandash.x, Kon_Karandash.y, inv);
        pgd.line(Nach_Karandash.x, Nach_Karandash.y, Kon_Karandash.x, Kon_Karandash.y, grey);
        Karandash = false;
    } else {
        TimerHint.stop();
        Sdvig_GID = false;
        Posl_Mysh = p;
        // The other windows are not moved during a drag; they catch up here in one step.
        syncOthers(false, area_->verticalScrollBar()->value() - Vert_Poz_Sdviga);
    }
    refresh();
}

// Looks up the hint at Posl_Mysh, shows or hides the tooltip, and returns whether there was text.
// Each call restarts the 2.5 s hide timer, so a hint stays up while the mouse keeps moving near
// it.
bool ExecutedGraphWindow::Podskazka() {
    std::string t = model_.Podskazka(Posl_Mysh.x(), Posl_Mysh.y());
    for (char& c : t)
        if (c == '\r') c = '\n';
    hint_ = QString::fromStdString(t);
    if (hint_.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(QCursor::pos(), hint_, view_);
    TimerHintHide.start();
    return !hint_.isEmpty();
}

}  // namespace dnc
