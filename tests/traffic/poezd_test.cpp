/*
 * Checks the train list and the byte image of its records. The fixture tests fill the global
 * section and train lists, call the counting, search, copy and insert methods, and read any
 * dialogs back from msgs. The plain tests need no lists: they write a local record through
 * StateWriter and read it with StateReader. Both groups share sample(), so one set of field values
 * serves the layout, copy and round-trip checks.
 */
#include "core/poezd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/clock.h"
#include "core/errors.h"
#include "support/model_fixture.h"

namespace dnc {
namespace {

class TrainListTest : public test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // sections 1..4: 1 and 2 at station 5, 3 at station 7, 4 on a haul
        Sekziya.AddEmpty();
        // The empty record added first takes index 0, so these four get indexes 1 to 4. A train
        // holds only a section index; its station is found through that section's f_kod_stanz,
        // with 0 for a haul.
        for (uint8_t code : {5, 5, 7, 0}) Sekziya.Add().f_kod_stanz = code;
    }
    // The order of calls fixes the list index that the searches are expected to return.
    static TRec_Poezd& train(uint8_t kind, uint16_t section, uint16_t number = 0) {
        TRec_Poezd& p = Poezd.Add();
        p.f_vid = kind;
        p.f_sek_gol = section;
        p.f_nomer = number;
        return p;
    }
    // Only the type is set. The order fields keep their defaults, so the locomotive counts as free
    // until a test changes one.
    static TRec_Poezd& loco(uint16_t section, uint8_t type) {
        TRec_Poezd& p = train(5, section);
        p.f_tip_lok1 = type;
        return p;
    }
};

// Modes 0 and 1 of Find_svob_lok return a count, so nothing found is 0; modes 10 and 11 return an
// index, so nothing found is -1.
TEST_F(TrainListTest, EmptyListFindsNothing) {
    EXPECT_EQ(Poezd.KolPoezdov(0), 0);
    EXPECT_EQ(Poezd.KolPoezdov(1), 0);
    for (uint16_t type = 0; type < 4; ++type) EXPECT_EQ(Poezd.Find_index_sekz(1, type), -1);
    EXPECT_EQ(Poezd.Find_svob_lok(5, 0, 0), 0);
    EXPECT_EQ(Poezd.Find_svob_lok(5, 1, 0), 0);
    EXPECT_EQ(Poezd.Find_svob_lok(5, 10, 0), -1);
    EXPECT_EQ(Poezd.Find_svob_lok(5, 11, 0), -1);
    EXPECT_THROW(Poezd.GetItem(0), EListError);
}

// The two totals are equal by coincidence: flag 1 drops kind 5 and takes in 17. Kinds 0, 18, 21
// and the departed copies 241 and 246 are in neither.
TEST_F(TrainListTest, KolPoezdovCountsKindsByFlag) {
    for (uint8_t v : {0, 1, 2, 3, 4, 5, 6, 17, 18, 21, 241, 246}) train(v, 1);
    EXPECT_EQ(Poezd.KolPoezdov(0), 6);  // 1..6
    EXPECT_EQ(Poezd.KolPoezdov(1), 6);  // 1..4, 6, 17
}

// The first match in list order wins: section 1, type 0 gives index 0, not the kind 1 train at 4.
// Kinds 17 and 19 answer to type 1 and not to type 0, and a type outside 0..3 finds nothing.
TEST_F(TrainListTest, FindIndexSekzByType) {
    train(2, 1);                               // 0
    train(17, 1);                              // 1
    loco(1, 3);                                 // 2 mainline
    loco(1, 50);                                // 3 shunting
    train(1, 1);                               // 4
    train(19, 2);                              // 5
    struct Case { uint16_t section, type; int32_t want; };
    for (Case c : {Case{1, 0, 0}, Case{1, 1, 1}, Case{1, 2, 2}, Case{1, 3, 3}, Case{2, 1, 5},
                   Case{2, 0, -1}, Case{3, 0, -1}, Case{1, 4, -1}})
        EXPECT_EQ(Poezd.Find_index_sekz(c.section, c.type), c.want) << c.section << "/" << c.type;
}

// Each locomotive has just one of the three fields set, so any one of them alone must be enough to
// make it busy.
TEST_F(TrainListTest, LocomotiveOnAnOrderIsNotFree) {
    loco(1, 3).f_st_nazn = 7;
    loco(1, 55).f_st_form = 7;
    loco(1, 4).f_kol_pe = 2;
    EXPECT_EQ(Poezd.Find_index_sekz(1, 2), -1);
    EXPECT_EQ(Poezd.Find_index_sekz(1, 3), -1);
    EXPECT_EQ(Poezd.Find_svob_lok(5, 0, 0), 0);
    EXPECT_EQ(Poezd.Find_svob_lok(5, 1, 0), 0);
}

// The types sit on the range edges: 49 is mainline, 50 and 59 are shunting, 60 is neither. Station
// 5 covers sections 1 and 2, so its mainline locomotives are 0 and 5: a search from 0 gives 0,
// from 1 gives 5, from 6 gives -1. Counting ignores the start index, a start past the end of the
// list is allowed, and an unknown mode returns -1.
TEST_F(TrainListTest, FindSvobLokCountsAndFindsByStationAndType) {
    loco(1, 3);    // 0 mainline at 5
    loco(3, 3);    // 1 mainline at 7
    loco(2, 59);   // 2 shunting at 5
    loco(2, 60);   // 3 neither
    loco(1, 200);  // 4 trolley: neither
    loco(2, 49);   // 5 mainline at 5
    loco(4, 50);   // 6 on a haul
    struct Case { uint8_t code, mode; int32_t start, want; };
    for (Case c : {Case{5, 0, 0, 2}, Case{5, 1, 0, 1}, Case{7, 0, 0, 1}, Case{7, 1, 0, 0},
                   Case{5, 10, 0, 0}, Case{5, 10, 1, 5}, Case{5, 10, 6, -1}, Case{5, 11, 0, 2},
                   Case{5, 11, 3, -1}, Case{5, 10, 300, -1}, Case{0, 11, 0, 6},
                   Case{5, 0, 6, 2}, Case{5, 2, 0, -1}})
        EXPECT_EQ(Poezd.Find_svob_lok(c.code, c.mode, c.start), c.want)
            << int(c.code) << "/" << int(c.mode) << "/" << c.start;
}

// Number 1001 stands at index 0 with kind 0, which the search skips, so the copy of kind 242 at
// index 2 is the answer.
TEST_F(TrainListTest, FindIndexNomPoezdFindsDepartedCopy) {
    train(0, 1, 1001);
    train(2, 1, 1002);
    train(242, 1, 1001);
    EXPECT_EQ(Poezd.Find_index_nom_poezd(1002), 1);
    EXPECT_EQ(Poezd.Find_index_nom_poezd(1001), 2);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(TrainListTest, MissingNumberIsAnInternalErrorWithDialog) {
    // The explicit length of 11 keeps the bytes after the embedded zero, so the comparison below
    // also shows that the file is written by length and not as a C string.
    Potok_Sost = std::string("image\0bytes", 11);
    Timer1_Enabled = true;
    train(2, 1, 1002);
    EXPECT_EQ(Poezd.Find_index_nom_poezd(2468), -1);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().dialog);
    EXPECT_EQ(msgs.last().box.text,
              "п/п Poezd.Find_index_nom_poezd - не найден номер поезда 2468\r\n\r\n"
              "Данные записаны в save-err.sav");
    EXPECT_FALSE(Timer1_Enabled);
    std::ifstream in("save-err.sav", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), Potok_Sost);
}

// Most two-byte values have different high and low bytes, so a swapped pair shows up in the image.
// The negative f_koord and f_usk_torm test the sign.
TRec_Poezd sample(uint8_t kind) {
    TRec_Poezd p;
    p.f_vid = kind;
    p.f_napr = 1;
    p.f_dlina = 0x1234;
    p.f_ves = 0xABCD;
    p.f_kol_pe = 57;
    p.f_kateg = 21;
    p.f_nomer = 2001;
    p.f_osob = 5;
    p.f_tip_lok1 = 12;
    p.f_nom_lok1 = 0x0102;
    p.f_st_form = 51;
    p.f_st_nazn = 58;
    p.f_tip_lok2 = 13;
    p.f_nom_lok2 = 0x0304;
    p.f_faza = 7;
    p.f_sek_gol = 0x00A1;
    p.f_sek_hv = 0x00A2;
    p.f_rasst_gol = 100;
    p.f_rasst_hv = 0x0400;
    p.f_koord = -2;
    p.f_skorost = 0x0115;
    p.f_dop_skor = 222;
    p.f_treb_skor = 0x0116;
    p.f_usk_torm = -35;
    p.f_max_usk = 3;
    p.f_max_torm = 4;
    p.f_shag_usk = 5;
    p.f_shag_torm = 6;
    p.f_zapas_do_ogr = 20;
    p.f_rejim_din = 2;
    p.f_zapas_skor = 22;
    p.f_zaderjka = 9;
    p.f_podgot = 10;
    p.f_pred_ogr = 0x0203;
    p.f_stoyanka = 65535;
    p.f_treb_stoyanka = 0x0506;
    p.f_rasst_ostan = 0x0708;
    p.f_st_dop_ost = 53;
    p.f_gid1_x = 0x0B0C;
    p.f_gid1_y = 0x0D0E;
    p.f_gid2_x = 0x0F10;
    p.f_gid2_y = 0x1112;
    p.f_gid1_sost[0] = 1; p.f_gid1_sost[1] = 240; p.f_gid1_sost[2] = 3;
    p.f_gid2_sost[0] = 4; p.f_gid2_sost[1] = 5; p.f_gid2_sost[2] = 6;
    p.f_dokl_sek = 120;
    p.f_dokl_min = 59;
    p.f_dokl_tip = 16;
    p.f_dokl_st = 54;
    p.f_minut = 1441;
    p.f_rezerv1 = 0x2122;
    p.f_rezerv2 = 0x2324;
    p.f_rezerv3 = 0x2526;
    // The top byte is set on purpose: the image has room for three bytes only, and FF must not
    // appear there.
    p.f_rezerv4 = 0xFFA1B2C3;
    p.f_rezerv5 = 255;
    // Only kind 6 owns a maintenance plan, which adds 16 bytes to its image.
    if (kind == 6) {
        p.f_hoz_rab = std::make_unique<TRec_Poezd_Hoz_Rab>();
        *p.f_hoz_rab = {56, 0x0312, 25, 0x0400, 40, 0, 0};
    }
    return p;
}

// Takes ints because values above 127, such as 0xFF, would be a narrowing error in a list of
// signed chars.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

// Multi-byte fields go high byte first: number 2001 is 07 D1 at offsets 8-9, and f_koord -2 is FF
// FF FF FE at 32-35. The single byte -35 becomes DD, since 256 - 35 = 221. The plan starts at
// offset 96.
TEST(ZapisPoezda, BytesAtTheirOffsets) {
    TRec_Poezd p = sample(6);
    std::string img;
    StateWriter z(img);
    ZapisPoezda(p, z);
    ASSERT_EQ(img.size(), 112u);
    std::string want = bytes({
        6, 1, 0x12, 0x34, 0xAB, 0xCD, 57, 21, 0x07, 0xD1, 5, 12, 0x01, 0x02, 51, 58,  // 0-15
        0, 0, 0, 0, 13, 0x03, 0x04, 7, 0x00, 0xA1, 0x00, 0xA2, 0x00, 100, 0x04, 0x00,  // 16-31
        0xFF, 0xFF, 0xFF, 0xFE, 0x01, 0x15, 0x00, 222, 0x01, 0x16, 0xDD, 3, 4, 5, 6, 20,  // 32-47
        2, 22, 9, 10, 0x02, 0x03, 0xFF, 0xFF, 0x05, 0x06, 0x07, 0x08, 0, 0, 0, 53,  // 48-63
        0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 1, 240, 3, 4, 5, 6, 0, 0,  // 64-79
        120, 59, 16, 54, 0x05, 0xA1, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0xA1, 0xB2, 0xC3, 255,
        56, 0x03, 0x12, 25, 0x04, 0x00, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(img, want);
}

TEST(ZapisPoezda, RecordSizeByKind) {
    // The departed copy 246 has the short size although it comes from kind 6, because it carries
    // no plan.
    for (auto [kind, size] : {std::pair{1, 96u}, {5, 96u}, {6, 112u}, {17, 96u}, {22, 96u},
                             {246, 96u}}) {
        TRec_Poezd p = sample(static_cast<uint8_t>(kind));
        std::string img;
        StateWriter z(img);
        ZapisPoezda(p, z);
        EXPECT_EQ(img.size(), size) << kind;
    }
}

TEST(ZapisPoezda, ReadBackGivesTheSameBytesAndTheNumberText) {
    for (uint8_t kind : {2, 6}) {
        std::string img;
        StateWriter z(img);
        ZapisPoezda(sample(kind), z);
        // The extra bytes show that reading stops at the end of the record, 4 bytes before the end
        // of the string.
        img += "tail";
        TRec_Poezd q;
        StateReader c(img);
        ChtenPoezda(q, c);
        EXPECT_EQ(c.pos(), img.size() - 4);
        EXPECT_EQ(q.f_koord, -2);
        EXPECT_EQ(q.f_usk_torm, -35);
        EXPECT_EQ(q.f_rezerv4, 0xA1B2C3u);  // the image keeps 24 bits
        // sample() leaves this text unset and the image does not hold it, so ChtenPoezda must have
        // built it.
        EXPECT_EQ(q.f_nomer_str, "2001ТВМ");
        EXPECT_EQ(q.f_hoz_rab != nullptr, kind == 6);
        std::string again;
        StateWriter z2(again);
        ZapisPoezda(q, z2);
        EXPECT_EQ(again, img.substr(0, img.size() - 4));
    }
}

TEST(ChtenPoezda, BodyCutShortIsAFormatError) {
    for (uint8_t kind : {2, 6}) {
        std::string img;
        StateWriter z(img);
        ZapisPoezda(sample(kind), z);
        // For kind 2 the lost byte is the last of the 96-byte body; for kind 6 it is the last of
        // the plan. Both must throw.
        img.pop_back();
        TRec_Poezd q;
        StateReader c(img);
        EXPECT_THROW(ChtenPoezda(q, c), StateFormatError) << int(kind);
    }
}

// Raising the kind adds 240, so 2 becomes 242. The test uses src after a second record is added,
// so the list must keep records in place as it grows. Both records now have number 2001, and the
// search returns the earlier one.
TEST_F(TrainListTest, KopiyaPoezdaMakesDepartedCopy) {
    TRec_Poezd& src = Poezd.Add();
    src = sample(2);
    src.f_nomer_str = "2001ТВМ";
    TRec_Poezd& dst = *Poezd.Dobav();
    Poezd.KopiyaPoezda(Poezd.GetItem(0), dst);
    EXPECT_EQ(Poezd.GetItem(0).f_vid, 2);
    EXPECT_EQ(dst.f_vid, 242);
    EXPECT_EQ(dst.f_nomer_str, "2001ТВМ");
    EXPECT_EQ(dst.f_koord, src.f_koord);
    EXPECT_EQ(dst.f_gid1_sost[1], 240);
    EXPECT_EQ(Poezd.Find_index_nom_poezd(2001), 0);
}

// The plan is neither copied nor moved: the source still owns it afterwards.
TEST_F(TrainListTest, KopiyaPoezdaOfMaintenanceTrainCarriesNoPlan) {
    TRec_Poezd& src = Poezd.Add();
    src = sample(6);
    TRec_Poezd& dst = Poezd.Add();
    Poezd.KopiyaPoezda(src, dst);
    EXPECT_EQ(dst.f_vid, 246);
    EXPECT_EQ(dst.f_hoz_rab, nullptr);
    ASSERT_NE(src.f_hoz_rab, nullptr);
    EXPECT_EQ(src.f_hoz_rab->f_mesto1, 0x0312);
    EXPECT_EQ(src.f_vid, 6);
}

// 17 + 240 = 257 does not fit in a byte. The copy is refused with a message, and the target keeps
// kind 0.
TEST_F(TrainListTest, KopiyaPoezdaRefusesAKindThatCannotBeRaised) {
    TRec_Poezd& src = train(17, 1, 5);
    TRec_Poezd& dst = Poezd.Add();
    Poezd.KopiyaPoezda(src, dst);
    EXPECT_EQ(dst.f_vid, 0);
    EXPECT_EQ(src.f_vid, 17);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Программная ошибка!");
}

TEST_F(TrainListTest, FullListMakesRoomFromOldestDepartedCopy) {
    // Each number equals its starting index, so a shift after a removal can be seen.
    for (int i = 0; i < MaxTrains; ++i) train(i == 10 || i == 20 ? 241 : 1, 1, uint16_t(i));
    // 99 is neither a valid result here nor the "nothing removed" value, so it proves that Dobav
    // writes the output.
    int32_t removed = 99;
    TRec_Poezd* p = Poezd.Dobav(&removed);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(removed, 10);
    EXPECT_EQ(Poezd.Count(), MaxTrains);
    EXPECT_EQ(&Poezd.GetItem(MaxTrains - 1), p);
    // Record 10 went and the later ones moved down by one, so any index kept from before the call
    // is out of date; removed tells the caller which position closed up.
    EXPECT_EQ(Poezd.GetItem(10).f_nomer, 11);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(TrainListTest, FullListWithoutCopiesRefusesNewRecord) {
    // Neither 5 nor 17 marks a departed copy, so nothing may be dropped to make room and the list
    // stays as it was.
    for (int i = 0; i < MaxTrains; ++i) train(i % 2 ? 5 : 17, 1);
    int32_t removed = 99;
    EXPECT_EQ(Poezd.Dobav(&removed), nullptr);
    EXPECT_EQ(removed, -1);
    EXPECT_EQ(Poezd.Count(), MaxTrains);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка!");
    EXPECT_EQ(msgs.last().box.text, NoRoomForTrainText);
    EXPECT_EQ(msgs.last().box.modality, platform::BoxModality::System);
}

TEST_F(TrainListTest, ListSectionRoundTrip) {
    Poezd.Add() = sample(2);
    Poezd.Add() = sample(6);
    Poezd.Add() = sample(241);
    std::string img;
    StateWriter z(img);
    Poezd.Sohr(z);
    // The records follow one another with no count or separator, so Zagr must be told how many to
    // read. The longer kind 6 record stands in the middle: a wrong size for it would spoil the
    // third.
    EXPECT_EQ(img.size(), 96u + 112u + 96u);
    ResetTrains();
    StateReader c(img);
    Poezd.Zagr(3, c);
    EXPECT_EQ(c.remaining(), 0u);
    ASSERT_EQ(Poezd.Count(), 3);
    EXPECT_EQ(Poezd.GetItem(1).f_vid, 6);
    ASSERT_NE(Poezd.GetItem(1).f_hoz_rab, nullptr);
    EXPECT_EQ(Poezd.GetItem(1).f_hoz_rab->f_vrem2, 40);
    EXPECT_EQ(Poezd.GetItem(2).f_vid, 241);
}

}  // namespace
}  // namespace dnc
