// The solid glass path on a 1920x1080 test chart: the default optic (the
// "Solid Wedge" at "Studio") and the heaviest preset shape (the eight-sided
// "Tumbling Brilliant" jewel at "Fine", with bevel, ripple, haze and every
// aberration). Reports megapixels and band samples per second, on one
// thread and on all of them.
//
// One thread renders every 8th row of the frame (the rows spread over the
// whole solid, as the render's row interleaving does), so a run stays short;
// all threads render the full frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "support/RenderScene.h"
#include "TestChart.h"

namespace {

using vitrel::float4;
using vitrel::Optics;
using vitrel_test::RenderScene;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSingleThreadRowStep = 8;

void defaultWedge(Optics&) {}

// Preset "Solid Glass / Tumbling Brilliant" at "Fine".
void tumblingBrilliant(Optics& o) {
    o.optic = 9;
    o.cutSides = 8;
    o.stock = 7;
    o.size = 0.85f;
    o.rotation = vitrel_test::cosSinDegrees(8.0f);
    o.tilt = vitrel_test::cosSinDegrees(8.0f);
    o.pitchAngle = 8.0f * 0.017453292f;
    o.bend = 0.6f;
    o.spectrum = 0.48f;
    o.softness = 0.08f;
    o.reflection = 0.46f;
    o.coma = 0.05f;
    o.astigmatism = 0.07f;
    o.spherical = 0.09f;
    o.curvature = 0.05f;
    o.axial = 0.08f;
    o.ripple = 0.06f;
    o.bevel = 0.28f;
    o.haze = 0.05f;
    o.thickness = 0.2f;
    o.distance = 0.7f;
    o.quality = 2;
}

struct PreparedSolid {
    RenderScene scene;
    std::vector<float> covered; // coverage per pixel, for the band-sample count
};

PreparedSolid prepare(void (*adjust)(Optics&)) {
    PreparedSolid p{vitrel_test::defaultScene(kWidth, kHeight), {}};
    adjust(*p.scene.optics);
    const std::vector<float> rgba = vitrel::standalone::makeTestChart(kWidth, kHeight);
    std::vector<float4> chart(kWidth * kHeight);
    std::memcpy(chart.data(), rgba.data(), chart.size() * sizeof(float4));
    vitrel_test::prepareScene(p.scene, std::move(chart));

    // Band samples are pupil samples times bands over the pixels the solid
    // touches; the coverage view finds those without tracing.
    Optics& o = *p.scene.optics;
    o.view = 1;
    p.covered.resize(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) p.covered[y * kWidth + x] = vitrel_test::renderPixel(p.scene, x, y).x;
    o.view = 0;
    return p;
}

const PreparedSolid& scene(int which) {
    static const PreparedSolid wedge = prepare(defaultWedge);
    static const PreparedSolid jewel = prepare(tumblingBrilliant);
    return which == 0 ? wedge : jewel;
}

void renderRows(const RenderScene& s, std::vector<float4>& out, int firstRow, int rowStep) {
    for (int y = firstRow; y < kHeight; y += rowStep)
        for (int x = 0; x < kWidth; ++x) out[y * kWidth + x] = vitrel_test::renderPixel(s, x, y);
}

void solidFrame(benchmark::State& state) {
    const PreparedSolid& p = scene(int(state.range(0)));
    const bool allThreads = state.range(1) != 0;
    const int threads = allThreads ? int(std::max(1u, std::thread::hardware_concurrency())) : 1;
    const int rowStep = allThreads ? 1 : kSingleThreadRowStep;
    std::vector<float4> out(kWidth * kHeight);

    double bandSamples = 0.0;
    const Optics& o = *p.scene.optics;
    for (int y = 0; y < kHeight; y += rowStep)
        for (int x = 0; x < kWidth; ++x)
            if (p.covered[y * kWidth + x] > 0.0f) bandSamples += double(o.pupilCount) * o.bandCount;
    const double pixels = double(kWidth) * ((kHeight + rowStep - 1) / rowStep);

    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back([&, t] { renderRows(p.scene, out, t * rowStep, threads * rowStep); });
        renderRows(p.scene, out, 0, threads * rowStep);
        for (std::thread& w : workers) w.join();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["Mpixels"] = benchmark::Counter(pixels * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["band samples"] = benchmark::Counter(bandSamples, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["threads"] = threads;
}

// Args: scene (0 default wedge, 1 heaviest jewel), all threads.
BENCHMARK(solidFrame)
    ->ArgNames({"jewel", "allThreads"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
