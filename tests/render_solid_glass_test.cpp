#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/SolidGlass.h"
#include "render/SolidTrace.h"
#include "render/Vec3.h"
#include "support/RenderScene.h"

namespace vitrel {
namespace {

using vitrel_test::RenderScene;

constexpr int kWidth = 240;
constexpr int kHeight = 160;

// Smooth but everywhere different, so any displacement changes the colour.
std::vector<float4> gradientSource(float alpha = 1.0f) {
    std::vector<float4> image(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float r = float(x) / kWidth, g = float(y) / kHeight;
            const float b = 0.5f + 0.4f * std::sin(0.13f * x + 0.07f * y);
            image[y * kWidth + x] = float4{r, g, b, 1.0f} * alpha;
        }
    return image;
}

RenderScene preparedScene(void (*adjust)(Optics&) = nullptr, float alpha = 1.0f) {
    RenderScene s = vitrel_test::defaultScene(kWidth, kHeight);
    if (adjust) adjust(*s.optics);
    vitrel_test::prepareScene(s, gradientSource(alpha));
    return s;
}

float4 sourceAt(const RenderScene& s, float2 p) {
    const int x = int(std::lround(p.x)), y = int(std::lround(p.y));
    return s.source[y * kWidth + x];
}

// The solid path at glass-local w with the clear subject weight c.
float4 solidAt(const RenderScene& s, float2 w, float c = 0.0f) {
    const Optics& o = *s.optics;
    const float2 p = vitrel_test::pixelOf(o, w);
    const float4 l = sourceAt(s, p);
    return solidPixel(s.source.data(), s.pyramid.data(), s.layout, o, p, w, o.pixelScale, l, l, c);
}

// A point well inside the centre rim, and one outside the middle of its
// longest edge by `outside` glass units.
float2 insidePoint(const Optics& o) { return o.projectedRims[0].centroid; }

float2 outsidePoint(const Optics& o, float outside) {
    const ProjectedRim& rim = o.projectedRims[0];
    int longest = 0;
    float best = -1.0f;
    for (int i = 0; i < rim.count; ++i) {
        const float4 a = rim.points[i], b = rim.points[(i + 1) % rim.count];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > best) best = len, longest = i;
    }
    const float4 a = rim.points[longest], b = rim.points[(longest + 1) % rim.count];
    const float2 mid = {0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
    return mid - float2{a.z, a.w} * outside;
}

float onePixel(const Optics& o) { return std::fmax(o.pixelScale.x, o.pixelScale.y) / o.size; }

void expectColour(float4 got, float4 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
    EXPECT_NEAR(got.w, want.w, tolerance);
}

void coverageView(Optics& o) { o.view = 1; }

struct WeightCase {
    float mix, c, expected;
};

TEST(SolidGlass, CoverageInsideIsMixTimesClearSubject) {
    RenderScene s = preparedScene(coverageView);
    const WeightCase cases[] = {{1.0f, 0.0f, 1.0f}, {0.6f, 0.0f, 0.6f}, {1.0f, 0.25f, 0.75f},
                                {0.5f, 0.5f, 0.25f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    for (const WeightCase& k : cases) {
        s.optics->mix = k.mix;
        const float4 v = solidAt(s, insidePoint(*s.optics), k.c);
        EXPECT_FLOAT_EQ(v.x, k.expected) << "mix " << k.mix << " c " << k.c;
        EXPECT_EQ(v.x, v.y);
        EXPECT_EQ(v.x, v.z);
        EXPECT_EQ(v.w, 1.0f);
    }
}

TEST(SolidGlass, PixelJustOutsideTheOutlineIsPartlyCovered) {
    RenderScene s = preparedScene(coverageView);
    const Optics& o = *s.optics;
    const float2 w = outsidePoint(o, 0.5f * onePixel(o));
    const float full = solidAt(s, w).x;
    EXPECT_GT(full, 0.0f);
    EXPECT_LT(full, 0.5f);
    // The partial coverage scales with mix and the clear subject as well.
    s.optics->mix = 0.5f;
    EXPECT_NEAR(solidAt(s, w, 0.5f).x, 0.25f * full, 1e-6f);

    // In the result the missing samples show the working colour and the
    // others the traced one.
    s.optics->mix = 1.0f;
    s.optics->view = 0;
    const float2 p = vitrel_test::pixelOf(o, w);
    const float4 l = sourceAt(s, p);
    const float4 r = solidAt(s, w);
    EXPECT_GT(std::fabs(r.x - l.x) + std::fabs(r.y - l.y) + std::fabs(r.z - l.z), 1e-3f);
}

// Inside the rim band but farther outside than the soft outline reaches,
// every pupil sample misses: the pixel shows the pass-through colour, which
// for a straight-alpha output differs from the premultiplied working colour.
TEST(SolidGlass, PixelWhoseSamplesAllMissPassesThrough) {
    RenderScene s = preparedScene(
        [](Optics& o) {
            o.softness = 0.0f; // every sample sees the same rim
            o.outputUnpremultiplied = 1;
        },
        0.5f);
    const Optics& o = *s.optics;
    const float rb = std::sqrt(o.rimSoftness * o.rimSoftness + o.pupilSpread * o.pupilSpread);
    const float Ws = 1.5f * onePixel(o) + rb + std::fabs(o.rimChromaShift);
    ASSERT_LT(Ws, o.solidRimBand);
    const float2 w = outsidePoint(o, 0.5f * (Ws + o.solidRimBand));
    const float2 p = vitrel_test::pixelOf(o, w);
    const float4 l = sourceAt(s, p);
    const float4 h = {2.0f * l.x, 2.0f * l.y, 2.0f * l.z, 0.5f};
    const float4 r = solidPixel(s.source.data(), s.pyramid.data(), s.layout, o, p, w, o.pixelScale, l, h, 0.0f);
    expectColour(r, h, 0.0f);
}

// With no defocus every ray runs straight down from its sample position; a
// slab (no facet slope) then shows exactly what lies behind it.
void straightThroughSlab(Optics& o) {
    o.softness = 0.0f;
    o.bend = 0.0f;
    o.reflection = 0.0f;
}

// Without defocus and edge softness the outline is sharp: a pixel centred on
// a straight edge is half covered, one centred on a right-angled corner of
// the rim a quarter (the corner rule's exact area; a single edge would give
// a half), and a pixel beyond the pixel's half-diagonal is fully in or out.
TEST(SolidGlass, SharpOutlineCoverageCountsCornersByArea) {
    RenderScene s = preparedScene([](Optics& o) {
        straightThroughSlab(o);
        o.edgeSoftness = o.edgeCA = o.edgeBlur = 0.0f;
        o.size = 0.5f; // brings the wedge's corners into the frame
        o.view = 1;
    });
    const Optics& o = *s.optics;
    const ProjectedRim& rim = o.projectedRims[0];
    ASSERT_EQ(rim.count, 4); // the untilted wedge projects to a rectangle
    const float4 a = rim.points[3], b = rim.points[0];
    const float2 mid = {0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
    const float2 inward = float2{a.z, a.w} * onePixel(o);
    const struct {
        float2 w;
        float expected;
    } cases[] = {{{rim.points[0].x, rim.points[0].y}, 0.25f},
                 {{rim.points[2].x, rim.points[2].y}, 0.25f},
                 {mid, 0.5f},
                 {mid + inward, 1.0f},
                 {mid - inward, 0.0f}};
    for (const auto& k : cases) {
        const float2 p = vitrel_test::pixelOf(o, k.w);
        const float4 white = {1.0f, 1.0f, 1.0f, 1.0f};
        const float4 v =
            solidPixel(s.source.data(), s.pyramid.data(), s.layout, o, p, k.w, o.pixelScale, white, white, 0.0f);
        EXPECT_NEAR(v.x, k.expected, 1e-5f) << "at " << k.w.x << ", " << k.w.y;
    }
}

// A white pixel on the outline of glass that shows black: without
// edge chromatic aberration it is an even grey; with it each band's outline
// moves by 0.55 * rimChromaShift * t, so the blue end (t = +1) is covered
// more than the red end for a positive shift and less for a negative one.
TEST(SolidGlass, EdgeChromaticAberrationShiftsTheBandOutlines) {
    for (const float edgeCA : {0.0f, 0.6f, -0.6f}) {
        RenderScene s = vitrel_test::defaultScene(kWidth, kHeight);
        Optics& o = *s.optics;
        straightThroughSlab(o);
        o.bend = 0.84f; // the wedge throws the bands onto the black side
        o.spectrum = 0.0f;
        o.edgeBlur = 0.0f;
        o.edgeCA = edgeCA;
        o.boundary = 1;
        o.rotation = {1.0f, 0.0f};
        o.glassCenter = {200.0f, 80.0f};
        std::vector<float4> image(kWidth * kHeight);
        for (int i = 0; i < kWidth * kHeight; ++i)
            image[i] = i % kWidth < 230 ? float4{1.0f, 1.0f, 1.0f, 1.0f} : float4{0.0f, 0.0f, 0.0f, 1.0f};
        vitrel_test::prepareScene(s, image);

        const float2 w = {0.065f, 0.0f}; // on the wedge's thin edge, over white
        const float2 p = vitrel_test::pixelOf(o, w);
        ASSERT_EQ(sourceAt(s, p).x, 1.0f);
        const float4 white = {1.0f, 1.0f, 1.0f, 1.0f};
        const float4 v = solidPixel(s.source.data(), s.pyramid.data(), s.layout, o, p, w, o.pixelScale, white,
                                    white, 0.0f);
        EXPECT_NEAR(v.w, 1.0f, 1e-6f);
        if (edgeCA == 0.0f) {
            expectColour(v, {0.5f, 0.5f, 0.5f, 1.0f}, 1e-5f);
        } else {
            const float sign = edgeCA > 0.0f ? 1.0f : -1.0f;
            EXPECT_GT(sign * (v.x - v.y), 0.1f) << "edgeCA " << edgeCA;
            EXPECT_GT(sign * (v.y - v.z), 0.1f) << "edgeCA " << edgeCA;
        }
    }
}

TEST(SolidGlass, BeyondTheRimBandThePixelPassesThrough) {
    RenderScene s = preparedScene();
    const Optics& o = *s.optics;
    const float2 w = outsidePoint(o, 1.01f * o.solidRimBand);
    const float2 p = vitrel_test::pixelOf(o, w);
    const float4 l = sourceAt(s, p);
    const float4 h = {0.1f, 0.2f, 0.3f, 0.4f}; // distinct from l to see which is returned
    const float4 r = solidPixel(s.source.data(), s.pyramid.data(), s.layout, o, p, w, o.pixelScale, l, h, 0.0f);
    EXPECT_EQ(r.x, h.x);
    EXPECT_EQ(r.w, h.w);
    s.optics->view = 1;
    const float4 v = solidPixel(s.source.data(), s.pyramid.data(), s.layout, o, p, w, o.pixelScale, l, h, 0.0f);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.w, 1.0f);
}

TEST(SolidGlass, WithoutDefocusRaysThroughASlabRunStraight) {
    RenderScene s = preparedScene(straightThroughSlab);
    const Optics& o = *s.optics;
    for (const float2 offset : {float2{0.0f, 0.0f}, float2{0.1f, 0.2f}, float2{-0.05f, -0.3f}}) {
        const float2 w0 = insidePoint(o) + offset;
        const float2 p = vitrel_test::pixelOf(o, w0);
        const float2 pixelCentre = {std::round(p.x), std::round(p.y)};
        const float2 w = vitrel_test::glassLocal(o, pixelCentre);
        const float4 l = sourceAt(s, pixelCentre);
        const float4 r = solidPixel(s.source.data(), s.pyramid.data(), s.layout, o, pixelCentre, w,
                                    o.pixelScale, l, l, 0.0f);
        expectColour(r, l, 2e-6f);
    }
}

// The camera is focused on the background: at full defocus every ray of a
// pupil sample still meets the background at the sample position, so
// through a slab the middle of a 32-pixel square shows only that square.
TEST(SolidGlass, DefocusKeepsTheBackgroundInFocusThroughASlab) {
    RenderScene s = vitrel_test::defaultScene(kWidth, kHeight);
    straightThroughSlab(*s.optics);
    s.optics->softness = 1.0f;
    std::vector<float4> squares(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            squares[y * kWidth + x] = (x / 32 + y / 32) % 2 ? float4{0.9f, 0.6f, 0.3f, 1.0f}
                                                            : float4{0.1f, 0.2f, 0.4f, 1.0f};
    vitrel_test::prepareScene(s, squares);
    const Optics& o = *s.optics;
    for (const float2 p : {float2{144, 48}, float2{176, 80}, float2{208, 112}}) {
        const float4 l = sourceAt(s, p);
        const float4 r = solidPixel(s.source.data(), s.pyramid.data(), s.layout, o, p, vitrel_test::glassLocal(o, p),
                                    o.pixelScale, l, l, 0.0f);
        expectColour(r, l, 1e-5f);
    }
}

// Polish haze pulls each band 0.48 * haze of the way toward the widely
// blurred background: behind a slab a two-pixel grating stays sharp, and
// its blur is an even grey.
TEST(SolidGlass, HazeMixesInTheBlurredBackground) {
    for (const float haze : {0.5f, 1.0f}) {
        RenderScene s = vitrel_test::defaultScene(kWidth, kHeight);
        straightThroughSlab(*s.optics);
        s.optics->haze = haze;
        std::vector<float4> grating(kWidth * kHeight);
        for (int i = 0; i < kWidth * kHeight; ++i)
            grating[i] = i % 2 ? float4{1.0f, 1.0f, 1.0f, 1.0f} : float4{0.0f, 0.0f, 0.0f, 1.0f};
        vitrel_test::prepareScene(s, grating);
        const Optics& o = *s.optics;
        for (const float2 p : {float2{176, 80}, float2{177, 80}}) {
            const float4 l = sourceAt(s, p);
            const float v = l.x + 0.48f * haze * (0.5f - l.x);
            const float4 r = solidPixel(s.source.data(), s.pyramid.data(), s.layout, o, p,
                                        vitrel_test::glassLocal(o, p), o.pixelScale, l, l, 0.0f);
            expectColour(r, {v, v, v, 1.0f}, 1e-4f);
        }
    }
}

TEST(SolidGlass, StraightAlphaOutputIsUnpremultiplied) {
    RenderScene s = preparedScene(
        [](Optics& o) {
            straightThroughSlab(o);
            o.outputUnpremultiplied = 1;
        },
        0.5f);
    const Optics& o = *s.optics;
    const float2 p = {std::round(vitrel_test::pixelOf(o, insidePoint(o)).x),
                      std::round(vitrel_test::pixelOf(o, insidePoint(o)).y)};
    const float4 l = sourceAt(s, p);
    const float4 r = solidPixel(s.source.data(), s.pyramid.data(), s.layout, o, p, vitrel_test::glassLocal(o, p),
                                o.pixelScale, l, l, 0.0f);
    expectColour(r, {l.x * 2.0f, l.y * 2.0f, l.z * 2.0f, 0.5f}, 4e-6f);
}

TEST(SolidGlass, FrontReflectionActsOnlyWithReflection) {
    // A mirror coating raises every face's reflectance; without reflection
    // that must not show, with it the two renders part.
    RenderScene bare = preparedScene();
    RenderScene mirror = preparedScene([](Optics& o) { o.coating = 4; });
    const float2 w = insidePoint(*bare.optics);
    for (RenderScene* s : {&bare, &mirror}) s->optics->reflection = 0.0f;
    const float4 a = solidAt(bare, w), b = solidAt(mirror, w);
    expectColour(a, b, 0.0f);
    for (RenderScene* s : {&bare, &mirror}) s->optics->reflection = 1.0f;
    const float4 c = solidAt(bare, w), d = solidAt(mirror, w);
    EXPECT_GT(std::fabs(c.x - d.x) + std::fabs(c.y - d.y) + std::fabs(c.z - d.z), 1e-3f);
    EXPECT_GT(std::fabs(c.x - a.x) + std::fabs(c.y - a.y) + std::fabs(c.z - a.z), 1e-4f);
}

// A white frame seen through the wedge's flat top face with straight rays:
// every band lands inside the frame, while the front reflection lands far
// outside it and reads transparent black, so the result is white dimmed by
// the reflection weight reflection * R / (0.9 * reflection + 0.1), R being
// the reflectance the tracer returns for that ray.
TEST(SolidGlass, FrontReflectionWeightFollowsTheTracedReflectance) {
    RenderScene s = vitrel_test::defaultScene(kWidth, kHeight);
    Optics& o = *s.optics;
    o.softness = 0.0f;
    o.spectrum = 0.0f;
    o.edgeSoftness = o.edgeCA = o.edgeBlur = 0.0f;
    o.boundary = 2;
    vitrel_test::prepareScene(s, std::vector<float4>(kWidth * kHeight, float4{1.0f, 1.0f, 1.0f, 1.0f}));
    ASSERT_EQ(o.bandCount, 1);

    const float2 w = {0.2f, 0.0f};
    const float4 top = o.solidPlanes[0];
    ASSERT_GT(top.z, 0.5f); // the sloped top face, entered from above
    const float4 entry = vec3(w.x, w.y, (top.w - top.x * w.x - top.y * w.y) / top.z);
    const float4 normal = vec3(top.x, top.y, top.z);
    const float zb = -(o.distance + o.thickness + 0.45f);
    const SolidExit x = traceSolid(o, {entry, vec3(0.0f, 0.0f, -1.0f)}, 0, normal, o.bands[0].index, zb, w,
                                   0.555f);
    ASSERT_TRUE(x.exited);
    ASSERT_GT(x.reflectance, 0.05f);

    for (const float reflection : {0.0f, 0.3f, 1.0f}) {
        o.reflection = reflection;
        const float v = 1.0f - reflection * x.reflectance / (0.9f * reflection + 0.1f);
        expectColour(solidAt(s, w), {v, v, v, v}, 2e-5f);
    }
}

// Seam passes run only where the pupil rays of a pixel entered through
// different faces, and never at "Draft": seam detail "High" (four passes
// instead of two) changes exactly those pixels.
int pixelsChangedBySeamDetail(int quality, int view) {
    RenderScene a = vitrel_test::defaultScene(kWidth, kHeight, 8);
    RenderScene b = vitrel_test::defaultScene(kWidth, kHeight, 8);
    for (RenderScene* s : {&a, &b}) {
        s->optics->quality = quality;
        s->optics->view = view;
    }
    b.optics->seamHigh = 1;
    vitrel_test::prepareScene(a, gradientSource());
    vitrel_test::prepareScene(b, gradientSource());
    int changed = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) {
            const float4 u = vitrel_test::renderPixel(a, x, y), v = vitrel_test::renderPixel(b, x, y);
            if (u.x != v.x || u.y != v.y || u.z != v.z || u.w != v.w) ++changed;
        }
    return changed;
}

TEST(SolidGlass, SeamPassesRunOnlyAcrossFaceChanges) {
    const int studio = pixelsChangedBySeamDetail(1, 0);
    EXPECT_GT(studio, 0) << "of " << kWidth * kHeight / 4;
    EXPECT_LT(studio, kWidth * kHeight / 4 / 10); // the facet seams, not the faces
    EXPECT_EQ(pixelsChangedBySeamDetail(0, 0), 0);
    EXPECT_EQ(pixelsChangedBySeamDetail(1, 1), 0);
}

} // namespace
} // namespace vitrel
