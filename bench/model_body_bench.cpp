// One model body, no trains: the baseline for running 500 bodies in one 100-ms step, on the
// small test layout and on the built-in line.
#include <benchmark/benchmark.h>

#include <string>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "traffic/traffic.h"

namespace {

void RunBodiesOnLine(benchmark::State& state, const std::string& file) {
    const std::string t = dnc::platform::readFile(file);
    dnc::platform::ScriptedMessages msgs;
    dnc::platform::setMessages(&msgs);
    dnc::ResetModel();
    if (!dnc::LoadLayout(t, false)) state.SkipWithError("the layout did not load");
    for (auto _ : state) dnc::TickBody();
    benchmark::DoNotOptimize(dnc::Sek_Des);
    dnc::ResetModel();
    dnc::platform::setMessages(nullptr);
}

void BM_TickBody(benchmark::State& state) {
    RunBodiesOnLine(state, std::string(DNC_TEST_DATA) + "/layout_small.dat");
}
BENCHMARK(BM_TickBody);

void BM_TickBodyBuiltin(benchmark::State& state) {
    RunBodiesOnLine(state, std::string(DNC_SOURCE_DIR) + "/data/builtin/Data.dat");
}
BENCHMARK(BM_TickBodyBuiltin);

}  // namespace
