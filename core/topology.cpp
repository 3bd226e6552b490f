#include "core/topology.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/errors.h"
#include "core/layout.h"
#include "platform/messages.h"

namespace dnc {

namespace {

bool sectionZero(uint16_t s, const char* name) {
    if (s != 0) return false;
    InternalError(std::string("п/п ") + name + " - секция №0");
    return true;
}

// A group position; an index outside the array reads as "not set".
uint8_t polGr(unsigned n) { return n < Pol_Gr_Str.size() ? Pol_Gr_Str[n] : 0; }

const TRec_Data_Spar_Gr_Str* sparGr(uint8_t stationCode, uint8_t direction) {
    for (const TRec_Data_Spar_Gr_Str& g : Spar_Gr_Str)
        if (g.f_napr == direction && g.f_kod_stanz == stationCode) return &g;
    return nullptr;
}

bool switchReversed(uint16_t f) {
    const TRec_Strelka* t = Strelka.GetItem(f);
    return t && t->f_pol != 0;
}

}  // namespace

namespace {

// What a growing layout changes: the lists' lengths, and the track list of the station added
// last (tracks are appended to the newest station while a layout is built). Every lookup checks
// it, so it is read straight from the lists.
struct TrackKey {
    size_t stations = 0, last_tracks = 0, sections = 0, stations2 = 0, last_tracks2 = 0;
    bool second = false;
    bool operator==(const TrackKey&) const = default;
};

TrackKey trackKey() {
    auto last = [](const TStanz& list) -> size_t {
        const auto& v = list.items;
        return v.size() > 1 && v.back() ? v.back()->f_puti.size() + 1 : 0;
    };
    TrackKey k;
    k.stations = Stanz.items.size();
    k.last_tracks = last(Stanz);
    k.sections = Sekziya.items.size();
    if (Stanz2) {
        k.second = true;
        k.stations2 = Stanz2->items.size();
        k.last_tracks2 = last(*Stanz2);
    }
    return k;
}

// Which station track holds each section, as putPoSekz finds it (the first track of the main
// list, then of the second list). Every next-section lookup asks it, so it is kept as a table,
// built again when a layout is loaded or its track lists grow.
struct TrackIndex {
    uint32_t generation = 0;
    TrackKey key;
    std::vector<uint8_t> found, kod, put;
};
TrackIndex g_track_index;

// Section limits in dm/s for every km/h a record can hold: the look-ahead asks them for every
// section it crosses.
const std::array<uint16_t, 256> kDmsOfKmh = [] {
    std::array<uint16_t, 256> t{};
    for (size_t k = 0; k < t.size(); ++k) t[k] = static_cast<uint16_t>(std::nearbyint(static_cast<double>(k) / 3.6 * 10.0));
    return t;
}();
uint32_t g_layout_generation = 1;

const TrackIndex& trackIndex() {
    const TrackKey key = trackKey();
    TrackIndex& t = g_track_index;
    if (t.generation == g_layout_generation && t.key == key) return t;
    t.generation = g_layout_generation;
    t.key = key;
    t.found.clear();
    t.kod.clear();
    t.put.clear();
    auto fill = [&](const TStanz& list) {
        for (int i = 1; i < list.Count(); ++i) {
            const TRec_Stanz* st = list.GetItem(i);
            if (!st) continue;
            for (const TRec_Data_Put& p : st->f_puti) {
                if (p.f_vid == 6) continue;
                if (p.f_sekz >= t.found.size()) {
                    t.found.resize(p.f_sekz + 1u, 0);
                    t.kod.resize(p.f_sekz + 1u, 0);
                    t.put.resize(p.f_sekz + 1u, 0);
                }
                if (t.found[p.f_sekz]) continue;  // the first track found holds it
                t.found[p.f_sekz] = 1;
                t.kod[p.f_sekz] = st->f_kod;
                t.put[p.f_sekz] = p.f_nom_put;
            }
        }
    };
    fill(Stanz);
    if (Stanz2) fill(*Stanz2);
    return t;
}

}  // namespace

void ForgetTrackIndex() { ++g_layout_generation; }

StationTrack StationTrackOfSection(uint16_t section) {
    const TrackIndex& t = trackIndex();
    if (section >= t.found.size() || !t.found[section]) return {};
    return {t.kod[section], t.put[section]};
}

uint8_t VichStanzPutPoSekz(uint16_t section, uint8_t mode) {
    const StationTrack st = StationTrackOfSection(section);
    return mode == 1 ? st.station : st.track;
}

uint16_t VichSledSekz(uint16_t section, uint8_t direction) {
    if (sectionZero(section, "VichSledSekz")) return 0;
    direction = direction != 0 ? 1 : 0;
    const TRec_Sekziya& rec = Sekziya.Rec(section);
    uint16_t r = 0;
    if (!Spar_Gr_Str.empty()) {
        const uint8_t stationCode = VichStanzPutPoSekz(section, 1);
        const TRec_Data_Spar_Gr_Str* g = stationCode != 0 ? sparGr(stationCode, direction) : nullptr;
        if (g) {
            const uint8_t A = polGr(g->f_gr1), B = polGr(g->f_gr2);
            if (A == 0 || B == 0) {
                r = A != 0 ? g->f_sekz1 : g->f_sekz2;
            } else {
                const uint8_t t = VichStanzPutPoSekz(section, 0);
                r = t == A ? g->f_sekz1 : t == B ? g->f_sekz2 : 0;
            }
        }
    }
    if (Var_Dannyh == 1 && direction == 1) {
        if (section == 310) {
            switch (polGr(7)) {
                case 1: r = 314; break;
                case 3: r = 311; break;
                case 4: r = 317; break;
                default: break;
            }
        } else if (((section >= 304 && section <= 308) || section == 315 || section == 316) && polGr(6) == 0) {
            r = 310;
        }
    }
    if (r != 0) return r;
    const SectionDirection& n = rec.f_po_napr[direction];
    const uint16_t f = n.f_str;
    if (f == 0) return n.f_sl_sekz_pr;
    if (f >= 100 && f <= 199) {
        const unsigned gr = f - 100u;
        const uint8_t put = polGr(gr);
        const uint8_t stationCode = n.f_sl_sekz_pr != 0 ? VichStanzPutPoSekz(n.f_sl_sekz_pr, 1) : 0;
        // A group that is not set names no track: one report, not the lookup's as well.
        if (stationCode != 0 && put != 0) r = Konv_Put_Sekz(stationCode, put);
        if (r == 0) InternalError("Неверное положение группы стрелкок №" + std::to_string(gr));
        return r;
    }
    if (f >= 200 && f <= 299) return polGr(f - 200u) != 0 ? n.f_sl_sekz_nab : n.f_sl_sekz_pr;
    return switchReversed(f) ? n.f_sl_sekz_nab : n.f_sl_sekz_pr;
}

uint16_t VichDlinSekz(uint16_t section) {
    if (sectionZero(section, "VichDlinSekz")) return 0;
    const TRec_Sekziya& rec = Sekziya.Rec(section);
    uint16_t l = rec.f_dlina_pr;
    if (rec.f_dlina_nab != 0) {
        uint16_t f = rec.f_po_napr[0].f_str;
        if (f < 1 || f > 99) f = rec.f_po_napr[1].f_str;
        if (f >= 1 && f <= 99 && switchReversed(f)) l = rec.f_dlina_nab;
    }
    if (l == 0) {
        DataError(CaptionError, "В data.dat у секции " + HexSection(section) + "h длина равна нулю");
    }
    return l;
}

uint16_t NomLampSvetofor(uint16_t section, uint8_t moveKind, uint8_t direction) {
    if (sectionZero(section, "NomLampSvetofor")) return 0;
    direction = direction != 0 ? 1 : 0;
    const TRec_Sekziya& rec = Sekziya.Rec(section);
    uint16_t L = rec.f_po_napr[direction].f_lamp_svet;
    if (rec.f_nom_put != 0) {
        if (const TRec_Data_Spar_Gr_Str* g = sparGr(rec.f_kod_stanz, direction)) {
            const uint8_t A = polGr(g->f_gr1), B = polGr(g->f_gr2);
            if (rec.f_nom_put == A) L = g->f_lamp1;
            else if (rec.f_nom_put == B) L = g->f_lamp2;
            // A track no group serves still faces the exit its next section leads to.
            else if (L == 0) L = A != 0 && B == 0 ? g->f_lamp1 : g->f_lamp2;
        }
    }
    if (Var_Dannyh == 1 && moveKind == 0 && (L == 281 || L == 283 || L == 338 || L == 340)) L = 0;
    return L;
}

uint8_t VichZvetLampSvetofor(uint16_t section, uint8_t moveKind, uint8_t direction) {
    if (sectionZero(section, "VichZvetLampSvetofor")) return 0;
    direction = direction != 0 ? 1 : 0;
    const uint16_t L = NomLampSvetofor(section, moveKind, direction);
    if (L == 0) return 0;
    const uint8_t z = Lamp.Rec(L).f_zvet;
    const bool open = moveKind == 0 ? z == 3 : (z == 2 || z == 4);
    if (!open) return 0;
    const uint16_t next = VichSledSekz(section, direction);
    if (next == 0) return 0;
    return VichSledSekz(next, static_cast<uint8_t>(1 - direction)) == section ? 1 : 0;
}

uint16_t VichSkor(uint16_t section, uint8_t trainKind) {
    if (sectionZero(section, "VichSkor")) return 0;
    const TRec_Sekziya& rec = Sekziya.Rec(section);
    const uint8_t pr = (trainKind == 1 || trainKind == 5 || trainKind == 6) ? rec.f_skor_pr_gruz : rec.f_skor_pr;
    const uint8_t nab = rec.f_skor_nab;
    const uint16_t f0 = rec.f_po_napr[0].f_str, f1 = rec.f_po_napr[1].f_str;
    auto toDms = [](uint8_t kmPerHour) { return kDmsOfKmh[kmPerHour]; };
    // A group no route has set yet leads nowhere; asking it would report an internal error for
    // what is only a look-ahead over sections the train has no route to yet.
    auto branch = [&](uint8_t napr) {
        const uint16_t f = rec.f_po_napr[napr].f_str;
        if (f >= 100 && f <= 199 && polGr(f - 100u) == 0) return false;
        return VichSledSekz(section, napr) != rec.f_po_napr[napr].f_sl_sekz_pr;
    };
    if (f0 == 0 && f1 == 0) return toDms(pr);
    if (f0 <= 99 && f1 <= 99) return toDms(switchReversed(f0 != 0 ? f0 : f1) ? nab : pr);
    if (f0 >= 1 && f0 <= 99) return toDms(nab);
    if (f0 >= 100 && branch(0)) return toDms(nab);
    if (f1 == 0) return toDms(pr);
    if (f1 <= 99) return toDms(nab);
    return toDms(branch(1) ? nab : pr);
}

}  // namespace dnc
