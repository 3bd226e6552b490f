/*
 * Turns console key codes into a station selection, a mode and route requests. HandleKeypadKey
 * sorts the codes: VybStanz selects a station, and ObrKlVibMarsh collects a start and an end key
 * and acts on the second according to the mode. UstPoezdMarsh and UstManevrMarsh fill a slot
 * through ZadMarshr and then command the switches with PerevStrelok; the route processing works
 * the slot on the ticks that follow. The keys, modes and selected station are globals shared by
 * these steps, and the selection lapses unless it is renewed.
 */
#include "core/keypad_lamps.h"
#include "core/settings.h"
#include "core/routes.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/hauls.h"
#include "core/lamps.h"
#include "core/program.h"
#include "core/topology.h"
#include "platform/messages.h"

namespace dnc {

uint8_t Kl_Nach = 0;
uint8_t Kl_Kon = 0;
uint8_t Rejim_Otm_Zad = 0;
uint8_t Rejim_Manevr = 0;
uint8_t Rejim_BezSign = 0;
bool KeypadLamps[21] = {};

namespace {

uint8_t LockOf(const TRec_Sekziya& s, uint8_t d) { return d == 1 ? s.f_zamk_n : s.f_zamk_ch; }

// Null when nothing is selected or the index is out of range; callers take both as no station.
TRec_Stanz* SelectedStation() {
    if (Tek_Stanz == 0 || Tek_Stanz >= Stanz.Count()) return nullptr;
    return Stanz.GetItem(Tek_Stanz);
}

// Station 1 has plate lamp 0 and station 3 has lamp 16. Lamp 0 is a real lamp here, so the usual
// test for lamp 0 as none must not be added.
void SetPlateLamp(uint8_t k, uint8_t colour) {
    uint32_t l = 8u * (k - 1u);
    if (k > 0 && l < static_cast<uint32_t>(Lamp.Count())) UstZvetLamp(l, colour);
}

// Keys and modes serve one key pair.
void ClearKeys() {
    Kl_Nach = Kl_Kon = 0;
    Rejim_Otm_Zad = Rejim_Manevr = Rejim_BezSign = 0;
    // Only the start-key and mode lamps go out; lamps 1 to 16 belong to the station plates.
    for (uint8_t n = 17; n <= 20; ++n) SetKeypadLamp(n, false);
}

// Shunting after a train request of the opposite throat into the same place of the neighbouring
// row would meet it head on.
bool RouteConflicts(TRec_Stanz& st, uint8_t endKey, bool alsoShunting) {
    // The same units digit in rows 2 and 3 means the same place: end key 23 conflicts with a
    // request in slot 2 that ends at 33. A train request also yields to shunting, while a shunting
    // request yields only to trains.
    auto occupiedBy = [&](const TRec_ZadMarshr& z, uint8_t row) {
        bool isRouteKind = z.f_vid == 2 || (alsoShunting && z.f_vid == 3);
        return isRouteKind && KeyRow(z.f_kl_kon) == row && z.f_kl_kon % 10 == endKey % 10;
    };
    if (KeyRow(endKey) == 2 && occupiedBy(*st.f_zad_marsh2, 3)) return true;
    if (KeyRow(endKey) == 3 && occupiedBy(*st.f_zad_marsh1, 2)) return true;
    return false;
}

// Switches asks for a throw only, Cancelled means the route is set and is to be cancelled, and
// Shunt means the locks found under a train route belong to shunting, so the caller tries the
// shunting table.
enum class NoSignalReason { Switches, Cancelled, Shunt };

// The mode without signal for one route: throw its switches, or cancel it when it is set.
NoSignalReason ClassifyWithoutSignal(const TRec_Marshr& m, int table, uint8_t d) {
    // A route with a switch out of place cannot be standing, so this test comes before signals and
    // locks.
    if (!SwitchesInPlace(m.f_strelki)) return NoSignalReason::Switches;
    uint16_t signalLamp = NomLampSvetofor(m.f_sekz_nach, static_cast<uint8_t>(table), d);
    // A signal still lit in the route's colour settles it; with a dark signal, the locks along the
    // way decide.
    if (signalLamp != 0 && signalLamp < Lamp.Count() && Lamp.Rec(signalLamp).f_zvet == (table == 0 ? 3 : 2)) return NoSignalReason::Cancelled;
    uint16_t s = m.f_sekz_nach;
    for (int shag = 0; shag < Sekziya.Count(); ++shag) {
        s = VichSledSekz(s, d);
        if (s == 0) break;
        const TRec_Sekziya& rec = Sekziya.Rec(s);
        // The first section locked in this direction decides, and later ones are not looked at.
        if (LockOf(rec, d)) {
            if (table == 0 && rec.f_manevr == 1) return NoSignalReason::Shunt;
            return NoSignalReason::Cancelled;
        }
        if (s == m.f_sekz_kon) break;
    }
    return NoSignalReason::Switches;
}

void PaintRouteRequestLamp(uint8_t code, uint8_t startKey, uint8_t colour) {
    uint8_t i = VichIndStanz(code);
    if (i == 0 || i >= Stanz.Count() || !Nastr.CheckBox_Use_Lamp_ZM) return;
    uint32_t l = 8u * (i - 1u) + (KeyRow(startKey) % 2 == 0 ? 6u : 3u);
    if (l >= static_cast<uint32_t>(Lamp.Count())) return;
    // Colour 3 is not overwritten, so a shunting request leaves the lamp of a pending train
    // request as it is.
    if (Lamp.Rec(l).f_zvet != 3) UstZvetLamp(l, colour);
}

}  // namespace

TRec_ZadMarshr& SlotOfStartKey(TRec_Stanz& st, uint8_t startKey) {
    return startKey >= 30 ? *st.f_zad_marsh2 : *st.f_zad_marsh1;
}

// Compares addresses, so z must be one of the station's own two slots and not a copy.
TRec_ZadMarshr& OtherSlot(TRec_Stanz& st, const TRec_ZadMarshr& z) {
    return &z == st.f_zad_marsh1.get() ? *st.f_zad_marsh2 : *st.f_zad_marsh1;
}

// The pointer leads into the station's route table and is valid only while that table is
// unchanged.
const TRec_Marshr* FindRouteByKeys(const TRec_Stanz& st, int table, uint8_t a, uint8_t b) {
    const auto& t = table == 0 ? st.f_marsh_p : st.f_marsh_m;
    for (const auto& m : t)
        if (m.f_kl_nach == a && m.f_kl_kon == b) return &m;
    return nullptr;
}

// Each byte holds position * 100 + switch number: 105 wants switch 5 in position 1, and 5 wants it
// in position 0. Numbers without a switch record are passed over, and an empty list counts as in
// place.
bool SwitchesInPlace(const std::vector<uint8_t>& switches) {
    for (uint8_t b : switches) {
        if (b == 0) break;
        const TRec_Strelka* s = (b % 100) < Strelka.Count() ? Strelka.GetItem(b % 100) : nullptr;
        if (s && s->f_pol != b / 100) return false;
    }
    return true;
}

void SetKeypadLamp(uint8_t n, bool on) {
    if (n < 1 || n > 20) return;
    KeypadLamps[n] = on;
    UstZvetLampManip(n, on);
}

// Selecting the current station again renews its 30 counts and drops any keys and mode, but leaves
// the lamps lit.
void VybStanz(uint8_t k) {
    if (!Timer1_Enabled || k == 0 || k >= Stanz.Count()) return;
    if (k != Tek_Stanz && Vrem_Vybora > 0 && Tek_Stanz != 0) {
        SetPlateLamp(Tek_Stanz, 0);
        SetKeypadLamp(Tek_Stanz, false);
    }
    Vrem_Vybora = 30;
    Metka_Vybora = Sek_Des;
    // PodsvetStanz is given no station, so it is called while Tek_Stanz still names the old one.
    if (Podsvet == 1) PodsvetStanz(HighlightMode::Off, HighlightMemory::Remember);
    ClearKeys();
    if (k != Tek_Stanz) {
        SetPlateLamp(k, 2);
        SetKeypadLamp(k, true);
        Tek_Stanz = k;
    }
}

void EndSelection() {
    if (Podsvet == 1) PodsvetStanz(HighlightMode::Off, HighlightMemory::Remember);
    if (Tek_Stanz != 0) {
        SetPlateLamp(Tek_Stanz, 0);
        SetKeypadLamp(Tek_Stanz, false);
    }
    ClearKeys();
    Tek_Stanz = 0;
    Vrem_Vybora = Metka_Vybora = 0;
}

void SelectionTimeoutStep() {
    if (Vrem_Vybora == 0 || Metka_Vybora != Sek_Des) return;
    // The last count ends the selection instead of reaching 0: from 30, twenty-nine steps lower it
    // to 1 and the thirtieth deselects.
    if (Vrem_Vybora == 1)
        EndSelection();
    else
        --Vrem_Vybora;
}

const TRec_Marshr* NajtiMarsh(int table) {
    TRec_Stanz* st = SelectedStation();
    return st ? FindRouteByKeys(*st, table, Kl_Nach, Kl_Kon) : nullptr;
}

bool ProvSlotMarshSvob() {
    TRec_Stanz* st = SelectedStation();
    // Start key 30, or no selection, gives true without a look at a slot. ZadMarshr tests for an
    // idle slot again before it writes.
    if (!st || Kl_Nach == 30) return true;
    return SlotOfStartKey(*st, Kl_Nach).f_sost == SlotState::Idle;
}

// The first key is only stored; the second completes the pair and acts on it. The pair and the
// mode are then cleared even if the request was refused, so each attempt starts afresh.
void ObrKlVibMarsh(uint8_t key) {
    if (!Timer1_Enabled) return;
    TRec_Stanz* pst = SelectedStation();
    if (!pst) return;
    if (Kl_Nach == 0) {
        Kl_Nach = key;
        SetKeypadLamp(17, true);
        return;
    }
    if (Kl_Kon != 0) {
        DataError(CaptionDataError, "п/п ObrKlVibMarsh - не обработан конец маршрута");
        return;
    }
    Kl_Kon = key;
    TRec_Stanz& st = *pst;
    const uint8_t a = Kl_Nach, b = Kl_Kon, d = KeyDirection(a);
    TRec_ZadMarshr& z = SlotOfStartKey(st, a);

    if (Rejim_Otm_Zad == 1) {
        // Only the request with exactly these keys can be withdrawn, and not once it has passed
        // the Request state.
        if (z.f_kl_nach == a && z.f_kl_kon == b && z.f_sost <= SlotState::Request) {
            // Drops only the change of direction. The haul itself stays held until CompleteSlot
            // releases it at the end of the withdrawal.
            if (z.f_vid == 2 && LeavesOntoHaul(b)) Zad_Perev_Blokir(VichNomPer(st, b), d, HaulOp::DropDirectionChange);
            z.f_sost = SlotState::Withdraw;
            z.f_vrem = 2;
            z.f_metka = Sek_Des;
        }
    } else if (Rejim_BezSign == 1) {
        if (ProvSlotMarshSvob()) {
            bool shunting = true;
            if (const TRec_Marshr* m = NajtiMarsh(0)) {
                switch (ClassifyWithoutSignal(*m, 0, d)) {
                case NoSignalReason::Switches: UstPoezdMarsh(st, a, b, SlotKind::SwitchesOnly); shunting = false; break;
                case NoSignalReason::Cancelled:
                    ZadMarshr(st, a, b, SlotState::Cancel, SlotKind::Train, m->f_lamp_nach, m->f_lamp_kon);
                    shunting = false;
                    break;
                case NoSignalReason::Shunt: break;
                }
            }
            // Reached when there is no train route for the keys or when its locks turned out to be
            // shunting ones.
            if (shunting) {
                if (const TRec_Marshr* m = NajtiMarsh(1)) {
                    if (ClassifyWithoutSignal(*m, 1, d) == NoSignalReason::Cancelled)
                        ZadMarshr(st, a, b, SlotState::Cancel, SlotKind::Shunting, m->f_lamp_nach, m->f_lamp_kon);
                    else
                        UstManevrMarsh(st, a, b, SlotKind::SwitchesOnly);
                }
            }
        }
    } else if (Rejim_Manevr == 1) {
        if (ProvSlotMarshSvob() && NajtiMarsh(1) && !RouteConflicts(st, b, false)) UstManevrMarsh(st, a, b, SlotKind::Shunting);
    } else if (a == 11 && b == 41) {
        // Keys 11 and 41 run through the whole station as two routes, 11-21 and 31-41, one in each
        // slot. Slots, routes and haul are all tested before the first request, so that one half
        // is not set up without the other.
        if (st.f_zad_marsh1->f_sost == SlotState::Idle && st.f_zad_marsh2->f_sost == SlotState::Idle && FindRouteByKeys(st, 0, 11, 21) &&
            FindRouteByKeys(st, 0, 31, 41) && Zad_Perev_Blokir(VichNomPer(st, 41), 1, HaulOp::TestCanTake)) {
            UstPoezdMarsh(st, 11, 21, SlotKind::Train);
            UstPoezdMarsh(st, 31, 41, SlotKind::Train);
        }
    } else if (a == 41 && b == 11) {
        // The same in the other direction: 41-31 fills slot 2 and 21-11 fills slot 1, with the
        // haul looked up at key 11.
        if (st.f_zad_marsh1->f_sost == SlotState::Idle && st.f_zad_marsh2->f_sost == SlotState::Idle && FindRouteByKeys(st, 0, 41, 31) &&
            FindRouteByKeys(st, 0, 21, 11) && Zad_Perev_Blokir(VichNomPer(st, 11), 0, HaulOp::TestCanTake)) {
            UstPoezdMarsh(st, 41, 31, SlotKind::Train);
            UstPoezdMarsh(st, 21, 11, SlotKind::Train);
        }
    } else if (!RouteConflicts(st, b, true)) {
        UstPoezdMarsh(st, a, b, SlotKind::Train);
    }
    ClearKeys();
}

// The haul is read from the end section of the first train route that ends at this key. That route
// decides even if its section has no haul; later routes are not tried.
uint8_t VichNomPer(const TRec_Stanz& st, uint8_t key) {
    if (Var_Dannyh == 1 && st.f_kod == 54 && key == 11) return 255;
    for (const auto& m : st.f_marsh_p) {
        if (m.f_kl_kon != key) continue;
        const TRec_Sekziya* s = m.f_sekz_kon < Sekziya.Count() ? Sekziya.GetItem(m.f_sekz_kon) : nullptr;
        return s && s->f_nom_per != 0 ? s->f_nom_per : 255;
    }
    return 255;
}

bool ZadMarshr(TRec_Stanz& st, uint8_t a, uint8_t b, uint8_t state, uint8_t kind, uint16_t lamp_a,
               uint16_t lamp_b) {
    TRec_ZadMarshr& z = SlotOfStartKey(st, a);
    const TRec_ZadMarshr& drug = OtherSlot(st, z);
    // A station cancels one route at a time: while the other slot is in Cancel or Release, a new
    // cancellation is refused.
    if (state == SlotState::Cancel && (drug.f_sost == SlotState::Cancel || drug.f_sost == SlotState::Release)) return false;
    if (z.f_sost != SlotState::Idle) return false;
    // Flashing starts only after both refusals, so a refused request leaves no lamp flashing.
    if (lamp_a != 0) UstMigLamp(lamp_a, 1);
    if (lamp_b != 0) UstMigLamp(lamp_b, 1);
    z.f_kl_nach = a;
    z.f_kl_kon = b;
    z.f_sost = state;
    z.f_vid = kind;
    z.f_vrem = 2;
    z.f_metka = Sek_Des;
    return true;
}

void UstPoezdMarsh(TRec_Stanz& st, uint8_t a, uint8_t b, uint8_t kind) {
    const TRec_Marshr* m = FindRouteByKeys(st, 0, a, b);
    if (!m) return;
    const uint8_t h = VichNomPer(st, b), d = KeyDirection(a);
    const bool departs = kind == 2 && LeavesOntoHaul(b);
    // The haul is tested first but taken only after the slot is filled; a busy slot would
    // otherwise leave a haul held with no request to release it.
    if (departs && !Zad_Perev_Blokir(h, d, HaulOp::TestCanTake)) return;
    if (!ZadMarshr(st, a, b, SlotState::Request, kind, m->f_lamp_nach, m->f_lamp_kon)) return;
    if (departs) Zad_Perev_Blokir(h, d, HaulOp::Take);
    PerevStrelok(st, m->f_strelki);
    if (kind == 2) PaintRouteRequestLamp(st.f_kod, a, 3);
}

// Takes its own keys: the automatic duty officers call it with keys of their own.
void UstManevrMarsh(TRec_Stanz& st, uint8_t a, uint8_t b, uint8_t kind) {
    const TRec_Marshr* m = FindRouteByKeys(st, 1, a, b);
    if (!m) return;
    // If the slot is busy, no switch is commanded, so a refused request does not disturb the route
    // already in it.
    if (!ZadMarshr(st, a, b, SlotState::Request, kind, m->f_lamp_nach, m->f_lamp_kon)) return;
    PerevStrelok(st, m->f_strelki);
    if (kind == 3) PaintRouteRequestLamp(st.f_kod, a, 2);
}

void PerevStrelok(TRec_Stanz&, const std::vector<uint8_t>& switches) {
    for (uint8_t b : switches) {
        if (b == 0) continue;
        const uint8_t n = b % 100, p = b / 100;
        TRec_Strelka* s = n < Strelka.Count() ? Strelka.GetItem(n) : nullptr;
        // A switch already in position gets no command, and SwitchesInPlace accepts it at once.
        if (!s || s->f_pol == p) continue;
        s->f_pol_zad = p;
        s->f_vrem_perev = 4;
        s->f_metka = Sek_Des;
    }
}

void HandleKeypadKey(int code) {
    if (!Timer1_Enabled || code <= 0) return;
    if (code < 100) {
        if (code < Stanz.Count()) VybStanz(static_cast<uint8_t>(code));
        return;
    }
    TRec_Stanz* st = SelectedStation();
    if (!st) return;
    if (code < 200) {
        const int k = code - 100;
        // Codes 111 to 149 become route keys 11 to 49; the other codes of this hundred are
        // ignored.
        if (k >= 11 && k <= 49) ObrKlVibMarsh(static_cast<uint8_t>(k));
        return;
    }
    switch (code) {
    case 212:
    case 242: {
        const bool firstSlot = code == 212;
        TRec_ZadMarshr& z = firstSlot ? *st->f_zad_marsh1 : *st->f_zad_marsh2;
        const uint16_t lamp = firstSlot ? st->f_lamp_sogl1 : st->f_lamp_sogl2;
        // A consent borrows the route slot for a moment, so it is refused while a route is using
        // that slot.
        if (st->f_upr && lamp != 0 && z.f_sost == SlotState::Idle) {
            // The sum needs each second-slot state to directly follow its first-slot state in
            // value.
            z.f_sost = static_cast<uint8_t>((Rejim_Otm_Zad ? SlotState::ConsentWithdrawn1 : SlotState::ConsentGiven1) + (firstSlot ? 0 : 1));
            z.f_vrem = 2;
            z.f_metka = Sek_Des;
        }
        ClearKeys();
        break;
    }
    case 217:
        SetPlateLamp(Tek_Stanz, 0);
        SetKeypadLamp(Tek_Stanz, false);
        Tek_Stanz = 0;
        Vrem_Vybora = Metka_Vybora = 0;
        ClearKeys();
        break;
    case 227:
    case 233:
    case 237: {
        // A mode key drops a start key already given and replaces any other mode. Code 227, for
        // example, lights lamp 19 and puts out 17, 18 and 20.
        Kl_Nach = Kl_Kon = 0;
        Rejim_Otm_Zad = code == 227;
        Rejim_Manevr = code == 233;
        Rejim_BezSign = code == 237;
        const uint8_t lamp = code == 227 ? 19 : code == 233 ? 18 : 20;
        for (uint8_t n = 17; n <= 20; ++n) SetKeypadLamp(n, n == lamp);
        break;
    }
    case 247:
        PodsvetStanz(HighlightMode::On, HighlightMemory::Remember);
        break;
    default:
        break;
    }
}

void ResetRoutes() {
    Kl_Nach = Kl_Kon = 0;
    Rejim_Otm_Zad = Rejim_Manevr = Rejim_BezSign = 0;
    // Clears the stored lamp states directly, without the UstZvetLampManip call that SetKeypadLamp
    // makes. The selected station is not reset here.
    for (bool& l : KeypadLamps) l = false;
}

}  // namespace dnc
