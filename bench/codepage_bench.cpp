/*
 * Measures cp1251ToUtf8 on one line repeated 5000 times, mixing high-byte letters with ASCII; the
 * text is built before timing, and throughput counts source bytes, not the UTF-8 produced.
 */
#include <benchmark/benchmark.h>

#include "platform/codepage.h"

// Decoding a layout-sized text (about 5000 lines) from code page 1251.
static void BM_Cp1251ToUtf8(benchmark::State& state) {
    std::string line = "\xD1\xF2\xE0\xED\xF6\xE8\xFF 1, 2, 3, $1F, 100, 200 // \xEA\xEE\xEC\xEC\xE5\xED\xF2\r\n";
    std::string text;
    for (int i = 0; i < 5000; ++i) text += line;
    for (auto _ : state) benchmark::DoNotOptimize(dnc::platform::cp1251ToUtf8(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Cp1251ToUtf8);
