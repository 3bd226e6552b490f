#pragma once
// The model clock: one body is a tenth of a model second; the timer event pays off real time in
// 100-ms steps, each running 1 + Usk bodies.
#include <cstdint>
#include <functional>
#include <string>

#include "core/program.h"

namespace dnc {

extern uint8_t Chas, Minuta, Sekunda, Sek_Des;
extern uint8_t Den, Mesyaz;
extern int32_t Usk;       // speed-up step 0..499
extern int32_t Usk_Posl;  // the last step set with "="
extern int32_t Sek_Posle_Sohr;
extern uint8_t Sch_Mig;
extern uint8_t Vrem_Vybora, Metka_Vybora;
extern bool Timer1_Enabled;        // the clock runs; disabled is the pause
extern std::string Label_pause;    // "Пауза", "x N" or empty
extern uint8_t KeypadFirstShown;          // the keypad window's first-show flag

// The steps of the body after the clock itself, in the order they run.
enum class TickStep : int {
    VybStanz,        // station selection time-out
    MigLamp,         // blinking
    ObrPerevod,      // switch throwing
    ObrMarsh,        // route processing of Stanz
    ObrTaimer,       // timed indicators of Stanz
    ObrLampSoglas,   // consent lamps of Stanz
    ObrMarsh2,       // route processing of Stanz2
    SmenaNapr,       // haul direction changes
    ZvonokPodhod,    // approach bell
    Dvij,            // train movement
    Doklady,         // duty-officer, then driver reports
    Zapros_Priema,   // acceptance requests
    Avto_DSP,        // variant 1 only
    Plan_Form,       // variant 1 only: formation plan, then automatic freight trains
    Ochered,         // every formation queue
    LinijaVremeni,   // at tenth 0 of every tenth second: graph time lines, pencil layer
    SohrSost,        // at tenth 0: state image and the automatic save
    Count
};

// Installs the routine of a step; an empty one is skipped. The variant-1 steps run only while
// the layout is of variant 1. Only the tick wiring (app/tick_wiring.cpp) installs steps.
void SetTickStep(TickStep s, std::function<void()> fn);
// Leaves the slot of a step whose routine is not built yet empty on purpose.
void MarkStepNotBuilt(TickStep s);

enum class StepWiring { Unwired, Routine, NotBuilt };
StepWiring TickStepWiring(TickStep s);

void Timer1Timer();       // the timer event
void TickBody();         // one body
void ActionPExecute();    // pause / resume
void ActionPlusExecute(); // speed up
void ActionMinusExecute();
void ActionBkSpExecute();
// Sets the speed-up step to a lower one and shows "x " + (step + 1), keeping the tick base (the
// selector's drop to a factor above 1).
void LowerSpeedStep(int32_t step);
// Stops a running clock (the errors' form of the pause action).
void StopClock();
// Paints the four digits from Chas and Minuta (leading zero of the hour blank).
void PaintClock();
void PaintClockHours();
void PaintClockMinutes();

// The clock back to midnight of 1 January, stopped. The step slots are the tick wiring's.
void ResetClock();

}  // namespace dnc
