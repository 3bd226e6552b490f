// The first pass over Data.dat: lines into numbers and strings, block starts, number syntax.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/model_reset.h"
#include "core/data_file.h"
#include "core/program.h"

namespace dnc {
namespace {

// A file with the nine header numbers and every block holding one value (or one string);
// extra text goes right after the header line of the named block.
std::string fileText(const std::string& block = "", const std::string& insert = "") {
    // Nine header numbers come first, then the blocks in the order of DataBlocks. Since the text
    // is read in that order, an insert moves the start of the blocks behind it.
    std::string t = "0\r\n2\r\n1\r\n8\r\n1\r\n3\r\n18\r\n6\r\n2015\r\n";
    for (const DataBlock& b : DataBlocks) {
        const std::string name = b.name;
        t += "[" + name + "]\r\n";
        // The insert stands ahead of the block's own value, which therefore marks the end of the
        // inserted items.
        if (name == block) t += insert;
        // rfind from position 0 is a prefix test: the name blocks hold strings, the others
        // numbers.
        t += name.rfind("DataS_", 0) == 0 ? "x\r\n" : "1\r\n";
    }
    return t;
}

class Syntax : public ::testing::Test {
protected:
    void TearDown() override { ResetModel(); }
    // Copies n numbers starting at from. The caller must keep from + n within Mas_Chisel, as the
    // iterators are not checked.
    static std::vector<uint16_t> numbers(size_t from, size_t n) {
        return std::vector<uint16_t>(Mas_Chisel.begin() + static_cast<long>(from),
                                     Mas_Chisel.begin() + static_cast<long>(from + n));
    }
};

TEST_F(Syntax, ItemsSplitAtCommas) {
    struct Case {
        const char* line;
        std::vector<uint16_t> values;
    };
    // The list type is spelled out because nested braces give the loop nothing to deduce it from.
    // An empty item counts as 0 at the start or in the middle of a line, but empty items at its
    // end are dropped: "5,,7" gives 5, 0, 7 and "5,7,," just 5, 7.
    for (const Case& c : std::initializer_list<Case>{{"5,,7", {5, 0, 7}},
                                                    {"5,7,", {5, 7}},
                                                    {"5,7,,", {5, 7}},
                                                    {",5", {0, 5}},
                                                    {" 5 , 7 ; 8,9", {5, 7}},
                                                    {"; only a comment", {}},
                                                    {"   ", {}},
                                                    {"12h,ffffH,0012h", {18, 65535, 18}},
                                                    {"65535,FFFFh,00ABh", {65535, 65535, 171}}}) {
        SCOPED_TRACE(c.line);
        ReadFirstPass(fileText("Data_Sekz", std::string(c.line) + "\r\n"));
        // The block's own value 1 follows the inserted ones.
        std::vector<uint16_t> want = c.values;
        want.push_back(1);
        EXPECT_EQ(numbers(Nach_Data_Sekz, want.size()), want);
        // The next block's start proves that no extra number slipped in, which comparing the
        // values alone would not show.
        EXPECT_EQ(Nach_Data_Stanz, Nach_Data_Sekz + want.size());
    }
}

TEST_F(Syntax, HeaderInsideACommentCounts) {
    std::string t = fileText();
    // The real header line of Data_Put goes; a comment naming it takes its place.
    const std::string h = "[Data_Put]\r\n";
    // A header is recognised even behind a semicolon, so a comment that mentions a block name in
    // brackets starts that block.
    t.replace(t.find(h), h.size(), "1 ; see [Data_Put] below\r\n");
    ReadFirstPass(t);
    EXPECT_EQ(Mas_Chisel[Nach_Data_Put], 1);
    EXPECT_EQ(Nach_Data_Put, Nach_Data_Gorl_Stanz + 1);
    EXPECT_EQ(Nach_Data_Str, Nach_Data_Put + 2);  // the "1" before "[" is already Data_Put's
}

TEST_F(Syntax, TextBeforeTheBracketBelongsToTheNewBlock) {
    std::string t = fileText();
    const std::string h = "[Data_Str]\r\n";
    // The text on both sides of the header is read as one line, 4,5 ,6. Taken alone, the right
    // part would begin with an empty item and add a 0.
    t.replace(t.find(h), h.size(), "4,5 [Data_Str] ,6\r\n");
    ReadFirstPass(t);
    EXPECT_EQ(numbers(Nach_Data_Str, 4), (std::vector<uint16_t>{4, 5, 6, 1}));
    EXPECT_EQ(Nach_Data_Str, Nach_Data_Put + 1);
}

TEST_F(Syntax, NameBlocksHoldStringsWithoutCharacterCheck) {
    // The minus sign would be refused in a number block. Blanks around an item are cut off, and
    // the empty item stays as an empty string, so later strings keep their places.
    ReadFirstPass(fileText("DataS_RP_Name_Mnem", "12, 0003h ,, -1\r\n"));
    EXPECT_EQ(NumberCount, Nach_DataS_RP_Name_Mnem);
    ASSERT_GE(Mas_Strok.size(), 5u);
    EXPECT_EQ(Mas_Strok[0], "12");
    EXPECT_EQ(Mas_Strok[1], "0003h");
    EXPECT_EQ(Mas_Strok[2], "");
    EXPECT_EQ(Mas_Strok[3], "-1");
    EXPECT_EQ(Mas_Strok[4], "x");
    // Four inserted strings and the block's own "x" take places 0 to 4, so the next block starts
    // at 5 and the last one at 6.
    EXPECT_EQ(Nach_DataS_RP_Name_Manip, 5);
    EXPECT_EQ(Nach_DataS_Stanz_Name, 6);
    EXPECT_EQ(Mas_Strok.size(), 7u);
}

TEST_F(Syntax, EmptyNameBlocksAreNotMissing) {
    // Only the flag tells an empty first name block from a missing second one: both start at 0.
    std::string t = fileText();
    for (const char* name : {"[DataS_RP_Name_Mnem]\r\nx\r\n", "[DataS_RP_Name_Manip]\r\nx\r\n"}) {
        std::string h = name;
        // Keeps the header line and removes the "x" below it, which leaves a block that is present
        // but empty.
        t.replace(t.find(h), h.size(), h.substr(0, h.find('\r')) + "\r\n");
    }
    ReadFirstPass(t);
    EXPECT_EQ(Nach_DataS_RP_Name_Manip, 0);
    EXPECT_EQ(Nach_DataS_Stanz_Name, 0);
    ASSERT_EQ(Mas_Strok.size(), 1u);  // each string sets the length to its index + 1
    EXPECT_EQ(Mas_Strok[0], "x");
}

TEST_F(Syntax, ReallyMissingNameBlockIsReported) {
    std::string t = fileText();
    const std::string h = "[DataS_Stanz_Name]\r\n";
    // Only the header goes; its "x" now falls into the block before it.
    t.erase(t.find(h), h.size());
    try {
        ReadFirstPass(t);
        FAIL() << "no error";
    } catch (const LoadError& e) {
        // A missing block is reported with a caption of its own, unlike the number errors below,
        // which carry Vid::Dialog.
        EXPECT_EQ(e.vid, LoadError::Vid::Box);
        EXPECT_EQ(e.caption, "Ошибка!");
        EXPECT_STREQ(e.what(), "Не найден блок данных DataS_Stanz_Name в data.dat");
    }
}

TEST_F(Syntax, NumberArrayGrowsInThousands) {
    std::string v;
    for (int i = 0; i < 1500; ++i) v += "7,";
    ReadFirstPass(fileText("Data_Plan_Form", v + "\r\n"));
    // The 1500 sevens do not fit into the first 1000 places, so a second thousand is added. The
    // trailing comma adds no item, and the place just after the last number reads 0.
    EXPECT_EQ(Mas_Chisel.size(), 2000u);
    EXPECT_EQ(Mas_Chisel[NumberCount], 0);
    EXPECT_EQ(Mas_Chisel[Nach_Data_Plan_Form + 1499], 7);
}

TEST(NumberSyntax, ValuesAndErrors) {
    struct Case {
        const char* item;
        int value;          // -1: a dialog, -2: not a number
        const char* text;   // the dialog's text for line 7
    };
    // Hexadecimal items need two or four digits before the h. Blanks inside are counted, so "12 h"
    // has three characters and gets the dialog, while "1 23h" passes the count with four and fails
    // only in the conversion. An empty item is 0.
    const Case cases[] = {
        {"12h", 18, ""},
        {"ffffH", 65535, ""},
        {"0012h", 18, ""},
        {" 42 ", 42, ""},
        {"", 0, ""},
        {"65535", 65535, ""},
        {"12 h", -1, "Ошибка в data.dat, строка - 7, шестнадцатеричное значение имеет 3 символа"},
        {"1h", -1, "Ошибка в data.dat, строка - 7, шестнадцатеричное значение имеет 1 символ"},
        {"10000h", -1, "Ошибка в data.dat, строка - 7, шестнадцатеричное значение имеет более 4-х символов"},
        {"65536", -1, "Ошибка в data.dat, строка - 7, десятеричное значение больше 65535"},
        {"1 2", -2, ""},
        {"A1", -2, ""},
        {"h", -2, ""},
        {"1 23h", -2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        if (c.value >= 0) {
            EXPECT_EQ(VichZnachenie(c.item, 7), c.value);
        } else if (c.value == -1) {
            try {
                VichZnachenie(c.item, 7);
                // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave
                // the test.
                ADD_FAILURE() << "no error";
            } catch (const LoadError& e) {
                EXPECT_EQ(e.vid, LoadError::Vid::Dialog);
                EXPECT_STREQ(e.what(), c.text);
            }
        } else {
            EXPECT_THROW(VichZnachenie(c.item, 7), EDataError);
        }
    }
}

TEST(NumberSyntax, AllowedCharacters) {
    // A tab is accepted at the end of the line but refused between digits.
    EXPECT_TRUE(ProvStrokiDannyh(" 0,9 AaFf Hh \t"));
    for (const char* bad : {"-1", "1\t2", "G", "x", "1.5", "\xC0"}) EXPECT_FALSE(ProvStrokiDannyh(bad)) << bad;
}

}  // namespace
}  // namespace dnc
