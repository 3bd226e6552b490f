#include "core/lamps.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/data_file.h"
#include "core/hauls.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/topology.h"
#include "platform/bitmap.h"
#include "platform/messages.h"
#include "platform/window_hooks.h"

namespace dnc {

platform::Bitmap* Canvas_mnem = nullptr;
uint8_t Migan = 0;
uint8_t Tek_Stanz = 0;


int SlotZvetaLampy(uint8_t kod) {
    switch (kod) {
        case 1: return slot::Kras;
        case 2: return slot::Jolt;
        case 3: return slot::Zel;
        default: return slot::Ser;
    }
}

namespace {

bool kromkaTen(int i) {
    return i == Slot_GreyShade || i == Slot_YellowShade || i == Slot_RedShade || i == Slot_GreenShade;
}
bool kromkaFon(int i) {
    return i == Slot_GreyBackground || i == Slot_YellowBackground || i == Slot_RedBackground || i == Slot_GreenBackground;
}

TRec_Lamp* lampa(uint32_t n) { return Lamp.GetItem(static_cast<long>(n)); }

void risLamp(const TRec_Lamp& l) {
    platform::Bitmap* c = Canvas_mnem;
    if (!c || !c->indexed()) return;
    const int x = l.f_x, y = l.f_y, f = l.f_forma;
    const int B = SlotZvetaLampy(l.f_zvet);
    int E = B + 1;
    if ((f <= 44 || f >= 201) && c->index(x - 1, y) == slot::Fon) E = B + 2;

    if (f >= 100 && f <= 200) {
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= f - 101; ++j) {
                int p = c->index(x + i, y + j);
                if (p < 0 || p == slot::Chern || p == slot::Fon || p == slot::Fon_Ten || kromkaFon(p))
                    continue;
                c->setValue(x + i, y + j, kromkaTen(p) ? E : B);
            }
        return;
    }
    int W, H;
    if (f <= 45) W = f, H = 3;
    else if (f <= 99) W = f, H = 9;
    else W = 3, H = f - 200;
    for (int i = 0; i < W; ++i)
        for (int j = 0; j < H; ++j) {
            int p = c->index(x + i, y + j);
            if (p < 0 || p == slot::Chern || p == slot::Fon || p == slot::Fon_Ten) continue;
            c->setValue(x + i, y + j, kromkaTen(p) || kromkaFon(p) ? E : B);
        }
    if (f >= 46 && f <= 99) {
        for (int k = 1; k <= 7; ++k) {
            c->setValue(x - 1, y + k, B);
            c->setValue(x + W, y + k, B);
        }
        for (int k : {1, 7}) {
            c->setValue(x - 2, y + k, E);
            c->setValue(x + W + 1, y + k, E);
        }
        for (int k = 2; k <= 6; ++k) {
            c->setValue(x - 2, y + k, B);
            c->setValue(x + W + 1, y + k, B);
        }
        for (int k = 3; k <= 5; ++k) {
            c->setValue(x - 3, y + k, E);
            c->setValue(x + W + 2, y + k, E);
        }
    }
}

uint8_t kodPogasheniya(uint8_t hranimyj) { return hranimyj == 1 ? 1 : 0; }

TRec_Sekziya& sekz(uint16_t s) { return Sekziya.Rec(s); }
uint8_t sost(uint16_t s) { return sekz(s).f_sost; }

const TRec_Stanz* tekStanz() {
    if (Tek_Stanz == 0 || Tek_Stanz >= Stanz.Count()) return nullptr;
    return Stanz.GetItem(Tek_Stanz);
}

// The section lies in the selected station while its highlight is on.
bool podsvechena(uint16_t s) {
    if (Podsvet != 1) return false;
    const TRec_Stanz* st = tekStanz();
    return st && sekz(s).f_kod_stanz == st->f_kod;
}

// The lowest-numbered switch with the section, without the lookup's box; null when none.
const TRec_Data_Str* dataStr(uint16_t s, const TRec_Strelka** sw) {
    for (int i = 1; i < Strelka.Count(); ++i) {
        const TRec_Strelka* t = Strelka.GetItem(i);
        if (!t) continue;
        for (const TRec_Data_Str& d : t->f_sekz)
            if (d.f_sekz == s) {
                *sw = t;
                return &d;
            }
    }
    return nullptr;
}

void zakrytManevr(uint16_t s, uint8_t napr) {
    uint16_t l = NomLampSvetofor(s, 1, napr);
    if (l != 0 && lampa(l)->f_zvet == 2) UstZvetLamp(l, 0);
}

// Closes the train signal of the route whose first section the train entering s has passed.
void zakrytStartovyj(uint16_t s, uint8_t napr_zamk) {
    const uint8_t nazad = static_cast<uint8_t>(1 - napr_zamk);
    auto flag = [napr_zamk](const TRec_Sekziya& r) { return napr_zamk == 0 ? r.f_zamk_ch : r.f_zamk_n; };
    uint16_t e = s;
    // A ring of sections would never end the walk: no route is longer than the section list.
    for (int shag = 0; shag < Sekziya.Count(); ++shag) {
        const TRec_Sekziya& r = sekz(e);
        if (!(flag(r) == 1 && r.f_perv_sekz == 0)) break;
        e = VichSledSekz(e, nazad);
        if (e == 0) return;
    }
    if (sekz(e).f_perv_sekz != 1) return;
    uint16_t pered = VichSledSekz(e, nazad);
    if (pered == 0) return;
    SbrosOtmenMarsh(pered);
    uint16_t l = NomLampSvetofor(pered, 0, napr_zamk);
    if (l != 0 && lampa(l)->f_zvet == 3) UstZvetLamp(l, 0);
}

void risStr(uint16_t x, uint8_t k) { UstLampStrelok(x, k, SwitchLampMode::Plain); }

// The switch lamps of s through its switch group; false when no group holds s.
bool lampyGruppy(uint16_t s, uint8_t R, uint8_t K) {
    for (const TRec_Data_Gr_Str& g : Gr_Str) {
        const bool tri = g.f_vid >= 4;
        if (!(g.f_sekz1 == s || g.f_sekz2 == s || (tri && g.f_sekz3 == s))) continue;
        const bool hl = podsvechena(s);
        auto svob = [](uint16_t x) { return sost(x) == SectionState::Free; };
        auto svobIliZamk = [](uint16_t x) { return sost(x) != SectionState::Occupied; };
        if (!tri) {
            const uint16_t P = g.f_sekz1 == s ? g.f_sekz2 : g.f_sekz1;
            if (R == SectionState::Free) {
                if (sost(P) == SectionState::Occupied) return true;
                if (sost(P) == SectionState::Locked || hl) K = HighlightMode::On;
            } else if (R == SectionState::Locked) {
                if (!svobIliZamk(P)) return true;
            } else if (R == SectionRequest::RepaintHighlighted || R == SectionRequest::RepaintPlain) {
                if (!(svob(g.f_sekz1) && svob(g.f_sekz2))) return true;
            } else if (R != SectionState::Occupied) {
                return true;
            }
        } else {
            uint16_t o1, o2;
            if (g.f_sekz1 == s) o1 = g.f_sekz2, o2 = g.f_sekz3;
            else if (g.f_sekz2 == s) o1 = g.f_sekz1, o2 = g.f_sekz3;
            else o1 = g.f_sekz1, o2 = g.f_sekz2;
            if (R == SectionState::Free) {
                if (!(svobIliZamk(o1) && svobIliZamk(o2))) return true;
                if (sost(o1) == SectionState::Locked || sost(o2) == SectionState::Locked || hl) K = HighlightMode::On;
            } else if (R == SectionState::Locked) {
                if (!(svobIliZamk(o1) && svobIliZamk(o2))) return true;
            } else if (R == SectionRequest::RepaintHighlighted || R == SectionRequest::RepaintPlain) {
                if (!(svob(g.f_sekz1) && svob(g.f_sekz2) && svob(g.f_sekz3))) return true;
            } else if (R != SectionState::Occupied) {
                return true;
            }
        }
        uint16_t S[3] = {g.f_sekz1, g.f_sekz2, g.f_sekz3};
        bool minus[3] = {false, false, false};
        for (int i = 0; i < (tri ? 3 : 2); ++i) {
            uint8_t t = Strelka.VichNomStr(S[i]);
            if (t == 0) {
                DataError(CaptionDataError, "В блоке Data_Gr_Str секция №" + HexSection(S[i]) +
                                                  "h не относится к стрелке");
                return true;
            }
            minus[i] = Strelka.Rec(t).f_pol != 0;
        }
        const bool p1 = !minus[0], p2 = !minus[1];
        switch (g.f_vid) {
            case 1:
                risStr(S[0], K);
                risStr(S[1], K);
                break;
            case 2:
                if (p1 && p2) {
                    risStr(S[0], K);
                    risStr(S[1], K);
                } else if (!p1 && p2) {
                    risStr(S[0], K);
                } else if (p1 && !p2) {
                    risStr(S[1], K);
                } else {
                    risStr(s, K);
                    const uint16_t Q = s == S[0] ? S[1] : S[0];
                    if ((!svob(s) && hl) || (R == SectionState::Free && svob(S[0]) && svob(S[1]))) risStr(Q, 0);
                }
                break;
            case 3:
                risStr(S[0], K);
                if (p1) risStr(S[1], K);
                break;
            case 4:
                if (p2) risStr(S[0], K);
                risStr(S[1], K);
                risStr(S[2], K);
                break;
            case 5: {
                const bool vse = svob(S[0]) && svob(S[1]) && svob(S[2]);
                if (p1 && p2) {
                    risStr(S[0], K);
                    risStr(S[1], K);
                    risStr(S[2], K);
                } else if (!p1 && p2) {
                    risStr(S[0], K);
                } else if (p1 && !p2) {
                    risStr(S[1], K);
                    risStr(S[2], K);
                } else if (s == S[0]) {
                    risStr(S[0], K);
                    if ((!svob(S[0]) && hl) || (R == SectionState::Free && vse)) {
                        risStr(S[1], 0);
                        risStr(S[2], 0);
                    }
                } else {
                    risStr(S[1], K);
                    risStr(S[2], K);
                    if (((!svob(S[1]) || !svob(S[2])) && hl) || (R == SectionState::Free && vse)) risStr(S[0], 0);
                }
                break;
            }
            case 6:
                risStr(S[0], K);
                if (p1) {
                    risStr(S[1], K);
                    if (p2) risStr(S[2], K);
                }
                break;
            default:
                break;
        }
        return true;
    }
    return false;
}

void lampyStrelok(uint16_t s, uint8_t R, uint8_t K) {
    if (lampyGruppy(s, R, K)) return;
    UstLampStrelok(s, K, R == SectionState::Free ? SwitchLampMode::WithHighlight : SwitchLampMode::Plain);
}

// The lamps of a station track; false when no track has the section.
bool lampyPuti(const TStanz& spisok, uint16_t s, uint8_t N, uint8_t napr, uint8_t manevr) {
    for (int i = 1; i < spisok.Count(); ++i) {
        const TRec_Stanz* st = spisok.GetItem(i);
        if (!st) continue;
        for (const TRec_Data_Put& p : st->f_puti) {
            if (p.f_sekz != s) continue;
            const uint32_t L = p.f_lamp;
            const uint32_t n = p.f_kol_lamp;
            if (n == 0) return true;
            auto vse = [&](uint8_t k) {
                for (uint32_t j = 0; j < n; ++j) UstZvetLamp(L + j, k);
            };
            if (N == SectionState::Free) vse(0);
            else if (N == SectionState::Locked) vse(2);
            else if (manevr == 1) vse(1);
            else if (n == 1) UstZvetLamp(L, 1);
            else if (napr == 1) {
                UstZvetLamp(L, 0);
                for (uint32_t j = 1; j < n; ++j) UstZvetLamp(L + j, 1);
            } else {
                for (uint32_t j = 0; j + 1 < n; ++j) UstZvetLamp(L + j, 1);
                UstZvetLamp(L + n - 1, 0);
            }
            return true;
        }
    }
    return false;
}

}  // namespace

void UstZvetLamp(uint32_t lamp, uint8_t kod) {
    TRec_Lamp* l = lampa(lamp);
    if (!l) return;
    l->f_zvet = kod;
    if (kod > 3 || l->f_x == 0 || l->f_y == 0 || l->f_forma == 0) return;
    risLamp(*l);
    platform::windows().diagramChanged();  // the window repaints once per event, however many lamps
}

void UstZvetLampStr(uint32_t lamp, uint8_t kod) {
    TRec_Lamp* l = lampa(lamp);
    if (!l) return;
    if (l->f_mig != 1) {
        UstZvetLamp(lamp, kod);
        return;
    }
    l->f_zvet_mig = kod;
    if (Migan == 1) return;
    UstZvetLamp(lamp, kodPogasheniya(kod));
}

void MigLamp(uint8_t faza) {
    Migan = faza == 1 ? 1 : 0;
    for (int i = 0; i < Lamp.Count(); ++i) {
        TRec_Lamp* l = Lamp.GetItem(i);
        if (!l || l->f_mig != 1) continue;
        UstZvetLamp(static_cast<uint32_t>(i), Migan == 1 ? 2 : kodPogasheniya(l->f_zvet_mig));
    }
}

void UstMigLamp(uint32_t lamp, uint8_t vkl) {
    TRec_Lamp* l = lampa(lamp);
    if (!l) return;
    if (vkl == 1) {
        l->f_mig = 1;
        l->f_zvet_mig = l->f_zvet;
        UstZvetLamp(lamp, Migan == 1 ? 2 : kodPogasheniya(l->f_zvet_mig));
    } else {
        UstZvetLamp(lamp, l->f_zvet_mig);
        l->f_mig = 0;
    }
}

void BlinkStep() {
    ++Sch_Mig;
    if (Sch_Mig > 8) {
        Sch_Mig = 0;
        MigLamp(1);
    }
    if (Sch_Mig == 2) MigLamp(0);
}

void UstLampStrelok(uint16_t s, uint8_t kod, uint8_t rejim) {
    const TRec_Strelka* sw = nullptr;
    const TRec_Data_Str* d = dataStr(s, &sw);
    if (!d) return;
    if (rejim == SwitchLampMode::WithHighlight && podsvechena(s)) kod = HighlightMode::On;
    for (uint16_t l : d->f_lamp_obsh) UstZvetLampStr(l, kod);
    for (uint16_t l : sw->f_pol != 0 ? d->f_lamp_minus : d->f_lamp_plus) UstZvetLampStr(l, kod);
}

void UstLampNaprPer(uint8_t per, uint8_t kod) {
    if ((kod == 0 || kod == 2) && !ProvSvobPer(per, HaulCheck::NoneOccupied)) return;
    const TRec_Peregon& p = Peregon.Rec(per);
    const uint16_t l = p.f_napr != 0 ? p.f_lamp_napr_n : p.f_lamp_napr_ch;
    if (l == 0) return;
    UstZvetLamp(l, kod);
    UstZvetLamp(l + 1u, kod);
}

void PodsvetStanz(uint8_t rejim, uint8_t zapomn) {
    if (Tek_Stanz == 0) return;
    if (zapomn == HighlightMemory::Remember) Podsvet = rejim != HighlightMode::Off ? 1 : 0;
    const TRec_Stanz* st = tekStanz();
    if (!st) return;
    const uint8_t kod = st->f_kod;
    // Index walks: the repaint may open a box, during which nested ticks run.
    for (size_t i = 0; i < st->f_peregony.size(); ++i) {
        const uint8_t h = st->f_peregony[i].f_per;
        UstLampNaprPer(h, rejim);
        Peregon.Rec(h).f_podsvet = rejim != HighlightMode::Off ? 1 : 0;
    }
    for (int i = 1; i < Strelka.Count(); ++i) {
        const TRec_Strelka* t = Strelka.GetItem(i);
        if (!t) continue;
        for (size_t j = 0; j < t->f_sekz.size(); ++j) {
            const uint16_t s = t->f_sekz[j].f_sekz;
            const TRec_Sekziya& r = sekz(s);
            if (r.f_kod_stanz == kod && r.f_sost == SectionState::Free)
                UstSekz(s, rejim == HighlightMode::On ? SectionRequest::RepaintHighlighted : SectionRequest::RepaintPlain, 0, 0, 0);
        }
    }
}

void SbrosOtmenMarsh(uint16_t s) {
    for (int i = 1; i < Stanz.Count(); ++i) {
        TRec_Stanz* st = Stanz.GetItem(i);
        if (!st) continue;
        for (const TRec_Marshr& m : st->f_marsh_p) {
            if (m.f_sekz_nach != s) continue;
            TRec_ZadMarshr* z = m.f_kl_nach > 29 ? st->f_zad_marsh2.get() : st->f_zad_marsh1.get();
            if (!z || z->f_kl_nach != m.f_kl_nach || z->f_kl_kon != m.f_kl_kon) continue;
            if (z->f_sost != SlotState::Cancel && z->f_sost != SlotState::Release) continue;
            if (m.f_lamp_nach != 0) UstMigLamp(m.f_lamp_nach, 0);
            if (m.f_lamp_kon != 0) UstMigLamp(m.f_lamp_kon, 0);
            *z = TRec_ZadMarshr{};
            return;
        }
    }
}

void UstSekz(uint16_t s, uint8_t r, uint8_t d, uint8_t m, uint8_t p) {
    if (s == 0) {
        InternalError("п/п UstSekz - секция №0");
        return;
    }
    if (r == SectionRequest::RepaintHighlighted || r == SectionRequest::RepaintPlain) {
        lampyStrelok(s, r, r == SectionRequest::RepaintHighlighted ? HighlightMode::On : 0);
        return;
    }
    d = d != 0 ? 1 : 0;
    TRec_Sekziya& sk = sekz(s);
    const uint8_t S = sk.f_sost;
    if (r == SectionRequest::Occupy && S == SectionState::Locked && sk.f_manevr == 0) {
        if (sk.f_zamk_ch == 1) zakrytStartovyj(s, 0);
        if (sk.f_zamk_n == 1) zakrytStartovyj(s, 1);
    }
    uint8_t& zamk_d = d == 0 ? sk.f_zamk_ch : sk.f_zamk_n;
    const uint8_t& zamk_drug = d == 0 ? sk.f_zamk_n : sk.f_zamk_ch;
    uint8_t N;
    switch (r) {
        case SectionRequest::Release:
            if (S == SectionState::Occupied) N = (sk.f_zamk_ch || sk.f_zamk_n) ? SectionState::Locked : SectionState::Free;
            else if (S == SectionState::Locked) {
                zamk_d = 0;
                N = zamk_drug ? SectionState::Locked : SectionState::Free;
            } else N = SectionState::Free;
            break;
        case SectionRequest::Occupy:
            if (m == 0 && S == SectionState::Occupied) {
                InternalError("Повторное замыкание секции №" + HexSection(s) + "h при поездном движении",
                            ReportForm::Box, "Ошибка");
                return;
            }
            zamk_d = 0;
            N = SectionState::Occupied;
            break;
        case SectionRequest::Lock:
            zamk_d = 1;
            N = S == SectionState::Occupied ? SectionState::Occupied : SectionState::Locked;
            break;
        default:
            N = r;
            break;
    }
    if (N == S) return;

    const uint8_t nazad = static_cast<uint8_t>(1 - d);
    if (N == SectionState::Occupied) {
        uint16_t b = VichSledSekz(s, nazad);
        if (b != 0 && sost(b) == SectionState::Free) zakrytManevr(b, d);
        uint16_t a = VichSledSekz(s, d);
        if (a != 0 && sost(a) == SectionState::Free) zakrytManevr(a, nazad);
    } else if (N == SectionState::Free) {
        uint16_t a = VichSledSekz(s, d);
        if (a != 0 && sost(a) == SectionState::Occupied) zakrytManevr(s, d);
        uint16_t b = VichSledSekz(s, nazad);
        if (b != 0 && sost(b) == SectionState::Occupied) zakrytManevr(s, nazad);
    }

    sk.f_sost = N;
    sk.f_napr_sost = d;
    sk.f_manevr = m;
    sk.f_perv_sekz = p;
    // The lamp code: red occupied, yellow locked, grey free.
    uint8_t K = N == SectionState::Occupied ? 1 : N == SectionState::Locked ? 2 : 0;

    // A plain section: its lamp in Data_Sekz.
    if (const std::optional<SectionLamp> plain = FindSectionLamp(s)) {
        UstZvetLampStr(plain->lamp, K);
        return;
    }
    if (lampyPuti(Stanz, s, N, d, m)) return;
    if (Stanz2 && lampyPuti(*Stanz2, s, N, d, m)) return;

    if (sk.f_nom_per != 0) {
        if (K == 2) return;
        const uint8_t h = sk.f_nom_per;
        const TRec_Peregon& per = Peregon.Rec(h);
        if (!HaulWithoutSections(per) && s >= per.f_sekz_perv && s <= per.f_sekz_posl)
            UstZvetLamp(static_cast<uint32_t>(per.f_lamp_perv) + (s - per.f_sekz_perv), K);
        if (N == SectionState::Free && per.f_podsvet == 1) K = HighlightMode::On;
        UstLampNaprPer(h, K);
        return;
    }
    lampyStrelok(s, N, K);
}

void ResetLamps() {
    Canvas_mnem = nullptr;
    Migan = 0;
    Tek_Stanz = 0;
}

}  // namespace dnc
