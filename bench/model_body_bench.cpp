// One model body on the small test layout, no trains: the baseline for running 500 bodies in
// one 100-ms step.
#include <benchmark/benchmark.h>

#include <string>

#include "core/clock.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace {

void BM_TeloTakta(benchmark::State& state) {
    const std::string t = dnc::platform::readFile(std::string(DNC_TEST_DATA) + "/layout_small.dat");
    dnc::platform::ScriptedMessages msgs;
    dnc::platform::setMessages(&msgs);
    dnc::SbrosCore();
    if (!dnc::ChtenieDannyh(t, false)) state.SkipWithError("the layout did not load");
    for (auto _ : state) dnc::TeloTakta();
    benchmark::DoNotOptimize(dnc::Sek_Des);
    dnc::SbrosCore();
    dnc::platform::setMessages(nullptr);
}
BENCHMARK(BM_TeloTakta);

}  // namespace
