// The checks the automatic duty officers run for the trains at 53 and 54 every tenth: departure
// decisions for a train on each track and for queue 5's head, and a reception track for a train
// approaching 53, with some 30 more trains on the main line.
#include <benchmark/benchmark.h>

#include <string>

#include "app/model_reset.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "traffic/departure.h"
#include "traffic/dispatch_checks.h"
#include "traffic/ochered.h"
#include "core/poezd.h"
#include "traffic/traffic.h"

namespace {

using namespace dnc;

void Place(uint16_t s, uint8_t d, uint8_t kind, uint8_t form, uint8_t destination, uint16_t number) {
    TRec_Poezd& p = *Poezd.Dobav();
    p.f_vid = kind;
    p.f_napr = d;
    p.f_sek_gol = p.f_sek_hv = s;
    p.f_st_form = form;
    p.f_st_nazn = destination;
    p.f_nomer = number;
    Sekziya.Rec(s).f_sost = SectionState::Occupied;
    Sekziya.Rec(s).f_napr_sost = d;
}

bool LoadWithTraffic() {
    const std::string t = platform::readFile(std::string(DNC_SOURCE_DIR) + "/data/builtin/Data.dat");
    ResetModel();
    if (!LoadLayout(t, false)) return false;
    Peregon.Rec(12).f_napr = 1;
    Peregon.Rec(13).f_napr = 1;
    Place(322, 1, Kody_Vid_Poezd::Freight, 54, 100, 2201);  // 53, track 1
    Place(376, 1, Kody_Vid_Poezd::Freight, 54, 100, 2203);  // 54, track 2
    Place(375, 0, Kody_Vid_Poezd::Freight, 41, 70, 2202);   // 54, track 1, even
    Place(372, 1, Kody_Vid_Poezd::Freight, 54, 100, 2205);  // approaching 53
    // The main line: trains on every other haul section of hauls 1..11.
    uint16_t number = 2207;
    for (uint8_t h = 1; h <= 11; ++h) {
        const TRec_Peregon& p = Peregon.Rec(h);
        for (uint32_t s = p.f_sekz_perv; s <= p.f_sekz_posl; s += 2, number += 2)
            Place(static_cast<uint16_t>(s), 1, Kody_Vid_Poezd::Freight, 52, 100, number);
    }
    TRec_Poezd_Ochered& q = Ochered_Form[kQueueOf54].Add();
    q.f_vid = Kody_Vid_Poezd::Freight;
    q.f_st_form = 70;
    q.f_st_nazn = 100;
    return true;
}

void BM_DecisionsAt53And54(benchmark::State& state) {
    platform::ScriptedMessages msgs;
    platform::setMessages(&msgs);
    if (!LoadWithTraffic()) state.SkipWithError("the layout did not load");
    const TRec_Poezd_Ochered* head = HeadOfQueue5();
    for (auto _ : state) {
        benchmark::DoNotOptimize(VichVozmOtprPoezda(53, 322, 1));
        benchmark::DoNotOptimize(VichVozmOtprPoezda(54, 376, 1));
        benchmark::DoNotOptimize(VichVozmOtprPoezda(54, 375, 0));
        benchmark::DoNotOptimize(VichVozmOtprPoezda(kApproachOf54, 0, 1, head));
        benchmark::DoNotOptimize(VichPutPriema(53, 374, 1));
    }
    state.counters["trains"] = Poezd.Count();
    if (!msgs.shown.empty()) state.SkipWithError(msgs.shown.front().box.text.c_str());
    ResetModel();
    platform::setMessages(nullptr);
}
BENCHMARK(BM_DecisionsAt53And54);

}  // namespace
