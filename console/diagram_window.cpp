/*
 * Shows the built diagram bitmap in a Qt scroll area and passes mouse events on to Form1.
 * PaintDiagramWindow does the whole round: it sets up the widgets on the first call, has the
 * diagram built for the current screen, fits the form, menu and pause label to the returned
 * geometry, and then puts the palette and lamp colours in. The diagram widget draws straight from
 * the globals Image_mnem and Image_Clock, so a change there shows only after RefreshDiagram or
 * another repaint.
 */
#include "console/diagram_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "core/clock_picture.h"
#include "console/form1_window.h"
#include "core/palette.h"
#include "core/layout.h"
#include "platform/qt/bitmap_qimage.h"

namespace dnc {

DiagramImage* DiagramImageWindow = nullptr;
FillerWindow* Form_Fon = nullptr;
DiagramScrollBox* ScrollBox_mnem = nullptr;

DiagramImage::DiagramImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image_mnem"));
    // Qt does not clear the background then, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

QSize DiagramImage::sizeHint() const { return {Image_mnem.width(), Image_mnem.height()}; }

QImage DiagramImage::picture() const {
    // QPainter cannot draw on an indexed image, hence RGB32; a null image is returned before a
    // painter opens on it.
    QImage im = platform::qt::ToQImage(Image_mnem).convertToFormat(QImage::Format_RGB32);
    if (im.isNull()) return im;
    QPainter p(&im);
    p.drawImage(ClockLeft, ClockTop, platform::qt::ToQImage(Image_Clock));
    return im;
}

void DiagramImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, platform::qt::ToQImage(Image_mnem));
    p.drawImage(ClockLeft, ClockTop, platform::qt::ToQImage(Image_Clock));
}

// The widget is the diagram at its full size, so its own coordinates are diagram pixels
// wherever the scroll box stands.
void DiagramImage::mousePressEvent(QMouseEvent* e) {
    if (Form1) Form1->Image_mnemMouseDown(e->button(), e->position().toPoint(), e->globalPosition().toPoint());
}

void DiagramImage::mouseReleaseEvent(QMouseEvent*) {
    if (Form1) Form1->Image_mnemMouseUp();
}

void DiagramImage::mouseMoveEvent(QMouseEvent* e) {
    if (!Form1) return;
    const QPoint p = e->position().toPoint();
    Form1->Image_mnemMouseMove(p.x(), p.y());
}

DiagramScrollBox::DiagramScrollBox(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ScrollBox_mnem"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    // The bars handle the wheel themselves, so wheelEvent alone would not stop them from
    // scrolling.
    for (QScrollBar* b : {verticalScrollBar(), horizontalScrollBar()}) b->installEventFilter(this);
}

void DiagramScrollBox::wheelEvent(QWheelEvent* e) { e->ignore(); }

bool DiagramScrollBox::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::Wheel) {
        e->ignore();
        return true;
    }
    return QScrollArea::eventFilter(obj, e);
}

// A negative top margin slides the viewport up by the menu's height, so an opened bar covers the
// top rows instead of pushing the diagram down. Height 0 puts it back.
void DiagramScrollBox::PodMenu(int height) { setViewportMargins(0, -height, 0, 0); }

FillerWindow::FillerWindow(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form_Fon"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
}

Screen ScreenOfQt(const QMainWindow& form) {
    Screen e;
    // Only sizes go in, in Qt's screen order, which ComputeWindowGeometry relies on when it picks
    // between the first two.
    for (QScreen* s : QGuiApplication::screens())
        e.monitors.push_back({s->geometry().width(), s->geometry().height()});
    const QStyle* st = form.style();
    e.frame = st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    e.caption = st->pixelMetric(QStyle::PM_TitleBarHeight);
    // menuBar() is not const because it creates a missing bar, hence the cast.
    e.menuHeight = const_cast<QMainWindow&>(form).menuBar()->sizeHint().height();
    return e;
}

void SetUpDiagram(TForm1& form, QLabel* label_pause) {
    if (DiagramImageWindow) return;
    auto* area = new DiagramScrollBox(&form);
    ScrollBox_mnem = area;
    DiagramImageWindow = new DiagramImage;
    area->setWidget(DiagramImageWindow);
    form.setCentralWidget(area);
    // The labels stand on the diagram and move with it, under the menu and with the scroll bars.
    if (label_pause) label_pause->setParent(DiagramImageWindow);
    for (QLabel* l : {form.Label1, form.Label2})
        if (l) l->setParent(DiagramImageWindow);
    // The form owns both widgets by now. Clearing the pointers when they are destroyed lets
    // SetUpDiagram run again for a new form.
    QObject::connect(DiagramImageWindow, &QObject::destroyed, [] { DiagramImageWindow = nullptr; });
    QObject::connect(area, &QObject::destroyed, [] { ScrollBox_mnem = nullptr; });
}

void PaintDiagramWindow(TForm1& form, QLabel* label_pause) {
    SetUpDiagram(form, label_pause);
    const Screen e = ScreenOfQt(form);
    const DiagramWindowGeometry g = ProrisMnemoshemi(e);

    // Qt hides a visible window when its flags change, so the form then needs a show() afterwards.
    form.setWindowFlag(Qt::FramelessWindowHint, !g.frame);
    if (g.frame) form.setWindowTitle(QStringLiteral("Дивел ДНЦ"));
    DiagramImageWindow->setFixedSize(Image_mnem.width(), Image_mnem.height());
    if (auto* area = qobject_cast<QScrollArea*>(form.centralWidget())) {
        area->setHorizontalScrollBarPolicy(g.scrollHorizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(g.scrollVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    }
    // Goes before the bar's height is read, since the size hint depends on the items.
    form.applyMenu(DiagramMenu, g.clientWidth);
    form.menuBar()->setVisible(g.menuAlwaysShown);
    // Qt sizes the client; the frame is the window manager's.
    const int menu = g.menuAlwaysShown ? form.menuBar()->sizeHint().height() : 0;
    int cw = g.scrollHorizontal ? g.clientWidth : Image_mnem.width();
    int ch = g.scrollVertical ? g.clientHeight : Image_mnem.height();
    // A scroll bar lies beside the diagram, as in a frame, and takes none of its rows.
    const int sb = form.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A diagram 2000 wide and 900 high on a 1920 x 1080 monitor keeps its 900 rows and gets the
    // bar's thickness added below. With both bars the window fills the monitor already, so nothing
    // is added.
    if (g.scrollHorizontal && !g.scrollVertical) ch += sb;
    if (g.scrollVertical && !g.scrollHorizontal) cw += sb;
    form.setFixedSize(cw, ch + menu);
    form.move(g.left, g.top);

    if (label_pause) {
        // Sized to its text first, because the centring uses its width.
        label_pause->adjustSize();
        label_pause->move(PauseLabelLeft(ClockLeft, ClockWidth, label_pause->width()),
                          PauseLabelTop(ClockTop, ClockHeight));
    }

    if (g.filler && !Form_Fon) {
        Form_Fon = new FillerWindow;
        Form_Fon->setGeometry(g.fillerLeft, g.fillerTop, g.fillerWidth, g.fillerHeight);
        Form_Fon->show();
    }
    // Replaces the height that was measured before applyMenu set the items.
    Vis_Menu = form.menuBar()->sizeHint().height();

    UstPalitru(&Image_mnem);
    RepaintLamps();
    const LabelPlacement m = LabelPlace(Var_Dannyh, DiagramView);
    if (form.Label1) form.Label1->move(m.left, m.top1);
    if (form.Label2) form.Label2->move(m.left, m.top2);
    RefreshDiagram();
}

void RefreshDiagram() {
    // update() only schedules a paint, so several calls in a row merge into one.
    if (DiagramImageWindow) DiagramImageWindow->update();
}

}  // namespace dnc
