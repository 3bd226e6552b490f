/*
 * Keeps the trains waiting at each forming point and converts them to and from the saved image.
 * BuildQueues makes one empty queue per Podhod_Form record, in that order, and the index
 * identifies the queue in the image. Sohr writes a header and then the trains; Zagr checks that
 * header before appending any, and both use one field list.
 */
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

// Counts from the head and stops at the first other state: 3, 3, 0, 3 gives 2. A queue wholly in
// state 3 gives Count(), which is no valid index.
int32_t TOchered_Form::PervNeZaderj() const {
    int32_t i = 0;
    while (i < Count() && GetItem(i).f_sost_zaderj == 3) ++i;
    return i;
}

namespace {

// The 32 bytes of a queued train in the image.
template <class R, class Io>
void queuedFields(R& r, Io& io) {
    io(r.f_vid);
    io.pad(1);
    io(r.f_dlina);
    io(r.f_ves);
    io(r.f_kol_pe);
    io(r.f_kateg);
    io(r.f_nomer);
    io(r.f_osob);
    io(r.f_tip_lok1);
    io(r.f_nom_lok1);
    io(r.f_st_form);
    io(r.f_st_nazn);
    io(r.f_rezerv1);
    io(r.f_rezerv2);
    io(r.f_rezerv3);
    io.pad(5);  // 19-23
    io(r.f_uderj);
    io(r.f_vrem_do);
    io(r.f_sek);
    io(r.f_sost_zaderj);
    io(r.f_vrem_zaderj);
}

}  // namespace

void WriteQueuedTrain(const TRec_Poezd_Ochered& r, StateWriter& z) {
    ImageOut io{z};
    queuedFields(r, io);
}

void ReadQueuedTrain(TRec_Poezd_Ochered& r, StateReader& c) {
    ImageIn io{c};
    queuedFields(r, io);
    // The plan has no place in the image; without this a reused record would keep its old one.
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
    z.fill(14, '.');
    z.u8(static_cast<uint8_t>(index));
    z.u8(static_cast<uint8_t>(Count()));
    for (int32_t i = 0; i < Count(); ++i) WriteQueuedTrain(GetItem(i), z);
}

bool TOchered_Form::Zagr(int32_t index, StateReader& c) {
    // Each byte checked is consumed, so after false the reader no longer stands at the header's
    // start.
    for (int k = 0; k < 14; ++k)
        if (c.u8() != '.') return false;
    if (c.u8() != index) return false;
    int32_t n = c.u8();
    for (int32_t i = 0; i < n; ++i) ReadQueuedTrain(Add(), c);
    return true;
}

void BuildQueues() {
    // Emptied first because resize alone would keep the old trains of the queues that remain.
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
