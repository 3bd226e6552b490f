// One model body on the built-in line with trains on it: the movement's share of the 500 bodies
// that one 100-ms step runs at full speed-up. The diagram and the graph pictures exist as the
// program's window creation makes them, so every body paints lamps and draws the threads and the
// speed graphs as it does in play.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "app/model_reset.h"
#include "bench/model_pictures.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "core/poezd.h"
#include "traffic/speed_model.h"
#include "traffic/traffic.h"

namespace {

using namespace dnc;

// n trains spread over the haul blocks, up to three a block, both directions; every other one
// running at 100 dm/s. Their phases spread over the tenths.
void placeTrains(int n) {
    for (int i = 1; i < Sekziya.Count(); ++i) {
        TRec_Sekziya* s = Sekziya.GetItem(i);
        if (s && s->f_sost == SectionState::Occupied) UstSekz(static_cast<uint16_t>(i), SectionRequest::Release, 0, 0, 0);
    }
    Poezd.Clear();
    std::vector<uint16_t> blocks;
    for (int i = 1; i < Sekziya.Count(); ++i) {
        const TRec_Sekziya* s = Sekziya.GetItem(i);
        if (s && s->f_nom_per != 0 && s->f_dlina_pr >= 20000) blocks.push_back(static_cast<uint16_t>(i));
    }
    int placed = 0;
    for (int slot = 0; slot < 5 && placed < n; ++slot)
        for (size_t b = 0; b < blocks.size() && placed < n; ++b) {
            if (2000 + 10000 * slot + 8000 > Sekziya.Rec(blocks[b]).f_dlina_pr) continue;
            TRec_Poezd& p = Poezd.Add();
            p.f_vid = 1;
            p.f_napr = static_cast<uint8_t>(b % 2);
            p.f_dlina = 8000;
            p.f_ves = 3000;
            p.f_kol_pe = 57;
            p.f_tip_lok1 = 2;
            p.f_nomer = static_cast<uint16_t>(2001 + placed);
            p.f_nomer_str = std::to_string(p.f_nomer);
            p.f_sek_gol = p.f_sek_hv = blocks[b];
            p.f_rasst_gol = static_cast<uint16_t>(2000 + 10000 * slot);
            p.f_rasst_hv = static_cast<uint16_t>(p.f_rasst_gol + p.f_dlina);
            p.f_skorost = placed % 2 == 0 ? 50 : 0;
            p.f_dop_skor = Speed_100;
            p.f_zapas_skor = 10;
            p.f_zapas_do_ogr = 20;
            p.f_faza = static_cast<uint8_t>(placed % 10);
            UstDinamikuPoezda(p, 2);
            if (Sekziya.Rec(blocks[b]).f_sost != SectionState::Occupied) UstSekz(blocks[b], SectionRequest::Occupy, p.f_napr, 0, 0);
            ++placed;
        }
}

void runBodies(benchmark::State& state, bool pictures) {
    platform::ScriptedMessages msgs;
    platform::setMessages(&msgs);
    ResetModel();
    platform::SeedRandom(1);
    if (!LoadLayout(platform::readFile(std::string(DNC_SOURCE_DIR) + "/data/builtin/Data.dat"), false))
        state.SkipWithError("the layout did not load");
    const int n = static_cast<int>(state.range(0));
    placeTrains(n);
    if (pictures) {
        const platform::Bitmap kavo = platform::Bitmap::loadBmp(std::string(DNC_SOURCE_DIR) + "/data/builtin/Kavo.bmp");
        if (!bench::CreateModelPictures(&kavo)) state.SkipWithError("the graph pictures were not created");
    }
    state.counters["trains"] = static_cast<double>(Poezd.KolPoezdov(0));
    int bodies = 0;
    for (auto _ : state) {
        TickBody();
        // Ten model minutes, then the same trains again, so that half of them keep moving.
        if (++bodies == 6000) {
            state.PauseTiming();
            bodies = 0;
            placeTrains(n);
            msgs.clear();
            state.ResumeTiming();
        }
    }
    if (getenv("DNC_BENCH_SHOW"))
        for (auto& m : msgs.shown) fprintf(stderr, "%s\n", m.box.text.c_str());
    ResetModel();
    platform::setMessages(nullptr);
}
void BM_TickBodyBuiltinTrains(benchmark::State& state) { runBodies(state, true); }
BENCHMARK(BM_TickBodyBuiltinTrains)->Arg(0)->Arg(50)->Arg(150);

// The same with no picture made: the model's own share, without the drawing.
void BM_TickBodyBuiltinTrainsWithoutPictures(benchmark::State& state) { runBodies(state, false); }
BENCHMARK(BM_TickBodyBuiltinTrainsWithoutPictures)->Arg(150);

}  // namespace
