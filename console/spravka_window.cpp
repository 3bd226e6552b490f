/*
 * Shows any of the four reports in one reusable window. ShowReportWindow() picks the builder by
 * code and hands its text to ShowDialog(), which replaces the old contents, sizes and centres the
 * window and brings it forward. Closing or Escape only hides it, and hideEvent() then passes the
 * focus on.
 */
#include "console/spravka_window.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "console/form1_window.h"
#include "console/keyboard_map.h"
#include "console/spravka.h"
#include "core/program.h"
#include "platform/qt/qt_text_renderer.h"

namespace dnc {

// The constructor does not set this pointer; the code that creates the window must, or
// ShowReportWindow() returns without doing anything.
TForm_Spravka* Form_Spravka = nullptr;

TForm_Spravka::TForm_Spravka(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form_Spravka"));
    setWindowTitle(QStringLiteral("Справка"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Wrapping would break the column layout of the report lines.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f(QString::fromStdString(platform::qt::fontFamilyFor("Courier New")));
    f.setPointSize(11);
    Memo1->setFont(f);
    lay->addWidget(Memo1);
}

TForm_Spravka::~TForm_Spravka() {
    // The comparison keeps the destruction of another instance from clearing the pointer to the
    // current one.
    if (Form_Spravka == this) Form_Spravka = nullptr;
}

void TForm_Spravka::ShowDialog(const ReportText& r) {
    // A menu or keypad shown by the mouse goes away first.
    if (Form1) Form1->Image_mnemMouseMove(20, 20);
    // Hiding a visible report also runs hideEvent(), which may activate another window; show() and
    // activateWindow() below take the focus back.
    hide();
    Memo1->setVerticalScrollBarPolicy(r.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWindowTitle(QString::fromStdString(r.caption));
    // Report sizes are given for 96 pixels per inch. At 120 the factor is 1.25, and a width of 558
    // becomes 697.5, rounded to 698.
    const double s = logicalDpiX() / 96.0;
    Memo1->clear();
    QStringList text;
    for (const std::string& l : r.lines) text << QString::fromStdString(l);
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
    resize(int(std::nearbyint(r.width * s)), int(std::nearbyint(r.height * s)));
    // Must follow resize(), because rect().center() is half of the new size.
    if (const QScreen* sc = QGuiApplication::primaryScreen())
        move(sc->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TForm_Spravka::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TForm_Spravka::changeEvent(QEvent* e) {
    // The event arrives on both gaining and losing activation; the test keeps only the gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) OtklNekGorKlav();
    QWidget::changeEvent(e);
}

void TForm_Spravka::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // A hide caused by the window system, such as minimising, leaves the focus alone, and so does
    // one while Zakrytie is 1.
    if (e->spontaneous() || Zakrytie == 1) return;
    // A visible speed window comes before the main window in receiving the focus.
    if (Secondaries.Form_Speed && Secondaries.Form_Speed->isVisible()) {
        Secondaries.Form_Speed->raise();
        Secondaries.Form_Speed->activateWindow();
    } else if (Form1) {
        Form1->ActiveSpravka_GID_GDP(1);
    }
}

void ShowReportWindow(uint16_t code) {
    if (!Form_Spravka) return;
    const QScreen* sc = QGuiApplication::primaryScreen();
    // The full screen height is used for the line count, with 1080 assumed when no screen is
    // known.
    const int h = sc ? sc->geometry().height() : 1080;
    switch (code) {
        case 1: Form_Spravka->ShowDialog(reportTrains(h)); break;
        case 2: Form_Spravka->ShowDialog(reportApproaches(h)); break;
        case 3:
            Form_Spravka->ShowDialog(reportCalendars(h));
            checkCalendarPlan();  // after the window shows; its boxes are warnings only
            break;
        case 4: Form_Spravka->ShowDialog(reportMaintenance(h)); break;
        default: break;
    }
}

}  // namespace dnc
