/*
 * Builds the driver order dialog from Qt widgets and shows the state of the model Form_Zadan_Mash
 * in them. A user's choice goes into the model first; after a radio button click Refresh then
 * redraws the widgets from it. While Refresh runs, refreshing_ keeps the widgets' own signals from
 * coming back as choices. FormCreate copies the station names, so the model's FormCreate must run
 * before it. Closing only hides the window, and the model keeps its state.
 */
#include "console/driver_dialog_window.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "console/driver_dialog.h"
#include "console/form1_window.h"
#include "console/keyboard_map.h"
#include "core/errors.h"

namespace dnc {

DriverDialogWindow* Driver_Dialog_Window = nullptr;

DriverDialogWindow::DriverDialogWindow(QWidget* parent) : OrderDialogWindow(parent) {
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QString::fromUtf8(TForm_Zadan_Mash::Caption));
    QFont face = font();
    face.setFamily(QStringLiteral("Liberation Sans"));
    face.setPixelSize(11);
    setFont(face);
    auto* top = new QWidget(this);
    top->setFixedHeight(65);
    RadioButton_Poezd = new QRadioButton(QStringLiteral("поезда №"), top);
    RadioButton_Man = new QRadioButton(QStringLiteral("маневрового локомотива"), top);
    // The model keeps this pair exclusive. Qt's own exclusion among buttons of one parent would
    // switch them without the model.
    for (QRadioButton* r : {RadioButton_Poezd, RadioButton_Man}) r->setAutoExclusive(false);
    ListBox_Poezd = new QListWidget(top);
    ListBox_Man = new QListWidget(top);
    ListBox_Poezd->setFixedWidth(60);
    ListBox_Man->setFixedWidth(60);
    auto* tl = new QHBoxLayout(top);
    tl->addWidget(RadioButton_Poezd);
    tl->addWidget(ListBox_Poezd);
    tl->addWidget(RadioButton_Man);
    tl->addWidget(ListBox_Man);
    Panel_Poezd = new QWidget(this);
    RadioButton_TS_Otmena = new QRadioButton(QStringLiteral("Тех. стоянка отменяется. Переносится на"), Panel_Poezd);
    RadioButton_TS_Otmena->setChecked(true);
    ComboBox_Stanz = new QComboBox(Panel_Poezd);
    ComboBox_Stanz->setMaxVisibleItems(12);
    auto* pl = new QHBoxLayout(Panel_Poezd);
    pl->addWidget(RadioButton_TS_Otmena);
    pl->addWidget(ComboBox_Stanz);
    Panel_Man = new QWidget(this);
    RadioButton_Otcepka_Loka = new QRadioButton(QStringLiteral("Отцепить локомотив от состава"), Panel_Man);
    RadioButton_Otcepka_Loka->setChecked(true);
    (new QHBoxLayout(Panel_Man))->addWidget(RadioButton_Otcepka_Loka);
    Panel_Man->hide();
    auto* bottom = new QWidget(this);
    Button_OK = new QPushButton(QStringLiteral("OK"), bottom);
    Button_Close = new QPushButton(QStringLiteral("Закрыть"), bottom);
    auto* bl = new QHBoxLayout(bottom);
    bl->addStretch();
    bl->addWidget(Button_OK);
    bl->addWidget(Button_Close);
    bl->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addWidget(top);
    v->addWidget(Panel_Poezd);
    v->addWidget(Panel_Man);
    v->addWidget(bottom);
    // Without Qt's exclusion a click on the checked button unchecks it; the Refresh after the
    // model's handler checks it again.
    connect(RadioButton_Poezd, &QRadioButton::clicked, this, [this] {
        Form_Zadan_Mash.RadioButton_PoezdClick();
        Refresh();
    });
    connect(RadioButton_Man, &QRadioButton::clicked, this, [this] {
        Form_Zadan_Mash.RadioButton_ManClick();
        Refresh();
    });
    // Clearing the list also fires this signal. Without the flag, the clear in Refresh would write
    // -1 into the model before Refresh reads the row to select.
    connect(ListBox_Poezd, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!refreshing_) Form_Zadan_Mash.ListBox_Poezd_ItemIndex = r;
    });
    connect(ComboBox_Stanz, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!refreshing_) Form_Zadan_Mash.ComboBox_Stanz_ItemIndex = i;
    });
    // No Refresh is needed here, as the model hides the dialog as its first step.
    connect(Button_OK, &QPushButton::clicked, this, [] { GuardEvent([] { Form_Zadan_Mash.Button_OKClick(); }); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { hide(); });
    // The main window finds the dialog here when it puts it in front after a right click on a
    // station.
    Secondaries.Form_Zadan_Mash = this;
}

// Qt selects the first entry added to an empty combo box, and with refreshing_ off that 0 reaches
// the model. The closing -1 replaces it, so no station counts as chosen.
void DriverDialogWindow::FormCreate() {
    ComboBox_Stanz->clear();
    for (const std::string& s : Form_Zadan_Mash.ComboBox_Stanz) ComboBox_Stanz->addItem(QString::fromStdString(s));
    ComboBox_Stanz->setCurrentIndex(-1);
}

void DriverDialogWindow::Refresh() {
    refreshing_ = true;
    const TForm_Zadan_Mash& f = Form_Zadan_Mash;
    ListBox_Poezd->clear();
    for (const std::string& t : f.ListBox_Poezd) {
        auto* it = new QListWidgetItem(QString::fromStdString(t), ListBox_Poezd);
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    ListBox_Poezd->setCurrentRow(f.ListBox_Poezd_ItemIndex);
    ListBox_Man->clear();
    for (const std::string& t : f.ListBox_Man) new QListWidgetItem(QString::fromStdString(t), ListBox_Man);
    ListBox_Man->setCurrentRow(f.ListBox_Man_ItemIndex);
    RadioButton_Poezd->setEnabled(f.RadioButton_Poezd_Enabled);
    RadioButton_Poezd->setChecked(f.RadioButton_Poezd_Checked);
    RadioButton_Man->setEnabled(f.RadioButton_Man_Enabled);
    RadioButton_Man->setChecked(f.RadioButton_Man_Checked);
    // The lists follow the panels and not the buttons' enabled state, so only the chosen kind's
    // list takes a selection.
    ListBox_Poezd->setEnabled(f.Panel_Poezd_Visible);
    ListBox_Man->setEnabled(f.Panel_Man_Visible);
    Panel_Poezd->setVisible(f.Panel_Poezd_Visible);
    Panel_Man->setVisible(f.Panel_Man_Visible);
    Button_OK->setEnabled(f.Button_OK_Enabled);
    ComboBox_Stanz->setCurrentIndex(f.ComboBox_Stanz_ItemIndex);
    // Shrinks or grows the window to the panel now visible.
    adjustSize();
    refreshing_ = false;
}

void DriverDialogWindow::ShowDialog() {
    // A made-up mouse position away from the top and left edges puts away the auto-shown menu and
    // a keypad standing at the left edge, unless the settings keep them.
    if (Form1) Form1->Image_mnemMouseMove(100, 100);
    Refresh();
    // Comes after Refresh, which may change the size. On a free area of 1920 by 1080 at the
    // origin, a 400 by 200 dialog goes to (760, 440).
    if (QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void DriverDialogWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace dnc
