/*
 * Shows Form_GDP's picture in a scroll area and turns mouse and key input into scrolling and
 * hints. Mouse events of the view go to mouseDown, mouseMove and mouseUp; keys go through
 * Scrolling. Both ways end in syncExecuted, which carries the new position over to the executed
 * graphs. Drag and hint positions are file-level variables, so two such windows at once would
 * share them. A timer repaints what changed, so code that draws on the picture need not notify the
 * window.
 */
#include "graphs/gdp_window.h"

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
#include "graphs/gdp.h"
#include "graphs/gid.h"
#include "graphs/sheet_window.h"

namespace dnc {

NormativeGraphWindow* NormativeWindow = nullptr;

namespace {

// True from mouseDown to mouseUp; hints are held back meanwhile.
bool Sdvig_GDP = false;
// The grabbed point in view coordinates, which scroll along with the sheet.
QPoint Tochka_Sdviga_GDP;
int Vert_Poz_Sdviga_GDP = 0;
// The last mouse point on the sheet. An x of 0 means it was forgotten, and the next move then just
// records a new one.
QPoint Posl_Mysh_GDP;
// The screen point where the hint was shown, or (0, 0) when there is none.
QPoint Tochka_Podskazki_GDP;

int nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

QScrollArea* areaOf(QWidget* w) { return w ? w->findChild<QScrollArea*>() : nullptr; }

}  // namespace

NormativeGraphWindow::NormativeGraphWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form_GDP"));
    setWindowTitle(QStringLiteral("Нормативный график движения поездов"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_ = new SheetView(Form_GDP.Image_GDP, nullptr);
    view_->setObjectName(QStringLiteral("Image_GDP"));
    view_->onPress = [this](QMouseEvent* e) { mouseDown(e->position().toPoint()); };
    view_->onMove = [this](QMouseEvent* e) { mouseMove(e->position().toPoint(), e->globalPosition().toPoint()); };
    view_->onRelease = [this](QMouseEvent* e) { mouseUp(e->position().toPoint()); };
    view_->timeLineX = TForm_GID::timeLineX();
    area_->setWidget(view_);
    lay->addWidget(area_);
    setFocusPolicy(Qt::StrongFocus);
    // Focus stays with the window itself, so that keys reach keyPressEvent and not the scroll
    // area.
    area_->setFocusPolicy(Qt::NoFocus);
    area_->viewport()->installEventFilter(this);
    const int frame = area_->horizontalScrollBar()->sizeHint().height();
    // Picture plus scroll bar is the most that can be filled; a taller window would show an empty
    // strip.
    setMaximumHeight(Form_GDP.Image_GDP.height() + frame);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        resize(a.width(), std::min(a.height(), maximumHeight()));
        move(a.center() - rect().center());
    }
    // A hint comes after half a second of rest and goes after two and a half seconds.
    TimerHint.setInterval(500);
    TimerHintHide.setInterval(2500);
    TimerHint.setSingleShot(true);
    TimerHintHide.setSingleShot(true);
    connect(&TimerHint, &QTimer::timeout, this, [this] {
        TimerHint.stop();
        if (Sdvig_GDP) return;
        Tochka_Podskazki_GDP = Podskazka() ? QCursor::pos() : QPoint(0, 0);
    });
    connect(&TimerHintHide, &QTimer::timeout, this, [this] {
        TimerHintHide.stop();
        Tochka_Podskazki_GDP = {0, 0};
        hint_.clear();
        QToolTip::hideText();
    });
    // Polling every 50 ms picks up both the moving time line and changes in the picture.
    watch_.setInterval(50);
    connect(&watch_, &QTimer::timeout, this, [this] { refresh(); });
    watch_.start();
    Form_GDP.Image_GDP.takeDamage();
}

NormativeGraphWindow::~NormativeGraphWindow() {
    // The pointer is cleared just when it names this window, so destroying an older one leaves a
    // newer one registered.
    if (NormativeWindow == this) NormativeWindow = nullptr;
}

QWidget* NormativeGraphWindow::view() const { return view_; }

void NormativeGraphWindow::refresh() { view_->refresh(TForm_GID::timeLineX()); }

bool NormativeGraphWindow::eventFilter(QObject* o, QEvent* e) {
    // A wheel event that gets as far as the viewport is swallowed. The scroll area would otherwise
    // move its bars by itself and leave the executed graphs behind.
    if (o == area_->viewport() && e->type() == QEvent::Wheel) return true;
    return QWidget::eventFilter(o, e);
}

// Expects this window's bars to have moved already. The horizontal position is copied as it is,
// because the sheets share one time scale; verticalDelta is the distance moved here.
void NormativeGraphWindow::syncExecuted(int verticalDelta) {
    const int h = area_->horizontalScrollBar()->value();
    QScrollArea* gid = areaOf(Secondaries.Form_GID);
    QScrollArea* second = Stanz2 ? areaOf(Secondaries.Form_GID_dop) : nullptr;
    if (second) second->horizontalScrollBar()->setValue(h);
    if (!gid) return;
    gid->horizontalScrollBar()->setValue(h);
    const int picH = view_->height(), clientH = area_->viewport()->height();
    // Equal heights leave no vertical range, and the division below would be by zero.
    if (verticalDelta == 0 || clientH == picH) return;
    const int gidPicH = gid->widget() ? gid->widget()->height() : 0;
    QScrollBar* v = gid->verticalScrollBar();
    // The sheets differ in height, so the step is scaled by their scroll ranges. With 500 px of
    // range here and 1500 px there, a move of 50 px becomes 150 px.
    v->setValue(v->value() + nearest(double(gidPicH - gid->viewport()->height()) * verticalDelta / (picH - clientH)));
}

void NormativeGraphWindow::Scrolling(int delta, int direction) {
    QScrollBar* b = direction == 1 ? area_->verticalScrollBar() : area_->horizontalScrollBar();
    b->setValue(b->value() + delta);
    syncExecuted(direction == 1 ? delta : 0);
    // The sheet has moved under a resting mouse, so the remembered points no longer match what
    // lies there.
    Posl_Mysh_GDP = Tochka_Podskazki_GDP = {0, 0};
}

void NormativeGraphWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_QuoteLeft) {
        hide();
        return;
    }
    if (ScrollKey(e->key(), view_->size(), area_->viewport()->size(),
                  [this](int delta, int direction) { Scrolling(delta, direction); }))
        return;
    QWidget::keyPressEvent(e);
}

void NormativeGraphWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            if (Secondaries.Form_Speed && Secondaries.Form_Speed->isVisible()) Secondaries.Form_Speed->hide();
            // The executed graph stays open beside this window when the setting asks for it; the
            // second one is hidden regardless.
            if (Secondaries.Form_GID && Secondaries.Form_GID->isVisible() && !Nastr.CheckBox_Ne_Zakr_GID)
                Secondaries.Form_GID->hide();
            if (Stanz2 && Secondaries.Form_GID_dop && Secondaries.Form_GID_dop->isVisible())
                Secondaries.Form_GID_dop->hide();
            OtklNekGorKlav();
            Posl_Mysh_GDP = Tochka_Podskazki_GDP = {0, 0};
        } else {
            QToolTip::hideText();
        }
        // Both timers stop on gaining and on losing activation, so no hint appears over another
        // window.
        TimerHint.stop();
        TimerHintHide.stop();
    }
    QWidget::changeEvent(e);
}

void NormativeGraphWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // A spontaneous hide comes from the window system, for example on minimising, and does not
    // count as closing the graph.
    if (e->spontaneous() || Zakrytie == 1) return;
    QToolTip::hideText();
    if (Form1) Form1->ActiveSpravka_GID_GDP(0);
}

void NormativeGraphWindow::mouseDown(QPoint p) {
    Tochka_Sdviga_GDP = p;
    Sdvig_GDP = true;
    Tochka_Podskazki_GDP = {0, 0};
    view_->setCursor(Qt::SizeAllCursor);
    Vert_Poz_Sdviga_GDP = area_->verticalScrollBar()->value();
}

void NormativeGraphWindow::mouseMove(QPoint p, QPoint global) {
    if (!isActiveWindow()) return;
    if (Sdvig_GDP) {
        QScrollBar* hb = area_->horizontalScrollBar();
        QScrollBar* vb = area_->verticalScrollBar();
        const int oh = hb->value(), ov = vb->value();
        // The bars move against the mouse. Grabbed at 500 and dragged to 520, a bar at 100 goes to
        // 80, which brings point 500 back under the mouse, so the grabbed point needs no update.
        hb->setValue(oh - (p.x() - Tochka_Sdviga_GDP.x()));
        vb->setValue(ov - (p.y() - Tochka_Sdviga_GDP.y()));
        // A bar at its limit did not move. Taking the current point as the new grip lets a drag
        // back take effect at once.
        if (hb->value() == oh) Tochka_Sdviga_GDP.setX(p.x());
        if (vb->value() == ov) Tochka_Sdviga_GDP.setY(p.y());
    }
    if (Posl_Mysh_GDP.x() > 0 && p != Posl_Mysh_GDP) {
        // Measured on the screen, since sheet coordinates shift when scrolling.
        const bool near = std::abs(global.x() - Tochka_Podskazki_GDP.x()) <= 20 &&
                          std::abs(global.y() - Tochka_Podskazki_GDP.y()) <= 20;
        if (near) {
            // Close to the shown hint its text is renewed at once. The point has to be stored
            // first because Podskazka reads it.
            if (!Sdvig_GDP) {
                TimerHint.start();
                Posl_Mysh_GDP = p;
                if (!Podskazka()) Tochka_Podskazki_GDP = {0, 0};
            }
        } else if (!Sdvig_GDP) {
            // Farther away the hint is dropped and the waiting time starts again.
            TimerHint.start();
            hint_.clear();
            QToolTip::hideText();
            Tochka_Podskazki_GDP = {0, 0};
        }
    }
    Posl_Mysh_GDP = p;
}

void NormativeGraphWindow::mouseUp(QPoint p) {
    view_->unsetCursor();
    TimerHint.stop();
    Sdvig_GDP = false;
    Posl_Mysh_GDP = p;
    // The executed graphs do not follow during the drag; they get the whole vertical distance here
    // in one step.
    syncExecuted(area_->verticalScrollBar()->value() - Vert_Poz_Sdviga_GDP);
}

bool NormativeGraphWindow::Podskazka() {
    hint_ = QString::fromStdString(Form_GDP.Podskazka(Posl_Mysh_GDP.x(), Posl_Mysh_GDP.y()));
    if (hint_.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(QCursor::pos(), hint_, view_);
    // Each call restarts the hiding time, so a hint that is being renewed stays up.
    TimerHintHide.start();
    return !hint_.isEmpty();
}

}  // namespace dnc
