#include "core/zadan_dsp.h"

#include "core/layout_reader.h"
#include "platform/messages.h"

namespace dnc {

TZadan_DSP Zadan_DSP;

const char* const Tekst_Manevr_Rabota = "Выполняется маневровая работа.";
const char* const Tekst_Zadan_Vypoln = "Задание уже выполняется.";

bool TZadan_DSP::Est(uint8_t kod_stanz, uint8_t vid, uint8_t put, uint8_t napr) const {
    if (vid != Kody_Vid_Zadan::Marshrut && vid != Kody_Vid_Zadan::Prizepit) return false;
    for (int32_t i = 0; i < Count(); ++i) {
        const TRec_Zadan_DSP& z = GetItem(i);
        if (z.f_kod_stanz != kod_stanz || z.f_vid != vid || z.f_put != put) continue;
        if (vid == Kody_Vid_Zadan::Prizepit) return true;
        if ((z.f_napr & 1) == napr && z.f_napr_poezd == napr) return true;
    }
    return false;
}

void TZadan_DSP::Sohr(StateWriter& z) const {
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

void TZadan_DSP::Zagr(StateReader& c) {
    for (int32_t i = 0; i < Count(); ++i) {
        TRec_Zadan_DSP& r = GetItem(i);
        r.f_vid = c.u8();
        r.f_put = c.u8();
        r.f_napr_poezd = c.u8();
        r.f_vrem = c.u8();
        r.f_metka = c.u8();
        r.f_taimer = c.u8();
        r.f_vrem_zapros = c.u16();
        if (r.f_vrem_zapros == 0xFFFF) r.f_vrem_zapros = 1;
    }
}

bool ManevrZadan(uint8_t vid) { return vid == 12 || vid == 14 || vid == 16 || vid == 18; }

std::string TekstOtkazaZanyato(uint8_t vid) {
    return ManevrZadan(vid) ? Tekst_Manevr_Rabota : Tekst_Zadan_Vypoln;
}

void Put_Str(uint8_t put, const std::string& shablon, std::string& fraza) {
    static const char* const shablony[] = {"с *-го", "на *-м", "на *-й", "*-й", "по *-му", ""};
    bool known = false;
    for (const char* s : shablony) known = known || shablon == s;
    if (!known) {
        platform::showBox("Ошибка", "Неверный параметр \"" + shablon + "\"", platform::BoxIcon::Error);
        return;
    }
    const size_t star = shablon.find('*');
    const std::string before = star == std::string::npos ? shablon : shablon.substr(0, star);
    const std::string after = star == std::string::npos ? std::string() : shablon.substr(star + 1);
    std::string r = before;
    // "со 2-го": the vowel goes after the first letter, which is two bytes in UTF-8.
    static const std::string s_letter = "с";
    if (shablon.compare(0, s_letter.size(), s_letter) == 0 && (put == 2 || put == 102))
        r.insert(s_letter.size(), "о");
    if (put < 101) r += (put == 1 ? std::string("I") : std::to_string(put)) + after;
    else if (put == 101) r += "IА";
    else r += std::to_string(put - 100) + "А";
    if (!shablon.empty() && put < 100) r += after == "-й" ? " путь" : " пути";
    fraza = r;
}

std::string Put_Str(uint8_t put, const std::string& shablon) {
    std::string r;
    Put_Str(put, shablon, r);
    return r;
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

void ResetTaskList() { Zadan_DSP.Clear(); }

}  // namespace dnc
