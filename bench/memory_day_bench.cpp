// The model's own memory over two model days of the built-in line: a fresh start as the program
// makes it without windows (the model, the diagram and the graph pictures), boxes answered by the
// program's non-interactive default (nothing recorded), the bodies run with no pacing. Every model
// hour the resident size (/proc/self/statm) and the heap in use (mallinfo2: small blocks plus
// mapped blocks) are taken, in MB; DNC_MEMORY_TABLE=1 prints them by hour. Run it alone:
//   dnc_bench --benchmark_filter=BM_ModelDayMemory
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/model_reset.h"
#include "app/startup.h"
#include "bench/model_pictures.h"
#include "core/clock.h"
#include "core/poezd.h"
#include "core/state.h"
#include "graphs/speed.h"
#include "platform/messages.h"

namespace {

namespace fs = std::filesystem;
using namespace dnc;

struct Sample {
    double resident_mb = 0, file_mb = 0, heap_mb = 0, mapped_mb = 0, arena_mb = 0;
};

Sample take() {
    Sample s;
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0, shared = 0;
    statm >> size >> resident >> shared;
    const double page = static_cast<double>(::sysconf(_SC_PAGESIZE));
    s.resident_mb = static_cast<double>(resident) * page / 1e6;
    s.file_mb = static_cast<double>(shared) * page / 1e6;  // the program's code and libraries
    const struct mallinfo2 m = ::mallinfo2();
    s.heap_mb = static_cast<double>(m.uordblks + m.hblkhd) / 1e6;
    s.mapped_mb = static_cast<double>(m.hblkhd) / 1e6;
    s.arena_mb = static_cast<double>(m.arena) / 1e6;
    return s;
}

void BM_ModelDayMemory(benchmark::State& state) {
    const fs::path previous = fs::current_path();
    const fs::path folder = fs::temp_directory_path() / ("dnc-memory-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(fs::path(DNC_SOURCE_DIR) / "data/builtin", folder, fs::copy_options::recursive);
    fs::current_path(folder);
    platform::setMessages(nullptr);
    const bool table = std::getenv("DNC_MEMORY_TABLE") != nullptr;
    Sample hour[49];
    for (auto _ : state) {
        ResetModel();
        if (!CreateModel() || !bench::CreateModelPictures()) {
            state.SkipWithError("the built-in line did not start");
            break;
        }
        Timer1_Enabled = true;
        hour[0] = take();
        for (int h = 1; h <= 48; ++h) {
            for (int body = 0; body < 3600 * 10; ++body) TickBody();
            hour[h] = take();
            if (table)
                std::fprintf(stderr,
                             "hour %2d  records %3d  trains %3d  speed picture %5d rows  state image %6zu B  "
                             "resident %6.2f MB (of files %5.2f)  heap in use %6.2f MB (mapped %6.2f, arena %5.2f)\n",
                             h, Poezd.Count(), Poezd.KolPoezdov(0), Image_speed.height(), Potok_Sost.size(),
                             hour[h].resident_mb, hour[h].file_mb, hour[h].heap_mb, hour[h].mapped_mb,
                             hour[h].arena_mb);
        }
    }
    for (int h : {0, 1, 12, 24, 48}) {
        state.counters["rss_h" + std::to_string(h)] = hour[h].resident_mb;
        state.counters["files_h" + std::to_string(h)] = hour[h].file_mb;
        state.counters["heap_h" + std::to_string(h)] = hour[h].heap_mb;
    }
    ResetModel();
    fs::current_path(previous);
    fs::remove_all(folder);
}
BENCHMARK(BM_ModelDayMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
