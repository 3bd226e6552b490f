/*
 * Checks how a train number is written out, how the number dialog proposes and accepts one, and
 * how the direction that decides odd or even is worked out. The dialog tests share the global
 * train list, the queues and the Form_Nomer pointer. CopyData fills the proposal and the range,
 * Button_OKClick checks the typed text against them and against the numbers in use, and closing
 * leaves the answer in f_nomer.
 */
#include "traffic/nomer.h"

#include <gtest/gtest.h>

#include "core/layout.h"
#include "support/model_fixture.h"
#include "support/number_window.h"
#include "traffic/ochered.h"
#include "core/poezd.h"

namespace dnc {
namespace {

// Value 2 adds Д, 8 adds Н, and 5 (1 + 4) adds Т and ВМ, with Д landing between those two for 15.
// Number 0 gives dashes whatever the flags.
TEST(FormNomerStr, LettersFollowTheFlagBits) {
    struct Case { uint16_t number, features; const char* want; };
    for (Case c : {Case{2001, 5, "2001ТВМ"}, Case{2001, 0, "2001"}, Case{12, 15, "12ТДВМН"},
                   Case{7, 8, "7Н"}, Case{65535, 2, "65535Д"}, Case{0, 15, "----"},
                   Case{0, 0, "----"}})
        EXPECT_EQ(FormNomerStr(c.number, c.features), c.want) << c.number << "/" << c.features;
}

// The seeded numbers 2010 to 2016 are all even and inside 2001 - 2998, so they pass the range and
// direction checks and only a lookup among existing trains can refuse them.
class NumberDialogTest : public test::ModelTest {
protected:
    void SetUp() override {
        test::ModelTest::SetUp();
        test::FreightNumberWindow(2002, 2002, 2003, 2003);  // the proposal is 2002
        Poezd.Add().f_nomer = 2010;
        TRec_Poezd& departed = Poezd.Add();
        // One above Departed, so the 24-hour lookup must recognise kinds beyond that constant.
        departed.f_vid = Kody_Vid_Poezd::Departed + 1;
        departed.f_nomer = 2012;
        TRec_Poezd& alive = Poezd.Add();
        alive.f_vid = Kody_Vid_Poezd::Freight;
        alive.f_nomer = 2014;
        // The taken number sits in the second queue, so a search that stopped at queue 0 would
        // miss it.
        Ochered_Form.resize(2);
        Ochered_Form[1].Add().f_nomer = 2016;
    }
};

TEST_F(NumberDialogTest, ProposalAndRange) {
    TForm_Nomer d;
    EXPECT_EQ(Form_Nomer, &d);
    d.CopyData(1, 0, 41, 52);
    EXPECT_EQ(d.Edit_Nom, "2002");
    EXPECT_EQ(d.Label_Diapazon, "[2001 - 2998]");
    EXPECT_EQ(d.f_nom_min, 2001);
    EXPECT_EQ(d.f_nom_max, 2998);
}

// Each refusal keeps the dialog open with its warning; the first number that passes all six
// checks closes it.
TEST_F(NumberDialogTest, SixChecks) {
    TForm_Nomer d;
    d.CopyData(1, 0, 41, 52);
    struct Case { const char* typed; const char* warning; };
    // The order of the checks shows here: 2999 is both odd and out of range, and the range warning
    // wins. A minus sign counts as a non-digit, and twenty nines, too large for 64 bits, must
    // still end as a range refusal.
    for (Case c : {Case{"20a2", "Введено нецифровое значение"}, Case{"-2002", "Введено нецифровое значение"},
                   Case{"", "Укажите номер."}, Case{"   ", "Укажите номер."}, Case{"0000", "Укажите номер."},
                   Case{"2000", "Номер не относится к требуемому диапазону."},
                   Case{"2999", "Номер не относится к требуемому диапазону."},
                   Case{"99999999999999999999", "Номер не относится к требуемому диапазону."},
                   Case{"2003", "Номер не соответствует направлению движения."},
                   Case{"2012", "Такой номер уже был за последние 24 часа."},
                   Case{"2014", "Такой номер уже сужествует."},
                   Case{"2016", "Такой номер уже есть у поезда на подходе."}}) {
        msgs.clear();
        d.Edit_Nom = c.typed;
        EXPECT_FALSE(d.Button_OKClick()) << c.typed;
        ASSERT_EQ(msgs.shown.size(), 1u) << c.typed;
        EXPECT_EQ(msgs.last().box.caption, "Предупреждение");
        EXPECT_EQ(msgs.last().box.text, c.warning) << c.typed;
        EXPECT_EQ(msgs.last().box.modality, platform::BoxModality::System);
        // 0 means no answer yet; closing without a number gives -1 instead.
        EXPECT_EQ(d.f_nomer, 0);
        EXPECT_EQ(Form_Nomer, &d);
    }
    msgs.clear();
    d.Edit_Nom = " 2010 ";  // a record of kind 0 holds no number
    EXPECT_TRUE(d.Button_OKClick());
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(d.f_nomer, 2010);
    EXPECT_EQ(Form_Nomer, nullptr);
    d.FormClose();  // a second close keeps the answer
    EXPECT_EQ(d.f_nomer, 2010);
}

// The range shown and checked is the one of the train's own kind and category, so the proposal
// for a train that is formed without a number (a trolley, a transfer train) is taken as it stands.
TEST_F(NumberDialogTest, EveryKindTakesItsOwnProposal) {
    // With any other value tested here VichNaprDvij returns 0, and the 52 to 41 cases could not
    // get odd proposals.
    Var_Dannyh = 1;
    struct Case { uint8_t kind, category, form, destination; int32_t low, high; const char* range; };
    for (Case c : {Case{6, 20, 52, 41, 5101, 5109, "[5101 - 5198]"}, Case{6, 20, 41, 52, 5102, 5108, "[5101 - 5198]"},
                   Case{6, 25, 52, 41, 5201, 5947, "[5201 - 5948]"}, Case{6, 31, 41, 52, 5952, 5958, "[5951 - 5998]"},
                   Case{6, 33, 52, 41, 7901, 7909, "[7901 - 7998]"}, Case{4, 3, 52, 41, 4301, 4309, "[4301 - 4398]"},
                   Case{1, 15, 41, 86, 3502, 3508, "[3501 - 3598]"}, Case{1, 11, 52, 41, 3001, 3009, "[3001 - 3398]"}}) {
        msgs.clear();
        TForm_Nomer d;
        d.CopyData(c.kind, c.category, c.form, c.destination);
        EXPECT_EQ(d.Label_Diapazon, c.range) << int(c.kind) << "/" << int(c.category);
        const int32_t proposal = std::stoi(d.Edit_Nom);
        EXPECT_GE(proposal, c.low) << int(c.kind) << "/" << int(c.category);
        EXPECT_LE(proposal, c.high) << int(c.kind) << "/" << int(c.category);
        // The bounds above do not test parity; this click does, since it runs the direction check
        // too.
        EXPECT_TRUE(d.Button_OKClick()) << int(c.kind) << "/" << int(c.category) << ": "
                                        << (msgs.shown.empty() ? "" : msgs.last().box.text);
        EXPECT_EQ(d.f_nomer, proposal);
    }
    Var_Dannyh = 0;
}

TEST_F(NumberDialogTest, ClosedWithoutNumberAndNested) {
    TForm_Nomer outer;
    {
        TForm_Nomer inner;
        EXPECT_EQ(Form_Nomer, &inner);
        inner.FormClose();
        EXPECT_EQ(inner.f_nomer, -1);
        // Closing the inner dialog must bring the pointer back to the outer one, not clear it.
        EXPECT_EQ(Form_Nomer, &outer);  // the outer question is still open
    }
    EXPECT_EQ(Form_Nomer, &outer);
    outer.CopyData(1, 0, 41, 52);
    outer.ShowModal();  // no windows: OK once with the proposal
    EXPECT_EQ(outer.f_nomer, 2002);
    EXPECT_EQ(Form_Nomer, nullptr);
}

}  // namespace
}  // namespace dnc

namespace dnc {
namespace {

TEST(VichNaprDvij, OddOnlyOnTheBuiltInLineTowardLowerCodesOrBeyondIt) {
    struct Case { uint8_t form, destination, var1; };
    // Between codes below 100 a lower destination gives 1, as 52->41 does, and equal codes give 0.
    // From 100 up the comparison no longer holds: 41->100 gives 1, while 100->52 gives 0 although
    // the code falls.
    for (Case c : {Case{120, 41, 0}, Case{41, 120, 1}, Case{41, 100, 1}, Case{52, 41, 1}, Case{41, 52, 0},
                   Case{70, 41, 1}, Case{41, 54, 0}, Case{100, 52, 0}, Case{47, 47, 0}}) {
        // Set again for each case because the inner loop leaves it at 2.
        Var_Dannyh = 1;
        EXPECT_EQ(VichNaprDvij(c.form, c.destination), c.var1) << int(c.form) << "->" << int(c.destination);
        for (int32_t v : {0, 2}) {
            Var_Dannyh = v;
            EXPECT_EQ(VichNaprDvij(c.form, c.destination), 0) << v;
        }
    }
    Var_Dannyh = 0;
}

}  // namespace
}  // namespace dnc
