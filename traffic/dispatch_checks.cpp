/*
 * Judges from the section, haul, train and task lists whether a train may leave a station, whether
 * a station can take what approaches, and how many minutes remain until trains leave or arrive.
 * Trains are found by walking sections against their direction until one holds a train head.
 * VichVremDoSobyt takes the minimum of departure values over tracks and arrival values over hauls,
 * and the checks below it compare such minutes between stations or between trains. NoTime and
 * NoEvent lie above real minutes, so a minimum prefers a timed train. Direction 0 runs toward
 * higher station codes and lower section numbers within a haul.
 */
#include "traffic/dispatch_checks.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/errors.h"
#include "core/hauls.h"
#include "core/layout.h"
#include "core/routes.h"
#include "core/text.h"
#include "core/topology.h"
#include "traffic/departure.h"
#include "traffic/nomer.h"
#include "traffic/plan_form.h"
#include "core/zadan_dsp.h"

namespace dnc {

// While this is 1, VichVremDoSobyt answers NoEvent for direction 1 at station 54, whatever stands
// on its tracks.
uint8_t Zapret_Pok = 0;

namespace {

bool Passenger(uint8_t kind) { return kind == Kody_Vid_Poezd::Pass || kind == Kody_Vid_Poezd::Suburban; }

const TRec_Peregon* HaulOrNull(uint8_t h) {
    if (h == 0 || h >= Peregon.Count()) return nullptr;
    return Peregon.GetItem(h);
}

// The train whose head is on the section, or nullptr.
const TRec_Poezd* TrainOn(uint16_t s) {
    const int32_t i = Poezd.Find_index_sekz(s, 0);
    return i < 0 ? nullptr : &Poezd.GetItem(i);
}

// Walks against d from s (s itself first when from_s) to the first section occupied in d with a
// train head; 0 when the walk meets stop(x) first, the end of the line, or runs longer than the
// section list.
template <class Stop>
uint16_t WalkBackToTrain(uint16_t s, uint8_t d, bool from_s, Stop stop) {
    uint16_t x = from_s ? s : VichSledSekz(s, d ^ 1);
    for (int steps = 0; x != 0 && steps < Sekziya.Count(); ++steps) {
        // The train test comes before stop(x), so a train standing on the very section that ends
        // the walk is still found.
        if (OccupiedWithHead(x, d)) return x;
        if (stop(x)) return 0;
        x = VichSledSekz(x, d ^ 1);
    }
    return 0;
}

// Section numbers of a haul from the end at which trains in direction d enter station side
// (first to last for direction 0, last to first for direction 1).
template <class Fn>
void ForHaulFromEntry(const TRec_Peregon& p, uint8_t d, Fn fn) {
    if (HaulWithoutSections(p) || p.f_sekz_perv == 0 || p.f_sekz_posl < p.f_sekz_perv) return;
    if (d == 0) {
        for (uint32_t s = p.f_sekz_perv; s <= p.f_sekz_posl; ++s)
            if (!fn(static_cast<uint16_t>(s))) return;
    } else {
        // The decrement sits in the condition so that the last section is visited first and
        // f_sekz_perv is still included: for sections 5 to 7, s starts at 8 and fn gets 7, 6, 5.
        for (uint32_t s = p.f_sekz_posl + 1u; s-- > p.f_sekz_perv;)
            if (!fn(static_cast<uint16_t>(s))) return;
    }
}

// The departure value of section s0: see VichVremDoSobyt.
int32_t DepartureValue(uint8_t c, uint8_t n, uint8_t d, uint8_t t, uint16_t s0, uint8_t mode) {
    const uint16_t head = WalkBackToTrain(s0, d, true, [&](uint16_t x) {
        const TRec_Sekziya* sx = SectionOrNull(x);
        if (!sx) return true;
        if (x != s0 && sx->f_nom_put > 0) return true;
        // Outside hauls the walk continues through sections locked in direction d, that is, along
        // a route set toward s0. On a haul it continues while the haul is set in direction d.
        // Another station track ends it, so a train is not credited to a track beyond its own.
        if (sx->f_nom_per == 0) return !(sx->f_sost == SectionState::Locked && sx->f_napr_sost == d);
        const TRec_Peregon* p = HaulOrNull(sx->f_nom_per);
        return !p || p->f_napr != d;
    });
    if (head == 0) return NoEvent;
    const TRec_Poezd* tp = TrainOn(head);
    if (!tp) return NoEvent;
    const TRec_Poezd& T = *tp;
    if (c == T.f_st_nazn) return NoEvent;
    if (n != 255 && SledStVNapr(c, VichNaprDvij(T.f_st_form, T.f_st_nazn), T.f_st_nazn) != n)
        return NoEvent;
    if (!Passenger(T.f_vid) || T.f_dokl_tip == 9 || T.f_dokl_tip == 19) return NoTime;
    // A train already standing on a track of c has used up part of its stop, so the remaining
    // minutes replace the timetable value. Without a required stop the timetable is asked in mode
    // 2 instead.
    if (mode == 4 && T.f_skorost == 0 && VichStanzPutPoSekz(T.f_sek_gol, 1) == c) {
        if (const auto left = StopLeft(T)) return *left;
        return VichVremStoyanki(c, T.f_vid, T.f_nomer, 2);
    }
    const uint8_t m = t == 0 ? mode : t == 1 ? 3 : 2;
    return VichVremStoyanki(c, T.f_vid, T.f_nomer, m);
}

// The arrival value of haul h at station c: see VichVremDoSobyt.
int32_t ArrivalValue(uint8_t c, uint8_t n, uint8_t d, uint8_t t, uint8_t h) {
    const TRec_Peregon* p = HaulOrNull(h);
    if (!p || HaulWithoutSections(*p)) return NoEvent;
    TRec_Stanz* st = VichStanz(c);
    bool receiving = false;
    if (st) {
        const TRec_ZadMarshr* z1 = st->f_zad_marsh1.get();
        const TRec_ZadMarshr* z2 = st->f_zad_marsh2.get();
        if (z1 && z1->f_sost == SlotState::Request && KeyRow(z1->f_kl_nach) == 1 && VichNomPer(*st, z1->f_kl_nach) == h)
            receiving = true;
        if (z2 && z2->f_sost == SlotState::Request && KeyRow(z2->f_kl_nach) == 4 && VichNomPer(*st, z2->f_kl_nach) == h)
            receiving = true;
    }
    if (!receiving) {
        const uint8_t other = d == 0 ? p->f_kod_stanz_n : p->f_kod_stanz_ch;
        if (VichVozmOtprSostNaSt_u1(c, static_cast<uint8_t>(d + 4), 0, other, n) == 0) return NoEvent;
    }
    if (p->f_napr != d) return NoEvent;
    const uint16_t entry = d == 0 ? p->f_sekz_perv : p->f_sekz_posl;
    const TRec_Sekziya* beyond = SectionOrNull(VichSledSekz(entry, d));
    // With the section beyond the haul locked in direction d, the nearest train already has its
    // route into the station. DepartureValue reaches it from the track through the locked
    // sections, so the loop skips that one train here to avoid taking it twice.
    const bool reception_set = beyond && beyond->f_sost == SectionState::Locked && beyond->f_napr_sost == d;
    int32_t value = NoEvent;
    bool first = true;
    ForHaulFromEntry(*p, d, [&](uint16_t s) {
        if (!OccupiedWithHead(s, d)) return true;
        if (first && reception_set) {
            first = false;
            return true;
        }
        first = false;
        int32_t v = DepartureValue(c, n, d, t, s, 4);
        if (v > NoTime) return true;
        // A train still on the haul cannot leave before it has arrived and made its stop. With a
        // timetable value of 3, a run of 6 minutes and a mode 5 value of 2, the result is max(3, 2
        // + 6) = 8. NoTime is left as it is.
        if (t == 0 && v < NoTime) {
            const int32_t lower = DepartureValue(c, n, d, t, s, 5) + VichVremPribSPer(h, d, 1);
            v = std::max(v, lower);
        }
        value = v;
        return false;
    });
    return value;
}

}  // namespace

const TRec_Sekziya* SectionOrNull(uint16_t s) {
    if (s == 0 || s >= Sekziya.Count()) return nullptr;
    return Sekziya.GetItem(s);
}

bool HeadOn(uint16_t s) { return Poezd.Find_index_sekz(s, 0) >= 0; }

bool OccupiedWithHead(uint16_t s, uint8_t d) {
    const TRec_Sekziya* x = SectionOrNull(s);
    return x && x->f_sost == SectionState::Occupied && x->f_napr_sost == d && HeadOn(s);
}

bool InMainList(uint8_t code) {
    const uint8_t i = VichIndStanz(code);
    return i > 0 && i < Stanz.Count() && Stanz.GetItem(i) && Stanz.GetItem(i)->f_kod == code;
}

// Required and elapsed stop are in seconds, the answer is in minutes and turns negative once the
// stop is overrun: 300 required and 420 elapsed give -2. Halves round to the even minute in the
// default rounding mode, so 150 seconds left give 2.
std::optional<int32_t> StopLeft(const TRec_Poezd& p) {
    if (p.f_skorost != 0 || p.f_treb_stoyanka == 0) return std::nullopt;
    return static_cast<int32_t>(
        std::nearbyint((static_cast<int32_t>(p.f_treb_stoyanka) - p.f_stoyanka) / 60.0));
}

const TRec_Poezd_Ochered* HeadOfQueue5() {
    if (Ochered_Form.size() <= kQueueOf54 || Ochered_Form[kQueueOf54].Count() == 0) return nullptr;
    return &Ochered_Form[kQueueOf54].GetItem(0);
}

uint8_t VichSledStPoezda(const TRec_Poezd& p, uint8_t code) {
    if (code == p.f_st_nazn) return 0;
    const int last = Stanz.Count() - 1;
    if (last >= 1) {
        // Codes rise in direction 0 while the list runs from the highest code at index 1 to the
        // lowest at the end. Index 1 is therefore the end of the line for direction 0, and the
        // last index for direction 1.
        if (p.f_napr == 0 && code == Stanz.Rec(1).f_kod) return 0;
        if (p.f_napr == 1 && code == Stanz.Rec(last).f_kod) return 0;
    }
    // Here the branch past 46 ends the answer with 0, whereas SledStVNapr continues to 53. The two
    // functions cannot be exchanged for trains bound beyond 52.
    if (Var_Dannyh == 1 && p.f_napr == 0 && code == 46 && p.f_st_nazn > 52) return 0;
    return static_cast<uint8_t>(p.f_napr == 0 ? code + 1 : code - 1);
}

// Station codes are consecutive except where the branch leaves the main line: from 46 in direction
// 0, destination 54 gives 53 while destination 50 gives 47, and from 53 in direction 1 the next
// station is 46, not 52. Zero means that the train goes no further.
uint8_t SledStVNapr(uint8_t code, uint8_t direction, uint8_t destination) {
    if (code == destination) return 0;
    if (Var_Dannyh == 1) {
        if (direction == 0) {
            if (code == 46 && destination > 52) return 53;
            if (code == 52) return 0;
        } else {
            if (code == 53) return 46;
            if (code == 41) return 0;
        }
    }
    return static_cast<uint8_t>(direction == 0 ? code + 1 : code - 1);
}

// The answers are tried from the most specific to the most general: end of the journey or line,
// fixed hauls of the branch stations, task rows that cover the destination, then the station's own
// hauls. A different order would let a general haul win at a station where the destination
// decides.
uint8_t VichPerOtpr(const TRec_Poezd& p, uint8_t code) {
    if (code == p.f_st_nazn) return 0;
    const int last = Stanz.Count() - 1;
    if (last >= 1) {
        if (p.f_napr == 0 && code == Stanz.Rec(1).f_kod) return 0;
        if (p.f_napr == 1 && code == Stanz.Rec(last).f_kod) return 0;
    }
    if (Var_Dannyh == 1) {
        switch (code) {
            case 53: return p.f_napr == 1 ? 12 : 13;
            case 54: return p.f_napr == 1 ? 13 : 0;
            case 85: return p.f_napr == 1 ? 14 : 15;
            case 86: return p.f_napr == 1 ? 15 : 0;
            default: break;
        }
    }
    for (int32_t i = 0; i < Zadan_DSP.Count(); ++i) {
        const TRec_Zadan_DSP& z = Zadan_DSP.GetItem(i);
        if (z.f_kod_stanz == code && (z.f_napr & 1) == p.f_napr && z.f_stanz_min > 0 &&
            p.f_st_nazn >= z.f_stanz_min && p.f_st_nazn <= z.f_stanz_max)
            return z.f_nom_per;
    }
    if (const TRec_Stanz* st = VichStanz(code))
        for (const StationHaul& sp : st->f_peregony)
            if (sp.f_storona == 1 - p.f_napr) return sp.f_per;
    return 0;
}

// Counts for station c the trains of direction 0 (A) and 1 (B) that are there or coming, and the
// tracks they hold (C0, C1), against its N tracks. The code k then picks the question: a yes or
// no, a bare count, or an excess of trains. An unknown station or k reports an internal error and
// gives 0.
int32_t VichVozmOtprSostNaSt_u1(uint8_t c, uint8_t k, int32_t m, uint8_t a, uint8_t b) {
    int32_t A = 0, B = 0, C0 = 0, C1 = 0, N = 0;
    const auto haul = [](uint8_t h, uint8_t x) -> int32_t {
        const TRec_Peregon* p = HaulOrNull(h);
        return p && p->f_napr == x ? VichKolZanSekzPer(*p) : 0;
    };
    const auto task = [&](int r) {
        if (r >= Zadan_DSP.Count()) return;
        const TRec_Zadan_DSP& z = Zadan_DSP.GetItem(r);
        if (z.f_vid == Kody_Vid_Zadan::Route && (z.f_napr & 1) == z.f_napr_poezd)
            (z.f_napr_poezd == 0 ? A : B) += 1;
    };
    const auto branch = [](uint8_t x) { return x >= 53 && x <= 84; };
    const bool to_branch = branch(a) || branch(b);

    // Counting one track of c: trains standing or received on it.
    const TRec_ZadMarshr* slot1 = nullptr;
    const TRec_ZadMarshr* slot2 = nullptr;
    if (const TRec_Stanz* st = VichStanz(c)) {
        slot1 = st->f_zad_marsh1.get();
        slot2 = st->f_zad_marsh2.get();
    }
    const auto count_section = [&](uint16_t s, uint8_t t) {
        const TRec_Sekziya* x = SectionOrNull(s);
        if (!x) return;
        if (x->f_sost == SectionState::Free) {
            // A requested reception holds its track before any section is locked. The units digit
            // of the end key is the track and the tens digit tells the direction: 23 in slot 1
            // holds track 3 for direction 1, and 33 in slot 2 holds it for direction 0.
            if (slot1 && slot1->f_sost == SlotState::Request && slot1->f_kl_kon / 10 == 2 && slot1->f_kl_kon % 10 == t) ++C1;
            if (slot2 && slot2->f_sost == SlotState::Request && slot2->f_kl_kon / 10 == 3 && slot2->f_kl_kon % 10 == t) ++C0;
            return;
        }
        const uint8_t dir = x->f_napr_sost;
        // When the signal for this direction answers 1 the track is left out of both the train and
        // the track counts, as its train has its way out.
        if (VichZvetLampSvetofor(s, 0, dir) == 1) return;
        if (x->f_sost == SectionState::Occupied) {
            if (!HeadOn(s)) return;
            if (dir == 0) ++A, ++C0;
            else ++B, ++C1;
            return;
        }
        // Locked: a train on the way in decides by its direction; else the route alone counts.
        uint16_t y = VichSledSekz(s, dir ^ 1);
        for (int steps = 0; y != 0 && steps < Sekziya.Count(); ++steps) {
            const TRec_Sekziya* sy = SectionOrNull(y);
            if (!sy) break;
            if (sy->f_sost == SectionState::Occupied && HeadOn(y)) {
                if (sy->f_napr_sost == 0) ++A, ++C0;
                else ++B, ++C1;
                return;
            }
            if (sy->f_sost == SectionState::Free || sy->f_nom_per > 0 || (Var_Dannyh == 1 && y == 233)) {
                (dir == 0 ? C0 : C1) += 1;
                return;
            }
            y = VichSledSekz(y, dir ^ 1);
        }
    };
    const auto count_track = [&](uint8_t t) { count_section(Konv_Put_Sekz(c, t), t); };

    bool tracks_done = false;
    switch (c) {
        case 52: A += haul(1, 0); break;
        // At 51 direction 1 trains come over haul 1 and direction 0 trains over haul 2, so both
        // terms count traffic heading for the station. Traffic that has left it on the same hauls
        // runs the other way and adds nothing.
        case 51: B += haul(1, 1); A += haul(2, 0); task(2); task(3); break;
        case 50: B += haul(2, 1); A += haul(3, 0); break;
        case 49: B += haul(3, 1); A += haul(4, 0); task(4); task(5); break;
        case 48: B += haul(4, 1); A += haul(5, 0); break;
        case 47: B += haul(5, 1); A += haul(6, 0); task(6); task(7); break;
        case 46: B += to_branch ? haul(12, 1) : haul(6, 1); A += haul(7, 0); break;
        case 45: B += haul(7, 1); A += haul(8, 0); task(9); break;
        case 44: B += haul(8, 1); A += haul(9, 0); break;
        case 43: B += haul(9, 1); A += haul(10, 0); break;
        case 42: B += haul(10, 1); A += haul(11, 0); task(11); break;
        case 41: A += haul(11, 1); break;
        case 53: {
            N = 2;
            if (k != 10 && k != 11) {
                count_track(2);
                count_track(1);
                tracks_done = true;
            }
            const TRec_Peregon* p13 = HaulOrNull(13);
            // This test needs A and B to hold the trains on the two tracks alone, which is why
            // station 53 counts its tracks before its hauls and tasks. One train each way on the
            // tracks with haul 13 empty gives 0 for k = 1.
            if (k == 1 && p13 && VichKolZanSekzPer(*p13) == 0 && A == 1 && B == 1) return 0;
            task(8);
            A += haul(12, 0);
            B += haul(13, 1);
            break;
        }
        case 54: {
            for (uint16_t s : {uint16_t{232}, uint16_t{233}})
                if (OccupiedWithHead(s, 1)) ++B;
            if (Ochered_Form.size() > kQueueOf54) {
                const TOchered_Form& q = Ochered_Form[kQueueOf54];
                for (int32_t i = 0; i < q.Count(); ++i) {
                    const TRec_Poezd_Ochered& r = q.GetItem(i);
                    // Queued trains count as coming to 54 when due in under 25 minutes, delay
                    // included: 18 + 4 = 22 counts, 20 + 5 = 25 does not. The loop ends at the
                    // first later train, so entries behind it are not examined.
                    if (int32_t{r.f_vrem_do} + r.f_vrem_zaderj >= 25) break;
                    ++B;
                }
            }
            A += haul(13, 0);
            N = 3;
            break;
        }
        default:
            InternalError("п/п VichVozmOtprSostNaSt_u1 - не прописаны условия для станции " +
                          std::to_string(c));
            return 0;
    }
    if (c >= 41 && c <= 52)
        if (const TRec_Stanz* st = VichStanz(c)) N = static_cast<int32_t>(st->f_puti.size());

    // These two answers are returned before the tracks are counted, so they cover hauls, tasks and
    // the queue but not trains standing at the station.
    if (k == 10) return A;
    if (k == 11) return B;

    if (!tracks_done) {
        // Station 46 uses one set of tracks toward the branch and another for the main line, with
        // track 1 in both. N must equal the length of the list being counted, or the free track
        // figures below are wrong.
        if (c == 46) {
            if (to_branch) {
                N = 4;
                for (uint8_t t : {1, 5, 3, 7}) count_track(t);
            } else {
                N = 5;
                for (uint8_t t : {8, 6, 4, 2, 1}) count_track(t);
            }
        } else if (c == 54) {
            for (uint8_t t : {2, 1, 3}) count_track(t);
        } else if (const TRec_Stanz* st = VichStanz(c)) {
            // The track list is copied: nothing here changes it, but counting reads other lists.
            for (size_t i = 0; i < st->f_puti.size(); ++i)
                count_section(st->f_puti[i].f_sekz, st->f_puti[i].f_nom_put);
        }
    }

    // Codes 12 and 13 ask codes 0 and 1 as if one more train of the opposing direction were
    // already on its way.
    if (k == 12) {
        ++B;
        k = 0;
    } else if (k == 13) {
        ++A;
        k = 1;
    }
    int32_t X0 = 0, X1 = 0;
    if (k == 0 || k == 1 || k == 4 || k == 5 || k == 8 || k == 9) {
        // X0 is the number of tracks left for direction 1 once direction 0 has its own, with at
        // least one kept for direction 0. With N = 3, C0 = 0 and C0 = 1 both give 2, and C0 = 2
        // gives 1. X1 mirrors it.
        X0 = N - C0 - (C0 == 0 ? 1 : 0);
        X1 = N - C1 - (C1 == 0 ? 1 : 0);
    }
    switch (k) {
        // One direction having enough tracks is sufficient, as its trains can then stand clear of
        // the others. With N = 3, C0 = C1 = 1, A = 2, B = 3 and m = 1, both sides are 2 against 3
        // and the answer is 0; with B = 2 it is 1.
        case 0: return X0 >= B || X1 >= m + A;
        case 1: return X0 >= m + B || X1 >= A;
        case 2: return A > 0 && B > 0 && A + B == N;
        case 4:
            if (C0 <= 0 || X1 >= A) return 1;
            if (X1 <= C0 || X0 <= m + B) return 0;
            return 1;
        case 5:
            if (C1 <= 0 || X0 >= B) return 1;
            if (X0 <= C1 || X1 <= m + A) return 0;
            return 1;
        case 6: return A + 1 < N;
        case 7: return B + 1 < N;
        // Codes 8 and 9 return how many trains exceed the tracks, not a yes or no: m = 1, A = 1, B
        // = 2, N = 3 and C0 = 0 give X0 = 2, which covers B, and so 1 + 1 + 2 - 3 = 1.
        case 8: return B > 0 && X0 >= B ? std::max(0, m + A + B - N) : 0;
        case 9: return A > 0 && X1 >= A ? std::max(0, m + A + B - N) : 0;
        default: {
            std::string name;
            // The station name may fail to resolve with an exception; the bare code then takes its
            // place so that the internal error is still reported.
            try {
                name = NazvStanzPadezh(c, 0);
            } catch (...) {
                name = std::to_string(c);
            }
            InternalError("п/п VichVozmOtprSostNaSt_u1 - не прописаны условия для кода " +
                          std::to_string(k) + " станции " + name);
            return 0;
        }
    }
}

// Counts the passenger (P) and other (F) trains heading for the station, adds the train in
// question, and requires at least as many usable tracks for each group. Stations outside the main
// list or with f_tip other than 1 are not limited.
bool ProvVozmPriemaNaSt(uint8_t kind, uint8_t haul, uint8_t direction, uint8_t code) {
    if (!InMainList(code) || Stanz.Rec(VichIndStanz(code)).f_tip != 1) return true;
    int32_t P = 0, F = 0;
    std::set<int32_t> counted;  // a train is counted once, however it is found
    const auto count = [&](uint16_t head) {
        const int32_t i = Poezd.Find_index_sekz(head, 0);
        if (i < 0 || !counted.insert(i).second) return;
        (Passenger(Poezd.GetItem(i).f_vid) ? P : F) += 1;
    };
    const auto over_haul = [&](uint8_t h, uint8_t d) {
        const TRec_Peregon* p = HaulOrNull(h);
        if (!p || p->f_napr != d) return;
        ForHaulFromEntry(*p, d, [&](uint16_t s) {
            const TRec_Sekziya* x = SectionOrNull(s);
            if (!x) return true;
            if (x->f_sost == SectionState::Locked && x->f_napr_sost == d) {
                // A locked haul section belongs to a train that may not have entered the haul yet,
                // so it is sought behind the section. Several locked sections lead back to the
                // same train, which the counted set absorbs.
                const uint16_t head = WalkBackToTrain(s, d, false, [](uint16_t) { return false; });
                if (head) count(head);
            } else if (OccupiedWithHead(s, d)) {
                const TRec_Sekziya* ahead = SectionOrNull(VichSledSekz(s, d));
                // A train at the edge of the haul whose signal answers 1 already has its way into
                // the station and must not claim another track.
                const bool entering = ahead && ahead->f_nom_per == 0 && VichZvetLampSvetofor(s, 0, d) == 1;
                if (!entering) count(s);
            }
            return true;
        });
    };
    if (haul == 255) {
        if (const TRec_Stanz* st = VichStanz(code))
            for (size_t i = 0; i < st->f_peregony.size(); ++i)
                over_haul(st->f_peregony[i].f_per, st->f_peregony[i].f_storona);
    } else {
        over_haul(haul, direction);
    }
    (Passenger(kind) ? P : F) += 1;
    if (VichSvobPut(code, Kody_Vid_Poezd::Pass, direction, 0, 0, 1) < P) return false;
    if (VichSvobPut(code, Kody_Vid_Poezd::Freight, direction, 0, 0, 1) < F) return false;
    return true;
}

uint16_t VichVremPribSPer(uint8_t haul, uint8_t direction, uint8_t trainClass) {
    const TRec_Peregon* p = HaulOrNull(haul);
    if (!p || p->f_napr != direction) return NoEvent;
    // A haul without sections of its own (or of no length) has no trains to time.
    if (HaulWithoutSections(*p) || p->f_dlina == 0 || p->f_sekz_perv == 0 || p->f_sekz_posl < p->f_sekz_perv)
        return NoEvent;
    const uint16_t far = direction == 0 ? p->f_sekz_posl : p->f_sekz_perv;
    // With the entry end of the haul locked, a train is about to enter, so the whole running time
    // plus 2 minutes is given. This answer comes before trains already on the haul are looked at
    // and applies to either trainClass.
    if (const TRec_Sekziya* x = SectionOrNull(far); x && x->f_sost == SectionState::Locked)
        return static_cast<uint16_t>(p->f_vrem_hoda + 2);
    uint16_t result = NoEvent;
    ForHaulFromEntry(*p, direction, [&](uint16_t s) {
        if (!OccupiedWithHead(s, direction)) return true;
        const TRec_Poezd* t = TrainOn(s);
        if (!t || (Passenger(t->f_vid) ? 1 : 0) != trainClass) return true;
        // D is the distance the head has covered on the haul: its own section less f_rasst_gol
        // still ahead, plus the sections behind. On a haul of 10000 with a running time of 20, 800
        // covered in the own section and 5000 behind give D = 5800 and 4200 * 20 / 10000 = 8.4,
        // rounded to 8.
        int64_t D = int64_t{Sekziya.Rec(s).f_dlina_pr} - t->f_rasst_gol;
        // The haul sections behind the head, toward where the train entered.
        if (direction == 0)
            for (uint32_t b = s + 1u; b <= p->f_sekz_posl; ++b) D += Sekziya.Rec(b).f_dlina_pr;
        else
            for (uint32_t b = p->f_sekz_perv; b < s; ++b) D += Sekziya.Rec(b).f_dlina_pr;
        const double v = std::nearbyint(static_cast<double>(int64_t{p->f_dlina} - D) * p->f_vrem_hoda /
                                        static_cast<double>(p->f_dlina));
        // The upper bound of 65534 keeps a computed time from becoming 65535, which callers read
        // as NoEvent. A head beyond the haul length gives 0, not a wrapped negative.
        result = static_cast<uint16_t>(std::clamp(v, 0.0, 65534.0));
        return false;
    });
    return result;
}

int32_t VichVremDoSobyt(uint8_t c, uint8_t n, uint8_t d, uint8_t t) {
    int32_t best = NoEvent;
    const auto take = [&](int32_t v) { best = std::min(best, v); };
    // The approach of 54 has no tracks of its own here: the head of queue 5 stands for its
    // traffic, and counts when it is a passenger train due in 25 to 50 minutes.
    if (Var_Dannyh == 1 && c == kApproachOf54 && d == 1) {
        const TRec_Poezd_Ochered* q = HeadOfQueue5();
        if (q && Passenger(q->f_vid) && q->f_vrem_do >= 25 && q->f_vrem_do <= 50)
            return VichVremStoyanki(54, q->f_vid, q->f_nomer, 6) - 25;
        return NoEvent;
    }
    if (Var_Dannyh == 1 && c == 54) {
        if (d == 1 && Zapret_Pok == 1) return NoEvent;
        for (uint16_t s : {uint16_t{375}, uint16_t{376}, uint16_t{377}}) take(DepartureValue(c, n, d, t, s, 4));
        // Trains of direction 1 still outside the tracks of 54 count when capacity condition 5
        // allows their reception, whether on sections 232 and 233 or at the head of the queue.
        if (d == 1 && VichVozmOtprSostNaSt_u1(54, 5, 0, 0, 0) > 0) {
            for (uint16_t s : {uint16_t{232}, uint16_t{233}}) take(DepartureValue(c, n, d, t, s, 4));
            if (const TRec_Poezd_Ochered* q = HeadOfQueue5(); q && Passenger(q->f_vid))
                take(int32_t{q->f_vrem_do} + q->f_vrem_zaderj);
        } else {
            take(ArrivalValue(c, n, d, t, 13));
        }
        return best;
    }
    if (Var_Dannyh == 1 && c == 53) {
        for (uint16_t s : {uint16_t{321}, uint16_t{322}}) take(DepartureValue(c, n, d, t, s, 4));
        take(ArrivalValue(c, n, d, t, d == 0 ? 12 : 13));
        return best;
    }
    const TRec_Stanz* st = VichStanz(c);
    if (!st) return NoEvent;
    const std::vector<TRec_Data_Put> tracks = st->f_puti;
    const std::vector<StationHaul> hauls = st->f_peregony;
    for (const TRec_Data_Put& track : tracks) take(DepartureValue(c, n, d, t, track.f_sekz, 4));
    for (const StationHaul& sp : hauls)
        if (sp.f_storona == d) take(ArrivalValue(c, n, d, t, sp.f_per));
    return best;
}

// Decides whether the train at c may enter the single track before the opposing traffic from o. It
// may when nothing is expected from o within the running time T. Otherwise a freight train waits,
// and a passenger train goes if its own time is no later than the opposing one. With T = 14 and 9
// minutes at o, an own time of 5 goes and 12 waits.
bool VozmOtprPervPoezd(uint8_t c, uint16_t section, uint8_t d, uint8_t o) {
    int32_t T = 0;
    // VichPerOtpr gives no haul for direction 0 at 54, and the approach has no train record, so
    // both use a fixed 25 minutes and bypass the haul lookup.
    if (Var_Dannyh == 1 && ((c == 54 && d == 0) || (c == kApproachOf54 && d == 1))) T = 25;
    uint8_t kind = 0;
    uint16_t number = 0;
    const bool queue = Var_Dannyh == 1 && c == kApproachOf54 && d == 1;
    if (queue) {
        const TRec_Poezd_Ochered* q = HeadOfQueue5();
        if (!q) return true;
        kind = q->f_vid;
        number = q->f_nomer;
    } else {
        uint16_t head = section;
        const TRec_Sekziya* x = SectionOrNull(section);
        if (x && x->f_sost == SectionState::Locked && x->f_napr_sost == d)
            head = WalkBackToTrain(section, d, false, [](uint16_t) { return false; });
        const TRec_Poezd* p = head ? TrainOn(head) : nullptr;
        if (!p) {
            InternalError("п/п VozmOtprPervPoezd - нет поезда на cекции или в очереди");
            return true;
        }
        kind = p->f_vid;
        number = p->f_nomer;
        if (T == 0) {
            const TRec_Peregon* h = HaulOrNull(VichPerOtpr(*p, c));
            if (!h) {
                InternalError("п/п VozmOtprPervPoezd - невозможно вычислить перегон отправления.");
                return true;
            }
            T = h->f_vrem_hoda;
        }
    }
    const uint8_t back = static_cast<uint8_t>(1 - d);
    if (VichVremDoSobyt(o, c, back, 0) >= T) return true;
    if (!Passenger(kind)) return false;
    if (VichVremDoSobyt(c, o, d, 0) >= T) return true;
    if (queue) return !(VichVremDoSobyt(c, o, d, 0) > VichVremDoSobyt(o, c, back, 0));
    return !(VichVremStoyanki(c, kind, number, 2) > VichVremDoSobyt(o, c, back, 2));
}

bool ProvOtprRanshe(uint8_t c, uint16_t section, uint8_t d) {
    if (!InMainList(c)) return true;
    if (Var_Dannyh == 1 && (c == 85 || c == 86)) return true;
    const TRec_Stanz* st = VichStanz(c);
    if (!st || st->f_puti.size() < 3) return true;
    const TRec_Poezd* pp = TrainOn(section);
    if (!pp) return true;
    const TRec_Poezd P = [&] {
        // The copy carries just the fields used below, including the three that StopLeft reads. A
        // check that needs another field of P must have it added here, or it will see the default
        // value.
        TRec_Poezd copy;
        copy.f_vid = pp->f_vid;
        copy.f_napr = pp->f_napr;
        copy.f_nomer = pp->f_nomer;
        copy.f_st_form = pp->f_st_form;
        copy.f_st_nazn = pp->f_st_nazn;
        copy.f_skorost = pp->f_skorost;
        copy.f_treb_stoyanka = pp->f_treb_stoyanka;
        copy.f_stoyanka = pp->f_stoyanka;
        return copy;
    }();
    const uint8_t x = SledStVNapr(c, P.f_napr, P.f_st_nazn);
    const auto own_minutes = [&](const TRec_Poezd& t) {
        if (const auto left = StopLeft(t)) return *left;
        return VichVremStoyanki(c, t.f_vid, t.f_nomer, 2);
    };
    // H becomes the soonest departure among the other trains of the same direction and next
    // station. With x = 0 the next station is not compared.
    int32_t H = NoEvent;
    const std::vector<TRec_Data_Put> tracks = st->f_puti;
    for (const TRec_Data_Put& track : tracks) {
        const uint16_t h = VichSekzPoezdaNaPuti(track.f_sekz, d);
        if (h == 0 || h == section) continue;
        const TRec_Poezd* q = TrainOn(h);
        if (!q) continue;
        if (VichNaprDvij(q->f_st_form, q->f_st_nazn) != d) continue;
        if (q->f_st_nazn == c) continue;
        if (x > 0 && SledStVNapr(c, d, q->f_st_nazn) != x) continue;
        int32_t v;
        if (q->f_dokl_tip == 17) v = 0;
        else if (!Passenger(q->f_vid) || q->f_dokl_tip == 9 || q->f_dokl_tip == 19) v = NoTime;
        else v = own_minutes(*q);
        H = std::min(H, v);
    }
    switch (P.f_vid) {
        case Kody_Vid_Poezd::Freight:
        case Kody_Vid_Poezd::LightEngine:
        case Kody_Vid_Poezd::Maintenance: {
            const TRec_Sekziya* s = SectionOrNull(section);
            if (H < NoTime && s && s->f_nom_per > 0) {
                // A freight train still on the haul is held if it would arrive from 15 minutes
                // before to 5 minutes after the soonest departure: H = 20 and arrival in 8 give
                // 12, so it waits. With H = 30 the difference is 22, and the last test, H > 15,
                // lets it go.
                const int32_t diff = H - VichVremPribSPer(s->f_nom_per, d, 0);
                if (diff >= -5 && diff <= 15) return false;
            }
            return H > 15;
        }
        case Kody_Vid_Poezd::Pass:
        case Kody_Vid_Poezd::Suburban:
            // Equal times let the train in question go first.
            return !(own_minutes(P) > H);
        default:
            return true;
    }
}

// One train on the haul that must wait for others at c is enough for false. A haul that is not set
// in direction d has nothing to check and gives true.
bool ProvOtprSPer(uint8_t c, uint8_t haul, uint8_t d) {
    const TRec_Peregon* p = HaulOrNull(haul);
    if (!p || p->f_napr != d) return true;
    bool ok = true;
    ForHaulFromEntry(*p, d, [&](uint16_t s) {
        if (OccupiedWithHead(s, d) && !ProvOtprRanshe(c, s, d)) {
            ok = false;
            return false;
        }
        return true;
    });
    return ok;
}

void ResetDispatchChecks() { Zapret_Pok = 0; }

}  // namespace dnc
