#include "traffic/formation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/clock.h"
#include "core/errors.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/text.h"
#include "core/topology.h"
#include "graphs/speed.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/window_hooks.h"
#include "traffic/departure.h"
#include "traffic/dispatch_checks.h"
#include "traffic/nomer.h"
#include "traffic/selektor.h"
#include "traffic/speed_model.h"
#include "traffic/stanz_nazn.h"
#include "traffic/train_texts.h"

namespace dnc {

namespace {

using platform::R;

const char* const Ne_Mozhet = "Формирование невозможно, т.к. ";

int32_t Rnd(int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(R(static_cast<uint32_t>(n))); }

bool Free(uint16_t s) {
    const TRec_Sekziya* x = SectionOrNull(s);
    return x && x->f_sost == SectionState::Free;
}

int32_t Len(uint16_t s) { return SectionOrNull(s) ? VichDlinSekz(s) : 0; }

std::string Name(int32_t kod) {
    if (kod < 0 || kod > 255) return std::to_string(kod);
    try {
        return NazvStanzPadezh(kod, 0);
    } catch (...) {
        return std::to_string(kod);
    }
}

void Refuse(const std::string& text) {
    platform::showBox(CaptionError, text, platform::BoxIcon::Error);
    platform::windows().showMainWindow();
}

void DataFault(const std::string& text) {
    StopClock();
    platform::showBox(CaptionError, text, platform::BoxIcon::Error);
}

const TRec_Poezd_Ochered* Head(size_t q) {
    if (q >= Ochered_Form.size() || Ochered_Form[q].Count() == 0) return nullptr;
    return &Ochered_Form[q].GetItem(0);
}

// A queue head due within 10 minutes, told with its consist phrase; false when none.
bool HeadDueSoon(size_t q, bool by_number) {
    const TRec_Poezd_Ochered* h = Head(q);
    if (!h || h->f_vrem_do >= 11) return false;
    std::string phrase;
    if (by_number) phrase = "выставлен поезд №" + std::to_string(h->f_nomer);
    else h->TextSostava(2, phrase);
    if (h->f_vrem_do == 0) Refuse(std::string(Ne_Mozhet) + "сейчас будет " + phrase);
    else Refuse(std::string(Ne_Mozhet) + "через " + std::to_string(h->f_vrem_do) + " мин. будет " + phrase);
    return true;
}

struct Consist {
    int32_t n = 0, dlina = 0, ves = 0, kateg = 0, tip_lok = 0, nom_lok = 0;
};

Consist BuildConsist(int32_t vid, int32_t kateg) {
    Consist c;
    c.kateg = kateg;
    switch (vid) {
        case 1:
        case 17: {
            c.n = 56 + Rnd(13);
            int32_t w;
            switch (kateg) {
                case 1: w = 21 + Rnd(5); break;
                case 4: w = 79 + Rnd(6); break;
                case 5: w = 56 + Rnd(6); break;
                case 6: w = 57 + Rnd(6); break;
                case 7: w = 24; break;
                case 8: w = 21; break;
                case 9: w = 22; break;
                default: w = 55 + Rnd(36); break;
            }
            c.dlina = c.n * 140;
            c.ves = c.n * w;
            if (vid == 1) c.tip_lok = 2;
            break;
        }
        case 2: case 3: case 18: case 19:
            c.n = kateg > 10 ? kateg + Rnd(5) - 2 : kateg;
            c.dlina = c.n * 250;
            c.ves = c.n * 50;
            c.kateg = 2;
            if (vid == 2 || vid == 3) c.tip_lok = 3;
            break;
        case 4:
            c.kateg = 3;
            c.tip_lok = 2;
            break;
        case 5:
        case 21:
            c.n = kateg;
            c.dlina = c.n * 140;
            c.ves = c.n * 50;
            c.kateg = 10;
            if (vid == 5) c.tip_lok = 52;
            break;
        case 6:
            if (kateg == 20) {
                c.tip_lok = 200 + Rnd(3);
                break;
            }
            switch (kateg) {
                case 21: case 22: case 26: case 27: case 34: c.n = 5; c.ves = 105; break;
                case 23: case 25: c.n = 15; c.ves = 315; break;
                case 24: c.n = 15; c.ves = 750; break;
                case 30: case 31: case 32: c.n = 1; c.ves = 50; break;
                case 33: c.n = 1; c.ves = 21; break;
                default: break;
            }
            c.dlina = c.n * 140;
            c.tip_lok = 2;
            break;
        default:
            break;
    }
    if (vid < 16 && c.tip_lok != 0) c.dlina += LocomotiveLength(static_cast<uint8_t>(c.tip_lok));
    if (vid == 1 && kateg == 15) c.nom_lok = 503;
    return c;
}

}  // namespace

bool TrainListHasRoom() {
    if (Poezd.Count() < Maks_Poezdov) return true;
    for (int32_t i = 0; i < Poezd.Count(); ++i)
        if (Poezd.GetItem(i).f_vid > Kody_Vid_Poezd::Ushedshij) return true;
    return false;
}

namespace {

bool StillInList(const TRec_Poezd* p) {
    for (int32_t i = 0; i < Poezd.Count(); ++i)
        if (&Poezd.GetItem(i) == p) return true;
    return false;
}

}  // namespace

FormationResult Formir_sostav(int32_t kod, int32_t vid, int32_t kateg, int32_t st_form, int32_t st_nazn,
                              int32_t nomer, int32_t osob, int32_t tip, std::unique_ptr<TRec_Poezd_Hoz_Rab> plan,
                              const TRec_Poezd_Ochered* zap) {
    FormationResult res;
    const bool prikaz = tip == FormationCall::Order;
    const bool proverka = tip == FormationCall::Check;
    Consist c;
    if (prikaz || (tip == FormationCall::Record && !zap)) {
        if (vid == 1 && kateg == 15)
            for (int32_t i = 0; i < Poezd.Count(); ++i) {
                const TRec_Poezd& p = Poezd.GetItem(i);
                if (p.f_vid == 1 && p.f_nom_lok1 == 503) {
                    Refuse(std::string(Ne_Mozhet) + "вывозной локомотив занят.");
                    return res;
                }
            }
        c = BuildConsist(vid, kateg);
        if (!prikaz) {
            if (nomer == 0 && vid >= 1 && vid <= 4)
                nomer = Vich_Nom_Poezd(static_cast<uint8_t>(vid), static_cast<uint8_t>(c.kateg),
                                       static_cast<uint8_t>(st_form), static_cast<uint8_t>(st_nazn), 0);
            auto r = std::make_unique<TRec_Poezd_Ochered>();
            r->f_vid = static_cast<uint8_t>(vid);
            r->f_dlina = static_cast<uint16_t>(c.dlina);
            r->f_ves = static_cast<uint16_t>(c.ves);
            r->f_kateg = static_cast<uint8_t>(c.kateg);
            r->f_nomer = static_cast<uint16_t>(nomer);
            r->f_osob = static_cast<uint8_t>(osob);
            r->f_kol_pe = static_cast<uint8_t>(c.n);
            r->f_st_form = static_cast<uint8_t>(st_form);
            r->f_st_nazn = static_cast<uint8_t>(st_nazn);
            r->f_rezerv1 = 0;
            r->f_rezerv2 = 0;
            r->f_rezerv3 = 255;
            res.zapis = std::move(r);
            return res;
        }
    } else if (zap) {
        // A queued train: its length and weight, the category given; no wagons or locomotive.
        c.dlina = proverka ? 0 : zap->f_dlina;
        c.ves = zap->f_ves;
        c.kateg = kateg;
    }

    uint16_t sekz = 0;
    uint8_t napr = 0;
    int32_t koord = 0;
    int32_t v0 = 0;  // km/h
    bool lock_311 = false;
    int32_t place = kod;  // the station the train is formed at
    if (kod >= 0xF000) {
        if (Var_Dannyh == 1 && kod == RechportPoint) {
            sekz = 201;
            napr = 1;
            koord = 115500;
            place = 86;
        } else {
            const int32_t s = kod - 0xF000;
            if (SectionOrNull(static_cast<uint16_t>(s)) && s < 0x1000) sekz = static_cast<uint16_t>(s);
        }
    } else if (Var_Dannyh == 1) {
        uint8_t t;
        if (prikaz && kod == 52 && (vid == 4 || vid == 6)) {
            t = Free(15) ? VichSvobPut(52, static_cast<uint8_t>(vid), 0, 2, 0, 0) : 0;
            if (t == 0) t = VichSvobPut(52, static_cast<uint8_t>(vid), 0, 1, 0, 0);
        } else {
            t = VichSvobPut(static_cast<uint8_t>(kod), static_cast<uint8_t>(vid), 0, 0, 0, 0);
        }
        if (t == 0 && kod >= 41 && kod <= 52) {
            if (prikaz) {
                Refuse(std::string(Ne_Mozhet) + "на станции\r\nнет свободного пути для данного типа ПС");
                return res;
            }
            if (kod != 41) return res;
        }
        if (kod == 41) {
            if (prikaz) {
                if ((st_form != 41 && (!Free(311) || !Free(312))) || (st_form == 41 && !Free(317))) {
                    Refuse(std::string(Ne_Mozhet) + "занят подход");
                    return res;
                }
                if (st_form != 41)
                    if (const TRec_Poezd_Ochered* h = Head(3); h && h->f_vrem_do < 11) {
                        Refuse(std::string(Ne_Mozhet) + "на подходе поезд №" + std::to_string(h->f_nomer));
                        return res;
                    }
                if (HeadDueSoon(2, false)) return res;
            }
            if (st_nazn == 0) {
                // A check asks nobody: the record's train is simply not placeable now.
                if (proverka) return res;
                platform::windows().hideMenuAndKeypad();
                Form_Stanz_Nazn.SozdatRB(kateg == 15 ? 101 : 100);
                Form_Stanz_Nazn.ShowModal();
                st_nazn = Form_Stanz_Nazn.Tag;
                if (st_nazn == 0) {
                    platform::windows().showMainWindow();
                    return res;
                }
            }
            if (st_form == 41) {
                sekz = 317;
                koord = 6988000 - Len(303) - Len(310);
            } else {
                sekz = 312;
                koord = 6988000 - Len(303) - Len(310) - Len(311);
                if (Free(311)) {
                    v0 = 35;
                    lock_311 = !proverka && Free(312);
                }
            }
        } else if (kod == 48) {
            sekz = 113;
            napr = 1;
            koord = 8211000;
        } else if (kod == 52) {
            if (prikaz) {
                if (HeadDueSoon(t > 100 ? 0 : 1, t > 100)) return res;
                if ((t > 100 && !Free(19)) || (t <= 100 && !Free(15))) {
                    Refuse(std::string(Ne_Mozhet) + "занят подход");
                    return res;
                }
            }
            napr = 1;
            if (t > 100) {
                sekz = 19;
                koord = 9131000 + Len(1) + Len(16) + Len(11) + Len(14);
            } else {
                sekz = 15;
                koord = 9131000 + Len(1) + Len(16);
            }
        } else if (kod == 54) {
            if (prikaz) {
                const TRec_Stanz* s54 = Stanz2 && Stanz2->Count() > 1 ? Stanz2->GetItem(1) : nullptr;
                const bool slot_busy = s54 && s54->f_zad_marsh1 && s54->f_zad_marsh1->f_sost != SlotState::Idle;
                if (!Free(233) || slot_busy) {
                    Refuse(std::string(Ne_Mozhet) + "занят подход");
                    return res;
                }
                if (VichVozmOtprSostNaSt_u1(54, 1, 1, 0, 0) == 0) {
                    Refuse(std::string(Ne_Mozhet) + "будет затор");
                    return res;
                }
            }
            if (Free(233)) v0 = 55;
            sekz = 232;
            napr = 1;
            koord = 559000;
        }
    }
    if (kod < 0xF000 && nomer == 0 && vid >= 1 && vid <= 4 && !(vid == 1 && kateg == 15))
        nomer = Vich_Nom_Poezd(static_cast<uint8_t>(vid), static_cast<uint8_t>(c.kateg), static_cast<uint8_t>(st_form),
                               static_cast<uint8_t>(st_nazn), 0);
    if (sekz == 0) {
        DataFault("п/п Formir_sostav - не прописаны секции для ст.(рзд) " + Name(place));
        return res;
    }
    if (!Free(sekz)) {
        if (prikaz) Refuse(std::string(Ne_Mozhet) + "занят подход");
        return res;
    }
    if (proverka) {
        // A full train list makes the queue wait as if the section were taken.
        if (!TrainListHasRoom()) return res;
        res.proverka = zap;
        return res;
    }
    const int32_t dl_sekz = Sekziya.Rec(sekz).f_dlina_pr;
    if (dl_sekz < c.dlina + 40) {
        DataFault("п/п Formir_sostav - длина поезда больше длины секции формирования по ст.(рзд) " + Name(place));
        return res;
    }
    int32_t off;
    if (vid > 16) {
        off = 10 * (40 + Rnd(61));
        if (dl_sekz < c.dlina + off) {
            int32_t room = dl_sekz - c.dlina - 400;
            if (room <= 0) room = 400;
            off = 400 + Rnd(room);
        }
    } else {
        off = 10 * (4 + Rnd(97));
        if (dl_sekz < c.dlina + off) off = 40 + Rnd(dl_sekz - c.dlina - 40);
    }
    koord += napr == 0 ? -off : off;
    if (c.dlina >= 9961) {
        DataFault("п/п Formir_sostav - длина состава больше длины пути (1000 м)");
        return res;
    }
    if (dl_sekz < c.dlina + off) {
        DataFault("п/п Formir_sostav - хвост поезда за пределами секции формирования по ст.(рзд) " + Name(place));
        return res;
    }
    TRec_Poezd* pp = Poezd.Dobav();
    if (!pp) return res;  // the list has shown why
    TRec_Poezd& p = *pp;
    p.f_vid = static_cast<uint8_t>(vid);
    p.f_napr = napr;
    p.f_usk_torm = 0;
    p.f_dlina = static_cast<uint16_t>(c.dlina);
    p.f_sek_gol = p.f_sek_hv = sekz;
    p.f_rasst_gol = static_cast<uint16_t>(off);
    p.f_rasst_hv = static_cast<uint16_t>(c.dlina + off);
    p.f_dop_skor = vid >= 1 && vid <= 4 ? Skor_100 : vid == 5 ? Skor_60 : vid == 6 ? Skor_80 : 0;
    p.f_faza = 5;
    p.f_treb_skor = 0;
    p.f_ves = static_cast<uint16_t>(c.ves);
    p.f_koord = koord;
    p.f_stoyanka = 0;
    p.f_zapas_skor = static_cast<uint8_t>(5 + Rnd(18));
    p.f_skorost = 0;  // the initial speed is given once the approach is lit, below
    p.f_zaderjka = 0;
    p.f_kateg = static_cast<uint8_t>(c.kateg);
    p.f_st_form = static_cast<uint8_t>(st_form);
    p.f_st_nazn = static_cast<uint8_t>(st_nazn);
    p.f_kol_pe = static_cast<uint8_t>(c.n);
    p.f_rezerv5 = 255;
    if (vid < 16) {
        p.f_nomer = static_cast<uint16_t>(nomer);
        p.f_osob = static_cast<uint8_t>(osob);
        p.f_nomer_str = FormNomerStr(p.f_nomer, p.f_osob);
        UstDinamikuPoezda(p, 2);
        p.f_tip_lok1 = static_cast<uint8_t>(c.tip_lok);
        p.f_nom_lok1 = static_cast<uint16_t>(c.nom_lok);
        if (vid == Kody_Vid_Poezd::Hoz) p.f_hoz_rab = std::move(plan);
        Dob_setku_poezda();
    }
    UstSekz(sekz, SectionRequest::Occupy, napr, 0, 0);
    // The approach is locked and its signal lit only once the train exists.
    if (lock_311) {
        UstSekz(311, SectionRequest::Lock, 0, 1, 0);
        if (const uint16_t l = NomLampSvetofor(312, 0, 0)) UstZvetLamp(l, 3);
    }
    if (v0 > 0) {
        // A train placed close to a signal at stop may not run its full initial speed: it
        // starts at no more than the movement will permit it there, or it would be speeding
        // the moment it exists.
        const int32_t permitted = std::min<int32_t>(
            {static_cast<int32_t>(VichSkor(sekz, p.f_vid)), static_cast<int32_t>(p.f_dop_skor),
             ScanFromHead(p).approach_cap});
        const double v = std::min(v0 / 0.36, static_cast<double>(permitted));
        p.f_skorost = static_cast<uint16_t>(std::max(
            0.0, std::nearbyint(v - VichZapasSkor(p, static_cast<int32_t>(std::nearbyint(v))))));
    }
    res.poezd = &p;
    const uint8_t tip_lok = static_cast<uint8_t>(c.tip_lok);
    const uint16_t nom = p.f_nomer;
    if (Var_Dannyh == 1 && place == 41 && sekz == 312 && p.f_skorost == 0) {
        Soobsh_Selektor(std::to_string(nom) + "-й у входного по Сургуту", 41, 0, 1);
    } else if (prikaz) {
        const char* text = vid == 4 ? "Локомотив сформирован"
                           : vid == 6 && c.kateg == 20 ? (tip_lok == 200 ? "Дрезина сформирована" : "Мотовоз сформирован")
                           : vid >= 16 ? "Состав сформирован"
                                       : "Поезд сформирован";
        platform::showBox("Сообщение", text, platform::BoxIcon::Information);
    }
    if (prikaz) platform::windows().showMainWindow();
    // A box lets the clock run: the train may have gone meanwhile.
    if (!StillInList(res.poezd)) res.poezd = nullptr;
    return res;
}

}  // namespace dnc
