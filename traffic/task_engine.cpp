/*
 * Takes the orders of the duty officer's dialog as tasks in the throat records of Zadan_DSP and
 * carries out routes. ButtonOkClick picks the records for the station and choice; the Vsp_
 * functions check what the order needs and store a task with a countdown in f_vrem.
 * VypZadanDSP_Marsh and VypZadanDSP_Podhod must be called repeatedly until the countdown and their
 * conditions are met; they then lock the sections, light the signal and clear the task. A spoken
 * question can let a nested tick change the records, so they are read again before a task is
 * stored.
 */
#include "traffic/task_engine.h"

#include <string>

#include "core/errors.h"
#include "core/clock.h"
#include "core/hauls.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/text.h"
#include "core/topology.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/window_hooks.h"
#include "traffic/departure.h"
#include "traffic/dispatch_checks.h"
#include "traffic/nomer.h"
#include "traffic/plan_form.h"
#include "core/poezd.h"
#include "traffic/selektor.h"
#include "traffic/train_texts.h"
#include "core/zadan_dsp.h"

namespace dnc {

using platform::R;

namespace {

constexpr const char* kAfterFree = "Принять состав после его освобождения?";

TRec_Zadan_DSP* rec(long r) {
    if (r < 0 || r >= Zadan_DSP.Count()) return nullptr;
    return &Zadan_DSP.GetItem(r);
}

const TRec_Sekziya* section(uint16_t s) { return SectionOrNull(s); }
// A section without a record counts as free. Where a real section is needed the number is tested
// as well, as for ts in VypZadanDSP_Marsh.
bool isFree(uint16_t s) {
    const TRec_Sekziya* x = section(s);
    return !x || x->f_sost == SectionState::Free;
}
uint8_t state(uint16_t s) {
    const TRec_Sekziya* x = section(s);
    return x ? x->f_sost : 0;
}
TRec_Peregon* haul(uint8_t h) {
    if (h == 0 || h >= Peregon.Count()) return nullptr;
    return Peregon.GetItem(h);
}
TRec_Poezd* headTrain(uint16_t s) {
    const int32_t i = s ? Poezd.Find_index_sekz(s, 0) : -1;
    return i >= 0 ? &Poezd.GetItem(i) : nullptr;
}
std::string N(const TRec_Poezd& p) { return std::to_string(p.f_nomer); }

void refuse(const std::string& text) { Soobsh_Selektor(text, 0, 0, 2); }
bool ask(const std::string& text) { return Soobsh_Selektor(text, 0, 2, 2) == 1; }
void busy(const TRec_Zadan_DSP& z) { refuse(BusyRefusalText(z.f_vid)); }
void dataError(const std::string& text) { DataError(CaptionDataError, text); }

void listChanged() { platform::windows().taskListChanged(); }

// Stores a task; the countdown is drawn first, then the stamp.
void store(TRec_Zadan_DSP& z, uint8_t kind, uint8_t track, uint8_t direction, int32_t time = -1, bool request = true) {
    // With no time given the countdown is 5 + R(16). f_metka spreads the work: a task advances
    // only while Sek_Des equals it. A pass through the station gives its own times and leaves
    // f_vrem_zapros alone.
    z.f_vid = kind;
    z.f_put = track;
    z.f_napr_poezd = direction;
    z.f_vrem = static_cast<uint8_t>(time >= 0 ? time : 5 + R(16));
    z.f_metka = static_cast<uint8_t>(R(10));
    if (request) z.f_vrem_zapros = 0;
    listChanged();
}

// f_vrem must become 0 too, since ProvZadanDSP in mode 1 also waits for the countdown of an empty
// neighbour. f_taimer and f_vrem_zapros keep their values.
void clearTask(TRec_Zadan_DSP& z) { z.f_vid = z.f_put = z.f_napr_poezd = z.f_vrem = z.f_metka = 0; }

// The section after s in direction d is taken and leads back to s.
bool nextTakenBack(uint16_t s, uint8_t d) {
    // The way back is tested because a section past a switch may be taken for another track; d ^ 1
    // is the opposite direction.
    const uint16_t n = VichSledSekz(s, d);
    return n != 0 && !isFree(n) && VichSledSekz(n, d ^ 1) == s;
}

// Approach sections of a throat's haul for arrivals in direction a: the haul's end and, with
// more than one section lamp, the one behind it.
void approach(const TRec_Zadan_DSP& z, uint8_t a, uint16_t& s, uint16_t& s2) {
    s = s2 = 0;
    const TRec_Peregon* p = haul(z.f_nom_per);
    if (!p) return;
    // Section numbers fall in direction 0, so the neighbour further out is s + 1: a haul of 100 to
    // 110 gives 100 and 101 for a = 0, and 110 and 109 for a = 1.
    s = a == 0 ? p->f_sekz_perv : p->f_sekz_posl;
    if (p->f_lamp_perv != p->f_lamp_posl) s2 = a == 0 ? s + 1 : s - 1;
}

int32_t receptionCountdown(const TRec_Zadan_DSP& z, uint16_t s, uint16_t s2) {
    const bool near = z.f_nom_per == 0 || s == 0 || !isFree(s) || (s2 != 0 && !isFree(s2));
    return near ? 5 + int32_t(R(16)) : 5 + int32_t(R(76));
}

// The exit haul of a departure in direction D (answers when speak).
bool haulAllows(uint8_t H, uint8_t D, bool speak, bool silentRule) {
    const TRec_Peregon* p = haul(H);
    if (!p) return true;
    // g is the station's section next to the haul on the departure side. It decides how a haul set
    // the other way is judged: with sections occupied and g free, the oncoming train is still out
    // on the haul and the departure is refused; with g taken, that train may already be running
    // in.
    const uint16_t g = D == 1 ? VichSledSekz(p->f_sekz_perv, 0) : VichSledSekz(p->f_sekz_posl, 1);
    if (p->f_napr != D) {
        const bool someTaken = !ProvSvobPer(H, HaulCheck::NoneOccupied);
        if (someTaken && isFree(g)) {
            if (speak) refuse(D == 1 ? "Перегон занят четным" : "Перегон занят нечетным");
            return false;
        }
        if (!someTaken && state(D == 1 ? p->f_sekz_posl : p->f_sekz_perv) == 2) {
            if (speak) refuse("Перегон занят встречным маршрутом");
            return false;
        }
        // Without a dialog the rule is stricter: k must be 0 while g is taken against D, and at
        // most 1 otherwise.
        if (silentRule) {
            const TRec_Sekziya* gs = section(g);
            const int32_t k = VichKolZanSekzPer(*p);
            if (gs && gs->f_sost != SectionState::Free && gs->f_napr_sost != D) {
                if (k > 0) return false;
            } else if (k > 1) {
                return false;
            }
        }
    }
    return true;
}

// The branch towards 53 and 54 must not jam; type 0 asks about the passenger trains.
bool branchAllows(bool speak, bool questions, bool pass) {
    if (VichVozmOtprSostNaSt_u1(53, 0, 1, 0, 0) == 0) {
        if (speak)
            refuse(pass ? "Невозможно отправить состав, т.к. \n\rна рзд Ингуягун образуется затор."
                        : "Невозможно отправить состав, т.к.\n\rна рзд Ингуягун образуется затор.");
        return false;
    }
    // t, the answer for 53 with argument 8, is an input to the test for 54, so this order of calls
    // must stay. As above, 0 means a jam.
    const int32_t t = VichVozmOtprSostNaSt_u1(53, 8, 1, 0, 0);
    if (VichVozmOtprSostNaSt_u1(54, 0, t, 0, 0) == 0) {
        if (speak) refuse("Невозможно отправить состав, т.к. на\n\rучастке Покачевский-Ингуягун образуется затор.");
        return false;
    }
    if (!questions) return true;
    if (VichVremDoSobyt(53, 46, 1, 0) < (pass ? 20 : 21)) {
        return ask("По Ингуягуну или на подходе нечетный пассажирский.\n\r\n\rВсе равно отправить поезд?");
    }
    if (VichVremDoSobyt(54, 53, 1, 0) < 26 && VichVozmOtprSostNaSt_u1(53, 2, 0, 0, 0) == 1)
        return ask("По Покачевскому или на подходе нечетный пассажирский,\n\rкоторый будет ожидать прибытия "
                   "четного.\n\r\n\rВсе равно отправить поезд?");
    return true;
}

// A refusal of the departure for the train found behind the track (type 0).
bool trainRefuses(uint8_t S, uint8_t D, const TRec_Zadan_DSP& z, uint16_t sec, const TaskDialogChoice& c,
                  uint8_t T) {
    uint16_t s = sec;
    // Goes back against D from the track to the first occupied section, so a train still running
    // towards a locked track is found too. The bound of 100 ends the walk if the sections form a
    // loop.
    for (int k = 0; k < 100 && s != 0 && state(s) != 1; ++k) s = VichSledSekz(s, D ^ 1);
    const TRec_Poezd* p = s != 0 && state(s) == 1 ? headTrain(s) : nullptr;
    if (!p) {
        refuse("Нечего отправлять " + Put_Str(T, "с *-го"));
        return true;
    }
    const uint8_t dst = p->f_st_nazn;
    // At the two junctions the haul must suit the destination: from 46 haul 6 serves destinations
    // up to 52 and haul 12 those above, so a train for 61 sent by haul 6 is refused.
    if (Var_Dannyh == 1 && D == 0) {
        const char* t = nullptr;
        if (S == 41 && z.f_nom_per == 14 && dst < 85) t = "-й должен следовать на север.";
        else if (S == 41 && z.f_nom_per == 11 && dst >= 85) t = "-й должен следовать в сторону речпорта.";
        else if (S == 46 && z.f_nom_per == 6 && dst > 52) t = "-й должен следовать на север.";
        else if (S == 46 && z.f_nom_per == 12 && dst <= 52) t = "-й должен следовать в сторону Нижневартовска.";
        if (t) {
            refuse(N(*p) + t);
            return true;
        }
    }
    if (dst == S) {
        refuse(N(*p) + (p->f_skorost > 0 ? "-й прибывает на конечную станцию." : "-й находится на конечной станции."));
        return true;
    }
    if (p->f_nomer % 2 == 1 && (c.choice == TaskChoice::DepartEven || c.choice == TaskChoice::PassEven)) {
        refuse(N(*p) + "-й должен следовать в нечетном направлении.");
        return true;
    }
    return false;
}

// Step 4 of a dialog departure: the track and the train on it.
bool trackAllowsDeparture(uint8_t S, uint8_t D, const TRec_Zadan_DSP& z, uint8_t T, const TaskDialogChoice& c) {
    const uint16_t sec = Konv_Put_Sekz(S, T);
    const TRec_Sekziya* x = section(sec);
    if (!x || x->f_sost == SectionState::Free) {
        refuse("Нечего отправлять " + Put_Str(T, "с *-го"));
        return false;
    }
    // The first reason that fits is spoken, so their order matters: shunting and a missing
    // locomotive come before the direction. With the head off the track and the next section taken
    // from here, the train counts as sent.
    if (x->f_sost == SectionState::Occupied) {
        std::string t;
        if (x->f_manevr) t = Put_Str(T, "*-й") + " занят маневровым";
        else if (Poezd.Find_index_sekz(sec, 1) >= 0) t = Put_Str(T, "*-й") + " занят составом без локомотива";
        else if (x->f_napr_sost == 1 && D == 0) t = Put_Str(T, "*-й") + " занят нечетным";
        else if (x->f_napr_sost == 0 && D == 1) t = Put_Str(T, "*-й") + " занят четным";
        else if (VichZvetLampSvetofor(sec, 0, D) == 1) t = "Маршрут " + Put_Str(T, "с *-го") + " уже открыт";
        else if (nextTakenBack(sec, D) && !HeadOn(sec)) t = "Поезд уже отправлен " + Put_Str(T, "с *-го");
        if (!t.empty()) {
            refuse(t);
            return false;
        }
    } else if (x->f_sost == SectionState::Locked) {
        if (VichZvetLampSvetofor(sec, 0, D) == 1) {
            refuse("Маршрут " + Put_Str(T, "с *-го") + " уже открыт");
            return false;
        }
        if (nextTakenBack(sec, D)) {
            refuse("Нечего отправлять " + Put_Str(T, "с *-го"));
            return false;
        }
    }
    return !trainRefuses(S, D, z, sec, c, T);
}

// The question or refusal for a track that is taken, before a reception, pass or set-out:
// false when refused or answered No.
bool trackTaken(uint8_t T, uint16_t sec, uint8_t d, const char* question) {
    const TRec_Sekziya* x = section(sec);
    if (!x) return true;
    const std::string after = std::string("\r\n") + question;
    if (x->f_sost == SectionState::Occupied) {
        if (x->f_manevr) return ask(Put_Str(T, "*-й") + " занят маневровым" + after);
        // A train in direction d will move on and free the track, so the user is asked; one facing
        // the other way is refused outright. That is why the refusal names the direction opposite
        // to d.
        if (x->f_napr_sost == d) return ask(Put_Str(T, "*-й") + " занят" + after);
        refuse(Put_Str(T, "*-й") + " занят " + (d == 0 ? "не" : "") + "четным");
        return false;
    }
    if (x->f_sost == SectionState::Locked) return ask(Put_Str(T, "*-й") + " под маршрутом" + after);
    return true;
}

long throatOf(uint8_t S, uint8_t D, uint8_t Dst) {
    // Takes the first record of the station whose f_napr has D in bit 0 and bit 2 clear. Where two
    // hauls share a side, f_stanz_min and f_stanz_max bound the destinations; a zero in
    // f_stanz_min or Dst accepts any. With Dst 0 the order of the records decides.
    for (int32_t i = 0; i < Zadan_DSP.Count(); ++i) {
        const TRec_Zadan_DSP& z = Zadan_DSP.GetItem(i);
        if (z.f_kod_stanz != S || (z.f_napr & 1) != D || (z.f_napr & 4)) continue;
        if (Dst == 0 || z.f_stanz_min == 0 || (Dst >= z.f_stanz_min && Dst <= z.f_stanz_max)) return i;
    }
    return -1;
}

}  // namespace

// Gives a departure task for station S in direction D. Type 0 comes from the dialog, takes the
// track from it and speaks its refusals; type 1 only tells whether the throat and haul would allow
// a departure and stores nothing; type 2 skips the checks of track and haul and stores the task
// for T.
bool Vsp_Zadan_DSP_otpr(uint8_t S, uint8_t D, uint8_t Dst, uint8_t type, uint8_t T, const TaskDialogChoice* dialog) {
    const long r = throatOf(S, D, Dst);
    if (r < 0) {
        dataError("[Data_Gorl_Stanz] - ошибка поиска данных для станции " + std::to_string(S));
        return false;
    }
    if (rec(r)->f_nom_per == 0) {
        dataError("[Data_Gorl_Stanz] - не указан номер перегона ");
        return false;
    }
    if (type == 0) {
        if (!dialog) return false;
        T = dialog->track;
    }
    if (type != 2) {
        TRec_Zadan_DSP& z = *rec(r);
        if (z.f_vid != Kody_Vid_Zadan::None) {
            if (type == 0) busy(z);
            return false;
        }
        if (type == 0 && !trackAllowsDeparture(S, D, z, T, *dialog)) return false;
        if (!haulAllows(rec(r)->f_nom_per, D, type == 0, type == 1)) return false;
        if (Var_Dannyh == 1 && rec(r)->f_nom_per == 12 && !branchAllows(type == 0, type == 0, false)) return false;
        if (type == 1) return true;
    }
    if (T == 0) return false;
    // A question may have let a nested tick give this throat a task meanwhile.
    TRec_Zadan_DSP& z = *rec(r);
    if (z.f_vid != Kody_Vid_Zadan::None) {
        if (type == 0) busy(z);
        return false;
    }
    store(z, Kody_Vid_Zadan::Route, T, D);
    if (type == 0) Soobsh_Selektor("Задание принято", 0, 0, 0);
    return true;
}

bool Vsp_Zadan_DSP_priem(long r, const TaskDialogChoice& c) {
    TRec_Zadan_DSP* R0 = rec(r);
    if (!R0) return false;
    if (R0->f_vid != Kody_Vid_Zadan::None) {
        busy(*R0);
        return false;
    }
    // Bit 0 of f_napr is the direction of departures through this throat, so arrivals run the
    // other way: 1 gives A = 0, an even train.
    const uint8_t A = (R0->f_napr & 1) ^ 1;
    const uint8_t S = R0->f_kod_stanz;
    const uint8_t T = c.track;
    if (T == 0) return false;
    for (int32_t i = 0; i < Zadan_DSP.Count(); ++i) {
        const TRec_Zadan_DSP& j = Zadan_DSP.GetItem(i);
        // The records with bit 0 equal to A are the other end of the station. A task there for a
        // train running against A would bring two trains head-on to one track, so it refuses the
        // reception; a departure from the track in direction A is no obstacle.
        if (j.f_kod_stanz != S || (j.f_napr & 1) != A || j.f_put != T) continue;
        if (j.f_vid != Kody_Vid_Zadan::Route && j.f_vid != Kody_Vid_Zadan::SetOut) continue;
        const bool odd = c.choice == TaskChoice::ReceiveOdd, even = c.choice == TaskChoice::ReceiveEven;
        if ((odd && j.f_napr_poezd == 0) || (even && j.f_napr_poezd == 1)) {
            refuse(j.f_vid == Kody_Vid_Zadan::SetOut ? "На данный путь уже есть задание выставить состав."
                   : odd ? "На данный путь уже есть задание на прием четного."
                         : "На данный путь уже есть задание на прием нечетного.");
            return false;
        }
    }
    uint16_t s, s2;
    approach(*R0, A, s, s2);
    if (!trackTaken(T, Konv_Put_Sekz(S, T), A, kAfterFree)) return false;
    TRec_Zadan_DSP& z = *rec(r);
    if (z.f_vid != Kody_Vid_Zadan::None) {
        busy(z);
        return false;
    }
    store(z, Kody_Vid_Zadan::Route, T, A, receptionCountdown(z, s, s2));
    Soobsh_Selektor("Задание принято", 0, 0, 0);
    return true;
}

// Gives both halves of a pass: record e takes the train in, record x lets it out, with the same
// track and direction. Neither is stored unless both are still empty at the end, so half a pass is
// not left behind.
bool Vsp_Zadan_DSP_proh(long e, long x, const TaskDialogChoice& c) {
    TRec_Zadan_DSP* E = rec(e);
    TRec_Zadan_DSP* X = rec(x);
    if (!E || !X) return false;
    if (E->f_vid != Kody_Vid_Zadan::None || X->f_vid != Kody_Vid_Zadan::None) {
        refuse(ShuntingTask(E->f_vid) || ShuntingTask(X->f_vid) ? ShuntingWorkText : TaskUnderWayText);
        return false;
    }
    const uint8_t D = X->f_napr & 1;
    const uint8_t S = E->f_kod_stanz;
    const uint8_t T = c.track;
    if (T == 0) return false;
    if (E->f_nom_per == 0 || X->f_nom_per == 0) {
        dataError("[Data_Gorl_Stanz] - не указан номер перегона ");
        return false;
    }
    uint16_t s, s2;
    approach(*E, (E->f_napr & 1) ^ 1, s, s2);
    const uint16_t sec = Konv_Put_Sekz(S, T);
    if (const TRec_Sekziya* t = section(sec)) {
        const std::string p = t->f_napr_sost == 1 ? "не" : "";
        // The track can be expected to clear when its departure signal is open or the train's head
        // has left it. Without such a sign a train or a route on it is refused instead of being
        // offered for waiting; shunting is asked about in either case.
        const bool mayWait = VichZvetLampSvetofor(sec, 0, D) == 1 || !HeadOn(sec);
        const std::string after = "\r\nПринять состав напроход после его освобождения?";
        if (t->f_sost == SectionState::Occupied) {
            if (t->f_manevr) {
                if (!ask(Put_Str(T, "*-й") + " занят маневровым" + "\r\n" + kAfterFree)) return false;
            } else if (t->f_napr_sost == D && mayWait) {
                if (!ask(Put_Str(T, "*-й") + " занят " + p + "четным" + after)) return false;
            } else {
                refuse(Put_Str(T, "*-й") + " занят " + p + "четным");
                return false;
            }
        } else if (t->f_sost == SectionState::Locked) {
            if (!mayWait) {
                refuse(Put_Str(T, "*-й") + " под маршрутом");
                return false;
            }
            if (!ask(Put_Str(T, "*-й") + " под маршрутом" + after)) return false;
        }
    }
    if (!haulAllows(rec(x)->f_nom_per, D, true, false)) return false;
    if (Var_Dannyh == 1 && rec(x)->f_nom_per == 12 && !branchAllows(true, true, true)) return false;
    // Both ends or neither: a nested tick may have given one of them a task meanwhile.
    E = rec(e);
    X = rec(x);
    if (E->f_vid != Kody_Vid_Zadan::None || X->f_vid != Kody_Vid_Zadan::None) {
        busy(E->f_vid != Kody_Vid_Zadan::None ? *E : *X);
        return false;
    }
    // The exit gets the fixed countdown 5, the value at which VypZadanDSP_Podhod asks for the haul
    // without a delay, while the entry's depends on how near the train is.
    store(*E, Kody_Vid_Zadan::Route, T, D, receptionCountdown(*E, s, s2), false);
    store(*X, Kody_Vid_Zadan::Route, T, D, 5, false);
    Soobsh_Selektor("Задание принято", 0, 0, 0);
    return true;
}

// Stores the setting out of a train onto a track through throat r in direction d. It follows the
// reception closely but looks only at Route tasks of the other throat, and those running against d
// conflict: with d = 1 an even train due on the track refuses it.
bool Vsp_Zadan_DSP_vist(long r, uint8_t d, const TaskDialogChoice& c) {
    TRec_Zadan_DSP* R0 = rec(r);
    if (!R0) return false;
    if (R0->f_vid != Kody_Vid_Zadan::None) {
        busy(*R0);
        return false;
    }
    const uint8_t T = c.track;
    if (T == 0) return false;
    const uint8_t S = R0->f_kod_stanz;
    for (int32_t i = 0; i < Zadan_DSP.Count(); ++i) {
        const TRec_Zadan_DSP& j = Zadan_DSP.GetItem(i);
        if (j.f_kod_stanz != S || (j.f_napr & 1) == (R0->f_napr & 1)) continue;
        if (j.f_vid != Kody_Vid_Zadan::Route || j.f_put != T) continue;
        if (d == 1 && j.f_napr_poezd == 0) {
            refuse("На данный путь уже есть задание на прием четного.");
            return false;
        }
        if (d == 0 && j.f_napr_poezd == 1) {
            refuse("На данный путь уже есть задание на прием нечетного.");
            return false;
        }
    }
    if (!trackTaken(T, Konv_Put_Sekz(S, T), d, "Выставить состав после его освобождения?")) return false;
    TRec_Zadan_DSP& z = *rec(r);
    if (z.f_vid != Kody_Vid_Zadan::None) {
        busy(z);
        return false;
    }
    store(z, Kody_Vid_Zadan::SetOut, T, d);
    Soobsh_Selektor("Задание принято", 0, 0, 0);
    return true;
}

bool Vsp_Zadan_DSP_pricepka_loka(const TaskDialogChoice& c) {
    const uint8_t S = c.station, T = c.track;
    if (T == 0) return false;
    const uint16_t sec = Konv_Put_Sekz(S, T);
    // Find_index_sekz with 1 looks for a train without a locomotive, the same use as in
    // trackAllowsDeparture. The order needs that train, exactly one free locomotive, and a
    // destination other than this station, where the train must have been formed.
    const int32_t i = state(sec) == 1 ? Poezd.Find_index_sekz(sec, 1) : -1;
    if (i >= 0) {
        const int32_t locos = Poezd.Find_svob_lok(S, 0, 0);
        if (locos <= 0) {
            refuse("На станции нет свободного поездного локомотива.");
            return false;
        }
        if (locos >= 2) {
            platform::showBox("Ошибка", "На станции 2 свободных поездных локомотива.\n\rПока нет возможности "
                                        "выбрать локомотив для прицепки.", platform::BoxIcon::Error);
            return false;
        }
        const TRec_Poezd& p = Poezd.GetItem(i);
        if (p.f_st_form != 0 && p.f_st_nazn != 0 && p.f_st_form == S && p.f_st_nazn != S) {
            const long r = throatOf(S, VichNaprDvij(p.f_st_form, p.f_st_nazn), p.f_st_nazn);
            if (r < 0) {
                dataError("[Data_Gorl_Stanz] - ошибка поиска данных для станции " + std::to_string(S));
                return false;
            }
            if (!ProvZadanDSP(r, 0)) return false;
            TRec_Zadan_DSP& z = *rec(r);
            if (z.f_vid != Kody_Vid_Zadan::None) {
                busy(z);
                return false;
            }
            store(z, Kody_Vid_Zadan::Attach, T, 0);
            Soobsh_Selektor("Задание принято", 0, 0, 0);
            return true;
        }
    }
    refuse(ZaglavBukva(Put_Str(T, "на *-м")) + " нет сформированного состава без локомотива.");
    return false;
}

bool ProvPeresech(long r, const char* side, const TaskDialogChoice& c) {
    const TRec_Zadan_DSP* z = rec(r);
    if (!z || z->f_vid != Kody_Vid_Zadan::Route) return true;
    // Bits 0 and 1 of f_napr give the order of the two tracks in the query: with f_napr 2 the bits
    // differ and the other task's track comes first, with 3 the new track does. An answer of 0
    // means that the two routes cannot run together.
    const bool differ = (z->f_napr & 1) != ((z->f_napr >> 1) & 1);
    const uint8_t a = differ ? z->f_put : c.track, b = differ ? c.track : z->f_put;
    if (VichSosedPut(c.station, z->f_napr & 1, a, b, 0) == 0) {
        refuse(std::string("Выполняется задание на(с) ") + side + ".");
        return false;
    }
    return true;
}

// Sends a dialog choice to the right records. The numbers passed on are indices into Zadan_DSP for
// variant 1, so they hold only while the records keep that order; other variants do nothing here.
// The lambdas drop the results, because a refusal is spoken by the called function.
void ButtonOkClick(const TaskDialogChoice& c) {
    if (Var_Dannyh != 1) return;
    const uint8_t T = c.track;
    if (T == 0) return;  // no track chosen: nothing to give
    using C = TaskChoice;
    const C ch = c.choice;
    auto departure = [&](uint8_t d, uint8_t dst) { Vsp_Zadan_DSP_otpr(c.station, d, dst, 0, 0, &c); };
    auto reception = [&](long r) { Vsp_Zadan_DSP_priem(r, c); };
    auto passage = [&](long e, long x) { Vsp_Zadan_DSP_proh(e, x, c); };
    if (ch == C::Other && c.combo_item == 1) {
        switch (c.station) {
            case 41: case 46: case 48: case 50: case 52: case 86: Vsp_Zadan_DSP_pricepka_loka(c); break;
            default: break;
        }
        return;
    }
    switch (c.station) {
        case 41:
            if (ch == C::ReceiveEven) reception(12);
            else if (ch == C::DepartEven || ch == C::ReceiveOdd) {
                // Two hauls meet on this side, so the other branch's task is checked for a
                // crossing first: side 1 receives through 10 and checks 11. In a departure 85 or
                // 42 only serves throatOf in choosing the branch.
                const bool port = c.side == 1;
                if (!ProvPeresech(port ? 11 : 10, port ? "север(а)" : "речпорт(а)", c)) return;
                if (ch == C::DepartEven) departure(0, port ? 85 : 42);
                else reception(port ? 10 : 11);
            } else if (ch == C::Other) {
                const TRec_Sekziya* s = section(317);
                const TRec_Poezd* p = s && s->f_sost == SectionState::Occupied && s->f_napr_sost == 0 ? headTrain(317) : nullptr;
                if (p && p->f_st_nazn > 84 && T > 109)
                    refuse(ZaglavBukva(Put_Str(T, "с *-го")) + " невозможно будет отправить состав на речпорт.");
                else
                    Vsp_Zadan_DSP_vist(12, 0, c);
            }
            break;
        case 46:
            if (ch == C::DepartOdd) departure(1, 0);
            else if (ch == C::ReceiveEven) reception(9);
            else if (ch == C::Other) refuse("Составы формируются только на п/о пути.");
            else {
                // As at 41, the branch not used is checked: side 1 works through 7 and checks 8.
                // Record 9 is the other end, so an even pass enters by 9 and leaves by the branch,
                // and an odd one the other way round.
                const bool side1 = c.side == 1;
                if (!ProvPeresech(side1 ? 8 : 7, side1 ? "Ноябрьск(а)" : "Нижневартовск(а)", c)) return;
                const long branch = side1 ? 7 : 8;
                if (ch == C::DepartEven) departure(0, side1 ? 47 : 53);
                else if (ch == C::ReceiveOdd) reception(branch);
                else if (ch == C::PassEven) passage(9, branch);
                else if (ch == C::PassOdd) passage(branch, 9);
            }
            break;
        case 48:
        case 50: {
            const long odd = c.station == 48 ? 5 : 3, even = c.station == 48 ? 6 : 4;
            switch (ch) {
                case C::DepartEven: departure(0, 0); break;
                case C::ReceiveOdd: reception(odd); break;
                case C::DepartOdd: departure(1, 0); break;
                case C::ReceiveEven: reception(even); break;
                case C::PassEven: passage(even, odd); break;
                case C::PassOdd: passage(odd, even); break;
                default:
                    if (c.station == 50) refuse("Составы формируются только на п/о пути.");
                    break;
            }
            break;
        }
        case 52:
            if (ch == C::DepartOdd) {
                if (T > 100) {
                    if (state(1) == 1 && !ask("I-й путь занят\r\nОтправить состав после его освобождения?")) return;
                    if (state(1) == 2 && !ask("I-й путь под маршрутом\r\nОтправить состав после его освобождения?"))
                        return;
                    if (rec(1) && rec(1)->f_vid != Kody_Vid_Zadan::None) {
                        busy(*rec(1));
                        return;
                    }
                }
                departure(1, 0);
            } else if (ch == C::ReceiveEven) {
                if (T == 1) refuse("На I-й путь принимать нельзя.");
                else if (T > 100 && !isFree(1)) refuse("I-й путь занят.");
                else if (T > 100 && rec(1) && rec(1)->f_vid != Kody_Vid_Zadan::None) busy(*rec(1));
                else if (T < 100 && rec(1) && rec(1)->f_vid == Kody_Vid_Zadan::None && VichSekzPoezdaNaPuti(15, 1) != 0 &&
                         VichSvobPut(52, 1, 0, 1, 0, 2) == 1)
                    refuse("Нужно сначала выставить состав в южный парк.");
                else reception(2);
            } else if (ch == C::Other) {
                const TRec_Sekziya* s19 = section(19);
                const TRec_Poezd* p19 = s19 && s19->f_sost == SectionState::Occupied && s19->f_napr_sost == 1 ? headTrain(19) : nullptr;
                if (p19) {
                    if (T > 99) {
                        Vsp_Zadan_DSP_vist(0, 1, c);
                    } else {
                        std::string t;
                        TextZadanPoezda(*p19, 3, t);
                        refuse("Невозможно " + t + " из северного парка в южный.");
                    }
                } else if (T == 1) {
                    refuse("На I-й путь выставлять нельзя.");
                } else if (T < 101) {
                    // A reception through record 2 blocks the set-out in two cases: an even train
                    // is due on the same track, or the reception goes to a track above 100,
                    // whichever track is asked for here.
                    const TRec_Zadan_DSP* z2 = rec(2);
                    if (z2 && z2->f_vid == Kody_Vid_Zadan::Route && z2->f_put == T && z2->f_napr_poezd == 0)
                        refuse("На данный путь уже есть задание на прием четного.");
                    else if (z2 && z2->f_vid == Kody_Vid_Zadan::Route && z2->f_put > 100) busy(*z2);
                    else Vsp_Zadan_DSP_vist(1, 1, c);
                } else {
                    const TRec_Sekziya* s15 = section(15);
                    const TRec_Poezd* p15 = s15 && s15->f_sost == SectionState::Occupied && s15->f_napr_sost == 1 ? headTrain(15) : nullptr;
                    if (p15) {
                        std::string t;
                        TextZadanPoezda(*p15, 3, t);
                        refuse("Невозможно " + t + " в северный парк.");
                    } else {
                        refuse("Невозможно выставить состав в северный парк.");
                    }
                }
            }
            break;
        case 85:
            if (T != 1) {
                refuse("Прием и отправление возможно только с I-й пути,\r\nт.к. остальные пути заняты вагонами.");
                return;
            }
            switch (ch) {
                case C::DepartEven: departure(0, 0); break;
                case C::ReceiveOdd: reception(14); break;
                case C::DepartOdd: departure(1, 0); break;
                case C::ReceiveEven: reception(13); break;
                case C::PassEven: passage(13, 14); break;
                case C::PassOdd: passage(14, 13); break;
                default: break;
            }
            break;
        case 86:
            if (ch == C::ReceiveEven) {
                if (T != 3) refuse("Прием возможен только на 3-й путь.");
                else reception(15);
            } else if (ch == C::DepartOdd) {
                departure(1, 0);
            } else if (ch == C::Other) {
                refuse("Составы формируются только на п/о пути.");
            }
            break;
        default: break;
    }
}

// Mode 0 asks before an order is given and speaks the refusal; mode 1 is the execution step,
// silent while it waits, and returns true only once the countdown has run out. Both look at all
// records that share the station and f_napr, so two throats of one side do not work at the same
// time.
bool ProvZadanDSP(long r, uint8_t mode) {
    const TRec_Zadan_DSP* R0 = rec(r);
    if (!R0) return false;
    if (mode == 1 && R0->f_metka != Sek_Des) return false;
    // A task its execution refused waits for the trainee's cancel.
    if (mode == 1 && R0->f_vrem == TaskSuspended) return false;
    const uint8_t S = R0->f_kod_stanz, direction = R0->f_napr;
    for (int32_t i = 0; i < Zadan_DSP.Count(); ++i) {
        TRec_Zadan_DSP& j = Zadan_DSP.GetItem(i);
        if (j.f_kod_stanz != S || j.f_napr != direction) continue;
        if (i != r && j.f_vid != Kody_Vid_Zadan::None) {
            if (mode == 0) busy(j);
            return false;
        }
        const TRec_Peregon* p = haul(j.f_nom_per);
        if (!p) {
            dataError("[Data_Gorl_Stanz] - не указан номер перегона ");
            return false;
        }
        const bool odd = (j.f_napr & 1) == 1;
        const uint16_t d = odd ? VichSledSekz(p->f_sekz_perv, 0) : VichSledSekz(p->f_sekz_posl, 1);
        if (isFree(d) && p->f_napr == (odd ? 0 : 1)) {
            // With the haul set towards the station, the three sections nearest to it are
            // searched: from 100 they are 100, 101 and 102, from the other end 110, 109 and 108.
            // The f_nom_per test keeps a short haul from reaching foreign sections. A train found
            // there counts only in mode 0.
            for (int k = 0; k < 3; ++k) {
                const int32_t s = odd ? int32_t(p->f_sekz_perv) + k : int32_t(p->f_sekz_posl) - k;
                if (s <= 0 || s >= Sekziya.Count()) continue;
                const TRec_Sekziya* x = section(uint16_t(s));
                if (x && x->f_nom_per == j.f_nom_per && x->f_sost != SectionState::Free && mode == 0) {
                    refuse(odd ? "На подходе четный." : "На подходе нечетный.");
                    return false;
                }
            }
        }
        if (mode == 1) {
            if (!isFree(d)) return false;
            // The section next to the task's track must be free on this side as well. Then one
            // step is counted per call, so 5 gives five calls of false and true on the sixth.
            if (j.f_put != 0 && !isFree(VichSledSekz(Konv_Put_Sekz(S, j.f_put), j.f_napr & 1))) return false;
            if (j.f_vrem > 0) {
                --j.f_vrem;
                return false;
            }
        }
    }
    return true;
}

namespace {

// A group position found necessary during the checks. It is applied only when the whole route is
// opened, so a check that fails later leaves the groups untouched; -1 means no move.
struct GroupMove {
    int32_t group = -1;
    uint8_t pos = 0;
};

bool groupIndex(int32_t g) { return g >= 0 && g < int32_t(Pol_Gr_Str.size()); }

// A paired group out of position needs the other section of its pair free.
bool pairReady(const TRec_Data_Spar_Gr_Str& P, bool first, uint8_t S, uint8_t b, uint8_t T, GroupMove& m) {
    // VichSosedPut gives the position the other group must have beside T; the argument order and
    // the mode follow from which group of the pair is used. A different position is only noted in
    // m, and the section of that group must then be free.
    const int32_t g = first ? P.f_gr2 : P.f_gr1;
    if (!groupIndex(g)) return true;
    const uint8_t need = first ? VichSosedPut(S, b, T, Pol_Gr_Str[g], 1) : VichSosedPut(S, b, Pol_Gr_Str[g], T, 2);
    if (Pol_Gr_Str[g] == need) return true;
    if (!isFree(first ? P.f_sekz2 : P.f_sekz1)) return false;
    m.group = g;
    m.pos = need;
    return true;
}

void resetFlags(uint16_t s) {
    const TRec_Sekziya* x = section(s);
    if (!x) return;
    // A reference of 200 and above names a group: 203 zeroes the position of group 3.
    for (const SectionDirection& n : x->f_po_napr)
        if (n.f_str >= 200 && groupIndex(n.f_str - 200)) Pol_Gr_Str[n.f_str - 200] = 0;
}

}  // namespace

// Opens an arrival route onto the task's track over sB, the optional sA and the track section,
// with signal L. Until every condition holds it changes nothing but the countdown, or suspends the
// task; false means that no route was opened. Passing 0 for sA or H2, or 255 for g, leaves that
// part out.
bool VypZadanDSP_Marsh(long r, uint16_t sA, uint16_t sB, uint16_t L, uint8_t H2, uint8_t n, uint8_t g) {
    TRec_Zadan_DSP* R0 = rec(r);
    if (!R0 || R0->f_vrem == TaskSuspended || R0->f_metka != Sek_Des) return false;
    const uint8_t S = R0->f_kod_stanz, b = R0->f_napr & 1, a = b ^ 1, T = R0->f_put;
    const uint16_t ts = T ? Konv_Put_Sekz(S, T) : 0;
    GroupMove m;
    if (sA > 0)
        for (const TRec_Data_Spar_Gr_Str& P : Spar_Gr_Str) {
            if (P.f_kod_stanz != S || P.f_napr != b || (P.f_sekz1 != sA && P.f_sekz2 != sA)) continue;
            if (!pairReady(P, P.f_sekz1 == sA, S, b, T, m)) return false;
        }
    if (const TRec_Peregon* h2 = haul(H2); h2 && h2->f_napr == b) return false;
    if (L < Lamp.Count() && Lamp.GetItem(L) && Lamp.GetItem(L)->f_zvet > 0) return false;
    if (!isFree(sB) || (sA > 0 && !isFree(sA)) || ts == 0 || !isFree(ts)) return false;
    const TRec_Poezd* train = nullptr;
    uint16_t s = sB;
    // Looks up to n sections out from sB for one occupied by an arriving train; without one the
    // task waits, so a route ordered early stays closed until the train is near. train stays null
    // if that section holds no head, and the destination tests are then skipped.
    for (int k = 0; k < n; ++k) {
        s = VichSledSekz(s, b);
        if (s == 0) return false;
        const TRec_Sekziya* x = section(s);
        if (x && x->f_sost == SectionState::Occupied && x->f_napr_sost == a) {
            train = headTrain(s);
            break;
        }
        if (k + 1 == n) return false;
    }
    if (n == 0) return false;
    // The countdown stands behind the tests above, so it runs only while the way is clear and a
    // train is coming.
    if (R0->f_vrem > 0) {
        --R0->f_vrem;
        return false;
    }
    if (Var_Dannyh == 1 && b == 1 && train) {
        const uint8_t dst = train->f_st_nazn;
        std::string t;
        uint8_t speaker = 46;
        auto routeOn = [&](long k) {
            const TRec_Zadan_DSP* z = rec(k);
            return z && z->f_vid == Kody_Vid_Zadan::Route && z->f_put == T && z->f_napr_poezd == 0;
        };
        // routeOn asks whether record 7 or 8 holds an even departure from the same track, as a
        // pass leaves it. The destination must then suit that branch: with record 7 a train for 61
        // is refused. With neither task, the track alone is judged.
        if (sB == 193) {
            if (routeOn(7)) {
                if (dst > 52) t = N(*train) + "-й должен следовать на север.";
            } else if (routeOn(8)) {
                if (dst <= 52) t = N(*train) + "-й должен следовать в сторону Нижневартовска.";
            } else if (dst > 52 && (T == 2 || T == 4 || T == 6 || T == 8)) {
                t = N(*train) + "-й " + Put_Str(T, "с *-го") + " на север не отправить.";
            }
        } else if (sB == 310 && (dst == 85 || dst == 86) && T > 109) {
            t = Put_Str(T, "с *-го") + " невозможно будет отправить состав на речпорт.";
            speaker = 41;
        }
        if (!t.empty()) {
            R0->f_vrem = TaskSuspended;  // before it is spoken: a nested tick does not repeat it
            Soobsh_Selektor(t, speaker, 0, 2);
            return false;
        }
    }
    if (m.group >= 0) Pol_Gr_Str[m.group] = m.pos;
    // The flags are cleared before g is set, because g may be among the groups they name. The
    // signal is lit after the sections are locked, so it does not open over a way that is not yet
    // held.
    if (sA > 0) resetFlags(sA);
    if (g < 255 && groupIndex(g)) Pol_Gr_Str[g] = T;
    UstSekz(sB, SectionRequest::Lock, a, 0, 1);
    if (sA > 0) UstSekz(sA, SectionRequest::Lock, a, 0, 0);
    UstSekz(ts, SectionRequest::Lock, a, 0, 0);
    UstZvetLamp(L, 3);
    clearTask(*R0);
    listChanged();
    return true;
}

// Opens a departure route from the task's track onto the haul of record r. f_vrem is the stage:
// from 6 up it counts the delay, at 5 the haul is asked for, from 4 to 1 it counts again once the
// haul faces b, and at 0 the route is set.
bool VypZadanDSP_Podhod(long r) {
    TRec_Zadan_DSP* R0 = rec(r);
    if (!R0 || R0->f_vrem == TaskSuspended) return false;
    TRec_Peregon* H = haul(R0->f_nom_per);
    if (!H) {
        dataError("Data_Gorl_Stanz не указан номер перегона.");
        return false;
    }
    if (R0->f_metka != Sek_Des) return false;
    const uint8_t S = R0->f_kod_stanz, b = R0->f_napr & 1, a = b ^ 1, T = R0->f_put;
    const TRec_Stanz* st = VichStanz(S);
    if (!st || T == 0) return false;
    const uint16_t ts = Konv_Put_Sekz(S, T);
    const TRec_Sekziya* tx = section(ts);
    if (!tx) return false;
    if (st->f_upr) {
        // Where f_upr is set the train must be ready too. On an occupied track it must be a
        // numbered train facing b with no standing time left to keep, unless its f_dokl_tip is 7;
        // a locked track must be locked in direction b.
        if (tx->f_sost == SectionState::Free) return false;
        if (tx->f_sost == SectionState::Occupied) {
            const TRec_Poezd* p = headTrain(ts);
            if (tx->f_manevr || tx->f_napr_sost != b || !p || p->f_nomer == 0) return false;
            if (p->f_treb_stoyanka > 0 && p->f_dokl_tip != 7) return false;
        } else if (tx->f_sost == SectionState::Locked && tx->f_napr_sost != b) {
            return false;
        }
        const TRec_Poezd* train = nullptr;
        uint16_t s = ts;
        for (int k = 0; k < 10 && s != 0 && !train; ++k) {
            train = headTrain(s);
            if (!train) s = VichSledSekz(s, a);
        }
        if (!train) {
            InternalError("Ошибка поиска секции поезда на подходе к ст.(р-зду) " + NazvStanzPadezh(S, 0),
                        ReportForm::Dialog);
            return false;
        }
        if (train->f_st_nazn == S) {
            const std::string t = N(*train) + "-й прибывает на конечную станцию.";
            R0->f_vrem = TaskSuspended;
            Soobsh_Selektor(t, 0, 0, 2);
            return false;
        }
        if (train->f_nomer == 0) return false;
        // A train that has not stood yet waits when it has a stop to make: a freight train with a
        // minimum stop here, a passenger or suburban one with more than 5 minutes in the
        // timetable.
        if (train->f_vid == Kody_Vid_Poezd::Freight && train->f_stoyanka == 0 && st->f_min_stoyan_gruz > 0) return false;
        if ((train->f_vid == Kody_Vid_Poezd::Pass || train->f_vid == Kody_Vid_Poezd::Suburban) && train->f_stoyanka == 0 &&
            VichVremStoyanki(S, train->f_vid, train->f_nomer, 0) > 5)
            return false;
    }
    GroupMove m;
    uint16_t start = 0;
    bool paired = false;
    for (const TRec_Data_Spar_Gr_Str& P : Spar_Gr_Str) {
        if (P.f_kod_stanz != S || P.f_napr != b) continue;
        paired = true;
        const bool first = R0->f_nom_per == P.f_per1;
        start = first ? P.f_sekz1 : P.f_sekz2;
        if (!pairReady(P, first, S, b, T, m)) return false;
    }
    if (!paired) start = VichSledSekz(ts, b);
    int32_t k = -1;
    if (const TRec_Sekziya* x = section(start)) {
        // 100 to 199 names a group, 105 being group 5. Without one, start is dropped and eb is the
        // only section locked between the track and the haul.
        const uint16_t ref = x->f_po_napr[a].f_str;
        if (ref >= 100 && ref <= 199) k = ref - 100;
    }
    if (k < 0) start = 0;
    const uint16_t e1 = b == 1 ? H->f_sekz_perv : H->f_sekz_posl;
    const uint16_t e2 = H->f_lamp_perv != H->f_lamp_posl ? (b == 1 ? e1 + 1 : e1 - 1) : 0;
    const uint16_t eb = VichSledSekz(e1, a);
    const uint16_t sl = InMainList(S) ? (b == 0 ? st->f_lamp_sogl1 : st->f_lamp_sogl2) : 0;
    // A haul still set against b must be empty before it can be turned. In either case its first
    // section must be free, and the second too when the haul has more than one section lamp.
    if (H->f_napr == a && !ProvSvobPer(R0->f_nom_per, HaulCheck::AllFree)) return false;
    if (!isFree(e1) || (e2 && !isFree(e2)) || !isFree(eb) || (start && !isFree(start))) return false;

    const TRec_Lamp* lamp = sl && sl < Lamp.Count() ? Lamp.GetItem(sl) : nullptr;
    // Until lamp sl shows 2 the departure waits and the station asks for permission. f_taimer 0
    // draws a delay of 30 + R(61), which falls to 1; then the request is spoken and the timer goes
    // back to 0 for the next round.
    if (lamp && lamp->f_zvet != 2) {
        if (R0->f_taimer == 0) {
            R0->f_taimer = static_cast<uint8_t>(30 + R(61));
        } else if (R0->f_taimer > 1) {
            if (--R0->f_taimer == 1) {
                const std::string verb = R(2) == 0 ? "жду" : "дайте";
                const uint8_t idx = VichIndStanz(S);
                const std::string side = idx == 1 || idx == Stanz.Count() - 1 ? "" : b == 0 ? " четного" : " нечетного";
                // f_taimer stays 1 while the request is on screen: a nested tick does not ask again.
                if (R(2) == 0)
                    Soobsh_Selektor(verb + " разрешение на отправление" + side + " " + NazvStanzPadezh(S, 2), S, 0, 1);
                else
                    Soobsh_Selektor(", " + verb + " разрешение на отправление" + side + ".", uint8_t(100 + S), 0, 1);
                R0 = rec(r);
                R0->f_taimer = 0;
            }
        }
        H = haul(R0->f_nom_per);
        // While the lamp is not at 2, a turn of the haul towards b is withdrawn, and a task that
        // had come to 5 or below goes back to the delay, so that the haul is asked for anew later.
        if (H->f_napr_zad == b) {
            H->f_napr_zad = 2;
            H->f_vrem_smen = H->f_metka_smen = 0;
        }
        if (R0->f_vrem < 6) {
            R0->f_vrem = static_cast<uint8_t>(5 + R(16));
            H->f_zanyat = 0;
        }
        return false;
    }
    // A timer above 0 means that the lamp changed during the wait, so the delay starts afresh.
    if (R0->f_taimer > 0) R0->f_vrem = static_cast<uint8_t>(5 + R(16));
    R0->f_taimer = 0;
    if (R0->f_vrem >= 6) {
        --R0->f_vrem;
        return false;
    }
    if (R0->f_vrem == 5) {
        // A refusal draws the delay anew, and the request comes again when it is back at 5.
        R0->f_vrem = Zad_Perev_Blokir(R0->f_nom_per, b, HaulOp::Take) ? 4 : static_cast<uint8_t>(5 + R(16));
        return false;
    }
    if (H->f_napr != b) return false;
    if (R0->f_vrem > 0) {
        --R0->f_vrem;
        return false;
    }
    if (m.group >= 0) Pol_Gr_Str[m.group] = m.pos;
    // As in VypZadanDSP_Marsh, the flags are cleared before the group is set. With or without
    // start, one section of the route gets the final 1: start itself, or eb when the route begins
    // there.
    if (start) {
        resetFlags(start);
        if (groupIndex(k)) Pol_Gr_Str[k] = T;
        UstSekz(start, SectionRequest::Lock, b, 0, 1);
        UstSekz(eb, SectionRequest::Lock, b, 0, 0);
    } else {
        UstSekz(eb, SectionRequest::Lock, b, 0, 1);
    }
    UstSekz(e1, SectionRequest::Lock, b, 0, 0);
    UstZvetLamp(NomLampSvetofor(ts, 0, b), 3);
    clearTask(*R0);
    // The permission is used up with this train, so the next one needs the lamp at 2 again; the
    // haul taken at stage 5 is released.
    if (sl) UstZvetLamp(sl, 0);
    Zad_Perev_Blokir(R0->f_nom_per, b, HaulOp::Release);
    listChanged();
    return true;
}

}  // namespace dnc
