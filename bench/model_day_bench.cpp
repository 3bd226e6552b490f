// The built-in line as the program starts it without windows (the model, the diagram and the
// graph pictures), and a whole model day of its own traffic run through the body loop with no
// pacing, drawing on those pictures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/model_reset.h"
#include "app/startup.h"
#include "bench/model_pictures.h"
#include "core/clock.h"
#include "core/program.h"
#include "platform/messages.h"
#include "core/poezd.h"

namespace {

namespace fs = std::filesystem;
using namespace dnc;

// A private copy of the line's folder as the current folder; the state a run leaves is removed
// before each start, so every start is a fresh one.
class LineFolder {
public:
    LineFolder() : previous_(fs::current_path()) {
        path_ = fs::temp_directory_path() / ("dnc-bench-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
        fs::copy(fs::path(DNC_SOURCE_DIR) / "data/builtin", path_, fs::copy_options::recursive);
        fs::current_path(path_);
    }
    ~LineFolder() {
        fs::current_path(previous_);
        fs::remove_all(path_);
    }
    void forgetState() const {
        for (const char* f : {"Save.sav", "GID.bmp", "GID_dop.bmp", "PGD.bmp", "GDP.bmp", "Speed.bmp"})
            fs::remove(path_ / f);
    }

private:
    fs::path path_, previous_;
};

bool freshStart(const LineFolder& folder) {
    folder.forgetState();
    ResetModel();
    return CreateModel() && bench::CreateModelPictures();
}

void BM_StartupBuiltin(benchmark::State& state) {
    LineFolder folder;
    platform::ScriptedMessages msgs;
    platform::setMessages(&msgs);
    for (auto _ : state)
        if (!freshStart(folder)) state.SkipWithError("the built-in line did not start");
    ResetModel();
    platform::setMessages(nullptr);
}
BENCHMARK(BM_StartupBuiltin)->Unit(benchmark::kMillisecond);

void BM_ModelDayBuiltin(benchmark::State& state) {
    LineFolder folder;
    platform::ScriptedMessages msgs;
    platform::setMessages(&msgs);
    size_t most = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshStart(folder)) state.SkipWithError("the built-in line did not start");
        Timer1_Enabled = true;
        state.ResumeTiming();
        for (int body = 0; body < 24 * 3600 * 10; ++body) {
            TickBody();
            if (Poezd.Count() > static_cast<int>(most)) most = static_cast<size_t>(Poezd.Count());
        }
    }
    state.counters["most_trains"] = static_cast<double>(most);
    state.counters["boxes"] = static_cast<double>(msgs.shown.size());
    ResetModel();
    platform::setMessages(nullptr);
}
BENCHMARK(BM_ModelDayBuiltin)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
