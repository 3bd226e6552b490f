// The reports on the trains and on the maintenance work, built from trains placed in the list
// of the built-in line.
#include <gtest/gtest.h>

#include <memory>

#include "console/spravka.h"
#include "core/text.h"
#include "support/generated_line.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/layout.h"
#include "platform/messages.h"
#include "traffic/ochered.h"
#include "core/poezd.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

// Runs the report builders without a window. They return caption, lines and size as plain data and
// take the available height, 1080 here, as their argument.
class Reports : public test::GeneratedLineTest {
protected:
    void SetUp() override { LoadLine("builtin"); }
    void TearDown() override {
        ResetTraffic();
        test::GeneratedLineTest::TearDown();
    }
    // Adds a train to the shared list with fixed weight and length; the length 7000 is printed as
    // 50. The number 0 leaves the number text unset, and the reports then print dashes in its
    // place.
    TRec_Poezd& train(uint8_t kind, uint16_t number, uint8_t from = 41, uint8_t to = 52) {
        TRec_Poezd& p = *Poezd.Dobav();
        p.f_vid = kind;
        p.f_nomer = number;
        if (number) p.f_nomer_str = std::to_string(number);
        p.f_ves = 3500;
        p.f_dlina = 7000;
        p.f_st_form = from;
        p.f_st_nazn = to;
        return p;
    }
};

TEST_F(Reports, EmptyModelGivesTheFrameAndZero) {
    const ReportText r = reportTrains(1080);
    EXPECT_EQ(r.caption, "Справка по составам");
    EXPECT_EQ(r.width, 558);
    const std::vector<std::string> want = {" НОМЕР   ВЕС   ДЛИНА   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ",
                                           " " + std::string(59, '-'), " --------------------",
                                           " ====================", " Всего на участке: 0"};
    EXPECT_EQ(r.lines, want);
    // The height is 17 per row plus 10, with one row more than there are lines: five lines give 6
    // * 17 + 10 = 112.
    EXPECT_EQ(r.height, 6 * 17 + 10);
    EXPECT_FALSE(r.scrollBar);
    const ReportText m = reportMaintenance(1080);
    EXPECT_EQ(m.caption, "Справка о хоз. работе");
    EXPECT_EQ(m.lines.back(), " Всего на участке: 0");
    EXPECT_EQ(m.height, 4 * 17 + 10);
}

TEST_F(Reports, TrainsAreGroupedEvenThenOddInNumberOrder) {
    train(1, 2001);
    train(1, 0);
    train(2, 102);
    train(5, 4);    // shunting: not listed
    train(18, 6);   // a consist without locomotive other than 17: not listed
    train(241, 8);  // departed copy
    train(17, 0);
    const ReportText r = reportTrains(1080);
    const std::string from = padRight(NazvStanzPadezh(41, 0), 18) + " " + NazvStanzPadezh(52, 0);
    // Cuts off the heading with its rule and the closing rule with the total, which leaves the
    // train lines and the separator between the groups.
    const std::vector<std::string> body(r.lines.begin() + 2, r.lines.end() - 2);
    // Trains without a number count as even and come first, then 102, then the odd 2001 below the
    // separator. Of the seven trains placed, four are listed.
    const std::vector<std::string> want = {
        " ----   3500      50   " + from, " ----   3500      50   " + from,
        "  102   3500      50   " + from, " --------------------", " 2001   3500      50   " + from};
    EXPECT_EQ(body, want);
    EXPECT_EQ(r.lines.back(), " Всего на участке: 4");
    EXPECT_EQ(r.height, 10 * 17 + 10);
}

TEST_F(Reports, ManyTrainsGetAScrollBar) {
    for (int i = 0; i < 80; ++i) train(1, uint16_t(2000 + i));
    const ReportText r = reportTrains(1080);
    EXPECT_TRUE(r.scrollBar);
    // The height is capped: 1080 / 17 is 63, less 3 gives 60 rows, so 60 * 17 + 10 = 1030. The
    // scroll bar adds 18 to the width.
    EXPECT_EQ(r.height, (1080 / 17 - 3) * 17 + 10);
    EXPECT_EQ(r.width, 558 + 18);
}

TEST_F(Reports, MaintenanceWorkPointsInKilometresAndPickets) {
    TRec_Poezd& p = train(6, 0, 41, 44);
    p.f_hoz_rab = std::make_unique<TRec_Poezd_Hoz_Rab>();
    // The place plus one splits into kilometre and picket: 129 gives 130, so 13 km 0 pk, and 300
    // gives 301, so 30 km 1 pk. Points 1 and 3 are filled, and the second gets a line of its own
    // under the first.
    p.f_hoz_rab->f_mesto1 = 129;
    p.f_hoz_rab->f_vrem1 = 40;
    p.f_hoz_rab->f_mesto3 = 300;
    p.f_hoz_rab->f_vrem3 = 120;
    // f_hoz_rab stays null for this train, so it is listed without place and time but still counts
    // in the total.
    train(6, 0, 52, 50);  // no work points
    const ReportText r = reportMaintenance(1080);
    const std::string h = " ----    " + padRight(NazvStanzPadezh(41, 0), 18) + " " +
                          padRight(NazvStanzPadezh(44, 0), 18);
    const std::string h2 = " ----    " + padRight(NazvStanzPadezh(52, 0), 18) + " " +
                           padRight(NazvStanzPadezh(50, 0), 18);
    const std::vector<std::string> want = {
        " НОМЕР   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ     МЕСТО         ВРЕМЯ",
        " " + std::string(66, '-'),
        padRight(h, 47) + "13 км 0 пк   40 мин",
        std::string(47, ' ') + "30 км 1 пк  120 мин",
        " " + std::string(66, '-'),
        h2,
        " ===================",
        " Всего на участке: 2"};
    EXPECT_EQ(r.lines, want);
    EXPECT_EQ(r.height, (1 + 3 + 2 + 3) * 17 + 10);
}

// The first queue of a page above 0 and the first plan record's number and time.
struct QueueCase {
    TOchered_Form* queue = nullptr;
    uint16_t planned = 0;  // a train number of the plan
    uint16_t hhmm = 0;     // its time
};

// Returns a null queue when none has a page and the wanted direction, so callers must check it. An
// approach queue is one whose f_napr is not 0. In a plan record the time stands first and the
// train number right after it.
QueueCase firstReportedQueue(bool approach) {
    QueueCase c;
    for (TOchered_Form& q : Ochered_Form)
        if (q.f_stranica > 0 && (q.f_napr != 0) == approach) {
            c.queue = &q;
            break;
        }
    c.planned = Mas_Chisel[Nach_Data_Plan_Form + 1];
    c.hhmm = Mas_Chisel[Nach_Data_Plan_Form];
    return c;
}

TEST_F(Reports, ApproachLinesByDueTimeDateAndLateness) {
    QueueCase c = firstReportedQueue(true);
    ASSERT_NE(c.queue, nullptr);
    // The queues are emptied so that the report can hold only the records added below. The chosen
    // pointer stays good, since clearing a queue does not move it in the array.
    for (TOchered_Form& q : Ochered_Form) q.Clear();
    auto add = [&](uint16_t number, uint16_t due) {
        TRec_Poezd_Ochered& r = c.queue->Add();
        r.f_nomer = number;
        r.f_vrem_do = due;
        r.f_ves = 3000;
        r.f_dlina = 7000;
        r.f_st_form = 41;
        r.f_st_nazn = 52;
    };
    // The planned train expected 65 minutes after its time; one not in the plan; one too late to list.
    const int plan = c.hhmm / 100 * 60 + c.hhmm % 100;
    const int now = (plan + 65 - 2 + 1440) % 1440;
    Chas = static_cast<uint8_t>(now / 60);
    Minuta = static_cast<uint8_t>(now % 60);
    add(c.planned, 2);
    // 180 minutes ahead is the last value still listed; 181 is just past the limit.
    add(9999, 180);
    add(9998, 181);
    const ReportText r = reportApproaches(1080);
    EXPECT_EQ(r.caption, "Справка по подходам");
    std::vector<std::string> records;
    // The prefix 999 matches 9998 too, so a train listed in spite of the limit would make three
    // records and fail the count.
    for (const std::string& l : r.lines)
        if (l.rfind(" " + DopolnStr(std::to_string(c.planned), " ", 4), 0) == 0 || l.rfind(" 999", 0) == 0)
            records.push_back(l);
    ASSERT_EQ(records.size(), 2u) << r.lines.size();
    // 65 minutes of lateness read as 01-05. Train 9999 has no plan time to be late against, so its
    // line ends in the word for that instead.
    EXPECT_NE(records[0].find("   01-05"), std::string::npos) << records[0];
    const std::string negative = "   НЕГР.";
    EXPECT_EQ(records[1].substr(records[1].size() - negative.size()), negative);
    EXPECT_FALSE(r.scrollBar);
}

TEST_F(Reports, ApproachDueAfterMidnightShowsTheNextDay) {
    QueueCase c = firstReportedQueue(true);
    ASSERT_NE(c.queue, nullptr);
    for (TOchered_Form& q : Ochered_Form) q.Clear();
    TRec_Poezd_Ochered& z = c.queue->Add();
    z.f_nomer = 9999;
    z.f_vrem_do = 80;
    // At 23:00 on 31 December, 80 minutes ahead lies past midnight, so day, month and year all
    // roll over and the line must show 01.01.
    Chas = 23;
    Minuta = 0;
    Den = 31;
    Mesyaz = 12;
    const ReportText r = reportApproaches(1080);
    bool found = false;
    for (const std::string& l : r.lines)
        if (l.rfind(" 9999", 0) == 0) {
            found = true;
            EXPECT_NE(l.find("01.01  00-22"), std::string::npos) << l;
        }
    EXPECT_TRUE(found);
}

TEST_F(Reports, CalendarsOfTheEvenPassengerTrainsAtSurgut) {
    const ReportText r = reportCalendars(1080);
    EXPECT_EQ(r.caption, "Графики курсирования четных пассажирских поездов по ст. Сургут");
    EXPECT_EQ(r.width, 963);
    EXPECT_TRUE(r.scrollBar);
    EXPECT_EQ(r.lines.front(), "");
    EXPECT_EQ(r.lines.back(), " Всего поездов: 2");
    EXPECT_EQ(r.lines[1].rfind(" поезд №102  ", 0), 0u) << r.lines[1];
    EXPECT_EQ(r.lines[3], " мес\\день  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31");
    // A day takes three columns, as in the heading line above, so January is 31 marks in a row.
    EXPECT_EQ(r.lines[5], " январь   " + [] {
        std::string s;
        for (int d = 0; d < 31; ++d) s += "  Х";
        return s;
    }());
    // February has 28 marks here. Only the length is compared, in bytes on both sides, so the
    // Cyrillic letters do not upset it.
    EXPECT_EQ(r.lines[6].size(), std::string(" февраль  ").size() + 28 * std::string("  Х").size());
}

TEST_F(Reports, PlanCheckWarnsOfTrainsOfOneThreadFormedOnOneDay) {
    platform::setMessages(&msgs);
    msgs.clear();
    checkCalendarPlan();
    EXPECT_TRUE(msgs.shown.empty());  // 102 and 104 run on threads of their own
    // 104 becomes a further number of 102's thread: both are formed every day.
    size_t i = Nach_Data_Graf_Pass_Ch;
    while (Mas_Chisel[i] != 102) ++i;
    // The search above has no end test and relies on 102 being in the passenger block of the
    // built-in line. The cell after it now holds 104, so both trains share one thread and already
    // collide on 1 January.
    Mas_Chisel[i + 1] = 104;
    checkCalendarPlan();
    platform::setMessages(nullptr);
    ASSERT_EQ(msgs.shown.size(), 1u);  // the first day only
    EXPECT_EQ(msgs.last().box.caption, "Ошибка!");
    EXPECT_EQ(msgs.last().box.text,
              "Ошибка в блоке [Data_Plan_Form]\r\nформирование в один день (1 января)\r\nу поездов №102 и №104");
}

TEST_F(Reports, CalendarsListNothingOnOtherVariants) {
    // The line stays loaded; this value alone empties the list, while the closing rule and the
    // total remain.
    Var_Dannyh = 0;
    const ReportText r = reportCalendars(1080);
    const std::vector<std::string> want = {"", " =================", " Всего поездов: 0"};
    EXPECT_EQ(r.lines, want);
}

}  // namespace
}  // namespace dnc
