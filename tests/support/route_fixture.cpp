/*
 * Prepares a layout with routes and a running clock, which tests then drive by ticks and key
 * codes. LoadRoutes must succeed before Ticks or PressKeys are of use.
 */
#include "support/route_fixture.h"

#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/routes.h"
#include "app/tick_wiring.h"
#include "support/layout_fixture.h"

namespace dnc::test {

std::string RouteText() {
    std::string t = FixtureText();
    // Each replacement works on the result of the one before and changes the first match only.
    t = Replaced(t, "10,10,200,120,15,15,1,1,0,0,0", "10,10,200,120,15,15,1,1,9,10,0");
    t = Replaced(t, "21,41,3,0,1,4,0", "21,41,12,0,1,4,0");
    t = Replaced(t, "11,31,6,0,4,2,101", "11,31,13,0,4,2,101");
    t = Replaced(t, "0,4,0,1,1,2,60,70,0,0,80,60,40", "0,4,0,1,1,2,60,70,0,15,80,60,40");
    return t;
}

bool LoadRoutes(platform::ScriptedMessages& msgs, const std::string& text) {
    if (!LoadText(text, msgs)) return false;
    // LoadText removed the recorder when it finished, so it is installed again for the boxes that
    // follow.
    platform::setMessages(&msgs);
    // A fresh start gives every switch no command.
    for (int i = 1; i < Strelka.Count(); ++i) Strelka.Rec(i).f_pol_zad = 2;
    WireTickSteps();
    ActionPExecute();  // the clock runs
    return Timer1_Enabled;
}

void Ticks(int n) {
    for (int i = 0; i < n; ++i) TickBody();
}

void PressKeys(std::initializer_list<int> codes) {
    for (int k : codes) HandleKeypadKey(k);
}

}  // namespace dnc::test
