// The report step with 255 trains standing at the built-in line's duty-officer stations, their
// reports armed but not yet due: one body's walk of Doklad_DSP and Doklad_Mash.
#include <benchmark/benchmark.h>

#include <string>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "traffic/doklady.h"
#include "core/poezd.h"

namespace {

void BM_DokladyBuiltin255(benchmark::State& state) {
    dnc::platform::ScriptedMessages msgs;
    dnc::platform::setMessages(&msgs);
    dnc::ResetModel();
    // SkipWithError does not leave the function: the setup below still runs, and only the timed
    // loop is skipped.
    if (!dnc::LoadLayout(dnc::platform::readFile(std::string(DNC_SOURCE_DIR) + "/data/builtin/Data.dat"), false))
        state.SkipWithError("the layout did not load");
    const uint8_t stations[] = {41, 46, 48, 50, 52};
    for (int i = 0; i < dnc::MaxTrains; ++i) {
        dnc::TRec_Poezd& p = dnc::Poezd.Add();
        p.f_vid = 1;
        p.f_nomer = static_cast<uint16_t>(2002 + 2 * i);
        const uint8_t st = stations[i % 5];
        const dnc::TRec_Stanz* s = dnc::VichStanz(st);
        // Train i takes station i % 5 and track i modulo that station's track count, so tracks are
        // shared once they run out; train 7 goes to station 48. An unknown station or one with no
        // tracks falls back to section 1.
        p.f_sek_gol = p.f_sek_hv = s && !s->f_puti.empty() ? s->f_puti[size_t(i) % s->f_puti.size()].f_sekz : 1;
        p.f_faza = static_cast<uint8_t>(i % 10);
        p.f_treb_stoyanka = 3600;
        p.f_stoyanka = 100;
        p.f_dokl_tip = 6;
        p.f_dokl_sek = 250;  // armed, far from due
    }
    int tenth = 0;
    for (auto _ : state) {
        dnc::Sek_Des = static_cast<uint8_t>(tenth++ % 10);
        // A countdown that has dropped below 2 goes back to 250, so reports stay pending however
        // many iterations run. This pass is inside the timed loop and counts in the result.
        for (int i = 0; i < dnc::Poezd.Count(); ++i)
            if (dnc::Poezd.GetItem(i).f_dokl_sek < 2) dnc::Poezd.GetItem(i).f_dokl_sek = 250;
        dnc::Doklad_DSP();
        dnc::Doklad_Mash();
    }
    benchmark::DoNotOptimize(dnc::Poezd.Count());
    dnc::ResetModel();
    // msgs is local, so the global pointer must be cleared before it goes out of scope.
    dnc::platform::setMessages(nullptr);
}
BENCHMARK(BM_DokladyBuiltin255);

}  // namespace
