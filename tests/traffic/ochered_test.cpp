/*
 * Checks the saved image of a train queue: a 16-byte header of fourteen dots, the queue index and
 * the record count, then 32 bytes per record. Sohr writes it and Zagr reads it back into a queue
 * of the same index. A header that does not match is refused with false, while a truncated record
 * throws.
 */
#include "traffic/ochered.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/model_fixture.h"

namespace dnc {
namespace {

class QueueTest : public test::ModelTest {
protected:
    // Two-byte values have unequal halves where possible, so swapped bytes would show.
    static void fill(TRec_Poezd_Ochered& r) {
        r.f_vid = 1;
        r.f_dlina = 0x0A0B;
        r.f_ves = 0x0C0D;
        r.f_kol_pe = 60;
        r.f_kateg = 4;
        r.f_nomer = 2402;
        r.f_osob = 3;
        r.f_tip_lok1 = 12;
        r.f_nom_lok1 = 0x0102;
        r.f_st_form = 101;
        r.f_st_nazn = 58;
        r.f_uderj = 0x0015;
        r.f_vrem_do = 0xFFFF;
        r.f_sek = 59;
        r.f_sost_zaderj = 2;
        r.f_vrem_zaderj = 0x0123;
    }
};

TEST_F(QueueTest, RecordBytesAtTheirOffsets) {
    TRec_Poezd_Ochered r;
    fill(r);
    std::string img;
    StateWriter z(img);
    WriteQueuedTrain(r, z);
    // High byte first: 2402 is 0x0962, stored as 09 62. The explicit length of 32 keeps the zero
    // bytes from ending the string.
    std::string want("\x01\x00\x0A\x0B\x0C\x0D\x3C\x04\x09\x62\x03\x0C\x01\x02\x65\x3A"
                     "\x00\x00\xFF\x00\x00\x00\x00\x00\x00\x15\xFF\xFF\x3B\x02\x01\x23", 32);
    EXPECT_EQ(img, want);
}

TEST_F(QueueTest, QueueWithHeaderRoundTrip) {
    Ochered_Form.resize(3);
    TOchered_Form& q = Ochered_Form[2];
    fill(q.Add());
    q.Add().f_nomer = 7;
    // This attached object is not saved: the size stays 16 + 2 * 32 and the pointer is null after
    // loading.
    q.GetItem(0).f_hoz_rab = std::make_unique<TRec_Poezd_Hoz_Rab>();
    std::string img;
    StateWriter z(img);
    q.Sohr(2, z);
    ASSERT_EQ(img.size(), 16u + 2 * 32u);
    EXPECT_EQ(img.substr(0, 16), std::string(14, '.') + "\x02\x02");

    ResetQueues();
    Ochered_Form.resize(3);
    StateReader c(img);
    ASSERT_TRUE(Ochered_Form[2].Zagr(2, c));
    EXPECT_EQ(c.remaining(), 0u);
    ASSERT_EQ(Ochered_Form[2].Count(), 2);
    const TRec_Poezd_Ochered& r = Ochered_Form[2].GetItem(0);
    EXPECT_EQ(r.f_nomer, 2402);
    EXPECT_EQ(r.f_vrem_do, 0xFFFF);
    EXPECT_EQ(r.f_vrem_zaderj, 0x0123);
    EXPECT_EQ(r.f_hoz_rab, nullptr);
    EXPECT_EQ(Ochered_Form[2].GetItem(1).f_nomer, 7);
    EXPECT_EQ(Ochered_Form[2].GetItem(1).f_rezerv3, 255);
    EXPECT_THROW(Ochered_Form[2].GetItem(2), EListError);
}

TEST_F(QueueTest, HeaderOfAnotherQueueIsRefused) {
    std::string good = std::string(14, '.') + std::string("\x01\x00", 2);
    struct Case { std::string header; int32_t index; bool want; };
    std::string wrongDot = good;
    wrongDot[3] = '-';
    for (const Case& c : {Case{good, 1, true}, Case{good, 0, false}, Case{wrongDot, 1, false}}) {
        TOchered_Form q;
        StateReader s(c.header);
        EXPECT_EQ(q.Zagr(c.index, s), c.want);
        EXPECT_EQ(q.Count(), 0);
    }
    // a header that promises a record the image does not hold
    std::string cut = std::string(14, '.') + std::string("\x00\x01", 2) + std::string(31, '\0');
    // The header fits queue 0 but promises one record of 32 bytes, and only 31 follow.
    TOchered_Form q;
    StateReader s(cut);
    EXPECT_THROW(q.Zagr(0, s), StateFormatError);
}

TEST_F(QueueTest, QueueBeyondHeaderLimitsFailsTheRebuild) {
    TOchered_Form q;
    for (int i = 0; i < 255; ++i) q.Add();
    std::string img;
    StateWriter z(img);
    // Index and count each take one byte, so 255 is the last value that fits. The two throws below
    // test them apart: 256 records at index 0, then index 256 with no records.
    EXPECT_NO_THROW(q.Sohr(255, z));
    q.Add();
    EXPECT_THROW(q.Sohr(0, z), std::length_error);
    TOchered_Form empty;
    EXPECT_THROW(empty.Sohr(256, z), std::length_error);
}

}  // namespace
}  // namespace dnc
