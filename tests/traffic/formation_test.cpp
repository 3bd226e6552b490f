// Train formation and numbering on the built-in line.
#include "traffic/formation.h"

#include <gtest/gtest.h>

#include "console/formation_menu.h"
#include "core/data_file.h"
#include "core/lamps.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/topology.h"
#include "platform/system.h"
#include "support/builtin_traffic.h"
#include "support/model_builder.h"
#include "support/model_fixture.h"
#include "traffic/train_texts.h"
#include "traffic/nomer.h"
#include "traffic/ochered.h"
#include "traffic/stanz_nazn.h"

namespace dnc {
namespace {

// Each test runs on the built-in line with the fixture's message recorder msgs, so a refusal is
// checked twice: the result converts to false, and the box text tells which rule refused it.
class Formation : public test::BuiltinTrafficTest {
protected:
    // Number 0 leaves the choice of a train number to Formir_sostav, and the last null pointer
    // means that there is no queue record to take length and weight from. Tests that need a given
    // number, a record or another FormationCall mode call Formir_sostav directly.
    FormationResult Order(int32_t code, int32_t kind, int32_t category, int32_t form, int32_t destination) {
        return Formir_sostav(code, kind, category, form, destination, 0, 0, FormationCall::Order, nullptr, nullptr);
    }
    // Gives an empty string when no box was shown, so a missing message fails the comparison
    // instead of reading the last element of an empty list.
    std::string LastText() const { return msgs.shown.empty() ? "" : msgs.last().box.text; }
};

TEST_F(Formation, ReserveLocomotiveAt52StandsOnTheSouthLead) {
    // The fixed seed makes the run repeatable. The number and the distance are still checked as
    // ranges, so the test does not depend on which values the generator yields.
    platform::SeedRandom(3);
    FormationResult r = Order(52, 4, 3, 52, 41);
    ASSERT_TRUE(r.train) << shown();
    const TRec_Poezd& p = *r.train;
    EXPECT_EQ(p.f_sek_gol, 15);
    EXPECT_EQ(p.f_napr, 1);
    EXPECT_EQ(p.f_kateg, 3);
    EXPECT_EQ(p.f_ves, 0);
    EXPECT_EQ(p.f_tip_lok1, 2);
    EXPECT_EQ(p.f_dlina, LocomotiveLength(2));
    // Parity follows the direction, odd for direction 1. Together with the bounds below this
    // leaves five possible numbers: 4301, 4303, 4305, 4307 and 4309.
    EXPECT_EQ(p.f_nomer % 2, 1);
    EXPECT_GE(p.f_nomer, 4301);
    EXPECT_LE(p.f_nomer, 4309);
    EXPECT_EQ(p.f_nomer_str, std::to_string(p.f_nomer));
    EXPECT_EQ(Sekziya.Rec(15).f_sost, 1);
    // This is the coordinate of the end that the head faces. Coordinates fall as a train runs in
    // direction 1, so a head still f_rasst_gol short of that end lies at the base plus this
    // distance.
    const int32_t base = 9131000 + VichDlinSekz(1) + VichDlinSekz(16);
    EXPECT_EQ(p.f_koord, base + p.f_rasst_gol);
    EXPECT_GE(p.f_rasst_gol, 40);
    EXPECT_LE(p.f_rasst_gol, 1000);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Сообщение");
    EXPECT_EQ(LastText(), "Локомотив сформирован");
    // The second one finds 15 taken and goes to the north lead 19.
    ASSERT_TRUE(Order(52, 4, 3, 52, 41).train);
    EXPECT_EQ(Poezd.GetItem(1).f_sek_gol, 19);
    // With 15 and 19 both occupied no lead is left, so the third order returns an empty result and
    // the box changes from a notice to an error.
    EXPECT_FALSE(Order(52, 4, 3, 52, 41));
    EXPECT_EQ(msgs.last().box.caption, "Ошибка!");
    EXPECT_EQ(LastText(), "Формирование невозможно, т.к. занят подход");
}

TEST_F(Formation, FreightAt41GetsItsDestinationFromTheChooser) {
    // No window: the chooser answers its ticked button, 52.
    FormationResult r = Order(41, 1, 0, 100, 0);
    ASSERT_TRUE(r.train) << shown();
    const TRec_Poezd& p = *r.train;
    EXPECT_EQ(p.f_st_nazn, 52);
    EXPECT_EQ(p.f_sek_gol, 312);
    EXPECT_EQ(p.f_napr, 0);
    EXPECT_GE(p.f_kol_pe, 56);
    EXPECT_LE(p.f_kol_pe, 68);
    EXPECT_EQ(p.f_nomer % 2, 0);  // even: toward 52
    // Entered at 35 km/h, but 611 at the end of 311 is at stop within 400 m: no faster than the
    // 56 dm/s the approach permits, less the margin.
    EXPECT_GE(p.f_skorost, 48);
    EXPECT_LE(p.f_skorost, 54);
    // The approach is locked for shunting behind it and its signal lit.
    EXPECT_EQ(Sekziya.Rec(311).f_sost, 2);
    EXPECT_EQ(Sekziya.Rec(311).f_manevr, 1);
    EXPECT_EQ(Lamp.Rec(NomLampSvetofor(312, 0, 0)).f_zvet, 3);
    EXPECT_EQ(LastText(), "Поезд сформирован");
    // Ten buttons show that the list for formation station 100 was built; the transfer train
    // ordered with station 41 gets a list of five.
    EXPECT_EQ(Form_Stanz_Nazn.RB_Stanz.size(), 10u);
    // The first train has not moved, since no tick was run, so its approach is still occupied.
    EXPECT_FALSE(Order(41, 1, 0, 100, 0));
    EXPECT_EQ(LastText(), "Формирование невозможно, т.к. занят подход");
}

TEST_F(Formation, TrainFromBeyond41EntersAt35WhenItsEntryIsOpen) {
    // The reception route is set: 611 open over 310 into track 101.
    Pol_Gr_Str[5] = 101;
    Pol_Gr_Str[7] = 3;
    UstZvetLamp(611, 3);
    // Checks the set-up before the train is ordered. If the signal read from section 311 did not
    // count as open, the entry speed below would be that of the closed case.
    ASSERT_EQ(VichZvetLampSvetofor(311, 0, 0), 1);
    FormationResult r = Order(41, 1, 0, 100, 0);
    ASSERT_TRUE(r.train) << shown();
    // Speeds are in dm/s: 35 km/h is 350000 dm in 3600 s, or about 97.2, hence the upper bound of
    // 98. The lower bound of 80 keeps the result well clear of the 54 reached before a closed
    // signal.
    EXPECT_GT(r.train->f_skorost, 80);  // 35 km/h less the margin
    EXPECT_LT(r.train->f_skorost, 98);
}

TEST_F(Formation, TrainFromBeyond41RunsToItsTrackWithoutSpeeding) {
    platform::SeedRandom(5);
    FormationResult r = Order(41, 1, 0, 100, 0);
    ASSERT_TRUE(r.train) << shown();
    // Copied by value so that item 0 can be recognised after the run without going through
    // r.train, as the list may change while the model ticks.
    const uint16_t number = r.train->f_nomer;
    msgs.shown.clear();
    // It brakes for 611 and is then received (the request's default answer) onto track 110,
    // where it stops at the track's end: no exit is set.
    for (int i = 0; i < 10 * 600; ++i) TickBody();
    // Boxes with the selector caption belong to the reception request and are accepted. A box with
    // another caption, such as a speeding report, fails the test and prints its text.
    for (const auto& m : msgs.shown) EXPECT_EQ(m.box.caption, "Селектор") << m.box.text;
    ASSERT_EQ(Poezd.GetItem(0).f_nomer, number);
    EXPECT_EQ(Poezd.GetItem(0).f_sek_gol, 307);
    EXPECT_EQ(Poezd.GetItem(0).f_skorost, 0);
}

TEST_F(Formation, TrainFromBeyond54RunsOnWithoutSpeeding) {
    platform::SeedRandom(5);
    FormationResult r = Order(54, 1, 0, 61, 100);
    ASSERT_TRUE(r.train) << shown();
    // 233 is free, so it enters moving; the signal at the end of 233 is at stop within 400 m.
    EXPECT_GT(r.train->f_skorost, 0);
    EXPECT_LE(r.train->f_skorost, 56);
    const uint16_t number = r.train->f_nomer;
    msgs.shown.clear();
    // Ten ticks make one model second, so 6000 ticks run ten minutes.
    for (int i = 0; i < 10 * 600; ++i) TickBody();
    // Looks for the speeding text alone, because other boxes may come up during the run without
    // making it wrong.
    for (const auto& m : msgs.shown) EXPECT_EQ(m.box.text.find("Превышение скорости"), std::string::npos) << m.box.text;
    ASSERT_EQ(Poezd.GetItem(0).f_nomer, number);
    // The train is placed on 232, so a tail that has left this section proves that the whole train
    // ran on and did not just stop at the first signal.
    EXPECT_NE(Poezd.GetItem(0).f_sek_hv, 232);
}

TEST_F(Formation, TransferTrainAt41AsksTheRiverPortListAndHasNoNumber) {
    FormationResult r = Order(41, 1, 15, 41, 0);
    ASSERT_TRUE(r.train) << shown();
    EXPECT_EQ(Form_Stanz_Nazn.RB_Stanz.size(), 5u);
    EXPECT_EQ(r.train->f_st_nazn, 86);
    EXPECT_EQ(r.train->f_sek_gol, 317);
    EXPECT_EQ(r.train->f_nomer, 0);
    // Number 0 marks a train without a number. Its text form is four dashes, so f_nomer_str cannot
    // be rebuilt from f_nomer with to_string here.
    EXPECT_EQ(r.train->f_nomer_str, "----");
    EXPECT_EQ(r.train->f_nom_lok1, 503);
    // The refusal comes from the locomotive and not from the approach: the first transfer train is
    // still using it, and the text names that reason.
    EXPECT_FALSE(Order(41, 1, 15, 41, 0));
    EXPECT_EQ(LastText(), "Формирование невозможно, т.к. вывозной локомотив занят.");
}

TEST_F(Formation, RiverPortConsistHasNoLocomotiveNorNumber) {
    FormationResult r = Order(RechportPoint, 17, 15, 86, 100);
    ASSERT_TRUE(r.train) << shown();
    EXPECT_EQ(r.train->f_sek_gol, 201);
    EXPECT_EQ(r.train->f_napr, 1);
    // The train has direction 1, so the distance to the section end is added to the end's
    // coordinate, as for the locomotive at 52.
    EXPECT_EQ(r.train->f_koord, 115500 + r.train->f_rasst_gol);
    EXPECT_EQ(r.train->f_tip_lok1, 0);
    EXPECT_EQ(r.train->f_nomer, 0);
    EXPECT_GE(r.train->f_rasst_gol, 400);
    EXPECT_EQ(LastText(), "Состав сформирован");
}

TEST_F(Formation, At54TheDepartureCheckCanRefuse) {
    ASSERT_TRUE(Order(54, 1, 0, 61, 100).train) << shown();
    EXPECT_EQ(Poezd.GetItem(0).f_sek_gol, 232);
    EXPECT_EQ(Poezd.GetItem(0).f_nomer % 2, 1);
    EXPECT_FALSE(Order(54, 1, 0, 61, 100));
    EXPECT_EQ(LastText(), "Формирование невозможно, т.к. занят подход");
}

TEST_F(Formation, QueueHeadsDueSoonRefuseOrders) {
    // At 52 the north park (tracks above 100) answers to queue 0, the south park to queue 1.
    Queued(0, 1, 5, 0, 52, 100, 2001);
    TRec_Poezd_Ochered& q1 = Queued(1, 1, 0, 0, 52, 100, 2203);
    q1.f_kateg = 1;
    // Occupying 3 and 4 turns the order to the park of queue 0, whose head 2001 is due in 5
    // minutes. Freeing them and occupying 11 and 12 turns the same order to queue 1, whose head
    // has 0 minutes left and is announced as due now.
    for (uint16_t s : {3, 4}) Occupy(s, 1);
    EXPECT_FALSE(Order(52, 1, 0, 52, 100));
    EXPECT_EQ(LastText(), "Формирование невозможно, т.к. через 5 мин. будет выставлен поезд №2001");
    for (uint16_t s : {3, 4}) Sekziya.Rec(s).f_sost = SectionState::Free;
    for (uint16_t s : {11, 12}) Occupy(s, 1);
    EXPECT_FALSE(Order(52, 1, 0, 52, 100));
    // rfind with position 0 is a prefix test: the description of the train that follows is left
    // open.
    EXPECT_EQ(LastText().rfind("Формирование невозможно, т.к. сейчас будет выставлен ", 0), 0u) << LastText();
    // At 41 queue 3 (trains from beyond) and queue 2 (formed at 41).
    Queued(3, 1, 4, 0, 100, 41, 2202);
    // Formation station 100 makes this a train from beyond, so queue 3 decides. The locomotive
    // order further down is formed at 41 itself and is decided by queue 2.
    EXPECT_FALSE(Order(41, 1, 0, 100, 0));
    EXPECT_EQ(LastText(), "Формирование невозможно, т.к. на подходе поезд №2202");
    Queued(2, 1, 7, 0, 41, 84, 2204);
    EXPECT_FALSE(Order(41, 4, 3, 41, 52));
    EXPECT_EQ(LastText().rfind("Формирование невозможно, т.к. через 7 мин. будет выставлен", 0), 0u) << LastText();
    // None of the four refusals may leave a train behind.
    EXPECT_EQ(Poezd.Count(), 0);
}

TEST_F(Formation, AFullTrainListRefusesBeforeAnythingIsTouched) {
    while (Poezd.Count() < MaxTrains) Poezd.Add().f_vid = Kody_Vid_Poezd::Freight;
    EXPECT_FALSE(Order(41, 1, 0, 100, 0));
    EXPECT_EQ(LastText(), NoRoomForTrainText);
    EXPECT_EQ(Sekziya.Rec(312).f_sost, 0);
    EXPECT_EQ(Sekziya.Rec(311).f_sost, 0);  // no lock without a train
    EXPECT_EQ(Lamp.Rec(NomLampSvetofor(312, 0, 0)).f_zvet, 0);
    // A check of a queue record answers "not now" with no box.
    msgs.clear();
    TRec_Poezd_Ochered rec;
    rec.f_vid = 1;
    rec.f_dlina = 8000;
    // In Check mode the caller learns the outcome from the result alone, so a queue can ask
    // repeatedly without troubling the user.
    EXPECT_FALSE(Formir_sostav(54, 1, 0, 61, 100, 2201, 0, FormationCall::Check, nullptr, &rec));
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    Poezd.Remove(0);
    // One free place is enough for the same check to succeed. The answer is the caller's own
    // record pointer, so nothing has been copied or placed at this point.
    EXPECT_EQ(Formir_sostav(54, 1, 0, 61, 100, 2201, 0, FormationCall::Check, nullptr, &rec).check, &rec);
}

TEST_F(Formation, AQueueRecordIsMadeWithoutPlacing) {
    // Record mode does two jobs, chosen by the last argument: with null it builds a new record and
    // leaves the train list alone, with a record it places a train made from it.
    FormationResult r = Formir_sostav(52, 1, 4, 52, 100, 0, 0, FormationCall::Record, nullptr, nullptr);
    ASSERT_TRUE(r.record);
    EXPECT_EQ(r.record->f_vid, 1);
    EXPECT_EQ(r.record->f_kateg, 4);
    EXPECT_EQ(r.record->f_rezerv3, 255);
    EXPECT_EQ(r.record->f_tip_lok1, 0);
    EXPECT_EQ(r.record->f_nomer % 2, 1);
    // The length already includes a locomotive of type 2, although f_tip_lok1 is 0 in the record.
    // With 60 wagons it is 8400 dm plus that locomotive.
    EXPECT_EQ(r.record->f_dlina, r.record->f_kol_pe * 140 + LocomotiveLength(2));
    EXPECT_GE(r.record->f_ves, r.record->f_kol_pe * 79);
    EXPECT_EQ(Poezd.Count(), 0);
    // Placed from the record: its length and weight, no wagons and no locomotive.
    FormationResult t = Formir_sostav(52, 1, 4, 52, 100, r.record->f_nomer, 0, FormationCall::Record, nullptr,
                                      r.record.get());
    ASSERT_TRUE(t.train) << shown();
    EXPECT_EQ(t.train->f_dlina, r.record->f_dlina);
    EXPECT_EQ(t.train->f_kol_pe, 0);
    EXPECT_EQ(t.train->f_tip_lok1, 0);
    EXPECT_TRUE(msgs.shown.empty()) << shown();  // a queue's placement says nothing
}

TEST_F(Formation, PassengerCars) {
    // Twenty seeds vary the draw of the car count, so the range is tested with more than one
    // value.
    for (int seed = 0; seed < 20; ++seed) {
        platform::SeedRandom(static_cast<uint64_t>(seed));
        FormationResult r = Formir_sostav(41, 2, 12, 41, 84, 104, 0, FormationCall::Record, nullptr, nullptr);
        ASSERT_TRUE(r.record);
        EXPECT_GE(r.record->f_kol_pe, 10);
        EXPECT_LE(r.record->f_kol_pe, 14);
        EXPECT_EQ(r.record->f_ves, r.record->f_kol_pe * 50);
        // The requested category 12 is stored as 2. Code that reads the record cannot recover the
        // requested value from f_kateg.
        EXPECT_EQ(r.record->f_kateg, 2);
    }
    // Category 10 gives exactly ten cars, while 12 above draws between 10 and 14.
    FormationResult r = Formir_sostav(41, 2, 10, 41, 84, 104, 0, FormationCall::Record, nullptr, nullptr);
    EXPECT_EQ(r.record->f_kol_pe, 10);
}

class FormationDemo : public test::ModelTest {};

TEST_F(FormationDemo, OtherVariantsPlaceOnlyAtRealFormingPoints) {
    test::NewModel(3, 2);
    // With 0 the forming points of the built-in line do not apply, so a code such as 54 has no
    // sections laid down for it.
    Var_Dannyh = 0;
    EXPECT_FALSE(Formir_sostav(0xF000 + 201, 17, 15, 1, 2, 0, 0, FormationCall::Order, nullptr, nullptr));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.text.rfind("п/п Formir_sostav - не прописаны секции для ст.(рзд) ", 0), 0u);
    EXPECT_FALSE(Formir_sostav(54, 4, 3, 61, 41, 0, 0, FormationCall::Order, nullptr, nullptr));
    EXPECT_EQ(msgs.last().box.text, "п/п Formir_sostav - не прописаны секции для ст.(рзд) 54");
    Sekziya.Rec(2).f_dlina_pr = 5000;
    // A code of 0xF000 plus a section number names the section directly, so the head is placed on
    // 2. In the same way 0xF000 + 201 is 0xF0C9, the code of the river port item in the menu.
    FormationResult r = Formir_sostav(0xF000 + 2, 4, 3, 1, 2, 0, 0, FormationCall::Order, nullptr, nullptr);
    ASSERT_TRUE(r.train) << msgs.last().box.text;
    EXPECT_EQ(r.train->f_sek_gol, 2);
    EXPECT_EQ(r.train->f_napr, 0);
    // In direction 0 the coordinate grows along the run, so the distance to the section end is
    // subtracted; here that end lies at 0.
    EXPECT_EQ(r.train->f_koord, -r.train->f_rasst_gol);
}

// Items are compared with the table by position, so their order is checked along with their
// values. The category 4 train at 54 is formed at 75, unlike the other items there, which use 61.
TEST(FormationMenu, ItemsOrderTheBuiltInLinesTrains) {
    struct Want { const char* imya; int32_t code, kind, category, form, destination; };
    const Want want[] = {
        {"Menu_I1_1", 52, 4, 3, 52, 41},  {"Menu_I1_2", 52, 1, 0, 52, 100}, {"Menu_I1_3", 52, 1, 1, 52, 100},
        {"Menu_I1_4", 52, 1, 4, 52, 100}, {"Menu_I1_5", 52, 1, 7, 52, 100}, {"Menu_I1_6", 52, 1, 8, 52, 100},
        {"Menu_I1_7", 52, 1, 9, 52, 100}, {"Menu_I2_1", 54, 4, 3, 61, 41},  {"Menu_I2_2", 54, 1, 0, 61, 100},
        {"Menu_I2_3", 54, 1, 1, 61, 100}, {"Menu_I2_4", 54, 1, 4, 75, 100}, {"Menu_I2_5", 54, 1, 7, 61, 100},
        {"Menu_I2_6", 54, 1, 8, 61, 100}, {"Menu_I2_7", 54, 1, 9, 61, 100}, {"Menu_I3_1", 41, 4, 3, 41, 0},
        {"Menu_I3_2", 41, 1, 0, 100, 0},  {"Menu_I3_3", 41, 1, 1, 100, 0},  {"Menu_I3_4", 41, 1, 4, 100, 0},
        {"Menu_I3_5", 41, 1, 7, 100, 0},  {"Menu_I3_6", 41, 1, 5, 100, 0},  {"Menu_I3_7", 41, 1, 6, 100, 0},
        {"N38", 41, 1, 15, 41, 0},        {"N_Sostav_Rechport", 0xF0C9, 17, 15, 86, 100}};
    const auto& items = FormationItems();
    // Must stop the test on a mismatch, because the loop indexes want by the position in items.
    ASSERT_EQ(items.size(), std::size(want));
    for (size_t i = 0; i < items.size(); ++i) {
        const FormationItem& p = items[i];
        EXPECT_STREQ(p.name, want[i].imya);
        // Comparing the five numbers as one vector prints both whole rows when a single value
        // differs.
        EXPECT_EQ((std::vector<int32_t>{p.code, p.kind, p.category, p.formStation, p.destStation}),
                  (std::vector<int32_t>{want[i].code, want[i].kind, want[i].category, want[i].form, want[i].destination}))
            << p.name;
    }
}

class Numbers : public test::BuiltinTrafficTest {};

TEST_F(Numbers, WindowsParityTankWindowAndTheMovingWindow) {
    // Data_Num_Poezd of the line: 2202..2298 even, 2201..2299 odd.
    struct Case { uint8_t kind, category, form, destination, mode; uint16_t want; };
    // Mode 1 returns the first number of a window and mode 2 its last, while mode 0, used below,
    // draws a free one. A pair of kind and category without a window yields 0. For freight, modes
    // 1 and 2 give 2001 and 2998, yet the draw stays within the line's narrower range.
    for (Case c : {Case{1, 12, 52, 100, 1, 3401}, Case{1, 12, 52, 100, 2, 3448}, Case{1, 12, 100, 52, 1, 3401},
                   Case{1, 0, 52, 100, 1, 2001}, Case{1, 0, 52, 100, 2, 2998}, Case{6, 25, 52, 41, 2, 5948},
                   Case{2, 0, 52, 41, 1, 0}, Case{1, 2, 52, 41, 2, 0}})
        EXPECT_EQ(Vich_Nom_Poezd(c.kind, c.category, c.form, c.destination, c.mode), c.want) << int(c.kind) << "/" << int(c.category);
    // Repeated draws test the bounds and the parity: swapping formation and destination station
    // changes the number from odd to even.
    for (int i = 0; i < 30; ++i) {
        const uint16_t odd = Vich_Nom_Poezd(1, 0, 52, 100, 0);
        EXPECT_TRUE(odd % 2 == 1 && odd >= 2201 && odd <= 2299) << odd;
        const uint16_t even = Vich_Nom_Poezd(1, 0, 100, 52, 0);
        EXPECT_TRUE(even % 2 == 0 && even >= 2202 && even <= 2298) << even;
        const uint16_t tank = Vich_Nom_Poezd(1, 4, 61, 100, 0);  // from the branch
        EXPECT_TRUE(tank % 2 == 1 && tank >= 1761 && tank <= 1769) << tank;
    }
    // Reserve locomotives 4301..4309 odd: with all five in use the next five.
    for (uint16_t n : {4301, 4303, 4305, 4307, 4309}) Poezd.Add().f_nomer = n;
    // The window moves up by ten as a whole, so 4301 to 4309 becomes 4311 to 4319 and the parity
    // is kept.
    for (int i = 0; i < 20; ++i) {
        const uint16_t n = Vich_Nom_Poezd(4, 3, 52, 41, 0);
        EXPECT_TRUE(n % 2 == 1 && n >= 4311 && n <= 4319) << n;
    }
    // Two of them taken: one of the other three.
    Reload();
    // Numbers held by queued trains count as taken just like those in Poezd; otherwise a queued
    // train could later appear with a number already in use.
    for (uint16_t n : {4301, 4303}) Ochered_Form[0].Add().f_nomer = n;
    for (int i = 0; i < 20; ++i) {
        const uint16_t n = Vich_Nom_Poezd(4, 3, 52, 41, 0);
        EXPECT_TRUE(n == 4305 || n == 4307 || n == 4309) << n;
    }
    EXPECT_TRUE(msgs.shown.empty()) << shown();
}

TEST_F(Numbers, TheWindowStopsBelow65535) {
    // Every odd number from 7901 up taken by departed copies: the window runs to its end.
    for (uint32_t n = 7901; n <= 65535; n += 2) {
        // The counter is 32 bits wide because a 16-bit one would step from 65535 to 1 and the loop
        // would not end. The cast is exact, since n is at most 65535 here.
        TRec_Poezd& p = Poezd.Add();
        p.f_vid = 1;
        p.f_nomer = static_cast<uint16_t>(n);
    }
    // No free number is left up to the limit, so the search gives up with 0 and one box instead of
    // wrapping round to small numbers.
    EXPECT_EQ(Vich_Nom_Poezd(6, 33, 52, 41, 0), 0);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.text, "п/п Vich_Nom_Poezd - не прописан начальный или конечный номер или диапазон номеров");
}

TEST_F(Numbers, MissingStationsAndKindByNumber) {
    // Station 0 counts as not given. The call reports it and returns 0, the same value as for a
    // pair without a window.
    EXPECT_EQ(Vich_Nom_Poezd(1, 0, 0, 100, 0), 0);
    EXPECT_EQ(msgs.last().box.text, "п/п Vich_Nom_Poezd - не указана станция формирования или назначения");
    // The cases sit on both sides of each change: 949 gives 2 and 950 gives 3, 4000 gives 1 and
    // 4001 gives 4, 7499 gives 3 and 7500 gives 1.
    struct Case { int32_t n; uint8_t want; };
    for (Case c : {Case{0, 2}, Case{949, 2}, Case{950, 3}, Case{999, 3}, Case{1000, 1}, Case{4000, 1},
                   Case{4001, 4}, Case{4999, 4}, Case{6000, 1}, Case{6001, 3}, Case{7499, 3}, Case{7500, 1}})
        EXPECT_EQ(VichKategPoNom(c.n), c.want) << c.n;
}

TEST(DestinationChooser, ListsOfTheBuiltInLineAndOfOtherLines) {
    test::NewModel(1, 1, 0, 0, 3);
    Var_Dannyh = 1;
    TForm_Stanz_Nazn f;
    f.SozdatRB(101);
    ASSERT_EQ(f.RB_Stanz.size(), 5u);
    EXPECT_TRUE(f.RB_Stanz[4].Checked && f.RB_Stanz[4].Enabled);
    f.SozdatRB(100);
    ASSERT_EQ(f.RB_Stanz.size(), 10u);
    EXPECT_TRUE(f.RB_Stanz[0].Checked);
    for (int i : {1, 2, 3}) EXPECT_FALSE(f.RB_Stanz[i].Enabled);
    // OK turns the ticked button into a station code in Tag. The first button of this list yields
    // 52, the destination that the freight train at 41 receives when no window is open.
    f.Button_OKClick();
    EXPECT_EQ(f.Tag, 52);
    // A station without a list must also clear the buttons of the previous one, or OK would still
    // answer 52. With no buttons Tag becomes 0.
    f.SozdatRB(7);
    EXPECT_TRUE(f.RB_Stanz.empty());
    f.Button_OKClick();
    EXPECT_EQ(f.Tag, 0);
    Var_Dannyh = 0;
    f.SozdatRB(1);  // station 1's own button disabled, the next ticked
    ASSERT_EQ(f.RB_Stanz.size(), 3u);
    EXPECT_FALSE(f.RB_Stanz[0].Enabled);
    EXPECT_TRUE(f.RB_Stanz[1].Checked);
    EXPECT_EQ(f.ClientHeightAbovePanel(), 16 + 72);
}

}  // namespace
}  // namespace dnc
