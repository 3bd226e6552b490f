#include "console/form1_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>

#include "core/layout_reader.h"
#include "core/program.h"
#include "platform/system.h"

namespace dnc {

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Дивел ДНЦ"));
    resize(800, 600);
}

void TForm1::FormCreate() {
    Versiya = 2203;
    God_Versii = 2016;
    platform::Randomize();
    // A data error has been shown and Osh_Dannyh set: the start ends here.
    if (!ChtenieDannyh()) return;
    // The state restore and the clock start-up values come here.
}

void TForm1::FormActivate() {
    // The main window's hot keys are enabled here once the keyboard map exists.
}

void TForm1::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QMainWindow::changeEvent(e);
}

void TForm1::closeEvent(QCloseEvent* e) {
    // Refused while a selector message is open; otherwise the state is saved unless a data error
    // was reported, and the model is released.
    Zakrytie = 1;
    e->accept();
    QCoreApplication::quit();  // the main window's close ends the program
}

}  // namespace dnc
