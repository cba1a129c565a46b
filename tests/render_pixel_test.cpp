#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "optics/Pyramid.h"
#include "optics/Shapes.h"
#include "render/OpticalGlass.h"
#include "render/Pixel.h"
#include "render/PixelDispersion.h"
#include "render/PixelThinPath.h"
#include "render/SolidGlass.h"

namespace vitrel {
namespace {

constexpr int kSide = 64;

// A kSide x kSide frame at the origin inside a source that is two pixels
// larger on every side, so reads past the frame would find data.
struct Scene {
    std::vector<float4> pixels;
    Layout layout{};
    Optics optics{};
    const float4* source = nullptr;

    Scene() {
        const int sw = kSide + 4;
        pixels.assign(static_cast<std::size_t>(sw) * sw, float4{0.5f, 0.25f, 0.125f, 1.0f});
        layout.sourceX = layout.sourceY = -2;
        layout.sourceWidth = layout.sourceHeight = sw;
        layout.sourceStride = sw;
        layout.windowX2 = layout.windowY2 = kSide;
        layout.outputStride = kSide;
        layout.frameWidth = layout.frameHeight = kSide;
        source = pixels.data(); // the pixel at (sourceX, sourceY)

        // Classic glass, twin prism across the middle of the frame.
        optics.glassCenter = {32.0f, 32.0f};
        optics.keepCenter = {32.0f, 32.0f};
        optics.pixelScale = {1.0f / kSide, 1.0f / kSide};
        optics.rotation = {1.0f, 0.0f};
        optics.tilt = {1.0f, 0.0f};
        optics.pitch = {1.0f, 0.0f};
        optics.stretch = {1.0f, 1.0f};
        optics.size = 1.0f;
        optics.bend = 1.0f;
        optics.mix = 1.0f;
        optics.aspect = 1.0f;
        optics.radius = 0.0f;
        optics.optic = kOpticTwinPrism;
        optics.quality = 1;
        optics.boundary = 1;
    }
    float4& at(int x, int y) {
        return pixels[static_cast<std::size_t>(x - layout.sourceX) +
                      static_cast<std::size_t>(y - layout.sourceY) * layout.sourceWidth];
    }
    // Pixel (x, y) of a glass-local position.
    static int toPixel(float local) { return static_cast<int>(std::lround(32.0f + local * kSide)); }
    float4 render(int x, int y) const { return pixel(source, layout, optics, x, y, nullptr); }
};

bool bitEqual(float4 a, float4 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectNear(float4 a, float4 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

// Twin prism: the clear gap around local x = 0 is off the glass; local
// x = 0.34 lies deep inside the right-hand prism.
constexpr int kOffGlassX = 32;
constexpr int kOnGlassX = 32 + 22;

TEST(PixelDriver, OutsideTheFrameIsTransparentBlack) {
    Scene s;
    for (int x : {-1, kSide}) {
        EXPECT_TRUE(bitEqual(s.render(x, 10), {0, 0, 0, 0})) << x;
        EXPECT_TRUE(bitEqual(s.render(10, x), {0, 0, 0, 0})) << x;
    }
}

TEST(PixelDriver, OffTheGlassPassesThroughBitExactly) {
    struct Case {
        int sourceUnpremultiplied, outputUnpremultiplied;
        float4 in, out;
    } cases[] = {
        {0, 0, {0.3f, 2.5f, -0.1f, 0.6f}, {0.3f, 2.5f, -0.1f, 0.6f}},
        {1, 1, {0.3f, 2.5f, -0.1f, 0.6f}, {0.3f, 2.5f, -0.1f, 0.6f}},
        {1, 0, {0.5f, 1.0f, 0.25f, 0.5f}, {0.25f, 0.5f, 0.125f, 0.5f}},
        {0, 1, {0.25f, 0.5f, 0.125f, 0.5f}, {0.5f, 1.0f, 0.25f, 0.5f}},
        // Premultiplied colour at alpha 0 has no straight colour.
        {0, 1, {0.5f, 0.2f, 0.1f, 0.0f}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Scene s;
        s.optics.sourceUnpremultiplied = c.sourceUnpremultiplied;
        s.optics.outputUnpremultiplied = c.outputUnpremultiplied;
        s.at(kOffGlassX, 32) = c.in;
        s.at(kOffGlassX, 10) = c.in;
        EXPECT_TRUE(bitEqual(s.render(kOffGlassX, 32), c.out)) << c.sourceUnpremultiplied << c.outputUnpremultiplied;
        EXPECT_TRUE(bitEqual(s.render(kOffGlassX, 10), c.out)) << c.sourceUnpremultiplied << c.outputUnpremultiplied;
        // No mix, or no bend on inactive glass, is a pass-through too.
        s.at(kOnGlassX, 32) = c.in;
        s.optics.mix = 0.0f;
        EXPECT_TRUE(bitEqual(s.render(kOnGlassX, 32), c.out));
        s.optics.mix = 1.0f;
        s.optics.bend = 0.0f;
        EXPECT_TRUE(bitEqual(s.render(kOnGlassX, 32), c.out));
    }
}

// A horizontal ramp makes the refracted read position visible in the red
// channel.
void fillRamp(Scene& s) {
    for (int y = -2; y < kSide + 2; ++y)
        for (int x = -2; x < kSide + 2; ++x) s.at(x, y) = {static_cast<float>(x), static_cast<float>(y), 0.5f, 1.0f};
}

TEST(PixelDriver, OnTheGlassReadsTheSourceWhereTheFacetSendsIt) {
    Scene s;
    fillRamp(s);
    s.optics.quality = 0;
    const float angle = 0.4f;
    s.optics.rotation = {std::cos(angle), std::sin(angle)};
    const float2 local{0.32f, 0.05f};
    const float c = s.optics.rotation.x, sn = s.optics.rotation.y;
    const int x = Scene::toPixel(c * local.x - sn * local.y);
    const int y = Scene::toPixel(sn * local.x + c * local.y);
    // Twin prism right half: slope (-0.65, 0.16 y) at the pixel's own local
    // position; the deviation at index 1.51, turned into image axes.
    const double wx = (c * (x - 32.0) + sn * (y - 32.0)) / kSide, wy = (c * (y - 32.0) - sn * (x - 32.0)) / kSide;
    const double gx = -0.65, gy = 0.16 * wy, J = gx * gx + gy * gy;
    const double root = std::sqrt(1.0 - (1.51 * 1.51 - 1.0) * J);
    const double f = (1.51 - root) / (1.51 * J + root);
    ASSERT_GT(std::fabs(wx + 0.1 * wy) - 0.2 - 0.045 * wy * wy, 0.05) << "pixel deep inside the prism";
    const double dx = 0.95 * f * (c * gx - sn * gy) * kSide, dy = 0.95 * f * (sn * gx + c * gy) * kSide;
    const float4 out = s.render(x, y);
    EXPECT_NEAR(out.x, x + dx, 2e-3);
    EXPECT_NEAR(out.y, y + dy, 2e-3);
    EXPECT_FLOAT_EQ(out.w, 1.0f);
}

TEST(PixelDriver, ClearSubjectAtFullProtectionPassesExactly) {
    Scene s;
    fillRamp(s);
    s.optics.keepCenter = {static_cast<float>(kOnGlassX), 32.0f};
    s.optics.radius = 0.2f;
    s.optics.protect = 1.0f;
    EXPECT_TRUE(bitEqual(s.render(kOnGlassX, 32), s.at(kOnGlassX, 32)));
    s.optics.view = 1;
    EXPECT_TRUE(bitEqual(s.render(kOnGlassX, 32), {0, 0, 0, 1}));
    // Without a radius nothing is protected.
    s.optics.view = 0;
    s.optics.radius = 0.0f;
    EXPECT_GT(std::fabs(s.render(kOnGlassX, 32).x - kOnGlassX), 5.0f);
}

TEST(PixelDriver, CoverageViewIsBlackOffAndWhiteOnFullGlass) {
    Scene s;
    s.optics.view = 1;
    s.optics.mix = 0.0f; // the coverage view ignores the early returns
    EXPECT_TRUE(bitEqual(s.render(kOffGlassX, 32), {0, 0, 0, 1}));
    s.optics.mix = 1.0f;
    EXPECT_TRUE(bitEqual(s.render(kOffGlassX, 32), {0, 0, 0, 1}));
    EXPECT_TRUE(bitEqual(s.render(kOnGlassX, 32), {1, 1, 1, 1}));
    s.optics.optic = kOpticFullAperture;
    EXPECT_TRUE(bitEqual(s.render(kOffGlassX, 32), {1, 1, 1, 1}));
    // Half the mix, half the coverage.
    s.optics.mix = 0.5f;
    expectNear(s.render(kOnGlassX, 32), {0.5f, 0.5f, 0.5f, 1.0f}, 1e-6f);
}

TEST(PixelDriver, OpticalWeightOneHandsThePixelToTheOpticalPath) {
    Scene s;
    fillRamp(s);
    s.optics.opticalWeight = 1.0f;
    s.optics.pupilCount = 5;
    s.optics.bandCount = 1;
    s.optics.bands[0] = {0.0f, 1.51f, {1.0f, 1.0f, 1.0f}, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 5; ++i) s.optics.pupil[i] = {0.3f * (i % 2), 0.2f * (i / 2)};
    const float2 p{static_cast<float>(kOnGlassX), 32.0f};
    const float2 w{(p.x - 32.0f) / kSide, 0.0f};
    const float m = 1.0f / kSide;
    const float D = m; // no edge softness, one pixel wider than the 0.004 floor
    const float C = 0.5f * m;
    const float4 l = s.at(kOnGlassX, 32);
    const float4 expected =
        opticalGlass<false>(s.source, nullptr, s.layout, s.optics, p, w, s.optics.pixelScale, l, 0.0f, D, C);
    EXPECT_TRUE(bitEqual(s.render(kOnGlassX, 32), expected));
}

TEST(PixelDriver, SolidOpticsAreHandedToTheSolidPath) {
    Scene s;
    fillRamp(s);
    s.optics.optic = kOpticSolidWedge;
    const float2 p{40.0f, 30.0f};
    const float2 w{8.0f / kSide, -2.0f / kSide};
    const float4 l = s.at(40, 30);
    const float4 expected =
        solidPixel(s.source, nullptr, s.layout, s.optics, p, w, s.optics.pixelScale, l, l, 0.0f);
    EXPECT_TRUE(bitEqual(s.render(40, 30), expected));
}

TEST(ThinPath, SeamsGetRotatedPassesByQualityAndSeamDetail) {
    // A pixel on the triplet's seam between its lower and right facets,
    // over a frame whose upper half is white: the two facets send the
    // samples to opposite halves.
    Scene s;
    for (int y = -2; y < kSide + 2; ++y)
        for (int x = -2; x < kSide + 2; ++x) s.at(x, y) = y >= 32 ? float4{1, 1, 1, 1} : float4{0, 0, 0, 1};
    s.optics.optic = kOpticTriplet;
    const float2 onSeam{0.3f, 0.3f * 0.57735027f};
    const float2 onFacet{0.0f, 0.4f};
    struct Case {
        int quality, seamHigh;
        float2 w;
        int passes;
    } cases[] = {
        {0, 0, onSeam, 1}, {0, 1, onSeam, 1}, {1, 0, onSeam, 2},  {1, 1, onSeam, 4},
        {2, 0, onSeam, 2}, {2, 1, onSeam, 4}, {2, 1, onFacet, 1},
    };
    for (const Case& c : cases) {
        s.optics.quality = c.quality;
        s.optics.seamHigh = c.seamHigh;
        const float2 p = s.optics.glassCenter + c.w * static_cast<float>(kSide);
        const ThinPixel px{p,    c.w,  s.at(32, 32), 0.0f, 0.02f, 0.01f, thinSampleCount(s.optics, false),
                           glassSurface(c.w, s.optics)};
        const ThinPassSums sums = thinPasses(s.source, s.layout, s.optics, nullptr, px);
        EXPECT_EQ(sums.passes, c.passes) << c.quality << " " << c.seamHigh;
    }
}

TEST(ThinPath, SampleCountFollowsQualityUnlessFootprintFree) {
    Optics o{};
    const int expected[3] = {1, 5, 9};
    for (int q = 0; q < 3; ++q) {
        o.quality = q;
        o.softness = 0.0f;
        EXPECT_EQ(thinSampleCount(o, false), expected[q]);
        EXPECT_EQ(thinSampleCount(o, true), 1);
        o.softness = 0.2f;
        EXPECT_EQ(thinSampleCount(o, true), expected[q]);
    }
}

TEST(Dispersion, ReadsFollowTheOnScreenSpread) {
    struct Case {
        int quality;
        float spectrum;
        float2 chroma;
        int reads;
    } cases[] = {
        {1, 0.0f, {0, 0}, 1},      {2, 0.0f, {0, 0}, 1},        {1, 0.3f, {0, 0}, 9},
        {0, 0.3f, {60, 80}, 5},    {1, 0.3f, {60, 80}, 65},     {2, 0.0f, {0, 100}, 65},
        {1, 0.3f, {3, 0}, 9},      {1, 0.3f, {6, 8}, 22},       {2, 0.3f, {1, 0}, 17},
    };
    for (const Case& c : cases) {
        Optics o{};
        o.quality = c.quality;
        o.spectrum = c.spectrum;
        int reads = 0;
        const float4 v = disperse(o, {10, 10}, c.chroma, [&](float2) {
            ++reads;
            return float4{0.2f, 0.4f, 0.6f, 0.8f};
        });
        EXPECT_EQ(reads, c.reads) << c.quality << " " << c.chroma.x << "," << c.chroma.y;
        // A flat source keeps its colour however it is spread.
        expectNear(v, {0.2f, 0.4f, 0.6f, 0.8f}, 1e-6f);
    }
}

TEST(Dispersion, SpreadSendsRedOneWayAndBlueTheOther) {
    // Positions run from -0.88 (red end) to +1.12 (blue end) times chroma.
    Optics o{};
    o.quality = 2;
    o.spectrum = 1.0f;
    const float4 v = disperse(o, {0, 0}, {10, 0}, [](float2 q) { return float4{q.x, q.x, q.x, 1.0f}; });
    EXPECT_LT(v.x, -3.0f);
    EXPECT_GT(v.z, 3.0f);
    EXPECT_NEAR(v.w, 1.0f, 1e-6f);
}

TEST(BlurredSample, DetailSelectsTrilinearCubicOrTheirBlend) {
    Scene s;
    for (int y = -2; y < kSide + 2; ++y)
        for (int x = -2; x < kSide + 2; ++x)
            s.at(x, y) = ((x / 3 + y / 5) % 2) ? float4{1, 0.5f, 0, 1} : float4{0, 0.2f, 1, 1};
    s.optics.opticalWeight = 1.0f;
    s.optics.bandCount = 5;
    configurePyramid(s.optics, s.layout);
    const std::vector<float4> pyramid = buildPyramid(s.source, s.layout, s.optics);
    const float4* py = pyramid.data();
    const float2 at{20.3f, 41.7f};
    auto fil = [&](float level) { return filtered(s.source, py, s.layout, s.optics, at, level); };
    auto cub = [&](int level) { return scatterLevel(s.source, py, s.layout, s.optics, level, at); };
    auto blur = [&](float level, float detail) {
        return blurredSample(s.source, py, s.layout, s.optics, at, level, detail);
    };
    // Below 0.55, or a level above the detail: trilinear.
    EXPECT_TRUE(bitEqual(blur(0.5f, 0.5f), fil(0.5f)));
    EXPECT_TRUE(bitEqual(blur(2.5f, 1.0f), fil(2.5f)));
    // At 1.55 and above: the cubic levels blended by the fraction.
    expectNear(blur(2.25f, 2.25f), cub(2) + (cub(3) - cub(2)) * 0.25f, 1e-6f);
    // Between: halfway (smoothstep 0.5) between trilinear and cubic.
    const float4 levelled = cub(1) + (cub(2) - cub(1)) * 0.05f;
    expectNear(blur(1.05f, 1.05f), fil(1.05f) + (levelled - fil(1.05f)) * 0.5f, 1e-6f);
}

} // namespace
} // namespace vitrel
