#include "console/form1_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include "core/clock.h"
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
};

MainWindowHooks g_hooks;

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Дивел ДНЦ"));
    resize(800, 600);
    Label_pause = new QLabel(this);
    Label_pause->setGeometry(10, 10, 120, 20);
    Label_pause->hide();
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, [] { Timer1Event(); });
    platform::setWindows(&g_hooks);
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

void TForm1::FormActivate() {
    // The main window's hot keys are enabled here once the keyboard map exists.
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
    e->accept();
    QCoreApplication::quit();  // the main window's close ends the program
}

}  // namespace dnc
