// The tick's wiring.
//
// Adding a step: declare its routine in the header of the module that owns it (a plain
// `void Name()` where the body calls it without arguments), include that header here and
// replace the slot's MarkStepNotBuilt line with SetTickStep(TickStep::Slot, Name). A routine
// that needs arguments gets a one-line lambda here. Nothing else installs steps. The slot list
// itself (core/clock.h) already holds every step of the body, in order; tests/app/
// tick_wiring_test.cpp fails when a slot is left unwired, or when a routine of a slot marked
// "not built" exists in the code.
#include "app/tick_wiring.h"

#include "core/clock.h"
#include "core/hauls.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/route_processing.h"
#include "core/routes.h"
#include "app/state_file.h"
#include "graphs/gid.h"
#include "traffic/avto_dsp.h"
#include "traffic/avtom_formir.h"
#include "traffic/doklady.h"
#include "traffic/ochered.h"
#include "traffic/plan_form.h"
#include "core/poezd.h"
#include "traffic/zapros_priema.h"

namespace dnc {

void WireTickSteps() {
    for (int s = 0; s < static_cast<int>(TickStep::Count); ++s) SetTickStep(static_cast<TickStep>(s), nullptr);

    SetTickStep(TickStep::VybStanz, SelectionTimeoutStep);
    SetTickStep(TickStep::MigLamp, BlinkStep);
    SetTickStep(TickStep::ObrPerevod, [] { ObrPerevod(Strelka); });
    SetTickStep(TickStep::ObrMarsh, [] { ObrMarsh(Stanz, true); });
    SetTickStep(TickStep::ObrTaimer, [] { ObrTaimer(Stanz); });
    SetTickStep(TickStep::ObrLampSoglas, [] { ObrLampSoglas(Stanz); });
    SetTickStep(TickStep::ObrMarsh2, [] {
        if (Stanz2) ObrMarsh(*Stanz2, false);
    });
    SetTickStep(TickStep::SmenaNapr, [] { SmenaNapr(Peregon); });
    SetTickStep(TickStep::ZvonokPodhod, [] { ZvonokPodhod(Peregon); });

    SetTickStep(TickStep::Dvij, [] { Poezd.Dvij(); });
    SetTickStep(TickStep::Doklady, [] {
        Doklad_DSP();
        Doklad_Mash();
    });
    SetTickStep(TickStep::Zapros_Priema, Zapros_Priema);
    SetTickStep(TickStep::Avto_DSP, Avto_DSP);
    SetTickStep(TickStep::Plan_Form, [] {
        Obr_Plan_Form();
        Avtom_Formir();
    });
    SetTickStep(TickStep::Ochered, [] {
        for (size_t i = 0; i < Ochered_Form.size(); ++i) Ochered_Form[i].Obr();
    });
    SetTickStep(TickStep::LinijaVremeni, LinijaVremeni);
    SetTickStep(TickStep::SohrSost, StateImageStep);
}

}  // namespace dnc
