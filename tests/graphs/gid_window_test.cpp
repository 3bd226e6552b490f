// The executed-graph windows of the built-in line: keys and their scroll sync, the pencil with its
// rubber band, the eraser, the second window's refusal of both, and the repaint of what changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QCursor>
#include <QElapsedTimer>
#include <cmath>
#include <memory>

#include "core/clock.h"
#include "core/data_file.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/text.h"
#include "console/form1_window.h"
#include "console/settings_window.h"
#include "graphs/gdp.h"
#include "graphs/gdp_window.h"
#include "graphs/gid.h"
#include "graphs/gid_window.h"
#include "support/build_dir.h"
#include "support/generated_line.h"
#include "support/temp_dir.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

// Holds the two executed-graph windows and the normative one over the built-in line. The
// unique_ptrs own the windows; the globals and Secondaries only point at them, which is how a key
// in one window can be checked for its effect on the others.
class GraphWindowTest : public test::GeneratedLineTest {
protected:
    // The three sheets are drawn before the windows are used, and the windows are registered
    // before any test sends input. The fixed sizes leave the sheets larger than the viewports, so
    // there is something to scroll.
    void SetUp() override {
        LoadLine("builtin");
        setGraphFont();
        ASSERT_TRUE(Form_GID.FormCreate());
        ASSERT_TRUE(Form_GID_dop.FormCreate());
        main_ = std::make_unique<ExecutedGraphWindow>(Form_GID);
        second_ = std::make_unique<ExecutedGraphWindow>(Form_GID_dop);
        ASSERT_TRUE(Form_GDP.FormCreate());
        gdp_ = std::make_unique<NormativeGraphWindow>();
        ExecutedWindow = main_.get();
        SecondExecutedWindow = second_.get();
        NormativeWindow = gdp_.get();
        Secondaries.Form_GID = ExecutedWindow;
        Secondaries.Form_GID_dop = SecondExecutedWindow;
        Secondaries.Form_GDP = NormativeWindow;
        for (ExecutedGraphWindow* w : {main_.get(), second_.get()}) w->resize(1200, 800);
        gdp_->resize(1200, 600);
    }
    void TearDown() override {
        // Secondaries is emptied first, so that it holds no pointer to a window already destroyed.
        Secondaries = SecondaryWindows{};
        gdp_.reset();
        second_.reset();
        main_.reset();
        ResetTraffic();
        test::GeneratedLineTest::TearDown();
    }
    static void show(QWidget& w) {
        w.show();
        w.activateWindow();
        QApplication::processEvents();
    }
    // sendEvent delivers at once and straight to the widget, so the result can be checked on the
    // next line without running the event loop.
    static void key(QWidget& w, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    }
    // Ink is index 0 in the one-bit pencil layer and paper is 1. The result is an int so that a
    // loop can add up inked pixels.
    static int grey(int x, int y) { return Form_GID.Image_PGD.index(x, y) == 0; }
    test::TempDir dir;
    std::unique_ptr<ExecutedGraphWindow> main_, second_;
    std::unique_ptr<NormativeGraphWindow> gdp_;
};

TEST_F(GraphWindowTest, KeysScrollAndTheOtherWindowFollowsTheTimeOfDay) {
    show(*main_);
    ASSERT_TRUE(main_->isActiveWindow());
    QScrollBar* h = main_->scrollArea()->horizontalScrollBar();
    QScrollBar* v = main_->scrollArea()->verticalScrollBar();
    key(*main_, Qt::Key_Right);
    EXPECT_EQ(h->value(), 50);
    EXPECT_EQ(second_->scrollArea()->horizontalScrollBar()->value(), 50);
    EXPECT_EQ(gdp_->scrollArea()->horizontalScrollBar()->value(), 50);
    key(*main_, Qt::Key_Down);
    EXPECT_EQ(v->value(), 50);
    // The normative graph moves by the same share of its own overflow.
    const int client = main_->scrollArea()->viewport()->height();
    const int gdpClient = gdp_->scrollArea()->viewport()->height();
    // The overflow is the sheet height less the viewport height. With viewports of 700 and 500,
    // say, 50 px here become 457 * 50 / 785 = 29.1, so 29 px there.
    EXPECT_EQ(gdp_->scrollArea()->verticalScrollBar()->value(),
              int(std::nearbyint(double(957 - gdpClient) * 50 / (1485 - client))));
    key(*main_, Qt::Key_PageDown);
    // A page is half the overflow, added to the 50 px already scrolled. With a viewport of 700
    // that is 785 / 2 = 392.5, rounded to the even 392, giving 442. The bar's maximum takes over
    // only when the overflow is under 100 px.
    EXPECT_EQ(v->value(), std::min(v->maximum(), 50 + int(std::nearbyint((1485 - client) / 2.0))));
    key(*main_, Qt::Key_Escape);
    EXPECT_FALSE(main_->isVisible());
}

TEST_F(GraphWindowTest, PencilDrawsGreyAndTheEraserClearsASquare) {
    show(*main_);
    main_->mouseDown(Qt::LeftButton, Qt::ControlModifier, {650, 300});
    main_->mouseMove(Qt::ControlModifier, {700, 300}, {0, 0});
    main_->mouseMove(Qt::ControlModifier, {800, 300}, {0, 0});
    main_->mouseUp({800, 300});
    for (int x : {650, 700, 799}) EXPECT_TRUE(grey(x, 300)) << x;
    // The rubber band leaves nothing off the final line.
    int ink = 0;
    // The box is wider than the stroke on every side, so leftovers of the first band to x = 700
    // would be counted too. The line runs from 650 up to but not including 800, hence 150 pixels.
    for (int y = 290; y < 310; ++y)
        for (int x = 640; x < 820; ++x) ink += grey(x, y);
    EXPECT_EQ(ink, 150);
    main_->grab().save(QString::fromStdString(test::InBuildFile("gid_pencil.png")));

    main_->mouseDown(Qt::RightButton, Qt::NoModifier, {700, 300});
    main_->mouseMove(Qt::NoModifier, {710, 300}, {0, 0});
    main_->mouseMove(Qt::NoModifier, {720, 300}, {0, 0});
    main_->mouseUp({720, 300});
    // The eraser reaches 8 px to each side of the pointer: from 700 - 8 = 692 to 720 + 8 = 728.
    // The pixels at 691 and 729 belong to the stroke and must keep their ink.
    for (int x = 692; x <= 728; ++x) EXPECT_FALSE(grey(x, 300)) << x;
    EXPECT_TRUE(grey(691, 300));
    EXPECT_TRUE(grey(729, 300));
    EXPECT_FALSE(grey(700, 292));  // the square's frame went with the last paint
}

TEST_F(GraphWindowTest, SecondWindowHasNoPencilOrEraser) {
    show(*second_);
    // A full copy of the layer, since the pencil strokes live in Form_GID and a stray one from the
    // second window would show up there.
    const platform::Bitmap before = Form_GID.Image_PGD;
    second_->mouseDown(Qt::LeftButton, Qt::ControlModifier, {650, 300});
    second_->mouseMove(Qt::ControlModifier, {800, 300}, {0, 0});
    second_->mouseUp({800, 300});
    second_->mouseDown(Qt::RightButton, Qt::NoModifier, {650, 300});
    second_->mouseUp({650, 300});
    EXPECT_EQ(Form_GID.Image_PGD, before);
}

TEST_F(GraphWindowTest, TimeLineFollowsTheClock) {
    show(*main_);
    Chas = 6;
    Minuta = 0;
    main_->refresh();
    QApplication::processEvents();
    // The grabbed strip starts at sheet column 760, so the time line at 768 is column 8 of the
    // image. One matching pixel is enough, which leaves the line's width and pattern open.
    const QImage im = main_->view()->grab(QRect(760, 400, 16, 4)).toImage();
    int lit = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) lit += im.pixel(x, y) == QColor(0, 250, 250).rgb();
    EXPECT_GT(lit, 0);  // the line at x = 768 in the default colour
    main_->grab().save(QString::fromStdString(test::InBuildFile("gid_time_line.png")));
}

// A time-line colour changed in the shown settings window repaints every graph window.
TEST_F(GraphWindowTest, TimeLineColourRepaintsTheGraphs) {
    // Counts the paint events of the watched view. Returning false lets each event go on to the
    // view, which still paints itself.
    struct Paints : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } executed, normative;
    TForm_Nastr settings;
    settings.FormCreate("Kavo.ini");
    show(*main_);
    Nastr.CheckBox_Ne_Zakr_GID = true;  // the executed graph stays open beside the normative
    show(*gdp_);
    ASSERT_TRUE(main_->isVisible());
    settings.show();
    QApplication::processEvents();
    // Installed only after the pending events have run, so the paints caused by showing the
    // windows are not counted.
    main_->view()->installEventFilter(&executed);
    gdp_->view()->installEventFilter(&normative);
    // A spin box signals only when its value really changes; the default colour has red 0, so 100
    // is a change.
    settings.spinBox("SpinEdit_Line_Vrem_Col_Red")->setValue(100);
    QApplication::processEvents();
    EXPECT_GT(executed.n, 0);
    EXPECT_GT(normative.n, 0);
    settings.hide();
}

// The sync also runs the other way: two presses of 50 px each bring all three horizontal bars to
// 100.
TEST_F(GraphWindowTest, NormativeKeysMoveTheExecutedGraphs) {
    show(*gdp_);
    key(*gdp_, Qt::Key_Right);
    key(*gdp_, Qt::Key_Right);
    EXPECT_EQ(gdp_->scrollArea()->horizontalScrollBar()->value(), 100);
    EXPECT_EQ(main_->scrollArea()->horizontalScrollBar()->value(), 100);
    EXPECT_EQ(second_->scrollArea()->horizontalScrollBar()->value(), 100);
    key(*gdp_, Qt::Key_Escape);
    EXPECT_FALSE(gdp_->isVisible());
}

TEST_F(GraphWindowTest, HintComesAfterTheMouseRestsAndGoesLater) {
    show(*main_);
    const TRec_Stanz& first = *Stanz.GetItem(1);
    const QPoint at(768, 91);
    // Taken after the window is shown, because the global position depends on where the window was
    // placed. The view has not been scrolled, so its coordinates equal those of the sheet.
    const QPoint screen = main_->view()->mapToGlobal(at);
    main_->mouseMove(Qt::NoModifier, at - QPoint(1, 0), screen);
    main_->mouseMove(Qt::NoModifier, at, screen);
    QCursor::setPos(screen);
    // Keeps the event loop running while it waits; a plain sleep would hold back the events that
    // bring up and remove the hint.
    auto wait = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    EXPECT_TRUE(main_->hintText().isEmpty());
    wait(700);
    EXPECT_EQ(main_->hintText().toStdString(), "6:00  " + NazvStanzPadezh(first.f_kod, 1) + "  I-й путь");
    main_->grab().save(QString::fromStdString(test::InBuildFile("gid_hint.png")));
    // Counted from the last mouse move, the hint must be up by about 700 ms and gone by about 3400
    // ms.
    wait(2700);
    EXPECT_TRUE(main_->hintText().isEmpty());
}

}  // namespace
}  // namespace dnc
