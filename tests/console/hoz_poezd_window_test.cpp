/*
 * Drives the maintenance train dialog TForm_Hoz_poezd as a user would, by filling its fields and
 * clicking its buttons, and checks the widgets, the message boxes and the train list Poezd. The
 * tests build the form, call FormCreate and only then touch the controls. A refused order leaves
 * the dialog open with its entries, while an accepted one puts a train into Poezd, hides the
 * dialog and empties it. The last test goes on with test::Ticks and follows such a train through
 * its messages up to the first work stop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>

#include "console/form1_window.h"
#include "console/hoz_poezd_window.h"
#include "core/layout.h"
#include "support/generated_line.h"
#include "core/poezd.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

// Sends one key press per byte, so that the text goes through the edit's keyboard input and its
// limits instead of being put in with setText. Each QChar is built from a single char, hence the
// text has to be ASCII.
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

using MaintenanceWindowTest = test::BuiltinLineTest;

TEST_F(MaintenanceWindowTest, ControlsAndLists) {
    TForm_Hoz_poezd f;
    f.FormCreate();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Сформировать"));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(f.ComboBox_Stanz_form->count(), 2);
    EXPECT_EQ(f.ComboBox_Stanz_form->itemText(0), QStringLiteral("Нижневартовск-I"));
    EXPECT_EQ(f.ComboBox_Stanz_form->itemText(1), QStringLiteral("Сургут"));
    EXPECT_EQ(f.ComboBox_Stanz_nazn->count(), 12);
    // -1 is Qt's index for no selection: the dialog offers no default station, so an immediate OK
    // is refused.
    EXPECT_EQ(f.ComboBox_Stanz_form->currentIndex(), -1);
    EXPECT_TRUE(f.RadioButton_Drez->isChecked());
    EXPECT_TRUE(f.RadioButton_Drez->isEnabled());
    EXPECT_FALSE(f.Edit_Wagons->isEnabled());
    EXPECT_FALSE(f.Edit_Platforms->isEnabled());
    EXPECT_EQ(f.Button_Ok->text(), QStringLiteral("ОК"));
    EXPECT_EQ(f.Button_Close->text(), QStringLiteral("Закрыть"));
}

TEST_F(MaintenanceWindowTest, EditsTakeOnlyTheDigitsTheirFieldsHold) {
    TForm_Hoz_poezd f;
    f.FormCreate();
    f.show();
    // More digits than fit are typed on purpose. The surplus at the end is dropped, so five, two
    // and three digits remain.
    Type(f.Edit_km[0], "12345678901234567890");
    Type(f.Edit_pk[0], "12345");
    Type(f.Edit_min[0], "12345");
    EXPECT_EQ(f.Edit_km[0]->text(), QStringLiteral("12345"));
    EXPECT_EQ(f.Edit_pk[0]->text(), QStringLiteral("12"));
    EXPECT_EQ(f.Edit_min[0]->text(), QStringLiteral("123"));
}

TEST_F(MaintenanceWindowTest, RefusalKeepsTheDialogAndAnOrderEmptiesIt) {
    TForm1 main;
    // An accepted order shows the main window through this global, so it must point to a live form
    // before the click.
    Form1 = &main;
    TForm_Hoz_poezd f;
    f.FormCreate();
    f.show();
    f.Button_Ok->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.text, "Не выбрана станция формирования");
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(main.isVisible());

    f.ComboBox_Stanz_form->setCurrentIndex(0);
    f.ComboBox_Stanz_nazn->setCurrentIndex(11);
    // Picket 11 is just past the limit of 10, while the rest of the order is valid, so the message
    // can only be about the picket.
    f.Edit_km[0]->setText("905");
    f.Edit_pk[0]->setText("11");
    f.Edit_min[0]->setText("15");
    f.Button_Ok->click();
    EXPECT_EQ(msgs.last().box.text, "Пикет больше 10");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Edit_pk[0]->text(), QStringLiteral("11"));

    // Only the picket is corrected. The stations, kilometre and minutes are still there from the
    // refused attempt, and the order passes with them.
    f.Edit_pk[0]->setText("3");
    f.Button_Ok->click();
    ASSERT_EQ(Poezd.Count(), 1);
    EXPECT_EQ(Poezd.GetItem(0).f_vid, Kody_Vid_Poezd::Maintenance);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(main.isVisible());  // the main window comes back
    // main is a local object, so the global pointer is dropped before main is destroyed.
    Form1 = nullptr;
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

#include "core/clock.h"
#include "support/route_fixture.h"
#include "support/train_fixture.h"

namespace dnc {
namespace {

class MaintenanceTrainRun : public test::BuiltinTrainTest {};

TEST_F(MaintenanceTrainRun, OrderedFromNizhnevartovskItIsSetOutNumberedAndLeaves) {
    std::vector<std::string> said;
    // Keeps the boxes in the order they open, as "caption: text", because later checks depend on
    // both the order and the caption.
    msgs.whileOpen = [&] {
        const platform::Box& b = msgs.shown.back().box;
        said.push_back(b.caption + ": " + b.text);
    };
    TForm_Hoz_poezd f;
    f.FormCreate();
    f.show();
    f.ComboBox_Stanz_form->setCurrentIndex(0);   // Нижневартовск-I
    f.ComboBox_Stanz_nazn->setCurrentIndex(11);  // Сургут
    // One row per work point: kilometre, picket, minutes.
    const char* rows[3][3] = {{"905", "3", "15"}, {"880", "5", "10"}, {"760", "1", "10"}};
    for (size_t i = 0; i < 3; ++i) {
        f.Edit_km[i]->setText(rows[i][0]);
        f.Edit_pk[i]->setText(rows[i][1]);
        f.Edit_min[i]->setText(rows[i][2]);
    }
    f.Button_Ok->click();
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(Poezd.Count(), 1);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0], "Сообщение: Дрезина сформирована");
    const TRec_Poezd& p = Poezd.GetItem(0);
    EXPECT_EQ(p.f_vid, Kody_Vid_Poezd::Maintenance);
    ASSERT_TRUE(p.f_hoz_rab);
    // A place is kilometre * 10 + picket - 1: 905 km 3 pk gives 9050 + 2 = 9052, and 760 km 1 pk
    // gives 7600.
    EXPECT_EQ(p.f_hoz_rab->f_mesto1, 9052);
    EXPECT_EQ(p.f_hoz_rab->f_mesto2, 8804);
    EXPECT_EQ(p.f_hoz_rab->f_mesto3, 7600);
    // Formed on the south lead, the duty officer of 52 offers to set it out and does so.
    test::Ticks(10 * 420);
    ASSERT_GE(said.size(), 2u);
    // rfind with position 0 matches only at the start of the string. The ending varies with the
    // run, so just the fixed beginning is compared.
    EXPECT_EQ(said[1].rfind("Селектор: Диспетчер, по Нижневартовску-I выставляю дрезину до Сургута на ", 0), 0u)
        << said[1];
    const TRec_Sekziya& s = Sekziya.Rec(Poezd.GetItem(0).f_sek_gol);
    EXPECT_EQ(s.f_kod_stanz, 52);
    EXPECT_GT(s.f_nom_put, 0);
    EXPECT_LT(s.f_nom_put, 100);
    EXPECT_EQ(Poezd.GetItem(0).f_skorost, 0);
    // Asked for its number there, it takes the proposal of its own range, leaves and stops at its
    // first work point.
    test::Ticks(10 * 900);
    ASSERT_EQ(Poezd.Count(), 1);
    // The number has to be odd and within the range, which leaves 5101, 5103, 5105, 5107 and 5109.
    // The test takes whichever was given and builds the expected messages from it.
    const int32_t number = Poezd.GetItem(0).f_nomer;
    EXPECT_GE(number, 5101);
    EXPECT_LE(number, 5109);
    EXPECT_EQ(number % 2, 1);
    EXPECT_EQ(Poezd.GetItem(0).f_nomer_str, std::to_string(number));
    const std::string n = std::to_string(number);
    // Other messages may come between these two, so each is searched for in the whole list by its
    // beginning.
    for (const std::string& want :
         {"Селектор: Диспетчер, " + n + "-й отправился с Нижневартовска-I в ",
          "Рация: Диспетчер! Я, машинист поезда №" + n + ", остановился на 905 км 3 пк для выполнения работы на 15 мин."})
        EXPECT_NE(std::find_if(said.begin(), said.end(), [&](const std::string& t) { return t.rfind(want, 0) == 0; }),
                  said.end())
            << want;
    for (const std::string& t : said) EXPECT_EQ(t.find("Предупреждение"), std::string::npos) << t;
}

}  // namespace
}  // namespace dnc

