/*
 * Drives the real date dialog through its widgets and key events and checks the date it stores in
 * Den and Mesyaz. The month counts only when it was picked from the list; text typed into the
 * combo box leaves it at January. The tests differ in how input arrives: signals emitted by hand,
 * a button click, or key events sent to the focused widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/model_reset.h"
#include "console/date_window.h"
#include "core/clock.h"
#include "core/program.h"
#include "platform/messages.h"

using namespace dnc;

namespace {

class DateWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        platform::setMessages(&msgs);
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
    platform::ScriptedMessages msgs;
};

TEST_F(DateWindowTest, StartsAtTheFirstOfJanuary) {
    TForm_Date f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Текущая дата"));
    EXPECT_EQ(f.Edit_Den->text(), QStringLiteral("1"));
    EXPECT_EQ(f.ComboBox_Mes->currentText(), QStringLiteral("января"));
    EXPECT_EQ(f.ComboBox_Mes->count(), 12);
    EXPECT_EQ(f.SelectedMonth(), 0);
}

TEST_F(DateWindowTest, PickedMonthCountsTypedTextDoesNot) {
    TForm_Date f;
    f.Edit_Den->setText("31");
    f.ComboBox_Mes->setCurrentIndex(1);
    // Qt emits activated for a user's choice, not for setCurrentIndex, so the test emits it
    // itself. Index 1 is February, stored as month 2.
    emit f.ComboBox_Mes->activated(1);  // февраля picked from the list
    f.Button1->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.text, "Дата не должна быть больше 28");
    EXPECT_EQ(f.Edit_Den->text(), QStringLiteral("28"));
    f.Button1->click();
    EXPECT_EQ(Den, 28);
    EXPECT_EQ(Mesyaz, 2);
    EXPECT_EQ(f.result(), QDialog::Accepted);

    TForm_Date g;
    g.Edit_Den->setText("31");
    emit g.ComboBox_Mes->activated(3);
    // Typing after the pick cancels it: April would refuse day 31, yet the click stores 31 and
    // month 1.
    emit g.ComboBox_Mes->lineEdit()->textEdited(QStringLiteral("апр"));
    g.Button1->click();
    EXPECT_EQ(Den, 31);
    EXPECT_EQ(Mesyaz, 1);
}

}  // namespace

namespace {

void pressKey(QWidget* w, Qt::Key k) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
    // sendEvent delivers at once, so the effect of the key can be checked on the next line without
    // an event loop.
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

TEST_F(DateWindowTest, EnterPressesOkAndEscapeDoesNotClose) {
    TForm_Date f;
    f.show();
    f.Edit_Den->setText("5");
    f.Edit_Den->setFocus();
    pressKey(f.Edit_Den, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    // 0 is also the value of QDialog::Rejected, so it is the visibility check above that shows the
    // dialog stayed open.
    EXPECT_EQ(f.result(), 0);
    pressKey(f.Edit_Den, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Den, 5);
    EXPECT_EQ(Mesyaz, 1);
}

TEST_F(DateWindowTest, AMonthTypedInFullAndEnteredCountsAsJanuary) {
    TForm_Date f;
    f.show();
    f.Edit_Den->setText("31");
    f.ComboBox_Mes->setFocus();
    f.ComboBox_Mes->lineEdit()->selectAll();
    // Each letter goes in as a key event carrying its text, so the line edit reports an edit by
    // the user, which setText would not do. The first letter replaces the selected month name.
    for (QChar c : QStringLiteral("февраля")) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(f.ComboBox_Mes->lineEdit(), &e);
    }
    ASSERT_EQ(f.ComboBox_Mes->currentText(), QStringLiteral("февраля"));
    pressKey(f.ComboBox_Mes->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f.SelectedMonth(), 0);
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(Den, 31);
    EXPECT_EQ(Mesyaz, 1);
}

}  // namespace
