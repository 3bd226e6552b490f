#include "console/form1_window.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>

#include "console/diagram.h"
#include "console/diagram_window.h"
#include "console/form1.h"
#include "console/formation_menu.h"
#include "console/keyboard_map.h"
#include "console/manipulator.h"
#include "console/manipulator_window.h"
#include "core/palette.h"
#include "console/popup_orders.h"
#include "core/settings.h"
#include "console/spravka_window.h"
#include "core/clock.h"
#include "platform/qt/key_codes.h"
#include "platform/messages.h"
#include "platform/qt/qt_platform.h"
#include "platform/window_hooks.h"

#include "core/errors.h"
#include "core/layout.h"
#include "core/program.h"
#include "app/startup.h"
#include "graphs/graphs_window.h"
#include "platform/system.h"
#include "console/driver_dialog_window.h"
#include "console/task_dialog.h"
#include "console/task_dialog_window.h"
#include "traffic/nomer.h"
#include "traffic/nomer_window.h"
#include "traffic/stanz_nazn.h"
#include "traffic/stanz_nazn_window.h"

namespace dnc {

TForm1* Form1 = nullptr;
SecondaryWindows Secondaries;

namespace {

class MainWindowHooks final : public platform::WindowHooks {
public:
    void setPauseLabel(const std::string& text, bool visible) override {
        if (!Form1 || !Form1->Label_pause) return;
        Form1->Label_pause->setText(QString::fromStdString(text));
        Form1->Label_pause->adjustSize();  // grows to the right of its place, as its text does
        Form1->Label_pause->setVisible(visible);
    }
    void diagramChanged() override { RefreshDiagram(); }
    void keypadChanged() override {
        if (Form_Manip) Form_Manip->update();
    }
    void setKeypadVisible(bool on) override {
        if (Form_Manip) Form_Manip->setVisible(on);
    }
    void scrollDiagram(uint16_t which) override {
        if (!Form1) return;
        switch (which) {
            case 0: Form1->ActionUpExecute(); break;
            case 1: Form1->ActionDownExecute(); break;
            case 2: Form1->ActionLeftExecute(); break;
            default: Form1->ActionRightExecute(); break;
        }
    }
    void closeMainWindow() override {
        if (Form1) Form1->close();
    }
    void showReport(uint16_t which) override { ShowReportWindow(which); }
    // Tab, Ctrl+Tab, backslash and the grave accent show or hide their windows.
    void toggleWindow(uint16_t which) override {
        QWidget* w = nullptr;
        switch (which) {
            case 0: w = Secondaries.Form_GID; break;
            case 1: w = Stanz2 ? Secondaries.Form_GID_dop.data() : nullptr; break;
            case 2: w = Secondaries.Form_Speed; break;
            default: w = Secondaries.Form_GDP; break;
        }
        if (!w) return;
        if (w->isVisible()) {
            w->hide();
            return;
        }
        w->show();
        w->raise();
        w->activateWindow();
    }
    // The labels on the diagram blend with its background.
    void backgroundChanged() override {
        if (!Form1) return;
        const QColor c(Zvet_Fona & 0xFF, (Zvet_Fona >> 8) & 0xFF, (Zvet_Fona >> 16) & 0xFF);
        for (QLabel* l : {Form1->Label1, Form1->Label2, Form1->Label_pause}) {
            if (!l) continue;
            QPalette pal = l->palette();
            pal.setColor(QPalette::Window, c);
            l->setPalette(pal);
            l->setAutoFillBackground(true);
        }
    }
    void hideMenuAndKeypad() override {
        if (Form1) Form1->Image_mnemMouseMove(100, 100);
    }
    void rememberActiveWindow() override { active_.emplace_back(QApplication::activeWindow()); }
    void restoreActiveWindow() override {
        if (active_.empty()) return;
        QPointer<QWidget> w = active_.back();
        active_.pop_back();
        if (Zakrytie == 1) return;
        if (Form1) Form1->raise();
        if (w && w->isVisible()) {
            w->show();
            w->raise();
            w->activateWindow();
        }
    }
    bool numberDialog(TForm_Nomer& d) override {
        if (platform::nonInteractive()) return false;
        NumberDialogWindow w(d, Form1);
        w.ShowModal();
        return true;
    }
    bool destinationChooser(TForm_Stanz_Nazn& d) override {
        if (platform::nonInteractive()) return false;
        DestinationChooserWindow w(d, Form1);
        w.ShowModal();
        return true;
    }
    void showMainWindow() override {
        if (!Form1 || Zakrytie == 1) return;
        Form1->show();
        Form1->raise();
        Form1->activateWindow();
    }
    void showTaskDialog() override {
        if (Task_Dialog_Window) Task_Dialog_Window->ShowDialog();
    }
    void taskDialogChanged() override {
        if (Task_Dialog_Window && Task_Dialog_Window->isVisible()) Task_Dialog_Window->Refresh();
    }
    void hideTaskDialog() override {
        if (Task_Dialog_Window) Task_Dialog_Window->hide();
    }
    bool taskDialogVisible() override { return Task_Dialog_Window && Task_Dialog_Window->isVisible(); }
    void showDriverDialog() override {
        if (Driver_Dialog_Window) Driver_Dialog_Window->ShowDialog();
    }
    void hideDriverDialog() override {
        if (Driver_Dialog_Window) Driver_Dialog_Window->hide();
    }
    void taskListChanged() override {
        if (taskDialogVisible()) Form_Zadan_DSP.FormShow();
    }

private:
    std::vector<QPointer<QWidget>> active_;
};

MainWindowHooks g_hooks;

}  // namespace

// The action list answers shortcuts for the whole application, as the main window sees every
// key first; a key-up in any window releases the keypad's held key. Modal boxes keep their keys.
bool TForm1::eventFilter(QObject* obj, QEvent* e) {
    // The wheel is seen once, at the window it came to, before any widget takes it.
    if (e->type() == QEvent::Wheel && obj->isWindowType()) {
        AppMessage(e);  // a failure here is the application's to report, as any event's
        return QMainWindow::eventFilter(obj, e);
    }
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return QMainWindow::eventFilter(obj, e);
    if (!obj->isWidgetType()) return QMainWindow::eventFilter(obj, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Under a box or modal dialog only the clock keys work, as long as their actions are on.
    if (QApplication::activeModalWidget()) {
        if (e->type() != QEvent::KeyPress) return QMainWindow::eventFilter(obj, e);
        const uint16_t sc = platform::qt::ShortcutFromEvent(*k);
        const int i = sc != 0 ? FindAction(sc) : -1;
        if (i >= 0 && ActionList1()[size_t(i)].kind == HotKeyActionKind::ClockAction && ActionEnabled(i)) {
            GuardEvent([i] { RunAction(i); });
            return true;
        }
        return QMainWindow::eventFilter(obj, e);
    }
    if (e->type() == QEvent::KeyRelease) {
        if (!k->isAutoRepeat()) ReleaseKey();
        return QMainWindow::eventFilter(obj, e);
    }
    // An open menu or popup menu is modal: its keys are its own, and Esc closes it. A bar left
    // in its keyboard mode by a closed menu takes the keys too (Esc leaves that mode).
    if (QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(obj))
        return QMainWindow::eventFilter(obj, e);
    uint16_t sc = platform::qt::ShortcutFromEvent(*k);
    if (sc != 0) {
        bool ran = true;  // a failed action still took its key
        GuardEvent([&] { ran = HandleHotKey(sc); });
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
    // The diagram build gives the spare labels their places.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    for (QLabel* l : {Label1, Label2}) l->resize(120, 14);
    CreateMenu();
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, [] { Timer1Event(); });
    platform::setWindows(&g_hooks);
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    platform::setWindows(nullptr);
}

void TForm1::Timer1Event() { GuardEvent(Timer1Timer); }

void TForm1::StartClock() {
    platform::qt::setModalTick([] { Timer1Event(); });
    Tick_Nach = Tick_Posl = platform::GetTickCount();
    Timer1_Enabled = true;
    Timer1.start();
}

void TForm1::FormCreate() {
    // A failure while the window is created counts as a data error of the layout.
    CreatingMainWindow = 1;
    GuardEvent([] { CreateModel(); });
    CreatingMainWindow = 0;
    Label1->hide();
    Label2->hide();
}

void TForm1::FormActivate() { EnableAllActions(); }

void TForm1::Image_mnemMouseDown(Qt::MouseButton b, QPoint p, QPoint global) {
    DiagramButton k;
    switch (b) {
        case Qt::LeftButton: k = DiagramButton::Left; break;
        case Qt::RightButton: k = DiagramButton::Right; break;
        case Qt::MiddleButton: k = DiagramButton::Middle; break;
        default: return;
    }
    const DiagramClick r = ClassifyClick(k, p.x(), p.y(), DiagramView);
    if (r.d == ClickAction::Popup_IYa_Pokach) {
        PopupMenu_IYa_Pokach->popup(global);
        return;
    }
    if (r.d == ClickAction::Popup_Rechport) {
        PopupMenu_Rechport->popup(global);
        return;
    }
    dnc::Image_mnemMouseDown(k, p.x(), p.y(), DiagramView);
    if (k != DiagramButton::Right || r.d != ClickAction::Stanz) return;
    // The task dialog, then the driver's, stays in front of the diagram.
    for (QWidget* w : {Secondaries.Form_Zadan_DSP.data(), Secondaries.Form_Zadan_Mash.data()})
        if (w && w->isVisible()) {
            w->activateWindow();
            w->setFocus();
        }
}

// The keypad's own release: the held key's picture comes back and the highlight goes off.
void TForm1::Image_mnemMouseUp() { dnc::Image_mnemMouseUp(); }

bool TForm1::HasFrame() const { return !(windowFlags() & Qt::FramelessWindowHint); }

bool TForm1::MenuShown() const { return !menuBar()->isHidden(); }

void TForm1::ShowMenu(bool on) {
    // The bar pushes the scroll box down; its view reaches up under the bar by as much.
    if (ScrollBox_mnem) ScrollBox_mnem->PodMenu(on ? Vis_Menu : 0);
    menuBar()->setVisible(on);
}

void TForm1::Image_mnemMouseMove(int x, int y) {
    if (Form_Manip) {
        // Shown means in front: a keypad the main window has come over is brought back.
        if (!Nastr.CheckBox_Hide_Manip && y > 15 && x < 15) {
            Form_Manip->show();
            Form_Manip->raise();
        }
        // A keypad the trainee has moved away from the left edge stays.
        if (!Nastr.CheckBox_Not_Hide_Manip && x > 15 && Form_Manip->isVisible() &&
            Form_Manip->frameGeometry().left() < 15)
            Form_Manip->hide();
    }
    if (Nastr.CheckBox_Ne_skrivat_menu && HasFrame()) return;  // the menu is permanent
    if (y < Vis_Menu && !MenuShown()) ShowMenu(true);
    else if (y >= Vis_Menu && MenuShown()) ShowMenu(false);
}

void TForm1::KeepMenuShown(bool on) {
    if (!HasFrame() || on == MenuShown()) return;
    if (ScrollBox_mnem) ScrollBox_mnem->PodMenu(0);
    const bool vertical = ScrollBox_mnem && ScrollBox_mnem->verticalScrollBar()->isVisible();
    if (!vertical) setFixedSize(width(), height() + (on ? Vis_Menu : -Vis_Menu));
    menuBar()->setVisible(on);
}

namespace {

QScrollBar* scrollBar(Qt::Orientation o) {
    if (!ScrollBox_mnem) return nullptr;
    QScrollBar* b = o == Qt::Vertical ? ScrollBox_mnem->verticalScrollBar()
                                      : ScrollBox_mnem->horizontalScrollBar();
    return b->isVisible() ? b : nullptr;
}

}  // namespace

void TForm1::ActionUpExecute() {
    if (QScrollBar* b = scrollBar(Qt::Vertical)) b->setValue(0);
}
void TForm1::ActionDownExecute() {
    // To the end, also for a diagram more than twice the window's size.
    if (QScrollBar* b = scrollBar(Qt::Vertical)) b->setValue(b->maximum());
}
void TForm1::ActionLeftExecute() {
    if (QScrollBar* b = scrollBar(Qt::Horizontal)) b->setValue(0);
}
void TForm1::ActionRightExecute() {
    if (QScrollBar* b = scrollBar(Qt::Horizontal)) b->setValue(b->maximum());
}

// The wheel turns the active window's jump-scrolling; the event itself goes on as it came.
bool TForm1::AppMessage(QEvent* e) {
    const auto* w = static_cast<QWheelEvent*>(e);
    const QPoint d = w->angleDelta();
    if (d.y() == 0 && d.x() != 0) return false;  // a sideways wheel is another message
    const bool up = d.y() > 0;
    auto isActive = [](const QPointer<QWidget>& p) { return p && p->isActiveWindow(); };
    WheelWindows o;
    o.mainActive = isActiveWindow();
    o.mainScrolls = scrollBar(Qt::Vertical) != nullptr;
    o.gdp = isActive(Secondaries.Form_GDP);
    o.speed = isActive(Secondaries.Form_Speed);
    o.gid = isActive(Secondaries.Form_GID);
    o.secondGidActive = isActive(Secondaries.Form_GID_dop);
    o.hasSecondStations = Stanz2 != nullptr;
    for (int window : WheelTargets(o)) {
        if (window == 0) {
            if (up) ActionUpExecute();
            else ActionDownExecute();
        } else {
            GraphWheel(window, up);
        }
    }
    return false;
}

void TForm1::N_NastrClick() {
    if (!SettingsWindow) return;
    SettingsWindow->show();
    SettingsWindow->raise();
    SettingsWindow->activateWindow();
}

void TForm1::N18Click() {
    platform::showBox("   О программе", AboutText(), platform::BoxIcon::Information,
                      platform::BoxButtons::Ok, platform::BoxModality::Task);
}

void TForm1::N_MinimizeClick() {
    // The bar may be taller here than the fixed point assumes; the point still puts it away.
    Image_mnemMouseMove(0, std::max(20, int(Vis_Menu)));
    minimized_.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->isMinimized() && !qobject_cast<QMenu*>(w)) {
            minimized_.emplace_back(w);
            w->showMinimized();
        }
    showMinimized();
}

void TForm1::N_CloseClick() { close(); }

void TForm1::ActiveSpravka_GID_GDP(int flag) {
    if (Zakrytie == 1) return;
    raise();
    activateWindow();
    const SecondaryWindows& v = Secondaries;
    QWidget* windows[] = {v.Form_Nomer, v.Form_Hoz_poezd, v.Form_Zadan_DSP,
                       flag == 0 ? v.Form_Spravka.data() : nullptr, v.Form_GDP, v.Form_GID,
                       Stanz2 ? v.Form_GID_dop.data() : nullptr};
    for (QWidget* w : windows)
        if (w && w->isVisible()) {
            w->show();
            w->raise();
            w->activateWindow();
            return;
        }
}

void TForm1::CreateMenu() {
    QMenuBar* bar = menuBar();
    auto addItem = [](QMenu* m, const char* name, const char* caption) {
        QAction* a = m->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    auto topItem = [bar](const char* name, const char* caption) {
        QAction* a = bar->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    auto submenu = [](QWidget* parentWidget, const char* name, const char* caption) {
        auto* m = new QMenu(QString::fromUtf8(caption), parentWidget);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    auto action = [](const char* name) {
        return [name] {
            int i = FindAction(name);
            if (i >= 0) RunAction(i);
        };
    };

    // The graph windows answer their toggles when they exist.
    N_GID = topItem("N_GID", "ГИД");
    connect(N_GID, &QAction::triggered, this, action("ActionTab"));
    N_GID_dop = topItem("N_GID_dop", "ГИД (доп)");
    N_GID_dop->setVisible(false);
    N_GID_dop->setEnabled(false);
    connect(N_GID_dop, &QAction::triggered, this, action("ActionCtrlTab"));
    N_NGDP = topItem("N_NGDP", "НГДП");
    connect(N_NGDP, &QAction::triggered, this, action("ActionTilda"));

    // The reports run the same actions as Alt+F1 .. Alt+F4 (the keys are the action list's).
    QMenu* referenceMenu = submenu(bar, "N_Spravka", "Справка...");
    const struct { const char* name; const char* caption; const char* d; } reports[] = {
        {"N_Spr_Po_Sost", "по составам	Alt+F1", "ActionAltF1"},
        {"N_Spr_Po_Podh", "по подходам	Alt+F2", "ActionAltF2"},
        {"N_Spr_Po_Gr_Kurs", "по графикам курсирования	Alt+F3", "ActionAltF3"},
        {"N_Hoz_Rab", "о хоз. работе	Alt+F4", "ActionAltF4"},
    };
    for (const auto& x : reports) connect(addItem(referenceMenu, x.name, x.caption), &QAction::triggered, this, action(x.d));
    N_Spravka = bar->addMenu(referenceMenu);

    // Formation orders: the items stand ready for the formation routines.
    QMenu* sf = submenu(bar, "N_Sformirovat", "Сформировать...");
    const char* loads[] = {"груженый состав", "порожний состав", "груженый налив", "порожний налив"};
    const struct { const char* name; const char* caption; } places[] = {
        {"Menu_I1", "по Нижневартовску-I..."}, {"Menu_I2", "по Покачёвскому..."}, {"Menu_I3", "по Сургуту..."}};
    QAction** submenus[3] = {&Menu_I1, &Menu_I2, &Menu_I3};
    for (int m = 0; m < 3; ++m) {
        QMenu* sub = submenu(sf, places[m].name, places[m].caption);
        const std::string prefix = std::string(places[m].name) + "_";
        int n = 0;
        auto item = [&](const char* caption) {
            return addItem(sub, (prefix + std::to_string(++n)).c_str(), caption);
        };
        item("локомотив резервом");
        for (const char* g : loads) item(g);
        if (m < 2) {
            item("порожнюю вертушку из платформ");
            item("порожнюю вертушку из полувагонов");
        } else {
            item("груженую вертушку из платформ с щебнем");
            item("груженую вертушку из полувагонов с трубами");
            N38 = addItem(sub, "N38", "вывозной");
        }
        *submenus[m] = sf->addMenu(sub);
    }
    N_Sostav_Rechport = addItem(sf, "N_Sostav_Rechport", "состав по речпорту");
    N_Form_hoz_poezd = addItem(sf, "N_Form_hoz_poezd", "хозяйственный поезд");
    N_Sformirovat = bar->addMenu(sf);
    for (const FormationItem& p : FormationItems())
        for (QAction* a : sf->findChildren<QAction*>())
            if (a->objectName() == QLatin1String(p.name))
                connect(a, &QAction::triggered, this, [&p] { GuardEvent([&p] { RunFormationItem(p); }); });
    connect(N_Form_hoz_poezd, &QAction::triggered, this, [] {
        if (Secondaries.Form_Hoz_poezd) {
            Secondaries.Form_Hoz_poezd->show();
            Secondaries.Form_Hoz_poezd->raise();
            Secondaries.Form_Hoz_poezd->activateWindow();
        }
    });

    N_Nastr = topItem("N_Nastr", "Настройки");
    connect(N_Nastr, &QAction::triggered, this, [this] { N_NastrClick(); });
    QMenu* help = submenu(bar, "N_Help", "?");
    N18 = addItem(help, "N18", "О программе");
    connect(N18, &QAction::triggered, this, [this] { N18Click(); });
    N_Help = bar->addMenu(help);

    // The items of a captionless window.
    N_Pustoi = topItem("N_Pustoi", "   ");
    N_Pustoi->setEnabled(false);
    N_Minimize = topItem("N_Minimize", "Свернуть");
    N_Minimize->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
    connect(N_Minimize, &QAction::triggered, this, [this] { N_MinimizeClick(); });
    N_Close = topItem("N_Close", "Закрыть");
    N_Close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    connect(N_Close, &QAction::triggered, this, [this] { N_CloseClick(); });
    for (QAction* a : {N_Pustoi, N_Minimize, N_Close}) a->setVisible(false);

    // The two popup menus of the built-in line, opened from the diagram only.
    PopupMenu_IYa_Pokach = new QMenu(this);
    PopupMenu_IYa_Pokach->setObjectName(QStringLiteral("PopupMenu_IYa_Pokach"));
    connect(addItem(PopupMenu_IYa_Pokach, "N_Zapret_Pok", "Запрет на отправление нечетных с Покачевского"),
            &QAction::triggered, this, [] { N_Zapret_PokClick(); });
    connect(addItem(PopupMenu_IYa_Pokach, "N_Razresh_Pok", "Разрешение на отправление нечетных с Покачевского"),
            &QAction::triggered, this, [] { N_Razresh_PokClick(); });
    PopupMenu_IYa_Pokach->addSeparator();
    connect(addItem(PopupMenu_IYa_Pokach, "N_Razresh_IYa", "Разрешение на отправление нечетных с Ингуягуна"),
            &QAction::triggered, this, [] { N_Razresh_IYaClick(); });
    PopupMenu_Rechport = new QMenu(this);
    PopupMenu_Rechport->setObjectName(QStringLiteral("PopupMenu_Rechport"));
    connect(addItem(PopupMenu_Rechport, "N_Zadan_Rechport", "Задания для ДСП Сургут-Порт"), &QAction::triggered,
            this, [] { N_Zadan_RechportClick(); });
    connect(addItem(PopupMenu_Rechport, "N_Zadan_Chern_Mys", "Задания для ДСП Черный Мыс"), &QAction::triggered,
            this, [] { N_Zadan_Chern_MysClick(); });

    bar->hide();  // the diagram build decides whether it stays
}

namespace {

void apply(QAction* a, const MenuItemLayout& p) {
    a->setVisible(p.visible);
    a->setEnabled(p.available);
    if (!p.caption.empty()) a->setText(QString::fromStdString(p.caption));
}

}  // namespace

void TForm1::applyMenu(const MenuLayout& m, int clientWidth) {
    const std::pair<QAction*, const MenuItemLayout*> items[] = {
        {N_GID_dop, &m.N_GID_dop},   {N_Spravka, &m.N_Spravka},
        {N_Sformirovat, &m.N_Sformirovat}, {N_Nastr, &m.N_Nastr},
        {N_Pustoi, &m.N_Pustoi},     {N_Minimize, &m.N_Minimize},
        {N_Close, &m.N_Close},       {Menu_I1, &m.Menu_I1},
        {Menu_I2, &m.Menu_I2},       {Menu_I3, &m.Menu_I3},
        {N_Sostav_Rechport, &m.N_Sostav_Rechport}, {N_Form_hoz_poezd, &m.N_Form_hoz_poezd},
        {N38, &m.N38}};
    for (const auto& [a, p] : items) apply(a, *p);
    if (!m.N_Pustoi.visible) return;
    // The spacer grows by spaces while every item still stands on the one line of a bar as wide
    // as the client, so the last two items stand at its right end; one more space would push
    // "Закрыть" off the line.
    QMenuBar* b = menuBar();
    b->resize(clientWidth, b->sizeHint().height());
    auto fits = [&](int n) {
        N_Pustoi->setText(QString(n, ' '));
        for (QAction* a : b->actions())
            if (a->isVisible() && b->actionGeometry(a).right() >= clientWidth) return false;
        return true;
    };
    int lo = 0, hi = std::max(clientWidth, 1);  // a space is at least a pixel wide
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    N_Pustoi->setText(QString(lo, ' '));
}

void TForm1::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    if (e->type() == QEvent::WindowStateChange && !isMinimized() && !minimized_.empty()) {
        for (const QPointer<QWidget>& w : minimized_)
            if (w) w->showNormal();
        minimized_.clear();
    }
    QMainWindow::changeEvent(e);
}

void TForm1::closeEvent(QCloseEvent* e) {
    bool closes = true;
    GuardEvent([&] { closes = CloseModel(); });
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
