/*
 * Advances the model clock and runs the simulation's steps after it. Timer1Timer weighs elapsed
 * real time against Tick_Nach and calls TickBody for each 100 ms it pays off; TickBody moves the
 * time on, repaints the digits that changed and runs the routines held in g_steps, which
 * SetTickStep fills. The key actions steer this through Timer1_Enabled, Usk and the tick base, and
 * Usk_Posl remembers a speed across a pause.
 */
#include "core/clock.h"

#include <array>

#include "core/clock_picture.h"
#include "core/settings.h"
#include "core/layout.h"
#include "core/text.h"
#include "platform/system.h"
#include "platform/window_hooks.h"

namespace dnc {

uint8_t Chas = 0, Minuta = 0, Sekunda = 0, Sek_Des = 0;
uint8_t Den = 1, Mesyaz = 1;
int32_t Usk = 0;
int32_t Usk_Posl = 0;
int32_t Sek_Posle_Sohr = 0;
uint8_t Sch_Mig = 0;
uint8_t Vrem_Vybora = 0, Metka_Vybora = 0;
bool Timer1_Enabled = false;
std::string Label_pause;
uint8_t KeypadFirstShown = 0;

namespace {

std::array<std::function<void()>, static_cast<size_t>(TickStep::Count)> g_steps;
std::array<StepWiring, static_cast<size_t>(TickStep::Count)> g_wiring{};

void paintDigit(int pos, int digit) {
    ProrisZifruChasov(pos, digit);
    platform::windows().diagramChanged();
}

void shag(TickStep s) {
    auto& fn = g_steps[static_cast<size_t>(s)];
    if (fn) fn();
}

void setLabel(const std::string& text) {
    Label_pause = text;
    platform::windows().setPauseLabel(text, !text.empty());
}

void setTimer(bool on) {
    Timer1_Enabled = on;
    platform::windows().setTimerEnabled(on);
}

}  // namespace

void SetTickStep(TickStep s, std::function<void()> fn) {
    // Tested before the move below, after which fn no longer tells whether a routine was given.
    g_wiring[static_cast<size_t>(s)] = fn ? StepWiring::Routine : StepWiring::Unwired;
    g_steps[static_cast<size_t>(s)] = std::move(fn);
}

void MarkStepNotBuilt(TickStep s) {
    g_steps[static_cast<size_t>(s)] = nullptr;
    g_wiring[static_cast<size_t>(s)] = StepWiring::NotBuilt;
}

StepWiring TickStepWiring(TickStep s) { return g_wiring[static_cast<size_t>(s)]; }

void PaintClockHours() {
    paintDigit(0, Chas / 10 == 0 ? 10 : Chas / 10);
    paintDigit(1, Chas % 10);
}

void PaintClockMinutes() {
    paintDigit(2, Minuta / 10);
    paintDigit(3, Minuta % 10);
}

void PaintClock() {
    PaintClockHours();
    PaintClockMinutes();
}

void TickBody() {
    // The clock itself.
    ++Sek_Des;
    if (Sek_Des >= 10) {
        PaintClockColon(true);
        Sek_Des = 0;
        if (++Sekunda >= 60) {
            Sekunda = 0;
            bool hour = false;
            if (++Minuta >= 60) {
                Minuta = 0;
                hour = true;
                if (++Chas >= 24) {
                    Chas = 0;
                    // The date comes packed as day * 100 + month: 102 is 1 February.
                    const int32_t d = SledData(Den, Mesyaz);
                    Den = static_cast<uint8_t>(d / 100);
                    Mesyaz = static_cast<uint8_t>(d % 100);
                }
            }
            if (hour) PaintClockHours();
            PaintClockMinutes();
        }
    }
    // The colon goes off at tenth 4.
    if (Sek_Des == 4) PaintClockColon(false);

    // Runs by enumerator value, so a step's place in TickStep decides both its turn and whether
    // this loop reaches it.
    for (int s = static_cast<int>(TickStep::VybStanz); s <= static_cast<int>(TickStep::ZvonokPodhod); ++s)
        shag(static_cast<TickStep>(s));
    shag(TickStep::Dvij);
    shag(TickStep::Doklady);
    shag(TickStep::Zapros_Priema);
    // The automation works the built-in line only; the steps are wired before any layout is read.
    if (Var_Dannyh == 1) {
        shag(TickStep::Avto_DSP);
        shag(TickStep::Plan_Form);
    }
    shag(TickStep::Ochered);
    if (Sek_Des == 0) {
        if (Sekunda % 10 == 0) shag(TickStep::LinijaVremeni);
        shag(TickStep::SohrSost);
    }
}

void Timer1Timer() {
    if (!Timer1_Enabled) return;
    if (KeypadFirstShown == 0) {
        KeypadFirstShown = 1;
        if (Nastr.CheckBox_Not_Hide_Manip) platform::windows().setKeypadVisible(true);
    }
    uint32_t t = platform::GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps past zero. With more than 150 ms
    // owed, an event less than 70 ms after the last one let through is dropped, which spreads the
    // catching-up.
    uint32_t owed = t - Tick_Nach;
    if (owed > 150 && t - Tick_Posl < 70) return;
    Tick_Posl = t;
    if (owed < 100) return;
    // Moves on by 100, not to t, so the rest is kept: 130 ms owed pays for one step and carries
    // 30.
    Tick_Nach += 100;
    // Usk is read again after every body: a change made inside one applies at once. A pause taken
    // inside a body (an error) ends the step.
    for (int32_t i = 0; i <= Usk && Timer1_Enabled; ++i) TickBody();
}

void ActionPExecute() {
    if (Timer1_Enabled) {
        setTimer(false);
        setLabel("Пауза");
        // Usk_Posl stays, so ActionBkSpExecute can bring the speed back after the clock resumes.
        Usk = 0;
    } else {
        setTimer(true);
        // Without a new base the length of the pause would be owed and run off as model time.
        Tick_Nach = platform::GetTickCount();
        setLabel("");
    }
}

void ActionPlusExecute() {
    if (!Timer1_Enabled) return;
    if (Usk < 499) ++Usk;
    Usk_Posl = Usk;
    setLabel("x " + std::to_string(Usk + 1));
}

void ActionMinusExecute() {
    if (!Timer1_Enabled || Usk <= 0) return;
    Usk = 0;
    // Drops the time still owed from the fast run, so normal speed starts with no backlog.
    Tick_Nach = Tick_Posl = platform::GetTickCount();
    setLabel("");
}

void ActionBkSpExecute() {
    if (!Timer1_Enabled || Usk_Posl <= 0) return;
    Usk = Usk_Posl;
    setLabel("x " + std::to_string(Usk + 1));
}

void LowerSpeedStep(int32_t step) {
    Usk = step;
    setLabel("x " + std::to_string(step + 1));
}

void StopClock() {
    // The action toggles, so calling it on a stopped clock would start it.
    if (Timer1_Enabled) ActionPExecute();
}

// Sets the variables directly and calls no window hook, unlike the actions above.
void ResetClock() {
    Chas = Minuta = Sekunda = Sek_Des = 0;
    Den = Mesyaz = 1;
    Usk = Usk_Posl = 0;
    Sek_Posle_Sohr = 0;
    Sch_Mig = 0;
    Vrem_Vybora = Metka_Vybora = 0;
    Timer1_Enabled = false;
    Label_pause.clear();
    KeypadFirstShown = 0;
}

}  // namespace dnc
