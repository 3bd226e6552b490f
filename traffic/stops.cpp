/*
 * Chooses where a train will stop and runs its standing time. ProvOstanovkiNaSt, ProvHozRaboty and
 * StopAtOrigin put the distance to the coming stop into f_rasst_ostan, where 0 means none. Once
 * the train stands, StandingSecond counts f_stoyanka up, and at 0 it first runs firstSecond to set
 * the delays, the report and the length of the stop. Near the end of a stop it may turn the train
 * back, which can shift its index in the list.
 */
#include "traffic/stops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/clock.h"
#include "core/data_file.h"
#include "core/layout.h"
#include "core/topology.h"
#include "platform/system.h"
#include "traffic/consist_ops.h"
#include "traffic/nomer.h"
#include "traffic/plan_form.h"
#include "traffic/speed_model.h"
#include "core/zadan_dsp.h"

namespace dnc {

namespace {

int32_t timetable(uint8_t k, uint8_t kind, uint16_t number, uint8_t mode) {
    return VichVremStoyanki(k, kind, number, mode);
}

uint16_t sat16(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, UINT16_MAX)); }

void armReport(TRec_Poezd& p, uint8_t type, uint32_t span, uint8_t minute) {
    p.f_dokl_sek = static_cast<uint8_t>(5 + platform::R(span));
    p.f_dokl_min = minute;
    p.f_dokl_tip = type;
}

// A station whose tracks count for the arrival reports: 1..count - 1 of the main list, or 85
// and 86 of the built-in line.
bool reportingStation(uint8_t k) {
    if (k == 0) return false;
    const uint8_t i = VichIndStanz(k);
    const bool listed = (i >= 1 && i < Stanz.Count()) || (Var_Dannyh == 1 && (k == 85 || k == 86));
    if (!listed) return false;
    const TRec_Stanz* st = VichStanz(k);
    return st && st->f_upr > 0;
}

// The season factor of the preparation time.
double season() {
    switch (Mesyaz) {
        case 1: case 2: case 11: case 12: return 1.5;
        case 3: case 4: case 9: case 10: return 1.25;
        default: return 1.0;
    }
}

// The plan record whose arriving number (value 3) is n: the index of its value 0, or -1.
int32_t planRecordFor(uint16_t n) {
    const size_t size = Mas_Chisel.size();
    size_t i = Nach_Data_Plan_Form;
    if (i == 0) return -1;
    while (i + 9 < size && Mas_Chisel[i] != 65535) {
        if (Mas_Chisel[i + 3] == n) return static_cast<int32_t>(i);
        // A record has ten values. A non-zero tenth means that a count and that many more values
        // follow: with i = 20 and a count of 3 at 30, the next record is at 34.
        size_t next = i + 10;
        if (Mas_Chisel[i + 9] != 0) {
            if (next >= size) break;
            next += 1 + Mas_Chisel[next];
        }
        i = next;
    }
    return -1;
}

// Leaves a departed copy of the train at index i; a full list goes on without it. The record
// itself is found again by its address, which an eviction does not change.
void leaveCopy(int32_t& i) {
    TRec_Poezd& p = Poezd.GetItem(i);
    int32_t removed = -1;
    TRec_Poezd* copy = AppendRecord(&removed);
    if (removed >= 0 && removed < i) --i;
    if (copy) Poezd.KopiyaPoezda(p, *copy);
}

// Prepares a new stop: the start-up delay unless one is set, the preparation time, an arrival
// report and the required standing time. ProvHozRaboty comes last, because work at a maintenance
// point replaces the report and the time chosen before it.
void firstSecond(TRec_Poezd& p, uint8_t k) {
    const bool console = ConsoleStation(k);
    if (p.f_zaderjka == 0) {
        uint32_t z;
        switch (p.f_vid) {
            case 1: z = console ? 30 + platform::R(31) : 60 + platform::R(31); break;
            case 6: z = p.f_kateg == 20 ? 10 + platform::R(21) : 30 + platform::R(31); break;
            default: z = console ? 10 + platform::R(21) : 30 + platform::R(31); break;
        }
        p.f_zaderjka = static_cast<uint8_t>(z);
    }
    p.f_zapas_do_ogr = 0;
    if (p.f_vid == 2 || p.f_vid == 3) {
        p.f_podgot = 15;
    } else {
        // Wide, then clamped: a long coupled train in winter would need more than a byte.
        const double s = std::nearbyint(p.f_dlina / 140.0 * 1.3 * season());
        // A length of 1400 in January gives 10 * 1.3 * 1.5 = 19.5, rounded to 20; 20000 would give
        // about 279 and is held at 255.
        p.f_podgot = static_cast<uint8_t>(std::min(s, 255.0));
    }
    const TRec_Sekziya& h = Sekziya.Rec(p.f_sek_gol);
    // A report is armed only on a track away from the origin and with none pending. A shunting
    // train also needs its signal at 0 and no task of kind 11 for the track.
    if (h.f_nom_put > 0 && reportingStation(k) && k != p.f_st_form && p.f_dokl_tip == 0) {
        if (p.f_vid != Kody_Vid_Poezd::Shunting) {
            armReport(p, 1, 55, Minuta);
            p.f_dokl_st = k;
        } else if (VichZvetLampSvetofor(p.f_sek_gol, 1, p.f_napr) == 0 &&
                   !Zadan_DSP.Est(k, 11, h.f_nom_put, p.f_napr)) {
            armReport(p, 40, 55, 0);
            p.f_dokl_st = k;
        }
    }
    p.f_rasst_ostan = 0;
    if (p.f_vid != Kody_Vid_Poezd::Shunting && k != 0) {
        // While f_st_dop_ost names a station, the ordinary timetable (mode 0) is not asked;
        // reaching that station clears the field and takes the time of mode 4. Without a positive
        // time f_treb_stoyanka stays as it was.
        if (p.f_st_dop_ost > 0) {
            if (p.f_st_dop_ost == k) {
                p.f_st_dop_ost = 0;
                const int32_t m = timetable(k, p.f_vid, p.f_nomer, 4);
                if (m > 0) p.f_treb_stoyanka = sat16(60 * static_cast<int64_t>(m));
            }
        } else {
            const int32_t m = timetable(k, p.f_vid, p.f_nomer, 0);
            if (m > 0) p.f_treb_stoyanka = sat16(60 * static_cast<int64_t>(m));
        }
        // At the destination the timetable's time gives way to a stay of at least 20 minutes for
        // kind 2 and 15 for kind 3.
        if (k == p.f_st_nazn) {
            if (p.f_vid == 2) p.f_treb_stoyanka = static_cast<uint16_t>((20 + platform::R(5)) * 60);
            else if (p.f_vid == 3) p.f_treb_stoyanka = static_cast<uint16_t>((15 + platform::R(5)) * 60);
        }
    }
    ProvHozRaboty(p);
}

}  // namespace

bool ConsoleStation(uint8_t code) {
    if (code == 0) return false;
    if (Var_Dannyh == 1 && (code == 85 || code == 86)) return true;
    const uint8_t i = VichIndStanz(code);
    if (i < 1 || i >= Stanz.Count()) return false;
    const TRec_Stanz* st = Stanz.GetItem(i);
    return st && st->f_upr == 1;
}

void ProvOstanovkiNaSt(TRec_Poezd& p) {
    if (p.f_vid != 2 && p.f_vid != 3) return;
    // The first station in list order whose stopping point lies less than 5 km ahead decides, and
    // the search ends there. Station points are in metres, hence the factor 10, and the bound of
    // 50000 lets d fit f_rasst_ostan.
    for (int i = 1; i < Stanz.Count(); ++i) {
        const TRec_Stanz* st = Stanz.GetItem(i);
        if (!st) continue;
        const int64_t d = p.f_napr == 0 ? 10 * static_cast<int64_t>(st->f_ost_ch) - p.f_koord
                                        : p.f_koord - 10 * static_cast<int64_t>(st->f_ost_n);
        if (!(d > 0 && d < 50000)) continue;
        const uint8_t k = st->f_kod;
        if (p.f_rasst_ostan == 0 && timetable(k, p.f_vid, p.f_nomer, 0) > 0)
            p.f_rasst_ostan = static_cast<uint16_t>(d);
        else if (p.f_rasst_ostan != 0 && timetable(k, p.f_vid, p.f_nomer, 0) <= 0)
            p.f_rasst_ostan = 0;
        // f_st_dop_ost has the last word: set for another station it drops the stop here, set for
        // this one it asks the timetable in mode 4.
        if (p.f_st_dop_ost > 0 && p.f_st_dop_ost != k) {
            p.f_rasst_ostan = 0;
        } else if (p.f_st_dop_ost == k) {
            if (timetable(k, p.f_vid, p.f_nomer, 4) <= 0) {
                p.f_rasst_ostan = 0;
                p.f_st_dop_ost = 0;
            } else {
                p.f_rasst_ostan = static_cast<uint16_t>(d);
            }
        }
        return;
    }
}

void ProvHozRaboty(TRec_Poezd& p) {
    if (p.f_vid != Kody_Vid_Poezd::Maintenance || !p.f_hoz_rab) return;
    const bool moving = p.f_skorost > 0;
    if (moving && p.f_rasst_ostan > 0) return;
    TRec_Poezd_Hoz_Rab& h = *p.f_hoz_rab;
    struct Point { uint16_t* place; uint8_t* minutes; };
    for (Point t : {Point{&h.f_mesto1, &h.f_vrem1}, {&h.f_mesto2, &h.f_vrem2}, {&h.f_mesto3, &h.f_vrem3}}) {
        if (*t.place == 0) continue;
        // The point is the middle of a 100 m stretch: place 123 gives 123500 dm, or 12.35 km.
        const int64_t c = static_cast<int64_t>(*t.place) * 1000 + 500;
        // A moving train takes the first point between 50 m and 5 km ahead. One standing within 50
        // m starts the work, and the point is zeroed so that it is not served twice.
        if (moving) {
            const int64_t d = p.f_napr == 0 ? c - p.f_koord : p.f_koord - c;
            if (d > 500 && d < 50000) {
                p.f_rasst_ostan = static_cast<uint16_t>(d);
                break;
            }
        } else if (std::llabs(p.f_koord - c) < 500) {
            const uint8_t minutes = *t.minutes;
            *t.place = 0;
            *t.minutes = 0;
            p.f_treb_stoyanka = static_cast<uint16_t>(minutes * 60);
            armReport(p, 20, 25, Minuta);
        }
    }
    if (!moving || p.f_rasst_ostan != 0) return;
    // A track of the work station within 5 km; the last one found sets the point.
    const uint8_t d = p.f_napr;
    uint16_t s = p.f_sek_gol;
    int64_t D = p.f_rasst_gol;
    while (D <= 50000) {
        // The walk goes on past a signal only when it shows 1, and stops before an occupied
        // section that follows a haul.
        if (NomLampSvetofor(s, 0, d) != 0 && VichZvetLampSvetofor(s, 0, d) != 1) break;
        const uint16_t n = NextSectionOfMove(s, d);
        if (Sekziya.Rec(s).f_nom_per != 0 && n != 0 && Sekziya.Rec(n).f_sost == SectionState::Occupied) break;
        if (n == 0) break;
        s = n;
        const TRec_Sekziya& section = Sekziya.Rec(s);
        if (section.f_nom_put > 0 && section.f_kod_stanz == h.f_kod_stanz) {
            if (const TRec_Stanz* st = VichStanz(section.f_kod_stanz))
                for (const TRec_Data_Put& put : st->f_puti)
                    if (put.f_nom_put == section.f_nom_put) {
                        // D is the way to the start of this track, so the tail stops 50 m inside
                        // it: 20000 + 3000 of length + 500 = 23500.
                        if (put.f_vid < 5) p.f_rasst_ostan = sat16(p.f_dlina + D + 500);
                        break;
                    }
        }
        D += VichDlinSekz(s);
    }
}

void StopAtOrigin(TRec_Poezd& p) {
    if (p.f_vid != 4 && p.f_vid != 6) return;
    const TRec_Sekziya& h = Sekziya.Rec(p.f_sek_gol);
    if (h.f_nom_put < 1 || h.f_kod_stanz != p.f_st_form || p.f_rasst_ostan != 0) return;
    if (Var_Dannyh == 1 && h.f_kod_stanz == 52 && h.f_nom_put == 1) return;
    // The point lies at least 30 m before the end of the track: 8000 left and a draw of 20 give
    // 7500.
    const int32_t x = p.f_rasst_gol - (30 + static_cast<int32_t>(platform::R(50))) * 10;
    // A track shorter than the point's offset: the point is reached at once.
    p.f_rasst_ostan = x < 1 ? 65535 : static_cast<uint16_t>(x);
}

bool StandingSecond(int32_t& i, uint8_t k) {
    {
        TRec_Poezd& p = Poezd.GetItem(i);
        // 0 marks a new stop. The count below halts at its maximum, because a wrap to 0 would run
        // this again.
        if (p.f_stoyanka == 0) firstSecond(p, k);
    }
    TRec_Poezd* p = &Poezd.GetItem(i);
    // A passenger or suburban train at its destination turns back under its next number.
    if ((p->f_vid == 2 || p->f_vid == 3) && k != 0 && k == p->f_st_nazn &&
        static_cast<int32_t>(p->f_stoyanka) > static_cast<int32_t>(p->f_treb_stoyanka) - 300) {
        const int32_t r = planRecordFor(p->f_nomer);
        if (r >= 0) {
            // Times become minutes counted from the arrival A, so midnight needs care: arriving
            // 23:50 (1430) and leaving 00:10, T = 10 - 1430 + 1440 = 20, and at 00:02 E is 12.
            const int32_t hhmm = Mas_Chisel[r];
            const int32_t P = hhmm / 100 * 60 + hhmm % 100;
            const int32_t A = timetable(k, 2, p->f_nomer, 1);
            int32_t T = P - A;
            if (T < 0) T += 1440;
            int32_t E = Chas * 60 + Minuta - A;
            if (E < -180) E += 1440;
            if (E > 1260) E -= 1440;
            if (T - E > 1080) {
                // another day's record
            } else if (T - E < 30) {
                leaveCopy(i);
                p = &Poezd.GetItem(i);
                Razvorot(*p, 1);
                p->f_nomer = Mas_Chisel[r + 1];
                p->f_nomer_str = FormNomerStr(p->f_nomer, p->f_osob);
                p->f_st_form = static_cast<uint8_t>(Mas_Chisel[r + 4]);
                p->f_st_nazn = static_cast<uint8_t>(Mas_Chisel[r + 5]);
                // The turned train begins a new stop: with f_stoyanka at 0 its next standing
                // second runs firstSecond under the new number.
                p->f_stoyanka = 0;
                p->f_treb_stoyanka = 0;
                p->f_gid1_sost[1] = 240;
                return false;
            } else {
                // Too early to turn: with 50 minutes left the stop gets 30 more minutes. The check
                // wakes 5 minutes before that end, when 25 are left, and then turns the train.
                p->f_treb_stoyanka = sat16(static_cast<int64_t>(p->f_stoyanka) + (T - E - 20) * 60);
            }
        }
    }
    // The stop for work has been cleared.
    if (p->f_treb_stoyanka == 0 && p->f_dokl_tip >= 20 && p->f_dokl_tip <= 29)
        armReport(*p, 30, 55, Minuta);
    // A maintenance train at its work station turns back without a number.
    if (p->f_vid == Kody_Vid_Poezd::Maintenance && p->f_hoz_rab && k != 0 &&
        Sekziya.Rec(p->f_sek_gol).f_nom_put > 0 && k == p->f_st_nazn && k == p->f_hoz_rab->f_kod_stanz &&
        p->f_stoyanka > p->f_treb_stoyanka) {
        leaveCopy(i);
        p = &Poezd.GetItem(i);
        Razvorot(*p, 1);
        p->f_nomer = 0;
        p->f_nomer_str = FormNomerStr(0, p->f_osob);
        p->f_st_nazn = p->f_st_form;
        p->f_st_form = p->f_hoz_rab->f_kod_stanz;
        p->f_dokl_tip = 5;
        p->f_dokl_sek = static_cast<uint8_t>(5 + platform::R(55));
    }
    // The stop counts on.
    if (p->f_stoyanka < UINT16_MAX) ++p->f_stoyanka;
    if (p->f_podgot > 0) --p->f_podgot;
    return true;
}

}  // namespace dnc
