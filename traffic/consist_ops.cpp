/*
 * Edits train records in place when a consist is reversed, split or joined. Each operation checks
 * its preconditions first, then moves length, weight, units and locomotives between records and
 * recomputes the distances and the coordinate of the ends. Head and tail distances are both
 * measured to the section end ahead of the train, so the tail distance is the larger by the
 * train's length when both ends share a section. Otcepka marks a consist left without a locomotive
 * by adding NoLocomotive to its kind, and Pricepka takes it off again.
 */
#include "traffic/consist_ops.h"

#include <algorithm>

#include "core/clock.h"
#include "core/errors.h"
#include "core/layout.h"
#include "core/topology.h"
#include "graphs/speed.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "traffic/speed_model.h"
#include "traffic/train_texts.h"

namespace dnc {

const char* const CoupleLocoText =
    "Прицепка возможна только одиночным локомотивом к вагонам,\r\n\r\nлибо вагонами вперед к "
    "одиночному локомотиву или вагонам.";
const char* const CoupleSectionText =
    "Прицепка возможна только когда оба состава\r\n\r\nполностью находятся на одной секции.";

namespace {

// Clamps instead of wrapping: -5 becomes 0 and 70000 becomes 65535.
uint16_t sat16(int32_t v) { return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, UINT16_MAX)); }
uint8_t sat8(int32_t v) { return static_cast<uint8_t>(std::clamp<int32_t>(v, 0, UINT8_MAX)); }

void refuse(const char* text) {
    StopClock();
    platform::showErrorDialog(text);
}

}  // namespace

// Finds the record by its address, so p has to be the element in the list itself; for a copy the
// count would run over the whole list.
int32_t BandOf(const TRec_Poezd& p) {
    int32_t band = 0;
    for (int32_t i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& o = Poezd.GetItem(i);
        if (&o == &p) break;
        if (o.f_vid >= 1 && o.f_vid <= 6) ++band;
    }
    return band;
}

TRec_Poezd* AppendRecord(int32_t* removed) {
    if (Poezd.Count() >= MaxTrains) {
        bool copy = false;
        for (int32_t i = 0; i < Poezd.Count() && !copy; ++i)
            copy = Poezd.GetItem(i).f_vid > Kody_Vid_Poezd::Departed;
        if (!copy) StopClock();
    }
    TRec_Poezd* r = Poezd.Dobav(removed);
    // The movement's index of trains by section numbers records by index.
    if (Trains_By_Section.active()) Trains_By_Section.build();
    return r;
}

void Razvorot(TRec_Poezd& p, uint8_t keep) {
    if (p.f_skorost > 0) {
        InternalError("п/п Razvorot - попытка развернуть состав на скорости", ReportForm::Dialog);
        return;
    }
    p.f_napr = static_cast<uint8_t>(1 - (p.f_napr != 0 ? 1 : 0));
    const uint16_t head = p.f_sek_hv, tail = p.f_sek_gol;
    // After the turn distances count from the other end of the section, hence length minus
    // distance. In a section of 1000 with the head at 200 and the tail at 700, the new head is at
    // 300 and the new tail at 800, still 500 apart.
    const int32_t headDistance = VichDlinSekz(head) - p.f_rasst_hv;
    const int32_t tailDistance = VichDlinSekz(tail) - p.f_rasst_gol;
    p.f_sek_gol = head;
    p.f_sek_hv = tail;
    p.f_rasst_gol = sat16(headDistance);
    p.f_rasst_hv = sat16(tailDistance);
    // A single locomotive has no units and keeps its designation in the first pair, where Otcepka
    // and Pricepka look for it.
    if (keep == 0 && p.f_kol_pe > 0) {
        std::swap(p.f_tip_lok1, p.f_tip_lok2);
        std::swap(p.f_nom_lok1, p.f_nom_lok2);
    }
    // The coordinate belongs to the head and grows in direction 0. A train of length 800 at 5000
    // that turns from direction 1 to 0 gets 5800, where its tail stood.
    p.f_koord += p.f_napr == 0 ? p.f_dlina : -static_cast<int32_t>(p.f_dlina);
    const uint8_t back = static_cast<uint8_t>(1 - p.f_napr);
    uint16_t s = p.f_sek_gol;
    // Flips the direction of the sections from the new head back to the new tail. The step limit
    // allows at most eleven sections, so a broken chain ends in an error and not in an endless
    // loop.
    for (int steps = 0;; ++steps) {
        TRec_Sekziya& section = Sekziya.Rec(s);
        section.f_napr_sost = section.f_napr_sost == 0 ? 1 : 0;
        if (s == p.f_sek_hv) break;
        s = steps < 10 ? VichSledSekz(s, back) : 0;
        if (s == 0) {
            InternalError("п/п Razvorot - Ошибка при вычислении следующей секции (" + HexSection(p.f_sek_gol) + "h)",
                        ReportForm::Dialog);
            return;
        }
    }
}

void Otcepka(TRec_Poezd& p, int32_t n, int32_t end) {
    auto fail = [](const std::string& t) { InternalError("п/п Otcepka - " + t, ReportForm::Dialog); };
    if (p.f_skorost > 0) return fail("попытка расцепа поезда №" + std::to_string(p.f_nomer) + " на скорости");
    if (p.f_sek_gol != p.f_sek_hv)
        return fail("при расцепе голова и хвост состава находятся на разных секциях");
    if (n < 0 || p.f_kol_pe < n) return fail("не указано количество отцепляемых ПЕ");
    const uint8_t type = end == 0 ? p.f_tip_lok1 : p.f_tip_lok2;
    const uint16_t locoNumber = end == 0 ? p.f_nom_lok1 : p.f_nom_lok2;
    if (type == 0) return fail("попытка отцепить вагоны без локомотива");
    const int32_t loco = LocomotiveLength(type);
    // A unit counts 140 for both length and weight. The locomotive adds to the length C but not to
    // the weight W.
    const int32_t C = loco + 140 * n, W = 140 * n;
    if (C >= p.f_dlina) return fail("длина отцепа больше или равна длине состава");
    if (loco == 0) return fail("длина отцепа равна 0");

    // The new record first: a full list refuses it before the train is changed.
    TRec_Poezd* q = AppendRecord(nullptr);
    if (!q) return;
    const uint8_t other = end == 0 ? p.f_tip_lok2 : p.f_tip_lok1;
    if (other == 0) {
        Ubr_setku_poezda(BandOf(p));
        p.f_vid = static_cast<uint8_t>(p.f_vid + Kody_Vid_Poezd::NoLocomotive);
    }
    // Kept because f_dlina shrinks below, while the tail-end branch still needs the full length to
    // find the old tail.
    const int32_t lengthBefore = p.f_dlina;
    q->f_vid = Kody_Vid_Poezd::Shunting;
    q->f_napr = end == 0 ? p.f_napr : static_cast<uint8_t>(1 - p.f_napr);
    q->f_dlina = sat16(C);
    q->f_ves = sat16(W);
    p.f_dlina = sat16(p.f_dlina - C);
    p.f_ves = sat16(p.f_ves - W);  // a light consist keeps no negative weight
    q->f_kol_pe = sat8(n);
    q->f_kateg = Kody_Kateg_Poezd::Shunting;
    q->f_tip_lok1 = type;
    q->f_nom_lok1 = locoNumber;
    q->f_sek_gol = q->f_sek_hv = p.f_sek_gol;
    q->f_dop_skor = n == 0 ? Speed_60 : Speed_40;
    q->f_faza = 5;
    if (end == 0) {
        p.f_tip_lok1 = 0;
        p.f_nom_lok1 = 0;
        q->f_rasst_gol = p.f_rasst_gol;
        p.f_rasst_gol = sat16(p.f_rasst_gol + C);
        q->f_koord = p.f_koord;
        p.f_koord += p.f_napr == 0 ? -C : C;
    } else {
        p.f_tip_lok2 = 0;
        // The new record faces the other way and its head is the old tail, so its distance is
        // taken from the opposite section end. This has to come before f_rasst_hv is reduced. In
        // direction 0, a train of length 800 at 5000 puts the new head at 4200.
        q->f_rasst_gol = sat16(VichDlinSekz(p.f_sek_hv) - p.f_rasst_hv);
        p.f_rasst_hv = sat16(p.f_rasst_hv - C);
        q->f_koord = p.f_koord + (p.f_napr == 0 ? -lengthBefore : lengthBefore);
    }
    q->f_rasst_hv = sat16(q->f_rasst_gol + C);
    q->f_zapas_skor = static_cast<uint8_t>(5 + platform::R(18));
    UstDinamikuPoezda(*q, 2);
    q->f_rezerv5 = 255;
    Dob_setku_poezda();
}

uint8_t Pricepka(TRec_Poezd& a, uint8_t index) {
    TRec_Poezd& b = Poezd.GetItem(index);
    const bool same = a.f_napr == b.f_napr;
    // The end of b that meets a: its tail when both face the same way, its head when they face
    // each other. A locomotive there would end up between the units.
    const uint8_t facing = same ? b.f_tip_lok2 : b.f_tip_lok1;
    if ((a.f_tip_lok1 != 0 && a.f_kol_pe > 0) || (b.f_kol_pe > 0 && facing != 0) ||
        (a.f_kol_pe == 0 && b.f_kol_pe == 0)) {
        refuse(CoupleLocoText);
        return 0;
    }
    if (!(a.f_sek_gol == a.f_sek_hv && b.f_sek_gol == b.f_sek_hv && a.f_sek_gol == b.f_sek_gol)) {
        refuse(CoupleSectionText);
        return 0;
    }
    b.f_dlina = sat16(b.f_dlina + a.f_dlina);
    b.f_ves = sat16(b.f_ves + a.f_ves);
    b.f_kol_pe = sat8(b.f_kol_pe + a.f_kol_pe);
    b.f_zapas_skor = static_cast<uint8_t>(5 + platform::R(18));
    // A consist that got past the check above has no first locomotive, so the one it can bring is
    // at its tail.
    const uint8_t type = a.f_kol_pe == 0 ? a.f_tip_lok1 : a.f_tip_lok2;
    const uint16_t locoNumber = a.f_kol_pe == 0 ? a.f_nom_lok1 : a.f_nom_lok2;
    // Facing the same way, a extends b at the tail and the tail distance grows. Face to face, it
    // extends b at the head: with length 300 a head distance of 700 drops to 400, and the
    // coordinate moves 300 forward.
    if (same) {
        b.f_tip_lok2 = type;
        b.f_nom_lok2 = locoNumber;
        b.f_rasst_hv = sat16(b.f_rasst_hv + a.f_dlina);
    } else {
        b.f_tip_lok1 = type;
        b.f_nom_lok1 = locoNumber;
        b.f_rasst_gol = sat16(b.f_rasst_gol - a.f_dlina);
        b.f_koord += b.f_napr == 0 ? a.f_dlina : -static_cast<int32_t>(a.f_dlina);
    }
    if (b.f_vid < Kody_Vid_Poezd::NoLocomotive) return 1;
    b.f_vid = static_cast<uint8_t>(b.f_vid - Kody_Vid_Poezd::NoLocomotive);
    b.f_faza = a.f_faza;
    b.f_dop_skor = Speed_60;
    UstDinamikuPoezda(b, 2);
    return 2;
}

}  // namespace dnc
