#include "core/layout_reader.h"

#include <exception>

#include "core/data_file.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/text.h"
#include "core/topology.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "core/ochered.h"
#include "core/zadan_dsp.h"

namespace dnc {

std::vector<TRec_Gorl_Stanz> Gorl_Stanz;
std::vector<TRec_Podhod_Form> Podhod_Form;

namespace {

const std::string CR = "\r";
const std::string CRLF = "\r\n";

[[noreturn]] void box(const std::string& caption, const std::string& text) {
    throw EZagruzkaError(EZagruzkaError::Vid::Box, caption, text);
}
[[noreturn]] void dialog(const std::string& text) {
    throw EZagruzkaError(EZagruzkaError::Vid::Dialog, "", text);
}
[[noreturn]] void formatError(const std::string& blok) {
    box("Ошибка!", "Неверный формат блока данных [" + blok + "] в data.dat");
}
[[noreturn]] void dataError(const std::string& text) { throw EDataError(text); }

// The exception hook's box while the clock does not run: task-modal, the failure's text alone.
void pokazOshibkuDannyh(const std::string& text) {
    platform::showBox("Ошибка в data.dat", text, platform::BoxIcon::Error, platform::BoxButtons::Ok,
                      platform::BoxModality::Task);
}

uint16_t blockStart(const char* imya) {
    for (const TBlokDannyh& b : Bloki_Dannyh)
        if (std::string(b.imya) == imya) return *b.nach;
    return 0;
}

// Reads one block value after another.
struct Chtec {
    size_t poz;
    std::string blok;
    Chtec(const char* imya) : poz(blockStart(imya)), blok(imya) {}
    uint16_t znach() { return Chislo(poz++); }
    // A value that may not be the terminator.
    uint16_t znachT() {
        uint16_t v = znach();
        if (v == 65535) formatError(blok);
        return v;
    }
    // Consumes the terminator when the next record would begin with it.
    bool konec() {
        if (Chislo(poz) != 65535) return false;
        ++poz;
        return true;
    }
    uint8_t bajt(uint16_t v) const {
        if (v > 255)
            dataError("Значение " + std::to_string(v) + " в блоке [" + blok +
                      "] data.dat больше 255");
        return static_cast<uint8_t>(v);
    }
    // The block must end where the one after it in the file begins.
    void konecBloka(const char* sled, const std::string& imyaVSoobsh = "") const {
        if (poz != blockStart(sled)) formatError(imyaVSoobsh.empty() ? blok : imyaVSoobsh);
    }
};

int kolSekz() { return Sekziya.Count() - 1; }

void provSekz(unsigned s, bool nulDopustim, const std::string& gde) {
    if ((s == 0 && !nulDopustim) || static_cast<int>(s) > kolSekz())
        dataError("В блоке [" + gde + "] data.dat указана несуществующая секция " + HexSekz(s) + "h");
}

// Lamp 0 stands for "none" wherever a record names a lamp.
void provLamp(unsigned l, const std::string& gde) {
    if (l != 0 && static_cast<int>(l) >= Lamp.Count())
        dataError("В блоке [" + gde + "] data.dat указана несуществующая лампа " + std::to_string(l));
}

TRec_Peregon& peregon(unsigned n, const std::string& gde) {
    if (n == 0 || static_cast<int>(n) >= Peregon.Count())
        dataError("В " + gde + " указан несуществующий перегон " + std::to_string(n));
    return Peregon.Rec(static_cast<long>(n));
}

TRec_Sekziya& sekziya(unsigned s, const std::string& gde) {
    provSekz(s, false, gde);
    return Sekziya.Rec(static_cast<long>(s));
}

TRec_Stanz& stanzPoKodu(uint8_t kod, const std::string& blok) {
    TRec_Stanz* s = VichStanz(kod);
    if (!s)
        dataError("В блоке [" + blok + "] data.dat указан код несуществующей станции " +
                  std::to_string(kod));
    return *s;
}

// ---- the blocks ----

void chtenieLamp() {
    size_t n = blockStart("Data_Graph_Lamp");
    uint32_t kol = static_cast<uint32_t>(Chislo(n)) + Chislo(n + 1);
    for (uint32_t i = 0; i < kol; ++i) Lamp.Add();
}

void chtenieSlSekz() {
    Chtec c("Data_Sl_Sekz");
    Sekziya.AddEmpty();
    int kol = static_cast<int>(Mas_Chisel[LayoutHeader::SectionCountPlusOne]) - 1;
    for (int i = 1; i <= kol; ++i) {
        uint16_t v[13];
        for (uint16_t& x : v) x = c.znach();
        const std::string hex = HexSekz(static_cast<unsigned>(i));
        if (v[6] > 6500 || v[7] > 6500)
            dialog("Ошибка в data.dat в блоке [Data_Sl_Sekz]" + CR + CR + "длина секции " + hex +
                   "h больше 6500 м");
        if ((v[1] != 0 || v[4] != 0) && v[6] == 0)
            box("Ошибка!", "В data.dat у секции " + hex + "h нет длины прямо");
        auto single = [](uint16_t f) { return (f >= 1 && f <= 99) || f >= 251; };
        if (v[7] > 0 && !single(v[0]) && !single(v[3]))
            box("Ошибка!", "В data.dat у секции " + hex + "h есть длина набок, но не указана стрелка");
        auto sw = [](uint16_t f) { return f >= 1 && f <= 99; };
        if ((sw(v[0]) || sw(v[3])) && v[7] == 0)
            box("Ошибка!", "В data.dat у секции " + hex + "h указана стрелка, но нет длины набок");
        if ((v[0] != 0 || v[3] != 0) && v[12] == 0)
            box("Ошибка!", "В data.dat у секции " + hex + "h указана стрелка, но нет скорости набок");
        if (v[6] > 0 && (v[10] == 0 || v[11] == 0))
            box("Ошибка!",
                "В data.dat у секции " + hex + "h указана длина прямо, но нет скорости прямо");
        TRec_Sekziya& s = Sekziya.Add();
        s.f_po_napr[0].f_str = v[0];
        s.f_po_napr[0].f_sl_sekz_pr = v[1];
        s.f_po_napr[0].f_sl_sekz_nab = v[2];
        s.f_po_napr[1].f_str = v[3];
        s.f_po_napr[1].f_sl_sekz_pr = v[4];
        s.f_po_napr[1].f_sl_sekz_nab = v[5];
        s.f_dlina_pr = static_cast<uint16_t>(v[6] * 10);
        s.f_dlina_nab = static_cast<uint16_t>(v[7] * 10);
        s.f_po_napr[0].f_lamp_svet = v[8];
        s.f_po_napr[1].f_lamp_svet = v[9];
        s.f_skor_pr = c.bajt(v[10]);
        s.f_skor_pr_gruz = c.bajt(v[11]);
        s.f_skor_nab = c.bajt(v[12]);
    }
    c.konecBloka("Data_Marsh_P");
    for (int i = 1; i <= kol; ++i) {
        const TRec_Sekziya& s = Sekziya.Rec(i);
        for (const TRec_Sekz_Napr& n : s.f_po_napr) {
            provSekz(n.f_sl_sekz_pr, true, "Data_Sl_Sekz");
            provSekz(n.f_sl_sekz_nab, true, "Data_Sl_Sekz");
            provLamp(n.f_lamp_svet, "Data_Sl_Sekz");
        }
    }
}

void chtenieGraphPeregon() {
    Chtec c("Data_Graph_Peregon");
    Peregon.AddEmpty();
    unsigned k = 0;
    while (!c.konec()) {
        const HaulDrawingRecord v = HaulDrawingRecord::Read([&] { return c.znachT(); });
        if (v.first_section == 0) continue;
        ++k;
        if (k > 255) dataError("В блоке [Data_Graph_Peregon] data.dat больше 255 перегонов");
        if (v.last_lamp < v.first_lamp || static_cast<uint32_t>(v.first_section) + v.last_lamp - v.first_lamp > 65535)
            dataError("В блоке [Data_Graph_Peregon] data.dat у перегона " + std::to_string(k) +
                      " неверные лампы первой и последней секции");
        TRec_Peregon& p = Peregon.Add();
        p.f_lamp_napr_ch = v.arrow_lamp_0;
        p.f_lamp_napr_n = v.arrow_lamp_1;
        p.f_lamp_perv = v.first_lamp;
        p.f_lamp_posl = v.last_lamp;
        p.f_sekz_perv = v.first_section;
        p.f_sekz_posl = static_cast<uint16_t>(v.first_section + v.last_lamp - v.first_lamp);
        if (p.f_lamp_napr_ch) provLamp(p.f_lamp_napr_ch + 1u, "Data_Graph_Peregon");
        if (p.f_lamp_napr_n) provLamp(p.f_lamp_napr_n + 1u, "Data_Graph_Peregon");
        if (v.first_section < 65534) {
            provLamp(p.f_lamp_posl, "Data_Graph_Peregon");
            for (unsigned s = p.f_sekz_perv; s <= p.f_sekz_posl; ++s) {
                TRec_Sekziya& sk = sekziya(s, "Data_Graph_Peregon");
                p.f_dlina += sk.f_dlina_pr;
                sk.f_nom_per = static_cast<uint8_t>(k);
            }
        }
    }
    c.konecBloka("Data_Graph_Lamp");
}

void chtenieDataPeregon() {
    Chtec c("Data_Peregon");
    for (int i = 1; i < Peregon.Count(); ++i) {
        uint16_t v[11];
        for (uint16_t& x : v) x = c.znach();
        for (int b : {0, 1, 2, 8, 3, 4, 5, 10}) c.bajt(v[b]);
        Peregon.Rec(i).f_vrem_hoda = c.bajt(v[6]);
    }
    c.konecBloka("Data_Graf_Pass_Ch");
}

void chtenieFragm(int kol) {
    Chtec c("Data_Graph_Fragm");
    Stanz.AddEmpty();
    for (int i = 1; i <= kol; ++i) {
        TRec_Stanz& s = Stanz.Add();
        s.f_fragm_x1 = c.znach();
        s.f_fragm_y1 = c.znach();
        s.f_fragm_x2 = c.znach();
        s.f_fragm_y2 = c.znach();
        s.f_baza_x = c.znach();
        s.f_baza_y = c.znach();
        s.f_tip = c.znach();
        s.f_nomer = c.znach();
        s.f_lamp_sogl1 = c.znach();
        s.f_lamp_sogl2 = c.znach();
        s.f_smesh_sprait = c.znach();
        provLamp(s.f_lamp_sogl1, "Data_Graph_Fragm");
        provLamp(s.f_lamp_sogl2, "Data_Graph_Fragm");
    }
    c.konecBloka("Data_Graph_Vid");
    if (kol > 0) provLamp(8u * static_cast<unsigned>(kol) - 1, "Data_Graph_Lamp");
}

void chtenieVid() {
    Chtec c("Data_Graph_Vid");
    unsigned v = c.znach();
    for (unsigned i = 0; i < v; ++i) {
        TRec_Vid_Res r;
        r.f_shirina = c.znach();
        r.f_vysota = c.znach();
        r.f_x_chasov = c.znach();
        Vid_Res.push_back(r);
    }
    for (int i = 1; i < Stanz.Count(); ++i)
        for (unsigned j = 0; j < v; ++j) {
            TRec_Vid_Stanz e;
            e.f_x = c.znach();
            e.f_y = c.znach();
            e.f_vysota = c.znach();
            e.f_razdel = c.bajt(c.znach());
            Stanz.Rec(i).f_vidy.push_back(e);
        }
    c.konecBloka("Data_Graph_Peregon", "Data_Graph_Vid (res)");
}

void chtenieStanz(bool est_save) {
    Chtec c("Data_Stanz");
    for (int i = 1; i < Stanz.Count(); ++i) {
        TRec_Stanz& s = Stanz.Rec(i);
        s.f_kod = c.bajt(c.znach());
        s.f_golos = c.bajt(c.znach());
        unsigned k = c.znach();
        if (s.f_tip == 1) s.f_upr = 1;
        for (unsigned j = 0; j < k; ++j) {
            TRec_Stanz_Per p;
            p.f_per = c.bajt(c.znach());
            p.f_storona = c.bajt(c.znach());
            TRec_Peregon& per = peregon(p.f_per, "блоке [Data_Stanz] data.dat");
            if (p.f_storona == 0) per.f_kod_stanz_ch = s.f_kod;
            else per.f_kod_stanz_n = s.f_kod;
            s.f_peregony.push_back(p);
        }
        s.f_zad_marsh1 = std::make_unique<TRec_ZadMarshr>();
        s.f_zad_marsh2 = std::make_unique<TRec_ZadMarshr>();
    }
    c.konecBloka("Data_Gorl_Stanz");
    if (Var_Dannyh == 2 && !est_save)
        for (int i = 1; i < Stanz.Count(); ++i) {
            TRec_Stanz& s = Stanz.Rec(i);
            if (s.f_kod != 37) continue;
            UstZvetLamp(static_cast<uint32_t>(8 * i - 1), 3);
            s.f_priznak = 1;
            s.f_upr = 1;
            break;
        }
}

void chteniePuti(Chtec& c, TRec_Stanz& s, unsigned kol) {
    for (unsigned j = 0; j < kol; ++j) {
        TRec_Data_Put p;
        p.f_sekz = j == 0 ? c.znachT() : c.znach();
        p.f_lamp = j == 0 ? c.znachT() : c.znach();
        p.f_kol_lamp = c.bajt(c.znach());
        p.f_nom_put = c.bajt(c.znach());
        p.f_vid = c.bajt(c.znach());
        provSekz(p.f_sekz, true, "Data_Put");
        if (p.f_kol_lamp) provLamp(p.f_lamp + p.f_kol_lamp - 1u, "Data_Put");
        s.f_puti.push_back(p);
    }
}

void chteniePut() {
    Chtec c("Data_Put");
    for (int i = 1; i < Stanz.Count(); ++i) {
        TRec_Stanz& s = Stanz.Rec(i);
        c.znachT();
        unsigned t = c.znachT();
        s.f_rasst_graf = c.bajt(c.znachT());
        s.f_est_puti = 1;
        chteniePuti(c, s, t);
    }
    while (!c.konec()) {
        if (!Stanz2) {
            Stanz2 = std::make_unique<TStanz>();
            Stanz2->AddEmpty();
        }
        TRec_Stanz& s = Stanz2->Add();
        s.f_kod = c.bajt(c.znachT());
        unsigned t = c.znachT();
        s.f_rasst_graf = c.bajt(c.znachT());
        s.f_est_puti = 0;
        chteniePuti(c, s, t);
        s.f_zad_marsh1 = std::make_unique<TRec_ZadMarshr>();
        s.f_zad_marsh2 = std::make_unique<TRec_ZadMarshr>();
        if (Var_Dannyh == 1 && (s.f_kod == 85 || s.f_kod == 86)) s.f_upr = 1;
    }
    c.konecBloka("Data_Str");
}

void chtenieMarsh(const char* blok, const char* sled, bool poezdnye) {
    Chtec c(blok);
    while (!c.konec()) {
        uint8_t kod = c.bajt(c.znachT());
        unsigned m = c.znachT();
        unsigned k = c.znachT();
        TRec_Stanz& st = stanzPoKodu(kod, blok);
        std::vector<TRec_Marshr>& spisok = poezdnye ? st.f_marsh_p : st.f_marsh_m;
        spisok.clear();
        spisok.reserve(m);
        for (unsigned j = 0; j < m; ++j) {
            TRec_Marshr r;
            r.f_kl_nach = c.bajt(c.znachT());
            r.f_kl_kon = c.bajt(c.znachT());
            r.f_lamp_nach = c.znachT();
            r.f_lamp_kon = c.znachT();
            r.f_sekz_nach = c.znachT();
            r.f_sekz_kon = c.znachT();
            for (unsigned b = 0; b < k; ++b) r.f_strelki.push_back(c.bajt(c.znachT()));
            if (r.f_kl_nach < 11 || r.f_kl_nach > 49 || r.f_kl_kon < 11 || r.f_kl_kon > 49)
                dialog("Ошибка в data.dat в блоке " + std::string(blok) + "," + CR +
                       "номер начала или конца маршрута не" + CR +
                       "должен быть меньше 11 или больше 49");
            provLamp(r.f_lamp_nach, blok);
            provLamp(r.f_lamp_kon, blok);
            provSekz(r.f_sekz_nach, false, blok);
            provSekz(r.f_sekz_kon, false, blok);
            spisok.push_back(std::move(r));
        }
    }
    c.konecBloka(sled);
}

// Whether the next section from s is chosen by a paired group (s is a track of a station that
// has one for this direction).
bool trebuetGruppu(uint16_t s, uint8_t napr) {
    auto kodPuti = [&](const TStanz& list) -> int {
        for (int i = 1; i < list.Count(); ++i)
            for (const TRec_Data_Put& p : list.Rec(i).f_puti)
                if (p.f_sekz == s && p.f_vid != 6) return list.Rec(i).f_kod;
        return -1;
    };
    int kod = kodPuti(Stanz);
    if (kod < 0 && Stanz2) kod = kodPuti(*Stanz2);
    if (kod < 0) return false;
    for (const TRec_Data_Spar_Gr_Str& r : Spar_Gr_Str)
        if (r.f_kod_stanz == kod && r.f_napr == napr) return true;
    return false;
}

// The departure haul reached from an exit section within two steps. Nothing of the switches and
// group positions exists yet, so a step that would need one is not valid data.
uint8_t perOtpravleniya(uint16_t sekz, uint8_t napr) {
    uint16_t s = sekz;
    for (int shag = 0; shag < 2; ++shag) {
        if (Var_Dannyh == 1 && napr == 1 && (s == 310 || (s >= 304 && s <= 308) || s == 315 || s == 316))
            dataError("Перегон отправления от секции " + HexSekz(sekz) +
                      "h зависит от положения группы стрелок");
        if (trebuetGruppu(s, napr))
            dataError("Перегон отправления от секции " + HexSekz(sekz) +
                      "h зависит от положения группы стрелок");
        const TRec_Sekziya& sk = Sekziya.Rec(s);
        uint16_t f = sk.f_po_napr[napr].f_str;
        if (f != 0)
            dataError("Перегон отправления от секции " + HexSekz(sekz) +
                      "h зависит от положения стрелки");
        s = sk.f_po_napr[napr].f_sl_sekz_pr;
        if (s == 0) return 0;
        const TRec_Sekziya& sl = Sekziya.Rec(s);
        if (sl.f_nom_per != 0) return sl.f_nom_per;
    }
    return 0;
}

void chtenieSparGrStr() {
    Chtec c("Data_Spar_Gr_Str");
    while (!c.konec()) {
        TRec_Data_Spar_Gr_Str r;
        r.f_kod_stanz = c.bajt(c.znachT());
        r.f_napr = c.bajt(c.znachT());
        r.f_sekz1 = c.znachT();
        r.f_sekz2 = c.znachT();
        r.f_lamp1 = c.znachT();
        r.f_lamp2 = c.znachT();
        unsigned n = c.znachT();
        for (unsigned j = 0; j < n; ++j) {
            TPara_Put p;
            p.f_put1 = c.bajt(c.znachT());
            p.f_put2 = c.bajt(c.znachT());
            r.f_pary_put.push_back(p);
        }
        if (r.f_napr > 1)
            dataError("В блоке [Data_Spar_Gr_Str] data.dat направление " +
                      std::to_string(r.f_napr) + " не равно 0 или 1");
        stanzPoKodu(r.f_kod_stanz, "Data_Spar_Gr_Str");
        const TRec_Sekziya& s1 = sekziya(r.f_sekz1, "Data_Spar_Gr_Str");
        const TRec_Sekziya& s2 = sekziya(r.f_sekz2, "Data_Spar_Gr_Str");
        provLamp(r.f_lamp1, "Data_Spar_Gr_Str");
        provLamp(r.f_lamp2, "Data_Spar_Gr_Str");
        uint16_t g1 = s1.f_po_napr[1 - r.f_napr].f_str;
        uint16_t g2 = s2.f_po_napr[1 - r.f_napr].f_str;
        if (g1 < 100 || g1 > 199 || g2 < 100 || g2 > 199)
            box("Ошибка!", "Не указана группа стрелок для секции " + HexSekz(r.f_sekz1) + "h или " +
                               HexSekz(r.f_sekz2) + "h в блоке [Data_Sl_Sekz] data.dat");
        r.f_gr1 = static_cast<uint8_t>(g1 - 100);
        r.f_gr2 = static_cast<uint8_t>(g2 - 100);
        r.f_per1 = perOtpravleniya(r.f_sekz1, r.f_napr);
        if (r.f_per1 == 0)
            box("Ошибка!", "Не вычислен перегон отправления для группы стрелок " +
                               HexSekz(r.f_sekz1) + "h");
        r.f_per2 = perOtpravleniya(r.f_sekz2, r.f_napr);
        if (r.f_per2 == 0)
            box("Ошибка!", "Не вычислен перегон отправления для группы стрелок " +
                               HexSekz(r.f_sekz2) + "h");
        Spar_Gr_Str.push_back(std::move(r));
    }
    c.konecBloka("Data_Ost_Lok");
}

void chtenieOstLok() {
    Chtec c("Data_Ost_Lok");
    for (int i = 1; i < Stanz.Count(); ++i) {
        TRec_Stanz& s = Stanz.Rec(i);
        uint32_t a = c.znach();
        s.f_ost_ch = a * 1000 + c.znach();
        uint32_t b = c.znach();
        s.f_ost_n = b * 1000 + c.znach();
        s.f_min_stoyan_pass = c.bajt(c.znach());
        s.f_min_stoyan_gruz = c.bajt(c.znach());
    }
    c.konecBloka("Data_Peregon");
}

void prohodMarshruta(const TRec_Stanz& st, const TRec_Marshr& r, bool poezdnoj) {
    const uint8_t d = static_cast<uint8_t>((r.f_kl_nach / 10) % 2);
    uint16_t cur = r.f_sekz_nach;
    int shagi = 0;
    while (cur != r.f_sekz_kon) {
        TRec_Sekziya& s = Sekziya.Rec(cur);
        if (s.f_nom_per == 0) s.f_kod_stanz = st.f_kod;
        const TRec_Sekz_Napr& n = s.f_po_napr[d];
        uint16_t next = 0;
        if (n.f_str == 0) {
            next = n.f_sl_sekz_pr;
        } else if (n.f_str <= 99) {
            next = cur;
            for (uint8_t b : r.f_strelki) {
                if (b == 0) break;
                if (b % 100 == n.f_str) {
                    next = b < 100 ? n.f_sl_sekz_pr : n.f_sl_sekz_nab;
                    break;
                }
            }
        }
        ++shagi;
        if (next == 0 || shagi > 10)
            box("Ошибка данных", std::string("Невозможно вычислить конец ") +
                                     (poezdnoj ? "поездного" : "маневрового") +
                                     " маршрута по станции " + NazvStanzPadezh(st.f_kod, 0) + CR + CR +
                                     "Начало маршрута - " + std::to_string(r.f_kl_nach) +
                                     ", конец маршрута - " + std::to_string(r.f_kl_kon));
        cur = next;
    }
}

void putiStanzii(const TRec_Stanz& st) {
    for (const TRec_Data_Put& p : st.f_puti) {
        if (p.f_sekz == 0) continue;
        TRec_Sekziya& s = Sekziya.Rec(p.f_sekz);
        s.f_kod_stanz = st.f_kod;
        if (p.f_vid != 6) s.f_nom_put = p.f_nom_put;
    }
}

void proizvodnyeDannye() {
    for (int i = 1; i < Stanz.Count(); ++i) {
        const TRec_Stanz& st = Stanz.Rec(i);
        for (const TRec_Marshr& r : st.f_marsh_p) prohodMarshruta(st, r, true);
        for (const TRec_Marshr& r : st.f_marsh_m) prohodMarshruta(st, r, false);
        putiStanzii(st);
    }
    if (Stanz2)
        for (int i = 1; i < Stanz2->Count(); ++i) putiStanzii(Stanz2->Rec(i));

    auto bezKoda = [](const TRec_Sekziya& s) {
        return (s.f_po_napr[0].f_sl_sekz_pr != 0 || s.f_po_napr[1].f_sl_sekz_pr != 0) &&
               s.f_kod_stanz == 0 && s.f_nom_per == 0;
    };
    for (int i = 1; i < Sekziya.Count(); ++i) {
        TRec_Sekziya& s = Sekziya.Rec(i);
        if (!bezKoda(s)) continue;
        uint16_t p0 = s.f_po_napr[0].f_sl_sekz_pr, p1 = s.f_po_napr[1].f_sl_sekz_pr;
        if (p0 && Sekziya.Rec(p0).f_kod_stanz) {
            s.f_kod_stanz = Sekziya.Rec(p0).f_kod_stanz;
            continue;
        }
        if (p1 && Sekziya.Rec(p1).f_kod_stanz) {
            s.f_kod_stanz = Sekziya.Rec(p1).f_kod_stanz;
            continue;
        }
        for (int d = 0; d < 2 && s.f_kod_stanz == 0; ++d) {
            // From the straight next section on, at most 11 steps further.
            uint16_t cur = s.f_po_napr[d].f_sl_sekz_pr;
            for (int shag = 0; cur != 0; ++shag) {
                const TRec_Sekziya& c = Sekziya.Rec(cur);
                if (c.f_kod_stanz != 0) {
                    s.f_kod_stanz = c.f_kod_stanz;
                    break;
                }
                if (c.f_nom_per != 0 || shag >= 11) break;
                cur = c.f_po_napr[d].f_sl_sekz_pr;
            }
        }
    }
    for (int i = 1; i < Sekziya.Count(); ++i)
        if (bezKoda(Sekziya.Rec(i)))
            platform::showBox("Ошибка данных",
                              "Не вычислен код станции у секции " + HexSekz(static_cast<unsigned>(i)) + "h",
                              platform::BoxIcon::Error);
    for (int i = 1; i < Peregon.Count(); ++i) {
        const TRec_Peregon& p = Peregon.Rec(i);
        const std::string t = "Не прописан код следующей станции у перегона " + std::to_string(i);
        if (p.f_kod_stanz_ch == 0)
            platform::showBox("Ошибка данных", t + " в четном направлении", platform::BoxIcon::Error);
        if (p.f_kod_stanz_n == 0)
            platform::showBox("Ошибка данных", t + " в нечетном направлении", platform::BoxIcon::Error);
    }
}

void chtenieGorl() {
    Chtec c("Data_Gorl_Stanz");
    while (!c.konec()) {
        TRec_Gorl_Stanz r;
        r.f_kod_stanz = c.bajt(c.znachT());
        r.f_napr = c.bajt(c.znachT());
        r.f_nom_per = c.bajt(c.znachT());
        r.f_stanz_min = c.bajt(c.znachT());
        r.f_stanz_max = c.bajt(c.znachT());
        if (r.f_nom_per != 0) peregon(r.f_nom_per, "блоке [Data_Gorl_Stanz] data.dat");
        Gorl_Stanz.push_back(r);
    }
    c.konecBloka("Data_Put");
    PostroitZadan_DSP();
}

void dobavitSekzStr(unsigned nom, TRec_Data_Str&& e) {
    TRec_Strelka& s = Strelka.Rec(static_cast<long>(nom));
    if (s.f_sekz.size() >= 2)
        box("Ошибка данных", "Ошибка в data.dat в блоке Data_Sl_Sekz" + CR + "к одной стрелке №" +
                                 std::to_string(nom) + " относится более 2-х секций");
    s.f_sekz.push_back(std::move(e));
}

void chtenieStr() {
    const unsigned kol = Mas_Chisel[LayoutHeader::SwitchCount];
    Strelka.AddEmpty();
    for (unsigned i = 0; i < kol; ++i) Strelka.Add();
    Chtec c("Data_Str");
    unsigned a = c.znach(), b = c.znach(), cc = c.znach();
    while (!c.konec()) {
        TRec_Data_Str e;
        e.f_sekz = c.znachT();
        unsigned nom = c.znachT();
        e.f_priznak = c.bajt(c.znachT());
        auto lampy = [&](unsigned n, std::vector<uint16_t>& v) {
            for (unsigned j = 0; j < n; ++j) {
                uint16_t l = c.znachT();
                if (l == 0) continue;
                provLamp(l, "Data_Str");
                v.push_back(l);
            }
        };
        lampy(a, e.f_lamp_obsh);
        lampy(b, e.f_lamp_plus);
        lampy(cc, e.f_lamp_minus);
        if (nom > kol)
            box("Ошибка данных",
                "Ошибка в data.dat в блоке Data_Str" + CR + "номер стрелки больше количества стрелок");
        if (nom == 0) dataError("В блоке [Data_Str] data.dat указана стрелка №0");
        provSekz(e.f_sekz, false, "Data_Str");
        dobavitSekzStr(nom, std::move(e));
    }
    c.konecBloka("Data_Gr_Str");
    for (int i = 1; i < Sekziya.Count(); ++i) {
        const TRec_Sekziya& s = Sekziya.Rec(i);
        uint16_t f = s.f_po_napr[0].f_str;
        if (f == 0) f = s.f_po_napr[1].f_str;
        if (f < 1 || f > 99) continue;
        if (VichIndStanz(s.f_kod_stanz) < Stanz.Count()) continue;
        if (f > kol) dataError("У секции " + HexSekz(static_cast<unsigned>(i)) +
                               "h указана несуществующая стрелка " + std::to_string(f));
        TRec_Data_Str e;
        e.f_sekz = static_cast<uint16_t>(i);
        dobavitSekzStr(f, std::move(e));
    }
}

void chtenieGrStr() {
    Chtec c("Data_Gr_Str");
    while (!c.konec()) {
        TRec_Data_Gr_Str r;
        r.f_vid = c.bajt(c.znachT());
        r.f_sekz1 = c.znachT();
        r.f_sekz2 = c.znachT();
        r.f_sekz3 = c.znachT();
        provSekz(r.f_sekz1, false, "Data_Gr_Str");
        provSekz(r.f_sekz2, false, "Data_Gr_Str");
        provSekz(r.f_sekz3, true, "Data_Gr_Str");
        Gr_Str.push_back(r);
    }
    c.konecBloka("Data_Sl_Sekz");
}

void chteniePodhodForm() {
    Podhod_Form.clear();
    Chtec c("Data_Podhod_Form");
    while (!c.konec()) {
        TRec_Podhod_Form r;
        r.f_kod_stanz = c.bajt(c.znachT());
        r.f_napr = c.bajt(c.znachT());
        r.f_stranica = c.bajt(c.znachT());
        Podhod_Form.push_back(r);
    }
    c.konecBloka("Data_Num_Poezd");
    PostroitOchered_Form();
}

// References that the running model follows without further checks.
void provSsylok() {
    const unsigned kolStr = static_cast<unsigned>(Strelka.Count() - 1);
    for (int i = 1; i < Sekziya.Count(); ++i)
        for (const TRec_Sekz_Napr& n : Sekziya.Rec(i).f_po_napr) {
            unsigned f = n.f_str;
            bool ok = f == 0 || (f <= 99 && f <= kolStr) ||
                      (f >= 100 && f <= 299 && static_cast<int32_t>(f % 100) < Kol_Pol_Gr_Str);
            if (!ok)
                dataError("У секции " + HexSekz(static_cast<unsigned>(i)) +
                          "h в блоке [Data_Sl_Sekz] data.dat указана несуществующая стрелка, группа "
                          "стрелок или признак " + std::to_string(f));
        }
    for (int i = 1; i < Stanz.Count(); ++i)
        for (const auto* spisok : {&Stanz.Rec(i).f_marsh_p, &Stanz.Rec(i).f_marsh_m})
            for (const TRec_Marshr& r : *spisok)
                for (uint8_t b : r.f_strelki) {
                    if (b == 0) break;
                    if (b % 100 == 0 || b % 100 > kolStr)
                        dataError("В маршруте " + std::to_string(r.f_kl_nach) + "-" +
                                  std::to_string(r.f_kl_kon) +
                                  " data.dat указана несуществующая стрелка " + std::to_string(b % 100));
                }
    // Data_Sekz: pairs (section, lamp) up to the terminator.
    for (size_t p = Nach_Data_Sekz; Chislo(p) != 65535; p += SectionLamp::Values) {
        provSekz(Chislo(p), true, "Data_Sekz");
        provLamp(Chislo(p + 1), "Data_Sekz");
    }
}

void zagruzka(const std::string& soderzh, bool est_save) {
    ResetLayout();
    ResetLayoutReader();
    ChteniePervyjProhod(soderzh);
    chtenieLamp();
    chtenieSlSekz();
    chtenieGraphPeregon();
    ZaplatkiVarianta(est_save);
    chtenieDataPeregon();
    if (Mas_Chisel[LayoutHeader::StationCount] > 16)
        box("Ошибка!", "Ошибка в data.dat - в кол-во контролируемых" + CR +
                           "станций и разъездов не должно быть больше 16");
    chtenieFragm(Mas_Chisel[LayoutHeader::StationCount]);
    chtenieVid();
    chtenieStanz(est_save);
    chteniePut();
    chtenieMarsh("Data_Marsh_P", "Data_Marsh_M", true);
    chtenieMarsh("Data_Marsh_M", "Data_Spar_Gr_Str", false);
    chtenieSparGrStr();
    chtenieOstLok();
    proizvodnyeDannye();
    chtenieGorl();
    chtenieStr();
    chtenieGrStr();
    chteniePodhodForm();
    provSsylok();
    Pol_Gr_Str.assign(static_cast<size_t>(Kol_Pol_Gr_Str), 0);
}

}  // namespace

void ZaplatkiVarianta(bool est_save) {
    struct Kody {
        unsigned per;
        int ch, n;  // -1: left as it is
    };
    auto kody = [](std::initializer_list<Kody> l) {
        for (const Kody& k : l) {
            TRec_Peregon& p = peregon(k.per, "варианте данных " + std::to_string(Var_Dannyh));
            if (k.ch >= 0) p.f_kod_stanz_ch = static_cast<uint8_t>(k.ch);
            if (k.n >= 0) p.f_kod_stanz_n = static_cast<uint8_t>(k.n);
        }
    };
    const std::string gde = "варианте данных " + std::to_string(Var_Dannyh);
    if (Var_Dannyh == 1) {
        Kol_Pol_Gr_Str = 19;
        kody({{12, 53, 46}, {13, 54, 53}, {14, 85, 41}, {15, 86, 85}});
    } else if (Var_Dannyh == 2) {
        Kol_Pol_Gr_Str = 20;
        kody({{16, -1, 27}, {17, 42, -1}, {18, 43, 42}, {19, 85, -1}});
        for (unsigned s = 336; s <= 342; ++s) sekziya(s, gde).f_kod_stanz = 27;
        sekziya(18, gde).f_kod_stanz = 37;
        if (!est_save)
            for (unsigned h : {2u, 8u, 10u, 15u}) peregon(h, gde).f_napr_zad = 1;
    }
}

void ResetLayoutReader() {
    Gorl_Stanz.clear();
    Podhod_Form.clear();
}

bool LoadLayout(const std::string& soderzh, bool est_save) {
    try {
        zagruzka(soderzh, est_save);
        ForgetTrackIndex();  // the reader may have looked sections up before every track was in
        return true;
    } catch (const EZagruzkaError& e) {
        Osh_Dannyh = 1;
        if (e.vid == EZagruzkaError::Vid::Dialog) platform::showErrorDialog(e.what());
        else platform::showBox(e.caption, e.what(), platform::BoxIcon::Error);
    } catch (const std::exception& e) {
        Osh_Dannyh = 1;
        pokazOshibkuDannyh(e.what());
    }
    return false;
}

bool LoadLayout() {
    std::string soderzh;
    try {
        soderzh = platform::readFile("Data.dat");
    } catch (const std::exception& e) {
        Osh_Dannyh = 1;
        pokazOshibkuDannyh(e.what());
        return false;
    }
    return LoadLayout(soderzh, platform::fileExists("Save.sav"));
}

}  // namespace dnc
