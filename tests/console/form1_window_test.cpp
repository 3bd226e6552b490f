#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <QTimer>
#include <QDialog>
#include <filesystem>
#include <memory>

#include "app/model_reset.h"
#include "console/diagram.h"
#include "console/diagram_window.h"
#include "console/form1.h"
#include "console/form1_window.h"
#include "console/task_dialog.h"
#include "graphs/gid.h"
#include "graphs/gid_window.h"
#include "console/keyboard_map.h"
#include "console/manipulator.h"
#include "console/manipulator_window.h"
#include "core/palette.h"
#include "core/settings.h"
#include "core/clock.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "support/build_dir.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"
#include "traffic/traffic.h"

using namespace dnc;

namespace {

// The 17 x 17 pixels of the key held at (x, y) are as in the picture before.
bool KeyAsItWas(const platform::Bitmap& do_, int x, int y) {
    for (int dy = 0; dy < 17; ++dy)
        for (int dx = 0; dx < 17; ++dx)
            if (Image_Manip.pixel(x + dx, y + dy) != do_.pixel(x + dx, y + dy)) return false;
    return true;
}

void pumpEvents() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The main window and the keypad on the demo line, the diagram built.
class Form1WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto f : {"Data.dat", "Kavo.bmp"})
            std::filesystem::copy_file(std::filesystem::path(DNC_SOURCE_DIR) / "data/demo" / f,
                                       dir.path() / f);
        platform::setMessages(&boxes);
        platform::setTicks(&ticks);
        ResetModel();
    }
    void build() {
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        form->FormCreate();
        ASSERT_EQ(Osh_Dannyh, 0);
        keypad = std::make_unique<TForm_Manip>();
        Form_Manip = keypad.get();
        keypad->FormCreate();
        PaintDiagramWindow(*form, form->Label_pause);
        form->show();
        Timer1_Enabled = true;  // the clock runs: the key routine takes keys
        pumpEvents();
        ASSERT_NE(ScrollBox_mnem, nullptr);
    }
    void TearDown() override {
        Secondaries = {};
        keypad.reset();
        Form_Manip = nullptr;
        form.reset();
        Form1 = nullptr;
        delete Form_Fon;
        Form_Fon = nullptr;
        platform::setTicks(nullptr);
        platform::setMessages(nullptr);
        ResetModel();
    }

    // A diagram pixel where the window shows it now, in window coordinates, worked out from the
    // scroll bars rather than asked of the widgets.
    QPoint toWindow(QPoint diagramPoint) const {
        const QPoint view = ScrollBox_mnem->viewport()->mapTo(form.get(), QPoint(0, 0));
        return view + diagramPoint - QPoint(ScrollBox_mnem->horizontalScrollBar()->value(),
                                    ScrollBox_mnem->verticalScrollBar()->value());
    }
    // Mouse events as the window system hands them to the window.
    void mouse(QEvent::Type t, QPoint w, Qt::MouseButton b = Qt::LeftButton) {
        const Qt::MouseButtons held = t == QEvent::MouseButtonPress ? Qt::MouseButtons(b) : Qt::NoButton;
        QMouseEvent e(t, w, w, form->mapToGlobal(w), t == QEvent::MouseMove ? Qt::NoButton : b, held,
                      Qt::NoModifier);
        QApplication::sendEvent(form->windowHandle(), &e);
    }
    void click(QPoint w, Qt::MouseButton b = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, w, b);
        mouse(QEvent::MouseButtonRelease, w, b);
    }
    void wheel(QWindow* window, int delta) {
        QWheelEvent e(QPointF(50, 50), window->mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &e);
    }
    static void activate(QWidget* w) {
        w->activateWindow();
        pumpEvents();
    }

    test::TempDir dir;
    platform::ScriptedMessages boxes;
    platform::FakeTickSource ticks;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm_Manip> keypad;
};

// A press on a station's plate selects the station and lights the plate yellow; the release
// lets the keypad key go. Stations beyond the window's width are reached by scrolling.
TEST_F(Form1WindowTest, ClickOnAPlateSelectsItsStationAlsoScrolled) {
    build();
    QScrollBar* hs = ScrollBox_mnem->horizontalScrollBar();
    ASSERT_TRUE(hs->isVisible()) << "the demo view is wider than the test screen";
    const platform::Bitmap keypadBefore = Image_Manip;
    bool scrolled = false;
    for (int i = Stanz.Count() - 1; i >= 1; --i) {
        const TRec_Lamp& plate = Lamp.Rec(8 * (i - 1));
        const QPoint p(plate.f_x + plate.f_forma / 2, plate.f_y + 4);
        ASSERT_EQ(StationAtPoint(p.x(), p.y(), DiagramView), i);
        hs->setValue(p.x() - ScrollBox_mnem->viewport()->width() / 2);
        scrolled = scrolled || hs->value() > 0;

        mouse(QEvent::MouseButtonPress, toWindow(p));
        EXPECT_EQ(Tek_Stanz, i);
        EXPECT_EQ(plate.f_zvet, 2) << "station " << i;
        EXPECT_EQ(Klav_Najata, 1);  // the station key is held on the keypad
        ASSERT_FALSE(KeyAsItWas(keypadBefore, HeldKeyX, HeldKeyY));
        mouse(QEvent::MouseButtonRelease, toWindow(p));
        EXPECT_EQ(Klav_Najata, 0);
        EXPECT_TRUE(KeyAsItWas(keypadBefore, HeldKeyX, HeldKeyY)) << "the key's picture comes back";
    }
    EXPECT_TRUE(scrolled);
    form->grab().save(QString::fromStdString(test::InBuildFile("form1_station_clicked.png")));

}

TEST_F(Form1WindowTest, AClickOffTheStationsOnlyReleasesTheHeldKey) {
    build();
    const platform::Bitmap keypadBefore = Image_Manip;
    ObrNajKlav(2);  // a key held from the keyboard
    ASSERT_EQ(Klav_Najata, 1);
    ASSERT_FALSE(KeyAsItWas(keypadBefore, HeldKeyX, HeldKeyY));
    const uint8_t selected = Tek_Stanz;
    QPoint emptyPoint(2, Image_mnem.height() - 2);
    ASSERT_EQ(StationAtPoint(emptyPoint.x(), emptyPoint.y(), DiagramView), 0);
    ScrollBox_mnem->horizontalScrollBar()->setValue(0);
    click(toWindow(emptyPoint));
    EXPECT_EQ(Klav_Najata, 0);
    EXPECT_TRUE(KeyAsItWas(keypadBefore, HeldKeyX, HeldKeyY));
    EXPECT_EQ(Tek_Stanz, selected);
}

// Under a modal box the clock keys still work; the console keys do not.
TEST_F(Form1WindowTest, ClockKeysWorkUnderAModalBox) {
    build();
    Usk = 0;
    int routeKeys = -1;
    QDialog box(form.get());
    QTimer::singleShot(20, &box, [&] {
        for (int key : {int(Qt::Key_Equal), int(Qt::Key_Equal), int(Qt::Key_F1)}) {
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_F1 ? QString() : QStringLiteral("="));
            QApplication::sendEvent(&box, &e);
        }
        routeKeys = Tek_Stanz;
        box.accept();
    });
    box.exec();
    EXPECT_EQ(Usk, 2);
    EXPECT_EQ(Label_pause, "x 3");
    EXPECT_EQ(routeKeys, 0);  // F1 would have selected station 1
}

TEST_F(Form1WindowTest, RightClickOpensTheStationsTasks) {
    build();
    test::ScriptedWindows windows;
    Stanz.GetItem(2)->f_upr = 1;  // a duty officer works there: the task dialog opens
    const TRec_Lamp& plate = Lamp.Rec(8);
    ScrollBox_mnem->horizontalScrollBar()->setValue(0);
    click(toWindow({plate.f_x + 3, plate.f_y + 4}), Qt::RightButton);
    EXPECT_EQ(windows.taskDialogShown, 1);
    EXPECT_EQ(Form_Zadan_DSP.Tag, Stanz.GetItem(2)->f_kod);
    EXPECT_EQ(Prav_Klik, 0);
    EXPECT_NE(Tek_Stanz, 2);
}

// The wheel over any window runs the active window's jump-scrolling.
TEST_F(Form1WindowTest, WheelScrollsTheActiveWindow) {
    build();
    form->setFixedSize(600, 200);  // small enough for both scroll bars
    pumpEvents();
    QScrollBar* vs = ScrollBox_mnem->verticalScrollBar();
    ASSERT_TRUE(vs->isVisible());
    activate(form.get());
    ASSERT_TRUE(form->isActiveWindow());

    wheel(form->windowHandle(), -120);
    EXPECT_EQ(vs->value(), vs->maximum());
    wheel(form->windowHandle(), 120);
    EXPECT_EQ(vs->value(), 0);

    // The executed graph active: its own action runs, the diagram stays where it is.
    setGraphFont();
    ASSERT_TRUE(Form_GID.FormCreate());
    ExecutedGraphWindow gid(Form_GID);
    gid.resize(400, 200);
    gid.show();
    ExecutedWindow = &gid;
    Secondaries.Form_GID = &gid;
    activate(&gid);
    ASSERT_TRUE(gid.isActiveWindow());
    ASSERT_FALSE(form->isActiveWindow());
    QScrollBar* gs = gid.scrollArea()->verticalScrollBar();
    ASSERT_GE(gs->maximum(), 50);
    const int top = gs->value();
    wheel(form->windowHandle(), -120);
    EXPECT_EQ(gs->value(), top + 50);
    wheel(gid.windowHandle(), 120);
    EXPECT_EQ(gs->value(), top);
    EXPECT_EQ(vs->value(), 0);
    ExecutedWindow = nullptr;

    // Jump-scrolling from the keyboard, the main window active again.
    activate(form.get());
    EXPECT_TRUE(HandleHotKey(vk::Right));
    EXPECT_EQ(ScrollBox_mnem->horizontalScrollBar()->value(), ScrollBox_mnem->horizontalScrollBar()->maximum());
    EXPECT_TRUE(HandleHotKey(vk::Left));
    EXPECT_EQ(ScrollBox_mnem->horizontalScrollBar()->value(), 0);
}

// The left edge shows the keypad in front, also when the main window has come over it since.
TEST_F(Form1WindowTest, LeftEdgeBringsTheKeypadForward) {
    build();
    keypad->show();
    pumpEvents();
    struct Count : QObject {
        int raised = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::ZOrderChange) ++raised;
            return false;
        }
    } count;
    keypad->installEventFilter(&count);
    form->raise();
    form->Image_mnemMouseMove(5, 300);
    EXPECT_TRUE(keypad->isVisible());
    EXPECT_GE(count.raised, 1);
    keypad->removeEventFilter(&count);
}

// The wheel goes only by the shell's rule: the main window jumps to its top or bottom when it is
// active, and stays where it is while another window is active, also under the pointer and over
// its own scroll bar.
TEST_F(Form1WindowTest, WheelLeavesTheDiagramAloneWhileAnotherWindowIsActive) {
    build();
    form->setFixedSize(600, 200);
    pumpEvents();
    QScrollBar* vs = ScrollBox_mnem->verticalScrollBar();
    ASSERT_TRUE(vs->isVisible());
    ASSERT_GT(vs->maximum(), 100);
    QWidget gid;
    gid.resize(200, 100);
    gid.show();
    activate(&gid);
    ASSERT_FALSE(form->isActiveWindow());
    const int middle = vs->maximum() / 2;
    vs->setValue(middle);
    for (int delta : {120, -120}) {
        wheel(form->windowHandle(), delta);
        QWheelEvent e(QPointF(2, 20), vs->mapToGlobal(QPoint(2, 20)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vs, &e);
        EXPECT_EQ(vs->value(), middle) << delta;
    }
    activate(form.get());
    ASSERT_TRUE(form->isActiveWindow());
    wheel(form->windowHandle(), 120);
    EXPECT_EQ(vs->value(), 0);
}

// While a menu of the main window is open its hot keys do nothing: Esc closes the menu, not the
// program; Down does not scroll the diagram; F1 selects no station.
TEST_F(Form1WindowTest, HotKeysRestWhileAMenuIsOpen) {
    build();
    form->setFixedSize(600, 200);
    pumpEvents();
    QScrollBar* vs = ScrollBox_mnem->verticalScrollBar();
    ASSERT_TRUE(vs->isVisible());
    vs->setValue(0);
    QMenu* referenceWindow = form->findChild<QMenu*>(QStringLiteral("N_Spravka"));
    ASSERT_NE(referenceWindow, nullptr);
    for (QMenu* m : {referenceWindow, form->PopupMenu_IYa_Pokach, form->PopupMenu_Rechport}) {
        SCOPED_TRACE(m->objectName().toStdString());
        m->popup(form->mapToGlobal(QPoint(50, 50)));
        pumpEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), m);
        for (int k : {Qt::Key_Down, Qt::Key_F1}) {
            QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, 0, 0, 0);
            QApplication::sendEvent(m, &e);
        }
        EXPECT_EQ(vs->value(), 0);
        EXPECT_EQ(Tek_Stanz, 0);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 0, 0, 0);
        QApplication::sendEvent(m, &esc);
        pumpEvents();
        EXPECT_TRUE(form->isVisible());  // the main window did not close
        EXPECT_FALSE(m->isVisible());
    }
    // With the menus closed the keys are the main window's again.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 0, 0, 0);
    QApplication::sendEvent(form.get(), &esc);
    pumpEvents();
    EXPECT_FALSE(form->isVisible());
}

// A menu opened from the bar and closed with Esc leaves the bar in its keyboard mode: the next
// Esc is the bar's (it leaves that mode), and only the one after it closes the main window.
TEST_F(Form1WindowTest, EscLeavesTheMenuBarBeforeItClosesTheWindow) {
    build();
    activate(form.get());
    auto esc = [](QWidget* w) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 0, 0, 0);
        QApplication::sendEvent(w, &e);
        pumpEvents();
    };
    form->menuBar()->setActiveAction(form->N_Spravka);
    pumpEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    esc(QApplication::activePopupWidget());
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), form->menuBar());
    esc(form->menuBar());
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(QApplication::focusWidget(), form->menuBar());
    esc(form.get());
    EXPECT_FALSE(form->isVisible());
}

// The numeric keypad's keys are not the console's: keypad 1 gives no route key, keypad + no
// speed-up, keypad , and . no consent; the main keys do.
TEST_F(Form1WindowTest, KeypadKeysDoNothing) {
    build();
    ObrNajKlav(1);
    ReleaseKey();
    ASSERT_EQ(Tek_Stanz, 1);
    auto pressKey = [&](int k, Qt::KeyboardModifiers m) {
        QKeyEvent p(QEvent::KeyPress, k, m, 0, 0, 0);
        QApplication::sendEvent(form.get(), &p);
        QKeyEvent r(QEvent::KeyRelease, k, m, 0, 0, 0);
        QApplication::sendEvent(form.get(), &r);
    };
    const uint8_t sogl1 = Stanz.Rec(1).f_zad_marsh1->f_sost, sogl2 = Stanz.Rec(1).f_zad_marsh2->f_sost;
    for (int k : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_Plus, Qt::Key_Minus,
                  Qt::Key_Comma, Qt::Key_Period})
        pressKey(k, Qt::KeypadModifier);
    EXPECT_EQ(Kl_Nach, 0);
    EXPECT_EQ(Usk, 0);
    EXPECT_EQ(Stanz.Rec(1).f_zad_marsh1->f_sost, sogl1);
    EXPECT_EQ(Stanz.Rec(1).f_zad_marsh2->f_sost, sogl2);
    pressKey(Qt::Key_Equal, Qt::NoModifier);
    EXPECT_EQ(Usk, 1);
}

// Without "keep the menu" it shows while the pointer is in the top rows of the diagram, and the
// diagram does not move meanwhile.
TEST_F(Form1WindowTest, MenuShowsAtTheTopEdgeAndTheDiagramStays) {
    Nastr.CheckBox_Ne_skrivat_menu = false;
    Nastr.CheckBox_Hide_Manip = true;
    build();
    ASSERT_GT(Vis_Menu, 0);
    EXPECT_FALSE(form->MenuShown());
    const QPoint origin = DiagramImageWindow->mapTo(form.get(), QPoint(0, 0));

    mouse(QEvent::MouseMove, toWindow({300, 2}));
    pumpEvents();
    EXPECT_TRUE(form->MenuShown());
    EXPECT_EQ(DiagramImageWindow->mapTo(form.get(), QPoint(0, 0)), origin);
    EXPECT_EQ(form->menuBar()->geometry().bottom() + 1, Vis_Menu);

    form->Image_mnemMouseMove(300, Vis_Menu - 1);  // still within the bar's rows
    EXPECT_TRUE(form->MenuShown());
    mouse(QEvent::MouseMove, toWindow({300, Vis_Menu + 3}));
    pumpEvents();
    EXPECT_FALSE(form->MenuShown());
    EXPECT_EQ(DiagramImageWindow->mapTo(form.get(), QPoint(0, 0)), origin);

    // The settings' box keeps it on a bordered window, whatever the pointer does.
    const int h = form->height();
    Nastr.CheckBox_Ne_skrivat_menu = true;
    form->KeepMenuShown(true);
    pumpEvents();
    EXPECT_TRUE(form->MenuShown());
    EXPECT_EQ(form->height(), h + Vis_Menu);
    form->Image_mnemMouseMove(300, 200);
    EXPECT_TRUE(form->MenuShown());
    Nastr.CheckBox_Ne_skrivat_menu = false;
    form->KeepMenuShown(false);
    EXPECT_EQ(form->height(), h);
    EXPECT_FALSE(form->MenuShown());
}

TEST_F(Form1WindowTest, MenuItemsInBarOrderAndTheAboutBox) {
    build();
    QStringList names, captions;
    for (QAction* a : form->menuBar()->actions()) {
        names << a->objectName();
        captions << a->text();
    }
    EXPECT_EQ(names, (QStringList{"N_GID", "N_GID_dop", "N_NGDP", "N_Spravka", "N_Sformirovat",
                                  "N_Nastr", "N_Help", "N_Pustoi", "N_Minimize", "N_Close"}));
    EXPECT_EQ(captions.mid(0, 7), (QStringList{"ГИД", "ГИД (доп)", "НГДП", "Справка...", "Сформировать...",
                                          "Настройки", "?"}));
    auto menuItem = [&](const char* name) {
        for (QAction* a : form->findChildren<QAction*>())
            if (a->objectName() == QLatin1String(name)) return a;
        ADD_FAILURE() << name;
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_EQ(menuItem("N_GID_dop")->isVisible(), Stanz2 != nullptr);
    EXPECT_FALSE(menuItem("N_Minimize")->isVisible());  // a bordered window
    EXPECT_EQ(menuItem("Menu_I1")->text(), QStringLiteral("по Нижневартовску-I..."));
    EXPECT_EQ(menuItem("N38")->text(), QStringLiteral("вывозной"));
    EXPECT_TRUE(menuItem("N_Spr_Po_Sost")->text().startsWith(QStringLiteral("по составам")));

    menuItem("N18")->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().box.caption, "   О программе");
    EXPECT_NE(boxes.last().box.text.find("Сургут - Нижневартовск-I"), std::string::npos);
}

// The bar holds the window's own items, in bar order, and nothing the build added; the build's
// decisions for every variant and border reach those items.
TEST_F(Form1WindowTest, TheMenuIsTheWindowsOwnItems) {
    build();
    const QList<QAction*> own = {form->N_GID,  form->N_GID_dop, form->N_NGDP,     form->N_Spravka,
                                 form->N_Sformirovat, form->N_Nastr, form->N_Help, form->N_Pustoi,
                                 form->N_Minimize, form->N_Close};
    EXPECT_EQ(form->menuBar()->actions(), own);
    for (int var : {0, 1, 2})
        for (bool frame : {true, false}) {
            SCOPED_TRACE(std::to_string(var) + (frame ? " bordered" : " captionless"));
            const MenuLayout m = ComputeMenu(var, var == 2, frame);
            form->applyMenu(m, 1200);
            const std::pair<QAction*, const MenuItemLayout*> items[] = {
                {form->N_GID_dop, &m.N_GID_dop}, {form->N_Spravka, &m.N_Spravka},
                {form->N_Sformirovat, &m.N_Sformirovat}, {form->N_Nastr, &m.N_Nastr},
                {form->N_Pustoi, &m.N_Pustoi}, {form->N_Minimize, &m.N_Minimize},
                {form->N_Close, &m.N_Close}, {form->Menu_I1, &m.Menu_I1},
                {form->Menu_I2, &m.Menu_I2}, {form->Menu_I3, &m.Menu_I3},
                {form->N_Sostav_Rechport, &m.N_Sostav_Rechport},
                {form->N_Form_hoz_poezd, &m.N_Form_hoz_poezd}, {form->N38, &m.N38}};
            for (const auto& [a, p] : items) {
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(a->isVisible(), p->visible) << a->objectName().toStdString();
                // A hidden action counts as disabled.
                if (p->visible) {
                    EXPECT_EQ(a->isEnabled(), p->available) << a->objectName().toStdString();
                }
                if (!p->caption.empty() && a != form->N_Pustoi) {
                    EXPECT_EQ(a->text().toStdString(), p->caption);
                }
            }
            EXPECT_EQ(form->menuBar()->actions(), own);
        }
}

// On a window without caption the spacer pushes "Свернуть" and "Закрыть" to the right end of a
// one-line bar: every item fits in the bar, and one more space would not.
TEST_F(Form1WindowTest, SpacerPutsTheLastItemsAtTheRightEnd) {
    build();
    QMenuBar* bar = form->menuBar();
    for (int width : {900, 1280, 1920}) {
        SCOPED_TRACE(width);
        form->applyMenu(ComputeMenu(1, false, false), width);
        bar->setFixedWidth(width);
        bar->show();
        pumpEvents();
        const QString text = form->N_Pustoi->text();
        for (QAction* a : bar->actions()) {
            if (!a->isVisible()) continue;
            const QRect r = bar->actionGeometry(a);
            EXPECT_FALSE(r.isEmpty()) << a->objectName().toStdString();
            EXPECT_LE(r.right(), width - 1) << a->objectName().toStdString();
        }
        form->N_Pustoi->setText(text + ' ');
        EXPECT_GT(bar->actionGeometry(form->N_Close).right(), width - 1);
        form->N_Pustoi->setText(text);
    }
    bar->setMinimumWidth(0);
    bar->setMaximumWidth(QWIDGETSIZE_MAX);
}

TEST_F(Form1WindowTest, SettingsAndMinimizeItems) {
    Nastr.CheckBox_Ne_skrivat_menu = false;
    build();
    QWidget settingsWindow;
    settingsWindow.resize(100, 100);
    form->SettingsWindow = &settingsWindow;
    auto menuItem = [&](const char* name) { return form->findChild<QAction*>(QLatin1String(name)); };
    menuItem("N_Nastr")->trigger();
    EXPECT_TRUE(settingsWindow.isVisible());
    settingsWindow.hide();
    form->SettingsWindow = nullptr;

    keypad->show();
    form->Image_mnemMouseMove(300, 1);
    ASSERT_TRUE(form->MenuShown());
    menuItem("N_Minimize")->trigger();
    EXPECT_FALSE(form->MenuShown());
    EXPECT_TRUE(form->isMinimized());
    EXPECT_TRUE(keypad->isMinimized());  // the whole application goes
    form->showNormal();
    pumpEvents();
    EXPECT_FALSE(keypad->isMinimized());
}

// Hiding a secondary window brings the first open one of the list forward, the report window
// only when it did not hide itself.
TEST_F(Form1WindowTest, NextWindowForward) {
    build();
    QWidget referenceWindow, gid;
    for (QWidget* w : {&referenceWindow, &gid}) {
        w->resize(100, 100);
        w->show();
    }
    Secondaries.Form_Spravka = &referenceWindow;
    Secondaries.Form_GID = &gid;
    pumpEvents();
    form->ActiveSpravka_GID_GDP(0);
    pumpEvents();
    EXPECT_TRUE(referenceWindow.isActiveWindow());
    form->ActiveSpravka_GID_GDP(1);
    pumpEvents();
    EXPECT_TRUE(gid.isActiveWindow());
    gid.hide();
    referenceWindow.hide();
    form->ActiveSpravka_GID_GDP(0);
    pumpEvents();
    EXPECT_TRUE(form->isActiveWindow());
}

}  // namespace

// The two spare labels stand hidden on the demo line's diagram, below the clock's rows, take
// the background colour with the pause label and stay put on the screen when the menu shows.
TEST_F(Form1WindowTest, SpareLabelsHiddenInPlaceOnTheBackground) {
    Nastr.CheckBox_Ne_skrivat_menu = false;
    Nastr.CheckBox_Hide_Manip = true;
    build();
    auto* l1 = form->findChild<QLabel*>(QStringLiteral("Label1"));
    auto* l2 = form->findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_NE(l1, nullptr);
    ASSERT_NE(l2, nullptr);
    EXPECT_TRUE(l1->isHidden());
    EXPECT_TRUE(l2->isHidden());
    EXPECT_EQ(l1->mapTo(DiagramImageWindow, QPoint(0, 0)), QPoint(LabelsLeft, 192));
    EXPECT_EQ(l2->mapTo(DiagramImageWindow, QPoint(0, 0)), QPoint(LabelsLeft, 206));

    auto backgroundOf = [](QLabel* l) {
        const QColor c = l->palette().color(QPalette::Window);
        return platform::Colour(c.blue()) << 16 | platform::Colour(c.green()) << 8 | c.red();
    };
    for (QLabel* l : {l1, l2, form->Label_pause}) {
        EXPECT_TRUE(l->autoFillBackground());
        EXPECT_EQ(backgroundOf(l), Zvet_Fona);
    }
    Nastr.SpinEdit_Fon_Red = 200;
    ApplyDiagramPalette();
    ASSERT_EQ(Zvet_Fona & 0xFF, 200u);
    for (QLabel* l : {l1, l2, form->Label_pause}) EXPECT_EQ(backgroundOf(l), Zvet_Fona);

    const QPoint m1 = l1->mapTo(form.get(), QPoint(0, 0)), m2 = l2->mapTo(form.get(), QPoint(0, 0));
    mouse(QEvent::MouseMove, toWindow({300, 2}));
    pumpEvents();
    ASSERT_TRUE(form->MenuShown());
    EXPECT_EQ(l1->mapTo(form.get(), QPoint(0, 0)), m1);
    EXPECT_EQ(l2->mapTo(form.get(), QPoint(0, 0)), m2);
    EXPECT_TRUE(l1->isHidden());
    EXPECT_TRUE(l2->isHidden());
}
