#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "optics/Pyramid.h"

// Counts every heap allocation so a test can show that a refused frame is
// refused before anything is allocated.
static std::atomic<long> gAllocations{0};

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Kept out of line so the compiler never pairs a visible new with free.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vitrel {
namespace {

constexpr int kMirror = 0, kExtend = 1, kTransparent = 2;

// A frame of w x h pixels inside a source with a margin of `margin` pixels
// on every side, rows stored top-down in memory when flipped (negative
// stride), as hosts may hand them over.
struct Frame {
    std::vector<float4> pixels;
    Layout layout{};
    const float4* origin = nullptr;

    Frame(int w, int h, int margin = 0, bool flipped = false) {
        const int sw = w + 2 * margin, sh = h + 2 * margin;
        pixels.assign(static_cast<std::size_t>(sw) * sh, float4{0, 0, 0, 0});
        layout.sourceX = 10 - margin;
        layout.sourceY = -5 - margin;
        layout.sourceWidth = sw;
        layout.sourceHeight = sh;
        layout.sourceStride = flipped ? -sw : sw;
        layout.frameX = 10;
        layout.frameY = -5;
        layout.frameWidth = w;
        layout.frameHeight = h;
        origin = flipped ? pixels.data() + static_cast<std::size_t>(sh - 1) * sw : pixels.data();
    }
    // Frame-relative pixel (x, y); may address the margin.
    float4& at(int x, int y) {
        const int sx = x + layout.frameX - layout.sourceX;
        const int sy = y + layout.frameY - layout.sourceY;
        return const_cast<float4*>(origin)[sx + static_cast<std::ptrdiff_t>(sy) * layout.sourceStride];
    }
    float2 position(float x, float y) const {
        return {x + static_cast<float>(layout.frameX), y + static_cast<float>(layout.frameY)};
    }
};

// Settings under which the full optical model may sample any level.
Optics blurryOptics(int boundary = kMirror) {
    Optics o{};
    o.pixelScale = {1.0f / 600.0f, 1.0f / 600.0f};
    o.opticalWeight = 1.0f;
    o.quality = 1;
    o.bandCount = 5;
    o.pupilCount = 17;
    o.boundary = boundary;
    return o;
}

void expectNear(float4 a, float4 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

TEST(PyramidLayout, OnePixelFrameStoresNoLevel) {
    Frame f(1, 1);
    Optics o = blurryOptics();
    configurePyramid(o, f.layout);
    EXPECT_EQ(o.levelCount, 0);
    EXPECT_EQ(o.pyramidTexels, 0);
    EXPECT_TRUE(buildPyramid(f.origin, f.layout, o).empty());
}

TEST(PyramidLayout, ThousandBySixHundredStoresTenHalvedLevels) {
    Layout layout{};
    layout.frameWidth = 1000;
    layout.frameHeight = 600;
    Optics o = blurryOptics();
    configurePyramid(o, layout);
    const int sizes[10][2] = {{500, 300}, {250, 150}, {125, 75}, {63, 38}, {32, 19},
                              {16, 10},   {8, 5},     {4, 3},    {2, 2},   {1, 1}};
    ASSERT_EQ(o.levelCount, 10);
    int offset = 0;
    float scale = 0.5f;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(o.levels[i].width, sizes[i][0]) << i;
        EXPECT_EQ(o.levels[i].height, sizes[i][1]) << i;
        EXPECT_EQ(o.levels[i].offset, offset) << i;
        EXPECT_EQ(o.levels[i].scale, scale) << i;
        offset += sizes[i][0] * sizes[i][1];
        scale *= 0.5f;
    }
    EXPECT_EQ(o.pyramidTexels, offset);
}

TEST(PyramidLayout, LevelsFollowTheLargestBlurTheSettingsCanProduce) {
    Layout layout{};
    layout.frameWidth = 1000;
    layout.frameHeight = 600;

    Optics sharp{};
    sharp.pixelScale = {1.0f / 600.0f, 1.0f / 600.0f};
    configurePyramid(sharp, layout);
    EXPECT_EQ(sharp.levelCount, 0) << "no blur, no pyramid";

    // Rim blur of 2 pixels: level 0.5 log2(17) = 2.04, so levels 1..3.
    Optics rim = sharp;
    rim.rimBlurPixels = 2.0f;
    configurePyramid(rim, layout);
    EXPECT_EQ(rim.levelCount, 3);
    EXPECT_NEAR(rim.hazeWideLevel, 0.5f * std::log2(1.0f + 4.0f * 23.4f * 23.4f), 1e-4f);

    Optics fullAperture = rim;
    fullAperture.optic = 6;
    configurePyramid(fullAperture, layout);
    EXPECT_EQ(fullAperture.levelCount, 0) << "the full aperture has no rim";

    Optics coverage = blurryOptics();
    coverage.view = 1;
    configurePyramid(coverage, layout);
    EXPECT_EQ(coverage.levelCount, 0);
}

TEST(PyramidLayout, OversizedFrameIsRefusedBeforeAnyAllocation) {
    // 80400 x 80400: the first level fits, the sum of all levels does not.
    // 80000 x 80000 stays just under the limit.
    struct Case {
        int side;
        bool refused;
    } cases[] = {{80000, false}, {80400, true}, {200000, true}};
    for (const Case& c : cases) {
        Layout layout{};
        layout.frameWidth = c.side;
        layout.frameHeight = c.side;
        Optics o = blurryOptics();
        const long before = gAllocations.load();
        long allocated = 0;
        std::string message;
        try {
            configurePyramid(o, layout);
            allocated = gAllocations.load() - before;
        } catch (const std::length_error& e) {
            allocated = gAllocations.load() - before;
            message = e.what();
        }
        if (c.refused) {
            EXPECT_EQ(message, "Source exceeds the optical filter buffer limit") << c.side;
            // Only the exception's message is allocated.
            EXPECT_LE(allocated, 1) << c.side;
        } else {
            EXPECT_EQ(message, "") << c.side;
            EXPECT_EQ(allocated, 0) << c.side;
            EXPECT_GT(o.pyramidTexels, 2000000000);
        }
    }
}

TEST(PyramidTexels, BoundaryRulesAtMinusOneAndPastTheEnd) {
    // Values encode the index: pixel (x, y) = (x, y, 0, 1).
    const int c = 5, d = 4;
    Frame f(c, d, 1);
    for (int y = -1; y <= d; ++y)
        for (int x = -1; x <= c; ++x) f.at(x, y) = {float(x), float(y), 0, 1};
    struct Case {
        int boundary;
        int x, y;
        float4 expected;
    } cases[] = {
        {kMirror, -1, 2, {1, 2, 0, 1}},      {kMirror, c, 2, {c - 2, 2, 0, 1}},
        {kMirror, 2, -1, {2, 1, 0, 1}},      {kMirror, 2, d, {2, d - 2, 0, 1}},
        {kMirror, -1, d, {1, d - 2, 0, 1}},  {kMirror, 2 * c + 1, 0, {3, 0, 0, 1}},
        {kExtend, -1, 2, {0, 2, 0, 1}},      {kExtend, c, 2, {c - 1, 2, 0, 1}},
        {kExtend, 2, -1, {2, 0, 0, 1}},      {kExtend, 2, d, {2, d - 1, 0, 1}},
        {kTransparent, -1, 2, {0, 0, 0, 0}}, {kTransparent, c, 2, {0, 0, 0, 0}},
        {kTransparent, 2, -1, {0, 0, 0, 0}}, {kTransparent, 2, d, {0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        Optics o = blurryOptics(k.boundary);
        const float4 v = mipTexel(f.origin, nullptr, f.layout, o, 0, k.x, k.y);
        EXPECT_EQ(v.x, k.expected.x) << k.boundary << " " << k.x << "," << k.y;
        EXPECT_EQ(v.y, k.expected.y) << k.boundary << " " << k.x << "," << k.y;
        EXPECT_EQ(v.w, k.expected.w) << k.boundary << " " << k.x << "," << k.y;
    }
}

TEST(PyramidTexels, StoredLevelsFollowTheSameRules) {
    Frame f(8, 2);
    Optics o = blurryOptics();
    configurePyramid(o, f.layout);
    ASSERT_GE(o.levelCount, 1);
    ASSERT_EQ(o.levels[0].width, 4);
    std::vector<float4> pyramid(o.pyramidTexels, float4{0, 0, 0, 0});
    for (int x = 0; x < 4; ++x) pyramid[o.levels[0].offset + x] = {float(x), 0, 0, 1};
    const int boundaries[3] = {kMirror, kExtend, kTransparent};
    const float atMinusOne[3] = {1, 0, 0}, atEnd[3] = {2, 3, 0};
    for (int b = 0; b < 3; ++b) {
        o.boundary = boundaries[b];
        EXPECT_EQ(mipTexel(f.origin, pyramid.data(), f.layout, o, 1, -1, 0).x, atMinusOne[b]) << b;
        EXPECT_EQ(mipTexel(f.origin, pyramid.data(), f.layout, o, 1, 4, 0).x, atEnd[b]) << b;
    }
}

TEST(PyramidTexels, UnpremultipliedSourceIsPremultipliedOnRead) {
    Frame f(3, 3, 0, true);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) f.at(x, y) = {0.5f, 1.0f, 0.2f, 0.5f};
    Optics o = blurryOptics(kExtend);
    o.sourceUnpremultiplied = 1;
    const float4 expected{0.25f, 0.5f, 0.1f, 0.5f};
    expectNear(mipTexel(f.origin, nullptr, f.layout, o, 0, 1, 1), expected, 0);
    expectNear(sample(f.origin, f.layout, o, f.position(0.5f, 0.5f)), expected);
    expectNear(sample(f.origin, f.layout, o, f.position(-3.0f, 7.25f)), expected);
    expectNear(filtered(f.origin, nullptr, f.layout, o, f.position(0.3f, 1.7f), 0.0f), expected);
}

TEST(PyramidBuild, KernelWeighsTapsOneThreeThreeOne) {
    // An impulse of 64 at frame pixel (2, 2) of a 4 x 4 frame.
    Frame f(4, 4);
    f.at(2, 2) = {64, 0, 0, 64};
    Optics o = blurryOptics(kTransparent);
    configurePyramid(o, f.layout);
    ASSERT_EQ(o.levelCount, 2);
    const std::vector<float4> pyramid = buildPyramid(f.origin, f.layout, o);
    ASSERT_EQ(pyramid.size(), 5u);
    // Texel (k, j) reads x in 2k-1 .. 2k+2: pixel 2 is tap 1 for k = 1 and
    // tap 3 for k = 0.
    EXPECT_FLOAT_EQ(pyramid[0].x, 1.0f);     // (0, 0): 1/8 * 1/8
    EXPECT_FLOAT_EQ(pyramid[1].x, 3.0f);     // (1, 0): 3/8 * 1/8
    EXPECT_FLOAT_EQ(pyramid[3].x, 9.0f);     // (1, 1): 3/8 * 3/8
    // Level 2 is built from level 1 (total 16) whose taps all have weight 3/8.
    EXPECT_FLOAT_EQ(pyramid[4].x, (1 + 3 + 3 + 9) * 9.0f / 64.0f);
}

TEST(PyramidBuild, FlatFrameStaysFlatAtEveryLevelUnderMirrorAndExtend) {
    for (int boundary : {kMirror, kExtend}) {
        Frame f(37, 21, 2);
        for (auto& p : f.pixels) p = {0.3f, 0.6f, 0.9f, 1.0f};
        Optics o = blurryOptics(boundary);
        configurePyramid(o, f.layout);
        const std::vector<float4> pyramid = buildPyramid(f.origin, f.layout, o);
        ASSERT_EQ(pyramid.size(), static_cast<std::size_t>(o.pyramidTexels));
        for (const float4& t : pyramid) expectNear(t, {0.3f, 0.6f, 0.9f, 1.0f});
    }
}

TEST(PyramidBuild, EveryTexelIsTheKernelOverBoundaryHandledTaps) {
    // Irregular unpremultiplied content in a flipped source with a margin:
    // the direct interior reads must agree with the boundary-handled ones.
    Frame f(23, 17, 3, true);
    unsigned seed = 12345;
    for (auto& p : f.pixels) {
        auto next = [&] { return (seed = seed * 1103515245u + 12345u) / 4294967296.0f; };
        p = {next(), next(), next(), 0.25f + 0.75f * next()};
    }
    Optics o = blurryOptics(kMirror);
    o.sourceUnpremultiplied = 1;
    configurePyramid(o, f.layout);
    const std::vector<float4> pyramid = buildPyramid(f.origin, f.layout, o);
    const float w[4] = {1, 3, 3, 1};
    for (int i = 0; i < o.levelCount; ++i) {
        const PyramidLevel& e = o.levels[i];
        for (int j = 0; j < e.height; ++j) {
            for (int k = 0; k < e.width; ++k) {
                float4 expected{0, 0, 0, 0};
                for (int b = 0; b < 4; ++b)
                    for (int a = 0; a < 4; ++a)
                        expected += (w[a] * w[b] / 64.0f) *
                                    mipTexel(f.origin, pyramid.data(), f.layout, o, i, 2 * k - 1 + a, 2 * j - 1 + b);
                expectNear(pyramid[e.offset + k + j * e.width], expected, 1e-6f);
            }
        }
    }
}

TEST(PyramidSampling, SampleFoldsPositionsByTheBoundaryRule) {
    // Horizontal ramp: pixel x holds x.
    Frame f(5, 3, 2);
    for (int y = -2; y < 5; ++y)
        for (int x = -2; x < 7; ++x) f.at(x, y) = {float(x), 0, 0, 1};
    struct Case {
        int boundary;
        float x;
        float expected;
    } cases[] = {
        {kMirror, -1.5f, 1.5f},  {kMirror, 5.5f, 2.5f},   {kMirror, 11.0f, 3.0f}, {kMirror, -30.0f, 2.0f},
        {kExtend, -1.5f, 0.0f},  {kExtend, 5.5f, 4.0f},   {kExtend, 2.25f, 2.25f},
        {kTransparent, -0.5f, 0.0f}, // half of the tap at 0, half outside the frame
        {kTransparent, 4.5f, 2.0f},  // half of pixel 4
    };
    for (const Case& c : cases) {
        Optics o = blurryOptics(c.boundary);
        const float4 v = sample(f.origin, f.layout, o, f.position(c.x, 1.0f));
        EXPECT_NEAR(v.x, c.expected, 1e-5f) << c.boundary << " at " << c.x;
    }
}

TEST(PyramidSampling, FilteredIgnoresThePyramidForTinyBlur) {
    Frame f(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) f.at(x, y) = {float(x), float(y), 0, 1};
    Optics o = blurryOptics();
    configurePyramid(o, f.layout);
    std::vector<float4> pyramid(o.pyramidTexels, float4{-100, -100, -100, -100});
    const float2 at = f.position(3.25f, 7.5f);
    expectNear(filtered(f.origin, pyramid.data(), f.layout, o, at, 0.02f), {3.25f, 7.5f, 0, 1});
    // Outside the frame the same read goes through the boundary rule.
    expectNear(filtered(f.origin, pyramid.data(), f.layout, o, f.position(-2.0f, 7.5f), 0.02f), {2.0f, 7.5f, 0, 1});
}

TEST(PyramidSampling, FilteredAboveTheTopLevelReturnsTheTopLevel) {
    Frame f(16, 16);
    Optics o = blurryOptics();
    configurePyramid(o, f.layout);
    ASSERT_EQ(o.levelCount, 4);
    std::vector<float4> pyramid(o.pyramidTexels, float4{0, 0, 0, 0});
    const int top = o.levelCount - 1;
    pyramid[o.levels[top].offset] = {0.7f, 0.1f, 0.2f, 1.0f};
    for (float level : {4.0f, 4.5f, 9.0f, 1000.0f}) {
        expectNear(filtered(f.origin, pyramid.data(), f.layout, o, f.position(6, 9), level), {0.7f, 0.1f, 0.2f, 1.0f},
                   0);
    }
    // Between levels 3 and 4 the two are blended.
    pyramid[o.levels[top - 1].offset + 0] = pyramid[o.levels[top - 1].offset + 1] =
        pyramid[o.levels[top - 1].offset + 2] = pyramid[o.levels[top - 1].offset + 3] = {0.1f, 0.1f, 0.2f, 1.0f};
    const float4 half = filtered(f.origin, pyramid.data(), f.layout, o, f.position(6, 9), 3.5f);
    EXPECT_NEAR(half.x, 0.4f, 1e-5f);
}

TEST(PyramidSampling, ScatterLevelReproducesLinearRamps) {
    // A cubic B-spline reproduces linear functions exactly, inside and (with
    // "Extend" clamping only beyond the ends) near the edges.
    Frame f(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) f.at(x, y) = {float(x), float(y), 0, 1};
    Optics o = blurryOptics(kMirror);
    configurePyramid(o, f.layout);
    const std::vector<float4> pyramid = buildPyramid(f.origin, f.layout, o);
    for (float2 u : {float2{5.3f, 17.8f}, float2{12.0f, 20.5f}}) {
        expectNear(scatterLevel(f.origin, pyramid.data(), f.layout, o, 0, f.position(u.x, u.y)), {u.x, u.y, 0, 1},
                   1e-4f);
    }
    // Level 1 texels of a ramp are the ramp at texel centres, so the read at
    // a frame position reproduces that position (interior texels only).
    const float4 v = scatterLevel(f.origin, pyramid.data(), f.layout, o, 1, f.position(13.5f, 17.5f));
    expectNear(v, {13.5f, 17.5f, 0, 1}, 1e-4f);
}

TEST(PyramidSampling, FarPositionsStayWithinTheFrameValues) {
    // Pixel x holds x (0..15); a read billions of pixels away resolves by the
    // boundary rule, so it can only blend values of the frame.
    Frame f(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) f.at(x, y) = {float(x), 0, 0, 1};
    for (int boundary : {kMirror, kExtend}) {
        Optics o = blurryOptics(boundary);
        configurePyramid(o, f.layout);
        const std::vector<float4> pyramid = buildPyramid(f.origin, f.layout, o);
        for (float x : {3.0e9f, -3.0e9f, 1.0e12f}) {
            const float2 at = f.position(x, 5.0f);
            const float4 reads[] = {filtered(f.origin, pyramid.data(), f.layout, o, at, 1.5f),
                                    scatterLevel(f.origin, pyramid.data(), f.layout, o, 0, at),
                                    scatterLevel(f.origin, pyramid.data(), f.layout, o, 1, at)};
            for (const float4& v : reads) {
                EXPECT_GE(v.x, -1e-4f) << boundary << " at " << x;
                EXPECT_LE(v.x, 15.0f + 1e-4f) << boundary << " at " << x;
            }
        }
    }
}

} // namespace
} // namespace vitrel
