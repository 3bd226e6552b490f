/*
 * Checks what the trainee sees and what is left on disk when something fails. InternalError writes
 * the state image Potok_Sost to save-err.sav, pauses a running clock and shows a box, while
 * DataError pauses and shows a box but writes nothing. AppError takes the first way when the clock
 * runs and a shorter one when it stands, and GuardEvent turns an exception from an event handler
 * into such a report. The fixture supplies a known image and a fake tick source; the tests then
 * compare the file, the clock's state and the recorded boxes.
 */
#include "core/errors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/clock.h"
#include "core/layout.h"
#include "core/state.h"
#include "platform/files.h"
#include "platform/system.h"
#include "support/model_fixture.h"

namespace dnc {
namespace {

std::string fileText(const char* name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return "<none>";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Ends the text of a report whose dump was written; reports without a dump must not carry it.
const char* const kClosing = "\r\n\r\nДанные записаны в save-err.sav";

class ErrorsTest : public test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::setTicks(&ticks);
        // The length is explicit because the text contains a zero byte; built from a plain C
        // string, the image would end there and lose its last three bytes.
        Potok_Sost = std::string("--------------01\0\x01\xFF", 19);
    }
    // The hooks go before the base teardown. The Dvij step may hold references to locals of a
    // finished test, and ticks is destroyed with the fixture.
    void TearDown() override {
        platform::setWriteFaultHook(nullptr);
        platform::setTicks(nullptr);
        SetTickStep(TickStep::Dvij, nullptr);
        ModelTest::TearDown();
    }
    // Both tick marks start at the present time, so the clock owes no step until a test advances
    // ticks.now.
    void runClock() {
        Timer1_Enabled = true;
        KeypadFirstShown = 1;
        Tick_Nach = Tick_Posl = ticks.now;
    }
    platform::FakeTickSource ticks;
};

TEST_F(ErrorsTest, InternalErrorDumpsStopsClockAndShowsBox) {
    runClock();
    Usk = 7;
    InternalError("п/п VichSkor - секция №0");
    EXPECT_EQ(fileText("save-err.sav"), Potok_Sost);
    EXPECT_FALSE(Timer1_Enabled);
    EXPECT_EQ(Usk, 0);
    EXPECT_EQ(Label_pause, "Пауза");
    ASSERT_EQ(msgs.shown.size(), 1u);
    const platform::Box& b = msgs.last().box;
    EXPECT_FALSE(msgs.last().dialog);
    EXPECT_EQ(b.caption, "Программная ошибка!");
    EXPECT_EQ(b.text, std::string("п/п VichSkor - секция №0") + kClosing);
    EXPECT_EQ(b.icon, platform::BoxIcon::Error);
    EXPECT_EQ(b.buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(b.modality, platform::BoxModality::System);
}

// runClock is not called here. ActionPExecute is a toggle, so a report that used it on a stopped
// clock would start the clock.
TEST_F(ErrorsTest, InternalErrorWhilePausedKeepsClockPaused) {
    InternalError("п/п ProvSvobPer - перегон №0");
    EXPECT_FALSE(Timer1_Enabled);
    EXPECT_EQ(Label_pause, "");  // the pause action was not toggled
    EXPECT_EQ(fileText("save-err.sav"), Potok_Sost);
    ASSERT_EQ(msgs.shown.size(), 1u);
}

// The second error finds the clock already stopped and must still write and show its report. The
// image has not changed in between, so both dumps are equal.
TEST_F(ErrorsTest, TwoErrorsGiveTwoBoxesAndTheSameDump) {
    runClock();
    InternalError("a");
    std::string first = fileText("save-err.sav");
    InternalError("b", ReportForm::Dialog);
    EXPECT_EQ(fileText("save-err.sav"), first);
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[0].box.text, std::string("a") + kClosing);
    EXPECT_TRUE(msgs.shown[1].dialog);
    EXPECT_EQ(msgs.shown[1].box.text, std::string("b") + kClosing);
}

TEST_F(ErrorsTest, OwnCaptionIsKept) {
    InternalError("Повторное замыкание секции №00A1h при поездном движении", ReportForm::Box,
                "Ошибка");
    EXPECT_EQ(msgs.last().box.caption, "Ошибка");
}

// A failed write must leave the earlier file whole, still stop the clock, and replace the usual
// closing line by one that admits the failure.
TEST_F(ErrorsTest, DumpThatCannotBeWrittenIsSaidSo) {
    dir.write("save-err.sav", "old");
    platform::setWriteFaultHook([](size_t) { throw platform::FileError("disk full"); });
    runClock();
    InternalError("x");
    EXPECT_EQ(fileText("save-err.sav"), "old");
    EXPECT_FALSE(Timer1_Enabled);
    EXPECT_EQ(msgs.last().box.text, "x\r\n\r\nНе удалось записать save-err.sav");
}

TEST_F(ErrorsTest, EmptyImageGivesEmptyDump) {
    Potok_Sost.clear();
    InternalError("x");
    EXPECT_EQ(fileText("save-err.sav"), "");
}

TEST_F(ErrorsTest, DataErrorStopsClockWithoutDump) {
    for (const char* cap : {"Ошибка данных", "Ошибка!"}) {
        msgs.clear();
        // Each report stops the clock, so it is started again for every caption; otherwise the
        // check of Timer1_Enabled would prove nothing the second time.
        runClock();
        DataError(cap, "В data.dat у секции 0012h длина равна нулю");
        EXPECT_FALSE(Timer1_Enabled);
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().box.caption, cap);
        EXPECT_EQ(msgs.last().box.text, "В data.dat у секции 0012h длина равна нулю");
        EXPECT_EQ(msgs.last().box.modality, platform::BoxModality::System);
        EXPECT_EQ(msgs.last().box.icon, platform::BoxIcon::Error);
    }
    EXPECT_EQ(fileText("save-err.sav"), "<none>");
    EXPECT_EQ(Osh_Dannyh, 0);
}

TEST_F(ErrorsTest, AppErrorWhileClockRuns) {
    runClock();
    AppError("Range check error");
    EXPECT_EQ(fileText("save-err.sav"), Potok_Sost);
    EXPECT_FALSE(Timer1_Enabled);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Программная ошибка");
    EXPECT_EQ(msgs.last().box.text, std::string("Range check error") + kClosing);
    // Task modality and a caption without the exclamation mark set this report apart from
    // InternalError's.
    EXPECT_EQ(msgs.last().box.modality, platform::BoxModality::Task);
    EXPECT_EQ(Osh_Dannyh, 0);
}

// With the clock stopped the failure is blamed on data.dat: bare text, no dump. Osh_Dannyh is
// raised only in the case where CreatingMainWindow is 1.
TEST_F(ErrorsTest, AppErrorWhileClockStopped) {
    struct Case { uint8_t creating; uint8_t dataError; };
    for (Case c : {Case{0, 0}, Case{1, 1}}) {
        msgs.clear();
        Osh_Dannyh = 0;
        CreatingMainWindow = c.creating;
        AppError("List index out of bounds (3)");
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().box.caption, "Ошибка в data.dat");
        EXPECT_EQ(msgs.last().box.text, "List index out of bounds (3)");
        EXPECT_EQ(msgs.last().box.modality, platform::BoxModality::Task);
        EXPECT_EQ(Osh_Dannyh, c.dataError);
        EXPECT_EQ(fileText("save-err.sav"), "<none>");
    }
}

TEST_F(ErrorsTest, FailureInsideTickIsCaughtAndTheProgramRunsOn) {
    int moves = 0;
    bool fail = true;
    SetTickStep(TickStep::Dvij, [&] {
        ++moves;
        if (fail) Sekziya.GetItem(40);  // an index outside the list
    });
    runClock();
    // A timer step at this setting is four bodies, so a single move shows that the other three
    // were dropped with the failure.
    Usk = 3;
    ticks.now += 120;
    // GuardEvent returns false when the handler threw and true when it ran to its end.
    EXPECT_FALSE(GuardEvent([] { Timer1Timer(); }));
    EXPECT_EQ(moves, 1);  // the step was abandoned at the failure
    EXPECT_FALSE(Timer1_Enabled);
    EXPECT_EQ(Usk, 0);
    EXPECT_EQ(fileText("save-err.sav"), Potok_Sost);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Программная ошибка");
    EXPECT_EQ(msgs.last().box.text,
              std::string("Индекс списка вне допустимого диапазона (40)") + kClosing);

    // a paused clock runs no bodies; resumed, the next timer event runs one
    ticks.now += 500;
    EXPECT_TRUE(GuardEvent([] { Timer1Timer(); }));
    EXPECT_EQ(moves, 1);
    fail = false;
    // Resuming schedules from the present, so the 500 ms spent paused are not made up. With Usk
    // back at 0, the next 120 ms give exactly one body.
    ActionPExecute();
    ticks.now += 120;
    EXPECT_TRUE(GuardEvent([] { Timer1Timer(); }));
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(msgs.shown.size(), 1u);
}

TEST_F(ErrorsTest, FailureOfAnotherTypeIsReportedToo) {
    // An int is not a std::exception, so it has no text to show and only a catch-all handler can
    // stop it. The clock stands, hence the data.dat caption.
    EXPECT_FALSE(GuardEvent([] { throw 42; }));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка в data.dat");
}

TEST_F(ErrorsTest, LayoutRoutinesUseTheFullReport) {
    runClock();
    // Bad input is reported and answered with 0 instead of an exception.
    EXPECT_EQ(Konv_Put_Sekz(0, 1), 0);
    EXPECT_FALSE(Timer1_Enabled);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Программная ошибка!");
    EXPECT_EQ(msgs.last().box.text,
              std::string("п/п Konv_Put_Sekz - неверные данные на входе.") + kClosing);
    EXPECT_EQ(fileText("save-err.sav"), Potok_Sost);

    msgs.clear();
    runClock();
    // The list now has a record, but none that matches 0x12, so the lookup reports a data error
    // and returns 0.
    Strelka.AddEmpty();
    EXPECT_EQ(Strelka.VichNomStr(0x12), 0);
    EXPECT_FALSE(Timer1_Enabled);  // the data error stops the clock
}

}  // namespace
}  // namespace dnc
