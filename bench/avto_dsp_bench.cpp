// The automatic duty officers with 150 trains on the built-in line: ten at and around the branch
// stations 53 and 54, whose departures and approaches they weigh every tenth, the rest on the
// hauls. One whole body, and the duty officers' own steps alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "traffic/avto_dsp.h"
#include "core/poezd.h"
#include "traffic/speed_model.h"
#include "traffic/traffic.h"
#include "traffic/zapros_priema.h"

namespace {

using namespace dnc;

void train(uint16_t s, uint8_t direction, uint16_t number, uint16_t speed, uint16_t to_end = 1000) {
    TRec_Poezd& p = Poezd.Add();
    p.f_vid = 1;
    p.f_napr = direction;
    p.f_dlina = 8000;
    p.f_ves = 3000;
    p.f_kol_pe = 57;
    p.f_tip_lok1 = 2;
    p.f_nomer = number;
    p.f_nomer_str = std::to_string(number);
    p.f_st_form = direction == 1 ? 61 : 41;
    p.f_st_nazn = direction == 1 ? 41 : 61;
    p.f_sek_gol = p.f_sek_hv = s;
    p.f_rasst_gol = to_end;
    p.f_rasst_hv = static_cast<uint16_t>(to_end + 8000);
    p.f_skorost = speed;
    p.f_dop_skor = Speed_100;
    p.f_zapas_skor = 10;
    p.f_zapas_do_ogr = 20;
    p.f_faza = static_cast<uint8_t>(number % 10);
    UstDinamikuPoezda(p, 2);
    if (Sekziya.Rec(s).f_sost != SectionState::Occupied) UstSekz(s, SectionRequest::Occupy, direction, 0, 0);
}

void placeTrains() {
    for (int i = 1; i < Sekziya.Count(); ++i)
        if (TRec_Sekziya* s = Sekziya.GetItem(i); s && s->f_sost != SectionState::Free) UstSekz(static_cast<uint16_t>(i), SectionRequest::Release, 0, 0, 0);
    Poezd.Clear();
    Peregon.Rec(13).f_napr = 1;
    uint16_t n = 2001;
    // At the branch: both tracks of 53, the three of 54, and an approach to each.
    for (uint16_t s : {322, 375, 376, 374, 370, 365}) train(s, 1, n += 2, 0);
    for (uint16_t s : {321, 377, 325, 330}) train(s, 0, static_cast<uint16_t>(n++ * 2), 0);
    // The rest on the main line's hauls, up to five to a long section, every third one moving.
    for (int slot = 0; slot < 5 && Poezd.Count() < 150; ++slot)
        for (int i = 1; i < Sekziya.Count() && Poezd.Count() < 150; ++i) {
            const TRec_Sekziya* s = Sekziya.GetItem(i);
            if (!s || s->f_nom_per == 0 || s->f_nom_per >= 12) continue;
            const uint16_t to_end = static_cast<uint16_t>(1000 + 10000 * slot);
            if (to_end + 8000 > s->f_dlina_pr) continue;
            train(static_cast<uint16_t>(i), static_cast<uint8_t>(s->f_nom_per % 2), n += 2, i % 3 == 0 ? 100 : 0,
                  to_end);
        }
}

void load(platform::ScriptedMessages& msgs) {
    platform::setMessages(&msgs);
    ResetModel();
    platform::SeedRandom(1);
    LoadLayout(platform::readFile(std::string(DNC_SOURCE_DIR) + "/data/builtin/Data.dat"), false);
    placeTrains();
}

void done() {
    ResetModel();
    platform::setMessages(nullptr);
}

void BM_TickBodyDutyOfficers150(benchmark::State& state) {
    platform::ScriptedMessages msgs;
    load(msgs);
    state.counters["trains"] = Poezd.KolPoezdov(0);
    int bodies = 0;
    for (auto _ : state) {
        TickBody();
        if (++bodies == 6000) {  // ten model minutes, then the same trains again
            state.PauseTiming();
            bodies = 0;
            placeTrains();
            msgs.clear();
            state.ResumeTiming();
        }
    }
    if (getenv("DNC_BENCH_SHOW"))
        for (auto& m : msgs.shown) fprintf(stderr, "%s: %s\n", m.box.caption.c_str(), m.box.text.c_str());
    done();
}
BENCHMARK(BM_TickBodyDutyOfficers150);

void BM_DutyOfficersAlone150(benchmark::State& state) {
    platform::ScriptedMessages msgs;
    load(msgs);
    state.counters["trains"] = Poezd.KolPoezdov(0);
    uint8_t tenth = 0;
    for (auto _ : state) {
        Sek_Des = tenth;
        tenth = static_cast<uint8_t>((tenth + 1) % 10);
        Zapros_Priema();
        Avto_DSP();
    }
    done();
}
BENCHMARK(BM_DutyOfficersAlone150);

}  // namespace
