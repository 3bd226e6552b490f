// Timetable times and stop lengths from the threads of the built-in line.
#include "traffic/plan_form.h"

#include <gtest/gtest.h>

#include "core/clock.h"
#include "platform/system.h"
#include "support/builtin_traffic.h"

namespace dnc {
namespace {

class TimetableTimes : public test::BuiltinTrafficTest {
protected:
    void At(uint8_t h, uint8_t m) {
        Chas = h;
        Minuta = m;
    }
};

TEST_F(TimetableTimes, APassingTrainHasNoStopButADepartureTime) {
    At(16, 0);
    // 103 passes 53 at 16:22 without stopping.
    EXPECT_EQ(VichVremStoyanki(53, 2, 103, 0), 0);
    EXPECT_EQ(VichVremStoyanki(53, 2, 103, 2), 22);
    EXPECT_EQ(VichVremStoyanki(53, 2, 103, 4), 22);
    EXPECT_EQ(VichVremStoyanki(53, 2, 103, 1), 16 * 60 + 22);
    EXPECT_EQ(VichVremStoyanki(53, 2, 103, 3), 22);
    // The minutes fold into -1260..180: at 23:00 the 16:22 departure lies 398 minutes back.
    At(23, 0);
    EXPECT_EQ(VichVremStoyanki(53, 2, 103, 2), -398);
    At(13, 30);  // 172 minutes ahead: still ahead
    EXPECT_EQ(VichVremStoyanki(53, 2, 103, 6), 172);
    At(13, 20);  // 182 ahead folds to yesterday's
    EXPECT_EQ(VichVremStoyanki(53, 2, 103, 6), 182 - 1440);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(TimetableTimes, AStoppingPassengerTrainStaysAtLeastTheStationMinimum) {
    // 102 stops at 46 from 7:14 to 7:16; 46's passenger minimum is 2 minutes.
    At(7, 10);
    EXPECT_EQ(VichVremStoyanki(46, 2, 102, 0), 6);
    At(7, 15);  // 1 minute left is below the minimum of 2: 2 + R(1)
    EXPECT_EQ(VichVremStoyanki(46, 2, 102, 0), 2);
    EXPECT_EQ(VichVremStoyanki(46, 2, 102, 5), 2);
    // The thread ends at 52 before reaching 53.
    EXPECT_EQ(VichVremStoyanki(53, 2, 102, 2), 0);
}

TEST_F(TimetableTimes, APassengerTrainWithoutAThreadIsADataError) {
    EXPECT_EQ(VichVremStoyanki(46, 2, 105, 0), 0);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка данных");
    EXPECT_EQ(msgs.last().box.text,
              "При вычислении времени стоянки/прибытия/проследования\r\nу поезда 105 не указано время "
              "по Ульт-Ягуну");
}

TEST_F(TimetableTimes, FreightAndLocomotiveStops) {
    // A freight train without a number, or formed here, stands 2 to 3 minutes' worth: 120 + R(60).
    platform::SeedRandom(1);
    const int32_t v = VichVremStoyanki(46, 1, 0, 0);
    EXPECT_GE(v, 120);
    EXPECT_LT(v, 180);
    EXPECT_EQ(VichVremStoyanki(47, 1, 0, 0), 0);  // no freight minimum at 47
    const int32_t r = VichVremStoyanki(46, 4, 0, 0);
    EXPECT_GE(r, 2);
    EXPECT_LT(r, 6);
    EXPECT_EQ(VichVremStoyanki(46, 5, 0, 0), 0);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

}  // namespace
}  // namespace dnc
