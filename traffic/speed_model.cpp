/*
 * Drives each train for one simulated second at a time. DecideSpeed foresees where the train will
 * be once its acceleration has faded out, walks the track ahead from there for trains, closed
 * signals and lower limits, and turns the result into a required speed, an acceleration and a new
 * speed. The walks share Trains_By_Section, which between its build and its end remembers who
 * stands where and which section follows which. Braking distances come from running the same
 * controller that later moves the train, so forecast and motion agree. Distances are tenths of a
 * metre and speeds tenths of a metre per second.
 */
#include "traffic/speed_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/layout.h"
#include "core/topology.h"
#include "platform/system.h"

namespace dnc {

namespace {

// A signal walk over a loop of track that holds no signal would never end.
constexpr int kMaxAspectWalk = 100;
// Braking or accelerating from any speed a 16-bit field holds ends long before this.
constexpr int kMaxControllerSeconds = 20000;

// Kinds outside this set, 5 among them, are walked by the shunting rules in VichSvetoforVperedi.
bool isTrainKind(uint8_t v) { return (v >= 1 && v <= 4) || v == 6; }
bool isShunting(const TRec_Poezd& p) { return p.f_vid == Kody_Vid_Poezd::Shunting; }

// A ramp step or a limit of 0 (a restored record can hold one) would stall the controller.
int32_t atLeastOne(uint8_t v) { return v == 0 ? 1 : v; }

// The change of speed in one second under acceleration a: round(|a| / 10 + 0.01).
int32_t speedStep(int32_t a) { return (std::abs(a) + 5) / 10; }
// round(a / 10 + 0.01) of a signed acceleration; the 0.01 leaves no exact half.
int32_t roundTenth(int32_t a) { return static_cast<int32_t>(std::lround(a / 10.0 + 0.01)); }

const TRec_Sekziya& section(uint16_t s) { return Sekziya.Rec(s); }

// A place where the aspect walk has to judge the way on: a signal for move kind 0 in this
// direction, or a section with f_nom_per set, which needs no signal.
bool isStopPoint(uint16_t s, uint8_t direction) {
    return NomLampSvetofor(s, 0, direction) != 0 || section(s).f_nom_per != 0;
}

// VichZvetLampSvetofor == 1 for the section's lamp L, already found: the way on is asked
// through the walk's memory of next sections.
bool lampLeadsOn(uint16_t s, uint16_t L, uint8_t move_kind, uint8_t direction) {
    direction = direction != 0 ? 1 : 0;
    const uint8_t z = Lamp.Rec(L).f_zvet;
    // Move kind 0 accepts lamp value 3 alone; other move kinds accept 2 or 4. The same lamp can
    // therefore be open for one kind of move and closed for the other.
    const bool open = move_kind == 0 ? z == 3 : (z == 2 || z == 4);
    if (!open) return false;
    const uint16_t next = NextSectionOfMove(s, direction);
    // An open lamp is not enough. The next section must also lead back to s, so a way joined from
    // one side only counts as closed.
    return next != 0 && NextSectionOfMove(next, static_cast<uint8_t>(1 - direction)) == s;
}

// A signal on the section that is not open for the move kind and leading on from it.
bool closedSignal(uint16_t s, uint8_t move_kind, uint8_t direction) {
    const uint16_t L = NomLampSvetofor(s, move_kind, direction);
    return L != 0 && !lampLeadsOn(s, L, move_kind, direction);
}

int32_t margin(const TRec_Poezd& p, int32_t v) { return VichZapasSkor(p, v); }
// The speed to steer for under a limit v. The floor at 0 keeps a margin larger than the limit from
// giving a negative speed.
int32_t belowMargin(const TRec_Poezd& p, int32_t v) { return std::max(0, v - margin(p, v)); }

}  // namespace

// Trains get the number of open stop points ahead, 0 to 2, and other kinds get 3 for a clear way
// or 0. DecideSpeed relies on 1 meaning that the next stop point is open and the one after it is
// not.
int32_t VichSvetoforVperedi(const TRec_Poezd& p, uint16_t S) {
    const uint8_t d = p.f_napr;
    if (!isTrainKind(p.f_vid)) {
        if (const uint16_t L = NomLampSvetofor(S, 1, d); L != 0) return lampLeadsOn(S, L, 1, d) ? 3 : 0;
        const uint16_t n = NextSectionOfMove(S, d);
        return (n == 0 || section(n).f_nom_per != 0) ? 0 : 3;
    }
    int32_t count = 0;
    int stops = 0;
    uint16_t s = S;
    // When the walk runs out of steps, the stop points counted so far are the answer.
    for (int walked = 0; walked < kMaxAspectWalk; ++walked) {
        if (!isStopPoint(s, d)) {
            s = NextSectionOfMove(s, d);
            if (s == 0 || section(s).f_sost == SectionState::Occupied) return count;
            continue;
        }
        if (const uint16_t L = NomLampSvetofor(s, 0, d); L != 0) {
            if (!lampLeadsOn(s, L, 0, d)) return count;
            ++count;
            if (++stops == 2) return count;
            s = NextSectionOfMove(s, d);
            if (s == 0) return count;
        } else {
            // Without a signal the section beyond must be Free. This is stricter than the plain
            // sections above, where only Occupied ends the walk.
            const uint16_t n = NextSectionOfMove(s, d);
            if (n == 0 || section(n).f_sost != SectionState::Free) return count;
            ++count;
            if (++stops == 2) return count;
            s = n;
        }
    }
    return count;
}

// Any mode is recorded, but only mode 2 sets new limits, and only for kinds 1 to 6. Otherwise the
// old ones stay.
void UstDinamikuPoezda(TRec_Poezd& p, uint8_t mode) {
    p.f_rejim_din = mode;
    if (mode != 2) return;
    const uint16_t w = p.f_ves;
    switch (p.f_vid) {
        // Heavier trains get a lower top acceleration, and from 2000 upwards also a slower ramp.
        // The top values are stored in tens of the acceleration unit, while the ramp steps are in
        // single units.
        case 1: case 5: case 6:
            if (w <= 1500) p.f_max_usk = static_cast<uint8_t>(3 + platform::R(2));
            else if (w <= 3000) p.f_max_usk = static_cast<uint8_t>(2 + platform::R(2));
            else if (w <= 4000) p.f_max_usk = 2;
            else p.f_max_usk = 1;
            p.f_max_torm = 2;
            p.f_shag_usk = w < 2000 ? 2 : 1;
            p.f_shag_torm = 2;
            break;
        // The same bands at lower weights: at 1800 this kind is held to 2, while kind 1 can still
        // draw more.
        case 2:
            if (w <= 700) p.f_max_usk = static_cast<uint8_t>(3 + platform::R(2));
            else if (w <= 1500) p.f_max_usk = static_cast<uint8_t>(2 + platform::R(2));
            else if (w <= 2000) p.f_max_usk = 2;
            else p.f_max_usk = 1;
            p.f_max_torm = 2;
            p.f_shag_usk = w < 1000 ? 2 : 1;
            p.f_shag_torm = 2;
            break;
        case 3: case 4:
            p.f_max_usk = static_cast<uint8_t>(3 + platform::R(2));
            p.f_max_torm = 2;
            p.f_shag_usk = 2;
            p.f_shag_torm = 2;
            break;
        default:
            break;
    }
}

uint16_t VichZapasSkor(const TRec_Poezd& p, int32_t v) {
    if (v == 0 || p.f_rejim_din >= 3) return 0;
    // The margin grows with speed between a fifth of f_zapas_skor and the whole of it, reached at
    // 212.5. With f_zapas_skor 10 and v 167 the factor is 0.818, so the margin is 8 and the train
    // aims for 159. The small addend lifts exact halves, which nearbyint would otherwise round to
    // even.
    const double k = std::clamp(v / 250.0 + 0.15, 0.2, 1.0);
    return static_cast<uint16_t>(std::nearbyint(p.f_zapas_skor * k + 0.0001));
}

// The speed reached if the acceleration is released from now on, one ramp step a second. From 100
// with acceleration 10 and step 2 it passes 8, 6, 4, 2 and 0, which add 1, 1, 0, 0 and 0, giving
// 102.
int32_t PrognozSkor(const TRec_Poezd& p, int32_t v, int32_t a) {
    if (a > 0) {
        const int32_t step = atLeastOne(p.f_shag_usk);
        do {
            a -= step;
            v += roundTenth(a);
        } while (a > 0);
    } else if (a < 0) {
        const int32_t step = atLeastOne(p.f_shag_torm);
        do {
            a += step;
            v -= speedStep(a);
        } while (a < 0);
        v = std::max(v, 0);
    }
    return v;
}

// One second of the controller: returns the next acceleration. It compares the foreseen speed with
// the target, not the present one, so the ramp is released early enough to arrive without
// overshoot. At speed 100 with acceleration 10, step 2 and target 102 the forecast is already 102,
// so the answer is 8.
int32_t VichUskTorm(const TRec_Poezd& p, int32_t v, int32_t vt, int32_t a) {
    const int32_t accel_step = atLeastOne(p.f_shag_usk), brake_step = atLeastOne(p.f_shag_torm);
    const int32_t pr = PrognozSkor(p, v, a);
    const int32_t U = std::min(a + accel_step, 10 * atLeastOne(p.f_max_usk));
    const int32_t D = std::max(a - brake_step, -10 * atLeastOne(p.f_max_torm));
    int32_t r;
    // From rest of the ramp, a forecast equal to the target changes nothing. While braking to a
    // stop the force keeps building up to its limit, since a target of 0 needs no gentle release.
    if (a == 0) r = pr == vt ? 0 : pr < vt ? U : D;
    else if (a > 0) r = pr < vt ? U : std::max(a - accel_step, 0);
    else r = (vt == 0 || pr > vt) ? D : std::min(a + brake_step, 0);
    // Callers store the result in a signed 8-bit field, and a top value of 13 or more would
    // already overflow it.
    return std::clamp<int32_t>(r, INT8_MIN, INT8_MAX);
}

namespace {

int32_t brakingRun(const TRec_Poezd& p, int32_t vs, int32_t vt, int32_t mode);

// The braking run depends on nothing but these; the look-ahead asks it again and again with the
// same ones (every limit ahead, every second), so the last answers are kept.
struct BrakingQuestion {
    // Everything brakingRun and VichUskTorm read from the train must be here. A field used there
    // but missing here would let one train receive another's answer.
    int32_t vs = 0, vt = 0, mode = 0;
    int8_t a = 0;
    uint8_t accel_step = 0, brake_step = 0, max_accel = 0, max_brake = 0;
    bool operator==(const BrakingQuestion&) const = default;
};
struct BrakingAnswer {
    BrakingQuestion q;
    int32_t result = 0;
    bool known = false;
};
// Each question has one slot, and a different question falling on the same slot replaces it. This
// costs a new run but never a wrong answer, because the whole question is compared before a result
// is used.
std::array<BrakingAnswer, 1024> g_braking;

}  // namespace

// Mode 0 gives the distance needed to brake from vs to vt, and mode 1 the speed at which that
// braking ends. Both give 0 when vt is not below vs, so in mode 1 a 0 can also mean that no
// braking was needed.
int32_t VichTormPut(const TRec_Poezd& p, int32_t vs, int32_t vt, int32_t mode) {
    if (vt >= vs) return 0;
    // A positive acceleration is entered as 0, just as brakingRun starts from 0 in that case, so
    // such trains share an answer.
    const BrakingQuestion q{vs, vt, mode, p.f_usk_torm < 0 ? p.f_usk_torm : int8_t(0),
                            p.f_shag_usk, p.f_shag_torm, p.f_max_usk, p.f_max_torm};
    const uint32_t h = (static_cast<uint32_t>(vs) * 2654435761u) ^ (static_cast<uint32_t>(vt) * 40503u) ^
                       (static_cast<uint32_t>(static_cast<uint8_t>(q.a)) << 3) ^ static_cast<uint32_t>(mode) ^
                       (static_cast<uint32_t>(q.accel_step ^ (q.brake_step << 2) ^ (q.max_accel << 4) ^ (q.max_brake << 6)) << 11);
    BrakingAnswer& slot = g_braking[(h ^ (h >> 15)) % g_braking.size()];
    if (slot.known && slot.q == q) return slot.result;
    slot.q = q;
    slot.result = brakingRun(p, vs, vt, mode);
    slot.known = true;
    return slot.result;
}

namespace {

int32_t brakingRun(const TRec_Poezd& p, int32_t vs, int32_t vt, int32_t mode) {
    int32_t a = p.f_usk_torm < 0 ? p.f_usk_torm : 0;
    int32_t v = vs, d = 0;
    // For a target above 0 the run goes on until the brake is released too. From 100 to 95 with
    // brake step 2 and top value 2, the acceleration goes down to -10 and back to 0 in ten
    // seconds, and the distance is 970.
    for (int n = 0; (v > vt || (vt > 0 && a < 0)) && n < kMaxControllerSeconds; ++n) {
        a = VichUskTorm(p, v, vt, a);
        v -= speedStep(a);
        d += v;
    }
    if (mode == 1) return v;
    // Whole-number steps can end the run below the target. The second run gives back one unit of
    // speed in seconds that lose more than one, until the shortfall e is used up. DecideSpeed
    // softens its braking in the same way, so the distance fits the real motion.
    if (vt > 0 && v < vt) {
        int32_t e = vt - v;
        v = vs;
        d = 0;
        for (int n = 0; (v > vt || a < 0) && n < kMaxControllerSeconds; ++n) {
            a = VichUskTorm(p, v, vt, a);
            const int32_t s = speedStep(a);
            v -= s;
            if (e > 0 && s > 1) {
                ++v;
                --e;
            }
            d += v;
        }
    }
    return d;
}

}  // namespace

// Weighs one restriction, speed L at distance D, against speed v. The decision is 1 to speed up, 0
// to hold and -1 to brake. It is carried from call to call and only moves towards braking, so the
// caller starts it at 1 and passes the same variables for each restriction.
void ProvOgranichSkor(const TRec_Poezd& p, int32_t v, int32_t L, int32_t D, int32_t ind,
                      int32_t& reason, int32_t& decision, int32_t& target) {
    const int32_t limitBelowMargin = belowMargin(p, L);
    const int32_t b = VichTormPut(p, v, limitBelowMargin, 0);
    int32_t M = p.f_zapas_do_ogr;
    // The extra margin M, in metres, would make a train halt short of its stopping place. It is
    // dropped for a limit of 0 once the stop is nearer than the margin and braking distance
    // together.
    if (p.f_rasst_ostan > 0 && L == 0) {
        if (p.f_rasst_ostan < 10 * M + b || (isShunting(p) && p.f_rasst_ostan > D && ind >= 0))
            M = 0;
    }
    if (v > limitBelowMargin && 10 * M + b >= D) {
        reason = 1;
        decision = -1;
        target = L;
    }
    // Speeding up is pointless when braking would soon follow. In regime 2 at speed 100 the
    // threshold is 4000, the run of 40 seconds at that speed.
    if (decision == 1 && v >= limitBelowMargin && D - b - 10 * M < (4 - p.f_rejim_din) * 20 * v) {
        reason = 2;
        decision = 0;
        target = L;
    }
}

TrainsBySection Trains_By_Section;

// Records that are None, Departed or beyond get an uncounted place, so they enter no bucket.
TrainsBySection::Place TrainsBySection::placeOf(const TRec_Poezd& o) {
    if (o.f_vid == Kody_Vid_Poezd::None || o.f_vid >= Kody_Vid_Poezd::Departed) return {};
    return {o.f_sek_gol, o.f_sek_hv, true};
}

// Takes a snapshot of all places and refills the buckets only if it differs from the last one.
// Call it before a walk that relies on active().
void TrainsBySection::build() {
    const size_t n = static_cast<size_t>(std::max(Sekziya.Count(), 1));
    const size_t count = Poezd.items.size();
    now_.resize(count);
    for (size_t i = 0; i < count; ++i) now_[i] = placeOf(*Poezd.items[i]);
    // Most bodies move no train between one walk and the next: the buckets still hold the list.
    if (buckets_.size() != n || now_ != places_) {
        if (buckets_.size() != n) {
            buckets_.assign(n, {});
            for (int d = 0; d < 2; ++d) {
                next_[d].assign(n, 0);
                next_stamp_[d].assign(n, 0);
            }
            used_.clear();
        }
        // Clearing just the sections in used_ avoids a pass over the whole layout.
        for (uint16_t s : used_) buckets_[s].clear();
        used_.clear();
        for (size_t k = 0; k < count; ++k) {
            if (!now_[k].counted) continue;
            const int32_t i = static_cast<int32_t>(k);
            for (uint16_t s : {now_[k].head, now_[k].tail}) {
                if (s >= n) continue;
                auto& b = buckets_[s];
                if (!b.empty() && b.back() == i) continue;  // head and tail on one section
                if (b.empty()) used_.push_back(s);
                b.push_back(i);  // in list order, as the walk goes
            }
        }
        places_.swap(now_);
    }
    // A new stamp makes all remembered next sections stale at once. A build inside a running walk
    // keeps the stamp and the memory. When the counter wraps, the stored stamps are wiped, because
    // 0 marks an entry never filled.
    if (!active_ && ++stamp_ == 0) {
        for (int d = 0; d < 2; ++d) std::fill(next_stamp_[d].begin(), next_stamp_[d].end(), 0);
        stamp_ = 1;
    }
    active_ = true;
}

// Outside a walk each question goes straight to VichSledSekz. Inside one the first answer is kept,
// so the way on must not change meanwhile. An answer of 0 is not kept and is asked again.
uint16_t TrainsBySection::next(uint16_t s, uint8_t d) {
    d = d != 0 ? 1 : 0;
    if (!active_ || s == 0 || s >= next_[d].size()) return VichSledSekz(s, d);
    if (next_stamp_[d][s] == stamp_) return next_[d][s];
    const uint16_t r = VichSledSekz(s, d);
    if (r != 0) {
        next_[d][s] = r;
        next_stamp_[d][s] = stamp_;
    }
    return r;
}

uint16_t NextSectionOfMove(uint16_t s, uint8_t d) { return Trains_By_Section.next(s, d); }

const std::vector<int32_t>& TrainsBySection::at(uint16_t s) const {
    static const std::vector<int32_t> none;
    return s < buckets_.size() ? buckets_[s] : none;
}

// Keeps the bucket sorted and free of duplicates: the binary searches need the order, and walks
// then meet trains in list order, as a scan of Poezd would.
void TrainsBySection::add(uint16_t s, int32_t i) {
    if (s >= buckets_.size()) return;
    auto& b = buckets_[s];
    auto it = std::lower_bound(b.begin(), b.end(), i);
    if (it == b.end() || *it != i) {
        if (b.empty()) used_.push_back(s);
        b.insert(it, i);
    }
    // Buckets kept from walk to walk empty and fill again: the list of used ones stays short.
    if (used_.size() > 2 * buckets_.size()) {
        std::sort(used_.begin(), used_.end());
        used_.erase(std::unique(used_.begin(), used_.end()), used_.end());
        std::erase_if(used_, [this](uint16_t u) { return buckets_[u].empty(); });
    }
}

void TrainsBySection::remove(uint16_t s, int32_t i) {
    if (s >= buckets_.size()) return;
    auto& b = buckets_[s];
    auto it = std::lower_bound(b.begin(), b.end(), i);
    if (it != b.end() && *it == i) b.erase(it);
}

// Call this after the record has its new head and tail, passing the old ones. A section that still
// holds either end keeps its entry.
void TrainsBySection::moved(int32_t i, uint16_t old_head, uint16_t old_tail) {
    if (!active_) return;
    const TRec_Poezd& p = Poezd.GetItem(i);
    for (uint16_t s : {old_head, old_tail})
        if (s != p.f_sek_gol && s != p.f_sek_hv) remove(s, i);
    add(p.f_sek_gol, i);
    add(p.f_sek_hv, i);
    // The buckets now hold the record where it stands, unless the walk passed places it did not
    // hold: then the next build makes them again.
    const size_t k = static_cast<size_t>(i);
    if (k < places_.size()) {
        if (places_[k] == Place{old_head, old_tail, true}) places_[k] = Place{p.f_sek_gol, p.f_sek_hv, true};
        else places_.clear();
    }
}

namespace {

void considerAhead(const TRec_Poezd& p, const TRec_Poezd& o, int32_t i, uint16_t S, int32_t& length,
                   int32_t& D, int32_t& ind) {
    if (&o == &p || o.f_vid == Kody_Vid_Poezd::None || o.f_vid >= Kody_Vid_Poezd::Departed) return;
    int32_t d = -1;
    // An oncoming train's f_rasst_gol runs towards us, so it is turned round by the section
    // length. With D 5000 to the far end, length 3000 and 1000 left to it, its head is 3000 away.
    if (o.f_sek_gol == S && o.f_napr != p.f_napr) {
        if (length < 0) length = VichDlinSekz(S);
        d = D - (length - o.f_rasst_gol);
    }
    if (o.f_sek_hv == S && o.f_napr == p.f_napr) d = D - o.f_rasst_hv;
    // A negative distance means the other train is already behind our head on this section.
    if (d >= 0 && d < D) {
        D = d;
        ind = i;
    }
}

}  // namespace

// D must be the distance from the train's head to the far end of S. Both branches visit records in
// list order, so the index changes the cost and not the answer.
void PoiskPoezdaVperedi(const TRec_Poezd& p, uint16_t S, int32_t& D, int32_t& ind) {
    int32_t length = -1;  // read only when a record stands on S
    if (Trains_By_Section.active()) {
        for (int32_t i : Trains_By_Section.at(S))
            considerAhead(p, *Poezd.items[static_cast<size_t>(i)], i, S, length, D, ind);
        return;
    }
    for (int32_t i = 0; i < Poezd.Count(); ++i) considerAhead(p, Poezd.GetItem(i), i, S, length, D, ind);
}

// On entry D is what remains of the start section; on return it is the distance to the obstacle,
// with ind the train found or -1. The result is a speed cap for now and a lower limit further on.
void VichRasstDoPrepyat(const TRec_Poezd& p, uint16_t start_section, int32_t& D, int32_t& ind,
                        int32_t& approach_cap, int32_t& limit_speed, int32_t& distance_to_limit) {
    const uint8_t d = p.f_napr;
    const bool shunt = isShunting(p);
    ind = -1;
    uint16_t S = start_section;
    // Sections are at least a metre long, so 3 km are crossed in far fewer steps than this.
    for (int walked = 0; walked < 30000; ++walked) {
        PoiskPoezdaVperedi(p, S, D, ind);
        if (ind >= 0 || D > 30000) break;
        // The next section is looked up only past an open signal: beyond a closed one the
        // switches and groups may not be set.
        if (closedSignal(S, shunt ? 1 : 0, d)) break;
        const uint16_t next = NextSectionOfMove(S, d);
        if (!shunt) {
            // A train must not leave a section with f_nom_per for an occupied one, even without a
            // signal. A shunting move stops before any section with f_nom_per.
            if (section(S).f_nom_per != 0 && next != 0 && section(next).f_sost == SectionState::Occupied) break;
        } else {
            if (next != 0 && section(next).f_nom_per != 0) break;
        }
        if (next == 0) break;
        S = next;
        D += VichDlinSekz(S);
    }
    // The approach comes in steps. At D 2500 the train may run at 56 and must be down to 14 after
    // another 1500; at D 300 it may run at 14 and must stop within 300. A shunting move with a
    // train ahead goes on to 8 for the last 100.
    if (D > 4000) {
        approach_cap = (shunt || VichSvetoforVperedi(p, start_section) == 0) ? 167 : VichSkor(start_section, p.f_vid);
        limit_speed = 56;
        distance_to_limit = D - 4000;
    } else if (D > 1000) {
        approach_cap = 56;
        limit_speed = 14;
        distance_to_limit = D - 1000;
    } else if (shunt && ind >= 0 && D > 100) {
        approach_cap = 14;
        limit_speed = 8;
        distance_to_limit = D - 100;
    } else if (shunt && ind >= 0) {
        approach_cap = 8;
        limit_speed = 0;
        distance_to_limit = D;
    } else {
        approach_cap = 14;
        limit_speed = 0;
        distance_to_limit = D;
    }
}

ObstacleScan ScanFromHead(const TRec_Poezd& p) {
    ObstacleScan s;
    s.distance = p.f_rasst_gol;
    VichRasstDoPrepyat(p, p.f_sek_gol, s.distance, s.train, s.approach_cap, s.target_speed,
                       s.target_distance);
    return s;
}

// Advances the train by one second. Both faults return before the record is touched, so after a
// fault the speed, acceleration and delay are as they were.
SpeedDecision DecideSpeed(TRec_Poezd& p, int32_t approach_cap) {
    SpeedDecision r;
    const uint8_t direction = p.f_napr, back = static_cast<uint8_t>(1 - direction);
    const bool shunt = isShunting(p);

    // The permitted speed under the train, head back to tail.
    uint16_t s = p.f_sek_gol;
    int32_t permitted = VichSkor(s, p.f_vid);
    // The tail must be reached within ten steps back. The bound also ends the walk if head and
    // tail are not joined by the track as it is set.
    for (int steps = 0; s != p.f_sek_hv; ++steps) {
        const uint16_t prev = NextSectionOfMove(s, back);
        if (prev == 0 || steps >= 10) {
            r.fault = SpeedDecision::Fault::TailWalk;
            r.fault_section = s;
            return r;
        }
        s = prev;
        permitted = std::min<int32_t>(permitted, VichSkor(s, p.f_vid));
    }
    permitted = std::min<int32_t>({permitted, p.f_dop_skor, approach_cap});
    r.permitted = permitted;

    // Where the train will be once its acceleration has faded out. Past a buffer stop the
    // foreseen head stays at the end of the last section.
    const int32_t v = p.f_skorost;
    int32_t speed_after_accel = v, distance_while_accel = 0;
    uint16_t lookahead_section = p.f_sek_gol;
    int32_t lookahead_distance = p.f_rasst_gol;
    // Adds up the run while the acceleration fades. At speed 50 with acceleration 10 and step 2
    // the foreseen speed is 52 and the distance 309, including the first second at 50.
    if (p.f_usk_torm > 0) {
        distance_while_accel = speed_after_accel;
        const int32_t step = atLeastOne(p.f_shag_usk);
        bool at_end = false;
        for (int32_t a = p.f_usk_torm; a > 0;) {
            a = std::max(a - step, 0);
            speed_after_accel += speedStep(a);
            distance_while_accel += speed_after_accel;
            lookahead_distance -= speed_after_accel;
            // One second's run can cross several short sections, hence a loop.
            while (lookahead_distance < 0 && !at_end) {
                const uint16_t n = NextSectionOfMove(lookahead_section, direction);
                if (n == 0) {
                    at_end = true;
                    break;
                }
                lookahead_section = n;
                lookahead_distance += VichDlinSekz(n);
            }
            if (at_end) lookahead_distance = 0;
        }
    }

    // The foreseen target: the limits under the train at the foreseen place, the approach cap
    // from there, the permitted speed.
    int32_t target = VichSkor(lookahead_section, p.f_vid);
    {
        // Starts with the part of the section already behind the foreseen head and goes back until
        // the train's length is covered, so a low limit holds until the tail has left it.
        int32_t covered = static_cast<int32_t>(VichDlinSekz(lookahead_section)) - lookahead_distance;
        uint16_t t = lookahead_section;
        for (int steps = 0; covered < p.f_dlina && steps < 64; ++steps) {
            t = NextSectionOfMove(t, back);
            if (t == 0) break;
            target = std::min<int32_t>(target, VichSkor(t, p.f_vid));
            covered += VichDlinSekz(t);
        }
    }
    int32_t D2 = lookahead_distance, ind2 = -1, cap2 = 0, limit_speed = 0, distance_to_limit = 0;
    VichRasstDoPrepyat(p, lookahead_section, D2, ind2, cap2, limit_speed, distance_to_limit);
    target = std::min({target, cap2, permitted});

    // The restrictions ahead.
    int32_t decision = 1, reason = 0;
    ProvOgranichSkor(p, speed_after_accel, limit_speed, distance_to_limit, ind2, reason, decision, target);
    // With just one open stop point ahead, that point is to be passed at no more than 167, since
    // the next one may require a stop.
    if (!shunt && VichSvetoforVperedi(p, lookahead_section) == 1) {
        uint16_t t = lookahead_section;
        int32_t D = lookahead_distance;
        while (!isStopPoint(t, direction)) {
            t = NextSectionOfMove(t, direction);
            if (t == 0) {
                r.fault = SpeedDecision::Fault::Lookahead;
                r.fault_section = lookahead_section;
                return r;
            }
            D += VichDlinSekz(t);
        }
        ProvOgranichSkor(p, speed_after_accel, 167, D, -1, reason, decision, target);
    }
    int32_t D3 = lookahead_distance;
    bool closed_ahead = false;
    {
        uint16_t t = lookahead_section;
        while (D3 <= 20000) {
            if (closedSignal(t, shunt ? 1 : 0, direction)) {
                closed_ahead = true;
                break;
            }
            const uint16_t n = NextSectionOfMove(t, direction);
            if (!shunt && section(t).f_nom_per != 0 && n != 0 && section(n).f_sost == SectionState::Occupied) break;
            if (shunt && n != 0 && section(n).f_nom_per != 0) break;
            if (n == 0) break;
            // The limit of n begins where t ends, so D3 is used before the length of n is added.
            ProvOgranichSkor(p, speed_after_accel, VichSkor(n, p.f_vid), D3, -1, reason, decision,
                             target);
            D3 += VichDlinSekz(n);
            t = n;
        }
    }
    if (p.f_rasst_ostan > 0) {
        // f_rasst_ostan counts from the present head, while the other distances count from the
        // foreseen one, so the run in between is taken off. The value 65535 is a marker and not a
        // distance, and must not be subtracted from.
        const int32_t D = p.f_rasst_ostan == 65535 ? distance_while_accel : p.f_rasst_ostan - distance_while_accel;
        ProvOgranichSkor(p, speed_after_accel, 0, D, -1, reason, decision, target);
    }

    // The aspect from the head.
    r.aspect = VichSvetoforVperedi(p, p.f_sek_gol);

    // The required speed.
    int32_t wanted;
    if (decision == -1) {
        const bool at_stop = p.f_rasst_ostan > 0 && (p.f_rasst_ostan < v || p.f_rasst_ostan == 65535);
        wanted = (target == 0 && at_stop) ? 0 : belowMargin(p, target);
    } else if (decision == 1) {
        // Reasons to stay put although no restriction asks for braking: finishing a stop at very
        // low speed, or not starting from rest towards a closed aspect or without a place to go.
        bool hold = false;
        if (target == 0 && p.f_usk_torm < 0 && v < 10) hold = true;
        if (v == 0) {
            const uint8_t k = p.f_vid;
            if (k >= 1 && k <= 4 && r.aspect == 0) hold = true;
            if (k == 5 && (p.f_rasst_ostan == 0 || (closed_ahead && D3 < 100))) hold = true;
            if (k == 6 && r.aspect == 0 && D3 < 1000) hold = true;
        }
        wanted = hold ? 0 : belowMargin(p, target);
    } else {
        // Holding keeps the present speed, unless the permitted speed less its margin is no higher
        // than the foreseen speed; then that lower value is the goal.
        const int32_t x = belowMargin(p, permitted);
        wanted = x <= speed_after_accel ? x : v;
    }
    wanted = std::clamp<int32_t>(wanted, 0, UINT16_MAX);
    p.f_treb_skor = static_cast<uint16_t>(wanted);

    // Where braking to the required speed would end.
    const int32_t u = VichTormPut(p, v, wanted, 1);

    // The start-up delay runs only while the way is clear and nothing else holds the train.
    const bool report_pending =
        !(p.f_dokl_tip == 0 || (p.f_dokl_tip == 19 && section(p.f_sek_gol).f_nom_put == 0));
    // The delay loses one per call, and the controller stays idle until it is 0. A delay of 3
    // takes three clear calls, and the fourth begins to accelerate.
    if (wanted > 0 && p.f_treb_stoyanka == 0 && v == 0 && p.f_usk_torm == 0 && p.f_podgot == 0 &&
        p.f_zaderjka > 0 && !report_pending) {
        --p.f_zaderjka;
    } else if (p.f_zaderjka == 0) {
        p.f_usk_torm = static_cast<int8_t>(VichUskTorm(p, v, wanted, p.f_usk_torm));
    }

    // The new speed.
    int32_t a = p.f_usk_torm;
    const int32_t st = speedStep(a);
    int32_t nv = v;
    if (a < 0) {
        if (nv > st) {
            nv -= st;
            // Corrects rounding at the end of the ramp. From -15 the step is at least 2, so one
            // unit can be given back when braking would end too low. Nearer the end, the brake is
            // released at once if the wanted speed is reached and the ramp would take one unit
            // more.
            if (wanted > 0 && wanted > u && a <= -15) ++nv;
            else if (wanted > 0 && wanted == nv && nv == u + 1 && a > -15) a = 0;
        } else {
            nv = 0;
            a = 0;
        }
    } else if (a > 0) {
        nv += st;
        // The mirror image for speeding up: one unit less when the ramp would overshoot, or an
        // immediate release on reaching the wanted speed.
        if (wanted > 0 && wanted > nv && wanted < speed_after_accel && a >= 15) --nv;
        else if (wanted > 0 && wanted == nv && speed_after_accel == nv + 1 && a < 15) a = 0;
    }
    p.f_usk_torm = static_cast<int8_t>(a);
    p.f_skorost = static_cast<uint16_t>(std::clamp<int32_t>(nv, 0, UINT16_MAX));
    return r;
}

void SetMarginToLimit(TRec_Poezd& p, int32_t permitted) {
    // A new margin is drawn only for a moving train, when it speeds up without one or runs
    // steadily under a changed permitted speed. In between it stays, so the braking point does not
    // jump from second to second.
    if (p.f_skorost > 0 && ((p.f_zapas_do_ogr == 0 && p.f_usk_torm > 0) ||
                            (p.f_usk_torm == 0 && permitted != p.f_pred_ogr))) {
        const TRec_Sekziya& h = section(p.f_sek_gol);
        const bool slow = p.f_skorost < 19.444;
        if (p.f_dlina >= 9500 && slow && (h.f_nom_put > 0 || h.f_nom_per != 0)) {
            // The spare length of the section in metres, less 4, bounds the draw for long trains.
            // A section of 10000 and a train of 9500 leave 46.
            const double n = std::nearbyint((h.f_dlina_pr - p.f_dlina - 40) / 10.0);
            p.f_zapas_do_ogr =
                static_cast<uint8_t>(platform::R(static_cast<uint32_t>(std::clamp(n, 0.0, 49.0))) + 2);
        } else if (isShunting(p) && slow) {
            p.f_zapas_do_ogr = static_cast<uint8_t>(platform::R(3) + 2);
        } else {
            p.f_zapas_do_ogr = static_cast<uint8_t>(platform::R(46) + 5);
        }
    }
    // Stored on each call, drawn or not, so a change of permitted speed counts only in the call
    // that first sees it.
    p.f_pred_ogr = static_cast<uint16_t>(std::clamp<int32_t>(permitted, 0, UINT16_MAX));
}

}  // namespace dnc
