#include <benchmark/benchmark.h>

#include "platform/bitmap.h"

using dnc::platform::Bitmap;
using dnc::platform::Pen;
using dnc::platform::PenStyle;
using dnc::platform::PixelFormat;

namespace {
constexpr int kSheetW = 2832, kSheetH = 1000;  // a graph sheet
}

// Clearing a whole graph sheet, 4-bit and RGB24.
static void BM_SheetFill(benchmark::State& state) {
    Bitmap b(kSheetW, kSheetH, state.range(0) ? PixelFormat::Rgb24 : PixelFormat::Indexed4);
    uint32_t v = 1;
    for (auto _ : state) {
        b.fillRect(0, 0, kSheetW, kSheetH, v);
        v ^= 3;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSheetW) * kSheetH);
}
BENCHMARK(BM_SheetFill)->Arg(0)->Arg(1);

// Flood fill of the whole sheet behind a grid of lines (the worst case of a segment fill).
static void BM_FloodFillSheet(benchmark::State& state) {
    Bitmap b(kSheetW, kSheetH);
    for (int x = 120; x < kSheetW; x += 18) b.line(x, 0, x, kSheetH - 40, Pen{2});
    uint32_t v = 1;
    for (auto _ : state) {
        b.floodFill(0, kSheetH - 1, v);
        v = v == 1 ? 3 : 1;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSheetW) * kSheetH);
}
BENCHMARK(BM_FloodFillSheet);

// One clock digit: seven small segment fills.
static void BM_FloodFillSegment(benchmark::State& state) {
    Bitmap b(17, 25);
    b.fillRect(2, 4, 5, 11, 3);
    uint32_t v = 3;
    for (auto _ : state) {
        v = v == 3 ? 15 : 3;
        b.floodFill(3, 5, v);
    }
}
BENCHMARK(BM_FloodFillSegment);

// The lines of a graph sheet: the hour grid and sloping train threads, solid, dotted and wide.
static void BM_SheetLines(benchmark::State& state) {
    Bitmap b(kSheetW, kSheetH);
    const int width = static_cast<int>(state.range(0));
    const PenStyle style = state.range(1) ? PenStyle::Dot : PenStyle::Solid;
    int64_t lines = 0;
    for (auto _ : state) {
        for (int h = 0; h <= 24; ++h) b.line(120 + 108 * h, 69, 120 + 108 * h, kSheetH - 50, Pen{7, width, style});
        for (int t = 0; t < 200; ++t) b.line(120 + 13 * t, 80, 200 + 13 * t, 950, Pen{9, width, style});
        lines += 225;
    }
    state.SetItemsProcessed(lines);
}
BENCHMARK(BM_SheetLines)->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({3, 0});
