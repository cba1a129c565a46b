// Whole-frame render speed of the thin glass path: a 1920 x 1080 test chart
// through the built plug-in in the standalone host, classic glass, for three
// thin shapes at each sampling quality, on one thread and on all of them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "Host.h"
#include "TestChart.h"

namespace {

using vitrel::standalone::EffectInstance;
using vitrel::standalone::Host;
using vitrel::standalone::RenderRequest;
using vitrel::standalone::RgbaImage;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// One host drives the plug-in at a time, so every benchmark shares it.
EffectInstance* chartInstance() {
    static std::unique_ptr<Host> host;
    static EffectInstance* fx = nullptr;
    if (!host) {
        host = std::make_unique<Host>();
        if (host->start() != kOfxStatOK) {
            std::fprintf(stderr, "render_bench: cannot start the plug-in: %s\n", host->lastError().c_str());
            return nullptr;
        }
        fx = host->createInstance();
        if (!fx) return nullptr;
        RgbaImage chart({0, 0, kWidth, kHeight});
        chart.pixels = vitrel::standalone::makeTestChart(kWidth, kHeight);
        fx->setSource(chart);
        fx->setValue("stock", 0); // "Classic glass"
        fx->setValue("coating", 0);
    }
    return fx;
}

// Arguments: optic index, quality (0 Draft, 1 Studio, 2 Fine), threads
// (0: every CPU).
void BM_ThinGlassFrame(benchmark::State& state) {
    EffectInstance* fx = chartInstance();
    if (!fx) {
        state.SkipWithError("plug-in not available");
        return;
    }
    fx->setValue("optic", static_cast<double>(state.range(0)));
    fx->setValue("quality", static_cast<double>(state.range(1)));
    RenderRequest request;
    request.threads = static_cast<unsigned>(state.range(2));
    for (auto _ : state) {
        if (fx->render(request) != kOfxStatOK) {
            state.SkipWithError("render failed");
            return;
        }
    }
    state.counters["MP/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight * 1e-6 *
                                                    static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

void thinGlassArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"optic", "quality", "threads"});
    for (int optic : {0, 1, 12})          // "Edge Wedge", "Triplet", "Kaleidoscope"
        for (int quality : {0, 1, 2})     // "Draft", "Studio", "Fine"
            for (int threads : {1, 0}) b->Args({optic, quality, threads});
}

BENCHMARK(BM_ThinGlassFrame)->Apply(thinGlassArguments)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
