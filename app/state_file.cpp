#include "app/state_file.h"

#include <map>
#include <stdexcept>

#include "console/driver_dialog.h"
#include "core/settings.h"
#include "core/clock.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/text.h"
#include "graphs/gid.h"
#include "graphs/speed.h"
#include "traffic/avtom_formir.h"
#include "traffic/dispatch_checks.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "traffic/ochered.h"
#include "traffic/poezd.h"
#include "traffic/zadan_dsp.h"

namespace dnc {

namespace {

struct Istochnik {
    int shirina;
    std::function<uint32_t()> znach;
};
std::map<int, Istochnik> g_istochniki;

void formatOshibka() { throw StateFormatError(FormatErrorText); }

// The clock and date of the header as the model can hold them; a day or month of 0 is taken as
// the first at start-up.
void provVremya() {
    const uint8_t chas = Mas_Sost[2], minuta = Mas_Sost[3], sekunda = Mas_Sost[4],
                  des = Mas_Sost[5], den = Mas_Sost[6], mesyaz = Mas_Sost[7];
    if (chas > 23 || minuta > 59 || sekunda > 59 || des > 9 || mesyaz > 12) formatOshibka();
    // A day is in its month when the day before it does not end the month.
    if (den > 1 && SledData(den - 1, mesyaz ? mesyaz : 1) % 100 != (mesyaz ? mesyaz : 1))
        formatOshibka();
}

// ---- Section bodies ----

void sohrLamp(StateWriter& z) {
    for (int i = 0; i < Lamp.Count(); ++i) {
        const TRec_Lamp* l = Lamp.GetItem(i);
        // The sum as the file has always held it: a kept code 4 lands in bit 6, which the
        // reader does not look at.
        z.u8(l ? static_cast<uint8_t>((128u * l->f_mig + 16u * l->f_zvet_mig + l->f_zvet) & 0xFF)
               : 0);
    }
}

void zagrLamp(StateReader& c) {
    for (int i = 0; i < Lamp.Count(); ++i) {
        uint8_t b = c.u8();
        TRec_Lamp* l = Lamp.GetItem(i);
        if (!l) continue;
        l->f_mig = b >> 7;
        l->f_zvet_mig = (b >> 4) & 3;
        l->f_zvet = b & 7;
    }
}

void sohrStrelka(StateWriter& z) {
    for (int i = 1; i < Strelka.Count(); ++i) {
        const TRec_Strelka* s = Strelka.GetItem(i);
        TRec_Strelka none;
        if (!s) s = &none;
        z.u8(s->f_pol);
        z.u8(s->f_pol_zad);
        z.u8(s->f_vrem_perev);
        z.u8(s->f_metka);
        z.zapolnit(4, 0);
    }
}

void zagrStrelka(StateReader& c) {
    for (int i = 1; i < Strelka.Count(); ++i) {
        uint8_t pol = c.u8(), zad = c.u8(), vrem = c.u8(), metka = c.u8();
        c.propustit(4);
        if (pol > 1 || zad > 2) formatOshibka();
        TRec_Strelka* s = Strelka.GetItem(i);
        if (!s) continue;
        s->f_pol = pol;
        s->f_pol_zad = zad;
        s->f_vrem_perev = vrem;
        s->f_metka = metka;
    }
}

void sohrSekziya(StateWriter& z) {
    for (int i = 0; i < Sekziya.Count(); ++i) {
        const TRec_Sekziya* s = i == 0 ? nullptr : Sekziya.GetItem(i);
        if (!s) {
            z.u8(0);
            continue;
        }
        uint8_t b = s->f_sost & 3;
        if (s->f_napr_sost == 1) b |= 4;
        if (s->f_manevr == 1) b |= 8;
        if (s->f_zamk_n == 1) b |= 16;
        if (s->f_zamk_ch == 1) b |= 32;
        if (s->f_perv_sekz == 1) b |= 64;
        z.u8(b);
    }
}

void zagrSekziya(StateReader& c) {
    for (int i = 0; i < Sekziya.Count(); ++i) {
        uint8_t b = c.u8();
        TRec_Sekziya* s = i == 0 ? nullptr : Sekziya.GetItem(i);
        if (!s) continue;
        if ((b & 3) > 2) formatOshibka();  // no such section state
        s->f_sost = b & 3;
        s->f_napr_sost = (b >> 2) & 1;
        s->f_manevr = (b >> 3) & 1;
        s->f_zamk_n = (b >> 4) & 1;
        s->f_zamk_ch = (b >> 5) & 1;
        s->f_perv_sekz = (b >> 6) & 1;
    }
}

void sohrPeregon(StateWriter& z) {
    for (int i = 1; i < Peregon.Count(); ++i) {
        const TRec_Peregon* p = Peregon.GetItem(i);
        TRec_Peregon none;
        if (!p) p = &none;
        z.u8(p->f_napr);
        z.u8(p->f_napr_zad);
        z.u8(p->f_vrem_smen);
        z.u8(p->f_metka_smen);
        z.u8(p->f_vrem_zvon);
        z.u8(p->f_metka_zvon);
        z.u8(p->f_zanyat);
        z.u8(0);
    }
}

void zagrPeregon(StateReader& c) {
    for (int i = 1; i < Peregon.Count(); ++i) {
        uint8_t b[8];
        for (uint8_t& x : b) x = c.u8();
        if (b[0] > 2 || b[1] > 2) formatOshibka();  // no such direction
        TRec_Peregon* p = Peregon.GetItem(i);
        if (!p) continue;
        p->f_napr = b[0];
        p->f_napr_zad = b[1];
        p->f_vrem_smen = b[2];
        p->f_metka_smen = b[3];
        p->f_vrem_zvon = b[4];
        p->f_metka_zvon = b[5];
        p->f_zanyat = b[6];
    }
}

// A station whose state is kept: every station with tracks, and the stations without tracks
// that the lookup places beyond the main list (variant 1: codes 53 and 54).
bool hranitStanz(const TRec_Stanz& s) {
    if (s.f_est_puti == 1) return true;
    if (s.f_est_puti != 0 || s.f_kod == 85 || s.f_kod == 86) return false;
    return VichIndStanz(s.f_kod) > Stanz.Count() - 1;
}

uint8_t bcd(uint8_t kod) { return static_cast<uint8_t>((kod / 10) * 16 + kod % 10); }

void slot(const std::unique_ptr<TRec_ZadMarshr>& m, uint8_t* b) {
    TRec_ZadMarshr none;
    const TRec_ZadMarshr& r = m ? *m : none;
    b[0] = r.f_kl_nach;
    b[1] = r.f_kl_kon;
    b[2] = r.f_sost;
    b[3] = r.f_vid;
    b[4] = r.f_vrem;
    b[5] = r.f_metka;
}

void sohrStanz(const TStanz& list, StateWriter& z) {
    uint8_t buf[32];
    for (uint8_t& b : buf) b = 0xFF;
    for (int i = 1; i < list.Count(); ++i) {
        const TRec_Stanz* s = list.GetItem(i);
        if (!s || !hranitStanz(*s)) continue;
        buf[0] = s->f_vrem_sogl1;
        buf[1] = s->f_metka_sogl1;
        buf[2] = s->f_vrem_sogl2;
        buf[3] = s->f_metka_sogl2;
        buf[4] = s->f_taimer_rejim;
        buf[5] = s->f_taimer_vrem;
        buf[6] = s->f_taimer_metka;
        buf[7] = s->f_priznak;
        buf[15] = bcd(s->f_kod);
        size_t n = 16;
        if (s->f_tip != 1) {
            slot(s->f_zad_marsh1, buf + 16);
            slot(s->f_zad_marsh2, buf + 24);
            buf[31] = bcd(s->f_kod);
            n = 32;
        }
        for (size_t k = 0; k < n; ++k) z.u8(buf[k]);
    }
}

void chtenSlot(std::unique_ptr<TRec_ZadMarshr>& m, const uint8_t* b) {
    if (b[2] == 2 || b[2] > 9) formatOshibka();  // states 0, 1 and 3..9
    if (!m) m = std::make_unique<TRec_ZadMarshr>();
    m->f_kl_nach = b[0];
    m->f_kl_kon = b[1];
    m->f_sost = b[2];
    m->f_vid = b[3];
    m->f_vrem = b[4];
    m->f_metka = b[5];
}

void zagrStanz(TStanz& list, StateReader& c) {
    for (int i = 1; i < list.Count(); ++i) {
        TRec_Stanz* s = list.GetItem(i);
        if (!s || !hranitStanz(*s)) continue;
        uint8_t b[16];
        for (uint8_t& x : b) x = c.u8();
        s->f_vrem_sogl1 = b[0];
        s->f_metka_sogl1 = b[1];
        s->f_vrem_sogl2 = b[2];
        s->f_metka_sogl2 = b[3];
        s->f_taimer_rejim = b[4];
        s->f_taimer_vrem = b[5];
        s->f_taimer_metka = b[6];
        s->f_priznak = b[7];
        if (s->f_priznak != 0) s->f_upr = 1;
        if (s->f_tip != 1) {
            for (uint8_t& x : b) x = c.u8();
            chtenSlot(s->f_zad_marsh1, b);
            chtenSlot(s->f_zad_marsh2, b + 8);
        }
    }
}

void sohrOchered(StateWriter& z) {
    if (Ochered_Form.size() > 256)
        throw std::length_error("Очередей больше, чем вмещает файл состояния (" +
                                std::to_string(Ochered_Form.size()) + ")");
    for (size_t i = 0; i < Ochered_Form.size(); ++i)
        Ochered_Form[i].Sohr(static_cast<int32_t>(i), z);
}

void zagrOchered(StateReader& c) {
    for (size_t i = 0; i < Ochered_Form.size(); ++i)
        if (!Ochered_Form[i].Zagr(static_cast<int32_t>(i), c)) formatOshibka();
}

void zagrPoezd(StateReader& c) {
    int32_t first = Poezd.Count();
    Poezd.Zagr(Mas_Sost[15], c);
    // A train standing on a section that this layout lacks would break every lookup.
    auto netSekz = [](uint16_t n) {
        return n >= Sekziya.Count() || (n != 0 && Sekziya.GetItem(n) == nullptr);
    };
    for (int32_t i = first; i < Poezd.Count(); ++i) {
        const TRec_Poezd& p = Poezd.GetItem(i);
        if (netSekz(p.f_sek_gol) || netSekz(p.f_sek_hv)) formatOshibka();
    }
}

void sohrTelo(int n, StateWriter& z) {
    switch (n) {
        case 1: for (uint8_t b : Mas_Sost) z.u8(b); break;
        case 2: sohrLamp(z); break;
        case 3: sohrStrelka(z); break;
        case 4: sohrSekziya(z); break;
        case 5: sohrPeregon(z); break;
        case 6:
            sohrStanz(Stanz, z);
            if (Stanz2) sohrStanz(*Stanz2, z);
            break;
        case 7: Zadan_DSP.Sohr(z); break;
        case 8: for (uint8_t b : Pol_Gr_Str) z.u8(b); break;
        case 9: sohrOchered(z); break;
        case 10: Poezd.Sohr(z); break;
        default: break;
    }
}

void zagrTelo(int n, StateReader& c) {
    switch (n) {
        case 1:
            for (uint8_t& b : Mas_Sost) b = c.u8();
            // the selected station must be one of the list
            if (Mas_Sost[8] != 0 && Mas_Sost[8] >= Stanz.Count()) formatOshibka();
            provVremya();
            break;
        case 2: zagrLamp(c); break;
        case 3: zagrStrelka(c); break;
        case 4: zagrSekziya(c); break;
        case 5: zagrPeregon(c); break;
        case 6:
            zagrStanz(Stanz, c);
            if (Stanz2) zagrStanz(*Stanz2, c);
            break;
        case 7: Zadan_DSP.Zagr(c); break;
        case 8: for (uint8_t& b : Pol_Gr_Str) b = c.u8(); break;
        case 9: zagrOchered(c); break;
        case 10: zagrPoezd(c); break;
        default: break;
    }
}

std::string dveCifry(int k) {
    std::string s = std::to_string(k);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

void UstIstochnikSost(int bajt, int shirina, std::function<uint32_t()> znach) {
    if (bajt < 0 || shirina < 1 || shirina > 2 || bajt + shirina > 31)
        throw std::out_of_range("UstIstochnikSost: байт " + std::to_string(bajt));
    if (znach)
        g_istochniki[bajt] = {shirina, std::move(znach)};
    else
        g_istochniki.erase(bajt);
}

void FillStateHeader() {
    Mas_Sost[0] = static_cast<uint8_t>(Versiya >> 8);
    Mas_Sost[1] = static_cast<uint8_t>(Versiya);
    Mas_Sost[2] = Chas;
    Mas_Sost[3] = Minuta;
    Mas_Sost[4] = Sekunda;
    Mas_Sost[5] = Sek_Des;
    Mas_Sost[6] = Den;
    Mas_Sost[7] = Mesyaz;
    Mas_Sost[8] = Tek_Stanz;
    Mas_Sost[9] = Vrem_Vybora;
    Mas_Sost[10] = Metka_Vybora;
    Mas_Sost[11] = Migan;
    Mas_Sost[12] = Sch_Mig;
    Mas_Sost[13] = static_cast<uint8_t>(X_Graf_Skor >> 8);
    Mas_Sost[14] = static_cast<uint8_t>(X_Graf_Skor);
    ZapisSimVZagolovok(Mas_Sost.data());
    for (int b = 26; b <= 29; ++b) Mas_Sost[b] = Kol_Avt_Form[b - 26];
    Mas_Sost[30] = Zapret_Pok;
    Mas_Sost[16] = 0;  // the order number, two bytes
    Mas_Sost[17] = Nom_Prikaza;
    for (const auto& [bajt, ist] : g_istochniki) {
        uint32_t v = ist.znach();
        if (ist.shirina == 2) {
            Mas_Sost[bajt] = static_cast<uint8_t>(v >> 8);
            Mas_Sost[bajt + 1] = static_cast<uint8_t>(v);
        } else {
            Mas_Sost[bajt] = static_cast<uint8_t>(v);
        }
    }
    if (Poezd.Count() > Maks_Poezdov)
        throw std::length_error("Поездов больше, чем вмещает файл состояния (" +
                                std::to_string(Poezd.Count()) + ")");
    Mas_Sost[15] = static_cast<uint8_t>(Poezd.Count());
}

void BuildStateImage() {
    FillStateHeader();
    Potok_Sost.clear();
    StateWriter z(Potok_Sost, StateWriter::Mode::Building);
    for (int n = 1; n <= 10; ++n) {
        z.zapolnit(14, '-');
        std::string num = dveCifry(n);
        z.u8(static_cast<uint8_t>(num[0]));
        z.u8(static_cast<uint8_t>(num[1]));
        sohrTelo(n, z);
        if (z.razmer() % 16) z.zapolnit(16 - z.razmer() % 16, 0xFF);
    }
    z.finish();
}

void RotateSaves(int n) {
    if (n > 0) {
        for (int k = n; k >= 2; --k) {
            platform::deleteFile("Save" + dveCifry(k) + ".sav");
            platform::renameFile("Save" + dveCifry(k - 1) + ".sav", "Save" + dveCifry(k) + ".sav");
        }
        platform::deleteFile("Save01.sav");
        platform::renameFile(StateFileName, "Save01.sav");
    } else {
        platform::deleteFile("Save.bak");
        platform::renameFile(StateFileName, "Save.bak");
    }
}

void SohrSost(uint8_t files) {
    BuildStateImage();
    if (files != 1 || Sohr_Razresh != 1 || Osh_Dannyh != 0) return;
    // The new image is on disk whole before the old copies move, so a failing write leaves the
    // previous state where it was.
    const std::string novyj = "Save.sav.new";
    platform::writeFileAtomic(novyj, Potok_Sost);
    const int32_t v = Nastr.SpinEdit_Vsego_Zagr;
    const int n = v < 1 ? 1 : v > 99 ? 99 : v;
    RotateSaves(Nastr.CheckBox_Sohr_Kajd ? n : 0);
    if (!platform::renameFile(novyj, StateFileName))
        throw platform::FileError("cannot write Save.sav");
    saveSheetsWithState();
}

void StateImageStep() {
    SohrSost(0);
    ++Sek_Posle_Sohr;
    if (Nastr.CheckBox_Sohr_Kajd && Sek_Posle_Sohr >= 60 * Nastr.SpinEdit_Sohr_Kajd_Min) {
        SohrSost(1);
        Sek_Posle_Sohr = 0;
    }
}

bool ReadStateImage(const std::string& data) {
    StateReader c(data);
    for (int n = 1; n <= 10; ++n) {
        for (int k = 0; k < 14; ++k)
            if (c.u8() != '-') formatOshibka();
        uint8_t d1 = c.u8(), d2 = c.u8();
        if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9' || (d1 - '0') * 10 + (d2 - '0') != n)
            formatOshibka();
        zagrTelo(n, c);
        if (n < 10 && c.pos() % 16) {
            size_t skip = 16 - c.pos() % 16;
            if (skip > c.ostalos()) formatOshibka();
            c.propustit(skip);
        }
    }
    if (c.ostalos() != 0) formatOshibka();
    unsigned v = Mas_Sost[0] * 256u + Mas_Sost[1];
    if (v < 2202 || v > Versiya + 1u) return false;
    if (v == 2202) {
        Mas_Sost[30] = Mas_Sost[25];
        Mas_Sost[25] = 1;
        Mas_Sost[26] = Mas_Sost[27] = Mas_Sost[28] = Mas_Sost[29] = 0;
    }
    return true;
}

RestoreResult RestoreState() {
    if (!platform::fileExists(StateFileName)) {
        for (int i = 1; i < Strelka.Count(); ++i)
            if (TRec_Strelka* s = Strelka.GetItem(i)) s->f_pol_zad = 2;
        for (const char* f : {"GID.bmp", "GID_dop.bmp", "PGD.bmp", "Speed.bmp"})
            platform::deleteFile(f);
        return RestoreResult::NoFile;
    }
    Potok_Sost = platform::readFile(StateFileName);
    bool ok;
    try {
        ok = ReadStateImage(Potok_Sost);
    } catch (const StateFormatError&) {
        Osh_Dannyh = 1;
        platform::showBox("Ошибка!", FormatErrorText, platform::BoxIcon::Error);
        return RestoreResult::Failed;
    }
    if (!ok) {
        Osh_Dannyh = 1;
        platform::showBox("Ошибка!", VersionErrorText, platform::BoxIcon::Error);
        return RestoreResult::Failed;
    }
    return RestoreResult::Restored;
}

void ResetStateFile() {
    Potok_Sost.clear();
    Mas_Sost.fill(0);
    Sohr_Razresh = 0;
    g_istochniki.clear();
}

}  // namespace dnc
