/*
 * Serves two passes per call: the request state machine of the approach sections, then the trains
 * standing at their destination. A request keeps its state in f_vrem_zapros of its throat record:
 * idle, counting down, on screen, waiting for a track, or refused and counting down to the next
 * try. A confirmed request leaves its task in that same record. Dialogs and consist operations may
 * run nested ticks, so trains are looked up again after them. Countdown steps and train checks
 * wait until a stored digit equals Sek_Des, which spreads the work over calls.
 */
#include "traffic/zapros_priema.h"

#include <cmath>
#include <string>

#include "core/clock.h"
#include "core/hauls.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/text.h"
#include "core/topology.h"
#include "platform/system.h"
#include "platform/window_hooks.h"
#include "graphs/speed.h"
#include "traffic/consist_ops.h"
#include "traffic/departure.h"
#include "traffic/movement.h"
#include "traffic/dispatch_checks.h"
#include "traffic/ochered.h"
#include "core/poezd.h"
#include "traffic/selektor.h"
#include "traffic/train_texts.h"
#include "core/zadan_dsp.h"

namespace dnc {

namespace {

namespace Z = RequestState;

uint16_t R(int n) { return static_cast<uint16_t>(platform::R(n)); }

const TRec_Sekziya* sectionAt(uint16_t s) { return s > 0 && s < Sekziya.Count() ? Sekziya.GetItem(s) : nullptr; }
// A section number of 0 or past the end answers false, so nothing is armed or set over a section
// that does not exist.
bool isFree(uint16_t s) {
    const TRec_Sekziya* x = sectionAt(s);
    return x && x->f_sost == SectionState::Free;
}
TRec_Poezd* trainAt(uint16_t s) {
    const int32_t i = Poezd.Find_index_sekz(s, 0);
    return i >= 0 ? &Poezd.GetItem(i) : nullptr;
}
// The train seen before a box or a consist operation, if it is still in the list (nested ticks
// may remove records).
TRec_Poezd* findAgain(const TRec_Poezd* p, uint16_t number) {
    for (int i = 0; i < Poezd.Count(); ++i) {
        TRec_Poezd* q = Poezd.RecordList::GetItem(i);
        // p may already point at a removed record, so it is compared but not dereferenced; the
        // number guards against another train stored at the same address.
        if (q == p && q->f_nomer == number) return q;
    }
    return nullptr;
}

std::string stationName(int32_t code, int32_t grammaticalCase) {
    try {
        return NazvStanzPadezh(code, grammaticalCase);
    } catch (...) {
        // A station whose name lookup throws is shown by its code, so code 41 becomes "41" and the
        // message still goes out.
        return std::to_string(code);
    }
}
std::string taskText(const TRec_Poezd& p, int32_t grammaticalCase) {
    std::string t;
    TextZadanPoezda(p, grammaticalCase, t);
    return t;
}
std::string featuresText(const TRec_Poezd& p, uint8_t grammaticalCase) {
    std::string t;
    TextOsobPoezda(p, grammaticalCase, t);
    return t;
}

struct RequestCase {
    int r;             // throat record
    uint16_t A;        // approach section
    uint8_t K;         // track restriction of the free-track search
    const char* place; // place phrase
};
// Rows 2 and 3 share throat record 12. Row 2 needs section 311 occupied and row 3 needs it free,
// so just one of them drives that record's state at a time. The row index is also the case number
// in conditionsHold.
const RequestCase Cases[] = {
    {0, 19, 1, ""}, {1, 15, 2, ""}, {12, 311, 0, "на 3-м пути"}, {12, 317, 0, ""}, {5, 113, 0, ""},
};

// The case's own conditions, and its restriction code.
bool conditionsHold(int n, uint8_t& K) {
    K = Cases[n].K;
    switch (n) {
        case 1: {
            if (!ProvSvobPer(1, HaulCheck::NoTrainHeadingInDirection0)) return false;
            if (Zadan_DSP.Count() <= 2 || Zadan_DSP.GetItem(2).f_put > 100) return false;
            if (const TRec_Sekziya* s = sectionAt(15); s && s->f_sost == SectionState::Occupied && trainAt(15) && !ProvOtprRanshe(52, 15, 1))
                return false;
            return true;
        }
        case 3: {
            if (const TRec_Poezd* p = trainAt(317); p && (p->f_st_nazn == 85 || p->f_st_nazn == 86)) K = 4;
            if (!isFree(311) || !isFree(312)) return false;
            // A first entry with f_vrem_do of 9 or less holds the request back; 10 lets it
            // through.
            if (Ochered_Form.size() > 3 && Ochered_Form[3].Count() > 0 && Ochered_Form[3].GetItem(0).f_vrem_do < 10)
                return false;
            return true;
        }
        default: return true;
    }
}

void arm(TRec_Zadan_DSP& z) {
    // Ten to twenty steps, each taken when Sek_Des equals the digit drawn below.
    z.f_vrem_zapros = static_cast<uint16_t>(10 + R(11));
    z.f_metka = static_cast<uint8_t>(R(10));
}

// The request itself: the state is on screen before the question, so nested bodies skip it.
void Ask(int n, uint8_t K, TRec_Poezd& x) {
    const RequestCase& c = Cases[n];
    TRec_Zadan_DSP& z0 = Zadan_DSP.GetItem(c.r);
    const uint8_t X = z0.f_kod_stanz;
    z0.f_vrem_zapros = Z::OnScreen;
    // The fields the answer needs, kept before the box.
    const TRec_Poezd* was = &x;
    const uint16_t number = x.f_nomer;
    const uint8_t kind = x.f_vid, direction = x.f_napr;
    const bool own = x.f_st_form == X;
    const std::string N = std::to_string(number);
    const uint8_t T = VichSvobPut(X, kind, direction, K, 0, 0);
    if (T == 0) {
        const std::string text = own ? stationName(X, 2) + " " + taskText(x, 3) + " некуда."
                                      : N + "-й " + c.place + " " + stationName(X, 2) + ", принимать некуда.";
        Soobsh_Selektor(text, X, 0, 1);
        Zadan_DSP.GetItem(c.r).f_vrem_zapros = Z::NoTrack;
        return;
    }
    std::string text;
    const std::string track = Put_Str(T, "на *-й");
    if (own) {
        const std::string weight = "\r\rВес " + std::to_string(int(std::nearbyint(x.f_ves / 100.0)) * 100) +
                                ", условных " + std::to_string(int(std::nearbyint(x.f_dlina / 140.0))) +
                                featuresText(x, 2) + ".";
        if (kind == Kody_Vid_Poezd::Freight && x.f_st_nazn >= 100)
            text = stationName(X, 2) + " " + taskText(x, 0) + " " + track + "." + weight;
        else if (kind == Kody_Vid_Poezd::Freight)
            text = stationName(X, 2) + " " + taskText(x, 0) + " назначением " + stationName(x.f_st_nazn, 0) + " " + track + "." + weight;
        else if (kind == Kody_Vid_Poezd::Pass || kind == Kody_Vid_Poezd::Suburban)
            text = stationName(X, 2) + " " + taskText(x, 0) + " " + track + ".";
        else
            text = stationName(X, 2) + " " + taskText(x, 0) + " " + stationName(x.f_st_nazn, 4) + " " + track + ".";
    } else {
        text = N + "-й" + featuresText(x, 1) + " " + c.place + " " + stationName(X, 2) + ", принимаю " + track + ".";
    }
    const uint8_t answer = Soobsh_Selektor(text, X, 1, 1);

    TRec_Zadan_DSP& z = Zadan_DSP.GetItem(c.r);
    if (answer != 1) {
        // The tag in the high bits tells the two refusals apart and the low part is the wait. With
        // R giving 0, a refused train starts at 0xD000 + 900 = 0xD384 and counts down to 0xD000,
        // where the question is asked again.
        z.f_vrem_zapros = static_cast<uint16_t>((own ? Z::RefusedOwn : Z::Refused) + 900 + R(300));
        return;
    }
    // A task stored on the throat while the question was open stays, and a train that has left
    // the approach meanwhile gets none.
    TRec_Poezd* y = findAgain(was, number);
    if (z.f_vid != Kody_Vid_Zadan::None || !y || y->f_sek_gol != c.A) {
        z.f_vrem_zapros = 0;
        return;
    }
    z.f_vid = own ? Kody_Vid_Zadan::SetOut : Kody_Vid_Zadan::Route;
    z.f_put = T;
    z.f_napr_poezd = direction;
    z.f_vrem = static_cast<uint8_t>(5 + R(16));
    z.f_metka = static_cast<uint8_t>(R(10));
    z.f_vrem_zapros = 0;
    if (platform::windows().taskDialogVisible()) platform::windows().taskDialogChanged();
}

void ServeCase(int n) {
    const RequestCase& c = Cases[n];
    if (c.r >= Zadan_DSP.Count()) return;
    uint8_t K = 0;
    if (!conditionsHold(n, K)) return;
    TRec_Zadan_DSP& z = Zadan_DSP.GetItem(c.r);
    // The approaching train runs against the throat's own direction: f_napr 2 has low bit 0, so D
    // is 1.
    const uint8_t D = (z.f_napr & 1) ^ 1;
    const TRec_Sekziya* a = sectionAt(c.A);
    if (!a || a->f_sost != SectionState::Occupied || a->f_napr_sost != D) return;
    TRec_Poezd* x = trainAt(c.A);
    if (!x) return;

    if (z.f_vid == Kody_Vid_Zadan::None && z.f_vrem_zapros == 0) {
        const uint16_t lamp = NomLampSvetofor(c.A, 1, D);
        // A missing lamp counts as dark, so an approach without a signal can still raise a
        // request.
        const bool dark = lamp == 0 || lamp >= Lamp.Count() || !Lamp.GetItem(lamp) || Lamp.GetItem(lamp)->f_zvet == 0;
        if (isFree(VichSledSekz(c.A, D)) && dark) arm(z);
        return;
    }
    const uint16_t s = z.f_vrem_zapros;
    if (s < 1 || s > 0xFFFE || Sek_Des != z.f_metka) return;
    const uint8_t hi = static_cast<uint8_t>(s >> 8);
    const uint8_t X = z.f_kod_stanz;
    // The refusal belonged to a consist of this station, but the train now on the approach was
    // formed elsewhere, so it gets a fresh countdown.
    if (hi >= 0xE0 && hi <= 0xEF && x->f_st_form != X) {
        arm(z);
        return;
    }
    // The same search as the request's: a track it finds is one the request will offer.
    if (hi >= 0xD0 && hi <= 0xEF && VichSvobPut(X, x->f_vid, x->f_napr, K, 0, 0) == 0) {
        z.f_vrem_zapros = Z::NoTrack;
        return;
    }
    if (s == Z::NoTrack) {
        // Back to idle rather than straight to the question, so the next section and the signal
        // are tested again before a new countdown.
        if (VichSvobPut(X, x->f_vid, x->f_napr, K, 0, 0) != 0) z.f_vrem_zapros = 0;
        return;
    }
    z.f_vrem_zapros = static_cast<uint16_t>(s - 1);
    const uint8_t lo = static_cast<uint8_t>(z.f_vrem_zapros), h = static_cast<uint8_t>(z.f_vrem_zapros >> 8);
    // 1 becomes 0 and 0xD001 becomes 0xD000, and both ask. 0xD101 becomes 0xD100, whose low byte
    // is 0 but whose high byte still holds part of the wait, so it goes on counting.
    if (lo == 0 && (h == 0x00 || h == 0xD0 || h == 0xE0)) Ask(n, K, *x);
}

// ---- Trains at their destination ----

void lock(uint16_t s, uint8_t direction, uint8_t first) { UstSekz(s, SectionRequest::Lock, direction, 0, first); }

// The fixed exits of 41 and 52; false while a section they need is taken.
bool Exit(TRec_Poezd& p, uint8_t S, uint8_t T) {
    auto setGroup = [](size_t i, uint8_t v) {
        if (i < Pol_Gr_Str.size()) Pol_Gr_Str[i] = v;
    };
    auto groupPosition = [](size_t i) -> uint8_t { return i < Pol_Gr_Str.size() ? Pol_Gr_Str[i] : 0; };
    auto via310 = [](uint8_t t) { return t == 101 || t == 103 || t == 104; };
    if (S == 41) {
        if (p.f_napr == 0) {
            const TRec_Poezd* was = &p;
            const uint16_t number = p.f_nomer;
            Razvorot(p, 1);
            // No exit is set for a train that is gone or still has direction 0. The caller then
            // keeps the required stop, so a remaining train is tried again later.
            if (!findAgain(was, number) || p.f_napr == 0) return false;
        }
        if (via310(T)) {
            // Both sections are tested before any group position changes, so a refused exit leaves
            // no group or lock half set.
            if (!isFree(314) || !isFree(310)) return false;
            setGroup(5, T);
            setGroup(7, 1);
            lock(310, p.f_napr, 1);
            lock(314, p.f_napr, 0);
            UstZvetLamp(610, 3);
        } else {
            if (!isFree(313)) return false;
            // Group 5 at 101, 103 or 104 may stay as it is. From any other position it is moved to
            // 101, and that needs section 310 free.
            if (!via310(groupPosition(5))) {
                if (!isFree(310)) return false;
                setGroup(5, 101);
            }
            setGroup(6, T);
            lock(313, p.f_napr, 1);
            UstZvetLamp(612, 3);
        }
        return true;
    }
    if (T > 100) {
        if (!isFree(19) || !isFree(14)) return false;
        setGroup(10, T);
        lock(14, p.f_napr, 1);
        lock(19, p.f_napr, 0);
        UstZvetLamp(606, 3);
    } else {
        // Unlike the branch above, this one also waits for the haul and departure order checks
        // that request case 1 uses.
        if (!isFree(15) || !isFree(16) || !ProvSvobPer(1, HaulCheck::NoTrainHeadingInDirection0) || !ProvOtprRanshe(52, p.f_sek_gol, 1)) return false;
        setGroup(8, T);
        setGroup(9, 104);
        lock(16, p.f_napr, 1);
        lock(15, p.f_napr, 0);
        UstZvetLamp(608, 3);
    }
    return true;
}

// Returns false when the record at i was removed.
bool AtDestination(int i) {
    TRec_Poezd& p = Poezd.GetItem(i);
    // Zero means no required stop. The comparison is strict: a required 600 ends when f_stoyanka
    // reaches 601.
    const bool waited = p.f_treb_stoyanka > 0 && p.f_treb_stoyanka < p.f_stoyanka;
    // Most trains in phase neither uncouple nor end a required stop: the track is not asked.
    if (p.f_vid != Kody_Vid_Poezd::Freight && !waited) return true;
    const uint8_t S = VichStanzPutPoSekz(p.f_sek_gol, 1);

    // Freight trains uncouple by standing time alone, over 900, whether or not a required stop is
    // set. 41 and 52 are left out because their trains go on through Exit.
    if (p.f_vid == Kody_Vid_Poezd::Freight && S != 0 && S == p.f_st_nazn && S != 41 && S != 52 &&
        VichIndStanz(S) > 0 && p.f_tip_lok1 >= 1 && p.f_tip_lok1 <= 10 && p.f_stoyanka > 900) {
        const TRec_Stanz* st = VichStanz(S);
        // Uncoupling takes a train that stands whole on its track; a longer one is left alone.
        if (st && st->f_upr > 0 && p.f_skorost == 0 && p.f_sek_gol == p.f_sek_hv) {
            const TRec_Poezd* was = &p;
            const uint16_t number = p.f_nomer;
            Otcepka(p, 0, 0);
            // Uncoupled, the head end has no locomotive any more.
            if (TRec_Poezd* q = findAgain(was, number); q && q->f_tip_lok1 == 0)
                q->f_treb_stoyanka = static_cast<uint16_t>(10800 + R(7200));
            return true;
        }
    }

    if (!waited) return true;
    // At 41 an odd number counts as arrived whatever the destination: 2001 does, while 2002 needs
    // f_st_nazn to be 41.
    const bool arrived = (S != 0 && S == p.f_st_nazn) || (S == 41 && p.f_nomer % 2 == 1);
    if (!arrived) {
        if (p.f_nomer != 0) p.f_treb_stoyanka = 0;
        return true;
    }
    if (p.f_vid == Kody_Vid_Poezd::Maintenance && p.f_hoz_rab && p.f_hoz_rab->f_kod_stanz == S) {
        if (p.f_nomer != 0) p.f_treb_stoyanka = 0;
        return true;
    }
    if (p.f_vid >= Kody_Vid_Poezd::NoLocomotive) {
        UstSekz(p.f_sek_gol, SectionRequest::Release, 0, 0, 0);
        if (p.f_sek_hv != p.f_sek_gol) UstSekz(p.f_sek_hv, SectionRequest::Release, 0, 0, 0);
        Ubr_setku_poezda(BandOf(p));
        RisPoezdNaGID(p, 0, 2);
        if (p.f_nomer != 0) {
            // A numbered record stays in the list under a changed kind. 17 becomes 241, which
            // KindStopsAtDestination rejects, so it is not cleared a second time.
            p.f_vid = static_cast<uint8_t>(p.f_vid + 224);
            return true;
        }
        Poezd.Remove(i);
        return false;
    }
    if ((S == 41 || S == 52) && p.f_vid >= Kody_Vid_Poezd::Freight && p.f_vid <= Kody_Vid_Poezd::Maintenance &&
        p.f_vid != Kody_Vid_Poezd::Shunting) {
        const TRec_Poezd* was = &p;
        const uint16_t number = p.f_nomer;
        // The stop is cleared only after the exit was set; while a needed section is taken it
        // stays exceeded, and the exit is tried again when the train's phase comes round.
        if (Exit(p, S, VichStanzPutPoSekz(p.f_sek_gol, 0)))
            if (TRec_Poezd* q = findAgain(was, number)) q->f_treb_stoyanka = 0;
    }
    return true;
}

bool KindStopsAtDestination(uint8_t kind) { return (kind >= 1 && kind <= 4) || kind == 6 || kind == 17; }

void TrainsAtDestination() {
    for (int i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd* p = Poezd.RecordList::GetItem(i);
        if (!p || !KindStopsAtDestination(p->f_vid) || p->f_faza != Sek_Des) continue;
        // After a removal the following record has moved into place i, so the index steps back or
        // that train would be skipped.
        if (!AtDestination(i)) --i;
    }
}

}  // namespace

void Zapros_Priema() {
    if (Var_Dannyh != 1) return;
    // The bound must match the number of rows in Cases.
    for (int n = 0; n < 5; ++n) ServeCase(n);
    TrainsAtDestination();
}

}  // namespace dnc
