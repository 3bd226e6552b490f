// Reading a layout of about 5000 lines: the small test layout with its timetable block grown.
#include <benchmark/benchmark.h>

#include <string>

#include "app/model_reset.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace {

std::string bigLayout() {
    std::string t = dnc::platform::readFile(std::string(DNC_TEST_DATA) + "/layout_small.dat");
    std::string threads;
    // Thread numbers are distinct and even, from 2 (i = 0) to 9800 (i = 4899).
    for (int i = 0; i < 4900; ++i)
        threads += std::to_string(2 * i + 2) + ",0,0,0,2,0,0,1,0,1000,2,1012,0 ; thread\r\n";
    std::string at = "[Data_Graf_Pass_Ch]\r\n";
    // The new rows go directly after the block's header, ahead of those already there; the file
    // must contain that header with its CRLF ending.
    t.insert(t.find(at) + at.size(), threads);
    return t;
}

void BM_ReadLayout5000(benchmark::State& state) {
    const std::string t = bigLayout();
    dnc::platform::ScriptedMessages msgs;
    dnc::platform::setMessages(&msgs);
    for (auto _ : state) {
        // Each load starts from a reset model, so the measured time covers the reset as well as
        // the parsing, but not reading the file.
        dnc::ResetModel();
        bool ok = dnc::LoadLayout(t, false);
        if (!ok) state.SkipWithError("the layout did not load");
        benchmark::DoNotOptimize(ok);
    }
    dnc::platform::setMessages(nullptr);
}
BENCHMARK(BM_ReadLayout5000)->Unit(benchmark::kMillisecond);

}  // namespace
