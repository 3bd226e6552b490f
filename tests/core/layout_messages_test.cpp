// Every message of the load, each driven by a one-line change of the small layout.
#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "support/layout_fixture.h"

namespace dnc {
namespace {

// One row of the table: an edit of the test layout and the single message the load must then show.
// The text is an owned string because many rows build it from a local of messageCases, while names
// and captions are literals and can stay pointers.
struct MessageCase {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores, as gtest demands.
    const char* imya;
    // Pairs of old and new text, applied in order, each to the result of the one before. A row may
    // need several edits to reach its error without tripping an earlier check, as the two
    // SparNoDepartureHaul rows do with three.
    std::vector<std::pair<std::string, std::string>> replacements;
    // The caption also selects the expected modality: "Ошибка в data.dat" stands for the exception
    // hook's box, any other non-empty caption for a box of the load itself.
    const char* caption;  // "" for an error dialog
    std::string text;
};

const std::string CR = "\r";

// Builds the table, roughly in the order of syntax errors, missing blocks, lengths and speeds,
// block formats, route and switch checks, and last the errors that reach the exception hook.
// Messages with a line number, such as 12, 16, 42 or 64, depend on where the value stands in the
// test layout, so a line added above it there changes the expected text here. The old text of each
// edit must also keep matching the layout, including its spaces and trailing comments.
std::vector<MessageCase> messageCases() {
    // Common start of the block format messages; a row adds the block name and the closing
    // bracket. Two kinds of edit lead here. An extra value makes a block too long, as in "65535,1"
    // after the end mark of Data_Gr_Str, and a 65535 or FFFFh inside a record ends the list too
    // early, as in "3,1,0,18,65535,20". KeyCheckedAfterSwitchValues puts both a key of 10, below
    // the limit of 11, and a 65535 into one record: the format message wins, which fixes the order
    // of these checks.
    const std::string fmt = "Неверный формат блока данных [";
    return {
        {"ForbiddenChar", {{"15,15,1,1,0,0,0", "15,15,1,-1,0,0,0"}}, "",
         "Ошибка в data.dat, недопустимый символ для числа (строка 12)\r\nили отсутствует блок DataS_RP_Name_Mnem"},
        {"TabInsideLine", {{"800,601,700", "800,\t601,700"}}, "",
         "Ошибка в data.dat, недопустимый символ для числа (строка 16)\r\nили отсутствует блок DataS_RP_Name_Mnem"},
        {"HexFiveChars", {{"0003h,18", "00003h,18"}}, "",
         "Ошибка в data.dat, строка - 42, шестнадцатеричное значение имеет более 4-х символов"},
        {"HexThreeChars", {{"0003h,18", "12 h,18"}}, "",
         "Ошибка в data.dat, строка - 42, шестнадцатеричное значение имеет 3 символа"},
        {"HexOneChar", {{"0003h,18", "3h,18"}}, "",
         "Ошибка в data.dat, строка - 42, шестнадцатеричное значение имеет 1 символ"},
        {"DecimalTooLarge", {{"0003h,18", "65536,18"}}, "",
         "Ошибка в data.dat, строка - 42, десятеричное значение больше 65535"},
        {"OnlyFirstSyntaxErrorReported", {{"0003h,18", "65536,1h"}}, "",
         "Ошибка в data.dat, строка - 42, десятеричное значение больше 65535"},
        {"VariantAboveTwo", {{"0      ; variant", "3      ; variant"}}, "Ошибка!",
         "Неверный формат блока данных в data.dat (1 строка)"},
        {"SplitHourAbove23", {{"18     ; split hour", "24     ; split hour"}}, "Ошибка!",
         "Неверный формат блока данных в data.dat (7 или 8 строка)"},
        {"ClearHourAfterSplit", {{"6      ; clearing hour", "19     ; clearing hour"}}, "Ошибка!",
         "Неверный формат блока данных в data.dat (7 или 8 строка)"},
        {"BlockMissing", {{"[Data_Ost_Lok]", "[Data_Ost_lok]"}}, "Ошибка!",
         "Не найден блок данных Data_Ost_Lok в data.dat"},
        {"CloseBracketFirstIsNoHeader", {{"[Data_Gr_Str]", "]Data_Gr_Str["}}, "",
         "Ошибка в data.dat, недопустимый символ для числа (строка 64)\r\nили отсутствует блок DataS_RP_Name_Mnem"},
        {"HeaderAtTopIsMissing", {{"; Small test layout: two stations, one haul, one switch", "[Data_Graph_Fragm]"}, {"[Data_Graph_Fragm]\r\n10,10", "\r\n10,10"}}, "Ошибка!",
         "Не найден блок данных Data_Graph_Fragm в data.dat"},
        {"SectionLonger6500", {{"60,70,0,0,80,60,40", "60,6501,0,0,80,60,40"}}, "",
         "Ошибка в data.dat в блоке [Data_Sl_Sekz]\r\rдлина секции 0003h больше 6500 м"},
        {"NoStraightLength", {{"0,3,0,0,0,0,850,0,28", "0,3,0,0,0,0,0,0,28"}}, "Ошибка!",
         "В data.dat у секции 0001h нет длины прямо"},
        {"DivergingWithoutSwitch", {{"0,3,0,0,0,0,850,0,28", "0,3,0,150,0,0,850,5,28"}}, "Ошибка!",
         "В data.dat у секции 0001h есть длина набок, но не указана стрелка"},
        {"SwitchWithoutDiverging", {{"60,70,0,0,80,60,40", "60,0,0,0,80,60,40"}}, "Ошибка!",
         "В data.dat у секции 0003h указана стрелка, но нет длины набок"},
        {"SwitchWithoutDivergingSpeed", {{"60,70,0,0,80,60,40", "60,70,0,0,80,60,0"}}, "Ошибка!",
         "В data.dat у секции 0003h указана стрелка, но нет скорости набок"},
        {"LengthWithoutSpeed", {{"850,0,28,0,80,60,0", "850,0,28,0,80,0,0"}}, "Ошибка!",
         "В data.dat у секции 0001h указана длина прямо, но нет скорости прямо"},
        {"TerminatorInHaulRecord", {{"1,2,50,0,1010,0,1,23,25,21,22,4", "1,2,50,0,1010,0,1,23,25,21,FFFFh,4"}},
         "Ошибка!", fmt + "Data_Graph_Peregon] в data.dat"},
        {"FragmBlockTooLong", {{"300,10,500,120,305,15,0,2,0,0,1005", "300,10,500,120,305,15,0,2,0,0,1005,7"}},
         "Ошибка!", fmt + "Data_Graph_Fragm] в data.dat"},
        {"VidBlockTooLong", {{"400,10,20,1 ", "400,10,20,1,0 "}}, "Ошибка!", fmt + "Data_Graph_Vid (res)] в data.dat"},
        {"SlSekzTooLong", {{"0,0,0,0,6,0,900,0,0,0,60,40,0", "0,0,0,0,6,0,900,0,0,0,60,40,0,0"}},
         "Ошибка!", fmt + "Data_Sl_Sekz] в data.dat"},
        {"StanzBlockTooLong", {{"2,2,1,1,0 ", "2,2,1,1,0,0 "}}, "Ошибка!", fmt + "Data_Stanz] в data.dat"},
        {"TerminatorInThroat", {{"2,1,1,0,0   ; gorl B", "2,1,65535,0,0   ; gorl B"}}, "Ошибка!",
         fmt + "Data_Gorl_Stanz] в data.dat"},
        {"TerminatorInTrackHead", {{"0,1,5              ; put B", "0,65535,5              ; put B"}}, "Ошибка!",
         fmt + "Data_Put] в data.dat"},
        {"TerminatorInSecondList", {{"3,1,4              ; stanz2 C", "3,65535,4              ; stanz2 C"}},
         "Ошибка!", fmt + "Data_Put] в data.dat"},
        {"TerminatorInSwitch", {{"3,1,0,18,19,20", "3,1,0,18,65535,20"}}, "Ошибка!", fmt + "Data_Str] в data.dat"},
        {"GroupBlockTooLong", {{"[Data_Gr_Str]\r\n65535", "[Data_Gr_Str]\r\n65535,1"}}, "Ошибка!",
         fmt + "Data_Gr_Str] в data.dat"},
        {"TerminatorInRoute", {{"22,24,0,0,5,7 ", "22,24,0,65535,5,7 "}}, "Ошибка!", fmt + "Data_Marsh_P] в data.dat"},
        {"ShuntingBlockTooLong", {{"13,33,0,0,3,1,1 ", "13,33,0,0,3,1,1,0 "}}, "Ошибка!",
         fmt + "Data_Marsh_M] в data.dat"},
        {"SparBlockTooLong", {{"[Data_Spar_Gr_Str]\r\n65535", "[Data_Spar_Gr_Str]\r\n65535,0"}}, "Ошибка!",
         fmt + "Data_Spar_Gr_Str] в data.dat"},
        {"OstLokTooShort", {{"15,200,15,300,1,3 ", "15,200,15,300,1 "}}, "Ошибка!", fmt + "Data_Ost_Lok] в data.dat"},
        {"PeregonTooLong", {{"600,41 ", "600,41,0 "}}, "Ошибка!", fmt + "Data_Peregon] в data.dat"},
        {"TerminatorInQueue", {{"2,2,1   ; podhod B", "2,FFFFh,1   ; podhod B"}}, "Ошибка!",
         fmt + "Data_Podhod_Form] в data.dat"},
        {"TooManyStations", {{"2      ; stations", "17     ; stations"}}, "Ошибка!",
         "Ошибка в data.dat - в кол-во контролируемых\rстанций и разъездов не должно быть больше 16"},
        {"RouteKeyTooLow", {{"21,41,3,0,1,4,0", "10,41,3,0,1,4,0"}}, "",
         "Ошибка в data.dat в блоке Data_Marsh_P,\rномер начала или конца маршрута не\rдолжен быть меньше 11 или больше 49"},
        {"ShuntingKeyTooHigh", {{"13,33,0,0,3,1,1", "13,50,0,0,3,1,1"}}, "",
         "Ошибка в data.dat в блоке Data_Marsh_M,\rномер начала или конца маршрута не\rдолжен быть меньше 11 или больше 49"},
        {"RouteWalkNeverEnds", {{"11,31,6,0,4,2,101", "11,31,6,0,4,2,0"}}, "Ошибка данных",
         "Невозможно вычислить конец поездного маршрута по станции Авдеевка\r\rНачало маршрута - 11, конец маршрута - 31"},
        {"ShuntingWalkRunsOut", {{"13,33,0,0,3,1,1", "13,33,0,0,1,3,1"}}, "Ошибка данных",
         "Невозможно вычислить конец маневрового маршрута по станции Авдеевка\r\rНачало маршрута - 13, конец маршрута - 33"},
        {"SwitchNumberAboveCount", {{"3,1,0,18,19,20", "3,2,0,18,19,20"}}, "Ошибка данных",
         "Ошибка в data.dat в блоке Data_Str\rномер стрелки больше количества стрелок"},
        {"ThreeSectionsOfOneSwitch", {{"3,1,0,18,19,20     ; str 1", "3,1,0,18,19,20\r\n1,1,0,0,0,0\r\n2,1,0,0,0,0"}},
         "Ошибка данных", "Ошибка в data.dat в блоке Data_Sl_Sekz\rк одной стрелке №1 относится более 2-х секций"},
        {"SparWithoutGroup", {{"[Data_Spar_Gr_Str]\r\n65535", "[Data_Spar_Gr_Str]\r\n1,0,3,6,0,0,0\r\n65535"}},
         "Ошибка!", "Не указана группа стрелок для секции 0003h или 0006h в блоке [Data_Sl_Sekz] data.dat"},
        {"GroupWithoutDivergingSpeed", {{"0,3,0,0,0,0,850,0,28,0,80,60,0", "0,3,0,150,0,0,850,0,28,0,80,60,0"}},
         "Ошибка!", "В data.dat у секции 0001h указана стрелка, но нет скорости набок"},
        {"KeyCheckedAfterSwitchValues", {{"21,41,3,0,1,4,0", "10,41,3,0,1,4,65535"}}, "Ошибка!",
         fmt + "Data_Marsh_P] в data.dat"},
        {"RouteThroughFlagStopsAtOnce",
         {{"0,5,0,0,3,0,1500,0,0,30,100,80,0", "0,5,0,200,3,0,1500,0,0,30,100,80,5"}}, "Ошибка данных",
         "Невозможно вычислить конец поездного маршрута по станции Авдеевка\r\rНачало маршрута - 11, конец маршрута - 31"},
        {"SparNoDepartureHaulFirst",
         {{"0,0,0,0,6,0,900,0,0,0,60,40,0", "0,0,0,102,6,0,900,0,0,0,60,40,5"},
          {"0,7,0,0,5,0,100,0,0,0,60,40,0", "0,7,0,101,5,0,100,0,0,0,60,40,5"},
          {"[Data_Spar_Gr_Str]\r\n65535", "[Data_Spar_Gr_Str]\r\n2,0,6,7,0,0,0\r\n65535"}},
         "Ошибка!", "Не вычислен перегон отправления для группы стрелок 0006h"},
        {"SparNoDepartureHaulSecond",
         {{"0,3,0,0,0,0,850,0,28,0,80,60,0", "102,3,0,0,0,0,850,0,28,0,80,60,5"},
          {"0,7,0,0,5,0,100,0,0,0,60,40,0", "101,7,0,0,5,0,100,0,0,0,60,40,5"},
          {"[Data_Spar_Gr_Str]\r\n65535", "[Data_Spar_Gr_Str]\r\n2,1,6,1,0,0,0\r\n65535"}},
         "Ошибка!", "Не вычислен перегон отправления для группы стрелок 0001h"},
        {"TooManyValuesBeforeAHeader", {{"[Data_Graf_Pass_N]", std::string(70000 * 2, ',').replace(0, 1, "\r\n") + "\r\n[Data_Graf_Pass_N]"}},
         "Ошибка в data.dat", "В data.dat больше 65535 значений до блока Data_Graf_Pass_N"},
        // Data errors: the exception hook's box.
        {"NotANumber", {{"0003h,18", "H1h,18"}}, "Ошибка в data.dat", "'H1h' не является целым числом (строка 42)"},
        {"InnerBlank", {{"0003h,18", "3 1,18"}}, "Ошибка в data.dat", "'3 1' не является целым числом (строка 42)"},
        {"SpeedAbove255", {{"850,0,28,0,80,60,0", "850,0,28,0,256,60,0"}}, "Ошибка в data.dat",
         "Значение 256 в блоке [Data_Sl_Sekz] data.dat больше 255"},
        {"RouteNamesNoStation", {{"2,1,0              ; marsh B", "9,1,0              ; marsh B"}}, "Ошибка в data.dat",
         "В блоке [Data_Marsh_P] data.dat указан код несуществующей станции 9"},
        {"NextSectionMissing", {{"0,7,0,0,5,0,100", "0,9,0,0,5,0,100"}}, "Ошибка в data.dat",
         "В блоке [Data_Sl_Sekz] data.dat указана несуществующая секция 0009h"},
        {"HaulNamesMissingSection", {{"1,2,50,0,1010,0,1,23,25,21,22,4", "1,2,50,0,1010,0,1,23,25,21,22,7"}},
         "Ошибка в data.dat", "В блоке [Data_Graph_Peregon] data.dat указана несуществующая секция 0008h"},
        {"StationNamesMissingHaul", {{"2,2,1,1,0 ", "2,2,1,3,0 "}}, "Ошибка в data.dat",
         "В блоке [Data_Stanz] data.dat указан несуществующий перегон 3"},
        {"ThroatNamesMissingHaul", {{"2,1,1,0,0   ; gorl B", "2,1,2,0,0   ; gorl B"}}, "Ошибка в data.dat",
         "В блоке [Data_Gorl_Stanz] data.dat указан несуществующий перегон 2"},
        {"LampMissing", {{"3,1,0,18,19,20", "3,1,0,18,19,40"}}, "Ошибка в data.dat",
         "В блоке [Data_Str] data.dat указана несуществующая лампа 40"},
        {"SwitchZero", {{"3,1,0,18,19,20", "3,0,0,18,19,20"}}, "Ошибка в data.dat",
         "В блоке [Data_Str] data.dat указана стрелка №0"},
        {"GroupInVariantZero", {{"0,0,0,0,6,0,900,0,0,0,60,40,0", "0,0,0,205,6,0,900,0,0,0,60,40,5"}}, "Ошибка в data.dat",
         "У секции 0007h в блоке [Data_Sl_Sekz] data.dat указана несуществующая стрелка, группа стрелок или признак 205"},
    };
}

// Runs once for each row of the table, with a separate fixture object each time.
class LoadMessages : public ::testing::TestWithParam<MessageCase> {
protected:
    // A failed load leaves its flag and whatever it had built in globals. The reset stands in
    // TearDown because gtest runs that even when an ASSERT has left the test body early, so the
    // next row starts from an empty model.
    void TearDown() override { ResetModel(); }
};

// Edits the layout, loads it and compares what was shown. The load must stop at the first error,
// so a row with two mistakes, such as "65536,1h", still expects one message, the one for the value
// that comes first.
TEST_P(LoadMessages, ShowsExactlyTheFirstError) {
    const MessageCase& c = GetParam();
    std::string t = test::FixtureText();
    // Edits work on the whole text, line ends included, which lets a row match a header together
    // with the line after it.
    for (const auto& [from, to] : c.replacements) t = test::Replaced(t, from, to);
    platform::ScriptedMessages msgs;
    EXPECT_FALSE(test::LoadText(t, msgs));
    // The return value and the global flag must agree: false goes with 1 here, as a successful
    // load goes with 0.
    EXPECT_EQ(Osh_Dannyh, 1);
    // Must be an ASSERT, since the next line reads element 0. A second message would mean that the
    // load went on after its error, or that a warning came first.
    ASSERT_EQ(msgs.shown.size(), 1u);
    const auto& m = msgs.shown[0];
    // An empty caption stands for an error dialog, which has neither icon nor modality to compare,
    // so those checks are limited to message boxes.
    EXPECT_EQ(m.dialog, std::string(c.caption).empty());
    if (!m.dialog) {
        EXPECT_EQ(m.box.caption, c.caption);
        EXPECT_EQ(m.box.icon, platform::BoxIcon::Error);
        // The exception hook's box is task-modal, the load's own boxes system-modal.
        EXPECT_EQ(m.box.modality, std::string(c.caption) == "Ошибка в data.dat"
                                      ? platform::BoxModality::Task
                                      : platform::BoxModality::System);
    }
    // A row may leave the text empty to check just the kind of message.
    if (!c.text.empty()) {
        // The comparison is exact, line breaks included. Some messages break lines with a carriage
        // return and line feed, others with one or two bare carriage returns, so making them
        // uniform in the loader or in the table breaks rows.
        EXPECT_EQ(m.box.text, c.text);
    }
}

TEST(LoadMessagesRaw, ByteWithoutCharacterInName) {
    // 0x98 has no character in code page 1251.
    std::string t = test::FixtureText();
    // The three bytes are the first letters of the station name Авдеевка in code page 1251, so the
    // bad byte lands directly in front of a name, where text and not a number is read. If the
    // layout lost that name, find would return npos and insert would throw, so the test cannot
    // pass by accident.
    t.insert(t.find("\xC0\xE2\xE4"), "\x98");
    platform::ScriptedMessages msgs;
    EXPECT_FALSE(test::LoadText(t, msgs));
    ASSERT_EQ(msgs.shown.size(), 1u);
    // Just the caption is compared here. It is the exception hook's, so the bad byte is reported
    // as a data error and not as one of the load's own format messages.
    EXPECT_EQ(msgs.last().box.caption, "Ошибка в data.dat");
    // This test has no fixture and therefore clears the global model itself.
    ResetModel();
}

// ValuesIn copies the rows, so the temporary vector may go away. The lambda replaces gtest's
// default numbering with imya, which makes a failure read as
// Table/LoadMessages.ShowsExactlyTheFirstError/HexOneChar and lets a single row be run with a
// filter.
INSTANTIATE_TEST_SUITE_P(Table, LoadMessages, ::testing::ValuesIn(messageCases()),
                         [](const auto& info) { return std::string(info.param.imya); });

}  // namespace
}  // namespace dnc
