/*
 * Holds the layout lists as globals and answers lookups on them by linear scan. Station code
 * lookups go through VichStanz, which turns the code into an index and, when that index lies
 * beyond Stanz, searches Stanz2. Track helpers build on it, converting between track numbers and
 * 1-based ordinals so that VichSosedPut can compare and step along a station's track list. Zero is
 * the common "not found" result, and the lists must be filled before a lookup can succeed.
 */
#include "core/layout.h"

#include <cstdio>
#include <utility>

#include "core/errors.h"
#include "core/topology.h"
#include "platform/messages.h"

namespace dnc {

TLamp Lamp;
TStrelka Strelka;
TSekziya Sekziya;
TPeregon Peregon;
TStanz Stanz;
std::unique_ptr<TStanz> Stanz2;
std::vector<TRec_Data_Gr_Str> Gr_Str;
std::vector<TRec_Data_Spar_Gr_Str> Spar_Gr_Str;
std::vector<uint8_t> Pol_Gr_Str;
int32_t Kol_Pol_Gr_Str = 0;
int32_t Var_Dannyh = 0;
std::vector<ViewResolution> Vid_Res;


std::string HexSection(unsigned section) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", section);
    return buf;
}

uint8_t TStrelka::VichNomStr(uint16_t section) const {
    // The cap at 255 keeps the index within the uint8_t result.
    for (int i = 1; i < Count() && i <= 255; ++i) {
        const TRec_Strelka* s = GetItem(i);
        if (!s) continue;
        for (const TRec_Data_Str& d : s->f_sekz)
            if (d.f_sekz == section) return static_cast<uint8_t>(i);
    }
    DataError(CaptionError,
                  "п/п Strelka.VichNomStr - секция " + HexSection(section) + "H не относится к стрелке");
    return 0;
}

uint8_t TRec_Stanz::KolZanSekz(uint8_t direction) const {
    unsigned n = 0;
    for (const TRec_Data_Put& p : f_puti) {
        const TRec_Sekziya* s = Sekziya.GetItem(p.f_sekz);
        if (s && s->f_sost != SectionState::Free && s->f_manevr == 0 && s->f_napr_sost == direction) ++n;
    }
    // Clamped, since a plain cast would turn 256 into 0.
    return static_cast<uint8_t>(n > 255 ? 255 : n);
}

uint8_t VichIndStanz(uint8_t code) {
    for (int i = 1; i < Stanz.Count(); ++i) {
        const TRec_Stanz* s = Stanz.GetItem(i);
        if (s && s->f_kod == code) return static_cast<uint8_t>(i);
    }
    // These indexes are returned without checking that Stanz reaches that far, so a caller must
    // compare the result with Stanz.Count() before using it.
    if (Var_Dannyh == 1) {
        switch (code) {
            case 53: return 13;
            case 54: return 14;
            case 85: return 15;
            case 86: return 16;
            default: break;
        }
    }
    return 0;
}

TRec_Stanz* VichStanz(uint8_t code) {
    int i = VichIndStanz(code);
    // An unknown code gives index 0 and so yields the empty item 0. Stanz2 is searched only when
    // the index is past the end: code 53 gives 13, which a list of 13 items (0..12) does not hold.
    if (i < Stanz.Count()) return Stanz.GetItem(i);
    TRec_Stanz* found = nullptr;
    if (Stanz2)
        for (int j = 1; j < Stanz2->Count(); ++j) {
            TRec_Stanz* s = Stanz2->GetItem(j);
            if (s && s->f_kod == code) found = s;
        }
    return found;
}

int KonvNomPutiVPorNom(uint8_t code, int trackNumber) {
    if (code == 0) {
        InternalError("п/п KonvNomPutiVPorNom - неверные данные на входе.");
        return 0;
    }
    if (trackNumber == 0) return 0;
    const TRec_Stanz* s = VichStanz(code);
    if (!s) return 0;
    for (size_t i = 0; i < s->f_puti.size(); ++i)
        if (s->f_puti[i].f_nom_put == trackNumber) return static_cast<int>(i + 1);
    return 0;
}

uint8_t KonvPorNomPutiVNom(uint8_t code, int ordinal) {
    if (code == 0) {
        InternalError("п/п KonvPorNomPutiVNom - неверные данные на входе.");
        return 0;
    }
    const TRec_Stanz* s = VichStanz(code);
    // VichSosedPut relies on this bounds check: its stepping may run off either end of the track
    // list, and the result is then 0.
    if (!s || ordinal <= 0 || static_cast<size_t>(ordinal) > s->f_puti.size()) return 0;
    return s->f_puti[static_cast<size_t>(ordinal - 1)].f_nom_put;
}

uint16_t Konv_Put_Sekz(uint8_t code, uint8_t trackNumber) {
    // Unlike in KonvNomPutiVPorNom, track number 0 is reported as an error here.
    if (code == 0 || trackNumber == 0) {
        InternalError("п/п Konv_Put_Sekz - неверные данные на входе.");
        return 0;
    }
    const TRec_Stanz* s = VichStanz(code);
    if (!s) return 0;
    for (const TRec_Data_Put& p : s->f_puti)
        if (p.f_nom_put == trackNumber) return p.f_sekz;
    return 0;
}

// Mode 1 returns the nearest track after put_a outside its grouped runs, mode 2 the nearest before
// put_b, and other modes return 1 unless one run holds both tracks or put_a does not precede
// put_b.
uint8_t VichSosedPut(uint8_t code, uint8_t direction, uint8_t put_a, uint8_t put_b, uint8_t mode) {
    if (put_a == 0 || put_b == 0) {
        if (mode == 1) return put_b;
        if (mode == 2) return put_a;
        return 1;
    }
    int f = KonvNomPutiVPorNom(code, put_a);
    int g = KonvNomPutiVPorNom(code, put_b);
    if (f >= g) {
        if (mode == 1) g = f + 1;
        else if (mode == 2) f = g - 1;
        else return 0;
    }
    for (size_t r = 0; r < Spar_Gr_Str.size(); ++r) {
        const TRec_Data_Spar_Gr_Str& sp = Spar_Gr_Str[r];
        if (sp.f_kod_stanz != code || sp.f_napr != direction) continue;
        for (const TrackPair& p : sp.f_pary_put) {
            int l = KonvNomPutiVPorNom(code, p.f_put1);
            int m = KonvNomPutiVPorNom(code, p.f_put2);
            if (l > m) std::swap(l, m);
            if (mode == 1) {
                // With f = 2, g = 3 and a run 2..4, g becomes 5. As f stays fixed and g only
                // grows, the order of the pairs does not matter.
                if (l <= f && f <= m && m >= g) g = m + 1;
            } else if (mode == 2) {
                if (l <= g && g <= m && l <= f) f = l - 1;
            } else {
                if (l <= f && f <= m && l <= g && g <= m) return 0;
            }
        }
    }
    if (mode == 1) return KonvPorNomPutiVNom(code, g);
    if (mode == 2) return KonvPorNomPutiVNom(code, f);
    return 1;
}

// Clearing destroys the records, so pointers obtained earlier from VichStanz or GetItem dangle
// afterwards.
void ResetLayout() {
    Lamp.Clear();
    Strelka.Clear();
    Sekziya.Clear();
    Peregon.Clear();
    Stanz.Clear();
    Stanz2.reset();
    Gr_Str.clear();
    Spar_Gr_Str.clear();
    Pol_Gr_Str.clear();
    Kol_Pol_Gr_Str = 0;
    Var_Dannyh = 0;
    Vid_Res.clear();
    ForgetTrackIndex();
}

}  // namespace dnc
