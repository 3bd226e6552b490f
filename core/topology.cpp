#include "core/topology.h"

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

bool sekzNol(uint16_t s, const char* imya) {
    if (s != 0) return false;
    InternalError(std::string("п/п ") + imya + " - секция №0");
    return true;
}

// A group position; an index outside the array reads as "not set".
uint8_t polGr(unsigned n) { return n < Pol_Gr_Str.size() ? Pol_Gr_Str[n] : 0; }

const TRec_Data_Spar_Gr_Str* sparGr(uint8_t kod, uint8_t napr) {
    for (const TRec_Data_Spar_Gr_Str& g : Spar_Gr_Str)
        if (g.f_napr == napr && g.f_kod_stanz == kod) return &g;
    return nullptr;
}

bool strelkaMinus(uint16_t f) {
    const TRec_Strelka* t = Strelka.GetItem(f);
    return t && t->f_pol != 0;
}

}  // namespace

namespace {

// Which station track holds each section, as putPoSekz finds it (the first track of the main
// list, then of the second list). Every next-section lookup asks it, so it is kept as a table,
// built again when a layout is loaded or its track lists grow.
struct TrackIndex {
    uint32_t generation = 0;
    size_t key = SIZE_MAX;
    std::vector<uint8_t> found, kod, put;
};
TrackIndex g_track_index;
uint32_t g_layout_generation = 1;

// What a growing layout changes: the lists' lengths, and the track list of the station added
// last (tracks are appended to the newest station while a layout is built).
size_t trackKey() {
    auto last = [](const TStanz& spisok) -> size_t {
        const int n = spisok.Count();
        const TRec_Stanz* st = n > 1 ? spisok.GetItem(n - 1) : nullptr;
        return st ? st->f_puti.size() + 1 : 0;
    };
    size_t k = static_cast<size_t>(Stanz.Count()) * 1000003u + last(Stanz);
    k = k * 31 + static_cast<size_t>(Sekziya.Count());
    if (Stanz2) k = (k * 31 + static_cast<size_t>(Stanz2->Count())) * 1000003u + last(*Stanz2) + 7;
    return k;
}

const TrackIndex& trackIndex() {
    const size_t key = trackKey();
    TrackIndex& t = g_track_index;
    if (t.generation == g_layout_generation && t.key == key) return t;
    t.generation = g_layout_generation;
    t.key = key;
    t.found.clear();
    t.kod.clear();
    t.put.clear();
    auto fill = [&](const TStanz& spisok) {
        for (int i = 1; i < spisok.Count(); ++i) {
            const TRec_Stanz* st = spisok.GetItem(i);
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

uint8_t VichStanzPutPoSekz(uint16_t s, uint8_t rejim) {
    const TrackIndex& t = trackIndex();
    if (s >= t.found.size() || !t.found[s]) return 0;
    return rejim == 1 ? t.kod[s] : t.put[s];
}

uint16_t VichSledSekz(uint16_t s, uint8_t d) {
    if (sekzNol(s, "VichSledSekz")) return 0;
    d = d != 0 ? 1 : 0;
    const TRec_Sekziya& sk = Sekziya.Rec(s);
    uint16_t r = 0;
    if (!Spar_Gr_Str.empty()) {
        const uint8_t kod = VichStanzPutPoSekz(s, 1);
        const TRec_Data_Spar_Gr_Str* g = kod != 0 ? sparGr(kod, d) : nullptr;
        if (g) {
            const uint8_t A = polGr(g->f_gr1), B = polGr(g->f_gr2);
            if (A == 0 || B == 0) {
                r = A != 0 ? g->f_sekz1 : g->f_sekz2;
            } else {
                const uint8_t t = VichStanzPutPoSekz(s, 0);
                r = t == A ? g->f_sekz1 : t == B ? g->f_sekz2 : 0;
            }
        }
    }
    if (Var_Dannyh == 1 && d == 1) {
        if (s == 310) {
            switch (polGr(7)) {
                case 1: r = 314; break;
                case 3: r = 311; break;
                case 4: r = 317; break;
                default: break;
            }
        } else if (((s >= 304 && s <= 308) || s == 315 || s == 316) && polGr(6) == 0) {
            r = 310;
        }
    }
    if (r != 0) return r;
    const SectionDirection& n = sk.f_po_napr[d];
    const uint16_t f = n.f_str;
    if (f == 0) return n.f_sl_sekz_pr;
    if (f >= 100 && f <= 199) {
        const unsigned gr = f - 100u;
        const uint8_t put = polGr(gr);
        const uint8_t kod = n.f_sl_sekz_pr != 0 ? VichStanzPutPoSekz(n.f_sl_sekz_pr, 1) : 0;
        // A group that is not set names no track: one report, not the lookup's as well.
        if (kod != 0 && put != 0) r = Konv_Put_Sekz(kod, put);
        if (r == 0) InternalError("Неверное положение группы стрелкок №" + std::to_string(gr));
        return r;
    }
    if (f >= 200 && f <= 299) return polGr(f - 200u) != 0 ? n.f_sl_sekz_nab : n.f_sl_sekz_pr;
    return strelkaMinus(f) ? n.f_sl_sekz_nab : n.f_sl_sekz_pr;
}

uint16_t VichDlinSekz(uint16_t s) {
    if (sekzNol(s, "VichDlinSekz")) return 0;
    const TRec_Sekziya& sk = Sekziya.Rec(s);
    uint16_t l = sk.f_dlina_pr;
    if (sk.f_dlina_nab != 0) {
        uint16_t f = sk.f_po_napr[0].f_str;
        if (f < 1 || f > 99) f = sk.f_po_napr[1].f_str;
        if (f >= 1 && f <= 99 && strelkaMinus(f)) l = sk.f_dlina_nab;
    }
    if (l == 0) {
        DataError(CaptionError, "В data.dat у секции " + HexSection(s) + "h длина равна нулю");
    }
    return l;
}

uint16_t NomLampSvetofor(uint16_t s, uint8_t k, uint8_t d) {
    if (sekzNol(s, "NomLampSvetofor")) return 0;
    d = d != 0 ? 1 : 0;
    const TRec_Sekziya& sk = Sekziya.Rec(s);
    uint16_t L = sk.f_po_napr[d].f_lamp_svet;
    if (sk.f_nom_put != 0) {
        if (const TRec_Data_Spar_Gr_Str* g = sparGr(sk.f_kod_stanz, d)) {
            const uint8_t A = polGr(g->f_gr1), B = polGr(g->f_gr2);
            if (sk.f_nom_put == A) L = g->f_lamp1;
            else if (sk.f_nom_put == B) L = g->f_lamp2;
            // A track no group serves still faces the exit its next section leads to.
            else if (L == 0) L = A != 0 && B == 0 ? g->f_lamp1 : g->f_lamp2;
        }
    }
    if (Var_Dannyh == 1 && k == 0 && (L == 281 || L == 283 || L == 338 || L == 340)) L = 0;
    return L;
}

uint8_t VichZvetLampSvetofor(uint16_t s, uint8_t k, uint8_t d) {
    if (sekzNol(s, "VichZvetLampSvetofor")) return 0;
    d = d != 0 ? 1 : 0;
    const uint16_t L = NomLampSvetofor(s, k, d);
    if (L == 0) return 0;
    const uint8_t z = Lamp.Rec(L).f_zvet;
    const bool otkryt = k == 0 ? z == 3 : (z == 2 || z == 4);
    if (!otkryt) return 0;
    const uint16_t dalee = VichSledSekz(s, d);
    if (dalee == 0) return 0;
    return VichSledSekz(dalee, static_cast<uint8_t>(1 - d)) == s ? 1 : 0;
}

uint16_t VichSkor(uint16_t s, uint8_t vid) {
    if (sekzNol(s, "VichSkor")) return 0;
    const TRec_Sekziya& sk = Sekziya.Rec(s);
    const uint8_t pr = (vid == 1 || vid == 5 || vid == 6) ? sk.f_skor_pr_gruz : sk.f_skor_pr;
    const uint8_t nab = sk.f_skor_nab;
    const uint16_t f0 = sk.f_po_napr[0].f_str, f1 = sk.f_po_napr[1].f_str;
    auto dms = [](uint8_t kmh) { return static_cast<uint16_t>(std::nearbyint(kmh / 3.6 * 10.0)); };
    // A group no route has set yet leads nowhere; asking it would report an internal error for
    // what is only a look-ahead over sections the train has no route to yet.
    auto otvod = [&](uint8_t napr) {
        const uint16_t f = sk.f_po_napr[napr].f_str;
        if (f >= 100 && f <= 199 && polGr(f - 100u) == 0) return false;
        return VichSledSekz(s, napr) != sk.f_po_napr[napr].f_sl_sekz_pr;
    };
    if (f0 == 0 && f1 == 0) return dms(pr);
    if (f0 <= 99 && f1 <= 99) return dms(strelkaMinus(f0 != 0 ? f0 : f1) ? nab : pr);
    if (f0 >= 1 && f0 <= 99) return dms(nab);
    if (f0 >= 100 && otvod(0)) return dms(nab);
    if (f1 == 0) return dms(pr);
    if (f1 <= 99) return dms(nab);
    return dms(otvod(1) ? nab : pr);
}

}  // namespace dnc
