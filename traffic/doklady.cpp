/*
 * Counts down and delivers the spoken reports and questions about trains to the dispatcher. For a
 * train in the current phase, Doklad_DSP either advances its countdown or checks its waiting
 * state, and may then arm the next request as its stop nears the end. f_dokl_tip holds the state
 * and f_dokl_sek the countdown that links these steps. A box can run nested ticks that remove
 * trains, so state is written before it opens and the train is looked up again before further use.
 * Doklad_Mash does the same for drivers' work reports.
 */
#include "traffic/doklady.h"

#include <cmath>
#include <string>

#include "core/settings.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/layout.h"
#include "core/text.h"
#include "core/topology.h"
#include "platform/system.h"
#include "traffic/dispatch_checks.h"
#include "traffic/movement.h"
#include "traffic/nomer.h"
#include "traffic/plan_form.h"
#include "core/poezd.h"
#include "traffic/selektor.h"
#include "traffic/speed_model.h"
#include "traffic/task_engine.h"
#include "traffic/train_texts.h"
#include "core/zadan_dsp.h"

namespace dnc {

using platform::R;
namespace D = Kody_Dokl;

namespace {

constexpr const char* CR = "\r";

bool served(const TRec_Poezd& p) {
    return (p.f_vid >= Kody_Vid_Poezd::Freight && p.f_vid <= Kody_Vid_Poezd::LightEngine) || p.f_vid == Kody_Vid_Poezd::Maintenance;
}

// The train's place in the list now, or -1 when a nested tick took it away.
int32_t indexOf(const TRec_Poezd* p) {
    for (int32_t i = 0; i < Poezd.Count(); ++i)
        if (Poezd.RecordList::GetItem(i) == p) return i;
    return -1;
}

std::string N(const TRec_Poezd& p) { return std::to_string(p.f_nomer); }
std::string Nazv(int32_t code, int32_t grammaticalCase) { return NazvStanzPadezh(code, grammaticalCase); }

uint8_t aspect(const TRec_Poezd& p) {
    // A negative answer becomes 0 before the cast; otherwise -1 would turn into 255 and pass for
    // an open signal in the tests for aspect above 0.
    return static_cast<uint8_t>(std::max<int32_t>(0, VichSvetoforVperedi(p, p.f_sek_gol)));
}

uint8_t routeTask(const TRec_Poezd& p, uint8_t S, uint8_t T) {
    return Zadan_DSP.Est(S, Kody_Vid_Zadan::Route, T, p.f_napr);
}

std::string inMinute(uint8_t min) { return min == 0 ? " в ровно." : " в " + std::to_string(min) + " мин."; }

std::string role(const TRec_Poezd& p) {
    if (p.f_vid == Kody_Vid_Poezd::LightEngine) return "машинист локомотива";
    if (p.f_vid != Kody_Vid_Poezd::Maintenance) return "";
    if (p.f_kateg == Kody_Kateg_Poezd::MotorTrolley) return p.f_tip_lok1 == 200 ? "водитель дрезины" : "машинист мотовоза";
    return "руководитель работ хозяйственного поезда";
}

// Builds the request text and sets the speaker. At a station with f_upr = 0 the crew itself calls
// by radio; elsewhere the station speaks, under code 100 + S. Small trains are described without
// weight and length.
std::string numberQuestion(const TRec_Poezd& p, uint8_t S, uint8_t T, const TRec_Stanz& st, uint8_t& speaker) {
    const bool small = p.f_vid == Kody_Vid_Poezd::LightEngine || p.f_vid == Kody_Vid_Poezd::Maintenance;
    if (st.f_upr == 0) {
        speaker = Kody_Selektor::Radio;
        return "Диспетчер! Я, " + role(p) + ", нахожусь " + Put_Str(T, "на *-м") + " " + Nazv(S, 2) +
               ". Готов отправиться обратно " + Nazv(p.f_st_nazn, 4) + "." + CR + CR + "Присвойте номер.";
    }
    speaker = static_cast<uint8_t>(100 + S);
    std::string task;
    TextZadanPoezda(p, 1, task);
    const std::string head = ", " + Put_Str(T, "по *-му") + " " + task;
    if (small) return head + " " + Nazv(p.f_st_nazn, 4) + "." + CR + CR + "Присвойте номер.";
    // The weight is rounded to whole hundreds, so 3460 is spoken as 3500; the length is given in
    // units of 140, so 7980 becomes 57.
    const long W = std::lround(std::nearbyint(p.f_ves / 100.0)) * 100;
    const long U = std::lround(std::nearbyint(p.f_dlina / 140.0));
    return head + (p.f_st_nazn < 100 ? " " + Nazv(p.f_st_nazn, 3) : std::string()) + "." + CR + "Вес " +
           std::to_string(W) + ", условных " + std::to_string(U) + "." + CR + CR + "Присвойте номер.";
}

void internalError(TRec_Poezd& p, const std::string& text) {
    // Cleared first, so the report does not fail again every second.
    p.f_dokl_tip = D::None;
    p.f_dokl_sek = 0;
    InternalError(text);
}

// Tells Doklad_DSP how to go on: Train moves to the next train without arming, EndPass leaves the
// whole pass, and StepC lets arm look at this train. A step that may have opened a box must answer
// EndPass, as list positions may have shifted.
enum class Next { Train, EndPass, StepC };

// The number request; the train is found again after the dialog.
Next numberRequest(TRec_Poezd* p, uint8_t S, uint8_t T) {
    const bool port = Var_Dannyh == 1 && (S == 85 || S == 86);
    TRec_Stanz* st = S ? VichStanz(S) : nullptr;
    if (!st || (!InMainList(S) && !port)) {
        internalError(*p, "п/п Doklad_DSP - запрос номера поезда, который не находится на п/о пути. ");
        return Next::EndPass;
    }
    TForm_Nomer d;
    d.CopyData(p->f_vid, p->f_kateg, p->f_st_form, p->f_st_nazn);
    uint8_t speaker = 0;
    const std::string text = numberQuestion(*p, S, T, *st, speaker);
    // Asked again later unless a number comes: armed before the dialog opens.
    const bool small = p->f_vid == Kody_Vid_Poezd::LightEngine || p->f_vid == Kody_Vid_Poezd::Maintenance;
    // Even 180 + 60 = 240 fits the one-byte countdown; a base much larger would wrap.
    p->f_dokl_sek = static_cast<uint8_t>((small ? 120 : 180) + R(60));
    const uint8_t ok = Soobsh_Selektor(text, speaker, 3, 1, &d);
    if (indexOf(p) < 0) return Next::EndPass;
    if (ok == 1 && d.f_nomer > 0) {
        p->f_nomer = static_cast<uint16_t>(d.f_nomer);
        p->f_nomer_str = FormNomerStr(p->f_nomer, p->f_osob);
        if (p->f_treb_stoyanka == 0) {
            // The timetable minutes run from now, so the time already stood is added: 10 minutes
            // after 240 seconds make 840. A required stop that is already set is kept.
            const int64_t t = int64_t(std::max(0, VichVremStoyanki(S, p->f_vid, p->f_nomer, 0))) * 60 + p->f_stoyanka;
            p->f_treb_stoyanka = static_cast<uint16_t>(std::min<int64_t>(t, 65534));
        }
        p->f_dokl_tip = D::None;
        p->f_dokl_sek = 0;
        RisPoezdNaGID(*p, aspect(*p), 1);
    }
    d.FormClose();
    // Trains before this one may have gone while the dialog was open: the rest wait a second.
    return Next::EndPass;
}

// Runs when the countdown of a readiness state ends. An open signal or an existing route task
// makes the question needless; otherwise it is asked if a departure task can be set and no other
// train should go first. If not, the train waits in AskAgain.
Next readiness(TRec_Poezd* p, uint8_t S, uint8_t T) {
    if (S == 0) {
        p->f_dokl_sek = static_cast<uint8_t>(60 + R(60));
        return Next::Train;
    }
    if (aspect(*p) > 0) {
        p->f_dokl_tip = D::None;
        return Next::Train;
    }
    if (routeTask(*p, S, T)) {
        p->f_dokl_tip = D::TaskSet;
        return Next::Train;
    }
    const uint8_t direction = p->f_napr, destination = p->f_st_nazn;
    const uint16_t section = p->f_sek_gol;
    const bool possible = Vsp_Zadan_DSP_otpr(S, direction, destination, 1, 0);
    const bool earlier = ProvOtprRanshe(S, section, direction);
    if (indexOf(p) < 0) return Next::EndPass;
    TRec_Stanz* st = VichStanz(S);
    const uint8_t type = p->f_dokl_tip;
    if (possible && earlier) {
        // A refused question is not repeated while departure stays possible: Refused is renewed
        // here. It becomes AskAgain below once a check finds the departure impossible, and the
        // question can then return.
        if (type != D::Ready && type != D::AskAgain) {
            p->f_dokl_tip = D::Refused;
            p->f_dokl_sek = static_cast<uint8_t>(60 + R(60));
            return Next::EndPass;
        }
        // The question comes again after this countdown unless it is answered: armed before it
        // opens, so a state saved meanwhile asks again once restored.
        p->f_dokl_sek = static_cast<uint8_t>(60 + R(60));
        // While the flag is set, countdowns of trains at this station stand still, so nested ticks
        // do not open a second question there. It is cleared before the test for a removed train,
        // so the station is released on that path too.
        if (st) st->f_dialog = 1;
        const std::string q = type == D::Ready
                                  ? ", " + N(*p) + "-й к отправлению готов." + CR + CR + "Отправить " + Put_Str(T, "с *-го") + "?"
                                  : ". \r\nОтправить " + N(*p) + "-й " + Put_Str(T, "с *-го") + "?";
        const bool yes = Soobsh_Selektor(q, static_cast<uint8_t>(100 + S), 2, 1) == 1;
        if (st) st->f_dialog = 0;
        if (indexOf(p) < 0) return Next::EndPass;
        if (!yes) {
            p->f_dokl_tip = D::Refused;
        } else if (Vsp_Zadan_DSP_otpr(S, direction, destination, 2, T)) {
            p->f_dokl_tip = D::TaskSet;
            p->f_dokl_sek = 0;
        } else {
            // The throat took another task meanwhile: asked again later.
            p->f_dokl_tip = D::AskAgain;
        }
        return Next::EndPass;
    }
    p->f_dokl_tip = D::AskAgain;
    p->f_dokl_sek = static_cast<uint8_t>(60 + R(60));
    // The plain announcement belongs to the first time, in state Ready. Later rounds in AskAgain
    // wait silently until the question can be put.
    if (type == D::Ready) {
        if (st) st->f_dialog = 1;
        Soobsh_Selektor(", " + N(*p) + "-й к отправлению готов.", static_cast<uint8_t>(100 + S), 0, 1);
        if (st) st->f_dialog = 0;
    }
    return Next::EndPass;
}

// Step A: the countdown of a pending report or question, and what it does when it runs out.
Next countdown(TRec_Poezd* p, uint8_t S, uint8_t T) {
    const TRec_Stanz* st = S ? VichStanz(S) : nullptr;
    if (st && st->f_dialog) return Next::Train;  // paused while that station's question is open
    // The last unit is not counted down but triggers the action: a value of 5 is lowered on four
    // passes and acts on the fifth.
    if (p->f_dokl_sek > 1) {
        --p->f_dokl_sek;
        return Next::StepC;
    }
    p->f_dokl_sek = 0;
    const uint8_t type = p->f_dokl_tip;
    if (type <= D::Passed) {
        const uint8_t code = p->f_dokl_st;
        std::string text;
        uint8_t speaker;
        if (type == D::Arrived) {
            text = ", " + N(*p) + "-й прибыл";
            speaker = static_cast<uint8_t>(100 + code);
        } else {
            text = N(*p) + (type == D::Departed ? "-й отправился " + Nazv(code, 5) : "-й проследовал " + Nazv(code, 6));
            speaker = code;
        }
        text += inMinute(p->f_dokl_min);
        // The fields are cleared before the box opens, so a nested tick cannot deliver the same
        // report again. With reports switched off in the settings the report is dropped at this
        // point and the train goes on to arm.
        p->f_dokl_min = p->f_dokl_tip = p->f_dokl_st = 0;
        if (!Nastr.CheckBox_Dokl) return Next::StepC;
        if (speaker >= 1) Soobsh_Selektor(text, speaker, 0, 1);
        return Next::EndPass;
    }
    if (type == D::WantsNumber) return numberRequest(p, S, T);
    return readiness(p, S, T);
}

// Step B for a train whose countdown is not running.
Next checkState(TRec_Poezd* p, uint8_t S, uint8_t T) {
    const uint8_t type = p->f_dokl_tip;
    if (type == D::TaskSet) {
        if (aspect(*p) > 0) {
            p->f_dokl_tip = D::None;
        } else if (!routeTask(*p, S, T)) {
            // The route task has gone without the signal opening, so the train returns to a timed
            // wait and does not stay in TaskSet.
            p->f_dokl_tip = D::Refused;
            p->f_dokl_sek = static_cast<uint8_t>(60 + R(60));
        }
        return Next::StepC;
    }
    const bool timed = type == D::Arrived || type == D::Departed || type == D::Passed || type == D::AskAgain ||
                       type == D::Refused;
    const TRec_Stanz* st = S ? VichStanz(S) : nullptr;
    // A timed state with an expired countdown has nothing left to move it on, so it is reported
    // and reset. WantsNumber and Ready are not covered by this test.
    if (timed && p->f_dokl_sek == 0 && st && !st->f_dialog) {
        internalError(*p, "п/п Doklad_DSP - доклад " + std::to_string(type) + " не сбросился у поезда №" + p->f_nomer_str);
        return Next::EndPass;
    }
    return Next::StepC;
}

// Step C: a number request or a readiness report armed as the stop nears its end.
void arm(TRec_Poezd& p, uint8_t S, uint8_t T) {
    if (p.f_dokl_tip != D::None || p.f_treb_stoyanka == 0) return;
    const TRec_Sekziya* h = SectionOrNull(p.f_sek_gol);
    const bool port = Var_Dannyh == 1 && h && (h->f_kod_stanz == 85 || h->f_kod_stanz == 86);
    const TRec_Stanz* st = S ? VichStanz(S) : nullptr;
    if (!(port || (InMainList(S) && st && st->f_upr))) return;
    if (S == p.f_st_nazn || aspect(p) != 0) return;
    // Trains with an odd number at station 41 are not armed; with number 0 the remainder is 0, so
    // the number request stays possible.
    if (Var_Dannyh == 1 && S == 41 && p.f_nomer % 2 == 1) return;
    const bool small = p.f_vid == Kody_Vid_Poezd::LightEngine || p.f_vid == Kody_Vid_Poezd::Maintenance;
    const int32_t stood = p.f_stoyanka, need = p.f_treb_stoyanka;
    if (p.f_nomer == 0) {
        // The request comes in the last 1200 seconds of the stop, or 300 for small trains: with
        // 1800 required it starts after 600. A stop shorter than the limit makes the right side
        // negative, so it is armed at once.
        if (stood > need - (small ? 300 : 1200)) {
            p.f_dokl_tip = D::WantsNumber;
            p.f_dokl_sek = static_cast<uint8_t>(5 + R(55));
        }
    } else if (stood > need - (small ? 60 : 300)) {
        if (routeTask(p, S, T)) {
            p.f_dokl_tip = D::TaskSet;
        } else {
            p.f_dokl_tip = D::Ready;
            p.f_dokl_sek = static_cast<uint8_t>(5 + R(55));
        }
    }
}

}  // namespace

void Doklad_DSP() {
    for (int32_t i = 0; i < Poezd.Count(); ++i) {
        TRec_Poezd* p = Poezd.RecordList::GetItem(i);
        if (!p || !served(*p) || p->f_faza != Sek_Des) continue;
        const StationTrack under = StationTrackOfSection(p->f_sek_gol);
        uint8_t S = under.station;
        uint8_t T = under.track;
        if (S == 0 && Var_Dannyh == 1) {
            // The branch stations of the second list.
            if (const TRec_Sekziya* h = SectionOrNull(p->f_sek_gol); h && (h->f_kod_stanz == 85 || h->f_kod_stanz == 86)) {
                S = h->f_kod_stanz;
                T = h->f_nom_put;
            }
        }
        const uint8_t type = p->f_dokl_tip;
        const bool pending = type == D::Arrived || type == D::Departed || type == D::Passed ||
                             (type >= D::WantsNumber && type <= D::Refused);
        Next n = Next::StepC;
        bool stepB = true;
        if (p->f_dokl_sek > 0 && pending) {
            const TRec_Stanz* st = S ? VichStanz(S) : nullptr;
            // An open question at the station freezes the countdown, and the train passes through
            // checkState instead.
            if (!(st && st->f_dialog)) {
                stepB = false;
                n = countdown(p, S, T);
            }
        }
        if (stepB) n = checkState(p, S, T);
        if (n == Next::EndPass) return;
        if (n == Next::StepC) arm(*p, S, T);
    }
}

// Counts down and delivers the driver's two work reports. Working keeps its state after the report
// and stays quiet because the countdown is 0, while WorkDone is cleared.
void Doklad_Mash() {
    for (int32_t i = 0; i < Poezd.Count(); ++i) {
        TRec_Poezd* p = Poezd.RecordList::GetItem(i);
        if (!p || !served(*p) || p->f_faza != Sek_Des) continue;
        if ((p->f_dokl_tip != D::Working && p->f_dokl_tip != D::WorkDone) || p->f_dokl_sek == 0) continue;
        if (p->f_dokl_sek > 1) {
            --p->f_dokl_sek;
            continue;
        }
        p->f_dokl_sek = 0;
        // The coordinate has 10000 units to the kilometre and 1000 to the picket, with pickets
        // numbered from 1: 123456 gives km 12 and picket 4.
        const std::string km = std::to_string(p->f_koord / 10000);
        const std::string pk = std::to_string((p->f_koord % 10000) / 1000 + 1);
        std::string text = "Диспетчер! Я, машинист поезда №" + N(*p);
        if (p->f_dokl_tip == D::Working) {
            text += ", остановился на " + km + " км " + pk + " пк для выполнения работы на " +
                    std::to_string(std::lround(std::nearbyint(p->f_treb_stoyanka / 60.0))) + " мин.";
        } else {
            text += ", по " + km + " км " + pk + " пк работу закончил. К отправлению готов.";
            p->f_dokl_tip = D::None;  // before the box: a nested tick does not report it again
        }
        Soobsh_Selektor(text, Kody_Selektor::Radio, 0, 1);
        // Nested ticks may have removed trains: go on after this one, or from its old place.
        const int32_t j = indexOf(p);
        // If the train has gone, stepping back lets the loop's increment land on the same index,
        // which may now hold the next train.
        if (j >= 0) i = j;
        else --i;
    }
}

}  // namespace dnc
