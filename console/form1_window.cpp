#include "console/form1_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include "console/diagram_window.h"
#include "console/form1.h"
#include "console/keyboard_map.h"
#include "console/manipulator.h"
#include "console/manipulator_window.h"
#include "console/settings.h"
#include "core/clock.h"
#include "platform/qt/key_codes.h"
#include "platform/messages.h"
#include "platform/qt/qt_platform.h"
#include "platform/window_hooks.h"

#include "core/errors.h"
#include "core/program.h"
#include "core/startup.h"
#include "platform/system.h"

namespace dnc {

TForm1* Form1 = nullptr;

namespace {

class MainWindowHooks final : public platform::WindowHooks {
public:
    void setPauseLabel(const std::string& text, bool visible) override {
        if (!Form1 || !Form1->Label_pause) return;
        Form1->Label_pause->setText(QString::fromStdString(text));
        Form1->Label_pause->setVisible(visible);
    }
    void diagramChanged() override { ObnovitSkhemu(); }
};

MainWindowHooks g_hooks;

}  // namespace

// The action list answers shortcuts for the whole application, as the main window sees every
// key first; a key-up in any window releases the keypad's held key. Modal boxes keep their keys.
bool TForm1::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return QMainWindow::eventFilter(obj, e);
    if (!obj->isWidgetType() || QApplication::activeModalWidget())
        return QMainWindow::eventFilter(obj, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::KeyRelease) {
        if (!k->isAutoRepeat() && Klav_Otpustit) Klav_Otpustit();
        return QMainWindow::eventFilter(obj, e);
    }
    uint16_t sc = platform::qt::ShortcutIzSobytiya(*k);
    if (sc != 0) {
        bool ran = true;  // a failed action still took its key
        ZashchSobytie([&] { ran = ObrGoryachKlav(sc); });
        if (ran) return true;
    }
    return QMainWindow::eventFilter(obj, e);
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Дивел ДНЦ"));
    resize(800, 600);
    Label_pause = new QLabel(this);
    Label_pause->setGeometry(10, 10, 120, 20);
    Label_pause->hide();
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, [] { Timer1Event(); });
    platform::setWindows(&g_hooks);
    Klav_Vyhod = [this] { close(); };
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    Klav_Vyhod = nullptr;
    platform::setWindows(nullptr);
}

void TForm1::Timer1Event() { ZashchSobytie(Timer1Timer); }

void TForm1::PuskChasov() {
    platform::qt::setModalTick([] { Timer1Event(); });
    Tick_Nach = Tick_Posl = platform::GetTickCount();
    Timer1_Enabled = true;
    Timer1.start();
}

void TForm1::FormCreate() {
    // A failure while the window is created counts as a data error of the layout.
    Sozdanie_Form1 = 1;
    ZashchSobytie([] { SozdanieModeli(); });
    Sozdanie_Form1 = 0;
}

void TForm1::FormActivate() { VklVseDejstviya(); }

void TForm1::Image_mnemMouseMove(int x, int y) {
    if (!Form_Manip) return;
    if (!Nastr.CheckBox_Hide_Manip && y > 15 && x < 15) Form_Manip->show();
    // A keypad the trainee has moved away from the left edge stays.
    if (!Nastr.CheckBox_Not_Hide_Manip && x > 15 && Form_Manip->isVisible() &&
        Form_Manip->frameGeometry().left() < 15)
        Form_Manip->hide();
}

void TForm1::N18Click() {
    platform::showBox("   О программе", TekstOProgramme(), platform::BoxIcon::Information,
                      platform::BoxButtons::Ok, platform::BoxModality::Task);
}

void TForm1::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QMainWindow::changeEvent(e);
}

void TForm1::closeEvent(QCloseEvent* e) {
    bool closes = true;
    ZashchSobytie([&] { closes = ZakrytieModeli(); });
    if (!closes) {
        e->ignore();  // a selector message is on screen
        return;
    }
    Timer1.stop();
    Ini_Nastr.reset();
    e->accept();
    QCoreApplication::quit();  // the main window's close ends the program
}

}  // namespace dnc
