// The formation plan, running days, turnarounds and the automatic freight streams, and the
// built-in line's traffic through the body loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/settings.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/layout.h"
#include "core/state.h"
#include "platform/system.h"
#include "support/builtin_traffic.h"
#include "traffic/avtom_formir.h"
#include "traffic/ochered.h"
#include "traffic/plan_form.h"

namespace dnc {
namespace {

class Plan : public test::BuiltinTrafficTest {
protected:
    void SetUp() override {
        BuiltinTrafficTest::SetUp();
        Nastr.SpinEdit_Sr_Opozd_Pass = 0;
        Nastr.SpinEdit_Sr_Opozd_Gruz = 0;
        Den = 1;
        Mesyaz = 1;
    }
    void At(uint8_t h, uint8_t m, uint8_t s = 0, uint8_t t = 1) {
        Chas = h;
        Minuta = m;
        Sekunda = s;
        Sek_Des = t;
    }
    // A queue record with this number, or nullptr.
    static const TRec_Poezd_Ochered* Find(size_t q, uint16_t number) {
        for (int32_t i = 0; i < Ochered_Form[q].Count(); ++i)
            if (Ochered_Form[q].GetItem(i).f_nomer == number) return &Ochered_Form[q].GetItem(i);
        return nullptr;
    }
    // A plan of one record appended after the layout's numbers: values 0..9 and the list.
    static size_t PlanRecord(std::vector<uint16_t> v) {
        Nach_Data_Plan_Form = static_cast<uint16_t>(Mas_Chisel.size());
        for (uint16_t x : v) Mas_Chisel.push_back(x);
        Mas_Chisel.push_back(0xFFFF);
        NumberCount = static_cast<uint32_t>(Mas_Chisel.size());
        return Nach_Data_Plan_Form;
    }
};

TEST_F(Plan, TrainsAreQueuedWithin12HoursOfTheirTime) {
    // 104 is planned at 13:30 into queue 2: at 01:30 it is 720 minutes away, at 01:40 710.
    At(1, 30);
    Obr_Plan_Form();
    EXPECT_EQ(Find(2, 104), nullptr);
    ASSERT_NE(Find(0, 2001), nullptr);  // 07:40, 370 minutes
    At(1, 40);
    Obr_Plan_Form();
    const TRec_Poezd_Ochered* r = Find(2, 104);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->f_vrem_do == 707 || r->f_vrem_do == 708) << r->f_vrem_do;
    EXPECT_EQ(r->f_vid, 2);
    EXPECT_EQ(r->f_kol_pe, 8);
    EXPECT_EQ(r->f_st_nazn, 84);
    // Queued once: the next pass finds it there.
    At(1, 50);
    Obr_Plan_Form();
    EXPECT_EQ(Ochered_Form[2].Count(), 1);
    // Turnaround records (101, 103) are not queued by time.
    EXPECT_EQ(Find(1, 101), nullptr);
    EXPECT_EQ(Find(5, 103), nullptr);
    // Only at tenth 1 of second 0 of a tenth minute.
    Ochered_Form[0].Clear();
    At(2, 0, 0, 0);
    Obr_Plan_Form();
    At(2, 1, 0, 1);
    Obr_Plan_Form();
    EXPECT_EQ(Find(0, 2001), nullptr);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Plan, ATimeJustPassedIsTomorrows) {
    At(7, 45);  // 2001 was due 5 minutes ago: 1435 minutes away
    Obr_Plan_Form();
    EXPECT_EQ(Find(0, 2001), nullptr);
}

TEST_F(Plan, AJamStopsThePass) {
    for (int i = 0; i < 11; ++i) {
        TRec_Poezd_Ochered& r = Queued(3, 1, 8 + 8 * i, 0);
        r.f_sost_zaderj = 3;
    }
    At(1, 40);
    Obr_Plan_Form();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().dialog);
    EXPECT_EQ(msgs.last().box.text, "Затор на подходе к ст.(р-зд.) Сургут");
    EXPECT_EQ(Ochered_Form[2].Count(), 0);  // nothing queued in that pass
    At(1, 41);
    Obr_Plan_Form();  // not a pass
    EXPECT_EQ(msgs.shown.size(), 1u);
}

TEST_F(Plan, RunningDays) {
    struct Case {
        std::vector<uint16_t> rec;
        int32_t date;
        bool runs;
    };
    using V = std::vector<uint16_t>;
    const Case cases[] = {
        // Even days with day 1 added in the months after a 31-day month.
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 2, 1, 1}, 101, true},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 2, 1, 1}, 102, true},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 2, 1, 1}, 103, false},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 2, 1, 1}, 104, true},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 2, 1, 1}, 105, false},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 2, 1, 1}, 111, true},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 2, 1, 1}, 112, false},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 2, 1, 1}, 301, false},
        // Odd days without the 31st.
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 1, 1, 131}, 3101, false},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 1, 1, 131}, 3103, false},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 1, 1, 131}, 2901, true},
        // 15 December to 1 March, over the new year.
        {V{1000, 101, 3, 0, 28, 52, 12, 1512, 103, 0}, 501, true},
        {V{1000, 101, 3, 0, 28, 52, 12, 1512, 103, 0}, 1503, false},
        {V{1000, 101, 3, 0, 28, 52, 12, 1512, 103, 0}, 2012, true},
        {V{1000, 101, 3, 0, 28, 52, 12, 103, 1512, 0}, 501, false},
        // Listed dates and days of the month.
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 3, 2, 2512, 101}, 2512, true},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 3, 2, 2512, 101}, 2412, false},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 4, 1, 5}, 503, true},
        {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 4, 1, 5}, 603, false},
    };
    for (const Case& c : cases) {
        const size_t r = PlanRecord(c.rec);
        EXPECT_EQ(ProvDatyKurs(r, c.date), c.runs) << c.date << " periodicity " << c.rec[9];
    }
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    struct Bad { std::vector<uint16_t> rec; const char* what; };
    const Bad bad[] = {{V{1000, 101, 3, 0, 28, 52, 12, 1512, 0, 0}, "нет даты начала или конца курсирования"},
                       {V{1000, 101, 3, 0, 28, 52, 12, 1512, 103, 3, 1, 101},
                        "указан диапазон курсирования и формирование по датам"},
                       {V{1000, 101, 3, 0, 28, 52, 12, 0, 0, 7, 0}, "неверно указана периодичность курсирования"}};
    for (const Bad& b : bad) {
        msgs.clear();
        EXPECT_FALSE(ProvDatyKurs(PlanRecord(b.rec), 101));
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().box.caption, "Ошибка!");
        EXPECT_EQ(msgs.last().box.text,
                  std::string("Ошибка в блоке [Data_Plan_Form] - \r\n") + b.what + "\r\nу поезда №101");
    }
}

TEST_F(Plan, APassengerTrainIsQueuedOnlyOnItsDaysAFreightTrainEveryDay) {
    // Both on odd days only; today is the 2nd.
    Den = 2;
    PlanRecord({1000, 101, 3, 0, 28, 52, 12, 0, 0, 1, 0});
    At(1, 0);
    Obr_Plan_Form();
    EXPECT_EQ(Find(3, 101), nullptr);
    PlanRecord({1000, 2003, 3, 0, 100, 52, 1, 0, 0, 1, 0});
    Obr_Plan_Form();
    EXPECT_NE(Find(3, 2003), nullptr);
}

TEST_F(Plan, APlanWithoutItsEndMarkIsADataError) {
    Nach_Data_Plan_Form = static_cast<uint16_t>(Mas_Chisel.size());
    for (uint16_t x : {1000, 101, 3, 0, 28, 52, 12, 0, 0, 1, 5, 1}) Mas_Chisel.push_back(x);
    NumberCount = static_cast<uint32_t>(Mas_Chisel.size());
    At(1, 0);
    Obr_Plan_Form();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().dialog);
    EXPECT_EQ(msgs.last().box.text, "Ошибка в блоке данных [Data_Plan_Form] - не найден конец блока");
}

TEST_F(Plan, TurnaroundsWaitTheirMinimum) {
    // 103 turns 104 round at 54; origin 84 gives 1440 minutes at least. 104 leaves 54 at 15:29.
    At(15, 35);
    Formir_Oborot(104);
    const TRec_Poezd_Ochered* r = Find(5, 103);
    ASSERT_NE(r, nullptr);
    // T = 15:50 - 15:29 + 1440 = 1461, lateness 6, D = 1455: hold 728 (ties to even), due 727.
    EXPECT_EQ(r->f_uderj, 728);
    EXPECT_EQ(r->f_vrem_do, 727);
    // 101 turns 102 round at 52 (queue 1) with the minimum of 1 minute: no hold.
    At(9, 30);  // 102 arrived at 52 at 09:24, 6 minutes late
    Formir_Oborot(102);
    r = Find(1, 101);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->f_uderj, 0);
    EXPECT_EQ(r->f_vrem_do, (11 * 60) - (9 * 60 + 24) - 6);
    // Freight numbers and numbers without a turnaround record give nothing.
    Formir_Oborot(2001);
    Formir_Oborot(999);
    int n = 0;
    for (const TOchered_Form& q : Ochered_Form) n += q.Count();
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

class Streams : public Plan {
protected:
    // Every second from 12:00:00 up to and including 11:59:59 of the next day, or n seconds.
    static void Seconds(int n) {
        for (int i = 0; i < n; ++i) {
            Sek_Des = 0;
            Avtom_Formir();
            if (++Sekunda == 60) {
                Sekunda = 0;
                if (++Minuta == 60) {
                    Minuta = 0;
                    Chas = static_cast<uint8_t>((Chas + 1) % 24);
                }
            }
        }
    }
    static int Total() {
        int n = 0;
        for (const TOchered_Form& q : Ochered_Form) n += q.Count();
        return n;
    }
};

TEST_F(Streams, ExactModeReachesTheQuotaBeforeNoon) {
    Nastr.CheckBox_Avt_Form_Sredn = false;
    Nastr.SpinEdit_Avt_Form_Nij = 2;
    Nastr.SpinEdit_Avt_Form_Sever = 3;
    At(12, 0, 0, 0);
    Seconds(86400);
    EXPECT_EQ((std::vector<int>(Kol_Avt_Form, Kol_Avt_Form + 4)), (std::vector<int>{2, 2, 3, 3}));
    EXPECT_EQ(Total(), 10);
    EXPECT_EQ(Ochered_Form[1].Count(), 2);  // stream A
    // The next noon clears the counters.
    Seconds(1);
    EXPECT_EQ((std::vector<int>(Kol_Avt_Form, Kol_Avt_Form + 4)), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Streams, AQuotaBelowTheCountStopsTheStream) {
    Nastr.CheckBox_Avt_Form_Sredn = false;
    Nastr.SpinEdit_Avt_Form_Nij = 2;
    Nastr.SpinEdit_Avt_Form_Sever = 0;
    Kol_Avt_Form[0] = Kol_Avt_Form[1] = 5;  // Q - K is negative, not a huge unsigned number
    At(11, 0, 0, 0);
    Seconds(3599);
    EXPECT_EQ(Total(), 0);
}

TEST_F(Streams, AverageModeCountsWithoutLimitAndClearsAtNoon) {
    Nastr.CheckBox_Avt_Form_Sredn = true;
    Nastr.SpinEdit_Avt_Form_Nij = 10;
    Nastr.SpinEdit_Avt_Form_Sever = 0;
    Kol_Avt_Form[0] = 200;
    At(0, 0, 0, 0);
    Seconds(43200);  // to 12:00:00, not served yet
    EXPECT_GT(Kol_Avt_Form[0], 200);
    EXPECT_EQ(Kol_Avt_Form[2], 0);  // quota 0 makes nothing
    EXPECT_EQ(Ochered_Form[5].Count(), 0);
    Seconds(1);
    EXPECT_EQ(Kol_Avt_Form[0], 0);
    // Switched off: nothing made, nothing cleared.
    Nastr.CheckBox_Avtom_Formir = false;
    Kol_Avt_Form[1] = 7;
    At(11, 59, 59, 0);
    const int before = Total();
    Seconds(2);
    EXPECT_EQ(Kol_Avt_Form[1], 7);
    EXPECT_EQ(Total(), before);
}

TEST_F(Streams, LocomotivesOfTheNorthStreamRunTo41AsReserveLocomotives) {
    Nastr.CheckBox_Avt_Form_Sredn = false;
    Nastr.SpinEdit_Avt_Form_Nij = 0;
    Nastr.SpinEdit_Avt_Form_Sever = 10;
    platform::SeedRandom(5);
    At(12, 0, 0, 0);
    Seconds(86400);
    int locos = 0;
    for (int32_t i = 0; i < Ochered_Form[5].Count(); ++i) {
        const TRec_Poezd_Ochered& r = Ochered_Form[5].GetItem(i);
        // Due 12 hours after it was made, 8 minutes behind the one before it in this queue.
        EXPECT_EQ(r.f_vrem_do, 720 + 8 * i);
        if (r.f_kateg != 3) continue;
        ++locos;
        EXPECT_EQ(r.f_vid, 4);
        EXPECT_EQ(r.f_st_nazn, 41);
        EXPECT_TRUE(r.f_st_form == 61 || r.f_st_form == 70);
        EXPECT_TRUE(r.f_nomer >= 4301 && r.f_nomer % 2 == 1) << r.f_nomer;
    }
    EXPECT_EQ(Ochered_Form[5].Count(), 10);
    EXPECT_GT(locos, 0);
}

}  // namespace
}  // namespace dnc
