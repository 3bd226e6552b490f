/*
 * Tells whether a haul is free, lets departures take and release it, and turns its direction after
 * a delay. Zad_Perev_Blokir only records the wanted direction and starts a countdown; SmenaNapr
 * counts it down and makes the change. ZvonokPodhod rings while a train stands at the haul's end
 * before an unlit signal, with a countdown of its own. Both countdowns move only when Sek_Des
 * equals the value noted at their start.
 */
#include "core/hauls.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/lamps.h"
#include "core/program.h"
#include "core/topology.h"
#include "platform/system.h"
#include "core/poezd.h"

namespace dnc {

namespace {

int32_t trainHeadAt(uint16_t s) { return Poezd.Find_index_sekz(s, 0); }

}  // namespace

bool HaulWithoutSections(const TRec_Peregon& p) {
    // A last section below the first also counts as none, so the section loops in this code never
    // meet a reversed range.
    return p.f_sekz_perv == 0 || p.f_sekz_perv >= 65534 || p.f_sekz_posl < p.f_sekz_perv;
}

bool ProvPoezdZaSekz(uint16_t section, uint8_t direction) {
    direction = direction != 0 ? 1 : 0;
    const uint8_t back = static_cast<uint8_t>(1 - direction);
    uint16_t e = section;
    const TRec_Sekziya* r = &Sekziya.Rec(e);
    // For a section locked in this direction the train is sought behind it: the walk goes back
    // until it meets an occupied section with a train's head, or one with f_nom_put set, whatever
    // its state. A section in another state is judged by itself.
    if (r->f_sost == SectionState::Locked && r->f_napr_sost == direction) {
        // Bounded: a ring of sections must not hang the tick.
        for (int shag = 0; shag < Sekziya.Count(); ++shag) {
            e = VichSledSekz(e, back);
            if (e == 0) return false;
            r = &Sekziya.Rec(e);
            if (r->f_nom_put != 0) break;
            if (r->f_sost == SectionState::Occupied && r->f_napr_sost == direction && trainHeadAt(e) >= 0) break;
        }
    }
    if (r->f_sost != SectionState::Occupied || r->f_napr_sost != direction) return false;
    const int32_t i = trainHeadAt(e);
    if (i < 0) return false;
    const uint8_t kind = Poezd.GetItem(i).f_vid;
    return kind == 2 || kind == 3;
}

bool ProvSvobPer(uint8_t haul, uint8_t check) {
    if (haul == 0) {
        InternalError("п/п ProvSvobPer - перегон №0");
        return false;
    }
    const TRec_Peregon& p = Peregon.Rec(haul);
    if (HaulWithoutSections(p)) return true;
    // The counter has 32 bits because a 16-bit one would wrap from 65535 to 0 and never pass a
    // last section of 65535.
    for (uint32_t s = p.f_sekz_perv; s <= p.f_sekz_posl; ++s) {
        const uint16_t n = static_cast<uint16_t>(s);
        const uint8_t st = Sekziya.Rec(n).f_sost;
        switch (check) {
            case HaulCheck::NoneOccupied: if (st == 1) return false; break;
            case HaulCheck::AllFree: if (st != 0) return false; break;
            case HaulCheck::NoneLocked: if (st == 2) return false; break;
            case HaulCheck::NoTrainHeadingInDirection1: if (ProvPoezdZaSekz(n, 1)) return false; break;
            case HaulCheck::NoTrainHeadingInDirection0: if (ProvPoezdZaSekz(n, 0)) return false; break;
            default: break;
        }
    }
    return true;
}

bool Zad_Perev_Blokir(uint8_t haul, uint8_t direction, uint8_t operation) {
    if (haul == 255) return true;
    if (haul == 0 || haul >= Peregon.Count() || direction > 1 || operation > HaulOp::TestCanTake || !Peregon.GetItem(haul)) {
        InternalError("п/п Zad_Perev_Blokir - неверные данные на входе.");
        return true;
    }
    TRec_Peregon& p = Peregon.Rec(haul);
    switch (operation) {
        case HaulOp::Take:
            // An f_napr_zad of 2 means that no change is pending; a haul already taken or still
            // waiting to turn is refused.
            if (p.f_zanyat == 1 || p.f_napr_zad != 2) return false;
            p.f_zanyat = 1;
            // f_napr keeps the old direction for now, so TestDirection stays false until SmenaNapr
            // acts. On a free haul three matching ticks bring f_vrem_smen from 3 to 0 and the
            // fourth turns it.
            if (p.f_napr != direction) {
                p.f_napr_zad = direction;
                p.f_vrem_smen = 3;
                p.f_metka_smen = Sek_Des;
            }
            return true;
        case HaulOp::DropDirectionChange:
            if (p.f_napr_zad == 0 || p.f_napr_zad == 1) {
                p.f_napr_zad = 2;
                p.f_vrem_smen = 0;
                p.f_metka_smen = 0;
            }
            return true;
        case HaulOp::Release:
            p.f_zanyat = 0;
            return true;
        case HaulOp::TestDirection:
            return p.f_napr == direction;
        default:  // HaulOp::TestCanTake
            return p.f_zanyat == 0 && p.f_napr_zad == 2;
    }
}

int32_t VichKolZanSekzPer(const TRec_Peregon& p) {
    if (HaulWithoutSections(p)) return 0;
    int32_t n = 0;
    for (uint32_t s = p.f_sekz_perv; s <= p.f_sekz_posl; ++s) {
        const uint16_t k = static_cast<uint16_t>(s);
        const uint8_t st = Sekziya.Rec(k).f_sost;
        // An occupied section counts only under a train's head, so one train over three sections
        // adds 1, while every locked section adds 1 by itself.
        if (st == 2 || (st == 1 && trainHeadAt(k) >= 0)) ++n;
    }
    return n;
}

void SmenaNapr(TPeregon& list) {
    // By index: the highlight repaint may open a box while nested ticks run.
    for (int h = 1; h < list.Count(); ++h) {
        TRec_Peregon* p = list.GetItem(h);
        if (!p || p->f_napr_zad > 1 || p->f_metka_smen != Sek_Des) continue;
        // A haul that is not wholly free holds the countdown where it is; it is not restarted.
        if (!ProvSvobPer(static_cast<uint8_t>(h), HaulCheck::AllFree)) continue;
        if (p->f_vrem_smen != 0) {
            --p->f_vrem_smen;
            continue;
        }
        const bool highlighted = Podsvet == 1;
        // The arrow lamps are chosen by f_napr, so the old pair must be put out before the
        // direction changes and the new pair lit after it. RepaintOnly leaves Podsvet as it was.
        if (highlighted) PodsvetStanz(HighlightMode::Off, HighlightMemory::RepaintOnly);
        p = list.GetItem(h);
        p->f_napr = p->f_napr_zad;
        if (highlighted) PodsvetStanz(HighlightMode::On, HighlightMemory::RepaintOnly);
        p = list.GetItem(h);
        p->f_napr_zad = 2;
        p->f_vrem_smen = 0;
        p->f_metka_smen = 0;
    }
}

void ZvonokPodhod(TPeregon& list) {
    for (int h = 1; h < list.Count(); ++h) {
        if (Var_Dannyh == 1 && h >= 13) return;
        TRec_Peregon* p = list.GetItem(h);
        if (!p) continue;
        if (Var_Dannyh == 1 && h == 12 && p->f_napr == 0) return;
        bool condition = false;
        if (!HaulWithoutSections(*p)) {
            const uint8_t d = p->f_napr != 0 ? 1 : 0;
            // The end that trains run towards: the last section for direction 1, the first for
            // direction 0.
            const uint16_t a = d == 1 ? p->f_sekz_posl : p->f_sekz_perv;
            if (Sekziya.Rec(a).f_sost == SectionState::Occupied) {
                const uint16_t next = VichSledSekz(a, d);
                const bool ahead = next != 0 && Sekziya.Rec(next).f_sost != SectionState::Occupied;
                condition = ahead && NomLampSvetofor(a, 0, d) != 0 && VichZvetLampSvetofor(a, 0, d) == 0;
            }
        }
        // Clearing both fields makes the bell ring at once when the condition next arises.
        if (!condition) {
            p->f_vrem_zvon = 0;
            p->f_metka_zvon = 0;
            continue;
        }
        // After a ring, 60 matching ticks bring f_vrem_zvon to 0 and clear the mark, and the next
        // pass rings again if the condition still holds.
        if (p->f_vrem_zvon == 0 && p->f_metka_zvon == 0) {
            p->f_vrem_zvon = 60;
            p->f_metka_zvon = Sek_Des;
            if (platform::sound().outputDevices() > 0) platform::sound().play("Sound\\Ring.wav");
        } else if (p->f_metka_zvon == Sek_Des) {
            if (p->f_vrem_zvon > 0) --p->f_vrem_zvon;
            if (p->f_vrem_zvon == 0) p->f_metka_zvon = 0;
        }
    }
}

}  // namespace dnc
