// The maintenance train order on the built-in line: every check answers in its order, the plan
// holds what was entered, and the formation gets the trolley.
#include <gtest/gtest.h>

#include "console/hoz_poezd.h"
#include "core/layout.h"
#include "support/generated_line.h"
#include "core/poezd.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

// Rows of the two lists on the built-in line.
constexpr int kForm52 = 0, kForm41 = 1;
// These are row indexes into the forming and destination lists, not station codes: station 41 is
// row 1 of the first list and row 11, the last, of the second. ListsOfTheBuiltinLine pins them, so
// a change in list order shows up there first.
constexpr int kDest52 = 0, kDest41 = 11, kDest48 = 4;

// Takes list rows for f and d, and three parallel arrays in which index i is one work row:
// kilometre, picket and minutes. An empty string leaves a field unfilled. The wagons field is not
// set here, so a test that needs it assigns it afterwards.
MaintenanceEntries Entries(int f, int d, std::array<const char*, 3> km, std::array<const char*, 3> pk,
                           std::array<const char*, 3> min) {
    MaintenanceEntries e;
    e.forming = f;
    e.destination = d;
    for (size_t i = 0; i < 3; ++i) {
        e.km[i] = km[i];
        e.pk[i] = pk[i];
        e.min[i] = min[i];
    }
    return e;
}

using MaintenanceOrderTest = test::BuiltinLineTest;

TEST_F(MaintenanceOrderTest, ListsOfTheBuiltinLine) {
    EXPECT_EQ(MaintenanceFormingStations(), (std::vector<uint8_t>{52, 41}));
    std::vector<uint8_t> d = MaintenanceDestinations();
    // Fatal on a wrong size, because d[kDest41] below reads element 11.
    ASSERT_EQ(d.size(), 12u);
    EXPECT_EQ(d[kDest52], 52);
    EXPECT_EQ(d[kDest48], 48);
    EXPECT_EQ(d[kDest41], 41);
}

// Each entry carries a fault in one of the order's fields, and the exact text shows which check
// answered. Entries with two faults pin the sequence of the checks.
TEST_F(MaintenanceOrderTest, EachCheckInItsOrder) {
    struct Case {
        MaintenanceEntries e;
        const char* error;
    };
    // Fills only the first work row, on the run from 52 to 41, so a single field can be varied
    // while the rest stays acceptable.
    auto row1 = [](const char* km, const char* pk, const char* min) {
        return Entries(kForm52, kDest41, {km, "", ""}, {pk, "", ""}, {min, "", ""});
    };
    // 905/3/15 alone is accepted in PlanOfTheAcceptedRows, so the letter in wagons is the only
    // reason for the refusal.
    MaintenanceEntries with_wagons = row1("905", "3", "15");
    with_wagons.wagons = "1a";
    MaintenanceEntries no_form = row1("905", "3", "15");
    // -1 means no row is chosen in a list. With both unset, the expected text names the forming
    // station, which proves it is checked before the destination.
    no_form.forming = -1;
    no_form.destination = -1;
    MaintenanceEntries no_dest = row1("905", "3", "15");
    no_dest.destination = -1;
    // Work points must follow the direction of travel: from 52 to 41 the kilometres fall, so 900
    // then 905 is refused, and from 41 to 52 they rise, so 905 then 900 is refused. Two equal
    // points are refused as well. Rows must be filled without a gap: a third row after an empty
    // second one counts as a missing kilometre. A picket of 0 is answered as not given, ahead of
    // the kilometre's range check.
    const Case cases[] = {
        {no_form, "Не выбрана станция формирования"},
        {no_dest, "Не выбрана станция назначения"},
        {Entries(kForm52, kDest52, {"905", "", ""}, {"3", "", ""}, {"15", "", ""}), "Указана одна и та же станция"},
        {row1("9 05", "3", "15"), "Нецифровое значение"},
        {row1("905", "3", "1x"), "Нецифровое значение"},
        {with_wagons, "Нецифровое значение"},
        {row1("", "3", "15"), "Не указан километр"},
        {Entries(kForm52, kDest41, {"905", "", "900"}, {"3", "", "1"}, {"15", "", "15"}), "Не указан километр"},
        {Entries(kForm52, kDest41, {"905", "", ""}, {"3", "2", ""}, {"15", "", ""}), "Не указан километр"},
        {row1("905", "3", ""), "Не указано время работы"},
        {row1("905", "3", "9"), "Время работы меньше 10 минут"},
        {row1("905", "3", "241"), "Время работы больше 4-х часов"},
        {row1("905", "11", "15"), "Пикет больше 10"},
        {row1("905", "", "15"), "Не указан пикет"},
        {row1("950", "3", "15"), "Неправильно указан километр в 1-й строке"},
        {row1("600", "3", "15"), "Неправильно указан километр в 1-й строке"},
        {Entries(kForm52, kDest41, {"905", "600", ""}, {"3", "1", ""}, {"15", "15", ""}),
         "Неправильно указан километр во 2-й строке"},
        {Entries(kForm52, kDest41, {"905", "900", "950"}, {"3", "1", "1"}, {"15", "15", "15"}),
         "Неправильно указан километр в 3-й строке"},
        {Entries(kForm52, kDest41, {"905", "905", ""}, {"3", "3", ""}, {"15", "15", ""}),
         "Непоследовательно указаны километры (пикеты) в 1-й и 2-й строках"},
        {Entries(kForm52, kDest41, {"900", "905", ""}, {"3", "3", ""}, {"15", "15", ""}),
         "Непоследовательно указаны километры (пикеты) в 1-й и 2-й строках"},
        {Entries(kForm41, kDest52, {"905", "900", ""}, {"3", "3", ""}, {"15", "15", ""}),
         "Непоследовательно указаны километры (пикеты) в 1-й и 2-й строках"},
        {Entries(kForm52, kDest41, {"905", "900", "901"}, {"3", "3", "3"}, {"15", "15", "15"}),
         "Непоследовательно указаны километры (пикеты) во 2-й и 3-й строках"},
        // Where two checks fail, the earlier one answers.
        {row1("905", "11", "5"), "Время работы меньше 10 минут"},
        {row1("950", "0", "15"), "Не указан пикет"},
        // A typo of twenty digits is answered by its field's own check.
        {row1("905", "3", "99999999999999999999"), "Время работы больше 4-х часов"},
        {row1("99999999999999999999", "3", "15"), "Неправильно указан километр в 1-й строке"},
        {row1("905", "99999999999999999999", "15"), "Пикет больше 10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckMaintenanceOrder(c.e).error, c.error)
            << c.e.km[0] << "/" << c.e.pk[0] << "/" << c.e.min[0];
}

// Both ends of each range are inclusive: pickets 1 to 10, minutes 10 to 240. Blanks around a
// number are tolerated, unlike the blank inside "9 05", which is refused as non-numeric.
TEST_F(MaintenanceOrderTest, AcceptedBounds) {
    for (const char* pk : {"1", "10", " 10 "})
        EXPECT_EQ(CheckMaintenanceOrder(Entries(kForm52, kDest41, {"905", "", ""}, {pk, "", ""}, {"15", "", ""})).error, "");
    for (const char* min : {"10", "240"})
        EXPECT_EQ(CheckMaintenanceOrder(Entries(kForm52, kDest41, {"905", "", ""}, {"3", "", ""}, {min, "", ""})).error, "");
}

// A place is stored as one number, km * 10 + picket - 1, so 905/3 becomes 9052. Unfilled rows
// leave both place and time at 0.
TEST_F(MaintenanceOrderTest, PlanOfTheAcceptedRows) {
    MaintenanceOrder o = CheckMaintenanceOrder(Entries(kForm52, kDest41, {"905", "", ""}, {"3", "", ""}, {"15", "", ""}));
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.forming, 52);
    EXPECT_EQ(o.destination, 41);
    EXPECT_EQ(o.plan.f_kod_stanz, 41);
    EXPECT_EQ(o.plan.f_mesto1, 905 * 10 + 3 - 1);
    EXPECT_EQ(o.plan.f_vrem1, 15);
    EXPECT_EQ(o.plan.f_mesto2, 0);
    EXPECT_EQ(o.plan.f_vrem2, 0);
    EXPECT_EQ(o.plan.f_mesto3, 0);
    EXPECT_EQ(o.plan.f_vrem3, 0);

    // From Сургут the work points rise towards Нижневартовск-I.
    o = CheckMaintenanceOrder(Entries(kForm41, kDest52, {"700", "800", "905"}, {"1", "10", "4"}, {"10", "240", "30"}));
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.plan.f_kod_stanz, 52);
    // Picket 1 adds nothing, so 700/1 gives 7000, and picket 10 stays within its kilometre: 800/10
    // gives 8009, one below 801/1.
    EXPECT_EQ(o.plan.f_mesto1, 7000);
    EXPECT_EQ(o.plan.f_mesto2, 8009);
    EXPECT_EQ(o.plan.f_mesto3, 9053);
    EXPECT_EQ(o.plan.f_vrem2, 240);
}

TEST_F(MaintenanceOrderTest, OkShowsTheRefusalOrFormsTheTrolley) {
    // The hide callback records how many boxes were already shown when it ran, which turns the
    // order of hiding and speaking into a number that can be checked.
    int hidden = 0;
    size_t boxes_when_hidden = 0;
    auto hide = [&] {
        ++hidden;
        boxes_when_hidden = msgs.shown.size();
    };
    // A refusal shows one error box, leaves the dialog open by not calling hide, and forms no
    // train.
    EXPECT_EQ(Button_OkClick(Entries(kForm52, kDest41, {"905", "", ""}, {"11", "", ""}, {"15", "", ""}), hide),
              MaintenanceResult::Refused);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка!");
    EXPECT_EQ(msgs.last().box.text, "Пикет больше 10");
    EXPECT_EQ(msgs.last().box.icon, platform::BoxIcon::Error);
    EXPECT_EQ(msgs.last().box.modality, platform::BoxModality::System);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(Poezd.Count(), 0);

    // Drops the refusal's box; otherwise boxes_when_hidden would be 1 even with the right order.
    msgs.clear();
    EXPECT_EQ(Button_OkClick(Entries(kForm52, kDest41, {"905", "880", "760"}, {"3", "10", "1"}, {"15", "240", "10"}),
                             hide),
              MaintenanceResult::Formed);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(boxes_when_hidden, 0u) << "the dialog is away before the formation speaks";
    // Fatal, since GetItem(0) needs a formed train; the check on f_hoz_rab below likewise guards
    // the dereferences after it.
    ASSERT_EQ(Poezd.Count(), 1);
    const TRec_Poezd& p = Poezd.GetItem(0);
    EXPECT_EQ(p.f_vid, Kody_Vid_Poezd::Maintenance);
    EXPECT_EQ(p.f_kateg, Kody_Kateg_Poezd::MotorTrolley);
    EXPECT_EQ(p.f_st_form, 52);
    EXPECT_EQ(p.f_st_nazn, 41);
    ASSERT_TRUE(p.f_hoz_rab);
    EXPECT_EQ(p.f_hoz_rab->f_kod_stanz, 41);
    // The plan reaches the train in the same place encoding: 905/3, 880/10 and 760/1 become 9052,
    // 8809 and 7600.
    EXPECT_EQ(p.f_hoz_rab->f_mesto1, 9052);
    EXPECT_EQ(p.f_hoz_rab->f_mesto2, 8809);
    EXPECT_EQ(p.f_hoz_rab->f_mesto3, 7600);
    EXPECT_EQ(p.f_hoz_rab->f_vrem2, 240);
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(msgs.last().box.caption, "Сообщение");
}

// Starts from the generated-line fixture because this test loads the "demo" line instead of the
// built-in one.
class MaintenanceOrderDemo : public test::GeneratedLineTest {};

TEST_F(MaintenanceOrderDemo, OtherVariantsHaveNoFormingStation) {
    LoadLine("demo");
    // Routes message boxes into msgs so the refusal text can be read; the call with nullptr at the
    // end undoes it.
    platform::setMessages(&msgs);
    EXPECT_TRUE(MaintenanceFormingStations().empty());
    EXPECT_FALSE(MaintenanceDestinations().empty());
    // Row 0 does not exist in an empty forming list, so it is answered like no choice at all. The
    // null hide callback is enough here because a refusal does not call it.
    EXPECT_EQ(Button_OkClick(Entries(0, 1, {"5", "", ""}, {"3", "", ""}, {"15", "", ""}), nullptr),
              MaintenanceResult::Refused);
    EXPECT_EQ(msgs.last().box.text, "Не выбрана станция формирования");
    platform::setMessages(nullptr);
}

}  // namespace
}  // namespace dnc
