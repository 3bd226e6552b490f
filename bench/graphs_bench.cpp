// The executed graph of the built-in line: drawing the empty sheet, writing both sheets with the
// state, and the threads of many trains standing on tracks over one model hour on both windows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "graphs/gid.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "core/poezd.h"
#include "traffic/traffic.h"

namespace {

using namespace dnc;

bool loadBuiltin(platform::ScriptedMessages& msgs) {
    platform::setMessages(&msgs);
    ResetModel();
    const std::string t = platform::readFile(std::string(DNC_SOURCE_DIR) + "/data/builtin/Data.dat");
    return LoadLayout(t, false) && Form_GID.FormCreate() && Form_GID_dop.FormCreate();
}

void done() {
    ResetModel();
    platform::setMessages(nullptr);
}

void BM_EmptySheet(benchmark::State& state) {
    platform::ScriptedMessages msgs;
    if (!loadBuiltin(msgs)) state.SkipWithError("the layout did not load");
    for (auto _ : state) Form_GID.RisPustGIDiGDP(Form_GID.Image_GID, uint8_t(state.range(0)));
    done();
}
BENCHMARK(BM_EmptySheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveSheetsWithState(benchmark::State& state) {
    platform::ScriptedMessages msgs;
    if (!loadBuiltin(msgs)) state.SkipWithError("the layout did not load");
    const auto dir = std::filesystem::temp_directory_path() / "dnc_graphs_bench";
    std::filesystem::create_directories(dir);
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    for (auto _ : state) saveSheetsWithState();
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    done();
}
BENCHMARK(BM_SaveSheetsWithState)->Unit(benchmark::kMillisecond);

// Trains standing on the receiving tracks of the main list, one call per train, window and
// model second, for an hour.
void BM_ThreadsOverAnHour(benchmark::State& state) {
    platform::ScriptedMessages msgs;
    if (!loadBuiltin(msgs)) state.SkipWithError("the layout did not load");
    std::vector<uint16_t> tracks;
    for (int i = 1; i < Stanz.Count(); ++i)
        for (const TRec_Data_Put& p : Stanz.Rec(i).f_puti)
            if (p.f_vid != 6) tracks.push_back(p.f_sekz);
    for (int n = 0; n < state.range(0); ++n) {
        TRec_Poezd* t = Poezd.Dobav();
        t->f_vid = 1;
        t->f_kateg = 4;
        t->f_sek_gol = t->f_sek_hv = tracks[size_t(n) % tracks.size()];
    }
    for (auto _ : state) {
        for (int s = 0; s < 3600; ++s) {
            Chas = 6;
            Minuta = uint8_t(s / 60);
            Sekunda = uint8_t(s % 60);
            for (int i = 0; i < Poezd.Count(); ++i) {
                TRec_Poezd& t = Poezd.GetItem(i);
                Form_GID_dop.ProrisGID(t, 0, 0);
                Form_GID.ProrisGID(t, 0, 0);
            }
        }
    }
    done();
}
BENCHMARK(BM_ThreadsOverAnHour)->Arg(10)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace
