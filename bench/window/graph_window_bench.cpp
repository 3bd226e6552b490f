// Repainting the executed graph of the built-in line: the rectangle a step drew against a whole
// viewport, and the speed labels of one 100-ms step at the speed-up of 500 (the picture read
// once after it, as the window does).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRegion>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/model_reset.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "graphs/gid.h"
#include "graphs/gid_window.h"
#include "graphs/speed.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/qt/qt_platform.h"
#include "core/poezd.h"
#include "traffic/movement.h"
#include "traffic/train_texts.h"
#include "traffic/traffic.h"

namespace {

using namespace dnc;

bool loadBuiltin(platform::ScriptedMessages& msgs) {
    platform::setMessages(&msgs);
    ResetModel();
    const std::string t = platform::readFile(std::string(DNC_SOURCE_DIR) + "/data/builtin/Data.dat");
    return LoadLayout(t, false) && Form_GID.FormCreate();
}

void BM_RepaintSheet(benchmark::State& state) {
    platform::ScriptedMessages msgs;
    if (!loadBuiltin(msgs)) state.SkipWithError("the layout did not load");
    ExecutedGraphWindow w(Form_GID);
    const int side = static_cast<int>(state.range(0));
    const QRect r = side == 0 ? QRect(0, 0, 1920, 1000) : QRect(700, 300, side, side);
    QImage target(r.size(), QImage::Format_RGB32);
    for (auto _ : state) w.view()->render(&target, QPoint(), QRegion(r));
    platform::setMessages(nullptr);
}
// 40: the rectangle of one thread step; 0: a whole 1920 x 1000 viewport.
BENCHMARK(BM_RepaintSheet)->Arg(40)->Arg(0)->Unit(benchmark::kMicrosecond);

// One 100-ms step at x500 is 50 model seconds: one label per train and second. Second argument
// 1: every label changes every second; 0: the labels stay the same.
void BM_SpeedLabelsOfAStep(benchmark::State& state) {
    ResetModel();
    const int trains = static_cast<int>(state.range(0));
    const bool moving = state.range(1) != 0;
    for (int i = 0; i < trains; ++i) Poezd.Dobav()->f_vid = 1;
    speedFormCreate();
    const std::string label(150, '7');
    long second = 0;
    for (auto _ : state) {
        for (int sec = 0; sec < 50; ++sec, ++second)
            for (int b = 0; b < trains; ++b) {
                std::string t = label;
                const std::string n = std::to_string(moving ? second + b : b);
                t.replace(0, n.size(), n);
                Speed_Label(b, 0x0000FF, &t);
            }
        FlushSpeedLabels();  // the window reads the picture after the step
    }
    ResetModel();
}
BENCHMARK(BM_SpeedLabelsOfAStep)
    ->Args({30, 1})
    ->Args({150, 1})
    ->Args({30, 0})
    ->Args({150, 0})
    ->Unit(benchmark::kMillisecond);

// The built-in line's own traffic waits at the entry signals for the trainee: the trains stand,
// and their labels change every second all the same (the time standing), built from the train
// as the movement builds them.
void BM_SpeedLabelsOfStandingTrains(benchmark::State& state) {
    ResetModel();
    const int trains = static_cast<int>(state.range(0));
    for (int i = 0; i < trains; ++i) {
        TRec_Poezd& p = *Poezd.Dobav();
        p.f_vid = 1;
        p.f_nomer = static_cast<uint16_t>(2002 + 2 * i);
        p.f_nomer_str = std::to_string(p.f_nomer);
        p.f_dlina = 8760;
        p.f_ves = 5220;
        p.f_koord = 1234567;
        p.f_rasst_gol = 2500;
    }
    speedFormCreate();
    for (auto _ : state) {
        for (int sec = 0; sec < 50; ++sec)
            for (int b = 0; b < trains; ++b) {
                TRec_Poezd& p = Poezd.GetItem(b);
                ++p.f_stoyanka;
                const std::string t = SpeedLabelText(p);
                Speed_Label(b, VichZvetPoezda(p), &t);
            }
        FlushSpeedLabels();
    }
    ResetModel();
}
// 10: about the most trains the line's own traffic has at once.
BENCHMARK(BM_SpeedLabelsOfStandingTrains)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::qt::installQtPlatform();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
