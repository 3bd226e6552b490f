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

namespace Z = Sost_Zapros;

uint16_t R(int n) { return static_cast<uint16_t>(platform::R(n)); }

const TRec_Sekziya* sekz(uint16_t s) { return s > 0 && s < Sekziya.Count() ? Sekziya.GetItem(s) : nullptr; }
bool svob(uint16_t s) {
    const TRec_Sekziya* x = sekz(s);
    return x && x->f_sost == SectionState::Free;
}
TRec_Poezd* poezdNa(uint16_t s) {
    const int32_t i = Poezd.Find_index_sekz(s, 0);
    return i >= 0 ? &Poezd.GetItem(i) : nullptr;
}
// The train seen before a box or a consist operation, if it is still in the list (nested ticks
// may remove records).
TRec_Poezd* snova(const TRec_Poezd* p, uint16_t nomer) {
    for (int i = 0; i < Poezd.Count(); ++i) {
        TRec_Poezd* q = Poezd.TSpisok::GetItem(i);
        if (q == p && q->f_nomer == nomer) return q;
    }
    return nullptr;
}

std::string nazv(int32_t kod, int32_t forma) {
    try {
        return NazvStanzPadezh(kod, forma);
    } catch (...) {
        return std::to_string(kod);
    }
}
std::string tzp(const TRec_Poezd& p, int32_t forma) {
    std::string t;
    TextZadanPoezda(p, forma, t);
    return t;
}
std::string top(const TRec_Poezd& p, uint8_t forma) {
    std::string t;
    TextOsobPoezda(p, forma, t);
    return t;
}

struct TSluchaj {
    int r;             // throat record
    uint16_t A;        // approach section
    uint8_t K;         // track restriction of the free-track search
    const char* mesto; // place phrase
};
const TSluchaj Sluchai[] = {
    {0, 19, 1, ""}, {1, 15, 2, ""}, {12, 311, 0, "на 3-м пути"}, {12, 317, 0, ""}, {5, 113, 0, ""},
};

// The case's own conditions, and its restriction code.
bool usloviya(int n, uint8_t& K) {
    K = Sluchai[n].K;
    switch (n) {
        case 1: {
            if (!ProvSvobPer(1, 4)) return false;
            if (Zadan_DSP.Count() <= 2 || Zadan_DSP.GetItem(2).f_put > 100) return false;
            if (const TRec_Sekziya* s = sekz(15); s && s->f_sost == SectionState::Occupied && poezdNa(15) && !ProvOtprRanshe(52, 15, 1))
                return false;
            return true;
        }
        case 3: {
            if (const TRec_Poezd* p = poezdNa(317); p && (p->f_st_nazn == 85 || p->f_st_nazn == 86)) K = 4;
            if (!svob(311) || !svob(312)) return false;
            if (Ochered_Form.size() > 3 && Ochered_Form[3].Count() > 0 && Ochered_Form[3].GetItem(0).f_vrem_do < 10)
                return false;
            return true;
        }
        default: return true;
    }
}

void vzvesti(TRec_Zadan_DSP& z) {
    z.f_vrem_zapros = static_cast<uint16_t>(10 + R(11));
    z.f_metka = static_cast<uint8_t>(R(10));
}

// The request itself: the state is on screen before the question, so nested bodies skip it.
void Zapros(int n, uint8_t K, TRec_Poezd& x) {
    const TSluchaj& c = Sluchai[n];
    TRec_Zadan_DSP& z0 = Zadan_DSP.GetItem(c.r);
    const uint8_t X = z0.f_kod_stanz;
    z0.f_vrem_zapros = Z::Na_Ekrane;
    // The fields the answer needs, kept before the box.
    const TRec_Poezd* was = &x;
    const uint16_t nomer = x.f_nomer;
    const uint8_t vid = x.f_vid, napr = x.f_napr;
    const bool svoj = x.f_st_form == X;
    const std::string N = std::to_string(nomer);
    const uint8_t T = VichSvobPut(X, vid, napr, K, 0, 0);
    if (T == 0) {
        const std::string text = svoj ? nazv(X, 2) + " " + tzp(x, 3) + " некуда."
                                      : N + "-й " + c.mesto + " " + nazv(X, 2) + ", принимать некуда.";
        Soobsh_Selektor(text, X, 0, 1);
        Zadan_DSP.GetItem(c.r).f_vrem_zapros = Z::Net_Puti;
        return;
    }
    std::string text;
    const std::string put = Put_Str(T, "на *-й");
    if (svoj) {
        const std::string ves = "\r\rВес " + std::to_string(int(std::nearbyint(x.f_ves / 100.0)) * 100) +
                                ", условных " + std::to_string(int(std::nearbyint(x.f_dlina / 140.0))) +
                                top(x, 2) + ".";
        if (vid == Kody_Vid_Poezd::Gruz && x.f_st_nazn >= 100)
            text = nazv(X, 2) + " " + tzp(x, 0) + " " + put + "." + ves;
        else if (vid == Kody_Vid_Poezd::Gruz)
            text = nazv(X, 2) + " " + tzp(x, 0) + " назначением " + nazv(x.f_st_nazn, 0) + " " + put + "." + ves;
        else if (vid == Kody_Vid_Poezd::Pass || vid == Kody_Vid_Poezd::Prigor)
            text = nazv(X, 2) + " " + tzp(x, 0) + " " + put + ".";
        else
            text = nazv(X, 2) + " " + tzp(x, 0) + " " + nazv(x.f_st_nazn, 4) + " " + put + ".";
    } else {
        text = N + "-й" + top(x, 1) + " " + c.mesto + " " + nazv(X, 2) + ", принимаю " + put + ".";
    }
    const uint8_t otvet = Soobsh_Selektor(text, X, 1, 1);

    TRec_Zadan_DSP& z = Zadan_DSP.GetItem(c.r);
    if (otvet != 1) {
        z.f_vrem_zapros = static_cast<uint16_t>((svoj ? Z::Otkaz_Sost : Z::Otkaz) + 900 + R(300));
        return;
    }
    // A task stored on the throat while the question was open stays, and a train that has left
    // the approach meanwhile gets none.
    TRec_Poezd* y = snova(was, nomer);
    if (z.f_vid != Kody_Vid_Zadan::Net || !y || y->f_sek_gol != c.A) {
        z.f_vrem_zapros = 0;
        return;
    }
    z.f_vid = svoj ? Kody_Vid_Zadan::Vystavit : Kody_Vid_Zadan::Marshrut;
    z.f_put = T;
    z.f_napr_poezd = napr;
    z.f_vrem = static_cast<uint8_t>(5 + R(16));
    z.f_metka = static_cast<uint8_t>(R(10));
    z.f_vrem_zapros = 0;
    if (platform::windows().taskDialogVisible()) platform::windows().taskDialogChanged();
}

void Sluchaj(int n) {
    const TSluchaj& c = Sluchai[n];
    if (c.r >= Zadan_DSP.Count()) return;
    uint8_t K = 0;
    if (!usloviya(n, K)) return;
    TRec_Zadan_DSP& z = Zadan_DSP.GetItem(c.r);
    const uint8_t D = (z.f_napr & 1) ^ 1;
    const TRec_Sekziya* a = sekz(c.A);
    if (!a || a->f_sost != SectionState::Occupied || a->f_napr_sost != D) return;
    TRec_Poezd* x = poezdNa(c.A);
    if (!x) return;

    if (z.f_vid == Kody_Vid_Zadan::Net && z.f_vrem_zapros == 0) {
        const uint16_t lamp = NomLampSvetofor(c.A, 1, D);
        const bool temno = lamp == 0 || lamp >= Lamp.Count() || !Lamp.GetItem(lamp) || Lamp.GetItem(lamp)->f_zvet == 0;
        if (svob(VichSledSekz(c.A, D)) && temno) vzvesti(z);
        return;
    }
    const uint16_t s = z.f_vrem_zapros;
    if (s < 1 || s > 0xFFFE || Sek_Des != z.f_metka) return;
    const uint8_t hi = static_cast<uint8_t>(s >> 8);
    const uint8_t X = z.f_kod_stanz;
    if (hi >= 0xE0 && hi <= 0xEF && x->f_st_form != X) {
        vzvesti(z);
        return;
    }
    // The same search as the request's: a track it finds is one the request will offer.
    if (hi >= 0xD0 && hi <= 0xEF && VichSvobPut(X, x->f_vid, x->f_napr, K, 0, 0) == 0) {
        z.f_vrem_zapros = Z::Net_Puti;
        return;
    }
    if (s == Z::Net_Puti) {
        if (VichSvobPut(X, x->f_vid, x->f_napr, K, 0, 0) != 0) z.f_vrem_zapros = 0;
        return;
    }
    z.f_vrem_zapros = static_cast<uint16_t>(s - 1);
    const uint8_t lo = static_cast<uint8_t>(z.f_vrem_zapros), h = static_cast<uint8_t>(z.f_vrem_zapros >> 8);
    if (lo == 0 && (h == 0x00 || h == 0xD0 || h == 0xE0)) Zapros(n, K, *x);
}

// ---- Trains at their destination ----

void zamknut(uint16_t s, uint8_t napr, uint8_t perv) { UstSekz(s, SectionRequest::Lock, napr, 0, perv); }

// The fixed exits of 41 and 52; false while a section they need is taken.
bool Vyhod(TRec_Poezd& p, uint8_t S, uint8_t T) {
    auto gr = [](size_t i, uint8_t v) {
        if (i < Pol_Gr_Str.size()) Pol_Gr_Str[i] = v;
    };
    auto pol = [](size_t i) -> uint8_t { return i < Pol_Gr_Str.size() ? Pol_Gr_Str[i] : 0; };
    auto cherez310 = [](uint8_t t) { return t == 101 || t == 103 || t == 104; };
    if (S == 41) {
        if (p.f_napr == 0) {
            const TRec_Poezd* was = &p;
            const uint16_t nomer = p.f_nomer;
            Razvorot(p, 1);
            if (!snova(was, nomer) || p.f_napr == 0) return false;
        }
        if (cherez310(T)) {
            if (!svob(314) || !svob(310)) return false;
            gr(5, T);
            gr(7, 1);
            zamknut(310, p.f_napr, 1);
            zamknut(314, p.f_napr, 0);
            UstZvetLamp(610, 3);
        } else {
            if (!svob(313)) return false;
            if (!cherez310(pol(5))) {
                if (!svob(310)) return false;
                gr(5, 101);
            }
            gr(6, T);
            zamknut(313, p.f_napr, 1);
            UstZvetLamp(612, 3);
        }
        return true;
    }
    if (T > 100) {
        if (!svob(19) || !svob(14)) return false;
        gr(10, T);
        zamknut(14, p.f_napr, 1);
        zamknut(19, p.f_napr, 0);
        UstZvetLamp(606, 3);
    } else {
        if (!svob(15) || !svob(16) || !ProvSvobPer(1, 4) || !ProvOtprRanshe(52, p.f_sek_gol, 1)) return false;
        gr(8, T);
        gr(9, 104);
        zamknut(16, p.f_napr, 1);
        zamknut(15, p.f_napr, 0);
        UstZvetLamp(608, 3);
    }
    return true;
}

// Returns false when the record at i was removed.
bool NaMeste(int i) {
    TRec_Poezd& p = Poezd.GetItem(i);
    const uint8_t S = VichStanzPutPoSekz(p.f_sek_gol, 1);
    const uint8_t T = VichStanzPutPoSekz(p.f_sek_gol, 0);

    if (p.f_vid == Kody_Vid_Poezd::Gruz && S != 0 && S == p.f_st_nazn && S != 41 && S != 52 &&
        VichIndStanz(S) > 0 && p.f_tip_lok1 >= 1 && p.f_tip_lok1 <= 10 && p.f_stoyanka > 900) {
        const TRec_Stanz* st = VichStanz(S);
        // Uncoupling takes a train that stands whole on its track; a longer one is left alone.
        if (st && st->f_upr > 0 && p.f_skorost == 0 && p.f_sek_gol == p.f_sek_hv) {
            const TRec_Poezd* was = &p;
            const uint16_t nomer = p.f_nomer;
            Otcepka(p, 0, 0);
            // Uncoupled, the head end has no locomotive any more.
            if (TRec_Poezd* q = snova(was, nomer); q && q->f_tip_lok1 == 0)
                q->f_treb_stoyanka = static_cast<uint16_t>(10800 + R(7200));
            return true;
        }
    }

    if (!(p.f_treb_stoyanka > 0 && p.f_treb_stoyanka < p.f_stoyanka)) return true;
    const bool na_meste = (S != 0 && S == p.f_st_nazn) || (S == 41 && p.f_nomer % 2 == 1);
    if (!na_meste) {
        if (p.f_nomer != 0) p.f_treb_stoyanka = 0;
        return true;
    }
    if (p.f_vid == Kody_Vid_Poezd::Hoz && p.f_hoz_rab && p.f_hoz_rab->f_kod_stanz == S) {
        if (p.f_nomer != 0) p.f_treb_stoyanka = 0;
        return true;
    }
    if (p.f_vid >= Kody_Vid_Poezd::BezLok) {
        UstSekz(p.f_sek_gol, SectionRequest::Release, 0, 0, 0);
        if (p.f_sek_hv != p.f_sek_gol) UstSekz(p.f_sek_hv, SectionRequest::Release, 0, 0, 0);
        Ubr_setku_poezda(BandOf(p));
        RisPoezdNaGID(p, 0, 2);
        if (p.f_nomer != 0) {
            p.f_vid = static_cast<uint8_t>(p.f_vid + 224);
            return true;
        }
        Poezd.Udal(i);
        return false;
    }
    if ((S == 41 || S == 52) && p.f_vid >= Kody_Vid_Poezd::Gruz && p.f_vid <= Kody_Vid_Poezd::Hoz &&
        p.f_vid != Kody_Vid_Poezd::Manevr) {
        const TRec_Poezd* was = &p;
        const uint16_t nomer = p.f_nomer;
        if (Vyhod(p, S, T))
            if (TRec_Poezd* q = snova(was, nomer)) q->f_treb_stoyanka = 0;
    }
    return true;
}

bool Vid_Na_Meste(uint8_t vid) { return (vid >= 1 && vid <= 4) || vid == 6 || vid == 17; }

void PoezdaNaMeste() {
    for (int i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd* p = Poezd.TSpisok::GetItem(i);
        if (!p || !Vid_Na_Meste(p->f_vid) || p->f_faza != Sek_Des) continue;
        if (!NaMeste(i)) --i;
    }
}

}  // namespace

void Zapros_Priema() {
    if (Var_Dannyh != 1) return;
    for (int n = 0; n < 5; ++n) Sluchaj(n);
    PoezdaNaMeste();
}

}  // namespace dnc
