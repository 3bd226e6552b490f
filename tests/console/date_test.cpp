/*
 * Runs the OK handler of the date dialog without a window, over a table of typed days and month
 * numbers. Each row gives the day text and month, then the expected return value, rewritten field,
 * warning and stored date. The date lives in the globals Den and Mesyaz, which are set to a known
 * value before each row, and warnings are collected by a scripted message sink.
 */
#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "console/date.h"
#include "core/clock.h"
#include "core/program.h"
#include "platform/messages.h"

using namespace dnc;

namespace {

class DateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        // 7 is not an expected result in any row of the table, so a 7 left afterwards means the
        // handler did not write.
        Den = 7;
        Mesyaz = 7;
        platform::setMessages(&msgs);
    }
    void TearDown() override {
        // The sink is a member of the fixture, so the global pointer is cleared before the member
        // is destroyed.
        platform::setMessages(nullptr);
        ResetModel();
    }
    platform::ScriptedMessages msgs;
};

struct Case {
    const char* den;
    // Counted from 1; 0 stands for no month picked and is stored as January, as in the row "31", 0
    // giving 31 and 1.
    int mes;
    bool closes;
    const char* field;   // the day field afterwards
    const char* text;    // the warning, or "" for none
    int Den, Mesyaz;     // when it closes
};

TEST_F(DateTest, Inputs) {
    const Case cases[] = {
        {"31", 2, false, "28", "Дата не должна быть больше 28", 0, 0},
        {"28", 2, true, "28", "", 28, 2},
        {"31", 4, false, "30", "Дата не должна быть больше 30", 0, 0},
        {"31", 5, true, "31", "", 31, 5},
        {"31", 0, true, "31", "", 31, 1},
        {"1a", 3, false, "1", "Введено нецифровое значение в настройках", 0, 0},
        {"-5", 3, false, "1", "Введено нецифровое значение в настройках", 0, 0},
        {" 5", 3, false, "1", "Введено нецифровое значение в настройках", 0, 0},
        {"", 0, true, "1", "", 1, 1},
        {"000", 0, true, "1", "", 1, 1},
        {"0012", 12, true, "0012", "", 12, 12},
        {"99999999999999999999", 1, false, "31", "Дата не должна быть больше 31", 0, 0},
    };
    for (const Case& c : cases) {
        msgs.clear();
        Den = 7;
        Mesyaz = 7;
        // The handler edits this string in place: "31" with month 2 comes back as "28" and the
        // dialog stays open, while "0012" is accepted as 12 with its zeros kept.
        std::string f = c.den;
        EXPECT_EQ(TForm_Date_Button1Click(f, c.mes), c.closes) << c.den;
        EXPECT_EQ(f, c.field) << c.den;
        if (*c.text) {
            // Stops the test when the count is wrong, since the checks below read the last
            // message.
            ASSERT_EQ(msgs.shown.size(), 1u) << c.den;
            EXPECT_EQ(msgs.last().box.caption, "Предупреждение");
            EXPECT_EQ(msgs.last().box.text, c.text);
            EXPECT_EQ(msgs.last().box.icon, platform::BoxIcon::Warning);
            EXPECT_EQ(msgs.last().box.modality, platform::BoxModality::System);
        } else {
            EXPECT_TRUE(msgs.shown.empty()) << c.den;
        }
        if (c.closes) {
            EXPECT_EQ(Den, c.Den) << c.den;
            EXPECT_EQ(Mesyaz, c.Mesyaz) << c.den;
        } else {
            EXPECT_EQ(Den, 7) << c.den;
        }
    }
}

}  // namespace
