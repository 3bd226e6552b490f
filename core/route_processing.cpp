/*
 * Moves switches, routes, consents and timed lamps on by one step per call. Requests arrive as
 * filled route slots; ObrMarsh wraps each in a Slot, whose ProcessRoutes picks the action from the
 * state and kind, while ObrPerevod throws the switches that those requests commanded. Each
 * countdown carries a stamp and is served only when it equals Sek_Des, so a long wait is spread
 * over many calls. ObrMarsh and ObrLampSoglas share the list of consents just armed, and ObrMarsh
 * has to run first for a fresh consent to be spared its first count.
 */
#include "core/settings.h"
#include "core/text.h"
#include "core/route_processing.h"

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/errors.h"
#include "core/hauls.h"
#include "core/lamps.h"
#include "core/program.h"
#include "core/routes.h"
#include "core/topology.h"
#include "platform/messages.h"

namespace dnc {

namespace {

// Section 0 and numbers past the end count as not free, so a switch whose own section number is
// bad stays where it is.
bool IsFree(uint16_t s) { return s != 0 && s < Sekziya.Count() && Sekziya.Rec(s).f_sost == SectionState::Free; }

void ClearSlot(TRec_ZadMarshr& z) { z = TRec_ZadMarshr{}; }

// Consent countdowns armed by the route processing of this body. Their stamp is the current tenth,
// but a countdown is first served a second after arming: the consent shows for its full 120 s.
std::vector<const uint8_t*> g_armedConsents;

// Lamp 0 stands for no lamp. A lamp that is not flashing is left alone, so a route can be
// completed whether or not its end lamps still flash.
void StopMig(uint16_t lamp) {
    if (lamp != 0 && lamp < Lamp.Count() && Lamp.Rec(lamp).f_mig == 1) UstMigLamp(lamp, 0);
}

void SetLampColour(uint32_t lamp, uint8_t colour) {
    if (lamp != 0 && lamp < static_cast<uint32_t>(Lamp.Count())) UstZvetLamp(lamp, colour);
}

// A walk over a route never takes more steps than there are sections: a loop in the data ends it.
int StepLimit() { return Sekziya.Count(); }

// One route slot together with its station, built for a single call. The members are references,
// so a change to z or st goes straight into the station's record.
struct Slot {
    TStanz& list;
    int i;
    bool mainList;
    TRec_Stanz& st;
    TRec_ZadMarshr& z;

    // Tek_Stanz is an index into Stanz; without the mainList test, a station of another list with
    // the same index would pass for the selected one.
    bool IsSelected() const { return mainList && i == Tek_Stanz; }

    // The station's highlight is taken off around a change and put back only when it was on.
    template <class F>
    void UnderHighlight(F&& f) {
        // The answer is taken once, before anything is repainted, so that the Off and On calls
        // stay paired whatever f changes.
        const bool wasHighlighted = IsSelected() && Podsvet == 1;
        if (wasHighlighted) PodsvetStanz(HighlightMode::Off, HighlightMemory::RepaintOnly);
        f();
        if (wasHighlighted) PodsvetStanz(HighlightMode::On, HighlightMemory::RepaintOnly);
    }

    // Only a departure train request took its haul, and holds it while it is being set or
    // withdrawn; a set route gave it back, so its cancellation holds none.
    bool HoldsHaul() const {
        return (z.f_sost == SlotState::Request || z.f_sost == SlotState::Withdraw) && z.f_vid == SlotKind::Train && LeavesOntoHaul(z.f_kl_kon);
    }

    // Ends a request that was carried out, withdrawn or refused: gives back the haul, stops the
    // flashing, settles the request lamp and empties the slot. The slot must be emptied last,
    // because the steps before it still read its keys, kind and state.
    void CompleteSlot(const TRec_Marshr* m) {
        const uint8_t d = KeyDirection(z.f_kl_nach);
        if (HoldsHaul()) Zad_Perev_Blokir(VichNomPer(st, z.f_kl_kon), d, HaulOp::Release);
        if (m) UnderHighlight([&] {
            StopMig(m->f_lamp_nach);
            StopMig(m->f_lamp_kon);
        });
        // Rows 1 and 3 share one request lamp, and so do rows 2 and 4. Each pair spans both slots,
        // so when this request ends the lamp takes the colour of the other slot's pending request,
        // 3 for train or 2 for shunting, and goes dark only if there is none.
        if (Nastr.CheckBox_Use_Lamp_ZM && mainList) {
            const uint8_t r = KeyRow(z.f_kl_nach);
            const TRec_ZadMarshr& drug = OtherSlot(st, z);
            const uint8_t rd = KeyRow(drug.f_kl_nach);
            const bool pairedGroups = (r == 1 && rd == 3) || (r == 3 && rd == 1) || (r == 2 && rd == 4) || (r == 4 && rd == 2);
            uint8_t h = 0;
            if (pairedGroups && (drug.f_sost == SlotState::Request || drug.f_sost == SlotState::Withdraw))
                h = drug.f_vid == SlotKind::Train ? 3 : drug.f_vid == SlotKind::Shunting ? 2 : 0;
            // For station 2 with start key 21 the row is even, so the lamp is 8 * 1 + 6 = 14; an
            // odd row would give 11.
            SetLampColour(8u * (i - 1u) + (r % 2 == 1 ? 3u : 6u), h);
        }
        ClearSlot(z);
    }

    // A request the interlocking cannot carry out is shown once and dropped.
    void Refuse(const std::string& text, const TRec_Marshr* m) {
        // Without a route record the end lamps are unknown, so only the haul and the slot are
        // cleared. The haul test still has to come before ClearSlot.
        if (m) {
            CompleteSlot(m);
        } else {
            if (HoldsHaul()) Zad_Perev_Blokir(VichNomPer(st, z.f_kl_kon), KeyDirection(z.f_kl_nach), HaulOp::Release);
            ClearSlot(z);
        }
        // Reported after the slot is emptied, so the next tick does not meet the same request
        // again.
        DataError(CaptionDataError, text);
    }

    // First half of a cancellation: puts out the signals along the route and chooses how long its
    // sections stay locked. The slot then waits in state Release until ReleaseCancelledRoute frees
    // them.
    void CancelRoute(const TRec_Marshr& m) {
        const uint8_t d = KeyDirection(z.f_kl_nach);
        bool taken = false, locked = false, lockedOnRoute = false;
        uint16_t s = m.f_sekz_nach;
        for (int shag = 0; shag < StepLimit(); ++shag) {
            // Done before the step to the next section, so the start section's signal goes out
            // too, while that of the end section is not touched.
            SetLampColour(NomLampSvetofor(s, 1, d), 0);
            s = VichSledSekz(s, d);
            if (s == 0) break;
            const TRec_Sekziya& sectionRec = Sekziya.Rec(s);
            if (sectionRec.f_sost == SectionState::Occupied) taken = true;
            if (sectionRec.f_sost == SectionState::Locked) {
                locked = true;
                if (sectionRec.f_manevr == 0) lockedOnRoute = true;
            }
            if (s == m.f_sekz_kon) break;
        }
        // The long delays need both a locked section and an occupied one, in the route or at its
        // start. A lock with f_manevr 0 gives 210 counts, shunting locks alone give 60, and
        // everything else gives 5. A count of 5 is lowered on five matching stamps and the release
        // comes on the sixth.
        const bool approach = taken || Sekziya.Rec(m.f_sekz_nach).f_sost == SectionState::Occupied;
        z.f_sost = SlotState::Release;
        z.f_vrem = locked && approach ? (lockedOnRoute ? 210 : 60) : 5;
    }

    // Second half of a cancellation, run when the delay is over. The walk begins behind the start
    // section, which is therefore never released here.
    void ReleaseCancelledRoute(const TRec_Marshr& m) {
        const uint8_t d = KeyDirection(z.f_kl_nach);
        UnderHighlight([&] {
            uint16_t s = m.f_sekz_nach;
            for (int shag = 0; shag < StepLimit(); ++shag) {
                s = VichSledSekz(s, d);
                if (s == 0) break;
                TRec_Sekziya& sectionRec = Sekziya.Rec(s);
                // An occupied section keeps its state and loses only the lock of this direction; a
                // locked one goes through the full release below.
                if (sectionRec.f_sost == SectionState::Occupied)
                    (d == 1 ? sectionRec.f_zamk_n : sectionRec.f_zamk_ch) = 0;
                else if (sectionRec.f_sost == SectionState::Locked)
                    UstSekz(s, SectionRequest::Release, d, 0, 0);
                if (s == m.f_sekz_kon) break;
            }
            StopMig(m.f_lamp_nach);
            StopMig(m.f_lamp_kon);
        });
        ClearSlot(z);
    }

    // The slot only carries the consent order. The lamp's countdown lives in the station record,
    // so the slot is free for a route again while the consent still shows.
    void GiveConsent() {
        const bool firstConsent = z.f_sost == SlotState::ConsentGiven1 || z.f_sost == SlotState::ConsentWithdrawn1;
        const uint16_t lamp = firstConsent ? st.f_lamp_sogl1 : st.f_lamp_sogl2;
        uint8_t& timer = firstConsent ? st.f_vrem_sogl1 : st.f_vrem_sogl2;
        uint8_t& mark = firstConsent ? st.f_metka_sogl1 : st.f_metka_sogl2;
        // Depends on the order of the state values: both given states must stay below both
        // withdrawn ones.
        if (z.f_sost <= SlotState::ConsentGiven2) {
            SetLampColour(lamp, 2);
            timer = 120;
            mark = Sek_Des;
            g_armedConsents.push_back(&timer);
        } else {
            SetLampColour(lamp, 0);
            timer = mark = 0;
        }
        ClearSlot(z);
    }

    // Sets a train (kind 2) or shunting (kind 3) route once its switches lie right. false ends
    // the list for this tick.
    bool SetRoute(const TRec_Marshr& m) {
        // Everything below runs once per matching stamp, so a waiting route tests its track again
        // at that pace and not on every tick.
        if (Sek_Des != z.f_metka) return true;
        const uint8_t d = KeyDirection(z.f_kl_nach);
        const bool shunting = z.f_vid == SlotKind::Shunting;
        // A departing train waits here, with its slot kept, until the haul passes the direction
        // test.
        if (!shunting && LeavesOntoHaul(z.f_kl_kon) && !Zad_Perev_Blokir(VichNomPer(st, z.f_kl_kon), d, HaulOp::TestDirection)) return true;
        uint16_t s = m.f_sekz_nach;
        int steps = 0;
        // The first section that is not free makes the slot wait; the walk goes no further.
        do {
            s = VichSledSekz(s, d);
            // Ten sections after the start are accepted; the eleventh step, or a walk that runs
            // out of sections, refuses the request.
            if (s == 0 || ++steps > 10) {
                Refuse("Невозможно вычислить конец маршрута", &m);
                return false;
            }
            const TRec_Sekziya& sectionRec = Sekziya.Rec(s);
            // Shunting may enter a numbered track that is occupied; there only a lock with
            // f_manevr 0 stops it. In all other cases the section must be free.
            const bool trackTaken = shunting && sectionRec.f_nom_put != 0
                                    ? sectionRec.f_sost == SectionState::Locked && sectionRec.f_manevr == 0
                                    : sectionRec.f_sost != SectionState::Free;
            if (trackTaken) return true;
        } while (s != m.f_sekz_kon);
        // Counts only while the whole route is clear. From 2, two clear passes lower it and the
        // third locks the route; a section taken in between pauses the count without restarting
        // it.
        if (z.f_vrem != 0) {
            --z.f_vrem;
            return true;
        }
        s = m.f_sekz_nach;
        bool firstSection = true;
        // The walk above has just reached the end section within its limit, so this one needs no
        // step counter.
        do {
            s = VichSledSekz(s, d);
            UstSekz(s, SectionRequest::Lock, d, shunting ? 1 : 0, shunting || firstSection ? 1 : 0);
            firstSection = false;
        } while (s != m.f_sekz_kon && s != 0);
        // ClassifyWithoutSignal later recognises a set route by these same colours, so the two
        // places must agree.
        SetLampColour(NomLampSvetofor(m.f_sekz_nach, shunting ? 1 : 0, d), shunting ? 2 : 3);
        CompleteSlot(&m);
        return true;
    }

    // Works one slot for one tick. False tells ObrMarsh to leave the rest of the list for this
    // tick; a slot that merely waits returns true.
    bool ProcessRoutes() {
        if (z.f_sost == SlotState::Idle) return true;
        const TRec_Marshr* m = nullptr;
        if (z.f_sost >= SlotState::Request && z.f_sost <= SlotState::Release) {
            // Kind SwitchesOnly is stored for train and shunting routes alike, so the train table
            // is searched first and the shunting table after it.
            if (z.f_vid == SlotKind::SwitchesOnly || z.f_vid == SlotKind::Train) m = FindRouteByKeys(st, 0, z.f_kl_nach, z.f_kl_kon);
            if (!m) m = FindRouteByKeys(st, 1, z.f_kl_nach, z.f_kl_kon);
            if (!m) {
                const std::string stationName = NazvStanzPadezh(st.f_kod, 0);
                Refuse("Нет данных для маршрута " + std::to_string(z.f_kl_nach) + " - " +
                          std::to_string(z.f_kl_kon) + " по ст. " + stationName,
                      nullptr);
                return false;
            }
        }
        // Train and shunting requests are left out because SetRoute does their counting, and only
        // once the track is clear.
        const bool timed = z.f_sost >= SlotState::Withdraw || (z.f_sost == SlotState::Request && z.f_vid == SlotKind::SwitchesOnly);
        if (timed) {
            if (Sek_Des != z.f_metka) return true;
            if (z.f_vrem != 0) {
                --z.f_vrem;
                return true;
            }
            // m is null for states outside the range Request to Release, so a new case that uses
            // it must lie within that range.
            switch (z.f_sost) {
            case SlotState::Withdraw:
                // Drops the commands still pending; 2 is the mark for no command. Switches already
                // thrown stay in their new position.
                for (uint8_t b : m->f_strelki) {
                    if (b == 0) break;
                    if (TRec_Strelka* s = (b % 100) < Strelka.Count() ? Strelka.GetItem(b % 100) : nullptr) {
                        s->f_pol_zad = 2;
                        s->f_vrem_perev = 0;
                        s->f_metka = 0;
                    }
                }
                CompleteSlot(m);
                return true;
            case SlotState::Cancel: CancelRoute(*m); return true;
            case SlotState::Release: ReleaseCancelledRoute(*m); return true;
            case SlotState::ConsentGiven1:
            case SlotState::ConsentGiven2:
            case SlotState::ConsentWithdrawn1:
            case SlotState::ConsentWithdrawn2: GiveConsent(); return true;
            // A switches-only request whose count has run out goes on to the position check below.
            case SlotState::Request: break;
            default: return true;
            }
        }
        if (z.f_sost != SlotState::Request) return true;
        // Waits without a time limit until ObrPerevod has thrown the last switch of the route.
        if (!SwitchesInPlace(m->f_strelki)) return true;
        if (z.f_vid == SlotKind::SwitchesOnly) {
            CompleteSlot(m);
            return true;
        }
        if (z.f_vid == SlotKind::Train || z.f_vid == SlotKind::Shunting) return SetRoute(*m);
        return true;
    }
};

}  // namespace

// Each command waits for its sections, then counts down, then takes effect. Index 0 is not used.
void ObrPerevod(TStrelka& list) {
    for (int i = 1; i < list.Count(); ++i) {
        TRec_Strelka* str = list.GetItem(i);
        if (!str || str->f_pol_zad == 2 || str->f_metka != Sek_Des) continue;
        bool blocked = false;
        // A switch that belongs to a group is held while any section of that group is not free,
        // even one that is not its own.
        for (size_t g = 0; g < Gr_Str.size() && !blocked; ++g) {
            const TRec_Data_Gr_Str gr = Gr_Str[g];
            const bool threeWay = gr.f_vid != 1 && gr.f_vid != 2;
            const uint16_t sections[3] = {gr.f_sekz1, gr.f_sekz2, threeWay ? gr.f_sekz3 : uint16_t(0)};
            bool inGroup = false, occupied = false;
            for (uint16_t s : sections) {
                if (s == 0) continue;
                if (list.VichNomStr(s) == i) inGroup = true;
                if (!IsFree(s)) occupied = true;
            }
            blocked = inGroup && occupied;
        }
        if (blocked) continue;
        if (str->f_sekz.empty()) {
            DataError(CaptionDataError, "Не указан номер секции у стрелки №" + std::to_string(i));
            return;
        }
        if (!IsFree(str->f_sekz[0].f_sekz) || (str->f_sekz.size() > 1 && !IsFree(str->f_sekz[1].f_sekz)))
            continue;
        // The count runs only while nothing blocks. PerevStrelok starts it at 4, so four unblocked
        // passes lower it and the fifth throws the switch.
        if (str->f_vrem_perev != 0) {
            --str->f_vrem_perev;
            continue;
        }
        // No station is known here, so unlike Slot::UnderHighlight any active highlight is lifted
        // around the change.
        const bool highlighted = Podsvet == 1;
        if (highlighted) PodsvetStanz(HighlightMode::Off, HighlightMemory::RepaintOnly);
        str->f_pol = str->f_pol_zad;
        if (highlighted) PodsvetStanz(HighlightMode::On, HighlightMemory::RepaintOnly);
        str->f_pol_zad = 2;
        str->f_vrem_perev = 0;
        str->f_metka = 0;
    }
}

void ObrMarsh(TStanz& list, bool mainList) {
    for (int i = 1; i < list.Count(); ++i) {
        TRec_Stanz* st = list.GetItem(i);
        // Both slots must exist even to work one of them, since CompleteSlot looks at the other
        // through OtherSlot.
        if (!st || !st->f_zad_marsh1 || !st->f_zad_marsh2) continue;
        if (!Slot{list, i, mainList, *st, *st->f_zad_marsh1}.ProcessRoutes()) return;
        if (!Slot{list, i, mainList, *st, *st->f_zad_marsh2}.ProcessRoutes()) return;
    }
}

// When the count ends, the lamp is lit only in mode 1, for a station with f_tip 2 and a dark lamp.
// The timer fields are cleared in any case.
void ObrTaimer(TStanz& list) {
    for (int i = 1; i < list.Count(); ++i) {
        TRec_Stanz* st = list.GetItem(i);
        if (!st || st->f_taimer_rejim == 0 || st->f_taimer_metka != Sek_Des) continue;
        if (st->f_taimer_vrem != 0) {
            --st->f_taimer_vrem;
            continue;
        }
        // Station 3 gives lamp 8 * 3 - 1 = 23.
        const uint32_t lamp = 8u * i - 1u;
        if (st->f_taimer_rejim == 1 && st->f_tip == 2 && lamp < static_cast<uint32_t>(Lamp.Count()) &&
            Lamp.Rec(lamp).f_zvet == 0)
            UstZvetLamp(lamp, 3);
        st->f_taimer_rejim = st->f_taimer_vrem = st->f_taimer_metka = 0;
    }
}

void ObrLampSoglas(TStanz& list) {
    for (int i = 1; i < list.Count(); ++i) {
        TRec_Stanz* st = list.GetItem(i);
        if (!st) continue;
        // Lowers one consent timer and darkens its lamp at zero. Timers armed since the last call
        // are passed over, since their stamp already equals the current tenth and would cost them
        // a count at once.
        auto countDown = [](uint8_t& timer, uint8_t& mark, uint16_t lamp) {
            if (timer == 0 || mark != Sek_Des) return;
            for (const uint8_t* v : g_armedConsents)
                if (v == &timer) return;
            if (--timer == 0) {
                mark = 0;
                SetLampColour(lamp, 0);
            }
        };
        countDown(st->f_vrem_sogl1, st->f_metka_sogl1, st->f_lamp_sogl1);
        countDown(st->f_vrem_sogl2, st->f_metka_sogl2, st->f_lamp_sogl2);
    }
    // Emptied after the last station, so each consent is passed over in one call only.
    g_armedConsents.clear();
}

// The pointers are only compared, never followed, but an old address could match the timer of a
// station created later.
void ResetRouteProcessing() { g_armedConsents.clear(); }

}  // namespace dnc
