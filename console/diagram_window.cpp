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

TImage_mnem* Image_mnem_Okno = nullptr;
TForm_Fon* Form_Fon = nullptr;
TScrollBox_mnem* ScrollBox_mnem = nullptr;

TImage_mnem::TImage_mnem(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image_mnem"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

QSize TImage_mnem::sizeHint() const { return {Image_mnem.width(), Image_mnem.height()}; }

QImage TImage_mnem::Kartina() const {
    QImage im = platform::qt::ToQImage(Image_mnem).convertToFormat(QImage::Format_RGB32);
    if (im.isNull()) return im;
    QPainter p(&im);
    p.drawImage(Chasy_Left, Chasy_Top, platform::qt::ToQImage(Image_Clock));
    return im;
}

void TImage_mnem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, platform::qt::ToQImage(Image_mnem));
    p.drawImage(Chasy_Left, Chasy_Top, platform::qt::ToQImage(Image_Clock));
}

// The widget is the diagram at its full size, so its own coordinates are diagram pixels
// wherever the scroll box stands.
void TImage_mnem::mousePressEvent(QMouseEvent* e) {
    if (Form1) Form1->Image_mnemMouseDown(e->button(), e->position().toPoint(), e->globalPosition().toPoint());
}

void TImage_mnem::mouseReleaseEvent(QMouseEvent*) {
    if (Form1) Form1->Image_mnemMouseUp();
}

void TImage_mnem::mouseMoveEvent(QMouseEvent* e) {
    if (!Form1) return;
    const QPoint p = e->position().toPoint();
    Form1->Image_mnemMouseMove(p.x(), p.y());
}

TScrollBox_mnem::TScrollBox_mnem(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ScrollBox_mnem"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    for (QScrollBar* b : {verticalScrollBar(), horizontalScrollBar()}) b->installEventFilter(this);
}

void TScrollBox_mnem::wheelEvent(QWheelEvent* e) { e->ignore(); }

bool TScrollBox_mnem::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::Wheel) {
        e->ignore();
        return true;
    }
    return QScrollArea::eventFilter(obj, e);
}

void TScrollBox_mnem::PodMenu(int vysota) { setViewportMargins(0, -vysota, 0, 0); }

TForm_Fon::TForm_Fon(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form_Fon"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
}

TEkran EkranQt(const QMainWindow& form) {
    TEkran e;
    for (QScreen* s : QGuiApplication::screens())
        e.monitory.push_back({s->geometry().width(), s->geometry().height()});
    const QStyle* st = form.style();
    e.ramka = st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    e.zagolovok = st->pixelMetric(QStyle::PM_TitleBarHeight);
    e.vis_menu = const_cast<QMainWindow&>(form).menuBar()->sizeHint().height();
    return e;
}

void UstanovitSkhemu(TForm1& form, QLabel* label_pause) {
    if (Image_mnem_Okno) return;
    auto* area = new TScrollBox_mnem(&form);
    ScrollBox_mnem = area;
    Image_mnem_Okno = new TImage_mnem;
    area->setWidget(Image_mnem_Okno);
    form.setCentralWidget(area);
    // The labels stand on the diagram and move with it, under the menu and with the scroll bars.
    if (label_pause) label_pause->setParent(Image_mnem_Okno);
    for (QLabel* l : {form.Label1, form.Label2})
        if (l) l->setParent(Image_mnem_Okno);
    QObject::connect(Image_mnem_Okno, &QObject::destroyed, [] { Image_mnem_Okno = nullptr; });
    QObject::connect(area, &QObject::destroyed, [] { ScrollBox_mnem = nullptr; });
}

void ProrisMnemoshemiOkna(TForm1& form, QLabel* label_pause) {
    UstanovitSkhemu(form, label_pause);
    const TEkran e = EkranQt(form);
    const TGeometriyaOkna g = ProrisMnemoshemi(e);

    form.setWindowFlag(Qt::FramelessWindowHint, !g.ramka);
    if (g.ramka) form.setWindowTitle(QStringLiteral("Дивел ДНЦ"));
    Image_mnem_Okno->setFixedSize(Image_mnem.width(), Image_mnem.height());
    if (auto* area = qobject_cast<QScrollArea*>(form.centralWidget())) {
        area->setHorizontalScrollBarPolicy(g.prokrutka_gor ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(g.prokrutka_vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    }
    form.applyMenu(Menu_Mnem, g.client_shirina);
    form.menuBar()->setVisible(g.menu_postoyanno);
    // Qt sizes the client; the frame is the window manager's.
    const int menu = g.menu_postoyanno ? form.menuBar()->sizeHint().height() : 0;
    int cw = g.prokrutka_gor ? g.client_shirina : Image_mnem.width();
    int ch = g.prokrutka_vert ? g.client_vysota : Image_mnem.height();
    // A scroll bar lies beside the diagram, as in a frame, and takes none of its rows.
    const int sb = form.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (g.prokrutka_gor && !g.prokrutka_vert) ch += sb;
    if (g.prokrutka_vert && !g.prokrutka_gor) cw += sb;
    form.setFixedSize(cw, ch + menu);
    form.move(g.left, g.top);

    if (label_pause) {
        label_pause->adjustSize();
        label_pause->move(LeftMetkiPauzy(Chasy_Left, Shirina_Chasov, label_pause->width()),
                          TopMetkiPauzy(Chasy_Top, Vysota_Chasov));
    }

    if (g.fon && !Form_Fon) {
        Form_Fon = new TForm_Fon;
        Form_Fon->setGeometry(g.fon_left, g.fon_top, g.fon_shirina, g.fon_vysota);
        Form_Fon->show();
    }
    Vis_Menu = form.menuBar()->sizeHint().height();

    UstPalitru(&Image_mnem);
    PerekrasitLampy();
    const TMestoMetok m = MestoMetok(Var_Dannyh, Mnem_Vid);
    if (form.Label1) form.Label1->move(m.left, m.top1);
    if (form.Label2) form.Label2->move(m.left, m.top2);
    ObnovitSkhemu();
}

void ObnovitSkhemu() {
    if (Image_mnem_Okno) Image_mnem_Okno->update();
}

}  // namespace dnc
