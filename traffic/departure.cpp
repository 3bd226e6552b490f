/*
 * Decides whether a train may leave a station now, later or not at all, and which track an
 * arriving train should take. VichVozmOtprPoezda collects the facts about one train, tests its own
 * station, the exit sections and the stations ahead, and keeps the provisional answer in W.
 * VichPutPriema finds the train before the entry signal, asks the departure decision whether it
 * could run on, derives the track preference P and the filter K from that, and passes both to
 * VichSvobPut. VichSvobPut lists the usable tracks and either counts them or picks one.
 */
#include "traffic/departure.h"

#include <vector>

#include "core/hauls.h"
#include "core/layout.h"
#include "core/routes.h"
#include "core/topology.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "traffic/dispatch_checks.h"
#include "traffic/nomer.h"
#include "traffic/plan_form.h"
#include "core/poezd.h"
#include "traffic/task_engine.h"
#include "core/zadan_dsp.h"

namespace dnc {

namespace {

bool Passenger(uint8_t kind) { return kind == Kody_Vid_Poezd::Pass || kind == Kody_Vid_Poezd::Suburban; }

// A section that does not exist counts as not free, so a missing neighbour blocks a movement.
bool Free(uint16_t s) {
    const TRec_Sekziya* x = SectionOrNull(s);
    return x && x->f_sost == SectionState::Free;
}

bool StationOfLine(uint16_t code) { return code > 0 && code < 256 && VichIndStanz(static_cast<uint8_t>(code)) > 0; }

const TRec_Peregon* HaulOrNull(uint8_t h) {
    if (h == 0 || h >= Peregon.Count()) return nullptr;
    return Peregon.GetItem(h);
}

// The walk toward where a train facing d comes from, over at most two haul sections.
uint16_t WalkToStandingTrain(uint16_t s, uint8_t d) {
    uint16_t x = s;
    int haul_sections = 0;
    for (int steps = 0; steps < Sekziya.Count(); ++steps) {
        x = VichSledSekz(x, static_cast<uint8_t>(1 - d));
        const TRec_Sekziya* sx = SectionOrNull(x);
        if (!sx) return 0;
        // Free haul sections may be crossed, but the third haul section ends the search. Off the
        // haul a free section ends it too, as no train can be linked to the track across a gap.
        if (sx->f_nom_per > 0 && ++haul_sections > 2) return 0;
        if (sx->f_sost == SectionState::Occupied && HeadOn(x)) return x;
        if (sx->f_sost == SectionState::Free && sx->f_nom_per == 0) return 0;
    }
    return 0;
}

// What the decision knows of the train in question.
struct Subject {
    uint8_t kind = 0, origin = 0, destination = 0, direction = 0, report_kind = 0, extra_stop = 0;
    uint16_t number = 0, required_stop = 0;
    // Fills just the five fields held here and leaves the others at their defaults. It lets a
    // train from the queue, which has no record yet, go through the same haul lookup as one on the
    // tracks.
    TRec_Poezd as_train() const {
        TRec_Poezd p;
        p.f_vid = kind;
        p.f_st_form = origin;
        p.f_st_nazn = destination;
        p.f_napr = direction;
        p.f_nomer = number;
        return p;
    }
};

// P = 1 takes track p if it is in the list, P = 0 draws from the whole list, and other values
// spare p while there is a choice: {1, 3, 5} with p = 1 becomes {5, 3} before the draw. The list
// must not be empty.
uint8_t VyborPut(std::vector<uint8_t>& list, uint8_t P, uint8_t p) {
    const auto has = [&](uint8_t t) {
        for (uint8_t x : list)
            if (x == t) return true;
        return false;
    };
    if (P == 1 && has(p)) return p;
    if (P != 0 && P != 1 && list.size() >= 2 && has(p)) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == p) {
                list[i] = list.back();
                list.pop_back();
                break;
            }
    }
    return list[platform::R(static_cast<uint32_t>(list.size()))];
}

// Pass 1 holds the preferred track kinds and pass 2 the fallback. A freight train gets kind 1
// first and kind 3 in pass 2, but with P = 1 kind 3 is already open to it in pass 1.
bool KindAllowed(uint8_t kind, int pass, uint8_t track_kind, uint8_t P) {
    switch (kind) {
        case Kody_Vid_Poezd::Freight:
            return pass == 1 ? track_kind == 1 || (track_kind == 3 && P == 1) : track_kind == 3;
        case Kody_Vid_Poezd::Pass:
            return pass == 1 ? track_kind == 2 || track_kind == 3 : track_kind == 4;
        case Kody_Vid_Poezd::Suburban:
            return pass == 1 ? track_kind == 4 : track_kind == 2 || track_kind == 3;
        case Kody_Vid_Poezd::LightEngine:
        case Kody_Vid_Poezd::Maintenance:
            return pass == 1 && track_kind <= 4;
        case Kody_Vid_Poezd::Shunting:
            return pass == 1 ? track_kind <= 1 : track_kind >= 2 && track_kind <= 5;
        default:
            return false;
    }
}

// Gives 0 for a record that is not there, which matches no real track number.
uint8_t TaskTrack(int r) { return r < Zadan_DSP.Count() ? Zadan_DSP.GetItem(r).f_put : 0; }

// Leaves out tracks already named in stored tasks. The five stations listed have fixed records in
// Zadan_DSP; elsewhere the last digit of the end key is compared, so a key ending in 3 rules out
// track 3.
bool Excluded(const TRec_Stanz& st, uint8_t c, uint8_t kind, uint8_t K, uint8_t t) {
    const auto task = [&](std::initializer_list<int> recs) {
        for (int r : recs)
            if (TaskTrack(r) == t) return true;
        return false;
    };
    switch (c) {
        case 52: return task({0, 1, 2}) || (t == 1 && TaskTrack(2) > 100);
        case 50: return task({3, 4});
        case 48: return task({5, 6});
        case 46:
            // K = 3 leaves out the even tracks 2 to 8. K = 4 bars freight trains from 3, 5 and 7,
            // while track 1 stays open to them.
            if (K == 3 && (t == 2 || t == 4 || t == 6 || t == 8)) return true;
            if (K == 4 && kind == Kody_Vid_Poezd::Freight && (t == 3 || t == 5 || t == 7)) return true;
            return task({7, 8, 9});
        case 41:
            if (K == 4 && t > 109) return true;
            return task({10, 11, 12});
        default:
            for (const TRec_ZadMarshr* z : {st.f_zad_marsh1.get(), st.f_zad_marsh2.get()})
                if (z && z->f_kl_kon % 10 == t) return true;
            return false;
    }
}

const TRec_Stanz* StationInEitherList(uint8_t c) {
    for (int i = 1; i < Stanz.Count(); ++i)
        if (const TRec_Stanz* s = Stanz.GetItem(i); s && s->f_kod == c) return s;
    if (Stanz2)
        for (int i = 1; i < Stanz2->Count(); ++i)
            if (const TRec_Stanz* s = Stanz2->GetItem(i); s && s->f_kod == c) return s;
    return nullptr;
}

}  // namespace

// Returns the section of a train that faces d and is standing on the track or coming to it, as
// long as the signal does not read 1. VichSekzOtprPoezda demands the reading 1, so for the same
// state at most one of the two finds a train.
uint16_t VichSekzPoezdaNaPuti(uint16_t s, uint16_t d) {
    const TRec_Sekziya* x = SectionOrNull(s);
    if (!x || x->f_sost == SectionState::Free || d > 1) return 0;
    const uint8_t dd = static_cast<uint8_t>(d);
    if (VichZvetLampSvetofor(s, 0, dd) == 1) return 0;
    if (x->f_sost == SectionState::Occupied) return HeadOn(s) && x->f_napr_sost == dd ? s : 0;
    if (x->f_napr_sost != dd) return 0;
    return WalkToStandingTrain(s, dd);
}

uint16_t VichSekzOtprPoezda(uint16_t s, uint16_t d) {
    const TRec_Sekziya* x = SectionOrNull(s);
    if (!x || x->f_sost == SectionState::Free || d > 1 || x->f_napr_sost != d) return 0;
    const uint8_t dd = static_cast<uint8_t>(d);
    if (VichZvetLampSvetofor(s, 0, dd) != 1) return 0;
    if (x->f_sost == SectionState::Occupied) return s;
    return WalkToStandingTrain(s, dd);
}

uint8_t VichVozmOtprPoezda(uint16_t c16, uint16_t s, uint16_t d16, const TRec_Poezd_Ochered* q) {
    if (d16 > 1 || c16 > 255) return DepartureDecision::Never;
    const uint8_t c = static_cast<uint8_t>(c16);
    const uint8_t d = static_cast<uint8_t>(d16);
    const uint8_t back = static_cast<uint8_t>(1 - d);
    // W is the provisional answer: 0 means Now, and later checks may overwrite it. The values 101
    // and 102 are returned as 1 and 2, but the added 100 steers the way there: 101 lets the train
    // past the f_zanyat test of the haul, and 102 leads into step 17.
    int W = 0;
    uint8_t h1 = 0, h2 = 0, n = 0;
    uint16_t e = 0, e2 = 0;
    int32_t T = 0;
    Subject X;
    // Such a train exists just as a queue entry, so the next station, its haul and the running
    // time are fixed numbers. Since e stays 0, the exit and step 17 play no part for it.
    const bool queue = Var_Dannyh == 1 && c == kApproachOf54;
    if (queue) {
        if (!q) return DepartureDecision::Never;
        X.kind = q->f_vid;
        X.origin = q->f_st_form;
        X.destination = q->f_st_nazn;
        X.number = q->f_nomer;
        X.direction = d;
        n = 54;
        h2 = 13;
        T = 25;
    } else {
        const int32_t i = Poezd.Find_index_sekz(s, 0);
        if (i < 0) return DepartureDecision::Never;
        const TRec_Poezd& p = Poezd.GetItem(i);
        X.kind = p.f_vid;
        X.origin = p.f_st_form;
        X.destination = p.f_st_nazn;
        X.direction = p.f_napr;
        X.number = p.f_nomer;
        X.report_kind = p.f_dokl_tip;
        X.extra_stop = p.f_st_dop_ost;
        X.required_stop = p.f_treb_stoyanka;
    }
    const TRec_Poezd asTrain = X.as_train();
    const uint8_t o = X.origin, dst = X.destination;
    // Codes come in pairs by direction: for d = 0, d + 8 asks code 8 and 10 + back asks code 11.
    // The third argument often carries the result of another condition.
    const auto cond = [&](uint8_t st, int k, int32_t m) {
        return VichVozmOtprSostNaSt_u1(st, static_cast<uint8_t>(k), m, o, dst);
    };

    if (!queue) {
        // Steps 2 to 9: the train on the tracks.
        if (c == 54 && d == 0) T = 25;
        n = SledStVNapr(c, d, X.destination);
        if (n > 0 && StationOfLine(n)) {
            h1 = VichPerOtpr(asTrain, c);
            if (const TRec_Peregon* p = HaulOrNull(h1)) T = p->f_vrem_hoda;
            h2 = VichPerOtpr(asTrain, n);
        }
        if (X.required_stop > 0 && X.report_kind != 6) return DepartureDecision::Never;
        if (c == X.destination) return DepartureDecision::Never;
        if (c == X.origin && VichNaprDvij(X.origin, X.destination) != d) return DepartureDecision::Never;
        if (X.extra_stop != 0 && c == X.extra_stop) {
            const int32_t m = VichVremStoyanki(c, X.kind, X.number, 2);
            // A stop of 1 to 9 postpones the departure and 10 to 1000 forbids it; other values
            // leave W alone. So 5 gives W = 2 and 12 gives Never.
            if (m >= 1 && m <= 9) W = 2;
            else if (m >= 10 && m <= 1000) return DepartureDecision::Never;
        }
        // Exit sections; with no departure haul there are none, and they count as free.
        if (Var_Dannyh == 1 && c == 54 && d == 0) e = 233;
        else if (const TRec_Peregon* p = HaulOrNull(h1)) e = d == 0 ? p->f_sekz_posl : p->f_sekz_perv;
        if (e != 0) {
            // e is the haul section next to the station and e2 the one before it, on the station
            // side. Both must be free, or the train ahead is looked at in step 17.
            e2 = VichSledSekz(e, back);
            if (!Free(e) || !Free(e2)) W = 102;
        }
        TRec_Stanz* st = VichStanz(c);
        if (st && st->f_tip != 1) {
            const TRec_ZadMarshr* z = d == 0 ? st->f_zad_marsh1.get() : st->f_zad_marsh2.get();
            // A route already requested in the train's own direction gives 101, and one the other
            // way makes it wait. Either replaces a 102 set just above.
            if (z && z->f_sost == SlotState::Request) W = KeyDirection(z->f_kl_nach) != d ? 2 : 101;
        }
        if (st && st->f_upr > 0 && !Vsp_Zadan_DSP_otpr(c, d, X.destination, 1, 0))
            return DepartureDecision::Never;
        if (const TRec_Peregon* p = HaulOrNull(h1); p && p->f_zanyat == 1 && W != 101)
            return DepartureDecision::Never;
        const bool port = Var_Dannyh == 1 && (c == 85 || c == 86);
        if (!port) {
            // Report kinds 6, 7 and 8 skip the test of the standing time.
            if (X.report_kind != 6 && X.report_kind != 7 && X.report_kind != 8) {
                const int32_t m = VichVremStoyanki(c, X.kind, X.number, 0);
                if (m >= 1 && m <= 9) W = 2;
                else if (m >= 10 && m <= 1000) return DepartureDecision::Never;
            }
            if (!ProvOtprRanshe(c, s, d)) W = 2;
            const int32_t k = cond(c, 10 + back, 0);
            if (k >= 2) return DepartureDecision::Never;
            // With k = 1 the train may still go if its exit is not free, or if e2 is locked for a
            // movement in the opposite direction.
            if (k == 1 && W != 102) {
                const TRec_Sekziya* x2 = SectionOrNull(e2);
                if (!(x2 && x2->f_sost == SectionState::Locked && x2->f_napr_sost == back)) return DepartureDecision::Never;
            }
        }
        if (port) n = 0;  // straight to the train ahead
    }

    // Steps 10 to 16: the stations ahead.
    if (n > 0) {
        const bool n_line = StationOfLine(n);
        if (n_line && cond(n, d, 1) == 0) return DepartureDecision::Never;
        // If this is not the first train to go, the station behind is asked as well, and its
        // answer m feeds the condition at c.
        if (!VozmOtprPervPoezd(c, s, d, n)) {
            const uint8_t x = SledStVNapr(c, back, o);
            const int32_t m = x == 0 || !StationOfLine(x) ? 0 : cond(x, d + 8, 0);
            if (!StationOfLine(c)) return DepartureDecision::Never;
            if (cond(c, back, 1) == 1 && cond(c, d + 8, m) == 0) return DepartureDecision::Never;
        }
        if (n_line) {
            if (!ProvVozmPriemaNaSt(X.kind, h1, d, n)) {
                // A passenger train that finds no place by its own kind gets a second try under
                // the freight rules, provided the condition at c holds.
                if (!(Passenger(X.kind) && cond(c, d + 8, 0) > 0 &&
                      ProvVozmPriemaNaSt(Kody_Vid_Poezd::Freight, h1, d, n)))
                    return DepartureDecision::Never;
            }
            // The conditions are asked of stations of the line only (55 is the approach of 54).
            uint8_t z = SledStVNapr(n, d, dst);
            if (z > 0 && !StationOfLine(z)) z = 0;
            if (z > 0 && h2 > 0) {
                // Each inner condition is worked out first and handed to the outer one as its
                // argument, so the two stations are judged together, once in each direction.
                if (cond(z, d, cond(n, d + 8, 1)) == 0) return DepartureDecision::Never;
                if (cond(n, 12 + back, cond(z, 8 + back, 0)) == 0) return DepartureDecision::Never;
            }
            if (!Passenger(X.kind) && z > 0) {
                const int32_t t = VichVremDoSobyt(n, z, d, 0);
                // Compares the time to the next event with the running time. For T = 25 an event
                // 18 or more away gives W = 2 when the condition at n is 0. At a station with two
                // tracks, an opposite event less than 27 away can forbid the departure.
                if (t < NoTime && t > T - 8 && cond(n, d + 6, 0) == 0) W = 2;
                if (h2 > 0) {
                    const int32_t t2 = VichVremDoSobyt(z, n, back, 0);
                    const TRec_Stanz* sn = VichStanz(n);
                    if (sn && sn->f_puti.size() == 2 && cond(n, 2, 0) == 1 && ProvSvobPer(h2, HaulCheck::NoneLocked) &&
                        t2 < NoTime && t2 < T + 2)
                        return DepartureDecision::Never;
                }
            }
        }
    }

    // Step 17: the train ahead over the same exit.
    if (W == 102 && e != 0) {
        const auto busy_ahead = [&](uint16_t x) {
            const TRec_Sekziya* sx = SectionOrNull(x);
            return sx && sx->f_sost != SectionState::Free && sx->f_napr_sost == d;
        };
        if (busy_ahead(e) || busy_ahead(e2)) {
            uint16_t x = e2;
            const TRec_Sekziya* sx = SectionOrNull(x);
            for (int steps = 0; sx && sx->f_nom_put == 0 && steps < Sekziya.Count(); ++steps) {
                x = sx->f_po_napr[back].f_sl_sekz_pr;
                sx = SectionOrNull(x);
            }
            if (!sx || sx->f_nom_put == 0) return DepartureDecision::Later;
            if (sx->f_nom_per > 0) {
                platform::showBox("Ошибка!", "Невозможно вычислить секцию пути", platform::BoxIcon::Error);
                return DepartureDecision::Later;
            }
            if (sx->f_sost == SectionState::Occupied && sx->f_napr_sost == d && (!HeadOn(x) || VichZvetLampSvetofor(x, 0, d) == 1))
                W = 1;
        }
    }
    if (W == 0) return DepartureDecision::Now;
    return static_cast<uint8_t>(W > 100 ? W - 100 : W);
}

uint8_t VichPutPriema(uint16_t c16, uint16_t s, uint16_t d16) {
    if (d16 > 1 || c16 > 255 || !SectionOrNull(s)) return 0;
    const uint8_t c = static_cast<uint8_t>(c16);
    const uint8_t d = static_cast<uint8_t>(d16);
    const uint8_t back = static_cast<uint8_t>(1 - d);
    const uint16_t lamp = NomLampSvetofor(s, 0, d);
    if (lamp != 0 && lamp < Lamp.Count() && Lamp.Rec(lamp).f_zvet > 0) return 0;
    if (!Free(VichSledSekz(s, d))) return 0;
    // How many sections, counted from s backwards, are searched for the arriving train. A haul of
    // one section allows just that one, as the next would already lie beyond the haul.
    int L = 2;
    if (Var_Dannyh == 1 && c == 53 && d == 1) L = 3;
    if (const TRec_Sekziya* ss = SectionOrNull(s); ss && ss->f_nom_per > 0)
        if (const TRec_Peregon* p = HaulOrNull(ss->f_nom_per); p && p->f_sekz_perv == p->f_sekz_posl) L = 1;
    uint16_t x = s;
    int32_t ix = -1;
    for (int i = 0; i < L && x != 0; ++i) {
        if (OccupiedWithHead(x, d)) {
            ix = Poezd.Find_index_sekz(x, 0);
            break;
        }
        x = VichSledSekz(x, back);
    }
    if (ix < 0) return 0;
    const TRec_Poezd& px = Poezd.GetItem(ix);
    const uint8_t kind = px.f_vid, o = px.f_st_form, dst = px.f_st_nazn;
    const TRec_Poezd asTrain = [&] {
        TRec_Poezd t;
        t.f_vid = px.f_vid;
        t.f_napr = px.f_napr;
        t.f_st_form = px.f_st_form;
        t.f_st_nazn = px.f_st_nazn;
        t.f_nomer = px.f_nomer;
        return t;
    }();
    const uint16_t head = px.f_sek_gol;
    TRec_Stanz* st = VichStanz(c);
    if (!st) return 0;
    // The pairing is the reverse of the one for departures: an arrival in direction 1 and a
    // departure in direction 0 use the same record. Anything above Idle means it is taken.
    const TRec_ZadMarshr* z = d == 1 ? st->f_zad_marsh1.get() : st->f_zad_marsh2.get();
    if (z && z->f_sost > SlotState::Idle) return 0;
    const auto cond = [&](uint8_t sc, int k, int32_t m) {
        return VichVozmOtprSostNaSt_u1(sc, static_cast<uint8_t>(k), m, o, dst);
    };
    bool pass = false;
    const uint8_t n = SledStVNapr(c, d, dst);
    if (n > 0 && StationOfLine(n)) {
        const int32_t m = cond(n, 8 + back, 0);
        if (cond(c, d + 4, m) == 0) {
            // A passenger train that could leave again at once is let in as a pass, though the
            // condition refuses a stop. It then skips the count of occupied tracks below.
            if (Passenger(kind) && VichVozmOtprPoezda(c, x, d) == DepartureDecision::Now) pass = true;
            else return 0;
        }
    } else if (cond(c, d + 4, 0) == 0) {
        return 0;
    }
    st = VichStanz(c);
    if (!st) return 0;
    const std::vector<TRec_Data_Put> tracks = st->f_puti;
    if (!pass) {
        size_t facing = 0;
        for (const TRec_Data_Put& track : tracks)
            if (VichSekzPoezdaNaPuti(track.f_sekz, d) != 0) ++facing;
        // At least two tracks must be without a train facing d. With four tracks, three such
        // trains refuse the arrival. Testing for an empty list first keeps size() - 1 from
        // wrapping.
        if (tracks.empty() || facing >= tracks.size() - 1) return 0;
    }
    uint8_t K = 0;
    if (c == 46) {
        if ((d == 0 && dst > 52) || (d == 1 && o > 52)) {
            if (!pass) {
                int on_odd = 0;
                for (uint8_t t : {1, 3, 5, 7})
                    if (VichSekzPoezdaNaPuti(Konv_Put_Sekz(46, t), d) != 0) ++on_odd;
                if (on_odd >= 3) return 0;
            }
            K = 3;
        } else {
            K = 4;
        }
    }
    // P = 1 favours the main track for a train that can run on, P = 2 spares it for a train that
    // ends here or has to wait, and 0 leaves the choice open.
    uint8_t P;
    if (c == 41 || c == 52) {
        P = 0;
    } else if (c == dst) {
        P = 2;
    } else {
        P = 1;
        const uint8_t r = VichVozmOtprPoezda(c, x, d);
        if (r == DepartureDecision::LaterRoute) return 0;
        if (r == DepartureDecision::Never) {
            P = 2;
            const int32_t a = cond(c, 10 + d, 0);
            const int32_t b = cond(c, 10 + back, 0);
            // A waiting train keeps off the main track just when an event is due within 250, the
            // station has more than two tracks and more than one of them is usable. Otherwise P
            // goes back to 1.
            if (a >= 2 && b == 1) {
                const int32_t t = VichVremDoSobyt(c, 255, d, 1);
                const bool keep = t >= 1 && t <= 250 && tracks.size() > 2 &&
                                  VichSvobPut(c, Kody_Vid_Poezd::LightEngine, d, K, 2, 1) > 1;
                if (!keep) P = 1;
            } else if (const uint8_t h = VichPerOtpr(asTrain, c); h > 0 && a == 1 && b == 1) {
                const int32_t arrival = VichVremPribSPer(h, back, 1);
                if (arrival >= 1 && arrival <= 250) {
                    const int32_t t1 = VichVremDoSobyt(c, 255, back, 1);
                    if (t1 >= 1 && t1 <= 250 && VichVremDoSobyt(c, 255, back, 0) - arrival > 0) P = 1;
                }
                if (!ProvOtprSPer(c, h, back)) P = 1;
            }
        }
    }
    uint8_t t = VichSvobPut(c, kind, d, K, P, 0);
    // With no track of its own kind, a passenger train may take one under the freight rules, if
    // KolZanSekz gives 0 for this direction.
    if (t == 0 && Passenger(kind)) {
        st = VichStanz(c);
        if (st && st->KolZanSekz(d) == 0) t = VichSvobPut(c, Kody_Vid_Poezd::Freight, d, K, P, 0);
    }
    // Guards the last usable track: the train is kept out if it would fill that track and could
    // not be the first to leave, while the two conditions at c hold.
    if (n > 0 && VichSvobPut(c, Kody_Vid_Poezd::LightEngine, d, K, P, 1) == 1 &&
        !VozmOtprPervPoezd(c, head, d, n) && cond(c, back, 1) == 1 && cond(c, d + 8, 0) > 0)
        return 0;
    return t;
}

// With M = 0 it returns a track number, or 0 if there is none; with another M it returns the
// number of usable tracks. Counting also accepts tracks occupied without a head on them. The
// fallback pass runs when the first pass found nothing.
uint8_t VichSvobPut(uint8_t c, uint8_t kind, uint8_t direction, uint8_t K, uint8_t P, uint8_t M) {
    if (Var_Dannyh != 1) return 0;
    const TRec_Stanz* st = StationInEitherList(c);
    if (!st) return 0;
    std::vector<uint8_t> list;
    const bool second_pass = kind == Kody_Vid_Poezd::Freight || kind == Kody_Vid_Poezd::Pass ||
                             kind == Kody_Vid_Poezd::Suburban || kind == Kody_Vid_Poezd::Shunting;
    for (int pass = 1; pass <= 2 && list.empty(); ++pass) {
        if (pass == 2 && !second_pass) break;
        for (const TRec_Data_Put& track : st->f_puti) {
            const uint8_t t = track.f_nom_put;
            if (K == 1 && t <= 100) continue;
            if (K == 2 && t >= 100) continue;
            if (K >= 5) continue;
            if (!KindAllowed(kind, pass, track.f_vid, P)) continue;
            const TRec_Sekziya* x = SectionOrNull(track.f_sekz);
            if (!x) continue;
            const bool usable = x->f_sost == SectionState::Free || (M != 0 && x->f_sost == SectionState::Occupied && !HeadOn(track.f_sekz));
            if (!usable) continue;
            if (Excluded(*st, c, kind, K, t)) continue;
            list.push_back(t);
        }
    }
    if (M != 0) return static_cast<uint8_t>(list.size());
    if (list.empty()) return 0;
    // The list keeps the order of f_puti, so front and back are fixed choices and no draw takes
    // place. VyborPut is reached by the remaining cases, with track 3 in place of 1 as the main
    // track at 46 for K = 3 in direction 1.
    if (kind == Kody_Vid_Poezd::Pass && st->f_tip == 1) {
        if (c == 52 || (c >= 41 && c <= 51 && direction == 0)) return list.front();
        return list.back();
    }
    if (c == 41 && direction == 1) return list.front();
    const uint8_t p = c == 46 && direction == 1 && K == 3 ? 3 : 1;
    return VyborPut(list, P, p);
}

}  // namespace dnc
