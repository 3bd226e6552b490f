/*
 * Keeps the duty officers' task list with one record per throat, in the order of Gorl_Stanz.
 * Building copies the throat's fixed fields; saving and loading touch just the changing ones and
 * write no count, so the list must be built from the same layout before it is loaded.
 */
#include "traffic/zadan_dsp.h"

#include "core/layout_reader.h"

namespace dnc {

TZadan_DSP Zadan_DSP;
std::function<bool(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t)> Vsp_Zadan_DSP_otpr_Hook;

const char* const Tekst_Manevr_Rabota = "Выполняется маневровая работа.";
const char* const Tekst_Zadan_Vypoln = "Задание уже выполняется.";

bool TZadan_DSP::Est(uint8_t kod_stanz, uint8_t vid, uint8_t put, uint8_t napr) const {
    if (vid != Kody_Vid_Zadan::Marshrut && vid != Kody_Vid_Zadan::Prizepit) return false;
    for (int32_t i = 0; i < Count(); ++i) {
        const TRec_Zadan_DSP& z = GetItem(i);
        if (z.f_kod_stanz != kod_stanz || z.f_vid != vid || z.f_put != put) continue;
        if (vid == Kody_Vid_Zadan::Prizepit) return true;
        // napr is compared with the low bit of f_napr, so it must be 0 or 1; a throat with f_napr
        // 3 answers to direction 1.
        if ((z.f_napr & 1) == napr && z.f_napr_poezd == napr) return true;
    }
    return false;
}

void TZadan_DSP::Sohr(TZapisSost& z) const {
    for (int32_t i = 0; i < Count(); ++i) {
        const TRec_Zadan_DSP& r = GetItem(i);
        z.u8(r.f_vid);
        z.u8(r.f_put);
        z.u8(r.f_napr_poezd);
        z.u8(r.f_vrem);
        z.u8(r.f_metka);
        z.u8(r.f_taimer);
        z.u16(r.f_vrem_zapros);
    }
}

void TZadan_DSP::Zagr(TChtenSost& c) {
    for (int32_t i = 0; i < Count(); ++i) {
        TRec_Zadan_DSP& r = GetItem(i);
        r.f_vid = c.u8();
        r.f_put = c.u8();
        r.f_napr_poezd = c.u8();
        r.f_vrem = c.u8();
        r.f_metka = c.u8();
        r.f_taimer = c.u8();
        r.f_vrem_zapros = c.u16();
        // 0xFFFF marks a question that was on screen when saving, and it would never count down.
        // Starting at 1 makes the countdown run out at its next step, so the question is asked
        // again.
        if (r.f_vrem_zapros == 0xFFFF) r.f_vrem_zapros = 1;
    }
}

bool ManevrZadan(uint8_t vid) { return vid == 12 || vid == 14 || vid == 16 || vid == 18; }

std::string TekstOtkazaZanyato(uint8_t vid) {
    return ManevrZadan(vid) ? Tekst_Manevr_Rabota : Tekst_Zadan_Vypoln;
}

void PostroitZadan_DSP() {
    Zadan_DSP.Clear();
    for (const TRec_Gorl_Stanz& g : Gorl_Stanz) {
        TRec_Zadan_DSP& z = Zadan_DSP.Add();
        z.f_kod_stanz = g.f_kod_stanz;
        z.f_napr = g.f_napr;
        z.f_nom_per = g.f_nom_per;
        z.f_stanz_min = g.f_stanz_min;
        z.f_stanz_max = g.f_stanz_max;
    }
}

void SbrosZadan_DSP() { Zadan_DSP.Clear(); }

}  // namespace dnc
