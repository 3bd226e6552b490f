/*
 * Keeps the duty officers' tasks, one record per throat, and words the phrases that go with them.
 * BuildTaskList copies the throat fields from the layout; Sohr and Zagr move only the task fields,
 * matching records by position. The list must therefore be built before Zagr runs, from a layout
 * with the same throats in the same order as when the state was saved.
 */
#include "core/zadan_dsp.h"

#include "core/layout_reader.h"
#include "platform/messages.h"

namespace dnc {

TZadan_DSP Zadan_DSP;

const char* const ShuntingWorkText = "Выполняется маневровая работа.";
const char* const TaskUnderWayText = "Задание уже выполняется.";

bool TZadan_DSP::Est(uint8_t stationCode, uint8_t kind, uint8_t put, uint8_t direction) const {
    if (kind != Kody_Vid_Zadan::Route && kind != Kody_Vid_Zadan::Attach) return false;
    for (int32_t i = 0; i < Count(); ++i) {
        const TRec_Zadan_DSP& z = GetItem(i);
        if (z.f_kod_stanz != stationCode || z.f_vid != kind || z.f_put != put) continue;
        // An attach task matches on station and track alone; direction is ignored.
        if (kind == Kody_Vid_Zadan::Attach) return true;
        // Bits 1 and 2 of f_napr are masked off, so 5 counts as parity 1; direction must be
        // exactly 0 or 1 to match.
        if ((z.f_napr & 1) == direction && z.f_napr_poezd == direction) return true;
    }
    return false;
}

// Six single bytes and one 16-bit value make the 8 of TaskRecordSize; Zagr must read them in this
// same order.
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
        // Left at 0xFFFF, the record would claim a request is on screen after a load that
        // displayed none.
        if (r.f_vrem_zapros == 0xFFFF) r.f_vrem_zapros = 1;
    }
}

bool ShuntingTask(uint8_t kind) { return kind == 12 || kind == 14 || kind == 16 || kind == 18; }

std::string BusyRefusalText(uint8_t kind) {
    return ShuntingTask(kind) ? ShuntingWorkText : TaskUnderWayText;
}

void Put_Str(uint8_t put, const std::string& pattern, std::string& phrase) {
    static const char* const patterns[] = {"с *-го", "на *-м", "на *-й", "*-й", "по *-му", ""};
    bool known = false;
    for (const char* s : patterns) known = known || pattern == s;
    if (!known) {
        platform::showBox("Ошибка", "Неверный параметр \"" + pattern + "\"", platform::BoxIcon::Error);
        return;
    }
    const size_t star = pattern.find('*');
    const std::string before = star == std::string::npos ? pattern : pattern.substr(0, star);
    const std::string after = star == std::string::npos ? std::string() : pattern.substr(star + 1);
    std::string r = before;
    // "со 2-го": the vowel goes after the first letter, which is two bytes in UTF-8.
    static const std::string s_letter = "с";
    if (pattern.compare(0, s_letter.size(), s_letter) == 0 && (put == 2 || put == 102))
        r.insert(s_letter.size(), "о");
    // With "на *-м", track 1 gives "на I-м пути" and 3 gives "на 3-м пути", but 103 gives "на 3А":
    // lettered tracks take neither ending nor noun.
    if (put < 101) r += (put == 1 ? std::string("I") : std::to_string(put)) + after;
    else if (put == 101) r += "IА";
    else r += std::to_string(put - 100) + "А";
    if (!pattern.empty() && put < 100) r += after == "-й" ? " путь" : " пути";
    phrase = r;
}

std::string Put_Str(uint8_t put, const std::string& pattern) {
    std::string r;
    Put_Str(put, pattern, r);
    return r;
}

void BuildTaskList() {
    // Clearing first makes a repeated build replace the list, dropping tasks already set.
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
