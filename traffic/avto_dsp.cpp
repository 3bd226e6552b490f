/*
 * Runs the automatic station work of data variant 1: each call of Avto_DSP goes through ten steps
 * that read sections, trains and stored tasks, then set switch groups, lock sections, light
 * signals and request train routes. Steps 3, 4 and 6 also talk to the dispatcher. Their progress
 * is kept in the train itself, f_dokl_tip moving between None, Offered, Agreed and Held while
 * f_dokl_sek counts down, so a conversation spans many calls. A message may let nested ticks run,
 * so trains and stations are looked up again after one. Step 2 depends on the result of step 1;
 * the other steps run regardless.
 */
#include "traffic/avto_dsp.h"

#include <string>

#include "core/clock.h"
#include "core/hauls.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/routes.h"
#include "core/topology.h"
#include "platform/system.h"
#include "traffic/consist_ops.h"
#include "traffic/departure.h"
#include "traffic/dispatch_checks.h"
#include "traffic/plan_form.h"
#include "core/poezd.h"
#include "traffic/selektor.h"
#include "traffic/task_engine.h"
#include "traffic/train_texts.h"
#include "core/zadan_dsp.h"

namespace dnc {

namespace {

namespace D = AutoReport;

// Walks that look for a train stop after this many sections.
constexpr int MaxSteps = 20;

uint8_t R(int n) { return static_cast<uint8_t>(platform::R(n)); }

// Section 0 and numbers past the end give null, so the result of a neighbour or track lookup can
// be passed in without a check.
const TRec_Sekziya* sectionAt(uint16_t s) { return s > 0 && s < Sekziya.Count() ? Sekziya.GetItem(s) : nullptr; }
// A section that doesn't exist counts as not free, so a condition that needs it free fails instead
// of letting a route through.
bool isFree(uint16_t s) {
    const TRec_Sekziya* x = sectionAt(s);
    return x && x->f_sost == SectionState::Free;
}
// Occupied, its last move in direction d.
bool occupiedGoing(uint16_t s, uint8_t d) {
    const TRec_Sekziya* x = sectionAt(s);
    return x && x->f_sost == SectionState::Occupied && x->f_napr_sost == d;
}
// Lamp 0 and numbers past the end are ignored, which lets callers pass the result of
// NomLampSvetofor straight in.
void paintLamp(uint16_t lamp, uint8_t code) {
    if (lamp > 0 && lamp < Lamp.Count()) UstZvetLamp(lamp, code);
}
bool isDark(uint16_t lamp) { return lamp < Lamp.Count() && Lamp.GetItem(lamp) && Lamp.GetItem(lamp)->f_zvet == 0; }
void setGroup(size_t i, uint8_t v) {
    if (i < Pol_Gr_Str.size()) Pol_Gr_Str[i] = v;
}

// Only the upper bound is checked, so the record number must not be negative.
TRec_Zadan_DSP* taskRecord(int r) { return r < Zadan_DSP.Count() ? &Zadan_DSP.GetItem(r) : nullptr; }

TRec_Poezd* trainAt(uint16_t s, uint16_t type = 0) {
    const int32_t i = Poezd.Find_index_sekz(s, type);
    return i >= 0 ? &Poezd.GetItem(i) : nullptr;
}
// True in one tenth out of ten: a train with phase 7 passes only while Sek_Des is 7. This turns
// code called every tenth into a count of seconds.
bool inPhase(const TRec_Poezd& p) { return p.f_faza == Sek_Des; }

// A train seen before a box, found again after it: nested ticks may have removed or replaced
// any record meanwhile.
TRec_Poezd* findAgain(const TRec_Poezd* p, uint16_t number, uint8_t kind) {
    for (int i = 0; i < Poezd.Count(); ++i) {
        TRec_Poezd* q = Poezd.RecordList::GetItem(i);
        // The old pointer is compared only as an address and never read through, since its record
        // may be gone. Number and kind are compared too, because another train may have taken the
        // same place.
        if (q == p && q->f_nomer == number && q->f_vid == kind) return q;
    }
    return nullptr;
}

void setTrainRoute(uint8_t code, uint8_t a, uint8_t b) {
    if (TRec_Stanz* s = VichStanz(code)) UstPoezdMarsh(*s, a, b, 2);
}

// Callers ignore the answer in mode 0; in modes 1 and 2 they take 1 as consent.
uint8_t announce(const std::string& text, uint8_t mode) { return Soobsh_Selektor(text, 0, mode, 1); }


uint8_t departureDecision(uint16_t c, uint16_t s, uint16_t d) { return VichVozmOtprPoezda(c, s, d, nullptr); }

// The countdown runs down at the train's phase; true when it has just reached 0.
bool countDown(TRec_Poezd& p) {
    // A countdown already at 0 gives false and isn't decremented, as it would wrap to 255. It
    // therefore fires only once, and the caller must move the train to another report state then.
    // A value of 5 fires on the fifth call in phase.
    if (p.f_dokl_sek == 0 || !inPhase(p)) return false;
    return --p.f_dokl_sek == 0;
}

// The sum is formed in 32 bits and capped at 65534. A head distance of 64500 plus 1500 gives
// 66000, which would wrap to 464 in the 16-bit field.
uint16_t clampStopDistance(uint32_t v) { return static_cast<uint16_t>(v < 65535 ? v : 65534); }

std::string N(const TRec_Poezd& p) { return std::to_string(p.f_nomer); }

// ---- Step 1: throat records 0 to 12 ----

void Record2BeyondTrack100(int r, uint8_t direction) {
    if (direction == 0) {
        if (!isFree(9)) return;
        // Set as soon as 9 is free, even when 1 still holds up the rest; the locks and the signal
        // wait for a later call.
        setGroup(0, 1);
        if (!isFree(1)) return;
        // Sections 1 and 9 are locked and lamp 608 is lit only after the route was carried out, so
        // a failed attempt leaves them untouched.
        if (!VypZadanDSP_Marsh(r, 16, 8, 270, 1, 3, 9)) return;
        if (TRec_Sekziya* s = Sekziya.GetItem(16)) s->f_perv_sekz = 1;
        UstSekz(1, SectionRequest::Lock, 0, 0, 0);
        UstSekz(9, SectionRequest::Lock, 0, 0, 0);
        setGroup(8, 1);
        paintLamp(608, 3);
    } else {
        // In this direction both sections must be free before even the group is changed.
        if (!isFree(1) || !isFree(9)) return;
        setGroup(0, 1);
        if (!VypZadanDSP_Podhod(r)) return;
        UstSekz(1, SectionRequest::Lock, 1, 0, 0);
        UstSekz(9, SectionRequest::Lock, 1, 0, 1);
        setGroup(8, 1);
        paintLamp(271, 3);
    }
}

// The arguments of VypZadanDSP_Marsh in the order it takes them; ServeRow passes them on
// unchanged.
struct RouteSpec {
    uint16_t sA, sB, L;
    uint8_t H2, n, g;
};

// The rows served by the plain entry route in one direction and the exit route in the other.
struct RowSpec {
    int r;
    // A task in this direction uses the route values of the row; with the other direction only the
    // record number is passed, to VypZadanDSP_Podhod.
    uint8_t entry_direction;
    RouteSpec m;
};
// Records 0, 1, 2 and 12 are absent because they have conditions of their own. As an example,
// record 3 with direction 1 calls VypZadanDSP_Marsh(3, 50, 71, 288, 2, 3, 11), and with direction
// 0 VypZadanDSP_Podhod(3).
const RowSpec Rows[] = {
    {3, 1, {50, 71, 288, 2, 3, 11}},    {4, 0, {51, 78, 289, 3, 3, 12}},
    {5, 1, {112, 111, 298, 4, 3, 14}},  {6, 0, {128, 136, 299, 5, 3, 15}},
    {7, 1, {194, 183, 308, 6, 3, 1}},   {8, 1, {195, 184, 312, 12, 4, 2}},
    {9, 0, {204, 193, 309, 7, 3, 3}},   {10, 1, {254, 253, 346, 14, 1, 16}},
    {11, 1, {309, 300, 344, 11, 3, 4}},
};
// Kept apart from the table above because these rows are served in step 9, just before the
// locomotive work that shares record 15.
const RowSpec Rows13To15[] = {
    {13, 0, {0, 216, 666, 14, 3, 255}},
    {14, 1, {0, 214, 687, 15, 1, 255}},
    {15, 0, {0, 212, 690, 15, 1, 18}},
};

void ServeRow(const RowSpec& s) {
    const TRec_Zadan_DSP* z = taskRecord(s.r);
    if (!z || z->f_vid != Kody_Vid_Zadan::Route) return;
    if (z->f_napr_poezd == s.entry_direction)
        VypZadanDSP_Marsh(s.r, s.m.sA, s.m.sB, s.m.L, s.m.H2, s.m.n, s.m.g);
    else
        VypZadanDSP_Podhod(s.r);
}

// Record 12; false when the signal of 312 must wait this tenth.
bool Record12() {
    // Having no matching task is a true result, since nothing then stands in the way of step 2.
    // Only a task blocked by a taken section returns false.
    const TRec_Zadan_DSP* z = taskRecord(12);
    if (!z || z->f_napr_poezd != 0 ||
        (z->f_vid != Kody_Vid_Zadan::Route && z->f_vid != Kody_Vid_Zadan::SetOut))
        return true;
    if (!isFree(310)) return false;
    setGroup(7, z->f_vid == Kody_Vid_Zadan::Route ? 3 : 4);
    const uint8_t t = z->f_put;
    // Track 102 and tracks 107 to 117 also need section 313: a task for track 110 waits while 313
    // is taken, one for track 105 doesn't. Group 7 has already been set by the time this check can
    // end the call.
    if (t == 102 || (t >= 107 && t <= 117)) {
        if (!isFree(313)) return false;
        setGroup(6, 0);
    }
    VypZadanDSP_Marsh(12, 310, 310, 611, 0, 3, 5);
    return true;
}

bool Step1() {
    if (const TRec_Zadan_DSP* z = taskRecord(0); z && z->f_vid == Kody_Vid_Zadan::SetOut && z->f_napr_poezd == 1)
        VypZadanDSP_Marsh(0, 14, 14, 605, 0, 3, 10);
    // Section 16 must be free before group 9 is changed, because the group is set ahead of the
    // route call.
    if (const TRec_Zadan_DSP* z = taskRecord(1);
        z && z->f_vid == Kody_Vid_Zadan::SetOut && z->f_napr_poezd == 1 && isFree(16)) {
        setGroup(9, 104);
        VypZadanDSP_Marsh(1, 16, 16, 607, 0, 3, 8);
    }
    if (const TRec_Zadan_DSP* z = taskRecord(2); z && z->f_vid == Kody_Vid_Zadan::Route && z->f_napr_poezd == 0) {
        // Tracks up to 100 need only the plain route; higher ones also need sections 1 and 9 and
        // go through the longer sequence.
        if (z->f_put <= 100) VypZadanDSP_Marsh(2, 9, 8, 270, 1, 3, 0);
        else Record2BeyondTrack100(2, 0);
    }
    if (const TRec_Zadan_DSP* z = taskRecord(2); z && z->f_vid == Kody_Vid_Zadan::Route && z->f_napr_poezd == 1) {
        if (z->f_put <= 100) VypZadanDSP_Podhod(2);
        else Record2BeyondTrack100(2, 1);
    }
    for (const RowSpec& s : Rows) ServeRow(s);
    return Record12();
}

// ---- Step 2: the signal of section 312 ----

void Step2() {
    // All three must hold: a train on 312 that moved in direction 0, section 311 free ahead of it,
    // and lamp 613 dark. Section 311 is locked before the signal is lit.
    if (!occupiedGoing(312, 0) || !isFree(311) || !isDark(613)) return;
    UstSekz(311, SectionRequest::Lock, 0, 0, 1);
    paintLamp(NomLampSvetofor(312, 0, 0), 3);
}

// ---- Step 3: departures from station 53 ----

void Offer53(TRec_Poezd& x, uint16_t s, uint8_t tn) {
    const std::string F = tn == 2 ? "со 2-го" : "с 1-го";
    const int32_t L = VichVozmOtprSostNaSt_u1(54, 9, 0, 0, 0);
    // When this departure is judged necessary the dispatcher is only informed. The countdown has
    // just reached 0, so the Agreed state lets Step3 request the route on a later call without a
    // further wait.
    if (VichVozmOtprSostNaSt_u1(53, 9, L, 0, 0) >= 1) {
        x.f_dokl_tip = D::Agreed;
        announce("Необходимо отправить " + N(x) + "-й " + Put_Str(tn, "с *-го") + " по Ингуягуну.", 0);
        return;
    }
    // These three values identify the train after the message; x itself must not be used once
    // announce has returned.
    const TRec_Poezd* was = &x;
    const uint16_t number = x.f_nomer;
    const uint8_t kind = x.f_vid;
    uint8_t answer;
    // Chooses between an urgent wording in mode 1, to clear the way for a passenger train, and a
    // plain question in mode 2. Both answers are handled alike below.
    if (VozmOtprPervPoezd(54, s, 1, 53) && VichVremDoSobyt(54, 53, 1, 0) < 26 &&
        VichVozmOtprSostNaSt_u1(53, 2, 0, 0, 0) == 1)
        answer = announce("Необходимо отправить " + std::to_string(number) + "-й " + F +
                           " пути по Ингуягуну для пропуска пассажирского поезда с Покачевского.",
                       1);
    else
        answer = announce("Отправить " + std::to_string(number) + "-й " + F + " пути по Ингуягуну?", 2);
    TRec_Poezd* y = findAgain(was, number, kind);
    if (!y) return;
    if (answer == 1) {
        y->f_dokl_tip = D::Agreed;
    } else {
        y->f_dokl_tip = D::Held;
        // A declined train waits at least 60 seconds; once Held falls back to None, the offer can
        // begin anew.
        y->f_dokl_sek = static_cast<uint8_t>(60 + R(60));
    }
}

void Step3() {
    for (size_t i = 0;; ++i) {
        const TRec_Stanz* st = VichStanz(53);  // looked up again after every box
        if (!st || i >= st->f_puti.size()) return;
        const uint16_t ts = st->f_puti[i].f_sekz;
        const uint8_t tn = st->f_puti[i].f_nom_put;

        // A train that is already leaving has used up its agreement, so the report state is
        // cleared.
        if (uint16_t q = VichSekzOtprPoezda(ts, 1))
            if (TRec_Poezd* p = trainAt(q); p && p->f_dokl_tip == D::Agreed && p->f_dokl_sek == 0)
                p->f_dokl_tip = D::None;

        if (uint16_t s = VichSekzPoezdaNaPuti(ts, 1)) {
            if (TRec_Poezd* x = trainAt(s)) {
                // Sections 323 to 325 must all be free and departure possible now before an offer
                // is started, counted down or turned into a route.
                if (isFree(323) && isFree(324) && isFree(325) && departureDecision(53, s, 1) == DepartureDecision::Now) {
                    switch (x->f_dokl_tip) {
                        case D::None: {
                            const bool pass = x->f_vid == Kody_Vid_Poezd::Pass || x->f_vid == Kody_Vid_Poezd::Suburban;
                            int32_t stay = 0;
                            if (pass) stay = VichVremStoyanki(53, x->f_vid, x->f_nomer, 3);
                            // A passenger or suburban train with a stay of 1 to 255 is left in
                            // None and looked at again on the next call. A stay of 0, or any other
                            // kind of train, starts the countdown to an offer.
                            if (!(pass && stay >= 1 && stay <= 255)) {
                                x->f_dokl_sek = static_cast<uint8_t>(5 + R(25));
                                x->f_dokl_tip = D::Offered;
                            }
                            break;
                        }
                        case D::Offered:
                            if (countDown(*x)) Offer53(*x, s, tn);
                            break;
                        case D::Agreed:
                            // With the countdown at 0 the route is requested on each call while
                            // these conditions last. Track 2 gives the pair 32 and 41.
                            if (x->f_dokl_sek == 0) setTrainRoute(53, uint8_t(30 + tn), 41);
                            else countDown(*x);
                            break;
                        default: break;
                    }
                } else if (x->f_dokl_tip == D::Held && inPhase(*x)) {
                    // A held train whose countdown is out (also one restored so) is offered again.
                    if (x->f_dokl_sek == 0 || --x->f_dokl_sek == 0) x->f_dokl_tip = D::None;
                }
            }
        }

        // Trains in direction 0 leave without any talk: free sections and a decision of Now are
        // enough. Track 2 gives the pair 22 and 11.
        if (uint16_t s0 = VichSekzPoezdaNaPuti(ts, 0))
            if (isFree(320) && isFree(319) && isFree(374) && departureDecision(53, s0, 0) == DepartureDecision::Now)
                setTrainRoute(53, uint8_t(20 + tn), 11);
    }
}

// ---- Step 4: odd trains approaching station 53 ----

// The first section from 374 outward (374 itself first) that is occupied and holds a train head.
TRec_Poezd* ApproachTo53() {
    // An occupied section without a train head is passed over and the walk goes on. It ends at
    // section 0, at a missing section or after MaxSteps sections, so a closed ring of sections
    // can't hold it.
    uint16_t s = 374;
    for (int k = 0; k < MaxSteps && s != 0; ++k) {
        const TRec_Sekziya* x = sectionAt(s);
        if (!x) return nullptr;
        if (x->f_sost == SectionState::Occupied)
            if (TRec_Poezd* p = trainAt(s)) return p;
        s = VichSledSekz(s, 0);
    }
    return nullptr;
}

void RunThrough(TRec_Poezd& x, bool E, uint8_t P) {
    // When E is set, Step4 has already requested this same route, so it isn't requested twice. The
    // Agreed state then lets Step3 send the train on without asking again.
    if (!E) setTrainRoute(53, 11, uint8_t(20 + P));
    x.f_dokl_tip = D::Agreed;
    x.f_dokl_sek = static_cast<uint8_t>(5 + R(15));
}

void Step4() {
    uint8_t P = VichPutPriema(53, 374, 1);
    if (P == 0) return;
    TRec_Poezd* x = ApproachTo53();
    if (!x) return;
    // The first sight of a train only starts the countdown, so the message comes some seconds
    // after the train is noticed.
    if (x->f_dokl_tip == D::None) {
        x->f_dokl_sek = static_cast<uint8_t>(5 + R(25));
        x->f_dokl_tip = D::Offered;
        return;
    }
    // The order matters: countDown is tried last, so the seconds stand still while 320 is taken.
    // Once it has fired it won't fire again, so each path below that still has the train must move
    // it out of Offered.
    if (x->f_dokl_tip != D::Offered || !isFree(320) || !countDown(*x)) return;

    auto occupiedTowards53 = [](uint16_t s) {
        const TRec_Sekziya* t = sectionAt(s);
        return t && t->f_sost != SectionState::Free && t->f_napr_sost == 0;
    };
    // Set when 322 or 321 is not free and its last move was in direction 0, against the
    // approaching train.
    const bool E = occupiedTowards53(322) || occupiedTowards53(321);
    if (E) setTrainRoute(53, 11, uint8_t(20 + P));

    const TRec_Peregon* h13 = Peregon.Count() > 13 ? Peregon.GetItem(13) : nullptr;
    const int32_t occupied13 = h13 ? VichKolZanSekzPer(*h13) : 0;
    uint16_t head = x->f_sek_gol;
    // The text is built before any message, while the train is certain to exist, and serves all
    // the wordings below.
    const std::string description = [&] {
        std::string t;
        OpisPoezda(*x, t);
        return t;
    }();
    if (departureDecision(53, head, 1) == DepartureDecision::Now && E && (occupied13 >= 2 || VichVremDoSobyt(54, 53, 1, 0) < 26)) {
        // The train is changed before the message is shown, because x may no longer be valid
        // afterwards.
        RunThrough(*x, E, P);
        announce("На подходе к Ингуягуну" + description + "\r\rНеобходимо отправить напроход до Ульт-Ягуна.", 0);
        return;
    }
    const TRec_Poezd* was = x;
    const uint16_t number = x->f_nomer;
    const uint8_t kind = x->f_vid;
    if (departureDecision(53, head, 1) == DepartureDecision::Now) {
        const uint8_t answer = announce("На подходе к Ингуягуну" + description + "\r\rОтправить напроход до Ульт-Ягуна?", 2);
        x = findAgain(was, number, kind);
        if (!x) return;
        // The train may have moved while the question was open, so its head section is read again
        // before the next decision.
        head = x->f_sek_gol;
        if (answer == 1) {
            RunThrough(*x, E, P);
            return;
        }
    }
    // Judged afresh, because the situation may have changed during the question. This also takes
    // in the case where passing through was impossible from the start and no question was asked.
    if (departureDecision(53, head, 1) != DepartureDecision::Now) {
        x->f_dokl_tip = D::None;
        if (!E) setTrainRoute(53, 11, uint8_t(20 + P));
        announce("На подходе к Ингуягуну" + description + "\r\rПринимаю на " + std::to_string(P) + "-й путь", 0);
        return;
    }
    // The dispatcher declined the pass: the train is received and held. A new track is taken only
    // when its section is free; a route to a taken track would wait for ever and hold 53's slot.
    if (!E) {
        // Track 1 is preferred only when 321 is taken, 322 is free and at least two sections of
        // haul 13 are occupied; otherwise track 2.
        const uint8_t Q = (!isFree(321) && isFree(322) && occupied13 >= 2) ? 1 : 2;
        if (isFree(Konv_Put_Sekz(53, Q))) P = Q;
    }
    // From here the train is in the care of Step3, which handles the Held state once it stands on
    // its track.
    x->f_dokl_tip = D::Held;
    x->f_dokl_sek = static_cast<uint8_t>(60 + R(60));
    if (!E) setTrainRoute(53, 11, uint8_t(20 + P));
}

// ---- Step 5: even trains approaching station 53 ----

void Step5() {
    // Receptions from this side need no talk. VichPutPriema gives 0 when there is no track to
    // take, and then no route is requested.
    if (!isFree(323)) return;
    if (uint8_t P = VichPutPriema(53, 325, 0)) setTrainRoute(53, 41, uint8_t(30 + P));
}

// ---- Step 6: odd departures from station 54 ----

void Step6() {
    for (size_t i = 0;; ++i) {
        const TRec_Stanz* st = VichStanz(54);  // looked up again after every box
        if (!st || i >= st->f_puti.size()) return;
        const uint16_t ts = st->f_puti[i].f_sekz;
        const uint8_t tn = st->f_puti[i].f_nom_put;
        if (uint16_t q = VichSekzOtprPoezda(ts, 1)) {
            // A leaving train has used up its agreement. The rest of the loop body is skipped, so
            // no second train is prepared from this track meanwhile.
            if (TRec_Poezd* p = trainAt(q); p && p->f_dokl_tip == D::Agreed && p->f_dokl_sek == 0)
                p->f_dokl_tip = D::None;
            continue;
        }
        const uint16_t s = VichSekzPoezdaNaPuti(ts, 1);
        if (s == 0 || !isFree(352) || !isFree(378) || !isFree(379) || !isFree(380) ||
            departureDecision(54, s, 1) != DepartureDecision::Now)
            continue;
        TRec_Poezd* x = trainAt(s);
        if (!x) continue;
        if (x->f_dokl_tip == D::None) {
            // With the ban on, a train is agreed only when the check calls for its departure, and
            // the dispatcher is told. Otherwise it stays in None without a message and is checked
            // again on the next call.
            if (Zapret_Pok == 1) {
                if (VichVozmOtprSostNaSt_u1(54, 9, 0, 0, 0) > 0) {
                    x->f_dokl_tip = D::Agreed;
                    x->f_dokl_sek = static_cast<uint8_t>(5 + R(15));
                    announce("Необходимо отправить " + N(*x) + "-й " + Put_Str(tn, "с *-го") + " по Покачевскому.", 0);
                }
            } else {
                x->f_dokl_tip = D::Agreed;
                // A train still moving gets no delay, so its route is requested on the next call
                // that finds the way free; a standing one waits at least 5 seconds.
                x->f_dokl_sek = x->f_skorost > 0 ? 0 : static_cast<uint8_t>(5 + R(15));
            }
        } else if (x->f_dokl_tip == D::Agreed) {
            if (x->f_dokl_sek == 0) setTrainRoute(54, uint8_t(30 + tn), 41);
            else countDown(*x);
        }
    }
}

// ---- Steps 7 and 8: station 54's receptions and even departures ----

void Step7() {
    // The two sides are independent: a taken section on one doesn't stop a reception from the
    // other.
    if (isFree(378) && isFree(379))
        if (uint8_t P = VichPutPriema(54, 352, 0)) setTrainRoute(54, 41, uint8_t(30 + P));
    if (isFree(235) && isFree(236))
        if (uint8_t P = VichPutPriema(54, 233, 1)) setTrainRoute(54, 11, uint8_t(20 + P));
}

void Step8() {
    for (uint16_t s : {232, 233, 234, 235, 236})
        if (!isFree(s)) return;
    // Departures are held back while the first train in the queue is due in less than 25, its
    // delay included: 20 + 4 ends the step, 20 + 5 lets it go on. An empty queue holds nothing
    // back.
    if (const TRec_Poezd_Ochered* q = HeadOfQueue5(); q && int32_t(q->f_vrem_do) + q->f_vrem_zaderj < 25) return;
    for (size_t i = 0;; ++i) {
        const TRec_Stanz* st = VichStanz(54);
        if (!st || i >= st->f_puti.size()) return;
        const uint16_t s0 = VichSekzPoezdaNaPuti(st->f_puti[i].f_sekz, 0);
        if (s0 != 0 && departureDecision(54, s0, 0) == DepartureDecision::Now)
            setTrainRoute(54, uint8_t(20 + st->f_puti[i].f_nom_put), 11);
    }
}

// ---- Step 9: throat records 13 to 15 and the locomotive work of record 15 ----

void LocoWork15() {
    TRec_Zadan_DSP* z = taskRecord(15);
    if (!z) return;
    const int32_t freeLoco = Poezd.Find_svob_lok(z->f_kod_stanz, 10, 0);
    if (freeLoco < 0) return;
    TRec_Poezd& y = Poezd.GetItem(freeLoco);
    const TRec_Sekziya* headSection = sectionAt(y.f_sek_gol);
    if (!headSection) return;
    if (z->f_vid == Kody_Vid_Zadan::Attach) {
        // The first stage needs a locomotive facing direction 1 on a numbered track and a task
        // that passes its check.
        if (y.f_napr != 1 || headSection->f_nom_put == 0 || !ProvZadanDSP(15, 1)) return;
        // The record is fetched and tested again because the check just made works on that same
        // record.
        z = taskRecord(15);
        if (!z || z->f_vid != Kody_Vid_Zadan::Attach) return;
        setGroup(18, headSection->f_nom_put);
        paintLamp(NomLampSvetofor(y.f_sek_gol, 0, 1), 4);
        y.f_rasst_ostan = clampStopDistance(uint32_t(y.f_rasst_gol) + 1500);
        // Changing the kind moves the work to its second stage, so later calls skip this block and
        // wait for the locomotive at 212.
        z->f_vid = Kody_Vid_Zadan::Shunting;
        z->f_vrem = static_cast<uint8_t>(5 + R(16));
        return;
    }
    // Shunting under way.
    if (y.f_napr != 1 || y.f_sek_gol != 212) return;
    paintLamp(NomLampSvetofor(VichSledSekz(212, 0), 1, 1), 0);
    if (y.f_stoyanka <= 120) return;
    // The locomotive is sent back only when the task's track is occupied, so that there is
    // something there to attach to.
    const TRec_Sekziya* track = sectionAt(Konv_Put_Sekz(z->f_kod_stanz, z->f_put));
    if (!track || track->f_sost != SectionState::Occupied) return;
    // The track is copied before the turn, since the record is looked up again and cleared after
    // it.
    const uint8_t t = z->f_put;
    const TRec_Poezd* was = &y;
    const uint16_t number = y.f_nomer;
    const uint8_t kind = y.f_vid;
    Razvorot(y, 0);
    if (TRec_Poezd* p = findAgain(was, number, kind)) {
        p->f_zaderjka = static_cast<uint8_t>(180 + R(60));
        p->f_rasst_ostan = 5000;
    }
    setGroup(18, t);
    // The task ends here even when the locomotive wasn't found again after the turn, so the record
    // can't stay blocked.
    if ((z = taskRecord(15))) {
        z->f_vid = 0;
        z->f_put = 0;
        z->f_napr_poezd = 0;
        z->f_vrem = 0;
        z->f_metka = 0;
    }
}

void Step9() {
    for (const RowSpec& s : Rows13To15) ServeRow(s);
    if (const TRec_Zadan_DSP* z = taskRecord(15);
        z && (z->f_vid == Kody_Vid_Zadan::Attach || z->f_vid == Kody_Vid_Zadan::Shunting))
        LocoWork15();
}

// ---- Step 10: single locomotives running around their consists ----

void Overtake48(TRec_Poezd& y) {
    const uint16_t head = y.f_sek_gol;
    const TRec_Sekziya* headSection = sectionAt(head);
    const TRec_Zadan_DSP* z5 = taskRecord(5);
    // The run starts only with no train coming in direction 1 on 108 to 110, section 111 free, no
    // task in record 5 and a free track to return by. Checking the return track first keeps the
    // locomotive from being stranded at 112.
    if (y.f_napr == 0 && headSection->f_nom_put > 0 && !occupiedGoing(108, 1) && !occupiedGoing(109, 1) && !occupiedGoing(110, 1) &&
        isFree(111) && z5 && z5->f_vid == 0 && VichSvobPut(48, 5, 0, 0, 0, 0) != 0 &&
        Poezd.Find_index_sekz(head, 1) >= 0) {
        setGroup(13, 0);
        setGroup(14, headSection->f_nom_put);
        UstSekz(112, SectionRequest::Lock, 0, 0, 1);
        paintLamp(NomLampSvetofor(head, 0, 0), 4);
        // A distance other than 0 makes Step10 pass over this locomotive until the distance is
        // used up.
        y.f_rasst_ostan = VichDlinSekz(VichSledSekz(head, 0));
    }
    if (y.f_sek_gol == 112 && y.f_napr == 0) {
        const TRec_Sekziya* beyond = sectionAt(VichSledSekz(112, 1));
        // A section beyond 112 that is already locked means the return path is set, so a new track
        // isn't chosen on every second of the stop.
        if (beyond && beyond->f_sost != SectionState::Locked && VichSvobPut(48, 5, 0, 0, 0, 0) != 0) {
            const uint8_t t = VichSvobPut(48, 5, 0, 0, 0, 0);
            setGroup(14, t);
            if (uint16_t ts = Konv_Put_Sekz(48, t)) UstSekz(ts, SectionRequest::Lock, 1, 0, 1);
        }
    }
    if (y.f_sek_gol == 112 && y.f_napr == 0 && y.f_stoyanka > 120) {
        const TRec_Poezd* was = &y;
        const uint16_t number = y.f_nomer;
        const uint8_t kind = y.f_vid;
        // After more than 120 at 112 the locomotive is turned. The new delay and distance go to
        // the record found afterwards, as the turn may have replaced it.
        Razvorot(y, 0);
        if (TRec_Poezd* p = findAgain(was, number, kind)) {
            p->f_zaderjka = static_cast<uint8_t>(180 + R(60));
            p->f_rasst_ostan = 15000;
        }
    }
}

void Overtake86(TRec_Poezd& y) {
    const uint16_t head = y.f_sek_gol;
    if (y.f_napr == 0 && isFree(202) && Poezd.Find_index_sekz(head, 1) >= 0) {
        // The section is not null here, because Step10 has checked it before the call.
        setGroup(17, sectionAt(head)->f_nom_put);
        paintLamp(NomLampSvetofor(head, 1, 0), 4);
        y.f_rasst_ostan = clampStopDistance(uint32_t(y.f_rasst_gol) + 1500);
    }
    if (y.f_sek_gol == 202 && y.f_napr == 0) {
        paintLamp(NomLampSvetofor(VichSledSekz(202, 1), 1, 0), 0);
        // The way back is always over track 1 of station 86, so the turn waits until that track is
        // free.
        if (y.f_stoyanka > 120 && isFree(Konv_Put_Sekz(86, 1))) {
            const TRec_Poezd* was = &y;
            const uint16_t number = y.f_nomer;
            const uint8_t kind = y.f_vid;
            Razvorot(y, 0);
            if (TRec_Poezd* p = findAgain(was, number, kind)) {
                p->f_zaderjka = static_cast<uint8_t>(180 + R(60));
                p->f_rasst_ostan = 15000;
            }
            setGroup(17, 1);
        }
    }
}

void Step10() {
    for (int i = 0; i < Poezd.Count(); ++i) {
        TRec_Poezd* y = Poezd.RecordList::GetItem(i);
        // Only a standing locomotive qualifies, with head and tail in one section, stopped for
        // more than 10 and with no distance left to run. The phase test limits the work to once a
        // second for each.
        if (!y || !inPhase(*y) || y->f_vid != Kody_Vid_Poezd::Shunting || y->f_tip_lok1 != 2 ||
            y->f_sek_gol != y->f_sek_hv || y->f_skorost != 0 || y->f_stoyanka <= 10 || y->f_rasst_ostan != 0)
            continue;
        const TRec_Sekziya* headSection = sectionAt(y->f_sek_gol);
        if (!headSection) continue;
        if (headSection->f_kod_stanz == 48) Overtake48(*y);
        else if (headSection->f_kod_stanz == 86) Overtake86(*y);
    }
}

}  // namespace

void Avto_DSP() {
    if (Var_Dannyh != 1) return;
    // A false result means that record 12 is waiting for 310 or 313, and the signal of 312 is then
    // left alone for this tenth.
    if (Step1()) Step2();
    Step3();
    Step4();
    Step5();
    Step6();
    Step7();
    Step8();
    Step9();
    Step10();
}

}  // namespace dnc
