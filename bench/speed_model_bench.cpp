// One speed decision of a train on the built-in line, as every train makes it once per model
// second: the obstacle scan from the head, then the decision itself.
#include <benchmark/benchmark.h>

#include <string>

#include "app/model_reset.h"
#include "core/lamps.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "core/poezd.h"
#include "traffic/speed_model.h"
#include "traffic/traffic.h"

namespace {

// A freight train running at 150 dm/s on haul 1 towards the closed entry signal of 51: the
// decision sees a yellow, the approach profile and the haul limits ahead.
void BM_SpeedDecision(benchmark::State& state) {
    dnc::platform::ScriptedMessages msgs;
    dnc::platform::setMessages(&msgs);
    dnc::ResetModel();
    if (!dnc::LoadLayout(dnc::platform::readFile(std::string(DNC_SOURCE_DIR) + "/data/builtin/Data.dat"), false))
        state.SkipWithError("the layout did not load");
    dnc::TRec_Poezd& p = dnc::Poezd.Add();
    p.f_vid = 1;
    p.f_napr = 1;
    p.f_dlina = 8760;
    p.f_ves = 3500;
    p.f_sek_gol = p.f_sek_hv = 22;
    p.f_rasst_gol = 30000;
    p.f_rasst_hv = 38760;
    p.f_dop_skor = dnc::Speed_100;
    p.f_zapas_skor = 10;
    p.f_zapas_do_ogr = 20;
    dnc::UstDinamikuPoezda(p, 2);
    dnc::UstSekz(22, dnc::SectionRequest::Occupy, 1, 0, 0);
    for (auto _ : state) {
        p.f_skorost = 150;
        p.f_usk_torm = 10;
        const dnc::ObstacleScan s = dnc::ScanFromHead(p);
        benchmark::DoNotOptimize(dnc::DecideSpeed(p, s.approach_cap));
    }
    if (!msgs.shown.empty()) state.SkipWithError(msgs.shown.front().box.text.c_str());
    dnc::ResetModel();
    dnc::platform::setMessages(nullptr);
}
BENCHMARK(BM_SpeedDecision);

}  // namespace
