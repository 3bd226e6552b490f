#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>

#include "console/hoz_poezd_window.h"
#include "core/layout.h"
#include "support/generated_line.h"
#include "traffic/poezd.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

void Type(QWidget* w, const char* text) {
    for (const char* c = text; *c; ++c) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(*c)));
        QApplication::sendEvent(w, &e);
    }
}

void Press(QWidget* w, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

class MaintenanceWindowTest : public test::GeneratedLineTest {
protected:
    void SetUp() override {
        ResetTraffic();
        Zagruzit("builtin");
        platform::setMessages(&msgs);
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetTraffic();
        test::GeneratedLineTest::TearDown();
    }
};

TEST_F(MaintenanceWindowTest, ControlsAndLists) {
    TForm_Hoz_poezd f;
    f.FormCreate();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Сформировать"));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(f.ComboBox_Stanz_form->count(), 2);
    EXPECT_EQ(f.ComboBox_Stanz_form->itemText(0), QStringLiteral("Нижневартовск-I"));
    EXPECT_EQ(f.ComboBox_Stanz_form->itemText(1), QStringLiteral("Сургут"));
    EXPECT_EQ(f.ComboBox_Stanz_nazn->count(), 12);
    EXPECT_EQ(f.ComboBox_Stanz_form->currentIndex(), -1);
    EXPECT_TRUE(f.RadioButton_Drez->isChecked());
    EXPECT_TRUE(f.RadioButton_Drez->isEnabled());
    EXPECT_FALSE(f.Edit_vagony->isEnabled());
    EXPECT_FALSE(f.Edit_platformy->isEnabled());
    EXPECT_EQ(f.Button_Ok->text(), QStringLiteral("ОК"));
    EXPECT_EQ(f.Button_Close->text(), QStringLiteral("Закрыть"));
}

TEST_F(MaintenanceWindowTest, EditsTakeOnlyTheDigitsTheirFieldsHold) {
    TForm_Hoz_poezd f;
    f.FormCreate();
    f.show();
    Type(f.Edit_km[0], "12345678901234567890");
    Type(f.Edit_pk[0], "12345");
    Type(f.Edit_min[0], "12345");
    EXPECT_EQ(f.Edit_km[0]->text(), QStringLiteral("12345"));
    EXPECT_EQ(f.Edit_pk[0]->text(), QStringLiteral("12"));
    EXPECT_EQ(f.Edit_min[0]->text(), QStringLiteral("123"));
}

TEST_F(MaintenanceWindowTest, RefusalKeepsTheDialogAndAnOrderEmptiesIt) {
    TForm_Hoz_poezd f;
    int main_shown = 0;
    f.GlavnoeOkno = [&] { ++main_shown; };
    f.FormCreate();
    f.show();
    f.Button_Ok->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.text, "Не выбрана станция формирования");
    EXPECT_TRUE(f.isVisible());

    f.ComboBox_Stanz_form->setCurrentIndex(0);
    f.ComboBox_Stanz_nazn->setCurrentIndex(11);
    f.Edit_km[0]->setText("905");
    f.Edit_pk[0]->setText("11");
    f.Edit_min[0]->setText("15");
    f.Button_Ok->click();
    EXPECT_EQ(msgs.last().box.text, "Пикет больше 10");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Edit_pk[0]->text(), QStringLiteral("11"));

    f.Edit_pk[0]->setText("3");
    f.Button_Ok->click();
    ASSERT_EQ(Poezd.Count(), 1);
    EXPECT_EQ(Poezd.GetItem(0).f_vid, Kody_Vid_Poezd::Hoz);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(main_shown, 1);
    EXPECT_EQ(f.Edit_km[0]->text(), QString());
    EXPECT_EQ(f.ComboBox_Stanz_form->currentIndex(), -1);
}

TEST_F(MaintenanceWindowTest, EscAndCloseHide) {
    TForm_Hoz_poezd f;
    f.FormCreate();
    f.show();
    f.Edit_km[0]->setText("905");
    Press(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Edit_km[0]->text(), QStringLiteral("905"));  // kept for the next opening
    f.show();
    f.Button_Close->click();
    EXPECT_FALSE(f.isVisible());
}

}  // namespace
}  // namespace dnc
