/*
 * Shows one TForm_Nomer as a Qt dialog and hands the typed text back to it. The constructor copies
 * the model's texts into widgets once; after that only the edit's text travels back, in
 * Button_OKClick, where the model judges it. OK, the close button, Esc and the close box all end
 * in done(), which closes the model before Qt ends the dialog. ActionBkSp is off while the window
 * is active, and changeEvent, done() and the destructor each turn it on again.
 */
#include "traffic/nomer_window.h"

#include <QApplication>
#include <QFrame>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "console/form1_window.h"
#include "console/keyboard_map.h"
#include "core/errors.h"
#include "platform/qt/key_codes.h"
#include "platform/qt/qt_platform.h"
#include "traffic/nomer.h"

namespace dnc {

namespace {

// A name that FindAction doesn't know gives a negative index and the key does nothing.
void runAction(const char* name) {
    const int i = FindAction(name);
    if (i >= 0) GuardEvent([i] { RunAction(i); });
}

}  // namespace

NumberDialogWindow::NumberDialogWindow(TForm_Nomer& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(338, 177);
    // The form's 8-point face: its controls are placed for that size.
    QFont face = font();
    face.setFamily(QStringLiteral("Liberation Sans"));
    // Set in pixels because the controls below have fixed pixel places; 8 points at 96 dpi is
    // about 10.7 pixels.
    face.setPixelSize(11);
    setFont(face);
    setWindowTitle(QString::fromStdString(model.Caption));
    Label_Text = new QLabel(QString::fromStdString(model.Label_Text), this);
    Label_Text->setGeometry(61, 11, 268, 78);
    Label_Text->setWordWrap(true);
    Label_Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* bevel = new QFrame(this);
    bevel->setGeometry(8, 88, 321, 9);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    Label2 = new QLabel(QStringLiteral("Номер поезда"), this);
    Label2->move(16, 112);
    Edit_Nom = new QLineEdit(QString::fromStdString(model.Edit_Nom), this);
    Edit_Nom->setGeometry(96, 109, 42, 21);
    Label_Diapazon = new QLabel(QString::fromStdString(model.Label_Diapazon), this);
    Label_Diapazon->move(146, 112);
    Label_Diapazon->adjustSize();
    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setGeometry(91, 144, 75, 24);
    Button_Close = new QPushButton(QStringLiteral("Закрыть"), this);
    Button_Close->setGeometry(173, 143, 75, 24);
    // With auto-default off, a focused button leaves Enter to keyPressEvent, so Enter submits the
    // number even when the focus is on the close button.
    Button_OK->setAutoDefault(false);
    Button_Close->setAutoDefault(false);
    connect(Button_OK, &QPushButton::clicked, this, &NumberDialogWindow::Button_OKClick);
    connect(Button_Close, &QPushButton::clicked, this, [this] { reject(); });
    // A filter sees only the events of objects it is installed on, so each widget that can take
    // the focus needs it, and so does the dialog itself.
    for (QWidget* w : {static_cast<QWidget*>(Edit_Nom), static_cast<QWidget*>(Button_OK),
                       static_cast<QWidget*>(Button_Close), static_cast<QWidget*>(this)})
        w->installEventFilter(this);
    Secondaries.Form_Nomer = this;
    Edit_Nom->setFocus();
    Edit_Nom->selectAll();
}

// Covers destruction without done(), which would otherwise leave the action off.
NumberDialogWindow::~NumberDialogWindow() { SetActionEnabled("ActionBkSp", true); }

void NumberDialogWindow::Button_OKClick() {
    model_.Edit_Nom = Edit_Nom->text().toStdString();
    // Starts false, so the window closes only when the model's check has returned true; after a
    // refusal the typed text stays for correction.
    bool accepted = false;
    GuardEvent([&] { accepted = model_.Button_OKClick(); });
    if (accepted) accept();
}

void NumberDialogWindow::ShowModal() {
    // The guard has to outlive exec(), which runs its own event loop until the dialog ends.
    platform::qt::ModalTickGuard guard;
    exec();
}

void NumberDialogWindow::done(int r) {
    // After an accepted number this changes nothing, as the model has already closed itself; after
    // reject() it sets f_nomer to -1.
    model_.FormClose();
    SetActionEnabled("ActionBkSp", true);
    QDialog::done(r);
    if (Form1) Form1->ActiveSpravka_GID_GDP(0);
}

bool NumberDialogWindow::eventFilter(QObject* obj, QEvent* e) {
    // Tab and the grave key toggle the graphs: before the focus chain takes Tab, and by the key
    // itself, so the edit gets no character whatever the layout.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only a plain Tab is taken; with a modifier it goes on to Qt's usual handling.
        if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier) {
            runAction("ActionTab");
            return true;
        }
        if (platform::qt::ShortcutFromEvent(*k) == vk::Oem3) {
            runAction("ActionTilda");
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

void NumberDialogWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        // Returns without calling the base class, so QDialog doesn't handle the same key again.
        case Qt::Key_Enter: Button_OKClick(); return;
        case Qt::Key_Escape: reject(); return;
        default: break;
    }
    QDialog::keyPressEvent(e);
}

// Tied to activation because the dialog can stay open while another window has the keyboard, and
// Backspace must work as an action there.
void NumberDialogWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            OtklNekGorKlav();
            SetActionEnabled("ActionBkSp", false);  // Backspace edits the number
        } else {
            SetActionEnabled("ActionBkSp", true);
        }
    }
    QDialog::changeEvent(e);
}

void NumberDialogWindow::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter p(this);
    const QStyle::StandardPixmap icon =
        model_.f_ikonka == 1 ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxQuestion;
    // The icon spans 11 to 43 pixels across, left of Label_Text, which starts at 61.
    p.drawPixmap(11, 11, style()->standardIcon(icon).pixmap(32, 32));
}

}  // namespace dnc
