// The reports on the trains and on the maintenance work, built from trains placed in the list
// of the built-in line.
#include <gtest/gtest.h>

#include <memory>

#include "console/spravka.h"
#include "core/text.h"
#include "support/generated_line.h"
#include "traffic/poezd.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

class Reports : public test::GeneratedLineTest {
protected:
    void SetUp() override { Zagruzit("builtin"); }
    void TearDown() override {
        ResetTraffic();
        test::GeneratedLineTest::TearDown();
    }
    TRec_Poezd& train(uint8_t vid, uint16_t nomer, uint8_t from = 41, uint8_t to = 52) {
        TRec_Poezd& p = *Poezd.Dobav();
        p.f_vid = vid;
        p.f_nomer = nomer;
        if (nomer) p.f_nomer_str = std::to_string(nomer);
        p.f_ves = 3500;
        p.f_dlina = 7000;
        p.f_st_form = from;
        p.f_st_nazn = to;
        return p;
    }
};

TEST_F(Reports, EmptyModelGivesTheFrameAndZero) {
    const TSpravka r = reportTrains(1080);
    EXPECT_EQ(r.caption, "Справка по составам");
    EXPECT_EQ(r.width, 558);
    const std::vector<std::string> want = {" НОМЕР   ВЕС   ДЛИНА   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ",
                                           " " + std::string(59, '-'), " --------------------",
                                           " ====================", " Всего на участке: 0"};
    EXPECT_EQ(r.lines, want);
    EXPECT_EQ(r.height, 6 * 17 + 10);
    EXPECT_FALSE(r.scrollBar);
    const TSpravka m = reportMaintenance(1080);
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
    const TSpravka r = reportTrains(1080);
    const std::string from = padRight(NazvStanzPadezh(41, 0), 18) + " " + NazvStanzPadezh(52, 0);
    const std::vector<std::string> body(r.lines.begin() + 2, r.lines.end() - 2);
    const std::vector<std::string> want = {
        " ----   3500      50   " + from, " ----   3500      50   " + from,
        "  102   3500      50   " + from, " --------------------", " 2001   3500      50   " + from};
    EXPECT_EQ(body, want);
    EXPECT_EQ(r.lines.back(), " Всего на участке: 4");
    EXPECT_EQ(r.height, 10 * 17 + 10);
}

TEST_F(Reports, ManyTrainsGetAScrollBar) {
    for (int i = 0; i < 80; ++i) train(1, uint16_t(2000 + i));
    const TSpravka r = reportTrains(1080);
    EXPECT_TRUE(r.scrollBar);
    EXPECT_EQ(r.height, (1080 / 17 - 3) * 17 + 10);
    EXPECT_EQ(r.width, 558 + 18);
}

TEST_F(Reports, MaintenanceWorkPointsInKilometresAndPickets) {
    TRec_Poezd& p = train(6, 0, 41, 44);
    p.f_hoz_rab = std::make_unique<TRec_Poezd_Hoz_Rab>();
    p.f_hoz_rab->f_mesto1 = 129;
    p.f_hoz_rab->f_vrem1 = 40;
    p.f_hoz_rab->f_mesto3 = 300;
    p.f_hoz_rab->f_vrem3 = 120;
    train(6, 0, 52, 50);  // no work points
    const TSpravka r = reportMaintenance(1080);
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

}  // namespace
}  // namespace dnc
