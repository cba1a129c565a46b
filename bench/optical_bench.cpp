// The optical glass path on a 1920x1080 test chart: the default "Triplet"
// in "Crown / N-BK7" at "Draft", "Studio" and "Fine", by calling pixel over
// the rows with the prepared records, as the render's row workers do.
// Reports megapixels and band samples per second (pixels on the glass times
// pupil samples times bands of the first pass; seam passes and spectral
// sub-samples come on top), on one thread and on all of them.
//
// One thread renders every 8th row (the rows still spread over the whole
// glass), so a run stays short; all threads render the full frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "render_optical_scene.h"
#include "TestChart.h"
#include "optics/Shapes.h"

namespace {

using vitrel::float4;
using vitrel::Optics;
using vitrel_test::RenderScene;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSingleThreadRowStep = 8;

struct PreparedGlass {
    RenderScene scene;
    std::vector<unsigned char> onGlass; // pixels handed to the optical path
};

PreparedGlass prepare(int quality) {
    PreparedGlass p{vitrel_test::defaultScene(kWidth, kHeight, 1), {}};
    p.scene.optics->quality = quality;
    const std::vector<float> rgba = vitrel::standalone::makeTestChart(kWidth, kHeight);
    std::vector<float4> chart(kWidth * kHeight);
    std::memcpy(chart.data(), rgba.data(), chart.size() * sizeof(float4));
    vitrel_test::prepareScene(p.scene, std::move(chart));

    // The pixel driver's off-glass test, to count the band samples.
    const Optics& o = *p.scene.optics;
    const vitrel::float2 dc = vitrel_test::edgeAndPupil(o);
    p.onGlass.resize(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const vitrel::float2 w = vitrel_test::glassLocal(o, {float(x), float(y)});
            p.onGlass[y * kWidth + x] = vitrel::glassSurface(w, o).edge >= -dc.x - 2.0f * dc.y;
        }
    return p;
}

void renderRows(const RenderScene& s, std::vector<float4>& out, int first, int step) {
    for (int y = first; y < kHeight; y += step)
        for (int x = 0; x < kWidth; ++x) out[y * kWidth + x] = vitrel_test::renderPixel(s, x, y);
}

double bandSamples(const PreparedGlass& p, int first, int step) {
    double pixels = 0;
    for (int y = first; y < kHeight; y += step)
        for (int x = 0; x < kWidth; ++x) pixels += p.onGlass[y * kWidth + x];
    return pixels * p.scene.optics->pupilCount * p.scene.optics->bandCount;
}

void report(benchmark::State& state, double pixels, double samples) {
    state.counters["MP/s"] = benchmark::Counter(pixels * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["band samples/s"] = benchmark::Counter(samples, benchmark::Counter::kIsIterationInvariantRate);
}

void OpticalGlassOneThread(benchmark::State& state) {
    const PreparedGlass p = prepare(int(state.range(0)));
    std::vector<float4> out(kWidth * kHeight);
    for (auto _ : state) {
        renderRows(p.scene, out, 0, kSingleThreadRowStep);
        benchmark::DoNotOptimize(out.data());
    }
    report(state, double(kWidth) * ((kHeight + kSingleThreadRowStep - 1) / kSingleThreadRowStep),
           bandSamples(p, 0, kSingleThreadRowStep));
}

void OpticalGlassAllThreads(benchmark::State& state) {
    const PreparedGlass p = prepare(int(state.range(0)));
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<float4> out(kWidth * kHeight);
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) workers.emplace_back([&, t] { renderRows(p.scene, out, t, threads); });
        for (std::thread& w : workers) w.join();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["threads"] = threads;
    report(state, double(kWidth) * kHeight, bandSamples(p, 0, 1));
}

// Argument: quality 0 "Draft", 1 "Studio", 2 "Fine".
BENCHMARK(OpticalGlassOneThread)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(OpticalGlassAllThreads)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
