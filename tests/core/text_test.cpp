/*
 * Pins the exact text and numbers returned by the text and date routines, from station names built
 * out of a pattern to the order of trains. Two tables drive parameterised tests, one row per
 * pattern and form or per date, while the other tests call the routines directly. Station names
 * looked up by code depend on global model data, so a fixture fills it before each such test and
 * resets it afterwards. Strings are UTF-8, so a Cyrillic letter takes two bytes wherever a size or
 * substring is checked.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/model_reset.h"
#include "core/data_file.h"
#include "platform/messages.h"
#include "core/poezd.h"

using namespace dnc;

// ---- station names ----

struct NameCase {
    const char* pattern;
    // Selects both ending and preposition: 0 and 1 take the first variant, 2 the second with "по",
    // 3 the third with "на", 4 and 5 the fourth with "до" and "с", 6 the third with no
    // preposition.
    int32_t form;
    const char* name;
};

class NameForms : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameForms, FromTheTemplate) {
    EXPECT_EQ(NameFromPattern(GetParam().pattern, GetParam().form), GetParam().name);
}

// Some rows pin finer rules. Form 1 keeps the & that form 0 drops, and form 9 stops at the first
// group, giving "Нов". The choice of "со" follows the finished name, so Светлан(а/е/е/ы) and plain
// Светланы both get it. The second variant needs a slash after it, whereas the fourth runs to the
// bracket, slashes included, hence "-Яха/x".
INSTANTIATE_TEST_SUITE_P(
    Templates, NameForms,
    ::testing::Values(
        NameCase{"Ключ(/у/е/а)", 0, "Ключ"}, NameCase{"Ключ(/у/е/а)", 1, "Ключ"},
        NameCase{"Ключ(/у/е/а)", 2, "по Ключу"}, NameCase{"Ключ(/у/е/а)", 3, "на Ключе"},
        NameCase{"Ключ(/у/е/а)", 4, "до Ключа"}, NameCase{"Ключ(/у/е/а)", 5, "с Ключа"},
        NameCase{"Ключ(/у/е/а)", 6, "Ключе"}, NameCase{"Ключ(/у/е/а)", 7, "Ключ"},
        // the stem stands before the group and is kept in every form
        NameCase{"Ново(е/ому/ом/ого) Село(/у/е/а)", 0, "Новое Село"},
        NameCase{"Ново(е/ому/ом/ого) Село(/у/е/а)", 1, "Новое Село"},
        NameCase{"Ново(е/ому/ом/ого) Село(/у/е/а)", 2, "по Новоому Селоу"},
        NameCase{"Ново(е/ому/ом/ого) Село(/у/е/а)", 3, "на Новоом Селое"},
        NameCase{"Ново(е/ому/ом/ого) Село(/у/е/а)", 4, "до Новоого Селоа"},
        NameCase{"Ново(е/ому/ом/ого) Село(/у/е/а)", 5, "с Новоого Селоа"},
        NameCase{"Ново(е/ому/ом/ого) Село(/у/е/а)", 6, "Новоом Селое"},
        NameCase{"Нов(ое/ому/ом/ого) Сел(о/у/е/а)", 0, "Новое Село"},
        NameCase{"Нов(ое/ому/ом/ого) Сел(о/у/е/а)", 1, "Новое Село"},
        NameCase{"Нов(ое/ому/ом/ого) Сел(о/у/е/а)", 2, "по Новому Селу"},
        NameCase{"Нов(ое/ому/ом/ого) Сел(о/у/е/а)", 3, "на Новом Селе"},
        NameCase{"Нов(ое/ому/ом/ого) Сел(о/у/е/а)", 4, "до Нового Села"},
        NameCase{"Нов(ое/ому/ом/ого) Сел(о/у/е/а)", 5, "с Нового Села"},
        NameCase{"Нов(ое/ому/ом/ого) Сел(о/у/е/а)", 6, "Новом Селе"},
        NameCase{"Нов(ое/ому/ом/ого) Сел(о/у/е/а)", 9, "Нов"},
        NameCase{"Светлан(а/е/е/ы)", 5, "со Светланы"}, NameCase{"Светлан(а/е/е/ы)", 4, "до Светланы"},
        NameCase{"Светланы", 5, "со Светланы"}, NameCase{"Светлана", 5, "с Светлана"},
        NameCase{"Сургут", 3, "на Сургут"},
        NameCase{"Ноябрьск&-2", 1, "Ноябрьск&-2"}, NameCase{"Ноябрьск&-2", 0, "Ноябрьск-2"},
        NameCase{"Уст&ь(/ю/е/я)", 1, "Уст&ь"}, NameCase{"Уст&ь(/ю/е/я)", 2, "по Устью"},
        // groups with fewer variants than the form needs give an empty ending
        NameCase{"Пыть(-Ях/-Яху)", 2, "по Пыть"}, NameCase{"Пыть(-Ях/-Яху/)", 2, "по Пыть-Яху"},
        NameCase{"Пыть(-Ях/-Яху/-Яхе/-Яха)", 4, "до Пыть-Яха"},
        NameCase{"Пыть(-Ях/-Яху/-Яхе/-Яха/x)", 5, "с Пыть-Яха/x"},
        // unpaired brackets are left as they stand and end the work
        NameCase{"Ключ(/у", 2, "по Ключ(/у"}, NameCase{"Ключ)(/у/е/а)", 3, "на Ключ)е"},
        NameCase{"", 2, "по "}));

TEST(NameForms, Form5PrepositionIsCyrillic) {
    const std::string s = NameFromPattern("Ключ(/у/е/а)", 5);
    EXPECT_EQ(s.substr(0, 3), "\xD1\x81 ");  // U+0441, not the Latin c
    // Five bytes cover two Cyrillic letters and the space.
    EXPECT_EQ(NameFromPattern("Светланы", 5).substr(0, 5), "\xD1\x81\xD0\xBE ");
}

namespace {
struct NameBlock : ::testing::Test {
    void SetUp() override {
        ResetModel();
        // Two unrelated strings stand ahead of the names, so a lookup that ignored the block start
        // would return one of them.
        Mas_Strok = {"ПЛАТФ 1", "ПЛАТФ 2", "Ключ(/у/е/а)", "Нов(ое/ому/ом/ого) Сел(о/у/е/а)"};
        Nach_DataS_Stanz_Name = 2;
    }
    void TearDown() override { ResetModel(); }
};
}  // namespace

TEST_F(NameBlock, StationCodeCountsFromTheBlockStart) {
    // The index is block start + code - 1, so code 1 reads element 2 + 1 - 1 = 2.
    EXPECT_EQ(NazvStanzPadezh(1, 3), "на Ключе");
    std::string t = "old";
    NazvStanzPadezh(2, 2, t);
    EXPECT_EQ(t, "по Новому Селу");
}

TEST_F(NameBlock, CodeOutsideTheBlockIsADataError) {
    // Code 3 gives index 4, just past the four strings.
    EXPECT_THROW(NazvStanzPadezh(3, 0), EDataError);
    // Code 0 gives index 1, which exists in the array but lies before the block, so a check of the
    // array bounds alone would not be enough.
    EXPECT_THROW(NazvStanzPadezh(0, 0), EDataError);
    EXPECT_THROW(NazvStanzPadezh(-5, 0), EDataError);
}

// ---- months ----

TEST(Months, BothCases) {
    const std::vector<std::string> nominative = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                          "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    const std::vector<std::string> rod = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                          "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    for (int m = 1; m <= 12; ++m) {
        std::string a, b;
        ConvertMes(m, a);
        ConvertMesRod(m, b);
        EXPECT_EQ(a, nominative[m - 1]);
        EXPECT_EQ(b, rod[m - 1]);
    }
}

// 13 and 0 lie just outside the accepted range 1 to 12 on either side. The output string must stay
// untouched on failure, so callers keep their old text.
TEST(Months, WrongMonthIsReportedAndTextKept) {
    platform::ScriptedMessages box;
    platform::setMessages(&box);
    std::string t = "прежний";
    ConvertMes(13, t);
    ConvertMesRod(0, t);
    // The global pointer refers to a local object, so it is cleared before the ASSERT below, which
    // could leave the function early.
    platform::setMessages(nullptr);
    EXPECT_EQ(t, "прежний");
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_TRUE(box.shown[0].dialog);
    EXPECT_EQ(box.shown[0].box.text, "п/п ConvertMes - неверный код 13");
    EXPECT_EQ(box.shown[1].box.text, "п/п ConvertMes - неверный код 0");
}

// ---- small text routines ----

TEST(SekVStr, HoursMinutesSeconds) {
    // 3725 = 1 * 3600 + 2 * 60 + 5. Minutes and seconds are padded to two digits, hours are not.
    EXPECT_EQ(SekVStr(3725), "1:02:05");
    EXPECT_EQ(SekVStr(59), "0:00:59");
    EXPECT_EQ(SekVStr(36000), "10:00:00");
    EXPECT_EQ(SekVStr(0), "0:00:00");
    EXPECT_EQ(SekVStr(100 * 3600 + 61), "100:01:01");
    // The sign is written once in front and the fields come from the absolute value, 61 seconds.
    EXPECT_EQ(SekVStr(-61), "-0:01:01");
}

TEST(DopolnStr, PadsOnTheLeft) {
    EXPECT_EQ(DopolnStr("7", "0", 2), "07");
    EXPECT_EQ(DopolnStr("123", "0", 2), "123");
    // The filler is added whole until the width is reached, so a longer filler can overshoot:
    // width 2 gives three characters here.
    EXPECT_EQ(DopolnStr("7", "ab", 2), "ab7");
    EXPECT_EQ(DopolnStr("я", " ", 3), "  я");  // characters, not bytes
    // An empty filler can never reach the width, so the text must come back unchanged rather than
    // being padded forever.
    EXPECT_EQ(DopolnStr("7", "", 5), "7");
    EXPECT_EQ(DopolnStr("", "-", 3), "---");
}

TEST(Zaglav, CyrillicOnly) {
    // Ё lies outside the contiguous а-я range of Unicode, so a fixed offset between cases does not
    // cover it.
    EXPECT_EQ(ZaglavStr("ёлка"), "ЁЛКА");
    EXPECT_EQ(ZaglavStr("абвгдежзийклмнопрстуфхцчшщъыьэюя"), "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    EXPECT_EQ(ZaglavStr("abc 123 Ключ-2"), "abc 123 КЛЮЧ-2");
    EXPECT_EQ(ZaglavStr("ЁЖ"), "ЁЖ");
    EXPECT_EQ(ZaglavBukva("москва"), "Москва");
    EXPECT_EQ(ZaglavBukva("ёж"), "Ёж");
    EXPECT_EQ(ZaglavBukva("abc"), "abc");
    EXPECT_EQ(ZaglavBukva(""), "");
    // The input has 151 letters; the result is cut to 101 of them, 202 bytes.
    std::string longText = "ы";
    for (int i = 0; i < 150; ++i) longText += "ж";
    std::string r = ZaglavBukva(longText);
    EXPECT_EQ(r.size(), 2u * 101);  // the capital and 100 more
    EXPECT_EQ(r.substr(0, 2), "Ы");
}

// ---- dates ----

struct DateCase {
    // The result packs the date as day * 100 + month, so 103 is 1 March and 2802 is 28 February.
    int32_t day, month, next;
};

class SledDataTable : public ::testing::TestWithParam<DateCase> {};

TEST_P(SledDataTable, NextDay) {
    EXPECT_EQ(SledData(GetParam().day, GetParam().month), GetParam().next);
}

// February has 28 days here, as no year is passed in. Month numbers outside 1 to 12 also roll over
// after day 28, and only December wraps to January: 28 in month 13 gives 114, day 1 of month 14.
INSTANTIATE_TEST_SUITE_P(
    Calendar, SledDataTable,
    ::testing::Values(DateCase{28, 2, 103}, DateCase{27, 2, 2802}, DateCase{31, 12, 101},
                      DateCase{30, 12, 3112}, DateCase{30, 4, 105}, DateCase{30, 1, 3101},
                      DateCase{31, 1, 102}, DateCase{31, 7, 108}, DateCase{31, 8, 109},
                      DateCase{30, 9, 110}, DateCase{30, 11, 112}, DateCase{15, 0, 1600},
                      DateCase{28, 0, 101}, DateCase{28, 13, 114}));

// Swaps DDMM into MMDD so that plain integer comparison follows the calendar: 1503 is less than
// 2802, but 315 is greater than 228.
TEST(KonvData, OrdersWithinTheYear) {
    EXPECT_EQ(KonvData(1503), 315);
    EXPECT_EQ(KonvData(2802), 228);
    EXPECT_GT(KonvData(1503), KonvData(2802));
    EXPECT_EQ(KonvData(101), 101);
    EXPECT_EQ(KonvData(3112), 1231);
}

TEST(SravnNomPoezd, DifferenceOfNumbers) {
    const uint16_t numbers[] = {2001, 1, 65535, 7, 7};
    TRec_Poezd p[5];
    for (int i = 0; i < 5; ++i) p[i].f_nomer = numbers[i];
    EXPECT_EQ(SravnNomPoezd(p[0], p[1]), 2000);
    // 1 - 65535 does not fit in 16 bits, so the difference must be taken in a wider signed type to
    // keep its sign.
    EXPECT_EQ(SravnNomPoezd(p[1], p[2]), -65534);
    EXPECT_EQ(SravnNomPoezd(p[3], p[4]), 0);
    // a list of trains sorted by it runs in number order
    std::vector<const TRec_Poezd*> list = {&p[0], &p[1], &p[2], &p[3]};
    std::sort(list.begin(), list.end(),
              [](const TRec_Poezd* a, const TRec_Poezd* b) { return SravnNomPoezd(*a, *b) < 0; });
    std::vector<uint16_t> order;
    for (const TRec_Poezd* t : list) order.push_back(t->f_nomer);
    EXPECT_EQ(order, (std::vector<uint16_t>{1, 7, 2001, 65535}));
}
