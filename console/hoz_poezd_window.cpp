/*
 * Builds the maintenance order dialog and links it to the order checks and to the main window. The
 * constructor leaves both station lists empty; FormCreate fills them and must run before an order
 * can pass. Pressing "ОК" copies the widgets into MaintenanceEntries, and the result decides
 * whether the dialog stays, is cleared or only hides. The dialog is hidden rather than destroyed,
 * so its texts last between showings, and the show, hide and activation events keep Form1 and the
 * shared actions in step with it.
 */
#include "console/hoz_poezd_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "console/form1_window.h"
#include "console/hoz_poezd.h"
#include "console/keyboard_map.h"
#include "core/program.h"
#include "core/text.h"

namespace dnc {

TForm_Hoz_poezd* Form_Hoz_poezd = nullptr;

namespace {

// The limit is on characters, not on their kind: letters can be typed and are caught later by
// ProvCifr. The parent widget owns the edit.
QLineEdit* pole(QWidget* parent, int digits, int width) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(digits);
    e->setFixedWidth(width);
    return e;
}

}  // namespace

TForm_Hoz_poezd::TForm_Hoz_poezd(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form_Hoz_poezd"));
    setWindowTitle(QStringLiteral("Сформировать"));
    // Qt::Dialog makes this a window of its own even when it has a parent.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    auto* v = new QVBoxLayout(this);

    // The train types: only the trolley can be ordered.
    auto* types = new QGroupBox(this);
    auto* typesGrid = new QGridLayout(types);
    RadioButton_Drez = new QRadioButton(QStringLiteral("дрезину (мотовоз) и"), types);
    // Checked here for good: the other radio buttons of the group are disabled below, so the
    // choice cannot move.
    RadioButton_Drez->setChecked(true);
    Edit_Platforms = pole(types, MaxCountDigits, 30);
    auto* maintenanceWindow = new QRadioButton(QStringLiteral("хозяйственный поезд  из"), types);
    Edit_Wagons = pole(types, MaxCountDigits, 30);
    auto* sm = new QRadioButton(QStringLiteral("снегоуборочный поезд СМ-2М"), types);
    auto* sdpm = new QRadioButton(QStringLiteral("снегоочиститель СДПМ"), types);
    auto* put = new QRadioButton(QStringLiteral("путеизмеритель (дефектоскоп)"), types);
    auto* l_pl = new QLabel(QStringLiteral("платформу(ы)"), types);
    auto* wagonsLabel = new QLabel(QStringLiteral("вагона(ов)"), types);
    typesGrid->addWidget(RadioButton_Drez, 0, 0);
    typesGrid->addWidget(Edit_Platforms, 0, 1);
    typesGrid->addWidget(l_pl, 0, 2);
    typesGrid->addWidget(maintenanceWindow, 1, 0);
    typesGrid->addWidget(Edit_Wagons, 1, 1);
    typesGrid->addWidget(wagonsLabel, 1, 2);
    typesGrid->addWidget(sm, 2, 0, 1, 3);
    typesGrid->addWidget(sdpm, 3, 0, 1, 3);
    typesGrid->addWidget(put, 4, 0, 1, 3);
    // Disabled edits cannot be typed into but can still be read, so the "ОК" handler gets empty
    // texts from the two count fields, and those pass the digit check.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_Platforms, maintenanceWindow, Edit_Wagons, sm, sdpm, put, l_pl, wagonsLabel})
        w->setEnabled(false);
    v->addWidget(types);

    v->addWidget(new QLabel(QStringLiteral("станция формирования и возвращения"), this));
    ComboBox_Stanz_form = new QComboBox(this);
    v->addWidget(ComboBox_Stanz_form);
    v->addWidget(new QLabel(QStringLiteral("станция назначения"), this));
    ComboBox_Stanz_nazn = new QComboBox(this);
    v->addWidget(ComboBox_Stanz_nazn);

    auto* rows = new QGridLayout();
    // The headings take grid row 0, over columns 0 to 3 and 4 to 5, which is why work row i goes
    // to grid row i + 1.
    rows->addWidget(new QLabel(QStringLiteral("с работой на"), this), 0, 0, 1, 4);
    rows->addWidget(new QLabel(QStringLiteral("время работы"), this), 0, 4, 1, 2);
    for (int i = 0; i < 3; ++i) {
        Edit_km[size_t(i)] = pole(this, MaxKmDigits, 50);
        Edit_pk[size_t(i)] = pole(this, MaxPkDigits, 30);
        Edit_min[size_t(i)] = pole(this, MaxMinuteDigits, 40);
        // Object names count from 1 while the arrays count from 0: Edit_km[0] is named Edit_km1.
        const QString n = QString::number(i + 1);
        Edit_km[size_t(i)]->setObjectName("Edit_km" + n);
        Edit_pk[size_t(i)]->setObjectName("Edit_pk" + n);
        Edit_min[size_t(i)]->setObjectName("Edit_min" + n);
        rows->addWidget(Edit_km[size_t(i)], i + 1, 0);
        rows->addWidget(new QLabel(QStringLiteral("км"), this), i + 1, 1);
        rows->addWidget(Edit_pk[size_t(i)], i + 1, 2);
        rows->addWidget(new QLabel(QStringLiteral("пк"), this), i + 1, 3);
        rows->addWidget(Edit_min[size_t(i)], i + 1, 4);
        rows->addWidget(new QLabel(QStringLiteral("мин"), this), i + 1, 5);
    }
    v->addLayout(rows);

    auto* buttons = new QHBoxLayout();
    Button_Ok = new QPushButton(QStringLiteral("ОК"), this);
    Button_Close = new QPushButton(QStringLiteral("Закрыть"), this);
    buttons->addStretch();
    buttons->addWidget(Button_Ok);
    buttons->addWidget(Button_Close);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(Button_Ok, &QPushButton::clicked, this, &TForm_Hoz_poezd::Button_OkClick);
    // Closing only hides the window, so the entries are still there at the next showing.
    connect(Button_Close, &QPushButton::clicked, this, &QWidget::hide);
    adjustSize();
    // The size is fixed once every widget is in the layout; the lists are still empty then, so
    // station names play no part in it.
    setFixedSize(sizeHint());
}

// Items are added in the order of the two station functions, because the row index alone is later
// passed to the check. Qt selects the first item added to an empty combo box, so the clearing at
// the end is needed to return both lists to no choice.
void TForm_Hoz_poezd::FormCreate() {
    ComboBox_Stanz_form->clear();
    ComboBox_Stanz_nazn->clear();
    for (uint8_t k : MaintenanceFormingStations())
        ComboBox_Stanz_form->addItem(QString::fromStdString(NazvStanzPadezh(k, 0)));
    for (uint8_t k : MaintenanceDestinations())
        ComboBox_Stanz_nazn->addItem(QString::fromStdString(NazvStanzPadezh(k, 0)));
    OchistkaPolei();
}

// Index -1 is what the check refuses as a station not chosen, so a cleared form cannot repeat the
// previous order by accident.
void TForm_Hoz_poezd::OchistkaPolei() {
    ComboBox_Stanz_form->setCurrentIndex(-1);
    ComboBox_Stanz_nazn->setCurrentIndex(-1);
    for (size_t i = 0; i < 3; ++i) {
        Edit_km[i]->clear();
        Edit_pk[i]->clear();
        Edit_min[i]->clear();
    }
}

void TForm_Hoz_poezd::Button_OkClick() {
    MaintenanceEntries e;
    e.forming = ComboBox_Stanz_form->currentIndex();
    e.destination = ComboBox_Stanz_nazn->currentIndex();
    for (size_t i = 0; i < 3; ++i) {
        e.km[i] = Edit_km[i]->text().toStdString();
        e.pk[i] = Edit_pk[i]->text().toStdString();
        e.min[i] = Edit_min[i]->text().toStdString();
    }
    e.wagons = Edit_Wagons->text().toStdString();
    e.platforms = Edit_Platforms->text().toStdString();
    // The dnc:: prefix is required, as the member of the same name hides the free function. The
    // callback hides the dialog after the checks pass but before the formation starts.
    const MaintenanceResult r = dnc::Button_OkClick(e, [this] { hide(); });
    if (r == MaintenanceResult::Refused) return;
    // After NotFormed the entries are kept and reappear when the dialog is next shown.
    if (r == MaintenanceResult::Formed) OchistkaPolei();
    // The callback has already hidden the window on both outcomes that get here, so this has an
    // effect only if it was shown again meanwhile.
    hide();
    if (Form1) {
        Form1->show();
        Form1->raise();
        Form1->activateWindow();
    }
}

void TForm_Hoz_poezd::showEvent(QShowEvent* e) {
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window. It must not hide the other windows or move the dialog from where the user put it.
    if (!e->spontaneous()) {
        for (QWidget* w : {Secondaries.Form_Zadan_DSP.data(), Secondaries.Form_Zadan_Mash.data()})
            if (w) w->hide();
        if (Form1) Form1->Image_mnemMouseMove(100, 30);
        // Centres on the area free of taskbars: for 1920 x 1040 and a 400 x 300 dialog, (959, 519)
        // less (199, 149) puts the corner at (760, 370).
        if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(e);
}

void TForm_Hoz_poezd::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Form1 is told only of a hide made by the program itself. Minimising is passed over, and so
    // is any hide while Zakrytie is 1.
    if (e->spontaneous() || isMinimized() || Zakrytie == 1) return;
    if (Form1) Form1->ActiveSpravka_GID_GDP(0);
}

void TForm_Hoz_poezd::changeEvent(QEvent* e) {
    // Arrives on both gaining and losing activation, so the two actions are off while this window
    // is active and come back on when another takes over.
    if (e->type() == QEvent::ActivationChange) {
        const bool active = isActiveWindow();
        if (active) OtklNekGorKlav();
        SetActionEnabled("ActionTab", !active);
        SetActionEnabled("ActionBkSp", !active);
    }
    QWidget::changeEvent(e);
}

void TForm_Hoz_poezd::keyPressEvent(QKeyEvent* e) {
    // A plain QWidget, unlike QDialog, does not close on Escape by itself. Like "Закрыть", this
    // keeps the entries.
    if (e->key() == Qt::Key_Escape) {  // ActionEsc
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace dnc
