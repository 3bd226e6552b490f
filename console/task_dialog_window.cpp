/*
 * Shows a dialog whose state lives in the global Form_Zadan_DSP. A click on a choice, track or
 * side button goes to the model inside GuardEvent; Refresh then copies the model back into the
 * widgets and has place() lay them out again. The track buttons are made apart from the rest, by
 * FormCreate, which has to run again whenever the model has rebuilt its list. ShowDialog refreshes
 * before it measures and centres the window.
 */
#include "console/task_dialog_window.h"

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QFrame>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "console/form1_window.h"
#include "console/keyboard_map.h"
#include "console/task_dialog.h"
#include "core/errors.h"
#include "platform/qt/hint_pause.h"

namespace dnc {

TaskDialogWindow* Task_Dialog_Window = nullptr;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// setChecked raises toggled but not clicked, so copying the model in does not call the click
// handlers again.
void apply(QRadioButton* w, const TRadioButton& m) {
    w->setText(q(m.Caption));
    w->setEnabled(m.Enabled);
    w->setChecked(m.Checked);
}

constexpr int kChoiceTop = 8, kChoiceStep = 22, kPanelTop = 4;

}  // namespace

// Ties go to the even neighbour in the default rounding mode: at 144 dots per inch 75 is 112.5 and
// becomes 112, while 477 is 715.5 and becomes 716. A resolution that is not above zero counts as
// 96.
int TaskDialogWindow::s(int x) const {
    const qreal dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return int(std::nearbyint(x * dpi / 96.0));
}

TaskDialogWindow::TaskDialogWindow(QWidget* parent) : OrderDialogWindow(parent) {
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Задание для ДСП"));
    // The form's 8-point face: its controls are placed for that size.
    QFont face = font();
    face.setFamily(QStringLiteral("Liberation Sans"));
    face.setPixelSize(11);
    setFont(face);
    auto radio = [this](const TRadioButton& m, QWidget* parent) {
        auto* r = new QRadioButton(q(m.Caption), parent);
        r->setAutoExclusive(false);  // the model keeps the one check
        return r;
    };
    TForm_Zadan_DSP& f = Form_Zadan_DSP;
    RadioButtonPriemCh = radio(f.RadioButtonPriemCh, this);
    RadioButtonOtprCh = radio(f.RadioButtonOtprCh, this);
    RadioButtonProhCh = radio(f.RadioButtonProhCh, this);
    RadioButtonPriemNCh = radio(f.RadioButtonPriemNCh, this);
    RadioButtonOtprNCh = radio(f.RadioButtonOtprNCh, this);
    RadioButtonProhNCh = radio(f.RadioButtonProhNCh, this);
    RadioButtonDop = radio(f.RadioButtonDop, this);
    // The position here is cast to TaskChoice in the click handler and in Refresh, so the order
    // has to follow that enumeration; a swap would send clicks to the wrong choice.
    choices_ = {RadioButtonPriemCh, RadioButtonOtprCh, RadioButtonProhCh, RadioButtonPriemNCh,
                RadioButtonOtprNCh, RadioButtonProhNCh, RadioButtonDop};
    for (size_t i = 0; i < choices_.size(); ++i)
        connect(choices_[i], &QRadioButton::clicked, this, [this, i] {
            GuardEvent([i] { Form_Zadan_DSP.ChoiceClick(TaskChoice(i)); });
            // A click on a button already checked unchecks the widget, since the buttons are not
            // exclusive; the refresh puts the model's check back.
            Refresh();
        });
    ComboBoxDop = new QComboBox(this);
    for (const char* t : TForm_Zadan_DSP::ComboBoxDop_Items) ComboBoxDop->addItem(QString::fromUtf8(t));
    ComboBoxDop->view()->setMinimumWidth(220);
    // activated comes from the user's pick alone; the setCurrentIndex in Refresh does not raise
    // it.
    connect(ComboBoxDop, &QComboBox::activated, this, [](int i) { Form_Zadan_DSP.ComboBoxDop_ItemIndex = i; });

    Panel_Put = new QWidget(this);
    auto* putCaption = new QLabel(QStringLiteral("путь(и)  "), Panel_Put);
    putCaption->setObjectName(QStringLiteral("Panel_Put_Caption"));
    Panel_Stor = new QWidget(this);
    RadioButtonStor1 = radio(f.RadioButtonStor1, Panel_Stor);
    RadioButtonStor2 = radio(f.RadioButtonStor2, Panel_Stor);
    connect(RadioButtonStor1, &QRadioButton::clicked, this, [this] {
        GuardEvent([] { Form_Zadan_DSP.Stor1Click(); });
        Refresh();
    });
    connect(RadioButtonStor2, &QRadioButton::clicked, this, [this] {
        GuardEvent([] { Form_Zadan_DSP.Stor2Click(); });
        Refresh();
    });

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    QPalette navy;
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1 = new QLabel(QStringLiteral("Текущие задания:"), this);
    Label1->setPalette(navy);
    Label2 = new QLabel(QStringLiteral("нет"), this);
    Label2->setPalette(navy);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ButtonOtmena = new QPushButton(QStringLiteral("Отмена"), this);
    ButtonOtmena->setToolTip(QStringLiteral("Отменить все задания"));
    platform::qt::holdHintPauseDown(ButtonOtmena);
    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonClose = new QPushButton(QStringLiteral("Закрыть"), this);
    for (QPushButton* b : {ButtonOtmena, ButtonOk, ButtonClose}) {
        b->resize(75, 25);
        // Push buttons in a QDialog are auto-default otherwise, and Enter would press one of them.
        b->setAutoDefault(false);
    }
    connect(ButtonOtmena, &QPushButton::clicked, this, [] { GuardEvent([] { Form_Zadan_DSP.ButtonOtmenaClick(); }); });
    connect(ButtonOk, &QPushButton::clicked, this, [] { GuardEvent([] { Form_Zadan_DSP.ButtonOkClick(); }); });
    connect(ButtonClose, &QPushButton::clicked, this, [] { GuardEvent([] { Form_Zadan_DSP.ButtonCloseClick(); }); });
    Secondaries.Form_Zadan_DSP = this;
}

void TaskDialogWindow::FormCreate() {
    for (QRadioButton* b : RB_Put) delete b;
    RB_Put.clear();
    const TForm_Zadan_DSP& f = Form_Zadan_DSP;
    for (size_t i = 0; i < f.RB_Put.size(); ++i) {
        // A child added to a panel already on screen stays hidden until it is shown, which Refresh
        // does through setVisible.
        auto* b = new QRadioButton(Panel_Put);
        b->setAutoExclusive(false);
        // Columns fill downwards: with Max_Kol_Put 12, button 14 is in column 1, row 2, at x 58
        // and y 50 before scaling. The max keeps the division valid while Max_Kol_Put is 0.
        const int c = int(i) / std::max(1, f.Max_Kol_Put), r = int(i) % std::max(1, f.Max_Kol_Put);
        b->setGeometry(s(50 * c + 8), s(16 * r) + s(18), s(40), s(16));
        connect(b, &QRadioButton::clicked, this, [this, i] {
            GuardEvent([i] { Form_Zadan_DSP.PutClick(i); });
            Refresh();
        });
        RB_Put.push_back(b);
    }
}

void TaskDialogWindow::place() {
    const TForm_Zadan_DSP& f = Form_Zadan_DSP;
    const int w = s(f.ClientWidth);
    // The choices down the left, the track buttons beside them, the sides on the right.
    int y = kChoiceTop;
    for (QRadioButton* r : choices_) {
        r->setGeometry(s(12), s(y), r == RadioButtonDop ? s(20) : s(190), s(20));
        y += kChoiceStep;
    }
    // The loop has left y one step past the last choice, so one step back is that choice's row: 8
    // + 7 * 22 = 162, less 22 is 140. The narrow last button ends at x 32, where the box begins.
    ComboBoxDop->setGeometry(s(32), s(y - kChoiceStep), s(172), s(21));
    const int putHeight = s(16 * f.Max_Kol_Put) + s(18);
    Panel_Put->setGeometry(s(207), s(kPanelTop), s(f.Panel_Put_Width), putHeight);
    if (auto* cap = Panel_Put->findChild<QLabel*>(QStringLiteral("Panel_Put_Caption")))
        cap->setGeometry(0, 0, s(f.Panel_Put_Width), s(16)), cap->setAlignment(Qt::AlignRight);
    Panel_Stor->setGeometry(s(f.Panel_Stor_Left), s(kPanelTop + 20), s(170), s(60));
    RadioButtonStor1->setGeometry(0, 0, s(170), s(20));
    RadioButtonStor2->setGeometry(0, s(24), s(170), s(20));
    // The line goes under the taller side: at 96 per inch, 12 tracks to a column give 4 + 210 =
    // 214 against 162 for the choices, so top is 220.
    const int top = std::max(s(y), s(kPanelTop) + putHeight) + s(6);
    Bevel1->setGeometry(s(8), top, w - 2 * s(8), s(4));
    Label1->adjustSize();
    Label1->move((w - Label1->width()) / 2, top + s(8));
    // The text goes in before sizeHint is asked, because the label's height, and with it the place
    // of the buttons and the window's height, follows the number of lines.
    Label2->setText(q(f.Label2).replace(QStringLiteral("\n\r"), QStringLiteral("\n")));
    Label2->setGeometry(s(8), top + s(26), w - 2 * s(8), Label2->sizeHint().height());
    const int by = Label2->geometry().bottom() + s(12);
    const int d = s(88), bw = ButtonOk->width();
    ButtonOtmena->move((w - bw) / 2 - d, by);
    ButtonOk->move((w - bw) / 2, by);
    ButtonClose->move((w - bw) / 2 + d, by);
    setFixedSize(w, by + ButtonOk->height() + s(10));
}

void TaskDialogWindow::Refresh() {
    // Stops a nested call while the widgets are being set.
    if (refreshing_) return;
    refreshing_ = true;
    TForm_Zadan_DSP& f = Form_Zadan_DSP;
    setWindowTitle(q(f.Caption));
    for (size_t i = 0; i < choices_.size(); ++i) apply(choices_[i], f.ChoiceButton(TaskChoice(i)));
    ComboBoxDop->setEnabled(f.ComboBoxDop_Enabled);
    ComboBoxDop->setCurrentIndex(f.ComboBoxDop_ItemIndex);
    QPalette p = ComboBoxDop->palette();
    p.setColor(QPalette::Base, f.ComboBoxDop_White ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    ComboBoxDop->setPalette(p);
    // Both sizes are tested because the model may have rebuilt its list before FormCreate has made
    // the matching buttons.
    for (size_t i = 0; i < RB_Put.size() && i < f.RB_Put.size(); ++i) {
        apply(RB_Put[i], f.RB_Put[i]);
        const bool second = int(i) >= f.Max_Kol_Put;
        RB_Put[i]->setVisible(!second || f.SecondColumnVisible);
    }
    Panel_Stor->setVisible(f.Panel_Stor_Visible);
    apply(RadioButtonStor1, f.RadioButtonStor1);
    apply(RadioButtonStor2, f.RadioButtonStor2);
    place();
    refreshing_ = false;
}

void TaskDialogWindow::ShowDialog() {
    if (Form1) Form1->Image_mnemMouseMove(100, 100);
    Refresh();
    // Refresh has just set the width from the model. A window already open at the same width stays
    // where the user put it.
    if (width() != shownWidth_ || !isVisible()) {
        shownWidth_ = width();
        if (QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void TaskDialogWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // QDialog itself answers Esc with reject(), which would hide the window without telling
        // the model.
        GuardEvent([] { Form_Zadan_DSP.ButtonCloseClick(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace dnc
