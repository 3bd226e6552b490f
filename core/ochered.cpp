#include "core/ochered.h"

#include <stdexcept>
#include <string>

#include "core/layout_reader.h"

namespace dnc {

std::vector<TOchered_Form> Ochered_Form;

int32_t TOchered_Form::KolPoezd(uint8_t passenger) const {
    int32_t n = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if ((GetItem(i).f_kateg == Kody_Kateg_Poezd::Pass) == (passenger != 0)) ++n;
    return n;
}

int32_t TOchered_Form::PervNeZaderj() const {
    int32_t i = 0;
    while (i < Count() && GetItem(i).f_sost_zaderj == 3) ++i;
    return i;
}

void ZapisOchered(const TRec_Poezd_Ochered& r, StateWriter& z) {
    z.u8(r.f_vid);
    z.u8(0);
    z.u16(r.f_dlina);
    z.u16(r.f_ves);
    z.u8(r.f_kol_pe);
    z.u8(r.f_kateg);
    z.u16(r.f_nomer);
    z.u8(r.f_osob);
    z.u8(r.f_tip_lok1);
    z.u16(r.f_nom_lok1);
    z.u8(r.f_st_form);
    z.u8(r.f_st_nazn);
    z.u8(r.f_rezerv1);
    z.u8(r.f_rezerv2);
    z.u8(r.f_rezerv3);
    z.zapolnit(5, 0);  // 19-23
    z.u16(r.f_uderj);
    z.u16(r.f_vrem_do);
    z.u8(r.f_sek);
    z.u8(r.f_sost_zaderj);
    z.u16(r.f_vrem_zaderj);
}

void ChtenOchered(TRec_Poezd_Ochered& r, StateReader& c) {
    r.f_vid = c.u8();
    c.propustit(1);
    r.f_dlina = c.u16();
    r.f_ves = c.u16();
    r.f_kol_pe = c.u8();
    r.f_kateg = c.u8();
    r.f_nomer = c.u16();
    r.f_osob = c.u8();
    r.f_tip_lok1 = c.u8();
    r.f_nom_lok1 = c.u16();
    r.f_st_form = c.u8();
    r.f_st_nazn = c.u8();
    r.f_rezerv1 = c.u8();
    r.f_rezerv2 = c.u8();
    r.f_rezerv3 = c.u8();
    c.propustit(5);
    r.f_uderj = c.u16();
    r.f_vrem_do = c.u16();
    r.f_sek = c.u8();
    r.f_sost_zaderj = c.u8();
    r.f_vrem_zaderj = c.u16();
    r.f_hoz_rab.reset();
}

void TOchered_Form::Sohr(int32_t index, StateWriter& z) const {
    if (index < 0 || index > 255)
        throw std::length_error("Очередей больше, чем вмещает файл состояния (" +
                                std::to_string(index + 1) + ")");
    if (Count() > 255)
        throw std::length_error("Очередь " + std::to_string(index) +
                                " длиннее, чем вмещает файл состояния (" +
                                std::to_string(Count()) + ")");
    z.zapolnit(14, '.');
    z.u8(static_cast<uint8_t>(index));
    z.u8(static_cast<uint8_t>(Count()));
    for (int32_t i = 0; i < Count(); ++i) ZapisOchered(GetItem(i), z);
}

bool TOchered_Form::Zagr(int32_t index, StateReader& c) {
    for (int k = 0; k < 14; ++k)
        if (c.u8() != '.') return false;
    if (c.u8() != index) return false;
    int32_t n = c.u8();
    for (int32_t i = 0; i < n; ++i) ChtenOchered(Add(), c);
    return true;
}

void PostroitOchered_Form() {
    Ochered_Form.clear();
    Ochered_Form.resize(Podhod_Form.size());
    for (size_t i = 0; i < Podhod_Form.size(); ++i) {
        Ochered_Form[i].f_kod_stanz = Podhod_Form[i].f_kod_stanz;
        Ochered_Form[i].f_napr = Podhod_Form[i].f_napr;
        Ochered_Form[i].f_stranica = Podhod_Form[i].f_stranica;
    }
}

void ResetQueues() { Ochered_Form.clear(); }

}  // namespace dnc
