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

namespace D = Kody_Dokl_Avto;

// Walks that look for a train stop after this many sections.
constexpr int Maks_Shagov = 20;

uint8_t R(int n) { return static_cast<uint8_t>(platform::R(n)); }

const TRec_Sekziya* sekz(uint16_t s) { return s > 0 && s < Sekziya.Count() ? Sekziya.GetItem(s) : nullptr; }
bool svob(uint16_t s) {
    const TRec_Sekziya* x = sekz(s);
    return x && x->f_sost == SectionState::Free;
}
// Occupied, its last move in direction d.
bool zanyata(uint16_t s, uint8_t d) {
    const TRec_Sekziya* x = sekz(s);
    return x && x->f_sost == SectionState::Occupied && x->f_napr_sost == d;
}
void lampa(uint16_t lamp, uint8_t kod) {
    if (lamp > 0 && lamp < Lamp.Count()) UstZvetLamp(lamp, kod);
}
bool temnaya(uint16_t lamp) { return lamp < Lamp.Count() && Lamp.GetItem(lamp) && Lamp.GetItem(lamp)->f_zvet == 0; }
void gr(size_t i, uint8_t v) {
    if (i < Pol_Gr_Str.size()) Pol_Gr_Str[i] = v;
}

TRec_Zadan_DSP* zadan(int r) { return r < Zadan_DSP.Count() ? &Zadan_DSP.GetItem(r) : nullptr; }

TRec_Poezd* poezdNa(uint16_t s, uint16_t tip = 0) {
    const int32_t i = Poezd.Find_index_sekz(s, tip);
    return i >= 0 ? &Poezd.GetItem(i) : nullptr;
}
bool faza(const TRec_Poezd& p) { return p.f_faza == Sek_Des; }

// A train seen before a box, found again after it: nested ticks may have removed or replaced
// any record meanwhile.
TRec_Poezd* snova(const TRec_Poezd* p, uint16_t nomer, uint8_t vid) {
    for (int i = 0; i < Poezd.Count(); ++i) {
        TRec_Poezd* q = Poezd.TSpisok::GetItem(i);
        if (q == p && q->f_nomer == nomer && q->f_vid == vid) return q;
    }
    return nullptr;
}

void marshrut(uint8_t kod, uint8_t a, uint8_t b) {
    if (TRec_Stanz* s = VichStanz(kod)) UstPoezdMarsh(*s, a, b, 2);
}

uint8_t soobsh(const std::string& text, uint8_t rejim) { return Soobsh_Selektor(text, 0, rejim, 1); }


uint8_t reshenie(uint16_t c, uint16_t s, uint16_t d) { return VichVozmOtprPoezda(c, s, d, nullptr); }

// The countdown runs down at the train's phase; true when it has just reached 0.
bool otschet(TRec_Poezd& p) {
    if (p.f_dokl_sek == 0 || !faza(p)) return false;
    return --p.f_dokl_sek == 0;
}

uint16_t rasstOstan(uint32_t v) { return static_cast<uint16_t>(v < 65535 ? v : 65534); }

std::string N(const TRec_Poezd& p) { return std::to_string(p.f_nomer); }

// ---- Step 1: throat records 0 to 12 ----

void Zapis2Bolee100(int r, uint8_t napr) {
    if (napr == 0) {
        if (!svob(9)) return;
        gr(0, 1);
        if (!svob(1)) return;
        if (!VypZadanDSP_Marsh(r, 16, 8, 270, 1, 3, 9)) return;
        if (TRec_Sekziya* s = Sekziya.GetItem(16)) s->f_perv_sekz = 1;
        UstSekz(1, SectionRequest::Lock, 0, 0, 0);
        UstSekz(9, SectionRequest::Lock, 0, 0, 0);
        gr(8, 1);
        lampa(608, 3);
    } else {
        if (!svob(1) || !svob(9)) return;
        gr(0, 1);
        if (!VypZadanDSP_Podhod(r)) return;
        UstSekz(1, SectionRequest::Lock, 1, 0, 0);
        UstSekz(9, SectionRequest::Lock, 1, 0, 1);
        gr(8, 1);
        lampa(271, 3);
    }
}

struct TMarsh {
    uint16_t sA, sB, L;
    uint8_t H2, n, g;
};

// The rows served by the plain entry route in one direction and the exit route in the other.
struct TStroka {
    int r;
    uint8_t napr_priema;
    TMarsh m;
};
const TStroka Stroki[] = {
    {3, 1, {50, 71, 288, 2, 3, 11}},    {4, 0, {51, 78, 289, 3, 3, 12}},
    {5, 1, {112, 111, 298, 4, 3, 14}},  {6, 0, {128, 136, 299, 5, 3, 15}},
    {7, 1, {194, 183, 308, 6, 3, 1}},   {8, 1, {195, 184, 312, 12, 4, 2}},
    {9, 0, {204, 193, 309, 7, 3, 3}},   {10, 1, {254, 253, 346, 14, 1, 16}},
    {11, 1, {309, 300, 344, 11, 3, 4}},
};
const TStroka Stroki_13_15[] = {
    {13, 0, {0, 216, 666, 14, 3, 255}},
    {14, 1, {0, 214, 687, 15, 1, 255}},
    {15, 0, {0, 212, 690, 15, 1, 18}},
};

void Stroka(const TStroka& s) {
    const TRec_Zadan_DSP* z = zadan(s.r);
    if (!z || z->f_vid != Kody_Vid_Zadan::Marshrut) return;
    if (z->f_napr_poezd == s.napr_priema)
        VypZadanDSP_Marsh(s.r, s.m.sA, s.m.sB, s.m.L, s.m.H2, s.m.n, s.m.g);
    else
        VypZadanDSP_Podhod(s.r);
}

// Record 12; false when the signal of 312 must wait this tenth.
bool Zapis12() {
    const TRec_Zadan_DSP* z = zadan(12);
    if (!z || z->f_napr_poezd != 0 ||
        (z->f_vid != Kody_Vid_Zadan::Marshrut && z->f_vid != Kody_Vid_Zadan::Vystavit))
        return true;
    if (!svob(310)) return false;
    gr(7, z->f_vid == Kody_Vid_Zadan::Marshrut ? 3 : 4);
    const uint8_t t = z->f_put;
    if (t == 102 || (t >= 107 && t <= 117)) {
        if (!svob(313)) return false;
        gr(6, 0);
    }
    VypZadanDSP_Marsh(12, 310, 310, 611, 0, 3, 5);
    return true;
}

bool Shag1() {
    if (const TRec_Zadan_DSP* z = zadan(0); z && z->f_vid == Kody_Vid_Zadan::Vystavit && z->f_napr_poezd == 1)
        VypZadanDSP_Marsh(0, 14, 14, 605, 0, 3, 10);
    if (const TRec_Zadan_DSP* z = zadan(1);
        z && z->f_vid == Kody_Vid_Zadan::Vystavit && z->f_napr_poezd == 1 && svob(16)) {
        gr(9, 104);
        VypZadanDSP_Marsh(1, 16, 16, 607, 0, 3, 8);
    }
    if (const TRec_Zadan_DSP* z = zadan(2); z && z->f_vid == Kody_Vid_Zadan::Marshrut && z->f_napr_poezd == 0) {
        if (z->f_put <= 100) VypZadanDSP_Marsh(2, 9, 8, 270, 1, 3, 0);
        else Zapis2Bolee100(2, 0);
    }
    if (const TRec_Zadan_DSP* z = zadan(2); z && z->f_vid == Kody_Vid_Zadan::Marshrut && z->f_napr_poezd == 1) {
        if (z->f_put <= 100) VypZadanDSP_Podhod(2);
        else Zapis2Bolee100(2, 1);
    }
    for (const TStroka& s : Stroki) Stroka(s);
    return Zapis12();
}

// ---- Step 2: the signal of section 312 ----

void Shag2() {
    if (!zanyata(312, 0) || !svob(311) || !temnaya(613)) return;
    UstSekz(311, SectionRequest::Lock, 0, 0, 1);
    lampa(NomLampSvetofor(312, 0, 0), 3);
}

// ---- Step 3: departures from station 53 ----

void Predlojenie53(TRec_Poezd& x, uint16_t s, uint8_t tn) {
    const std::string F = tn == 2 ? "со 2-го" : "с 1-го";
    const int32_t L = VichVozmOtprSostNaSt_u1(54, 9, 0, 0, 0);
    if (VichVozmOtprSostNaSt_u1(53, 9, L, 0, 0) >= 1) {
        x.f_dokl_tip = D::Soglasovano;
        soobsh("Необходимо отправить " + N(x) + "-й " + Put_Str(tn, "с *-го") + " по Ингуягуну.", 0);
        return;
    }
    const TRec_Poezd* was = &x;
    const uint16_t nomer = x.f_nomer;
    const uint8_t vid = x.f_vid;
    uint8_t otvet;
    if (VozmOtprPervPoezd(54, s, 1, 53) && VichVremDoSobyt(54, 53, 1, 0) < 26 &&
        VichVozmOtprSostNaSt_u1(53, 2, 0, 0, 0) == 1)
        otvet = soobsh("Необходимо отправить " + std::to_string(nomer) + "-й " + F +
                           " пути по Ингуягуну для пропуска пассажирского поезда с Покачевского.",
                       1);
    else
        otvet = soobsh("Отправить " + std::to_string(nomer) + "-й " + F + " пути по Ингуягуну?", 2);
    TRec_Poezd* y = snova(was, nomer, vid);
    if (!y) return;
    if (otvet == 1) {
        y->f_dokl_tip = D::Soglasovano;
    } else {
        y->f_dokl_tip = D::Zaderjan;
        y->f_dokl_sek = static_cast<uint8_t>(60 + R(60));
    }
}

void Shag3() {
    for (size_t i = 0;; ++i) {
        const TRec_Stanz* st = VichStanz(53);  // looked up again after every box
        if (!st || i >= st->f_puti.size()) return;
        const uint16_t ts = st->f_puti[i].f_sekz;
        const uint8_t tn = st->f_puti[i].f_nom_put;

        if (uint16_t q = VichSekzOtprPoezda(ts, 1))
            if (TRec_Poezd* p = poezdNa(q); p && p->f_dokl_tip == D::Soglasovano && p->f_dokl_sek == 0)
                p->f_dokl_tip = D::Net;

        if (uint16_t s = VichSekzPoezdaNaPuti(ts, 1)) {
            if (TRec_Poezd* x = poezdNa(s)) {
                if (svob(323) && svob(324) && svob(325) && reshenie(53, s, 1) == Reshenie_Otpr::Mojno) {
                    switch (x->f_dokl_tip) {
                        case D::Net: {
                            const bool pass = x->f_vid == Kody_Vid_Poezd::Pass || x->f_vid == Kody_Vid_Poezd::Prigor;
                            int32_t ost = 0;
                            if (pass) ost = VichVremStoyanki(53, x->f_vid, x->f_nomer, 3);
                            if (!(pass && ost >= 1 && ost <= 255)) {
                                x->f_dokl_sek = static_cast<uint8_t>(5 + R(25));
                                x->f_dokl_tip = D::Predlojenie;
                            }
                            break;
                        }
                        case D::Predlojenie:
                            if (otschet(*x)) Predlojenie53(*x, s, tn);
                            break;
                        case D::Soglasovano:
                            if (x->f_dokl_sek == 0) marshrut(53, uint8_t(30 + tn), 41);
                            else otschet(*x);
                            break;
                        default: break;
                    }
                } else if (x->f_dokl_tip == D::Zaderjan && faza(*x)) {
                    // A held train whose countdown is out (also one restored so) is offered again.
                    if (x->f_dokl_sek == 0 || --x->f_dokl_sek == 0) x->f_dokl_tip = D::Net;
                }
            }
        }

        if (uint16_t s0 = VichSekzPoezdaNaPuti(ts, 0))
            if (svob(320) && svob(319) && svob(374) && reshenie(53, s0, 0) == Reshenie_Otpr::Mojno)
                marshrut(53, uint8_t(20 + tn), 11);
    }
}

// ---- Step 4: odd trains approaching station 53 ----

// The first section from 374 outward (374 itself first) that is occupied and holds a train head.
TRec_Poezd* PodhodK53() {
    uint16_t s = 374;
    for (int k = 0; k < Maks_Shagov && s != 0; ++k) {
        const TRec_Sekziya* x = sekz(s);
        if (!x) return nullptr;
        if (x->f_sost == SectionState::Occupied)
            if (TRec_Poezd* p = poezdNa(s)) return p;
        s = VichSledSekz(s, 0);
    }
    return nullptr;
}

void Napryamuyu(TRec_Poezd& x, bool E, uint8_t P) {
    if (!E) marshrut(53, 11, uint8_t(20 + P));
    x.f_dokl_tip = D::Soglasovano;
    x.f_dokl_sek = static_cast<uint8_t>(5 + R(15));
}

void Shag4() {
    uint8_t P = VichPutPriema(53, 374, 1);
    if (P == 0) return;
    TRec_Poezd* x = PodhodK53();
    if (!x) return;
    if (x->f_dokl_tip == D::Net) {
        x->f_dokl_sek = static_cast<uint8_t>(5 + R(25));
        x->f_dokl_tip = D::Predlojenie;
        return;
    }
    if (x->f_dokl_tip != D::Predlojenie || !svob(320) || !otschet(*x)) return;

    auto zanyataK53 = [](uint16_t s) {
        const TRec_Sekziya* t = sekz(s);
        return t && t->f_sost != SectionState::Free && t->f_napr_sost == 0;
    };
    const bool E = zanyataK53(322) || zanyataK53(321);
    if (E) marshrut(53, 11, uint8_t(20 + P));

    const TRec_Peregon* h13 = Peregon.Count() > 13 ? Peregon.GetItem(13) : nullptr;
    const int32_t zan13 = h13 ? VichKolZanSekzPer(*h13) : 0;
    uint16_t head = x->f_sek_gol;
    const std::string opis = [&] {
        std::string t;
        OpisPoezda(*x, t);
        return t;
    }();
    if (reshenie(53, head, 1) == Reshenie_Otpr::Mojno && E && (zan13 >= 2 || VichVremDoSobyt(54, 53, 1, 0) < 26)) {
        Napryamuyu(*x, E, P);
        soobsh("На подходе к Ингуягуну" + opis + "\r\rНеобходимо отправить напроход до Ульт-Ягуна.", 0);
        return;
    }
    const TRec_Poezd* was = x;
    const uint16_t nomer = x->f_nomer;
    const uint8_t vid = x->f_vid;
    if (reshenie(53, head, 1) == Reshenie_Otpr::Mojno) {
        const uint8_t otvet = soobsh("На подходе к Ингуягуну" + opis + "\r\rОтправить напроход до Ульт-Ягуна?", 2);
        x = snova(was, nomer, vid);
        if (!x) return;
        head = x->f_sek_gol;
        if (otvet == 1) {
            Napryamuyu(*x, E, P);
            return;
        }
    }
    if (reshenie(53, head, 1) != Reshenie_Otpr::Mojno) {
        x->f_dokl_tip = D::Net;
        if (!E) marshrut(53, 11, uint8_t(20 + P));
        soobsh("На подходе к Ингуягуну" + opis + "\r\rПринимаю на " + std::to_string(P) + "-й путь", 0);
        return;
    }
    // The dispatcher declined the pass: the train is received and held. A new track is taken only
    // when its section is free; a route to a taken track would wait for ever and hold 53's slot.
    if (!E) {
        const uint8_t Q = (!svob(321) && svob(322) && zan13 >= 2) ? 1 : 2;
        if (svob(Konv_Put_Sekz(53, Q))) P = Q;
    }
    x->f_dokl_tip = D::Zaderjan;
    x->f_dokl_sek = static_cast<uint8_t>(60 + R(60));
    if (!E) marshrut(53, 11, uint8_t(20 + P));
}

// ---- Step 5: even trains approaching station 53 ----

void Shag5() {
    if (!svob(323)) return;
    if (uint8_t P = VichPutPriema(53, 325, 0)) marshrut(53, 41, uint8_t(30 + P));
}

// ---- Step 6: odd departures from station 54 ----

void Shag6() {
    for (size_t i = 0;; ++i) {
        const TRec_Stanz* st = VichStanz(54);  // looked up again after every box
        if (!st || i >= st->f_puti.size()) return;
        const uint16_t ts = st->f_puti[i].f_sekz;
        const uint8_t tn = st->f_puti[i].f_nom_put;
        if (uint16_t q = VichSekzOtprPoezda(ts, 1)) {
            if (TRec_Poezd* p = poezdNa(q); p && p->f_dokl_tip == D::Soglasovano && p->f_dokl_sek == 0)
                p->f_dokl_tip = D::Net;
            continue;
        }
        const uint16_t s = VichSekzPoezdaNaPuti(ts, 1);
        if (s == 0 || !svob(352) || !svob(378) || !svob(379) || !svob(380) ||
            reshenie(54, s, 1) != Reshenie_Otpr::Mojno)
            continue;
        TRec_Poezd* x = poezdNa(s);
        if (!x) continue;
        if (x->f_dokl_tip == D::Net) {
            if (Zapret_Pok == 1) {
                if (VichVozmOtprSostNaSt_u1(54, 9, 0, 0, 0) > 0) {
                    x->f_dokl_tip = D::Soglasovano;
                    x->f_dokl_sek = static_cast<uint8_t>(5 + R(15));
                    soobsh("Необходимо отправить " + N(*x) + "-й " + Put_Str(tn, "с *-го") + " по Покачевскому.", 0);
                }
            } else {
                x->f_dokl_tip = D::Soglasovano;
                x->f_dokl_sek = x->f_skorost > 0 ? 0 : static_cast<uint8_t>(5 + R(15));
            }
        } else if (x->f_dokl_tip == D::Soglasovano) {
            if (x->f_dokl_sek == 0) marshrut(54, uint8_t(30 + tn), 41);
            else otschet(*x);
        }
    }
}

// ---- Steps 7 and 8: station 54's receptions and even departures ----

void Shag7() {
    if (svob(378) && svob(379))
        if (uint8_t P = VichPutPriema(54, 352, 0)) marshrut(54, 41, uint8_t(30 + P));
    if (svob(235) && svob(236))
        if (uint8_t P = VichPutPriema(54, 233, 1)) marshrut(54, 11, uint8_t(20 + P));
}

void Shag8() {
    for (uint16_t s : {232, 233, 234, 235, 236})
        if (!svob(s)) return;
    if (const TRec_Poezd_Ochered* q = HeadOfQueue5(); q && int32_t(q->f_vrem_do) + q->f_vrem_zaderj < 25) return;
    for (size_t i = 0;; ++i) {
        const TRec_Stanz* st = VichStanz(54);
        if (!st || i >= st->f_puti.size()) return;
        const uint16_t s0 = VichSekzPoezdaNaPuti(st->f_puti[i].f_sekz, 0);
        if (s0 != 0 && reshenie(54, s0, 0) == Reshenie_Otpr::Mojno)
            marshrut(54, uint8_t(20 + st->f_puti[i].f_nom_put), 11);
    }
}

// ---- Step 9: throat records 13 to 15 and the locomotive work of record 15 ----

void RabotaLoka15() {
    TRec_Zadan_DSP* z = zadan(15);
    if (!z) return;
    const int32_t iy = Poezd.Find_svob_lok(z->f_kod_stanz, 10, 0);
    if (iy < 0) return;
    TRec_Poezd& y = Poezd.GetItem(iy);
    const TRec_Sekziya* gol = sekz(y.f_sek_gol);
    if (!gol) return;
    if (z->f_vid == Kody_Vid_Zadan::Prizepit) {
        if (y.f_napr != 1 || gol->f_nom_put == 0 || !ProvZadanDSP(15, 1)) return;
        z = zadan(15);
        if (!z || z->f_vid != Kody_Vid_Zadan::Prizepit) return;
        gr(18, gol->f_nom_put);
        lampa(NomLampSvetofor(y.f_sek_gol, 0, 1), 4);
        y.f_rasst_ostan = rasstOstan(uint32_t(y.f_rasst_gol) + 1500);
        z->f_vid = Kody_Vid_Zadan::Manevr;
        z->f_vrem = static_cast<uint8_t>(5 + R(16));
        return;
    }
    // Shunting under way.
    if (y.f_napr != 1 || y.f_sek_gol != 212) return;
    lampa(NomLampSvetofor(VichSledSekz(212, 0), 1, 1), 0);
    if (y.f_stoyanka <= 120) return;
    const TRec_Sekziya* put = sekz(Konv_Put_Sekz(z->f_kod_stanz, z->f_put));
    if (!put || put->f_sost != SectionState::Occupied) return;
    const uint8_t t = z->f_put;
    const TRec_Poezd* was = &y;
    const uint16_t nomer = y.f_nomer;
    const uint8_t vid = y.f_vid;
    Razvorot(y, 0);
    if (TRec_Poezd* p = snova(was, nomer, vid)) {
        p->f_zaderjka = static_cast<uint8_t>(180 + R(60));
        p->f_rasst_ostan = 5000;
    }
    gr(18, t);
    if ((z = zadan(15))) {
        z->f_vid = 0;
        z->f_put = 0;
        z->f_napr_poezd = 0;
        z->f_vrem = 0;
        z->f_metka = 0;
    }
}

void Shag9() {
    for (const TStroka& s : Stroki_13_15) Stroka(s);
    if (const TRec_Zadan_DSP* z = zadan(15);
        z && (z->f_vid == Kody_Vid_Zadan::Prizepit || z->f_vid == Kody_Vid_Zadan::Manevr))
        RabotaLoka15();
}

// ---- Step 10: single locomotives running around their consists ----

void Obgon48(TRec_Poezd& y) {
    const uint16_t head = y.f_sek_gol;
    const TRec_Sekziya* gol = sekz(head);
    const TRec_Zadan_DSP* z5 = zadan(5);
    if (y.f_napr == 0 && gol->f_nom_put > 0 && !zanyata(108, 1) && !zanyata(109, 1) && !zanyata(110, 1) &&
        svob(111) && z5 && z5->f_vid == 0 && VichSvobPut(48, 5, 0, 0, 0, 0) != 0 &&
        Poezd.Find_index_sekz(head, 1) >= 0) {
        gr(13, 0);
        gr(14, gol->f_nom_put);
        UstSekz(112, SectionRequest::Lock, 0, 0, 1);
        lampa(NomLampSvetofor(head, 0, 0), 4);
        y.f_rasst_ostan = VichDlinSekz(VichSledSekz(head, 0));
    }
    if (y.f_sek_gol == 112 && y.f_napr == 0) {
        const TRec_Sekziya* za = sekz(VichSledSekz(112, 1));
        if (za && za->f_sost != SectionState::Locked && VichSvobPut(48, 5, 0, 0, 0, 0) != 0) {
            const uint8_t t = VichSvobPut(48, 5, 0, 0, 0, 0);
            gr(14, t);
            if (uint16_t ts = Konv_Put_Sekz(48, t)) UstSekz(ts, SectionRequest::Lock, 1, 0, 1);
        }
    }
    if (y.f_sek_gol == 112 && y.f_napr == 0 && y.f_stoyanka > 120) {
        const TRec_Poezd* was = &y;
        const uint16_t nomer = y.f_nomer;
        const uint8_t vid = y.f_vid;
        Razvorot(y, 0);
        if (TRec_Poezd* p = snova(was, nomer, vid)) {
            p->f_zaderjka = static_cast<uint8_t>(180 + R(60));
            p->f_rasst_ostan = 15000;
        }
    }
}

void Obgon86(TRec_Poezd& y) {
    const uint16_t head = y.f_sek_gol;
    if (y.f_napr == 0 && svob(202) && Poezd.Find_index_sekz(head, 1) >= 0) {
        gr(17, sekz(head)->f_nom_put);
        lampa(NomLampSvetofor(head, 1, 0), 4);
        y.f_rasst_ostan = rasstOstan(uint32_t(y.f_rasst_gol) + 1500);
    }
    if (y.f_sek_gol == 202 && y.f_napr == 0) {
        lampa(NomLampSvetofor(VichSledSekz(202, 1), 1, 0), 0);
        if (y.f_stoyanka > 120 && svob(Konv_Put_Sekz(86, 1))) {
            const TRec_Poezd* was = &y;
            const uint16_t nomer = y.f_nomer;
            const uint8_t vid = y.f_vid;
            Razvorot(y, 0);
            if (TRec_Poezd* p = snova(was, nomer, vid)) {
                p->f_zaderjka = static_cast<uint8_t>(180 + R(60));
                p->f_rasst_ostan = 15000;
            }
            gr(17, 1);
        }
    }
}

void Shag10() {
    for (int i = 0; i < Poezd.Count(); ++i) {
        TRec_Poezd* y = Poezd.TSpisok::GetItem(i);
        if (!y || !faza(*y) || y->f_vid != Kody_Vid_Poezd::Manevr || y->f_tip_lok1 != 2 ||
            y->f_sek_gol != y->f_sek_hv || y->f_skorost != 0 || y->f_stoyanka <= 10 || y->f_rasst_ostan != 0)
            continue;
        const TRec_Sekziya* gol = sekz(y->f_sek_gol);
        if (!gol) continue;
        if (gol->f_kod_stanz == 48) Obgon48(*y);
        else if (gol->f_kod_stanz == 86) Obgon86(*y);
    }
}

}  // namespace

void Avto_DSP() {
    if (Var_Dannyh != 1) return;
    if (Shag1()) Shag2();
    Shag3();
    Shag4();
    Shag5();
    Shag6();
    Shag7();
    Shag8();
    Shag9();
    Shag10();
}

}  // namespace dnc
