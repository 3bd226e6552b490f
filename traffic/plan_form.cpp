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
#include "traffic/poezd.h"

namespace dnc {

namespace {

using platform::R;

struct Block {
    const char* name;
    uint16_t start;
    uint16_t next;  // where the following block starts
};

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

int32_t Minutes(uint16_t hhmm) { return hhmm / 100 * 60 + hhmm % 100; }

int32_t ModelMinutes() { return Chas * 60 + Minuta; }

// The train of that number on the line, or nullptr (no error when none).
const TRec_Poezd* TrainByNumber(uint16_t nomer) {
    for (int32_t i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& p = Poezd.GetItem(i);
        if (p.f_vid != Kody_Vid_Poezd::Net && p.f_nomer == nomer) return &p;
    }
    return nullptr;
}

int32_t StopRules(uint8_t s, uint8_t vid, uint16_t nomer, uint8_t rejim, int32_t n) {
    int32_t e = 0, f = 0;
    const uint8_t ind = VichIndStanz(s);
    if (ind > 0 && ind < Stanz.Count()) {
        const TRec_Stanz& st = Stanz.Rec(ind);
        e = st.f_min_stoyan_pass;
        f = st.f_min_stoyan_gruz;
    }
    if (rejim == 5) return vid == 2 || vid == 3 ? e : 0;
    switch (vid) {
        case 1: {
            if (f == 0) return 0;
            const TRec_Poezd* p = nomer == 0 ? nullptr : TrainByNumber(nomer);
            if (nomer == 0 || (p && p->f_st_form == s)) return 120 + static_cast<int32_t>(R(60));
            int32_t v = f + static_cast<int32_t>(R(21));
            if (p && p->f_st_nazn == s) {
                v += static_cast<int32_t>(R(150));
            } else if (n > 0 && n < v) {
                v = n;
                if (n < 70) v = 70 + static_cast<int32_t>(R(6));
            }
            return v;
        }
        case 2:
        case 3:
            if (e == 0) return vid == 3 && n < 1 ? 1 : n;
            if (e > n) return e + static_cast<int32_t>(R(static_cast<uint32_t>(std::nearbyint(e / 3.0))));
            return n;
        case 4:
        case 6: {
            const TRec_Poezd* p = nomer == 0 ? nullptr : TrainByNumber(nomer);
            if (nomer == 0 || (p && (p->f_st_form == s || p->f_st_nazn == s)))
                return 2 + static_cast<int32_t>(R(4));
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace

std::vector<size_t> ZapisiPlana() {
    std::vector<size_t> recs;
    if (!Est_Bloka[22]) return recs;
    const size_t end = std::min<size_t>(Kol_Chisel, Mas_Chisel.size());
    size_t i = Nach_Data_Plan_Form;
    for (;;) {
        if (i >= end) {
            BlockEndMissing("Data_Plan_Form");
            return recs;
        }
        if (Mas_Chisel[i] == 0xFFFF) return recs;
        size_t len = 10;
        if (i + 9 < end && Mas_Chisel[i + 9] != 0) len = i + 10 < end ? 11u + Mas_Chisel[i + 10] : 11;
        if (i + len > end) {
            BlockEndMissing("Data_Plan_Form");
            return recs;
        }
        recs.push_back(i);
        i += len;
    }
}

std::vector<uint16_t> NomeraPlana() {
    std::vector<uint16_t> v;
    for (size_t r : ZapisiPlana()) v.push_back(Mas_Chisel[r + 1]);
    return v;
}

int32_t NajtiNitGrafika(bool pass, uint16_t nomer) {
    const Block b = TimetableBlock(pass, nomer % 2 == 1);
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
            if (Mas_Chisel[rec + k] == nomer) return static_cast<int32_t>(rec);
        i = j;
    }
}

int32_t VichVremStoyanki(uint8_t kod_stanz, uint8_t vid, uint16_t nomer, uint8_t rejim) {
    int32_t n = 0;
    if (vid >= 1 && vid <= 3) {
        const bool pass = vid != 1;
        // Number 0 is no train's number: the unused number slots of a thread hold 0.
        const int32_t rec = nomer == 0 ? -1 : NajtiNitGrafika(pass, nomer);
        if (rec < 0 && pass) {
            DataError(CaptionDataError,
                          "При вычислении времени стоянки/прибытия/проследования\r\nу поезда " +
                              std::to_string(nomer) + " не указано время " +
                              NazvStanzPadezh(kod_stanz, 2));
            return 0;
        }
        if (rec >= 0) {
            const uint16_t last = Mas_Chisel[static_cast<size_t>(rec) + 4];
            size_t j = static_cast<size_t>(rec) + 7;
            for (;;) {
                const uint16_t st = Mas_Chisel[j];
                if (st == kod_stanz) break;
                if (st == last) return 0;  // the thread ends before the station
                j += 3;
            }
            const uint16_t prib = Mas_Chisel[j + 1];
            const uint16_t otpr = Mas_Chisel[j + 2];
            if (rejim == 1) return Minutes(prib != 0 ? prib : otpr);
            if (rejim == 6) {
                n = Minutes(prib != 0 ? prib : otpr);
            } else {
                // Mode 3 answers the departure minutes of a train that passes.
                if (prib == 0 && rejim != 2 && rejim != 3 && rejim != 4) return 0;
                n = Minutes(otpr);
            }
            n -= ModelMinutes();
            if (n > 180) n -= 1440;
            if (n < -1260) n += 1440;
            if (rejim == 2 || rejim == 6) return n;
            if (rejim == 3 && prib == 0) return n;
        }
    }
    return StopRules(kod_stanz, vid, nomer, rejim, n);
}

}  // namespace dnc
