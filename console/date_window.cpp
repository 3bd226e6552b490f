#include "console/date_window.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "console/date.h"
#include "console/keyboard_map.h"
#include "platform/qt/qt_platform.h"

namespace dnc {

TForm_Date* Form_Date = nullptr;

TForm_Date::TForm_Date(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Текущая дата"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    auto* g = new QGridLayout(this);
    Edit_Den = new QLineEdit(QStringLiteral("1"), this);
    Edit_Den->setMaximumWidth(40);
    ComboBox_Mes = new QComboBox(this);
    ComboBox_Mes->setEditable(true);
    ComboBox_Mes->setInsertPolicy(QComboBox::NoInsert);
    for (const char* m : MonthsGenitive) ComboBox_Mes->addItem(QString::fromUtf8(m));
    ComboBox_Mes->setCurrentIndex(0);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);  // Enter presses OK
    g->addWidget(Edit_Den, 0, 0);
    g->addWidget(ComboBox_Mes, 0, 1);
    g->addWidget(Button1, 1, 0, 1, 2, Qt::AlignHCenter);
    // A month counts as chosen only when picked from the list: the box also "activates" the
    // item that matches a typed text when Enter is pressed in it.
    connect(ComboBox_Mes, &QComboBox::activated, this, [this](int i) {
        if (!enterVPole_) selectedMonth_ = i + 1;
    });
    ComboBox_Mes->lineEdit()->installEventFilter(this);
    connect(ComboBox_Mes->lineEdit(), &QLineEdit::textEdited, this, [this] { selectedMonth_ = 0; });
    connect(Button1, &QPushButton::clicked, this, &TForm_Date::Button1Click);
    adjustSize();
}

void TForm_Date::Button1Click() {
    std::string den = Edit_Den->text().toStdString();
    bool ok = TForm_Date_Button1Click(den, selectedMonth_);
    Edit_Den->setText(QString::fromStdString(den));
    if (ok) accept();
}

void TForm_Date::ShowModal() {
    platform::qt::ModalTickGuard guard;
    exec();
}

bool TForm_Date::eventFilter(QObject* obj, QEvent* e) {
    if (obj == ComboBox_Mes->lineEdit()) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            enterVPole_ = k == Qt::Key_Return || k == Qt::Key_Enter;
        } else if (e->type() == QEvent::KeyRelease || e->type() == QEvent::FocusOut) {
            enterVPole_ = false;
        }
    }
    return QDialog::eventFilter(obj, e);
}

void TForm_Date::keyPressEvent(QKeyEvent* e) {
    // Only the close box closes the dialog without a date; Esc does nothing here.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm_Date::changeEvent(QEvent* e) {
    // Every hot key of the main window is off while the date is asked.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) DisableAllActions();
    QDialog::changeEvent(e);
}

}  // namespace dnc
