/*
 * Builds the tabs of the settings window and keeps their controls in step with the record Nastr. A
 * control's change handler stores the new value in Nastr through a member pointer; FromSettings
 * goes the other way, with filling_ set so that those handlers store nothing back. FormCreate
 * belongs before the first showing: it loads the settings, fills the controls and draws the
 * palette and the time line itself, because the handlers redraw only while the window is visible.
 * Edited values stay in Nastr until hideEvent writes them to Ini_Nastr.
 */
#include "console/settings_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "console/diagram.h"
#include "console/form1_window.h"
#include "console/manipulator_window.h"
#include "console/keyboard_map.h"
#include "core/settings.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "graphs/graphs_window.h"
#include "core/errors.h"
#include "platform/files.h"
#include "platform/qt/hint_pause.h"

namespace dnc {

TForm_Nastr* Form_Nastr = nullptr;

namespace {

const char* const kRestartHint = "активация после перезапуска программы";

// The low byte is red: 0x0000FF gives pure red and 0x800000 gives blue 128. QRgb keeps red and
// blue the other way round, so such a value cannot be used as a QRgb directly.
QColor fromBgr(uint32_t c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

// A tab's layout with the row being filled. The code that fills the tab moves the row on; the
// check helper places a box on it and leaves it unchanged.
struct Grid {
    QGridLayout* g;
    int row = 0;
};

}  // namespace

// Only builds and connects: the controls hold no settings until FromSettings runs. The object name
// of a check box or spin box has to equal its field name in SettingsRecord, because FromSettings
// finds the control by that name.
TForm_Nastr::TForm_Nastr(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Настройки"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowStaysOnTopHint);
    auto* v = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    v->addWidget(PageControl1);

    auto tab = [this](const QString& name) {
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        PageControl1->addTab(w, name);
        return Grid{g};
    };
    // The member pointer lets one helper serve every flag: the handler writes to the field the
    // caller named. The toggled signal also fires on setChecked, hence the test of filling_.
    auto check = [this](Grid& gr, const char* name, bool SettingsRecord::*f, const QString& text,
                        int col = 0, int span = 4) {
        auto* c = new QCheckBox(text);
        c->setObjectName(name);
        gr.g->addWidget(c, gr.row, col, 1, span);
        connect(c, &QCheckBox::toggled, this, [this, f](bool on) {
            if (!filling_) Nastr.*f = on;
        });
        return c;
    };
    auto spin = [this](QGridLayout* g, int row, int col, const char* name, int32_t SettingsRecord::*f,
                       int lo, int hi, int step = 1) {
        auto* s = new QSpinBox;
        s->setObjectName(name);
        // The range is set before the handler is connected. A spin box starts at 0, so a range of
        // 1..12 moves it to 1 at once, and a connected handler could store that 1 in Nastr.
        s->setRange(lo, hi);
        s->setSingleStep(step);
        g->addWidget(s, row, col);
        connect(s, &QSpinBox::valueChanged, this, [this, f](int val) {
            if (!filling_) Nastr.*f = val;
        });
        return s;
    };
    auto label = [](QGridLayout* g, int row, int col, const QString& t, int span = 1) {
        auto* l = new QLabel(t);
        g->addWidget(l, row, col, 1, span);
        return l;
    };
    auto arrowsOnly = [](QSpinBox* s) {
        // Only the inner line edit is made read-only. Doing the same to the whole spin box would
        // stop the arrows as well.
        if (auto* e = s->findChild<QLineEdit*>()) e->setReadOnly(true);  // arrows only
    };

    // Симуляция
    {
        Grid gr = tab(QStringLiteral("Симуляция"));
        check(gr, "CheckBox_Avtom_Formir", &SettingsRecord::CheckBox_Avtom_Formir,
              QStringLiteral("Автоматическое формирование неграфиковых поездов"));
        ++gr.row;
        label(gr.g, gr.row, 0, QStringLiteral("Макс. опоздание:        пасс.-"));
        arrowsOnly(spin(gr.g, gr.row, 1, "SpinEdit_Max_Opozd_Pass", &SettingsRecord::SpinEdit_Max_Opozd_Pass, 1, 12));
        label(gr.g, gr.row, 2, QStringLiteral("груз.-"));
        arrowsOnly(spin(gr.g, gr.row, 3, "SpinEdit_Max_Opozd_Gruz", &SettingsRecord::SpinEdit_Max_Opozd_Gruz, 1, 12));
        // The last control of a line takes gr.row++: it goes on the current row, and the next
        // control starts one row lower.
        label(gr.g, gr.row++, 4, QStringLiteral("ч."));
        label(gr.g, gr.row, 0, QStringLiteral("Ср. кол-во опозданий: пасс -"))
            ->setToolTip(QStringLiteral("для каждого подхода"));
        arrowsOnly(spin(gr.g, gr.row, 1, "SpinEdit_Sr_Opozd_Pass", &SettingsRecord::SpinEdit_Sr_Opozd_Pass, 0, 10));
        label(gr.g, gr.row, 2, QStringLiteral("груз.-"));
        arrowsOnly(spin(gr.g, gr.row, 3, "SpinEdit_Sr_Opozd_Gruz", &SettingsRecord::SpinEdit_Sr_Opozd_Gruz, 0, 10));
        label(gr.g, gr.row++, 4, QStringLiteral("раз(а) в сутки"));
        label(gr.g, gr.row, 0, QStringLiteral("на Нижневартовск"));
        arrowsOnly(spin(gr.g, gr.row, 1, "SpinEdit_Avt_Form_Nij", &SettingsRecord::SpinEdit_Avt_Form_Nij, 0, 10));
        label(gr.g, gr.row, 2, QStringLiteral("на север"));
        arrowsOnly(spin(gr.g, gr.row, 3, "SpinEdit_Avt_Form_Sever", &SettingsRecord::SpinEdit_Avt_Form_Sever, 0, 10));
        label(gr.g, gr.row++, 4, QStringLiteral("пар(ы) в сутки"));
        check(gr, "CheckBox_Avt_Form_Sredn", &SettingsRecord::CheckBox_Avt_Form_Sredn,
              QStringLiteral("среднее знач."))
            ->setToolTip(QStringLiteral("среднее значение в течении нескольхих суток"));
        ++gr.row;
        check(gr, "CheckBox_Dokl", &SettingsRecord::CheckBox_Dokl,
              QStringLiteral("Доклады ДСП о прибытии, отправлении и проследовании"));
        ++gr.row;
        check(gr, "CheckBox_Golos", &SettingsRecord::CheckBox_Golos, QStringLiteral("ДСП вызывают голосом"));
        ++gr.row;
        auto* b = new QPushButton(QStringLiteral("Случ."));
        b->setObjectName("Button_Sluch");
        b->setToolTip(QStringLiteral("Cлучайный выбор параметров"));
        gr.g->addWidget(b, gr.row++, 0, 1, 1, Qt::AlignLeft);
        connect(b, &QPushButton::clicked, this, [this] {
            Button_SluchClick();
            // The controls do not watch Nastr, so they are refilled after the click routine to
            // show what it holds now.
            FromSettings();
        });
    }
    // Табло
    {
        Grid gr = tab(QStringLiteral("Табло"));
        check(gr, "CheckBox_Ne_skrivat_menu", &SettingsRecord::CheckBox_Ne_skrivat_menu,
              QStringLiteral("Не скрывать главное меню"))
            ->setToolTip(QStringLiteral("Только для оконного режима"));
        ++gr.row;
        check(gr, "CheckBox_Bez_Zagol", &SettingsRecord::CheckBox_Bez_Zagol,
              QStringLiteral("Окно схемы без заголовка"))
            ->setToolTip(QString::fromUtf8(kRestartHint));
        ++gr.row;
        check(gr, "CheckBox_Vse_Blok_Uch", &SettingsRecord::CheckBox_Vse_Blok_Uch,
              QStringLiteral("Перегоны со всеми блок-участками"))
            ->setToolTip(QString::fromUtf8(kRestartHint));
        ++gr.row;
        check(gr, "CheckBox_Use_Lamp_ZM", &SettingsRecord::CheckBox_Use_Lamp_ZM,
              QStringLiteral("Включать лампы ЗМ при наборе маршрутов"));
        ++gr.row;
        auto* lv = label(gr.g, gr.row, 0, QStringLiteral("Вид мнемосхемы"));
        lv->setToolTip(QString::fromUtf8(kRestartHint));
        // The range 1..1 is provisional: FromSettings sets the real maximum before it sets the
        // value.
        auto* sv = spin(gr.g, gr.row, 1, "SpinEdit_Vid", &SettingsRecord::SpinEdit_Vid, 1, 1);
        arrowsOnly(sv);
        sv->setToolTip(QString::fromUtf8(kRestartHint));
        Label_View_Size = label(gr.g, gr.row++, 2, QString());
        Label_View_Size->setToolTip(QString::fromUtf8(kRestartHint));
        // Slots run in the order they were connected, so the handler made in spin has stored the
        // new number before viewSize reads it from Nastr. The background and time line handlers
        // below rely on the same order.
        connect(sv, &QSpinBox::valueChanged, this, [this] { viewSize(); });
        label(gr.g, gr.row++, 0, QStringLiteral("Фон"));
        struct BackgroundSpin { const char* name; int32_t SettingsRecord::*f; const char* text; const char* colour; };
        const BackgroundSpin backgrounds[3] = {{"SpinEdit_Fon_Blue", &SettingsRecord::SpinEdit_Fon_Blue, "Синий", "#0000FF"},
                            {"SpinEdit_Fon_Green", &SettingsRecord::SpinEdit_Fon_Green, "Зеленый", "#008000"},
                            {"SpinEdit_Fon_Red", &SettingsRecord::SpinEdit_Fon_Red, "Красный", "#FF0000"}};
        for (const BackgroundSpin& f : backgrounds) {
            auto* l = label(gr.g, gr.row, 0, QString::fromUtf8(f.text));
            l->setStyleSheet(QStringLiteral("color: %1").arg(f.colour));
            auto* s = spin(gr.g, gr.row++, 1, f.name, f.f, 0, 255);
            arrowsOnly(s);
            connect(s, &QSpinBox::valueChanged, this, [this] { applyPalette(); });
        }
        label(gr.g, gr.row, 0, QStringLiteral("Яркость фона"));
        auto* t = new QSlider(Qt::Horizontal);
        t->setObjectName("TrackBar_Yarkost");
        t->setRange(50, 150);
        gr.g->addWidget(t, gr.row, 1, 1, 2);
        Label_Brightness = label(gr.g, gr.row++, 3, QStringLiteral("100%"));
        // The slider is made without a helper, so this one handler does everything. The label
        // follows during a refill too, while storing and repainting are left to changes made by
        // the user.
        connect(t, &QSlider::valueChanged, this, [this](int val) {
            showBrightness(val);
            if (filling_) return;
            Nastr.TrackBar_Yarkost = val;
            applyPalette();
        });
        auto* b = new QPushButton(QStringLiteral("Сброс"));
        b->setObjectName("Button_Sbros");
        b->setToolTip(QStringLiteral("Стандартные настройки фона"));
        gr.g->addWidget(b, gr.row++, 0, 1, 1, Qt::AlignLeft);
        connect(b, &QPushButton::clicked, this, [this] {
            Button_SbrosClick();
            FromSettings();
            // The slider's handler returns early during a refill, so a reset that changes only the
            // brightness reaches the diagram through this call.
            applyPalette();
        });
        // The clicked signal comes from the user's click and not from setChecked, so a refill does
        // not run this handler. It follows toggled, so Nastr already holds the new state.
        connect(checkBox("CheckBox_Use_Lamp_ZM"), &QCheckBox::clicked, this,
                [](bool on) { CheckBox_Use_Lamp_ZMClick(on); });
        connect(checkBox("CheckBox_Ne_skrivat_menu"), &QCheckBox::clicked, this, [this](bool on) {
            // Only while the clock runs; a borderless window has no menu bar to keep.
            if (Timer1_Enabled && Form1) Form1->KeepMenuShown(on);
        });
    }
    // Манипулятор
    {
        Grid gr = tab(QStringLiteral("Манипулятор"));
        auto* nh = check(gr, "CheckBox_Not_Hide_Manip", &SettingsRecord::CheckBox_Not_Hide_Manip,
                         QStringLiteral("Не скрывать манипулятор "));
        nh->setToolTip(QStringLiteral("Когда манипулятор скрыт, то  показывать его при наведении "
                                      "курсора на левый край мнемосхемы"));
        ++gr.row;
        auto* h = check(gr, "CheckBox_Hide_Manip", &SettingsRecord::CheckBox_Hide_Manip,
                        QStringLiteral("Полностью скрыть манипулятор"));
        h->setToolTip(QStringLiteral("не показывать манипулятор при наведении курсора на левый "
                                     "край мнемосхемы"));
        ++gr.row;
        check(gr, "CheckBox_Podskazki", &SettingsRecord::CheckBox_Podskazki,
              QStringLiteral("Показывать подсказки к кнопкам управления"));
        connect(nh, &QCheckBox::clicked, this, [this](bool on) {
            // The result decides whether the keypad window is shown. The refill comes after the
            // call so that both keypad boxes show the settings as the call left them.
            bool shown = CheckBox_Not_Hide_ManipClick(on);
            FromSettings();
            if (Form_Manip) Form_Manip->setVisible(shown);
        });
        connect(h, &QCheckBox::clicked, this, [this](bool on) {
            // This is the setting of the other box, read before the call. The keypad window is
            // hidden only if the call turned that setting from on to off; otherwise the window is
            // left as it was.
            bool wasOn = Nastr.CheckBox_Not_Hide_Manip;
            CheckBox_Hide_ManipClick(on);
            FromSettings();
            if (wasOn && !Nastr.CheckBox_Not_Hide_Manip && Form_Manip) Form_Manip->hide();
        });
    }
    // Графики
    {
        Grid gr = tab(QStringLiteral("Графики"));
        check(gr, "CheckBox_Ne_Zakr_GID", &SettingsRecord::CheckBox_Ne_Zakr_GID,
              QStringLiteral("Не закрывать ГИД при открытии НГДП"));
        ++gr.row;
        label(gr.g, gr.row++, 0, QStringLiteral("Линия времени"), 2)
            ->setToolTip(QString::fromUtf8(kRestartHint));
        auto* sh = spin(gr.g, gr.row, 1, "SpinEdit_Line_Vrem_Shir", &SettingsRecord::SpinEdit_Line_Vrem_Shir, 1, 2);
        arrowsOnly(sh);
        label(gr.g, gr.row++, 0, QStringLiteral("ширина"))
            ->setToolTip(QString::fromUtf8(kRestartHint));
        // The test is for visibility and not for filling_: a refill of a window not yet shown
        // skips the redraw, and FormCreate draws the line itself after its refill.
        connect(sh, &QSpinBox::valueChanged, this, [this] {
            if (isVisible()) Line_Vrem_Shir();
        });
        struct Col { const char* name; int32_t SettingsRecord::*f; const char* text; const char* colour; };
        const Col col[3] = {
            {"SpinEdit_Line_Vrem_Col_Blue", &SettingsRecord::SpinEdit_Line_Vrem_Col_Blue, "синий", "#0000FF"},
            {"SpinEdit_Line_Vrem_Col_Green", &SettingsRecord::SpinEdit_Line_Vrem_Col_Green, "зеленый", "#008000"},
            {"SpinEdit_Line_Vrem_Col_Red", &SettingsRecord::SpinEdit_Line_Vrem_Col_Red, "красный", "#FF0000"}};
        for (const Col& c : col) {
            auto* l = label(gr.g, gr.row, 0, QString::fromUtf8(c.text));
            l->setStyleSheet(QStringLiteral("color: %1").arg(c.colour));
            l->setToolTip(QString::fromUtf8(kRestartHint));
            // The arrows go 0, 10, 20 and so on up to 250. A step that would pass the end stops
            // there, so 245 goes to 250.
            auto* s = spin(gr.g, gr.row++, 1, c.name, c.f, 0, 250, 10);
            arrowsOnly(s);
            connect(s, &QSpinBox::valueChanged, this, [this] {
                if (!isVisible()) return;
                Palitra_Line_Vrem();
                Line_Vrem_Shir();
            });
        }
        Image_Time_Line = new QLabel;
        Image_Time_Line->setObjectName("Image_Time_Line");
        Image_Time_Line->setFixedSize(60, 60);
        // Column 3, rows 1 to 5: beside the heading on row 1, the width on row 2 and the three
        // colours on rows 3 to 5. These numbers are fixed, so a row inserted above has to change
        // them too.
        gr.g->addWidget(Image_Time_Line, 1, 3, 5, 1);
    }
    // Дополнительно
    {
        Grid gr = tab(QStringLiteral("Дополнительно"));
        check(gr, "CheckBox_Sohr_Kajd", &SettingsRecord::CheckBox_Sohr_Kajd,
              QStringLiteral("Сохраняться каждые"), 0, 1);
        auto* m = spin(gr.g, gr.row, 1, "SpinEdit_Sohr_Kajd_Min", &SettingsRecord::SpinEdit_Sohr_Kajd_Min, 1, 240);
        arrowsOnly(m);
        // Runs after the handler made in spin, so the new value is already in Nastr. The test of
        // filling_ keeps a refill from counting as a change of the interval.
        connect(m, &QSpinBox::valueChanged, this, [this](int val) {
            if (!filling_) SpinEdit_Sohr_Kajd_MinChange(val);
        });
        label(gr.g, gr.row, 2, QStringLiteral("мин. Всего загрузок"));
        arrowsOnly(spin(gr.g, gr.row++, 3, "SpinEdit_Vsego_Zagr", &SettingsRecord::SpinEdit_Vsego_Zagr, 1, 99));
        check(gr, "CheckBox_Sohr_GID", &SettingsRecord::CheckBox_Sohr_GID,
              QStringLiteral("Сохранять ГИД при смене суток.   Всего файлов"), 0, 3);
        arrowsOnly(spin(gr.g, gr.row++, 3, "SpinEdit_Vsego_File", &SettingsRecord::SpinEdit_Vsego_File, 1, 99));
        check(gr, "CheckBox_Vosstan_Usk", &SettingsRecord::CheckBox_Vosstan_Usk,
              QStringLiteral("Восстанавливать ускорение после сообщений селектора"));
        ++gr.row;
        label(gr.g, gr.row, 0, QStringLiteral("При сообщениях селектора сбрасывать ускорение до"), 3);
        arrowsOnly(spin(gr.g, gr.row++, 3, "SpinEdit_Sbros_Usk", &SettingsRecord::SpinEdit_Sbros_Usk, 1, 10));
        auto* z = check(gr, "CheckBox_Zakr_Soobsh", &SettingsRecord::CheckBox_Zakr_Soobsh,
                        QStringLiteral("Закрывать сообщения селектора через"), 0, 3);
        z->setEnabled(false);
        auto* zs = spin(gr.g, gr.row, 3, "SpinEdit_Zakr_Soobsh_Sek", &SettingsRecord::SpinEdit_Zakr_Soobsh_Sek, 1, 10);
        zs->setEnabled(false);
        label(gr.g, gr.row++, 4, QStringLiteral("сек"));
        const QString hint = QStringLiteral("если не нажимая кл. \"+\" нажать кл. \"BackSpace\"");
        label(gr.g, gr.row, 0, QStringLiteral("Ускорение по умолчанию"), 3)->setToolTip(hint);
        auto* nu = spin(gr.g, gr.row++, 3, "SpinEdit_Nach_Usk", &SettingsRecord::SpinEdit_Nach_Usk, 1, 100);
        nu->setToolTip(hint);  // typed digits are taken here
        // This box accepts typing, and a spin box by default reports each digit: typing 25 into
        // the empty field runs the handler with 2 and then with 25.
        connect(nu, &QSpinBox::valueChanged, this, [this](int val) {
            if (!filling_) SpinEdit_Nach_UskChange(val);
        });
    }
    // What follows has to stay behind the last tab: the search for hinted controls sees only the
    // widgets and tool tips that exist by then.
    PageControl1->setCurrentIndex(0);
    // The hinted controls hold the application's hint pause down while the pointer is on them.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->toolTip().isEmpty()) platform::qt::holdHintPauseDown(w);
}

void TForm_Nastr::showBrightness(int percent) {
    Label_Brightness->setText(QString::number(percent) + "%");
}

// Searches the tabs as well, since a page becomes a descendant of the window. The result is null
// when no check box has that name.
QCheckBox* TForm_Nastr::checkBox(const char* name) const { return findChild<QCheckBox*>(name); }
QSpinBox* TForm_Nastr::spinBox(const char* name) const { return findChild<QSpinBox*>(name); }

// Copies Nastr into the controls. Setting a value that differs fires the change handlers, and
// filling_ keeps them from storing it back. This also matters for a number outside a box's range:
// 300 in a box of 0..255 shows as 255, while Nastr keeps 300.
void TForm_Nastr::FromSettings() {
    filling_ = true;
    for (const SettingsKey& k : SettingsKeys) {
        // The control's name is put together from the kind of the setting and its key: the number
        // key Vid gives SpinEdit_Vid. A key with no such control is passed over.
        std::string name = std::string(k.flag ? "CheckBox_" : "SpinEdit_") + k.key;
        if (k.flag) {
            if (auto* c = checkBox(name.c_str())) c->setChecked(Nastr.*k.flag);
        } else if (auto* s = spinBox(name.c_str())) {
            // The maximum has to come first: with the range 1..1 from the constructor, setValue(3)
            // would leave the box at 1.
            if (std::string(k.key) == "Vid") s->setMaximum(SettingMax(k));
            s->setValue(Nastr.*k.number);
        }
    }
    if (auto* t = findChild<QSlider*>("TrackBar_Yarkost")) t->setValue(Nastr.TrackBar_Yarkost);
    // These are set by name outside the table loop. The results are used without a null test,
    // which holds because the constructor makes all eight; a control renamed there has to be
    // renamed here.
    checkBox("CheckBox_Avtom_Formir")->setChecked(Nastr.CheckBox_Avtom_Formir);
    checkBox("CheckBox_Avt_Form_Sredn")->setChecked(Nastr.CheckBox_Avt_Form_Sredn);
    spinBox("SpinEdit_Max_Opozd_Pass")->setValue(Nastr.SpinEdit_Max_Opozd_Pass);
    spinBox("SpinEdit_Max_Opozd_Gruz")->setValue(Nastr.SpinEdit_Max_Opozd_Gruz);
    spinBox("SpinEdit_Sr_Opozd_Pass")->setValue(Nastr.SpinEdit_Sr_Opozd_Pass);
    spinBox("SpinEdit_Sr_Opozd_Gruz")->setValue(Nastr.SpinEdit_Sr_Opozd_Gruz);
    spinBox("SpinEdit_Avt_Form_Nij")->setValue(Nastr.SpinEdit_Avt_Form_Nij);
    spinBox("SpinEdit_Avt_Form_Sever")->setValue(Nastr.SpinEdit_Avt_Form_Sever);
    filling_ = false;
    // A value put into a control runs its change handler: the labels follow even where the
    // control held that value already.
    showBrightness(Nastr.TrackBar_Yarkost);
    viewSize();
}

// The order matters: the settings are loaded first, the controls are filled from them, and only
// then are the time line and the palette drawn, since both depend on the loaded values.
void TForm_Nastr::FormCreate(const std::string& iniPath, const std::string& writePath) {
    PageControl1->setCurrentIndex(0);
    CreateSettings(iniPath, writePath);
    FromSettings();
    Palitra_Line_Vrem();
    Line_Vrem_Shir();
    // The diagram is built and the palette applied once here; the relit lamps follow.
    ApplyDiagramPalette();
    // Sized after the refill, so that the text of the view size label counts towards the width
    // that is then fixed.
    adjustSize();
    setFixedSize(size());  // a single border: the window cannot be resized
    if (QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TForm_Nastr::viewSize() {
    int v = Nastr.SpinEdit_Vid;
    if (!Label_View_Size) return;
    // Views are numbered from 1 and the table from 0, so view 1 reads Vid_Res[0]. A number outside
    // the table leaves the label empty.
    if (v >= 1 && v <= int(Vid_Res.size())) {
        const ViewResolution& r = Vid_Res[size_t(v - 1)];
        Label_View_Size->setText(QString::number(r.f_shirina) + " x " + QString::number(r.f_vysota));
    } else {
        Label_View_Size->clear();
    }
}

// The visibility test keeps the first refill from repainting the diagram for each colour box that
// changes; FormCreate applies the palette once when the refill is done.
void TForm_Nastr::applyPalette() {
    if (isVisible()) ApplyDiagramPalette();
}

// A new colour needs no step of its own, because Line_Vrem_Shir asks for TimeLineColour on each
// redraw.
void TForm_Nastr::Palitra_Line_Vrem() { Line_Vrem_Shir(); }

void TForm_Nastr::Line_Vrem_Shir() {
    // The preview: the graphs' background under the time line, whose white is transparent.
    QImage im(Image_Time_Line->width(), Image_Time_Line->height(), QImage::Format_RGB32);
    im.fill(fromBgr(Zvet_Fona_Graf));
    QRgb c = fromBgr(TimeLineColour()).rgb();
    // The label is 60 wide, so x0 is 30 and the line can take columns 30 and 31. OnTimeLine
    // decides which pixels of the two are drawn, and the others keep the background.
    int x0 = im.width() / 2;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < 2; ++x)
            if (OnTimeLine(x, y)) im.setPixel(x0 + x, y, c);
    Image_Time_Line->setPixmap(QPixmap::fromImage(im));
    // The image above is only the preview; this call passes the change on to the graphs.
    RedrawGraphTimeLines();
}

// Also runs when the window comes back from being minimized, so the first tab is selected again
// then. The mouse move to a fixed point makes the diagram drop its hover, as the order dialogs do
// on a key release.
void TForm_Nastr::showEvent(QShowEvent* e) {
    PageControl1->setCurrentIndex(0);
    OtklNekGorKlav();
    SetActionEnabled("ActionTab", false);
    if (Form1) Form1->Image_mnemMouseMove(100, 100);
    QWidget::showEvent(e);
}

void TForm_Nastr::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Minimizing (the menu's "Свернуть" takes every window down) is no hiding of the window.
    if (e->spontaneous() || isMinimized()) return;
    // With Zakrytie at 1 the hiding neither writes the settings nor brings another window forward.
    if (Zakrytie == 1) return;
    // A write that fails is the application's failure to report, like any other; it ends the
    // hiding's work there.
    GuardEvent([this] {
        // Written before another window is activated, because that may move the focus on. Without
        // Ini_Nastr the write is skipped, but the activation still takes place.
        if (Ini_Nastr) WriteSettings(*Ini_Nastr);
        if (Form1) Form1->ActiveSpravka_GID_GDP(0);
    });
}

// Qt sends ActivationChange both on gaining and on losing activation, so isActiveWindow tells the
// two apart. On losing it, only the Tab action is turned back on here; the keys switched off by
// OtklNekGorKlav are not touched.
void TForm_Nastr::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            OtklNekGorKlav();
            SetActionEnabled("ActionTab", false);
        } else {
            SetActionEnabled("ActionTab", true);
        }
    }
    QWidget::changeEvent(e);
}

void TForm_Nastr::keyPressEvent(QKeyEvent* e) {
    // A plain QWidget does not react to Escape as a QDialog does. Hiding by hide() is not
    // spontaneous, so hideEvent goes on to write the settings.
    if (e->key() == Qt::Key_Escape) {  // Action1
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace dnc
