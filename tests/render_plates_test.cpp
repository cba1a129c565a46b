// Band reads through the optical assemblies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "optics/Optics.h"
#include "optics/Solid.h"
#include "render/Pixel.h"
#include "render/Plates.h"

namespace vitrel {
namespace {

constexpr int kW = 400, kH = 64;

// A source whose channels tell where a read came from: red is x, green is
// y, blue is a non-linear mix, so any wrong weight or position shows.
struct Bench {
    std::vector<float4> source;
    std::vector<float4> pyramid{float4{0, 0, 0, 0}};
    Layout layout{0, 0, kW, kH, kW, 0, 0, kW, 0, 0, kW, kH, 0, 0, kW, kH};
    std::unique_ptr<Optics> optics = std::make_unique<Optics>();

    Bench() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                source.push_back({float(x), float(y), float((x * 7 + y * y) % 23), 1.0f});
        optics->boundary = 1;
        optics->pixelScale = {0.10510424f / 8.0f, 0.10510424f / 8.0f}; // calcite split of 8 pixels at power 1
    }

    float4 read(float2 at) const {
        return blurredSample(source.data(), pyramid.data(), layout, *optics, at, 0.0f, 0.0f);
    }

    float4 plate(float2 at, const SpectralBand& band, float2 axisA, float2 axisB) const {
        return plateSample(source.data(), pyramid.data(), layout, *optics, at, 0.0f, band, axisA, axisB, 0.0f);
    }

    float2 axis(float2 cosSin) const { return cosSin / optics->pixelScale; }
};

void expectColour(float4 actual, float4 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-4f) << what;
}

float4 weighted(float4 a, float wa, float4 b, float wb, float4 c = {}, float wc = 0, float4 d = {}, float wd = 0) {
    return a * wa + b * wb + c * wc + d * wd;
}

TEST(Plates, NoPowerBypassesEveryAssembly) {
    Bench b;
    const SpectralBand band{0.0f, 1.5f, {1, 1, 1}, 3.0f, 2.0f, 4.0f};
    const float2 at{40.25f, 30.5f};
    for (int kind = 0; kind <= 4; ++kind) {
        b.optics->assembly = kind;
        b.optics->assemblyPower = 0.0f;
        b.optics->analyzer = 90.0f;
        b.optics->crossAngle = 0.0f;
        prepareAssembly(*b.optics);
        expectColour(b.plate(at, band, b.axis({1, 0}), b.axis({0, 1})), b.read(at), "bypass");
    }
}

TEST(Plates, CalciteAnalyzerChoosesOrdinaryExtraordinaryOrAnEqualPair) {
    Bench b;
    b.optics->assembly = 3;
    b.optics->assemblyPower = 1.0f;
    const SpectralBand band{0.0f, 1.5f, {1, 1, 1}, 0, 0, 0};
    const float2 at{30.0f, 20.0f};
    const float2 axisA = b.axis({1, 0});
    const float4 ordinary = b.read(at);
    const float4 extraordinary = b.read(at + float2{8.0f, 0.0f});
    EXPECT_NEAR(extraordinary.x, 38.0f, 1e-4f);
    struct Case {
        float analyzer, share;
    };
    for (Case c : {Case{0, 0}, Case{45, 0.5f}, Case{90, 1}}) {
        b.optics->analyzer = c.analyzer;
        prepareAssembly(*b.optics);
        expectColour(b.plate(at, band, axisA, axisA), weighted(ordinary, 1 - c.share, extraordinary, c.share),
                     "calcite");
    }
}

TEST(Plates, CrossedPlatesAtZeroAndNinetyDegrees) {
    Bench b;
    b.optics->assembly = 4;
    b.optics->assemblyPower = 1.0f;
    b.optics->analyzer = 45.0f;
    const SpectralBand band{0.0f, 1.5f, {1, 1, 1}, 0, 0, 0};
    const float2 at{30.0f, 20.0f};
    for (float crossAngle : {0.0f, 90.0f}) {
        b.optics->crossAngle = crossAngle;
        prepareAssembly(*b.optics);
        const float2 axisA = b.axis(b.optics->plateAxis), axisB = b.axis(b.optics->crossAxis);
        const float2 d1 = 8.0f * float2{1, 0};
        const float2 d2 = 0.72f * 8.0f * b.optics->crossAxis;
        const float4 p00 = b.read(at), p10 = b.read(at + d1), p01 = b.read(at + d2), p11 = b.read(at + d1 + d2);
        const float4 expected = crossAngle == 0.0f ? weighted(p00, 0.5f, p11, 0.5f) : weighted(p10, 0.5f, p01, 0.5f);
        expectColour(b.plate(at, band, axisA, axisB), expected, crossAngle == 0.0f ? "crossed 0" : "crossed 90");
    }
}

TEST(Plates, CrossedPlatesWeighTheirFourImages) {
    Bench b;
    b.optics->assembly = 4;
    b.optics->assemblyPower = 0.5f;
    b.optics->analyzer = 30.0f;
    b.optics->crossAngle = 60.0f;
    b.optics->plateAngle = 20.0f;
    prepareAssembly(*b.optics);
    const SpectralBand band{0.0f, 1.5f, {1, 1, 1}, 0, 0, 0};
    const float2 at{40.0f, 25.0f};
    const float2 axisA = b.axis(b.optics->plateAxis), axisB = b.axis(b.optics->crossAxis);
    const float2 d1 = 4.0f * b.optics->plateAxis, d2 = 0.72f * 4.0f * b.optics->crossAxis;
    const float an = 0.25f, cr = 0.25f; // sin^2(30), cos^2(60)
    const float4 expected = weighted(b.read(at), (1 - an) * cr, b.read(at + d1), (1 - an) * (1 - cr),
                                     b.read(at + d2), an * (1 - cr), b.read(at + d1 + d2), an * cr);
    expectColour(b.plate(at, band, axisA, axisB), expected, "four images");
}

TEST(Plates, DeviatorAndNarrowTripletBandReadOnceAtTheDeviation) {
    Bench b;
    b.optics->assemblyPower = 1.0f;
    const float2 axis = b.axis({0.6f, 0.8f});
    // Half-step deviations 0.4 pixels apart along the axis: no smear.
    const float d = 0.5f * b.optics->pixelScale.x;
    const SpectralBand band{0.0f, 1.5f, {1, 1, 1}, 12 * d, 11.6f * d, 12.4f * d};
    const float2 at{30.3f, 20.6f};
    const float4 expected = b.read(at + float2{0.6f * 6.0f, 0.8f * 6.0f});
    for (int kind : {1, 2}) {
        b.optics->assembly = kind;
        expectColour(b.plate(at, band, axis, axis), expected, kind == 1 ? "triplet" : "deviator");
    }
}

TEST(Plates, WideTripletBandIsSmearedBetweenItsNeighbours) {
    Bench b;
    b.optics->assembly = 1;
    b.optics->assemblyPower = 1.0f;
    const float2 axis = b.axis({1, 0});
    const float px = b.optics->pixelScale.x;
    // From 2 to 12 pixels to the right: eleven reads whose mean on the red
    // ramp is the middle of the span.
    const SpectralBand band{0.0f, 1.5f, {1, 1, 1}, 5 * px, 2 * px, 12 * px};
    const float4 c = b.plate({30.0f, 20.0f}, band, axis, axis);
    EXPECT_NEAR(c.x, 37.0f, 1e-4f);
    EXPECT_NEAR(c.y, 20.0f, 1e-4f);
    // A span beyond 127 pixels is capped at 128 reads.
    const SpectralBand wide{0.0f, 1.5f, {1, 1, 1}, 0, -100 * px, 100 * px};
    const float4 capped = b.plate({200.0f, 20.0f}, wide, axis, axis);
    float4 expected{0, 0, 0, 0};
    for (int i = 0; i < 128; ++i) expected += b.read({200.0f - 100.0f + (i + 0.5f) / 128.0f * 200.0f, 20.0f});
    expectColour(capped, expected * (1.0f / 128.0f), "capped smear");
    EXPECT_NEAR(capped.x, 200.0f, 1e-3f);
}

} // namespace
} // namespace vitrel
