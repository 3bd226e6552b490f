// The train number dialog on screen: typed numbers refused with their warnings while it stays
// open, one accepted; Esc without a number; Tab and the grave key run the graph toggles.
#include "traffic/nomer_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/model_reset.h"
#include "console/keyboard_map.h"
#include "core/program.h"
#include "platform/messages.h"
#include "support/build_dir.h"
#include "support/number_window.h"
#include "traffic/nomer.h"
#include "support/scripted_windows.h"
#include "core/poezd.h"
#include "traffic/traffic.h"
#include "platform/qt/qt_platform.h"

namespace dnc {
namespace {

// Built on the plain gtest fixture, so it resets the model and installs the message recorder
// itself.
class NumberDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        platform::setMessages(&msgs);
        test::FreightNumberWindow(2002, 2002, 2003, 2003);  // the proposal is 2002
        TRec_Poezd& p = Poezd.Add();
        p.f_vid = Kody_Vid_Poezd::Freight;
        p.f_nomer = 2014;
    }
    void TearDown() override {
        // msgs dies with the fixture, so the platform must drop its pointer to it first.
        platform::setMessages(nullptr);
        ResetModel();
    }
    // Sends one key press per character instead of calling setText, so the field's own key
    // handling sees the text as if typed. The widget must be a QLineEdit: the cast result is used
    // unchecked.
    static void type(QWidget* w, const QString& text) {
        auto* e = qobject_cast<QLineEdit*>(w);
        e->selectAll();
        e->del();
        for (QChar c : text) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &k);
        }
    }
    platform::ScriptedMessages msgs;
    // The graph keys' requests (the dialog has no window tier of its own for them).
    std::vector<std::string> toggles() const {
        std::vector<std::string> r;
        // rfind with position 0 matches only at the start, so other window requests are left out
        // and the order is kept.
        for (const std::string& q : windows.requests)
            if (q.rfind("toggle", 0) == 0) r.push_back(q);
        return r;
    }
    test::ScriptedWindows windows;
};

TEST_F(NumberDialogWindowTest, RefusalsKeepItOpenUntilANumberIsAccepted) {
    TForm_Nomer d;
    d.CopyData(1, 0, 41, 52);
    d.Label_Text = "Диспетчер, дежурный Нефтяная, дайте номер поезду на 3-м пути.";
    NumberDialogWindow w(d);
    EXPECT_EQ(w.size(), QSize(338, 177));
    // Read before show(), so the constructor alone must have filled the fields from the dialog.
    EXPECT_EQ(w.Edit_Nom->text(), QStringLiteral("2002"));
    EXPECT_EQ(w.Label_Diapazon->text(), QStringLiteral("[2001 - 2998]"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Селектор"));
    w.show();
    // The picture is only saved for viewing; nothing compares it.
    w.grab().save(QString::fromStdString(test::InBuildFile("number_dialog.png")));
    struct Case { const char* typed; const char* warning; };
    // 3000 is even, so the range alone refuses it; 2003 is in range but odd; 2014 passes both and
    // meets the train added in SetUp.
    for (Case c : {Case{"20a2", "Введено нецифровое значение"}, Case{"", "Укажите номер."},
                   Case{"2003", "Номер не соответствует направлению движения."},
                   Case{"3000", "Номер не относится к требуемому диапазону."},
                   Case{"2014", "Такой номер уже сужествует."}}) {
        // Emptied for each case, so the count of one below proves that a refusal shows a single
        // box.
        msgs.clear();
        type(w.Edit_Nom, QString::fromUtf8(c.typed));
        w.Button_OK->click();
        ASSERT_EQ(msgs.shown.size(), 1u) << c.typed;
        EXPECT_EQ(msgs.last().box.caption, "Предупреждение");
        EXPECT_EQ(msgs.last().box.text, c.warning);
        EXPECT_TRUE(w.isVisible()) << c.typed;
        EXPECT_EQ(d.f_nomer, 0);
    }
    msgs.clear();
    type(w.Edit_Nom, QStringLiteral(" 2004 "));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter goes to the window itself, not the field, and must act like the OK button. The spaces
    // around 2004 are dropped.
    QApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(d.f_nomer, 2004);
}

TEST_F(NumberDialogWindowTest, EscClosesWithoutANumberAndGraphKeysToggle) {
    TForm_Nomer d;
    d.CopyData(1, 0, 41, 52);
    NumberDialogWindow w(d);
    w.show();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Keys go to the edit field, where typing lands, so the window must get them before the field
    // uses them: Tab gives toggle 0, the grave key toggle 3.
    QApplication::sendEvent(w.Edit_Nom, &tab);
    QKeyEvent grave(QEvent::KeyPress, Qt::Key_QuoteLeft, Qt::NoModifier, QStringLiteral("`"));
    QApplication::sendEvent(w.Edit_Nom, &grave);
    EXPECT_EQ(toggles(), (std::vector<std::string>{"toggle 0", "toggle 3"}));
    EXPECT_EQ(w.Edit_Nom->text(), QStringLiteral("2002"));  // the grave key typed nothing
    EXPECT_TRUE(w.isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.Edit_Nom, &esc);
    EXPECT_FALSE(w.isVisible());
    // -1 tells the caller that the dialog was closed without a number, although 2002 still stood
    // in the field.
    EXPECT_EQ(d.f_nomer, -1);
    EXPECT_EQ(Form_Nomer, nullptr);
}

// Modal inside a tick: the clock runs on while the dialog is open.
TEST_F(NumberDialogWindowTest, ModalShowLetsTheClockRun) {
    TForm_Nomer d;
    d.CopyData(1, 0, 41, 52);
    NumberDialogWindow w(d);
    int ticks = 0;
    platform::qt::setModalTick([&] { ++ticks; });
    // Armed before ShowModal, which blocks until the dialog closes; the click comes from its event
    // loop after 50 ms.
    QTimer::singleShot(50, &w, [&] { w.Button_OK->click(); });
    w.ShowModal();
    // The handler holds a reference to the local ticks, so it must be removed before the test
    // returns.
    platform::qt::setModalTick(nullptr);
    // The number of ticks depends on timing, so only their presence is checked.
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(d.f_nomer, 2002);
}

}  // namespace
}  // namespace dnc
