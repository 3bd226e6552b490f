/*
 * Answers timetable and stop-length questions and feeds the formation queues from the plan,
 * reading both out of the flat array Mas_Chisel. PlanRecords and FindThread walk the
 * variable-length records and check their bounds, so code that takes their indexes reads the
 * fields directly. Obr_Plan_Form queues trains by the clock, Formir_Oborot those whose record
 * names an arriving train, and both end in Dobav. Bad data stops the clock and shows a dialog
 * before the walk or test gives up.
 */
#include "traffic/plan_form.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/clock.h"
#include "core/data_file.h"
#include "core/errors.h"
#include "core/layout.h"
#include "core/text.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "traffic/nomer.h"
#include "traffic/ochered.h"
#include "core/poezd.h"

namespace dnc {

namespace {

using platform::R;

struct Block {
    const char* name;
    uint16_t start;
    uint16_t next;  // where the following block starts
};

// The end of a block is the start of its neighbour, so this relies on the order passenger even,
// passenger odd, freight even, freight odd in the array.
Block TimetableBlock(bool pass, bool odd) {
    if (pass)
        return odd ? Block{"Data_Graf_Pass_N", Nach_Data_Graf_Pass_N, Nach_Data_Graf_Gruz_Ch}
                   : Block{"Data_Graf_Pass_Ch", Nach_Data_Graf_Pass_Ch, Nach_Data_Graf_Pass_N};
    return odd ? Block{"Data_Graf_Gruz_N", Nach_Data_Graf_Gruz_N, Nach_Data_Podhod_Form}
               : Block{"Data_Graf_Gruz_Ch", Nach_Data_Graf_Gruz_Ch, Nach_Data_Graf_Gruz_N};
}

void BlockEndMissing(const char* name) {
    StopClock();
    platform::showErrorDialog(std::string("Ошибка в блоке данных [") + name +
                              "] - не найден конец блока");
}

// 1345 gives 13 * 60 + 45 = 825.
int32_t Minutes(uint16_t hhmm) { return hhmm / 100 * 60 + hhmm % 100; }

int32_t ModelMinutes() { return Chas * 60 + Minuta; }

// The train of that number on the line, or nullptr (no error when none).
const TRec_Poezd* TrainByNumber(uint16_t number) {
    for (int32_t i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& p = Poezd.GetItem(i);
        if (p.f_vid != Kody_Vid_Poezd::None && p.f_nomer == number) return &p;
    }
    return nullptr;
}

// e and f are the station's passenger and freight minimum, both 0 if the station is not found. n
// is the time left to departure: 0 without a timetable entry, negative for a late train.
int32_t StopRules(uint8_t s, uint8_t kind, uint16_t number, uint8_t mode, int32_t n) {
    int32_t e = 0, f = 0;
    const uint8_t ind = VichIndStanz(s);
    if (ind > 0 && ind < Stanz.Count()) {
        const TRec_Stanz& st = Stanz.Rec(ind);
        e = st.f_min_stoyan_pass;
        f = st.f_min_stoyan_gruz;
    }
    if (mode == 5) return kind == 2 || kind == 3 ? e : 0;
    switch (kind) {
        case 1: {
            if (f == 0) return 0;
            const TRec_Poezd* p = number == 0 ? nullptr : TrainByNumber(number);
            if (number == 0 || (p && p->f_st_form == s)) return 120 + static_cast<int32_t>(R(60));
            int32_t v = f + static_cast<int32_t>(R(21));
            if (p && p->f_st_nazn == s) {
                v += static_cast<int32_t>(R(150));
            } else if (n > 0 && n < v) {
                // The timetable can shorten a freight stop, but not below 70 minutes: with v =
                // 100, n = 80 gives 80, while n = 40 gives 70 to 75.
                v = n;
                if (n < 70) v = 70 + static_cast<int32_t>(R(6));
            }
            return v;
        }
        case 2:
        case 3:
            if (e == 0) return kind == 3 && n < 1 ? 1 : n;
            // A late train still gets the minimum and up to about a third more: e = 6 gives 6 or
            // 7.
            if (e > n) return e + static_cast<int32_t>(R(static_cast<uint32_t>(std::nearbyint(e / 3.0))));
            return n;
        case 4:
        case 6: {
            const TRec_Poezd* p = number == 0 ? nullptr : TrainByNumber(number);
            if (number == 0 || (p && (p->f_st_form == s || p->f_st_nazn == s)))
                return 2 + static_cast<int32_t>(R(4));
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace

std::vector<size_t> PlanRecords() {
    std::vector<size_t> recs;
    if (!BlockPresent[22]) return recs;
    const size_t end = std::min<size_t>(NumberCount, Mas_Chisel.size());
    size_t i = Nach_Data_Plan_Form;
    for (;;) {
        if (i >= end) {
            BlockEndMissing("Data_Plan_Form");
            return recs;
        }
        if (Mas_Chisel[i] == 0xFFFF) return recs;
        size_t len = 10;
        // Value 9 is the running period. When it is 0 the record has 10 values; otherwise value 10
        // counts the list that follows, so two dates make 11 + 2 = 13.
        if (i + 9 < end && Mas_Chisel[i + 9] != 0) len = i + 10 < end ? 11u + Mas_Chisel[i + 10] : 11;
        // Tested before the index is stored, so a returned record lies wholly inside the array.
        if (i + len > end) {
            BlockEndMissing("Data_Plan_Form");
            return recs;
        }
        recs.push_back(i);
        i += len;
    }
}

std::vector<uint16_t> PlanNumbers() {
    std::vector<uint16_t> v;
    for (size_t r : PlanRecords()) v.push_back(Mas_Chisel[r + 1]);
    return v;
}

// A thread is four number slots, the last station's code at 4, two more values, then triples of
// station, arrival and departure from 7 on. Three stations take 7 + 9 = 16 values.
int32_t FindThread(bool pass, uint16_t number) {
    const Block b = TimetableBlock(pass, number % 2 == 1);
    size_t i = b.start;
    for (;;) {
        if (i >= b.next || i >= Mas_Chisel.size()) {
            BlockEndMissing(b.name);
            return -1;
        }
        if (Mas_Chisel[i] == 0xFFFF) return -1;
        const size_t rec = i;
        if (rec + 7 > b.next || rec + 7 > Mas_Chisel.size()) {
            BlockEndMissing(b.name);
            return -1;
        }
        const uint16_t last = Mas_Chisel[rec + 4];
        // The triples are walked before the numbers are compared. This finds the next thread and
        // proves that the last station is within bounds, which VichVremStoyanki relies on when it
        // walks them unchecked.
        size_t j = rec + 7;
        for (;;) {
            if (j + 3 > b.next || j + 3 > Mas_Chisel.size()) {
                BlockEndMissing(b.name);
                return -1;
            }
            const uint16_t st = Mas_Chisel[j];
            j += 3;
            if (st == last) break;
        }
        for (size_t k = 0; k < 4; ++k)
            if (Mas_Chisel[rec + k] == number) return static_cast<int32_t>(rec);
        i = j;
    }
}

// Takes times from the thread and leaves stop lengths to StopRules. Kinds outside 1 to 3, and
// freight trains without a thread, reach StopRules with n = 0 in every mode. A passenger train
// without a thread is a data error and gets 0.
int32_t VichVremStoyanki(uint8_t stationCode, uint8_t kind, uint16_t number, uint8_t mode) {
    int32_t n = 0;
    if (kind >= 1 && kind <= 3) {
        const bool pass = kind != 1;
        // Number 0 is no train's number: the unused number slots of a thread hold 0.
        const int32_t rec = number == 0 ? -1 : FindThread(pass, number);
        if (rec < 0 && pass) {
            DataError(CaptionDataError,
                          "При вычислении времени стоянки/прибытия/проследования\r\nу поезда " +
                              std::to_string(number) + " не указано время " +
                              NazvStanzPadezh(stationCode, 2));
            return 0;
        }
        if (rec >= 0) {
            const uint16_t last = Mas_Chisel[static_cast<size_t>(rec) + 4];
            size_t j = static_cast<size_t>(rec) + 7;
            for (;;) {
                const uint16_t st = Mas_Chisel[j];
                if (st == stationCode) break;
                if (st == last) return 0;  // the thread ends before the station
                j += 3;
            }
            const uint16_t arrival = Mas_Chisel[j + 1];
            const uint16_t departure = Mas_Chisel[j + 2];
            if (mode == 1) return Minutes(arrival != 0 ? arrival : departure);
            if (mode == 6) {
                n = Minutes(arrival != 0 ? arrival : departure);
            } else {
                // Mode 3 answers the departure minutes of a train that passes.
                if (arrival == 0 && mode != 2 && mode != 3 && mode != 4) return 0;
                n = Minutes(departure);
            }
            // Wrapped to -1260..180: at 23:50 a departure at 00:10 gives 10 - 1430 = -1420, which
            // becomes 20. A time more than 3 hours ahead therefore counts as long past and comes
            // out negative.
            n -= ModelMinutes();
            if (n > 180) n -= 1440;
            if (n < -1260) n += 1440;
            if (mode == 2 || mode == 6) return n;
            if (mode == 3 && arrival == 0) return n;
        }
    }
    return StopRules(stationCode, kind, number, mode, n);
}

namespace {

void PlanError(const std::string& what, uint16_t number) {
    StopClock();
    platform::showBox(CaptionError, "Ошибка в блоке [Data_Plan_Form] - \r\n" + what + "\r\nу поезда №" +
                                       std::to_string(number),
                      platform::BoxIcon::Error);
}

}  // namespace

bool ProvDatyKurs(size_t rec, int32_t date) {
    const uint16_t number = Mas_Chisel[rec + 1];
    const int32_t first = Mas_Chisel[rec + 7], last = Mas_Chisel[rec + 8];
    const int32_t period = Mas_Chisel[rec + 9];
    std::vector<int32_t> list;
    if (period != 0)
        for (size_t k = 0; k < Mas_Chisel[rec + 10]; ++k) list.push_back(Mas_Chisel[rec + 11 + k]);
    if (first != 0 || last != 0) {
        if (first == 0 || last == 0) {
            PlanError("нет даты начала или конца курсирования", number);
            return false;
        }
        if (period == 3) {
            PlanError("указан диапазон курсирования и формирование по датам", number);
            return false;
        }
        const int32_t f = KonvData(first), l = KonvData(last), d = KonvData(date);
        // A range whose end comes before its start spans the new year: 1 December to 31 January
        // takes in 15 December and 15 January.
        const bool inside = f < l ? d >= f && d <= l : d <= l || d >= f;
        if (!inside) return false;
    }
    const int32_t day = date / 100, month = date % 100;
    if ((period == 1 || period == 2) && !list.empty()) {
        // These months follow one of 31 days, where two odd days meet (31, then 1) and the
        // alternation breaks.
        const bool after_long_month =
            month == 1 || month == 2 || month == 4 || month == 6 || month == 8 || month == 9 || month == 11;
        // A value up to 100 adds that day, and 100 + day removes it. Odd running with 101 and 2
        // skips 1 February and runs on the 2nd, yet still runs on 1 March. 131 removes the 31st in
        // any month.
        for (int32_t v : list) {
            if (day == 31 && v == 131) return false;
            if (after_long_month && v <= 100 && v == day) return true;
            if (after_long_month && v > 100 && v == 100 + day) return false;
        }
    }
    switch (period) {
        case 0: return true;
        case 1: return day % 2 == 1;
        case 2: return day % 2 == 0;
        // Whole dates as day * 100 + month, so 15 March is 1503; period 4 lists days of the month
        // instead.
        case 3: return std::find(list.begin(), list.end(), date) != list.end();
        case 4: return std::find(list.begin(), list.end(), day) != list.end();
        default:
            PlanError("неверно указана периодичность курсирования", number);
            return false;
    }
}

void Obr_Plan_Form() {
    if (Sek_Des != 1 || Sekunda != 0 || Minuta % 10 != 0) return;
    // One jammed queue ends the pass, so nothing is queued for the others either.
    for (size_t q = 0; q < Ochered_Form.size(); ++q)
        if (Ochered_Form[q].PervNeZaderj() > 10) {
            StopClock();
            std::string name;
            try {
                name = NazvStanzPadezh(Ochered_Form[q].f_kod_stanz, 0);
            } catch (...) {
                name = std::to_string(Ochered_Form[q].f_kod_stanz);
            }
            platform::showErrorDialog("Затор на подходе к ст.(р-зд.) " + name);
            return;
        }
    const int32_t now = ModelMinutes();
    for (size_t rec : PlanRecords()) {
        // Values copied: queuing can show a box, and the clock runs on meanwhile.
        const uint16_t hhmm = Mas_Chisel[rec], number = Mas_Chisel[rec + 1], queue = Mas_Chisel[rec + 2];
        const uint16_t turnaround = Mas_Chisel[rec + 3], form = Mas_Chisel[rec + 4], destination = Mas_Chisel[rec + 5];
        const uint16_t category = Mas_Chisel[rec + 6];
        if (turnaround != 0) continue;
        int32_t m = Minutes(hhmm) - now;
        int32_t date = Den * 100 + Mesyaz;
        // The time has passed today, so the next day's run is meant and its date decides the
        // running days. At 23:30 a plan time of 00:15 gives -1395, then 45.
        if (m < 0) {
            m += 1440;
            date = SledData(Den, Mesyaz);
        }
        if (m >= 720) continue;
        // The train is queued 2 or 3 minutes ahead of its plan time, but at least 1 minute from
        // now.
        m -= 2 + static_cast<int32_t>(R(2));
        if (m <= 0) m = 1;
        const uint8_t kind = VichKategPoNom(number);
        if ((kind == Kody_Vid_Poezd::Pass || kind == Kody_Vid_Poezd::Suburban) && !ProvDatyKurs(rec, date)) continue;
        if (queue >= Ochered_Form.size()) continue;
        // Later passes meet the same record again, so a number already in this queue or on the
        // line is skipped. A train on the line with f_minut of 60 or more no longer counts.
        bool known = false;
        const TOchered_Form& q = Ochered_Form[queue];
        for (int32_t i = 0; !known && i < q.Count(); ++i) known = q.GetItem(i).f_nomer == number;
        for (int32_t i = 0; !known && i < Poezd.Count(); ++i) {
            const TRec_Poezd& p = Poezd.GetItem(i);
            known = p.f_vid != Kody_Vid_Poezd::None && p.f_nomer == number && p.f_minut < 60;
        }
        if (known) continue;
        uint16_t features = 0;
        if (Var_Dannyh == 1 && (category == 0 || category == 11) && VichNaprDvij(static_cast<uint8_t>(form), static_cast<uint8_t>(destination)) == 0) {
            const uint32_t r = R(7);
            if (r == 0) features = TrainFeature::OutOfGauge;
            else if (r == 1) features = TrainFeature::Explosives;
        }
        // The result is not used: a train refused now is tried again in the next pass, if its time
        // has not gone by.
        Ochered_Form[queue].Dobav(number, features, 0, static_cast<uint16_t>(m), static_cast<uint8_t>(form),
                                  static_cast<uint8_t>(destination), static_cast<uint8_t>(category), nullptr);
    }
}

void Formir_Oborot(int32_t arriving) {
    const uint8_t kind = VichKategPoNom(arriving);
    if (kind != Kody_Vid_Poezd::Pass && kind != Kody_Vid_Poezd::Suburban) return;
    for (size_t rec : PlanRecords()) {
        if (Mas_Chisel[rec + 3] != arriving) continue;
        const uint16_t hhmm = Mas_Chisel[rec], number = Mas_Chisel[rec + 1], queue = Mas_Chisel[rec + 2];
        const uint16_t form = Mas_Chisel[rec + 4], destination = Mas_Chisel[rec + 5], category = Mas_Chisel[rec + 6];
        if (queue >= Ochered_Form.size()) return;
        int32_t t_min = 1;
        if (Var_Dannyh == 1) {
            if (form == 28) t_min = 480;
            else if (form == 70) t_min = 660;
            else if (form == 84) t_min = 1440;
        }
        const int32_t stay = VichVremStoyanki(Ochered_Form[queue].f_kod_stanz, Kody_Vid_Poezd::Pass,
                                             static_cast<uint16_t>(arriving), 1);
        // T is the planned turnaround and L the lateness of the arrival, so T - L keeps the
        // planned departure. Due in at 10:00, out at 12:30 and arrived at 10:20: T = 150, L = 20,
        // D = 130. A very late arrival still gets t_min.
        int32_t T = Minutes(hhmm) - stay;
        while (T < t_min) T += 1440;
        int32_t L = ModelMinutes() - stay;
        while (L < -180) L += 1440;
        while (L > 1260) L -= 1440;
        int32_t D = std::max(T - L, t_min);
        int32_t H = 0;
        // Obr runs down the hold first and the due time after it, so the halves add up to the
        // whole: 1590 becomes 795 and 795.
        if (t_min >= 2) {
            H = static_cast<int32_t>(std::nearbyint(D / 2.0));
            D -= H;
        }
        Ochered_Form[queue].Dobav(number, 0, static_cast<uint16_t>(H), static_cast<uint16_t>(D),
                                  static_cast<uint8_t>(form), static_cast<uint8_t>(destination), static_cast<uint8_t>(category),
                                  nullptr);
        return;
    }
}

}  // namespace dnc
