// Cost per call of the thin glass shapes: glassSurface for every thin shape,
// plain and under an uneven stretch (near the outline it refines with four
// more shape calls), and polish with bevel, ripple, tilt and pitch all on.
// The points sweep a 64x64 grid over the glass so that branches vary as
// they do across a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "optics/Prepare.h"
#include "optics/Shapes.h"

namespace {

using vitrel::float2;
using vitrel::Optics;
using vitrel::Surface;

constexpr int kGrid = 64;
constexpr int kThinShapes[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14};

Optics benchOptics(int optic, bool stretched, bool finished) {
    Optics o{};
    o.optic = optic;
    o.cutSides = 6;
    o.size = 0.6f;
    o.pixelScale = {1.0f / 1080.0f, 1.0f / 1080.0f};
    o.rotation = {1.0f, 0.0f};
    o.tilt = {1.0f, 0.0f};
    o.stretch = stretched ? float2{1.6f, 0.8f} : float2{1.0f, 1.0f};
    o.coatingTone = 1.0f;
    o.softness = 0.3f;
    o.edgeSoftness = 0.3f;
    if (finished) {
        o.bevel = 0.6f;
        o.ripple = 0.5f;
        o.tilt = {std::cos(0.15f), std::sin(0.15f)};
        o.pitchAngle = 0.12f;
    }
    vitrel::preparePupil(o);
    return o;
}

float2 gridPoint(int i) {
    const int x = i % kGrid;
    const int y = (i / kGrid) % kGrid;
    return {-1.1f + 2.2f * x / kGrid, -1.1f + 2.2f * y / kGrid};
}

void glassSurfaceCost(benchmark::State& state, bool stretched) {
    const Optics o = benchOptics(kThinShapes[state.range(0)], stretched, false);
    int i = 0;
    for (auto _ : state) {
        Surface s = vitrel::glassSurface(gridPoint(i++), o);
        benchmark::DoNotOptimize(s);
    }
    state.SetLabel(std::to_string(o.optic));
}

void BM_GlassSurface(benchmark::State& state) { glassSurfaceCost(state, false); }
void BM_GlassSurfaceStretched(benchmark::State& state) { glassSurfaceCost(state, true); }

void BM_PolishEveryFinish(benchmark::State& state) {
    const Optics o = benchOptics(kThinShapes[state.range(0)], true, true);
    // The surface at each grid point is evaluated once, outside the loop.
    Surface surfaces[kGrid * kGrid];
    for (int i = 0; i < kGrid * kGrid; ++i) surfaces[i] = vitrel::glassSurface(gridPoint(i), o);
    int i = 0;
    for (auto _ : state) {
        const int k = i++ % (kGrid * kGrid);
        float2 slope = vitrel::polish(gridPoint(k), surfaces[k], o);
        benchmark::DoNotOptimize(slope);
    }
    state.SetLabel(std::to_string(o.optic));
}

BENCHMARK(BM_GlassSurface)->DenseRange(0, 11);
BENCHMARK(BM_GlassSurfaceStretched)->DenseRange(0, 11);
BENCHMARK(BM_PolishEveryFinish)->DenseRange(0, 11);

} // namespace
