/*
 * Opens the four reports in one real window and checks caption, text and closing by Escape.
 * ShowReportWindow takes the report's number and works on the window that Form_Spravka points to,
 * so the fixture sets that pointer after loading the line and clears it before the window is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "console/spravka_window.h"
#include "core/program.h"
#include "support/build_dir.h"
#include "support/generated_line.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

class ReportWindow : public test::GeneratedLineTest {
protected:
    void SetUp() override {
        LoadLine("builtin");
        Form_Spravka = &window;
    }
    void TearDown() override {
        Form_Spravka = nullptr;
        ResetTraffic();
        test::GeneratedLineTest::TearDown();
    }
    TForm_Spravka window;
};

TEST_F(ReportWindow, AltF1ToAltF4ShowTheirReports) {
    ShowReportWindow(1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Справка по составам"));
    const QStringList lines = window.Memo1->toPlainText().split(QLatin1Char('\n'));
    // No trains are placed, so the report is just its frame: heading, rule, two closing rules and
    // the total.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral(" НОМЕР   ВЕС   ДЛИНА   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ"));
    EXPECT_EQ(lines[4], QStringLiteral(" Всего на участке: 0"));
    EXPECT_TRUE(window.Memo1->isReadOnly());
    window.grab().save(QString::fromStdString(test::InBuildFile("report_trains.png")));
    // The window stays open from here on, so each further call must replace both caption and text
    // of the report before it.
    ShowReportWindow(4);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Справка о хоз. работе"));
    EXPECT_TRUE(window.Memo1->toPlainText().endsWith(QStringLiteral(" Всего на участке: 0")));
    ShowReportWindow(3);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Графики курсирования четных пассажирских поездов по ст. Сургут"));
    EXPECT_TRUE(window.Memo1->toPlainText().endsWith(QStringLiteral(" Всего поездов: 2")));
    window.grab().save(QString::fromStdString(test::InBuildFile("report_calendars.png")));
    ShowReportWindow(2);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Справка по подходам"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent returns after the window has handled the key, so its visibility can be checked at
    // once.
    QApplication::sendEvent(&window, &esc);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace dnc
