#include <gtest/gtest.h>

#include <cmath>

#include "optics/Shapes.h"

namespace vitrel {
namespace {

constexpr float kTol = 2e-5f;

Optics flatOptics(int optic) {
    Optics o{};
    o.optic = optic;
    o.cutSides = 6;
    o.size = 1.0f;
    o.pixelScale = {0.001f, 0.001f};
    o.rotation = {1.0f, 0.0f};
    o.tilt = {1.0f, 0.0f};
    o.pitch = {1.0f, 0.0f};
    o.stretch = {1.0f, 1.0f};
    return o;
}

struct ShapeCase {
    const char* what;
    int optic;
    int cutSides;
    float2 p;
    float2 slope;
    float edge;
    float seam;
};

void expectSurface(const Surface& s, const ShapeCase& c) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(s.slope.x, c.slope.x, kTol);
    EXPECT_NEAR(s.slope.y, c.slope.y, kTol);
    EXPECT_NEAR(s.edge, c.edge, kTol);
    EXPECT_NEAR(s.seam, c.seam, kTol);
}

// Values worked out by hand from each shape's construction.
const ShapeCase kShapeCases[] = {
    {"wedge inside", kOpticEdgeWedge, 6, {0.5f, 0.2f}, {-0.715f, 0.134f}, 0.31f, 0.31f},
    {"wedge slope limited", kOpticEdgeWedge, 6, {3.0f, 0.0f}, {-0.7866962f, 0.0721740f}, 2.84f, 2.84f},
    {"triplet top facet", kOpticTriplet, 6, {0.0f, 0.3f}, {0.0f, -0.5935f}, 0.66f, 0.45f},
    {"triplet centre goes to the top facet", kOpticTriplet, 6, {0.0f, 0.0f}, {0.0f, -0.61f}, 0.81f, 0.0f},
    {"triplet right facet", kOpticTriplet, 6, {0.4f, 0.0f}, {-0.5062755f, 0.305f}, 0.4635898f, 0.3464102f},
    {"triplet left facet", kOpticTriplet, 6, {-0.4f, 0.0f}, {0.5062755f, 0.305f}, 0.4635898f, 0.3464102f},
    {"triplet lower seam goes right", kOpticTriplet, 6, {0.0f, -0.2f}, {-0.5282755f, 0.294f}, 0.61f, 0.0f},
    {"fluted at the centre", kOpticFlutedGlass, 6, {0.0f, 0.0f}, {-0.14f, 0.0359569f}, 0.18f, 0.18f},
    {"fluted off centre", kOpticFlutedGlass, 6, {0.1f, 0.5f}, {-0.3387986f, -0.0573162f}, 0.23f, 0.23f},
    {"split diopter", kOpticSplitDiopter, 6, {0.3f, 0.5f}, {-0.464f, -0.32f}, 0.31f, 0.31f},
    {"halo side sector", kOpticCutHalo, 6, {0.5f, 0.1f}, {-0.62f, 0.01f}, 0.29f, 0.29f},
    {"halo diagonal sector", kOpticCutHalo, 6, {0.4f, 0.4f}, {-0.4337611f, -0.4337611f}, 0.3043146f, 0.3043146f},
    {"halo lower sector", kOpticCutHalo, 6, {0.1f, -0.6f}, {0.01f, 0.61f}, 0.27f, 0.27f},
    {"halo mirrored", kOpticCutHalo, 6, {-0.5f, -0.1f}, {0.62f, -0.01f}, 0.29f, 0.29f},
    {"halo centre takes the +x axis", kOpticCutHalo, 6, {0.0f, 0.0f}, {-0.67f, 0.0f}, -0.21f, 0.21f},
    {"twin prism left", kOpticTwinPrism, 6, {-0.3f, 0.2f}, {0.65f, 0.032f}, 0.0782f, 0.0782f},
    {"twin prism on the centre line", kOpticTwinPrism, 6, {-0.1f, 1.0f}, {-0.65f, 0.16f}, -0.245f, 0.245f},
    {"full aperture", kOpticFullAperture, 6, {0.3f, -5.0f}, {0.0f, 0.0f}, 4.0f, 4.0f},
    {"crystal hub", kOpticCrystalSnowflake, 6, {0.0f, 0.0f}, {0.2f, -0.3464102f}, 0.16f, 0.16f},
    {"crystal arm", kOpticCrystalSnowflake, 6, {0.0f, 0.5f}, {0.62f, -0.065f}, 0.052f, 0.052f},
    {"crystal hub off the arm", kOpticCrystalSnowflake, 6, {-0.02f, 0.08f}, {0.1994f, -0.3440102f}, 0.080718f, 0.080718f},
    {"crystal lower arm", kOpticCrystalSnowflake, 6, {0.2f, -0.1f}, {-0.3732820f, -0.4999357f}, 0.0419241f, 0.0419241f},
    {"crystal inner branch", kOpticCrystalSnowflake, 6, {-0.05f, 0.27f}, {-0.2422180f, -0.5688357f}, 0.025f, 0.025f},
    {"crystal between arms keeps the first", kOpticCrystalSnowflake, 6, {0.25f, 0.433012694f},
     {-0.3717820f, 0.5099261f}, -0.105f, 0.105f},
    // Arm tip and both branches by side and by tip, placed on the other arms.
    {"crystal arm tip", kOpticCrystalSnowflake, 6, {-0.5072947f, 0.2813397f}, {0.3640632f, 0.5053759f}, 0.0113397f, 0.0113397f},
    {"crystal outer branch side", kOpticCrystalSnowflake, 6, {-0.3364101f, -0.28f}, {-0.6300923f, 0.0716f}, 0.032f, 0.032f},
    {"crystal outer branch tip", kOpticCrystalSnowflake, 6, {-0.1100833f, -0.4693301f}, {-0.2440205f, 0.5628558f}, 0.0256699f, 0.0256699f},
    {"crystal inner branch side", kOpticCrystalSnowflake, 6, {0.2364871f, 0.0896077f}, {0.2478126f, 0.579624f}, 0.02f, 0.02f},
    {"fern hub", kOpticFernSnowflake, 6, {0.0f, 0.0f}, {0.18f, -0.3117692f}, 0.078f, 0.078f},
    {"fern arm", kOpticFernSnowflake, 6, {0.0f, 0.6f}, {0.6f, -0.042f}, 0.02f, 0.02f},
    {"fern first branch", kOpticFernSnowflake, 6, {-0.03f, 0.2f}, {-0.2489385f, -0.5436152f}, 0.0110192f, 0.0110192f},
    {"fern arm side", kOpticFernSnowflake, 6, {0.2498076f, -0.1673205f}, {0.2555327f, 0.5445956f}, 0.012f, 0.012f},
    {"fern first branch tip", kOpticFernSnowflake, 6, {-0.2669679f, 0.0124019f}, {-0.2560475f, 0.5499873f}, 0.0124019f, 0.0124019f},
    {"fern second branch side", kOpticFernSnowflake, 6, {-0.2458269f, -0.185f}, {0.5926251f, 0.05445f}, 0.01f, 0.01f},
    {"fern second branch tip", kOpticFernSnowflake, 6, {-0.105923f, -0.3265359f}, {0.3487838f, -0.4994113f}, 0.0065359f, 0.0065359f},
    {"fern third branch side", kOpticFernSnowflake, 6, {0.3064294f, 0.215f}, {0.6091928f, -0.05355f}, 0.008f, 0.008f},
    {"fern third branch tip", kOpticFernSnowflake, 6, {0.068282f, 0.411732f}, {0.2500869f, -0.5372632f}, 0.005268f, 0.005268f},
    // The last branch only decides the edge value outside the glass.
    {"fern last branch, outside", kOpticFernSnowflake, 6, {0.4080127f, -0.2933013f}, {-0.5877596f, 0.0512009f}, -0.014f, 0.014f},
    {"fern far out, slope limited", kOpticFernSnowflake, 6, {0.0f, 30.0f}, {0.4591786f, 0.6428500f}, -14.68f, 14.68f},
    {"kaleidoscope centre, six wedges", kOpticKaleidoscope, 6, {0.0f, 0.0f}, {-0.29f, -0.5022947f}, 0.62f, 0.62f},
    {"kaleidoscope centre with a negative zero", kOpticKaleidoscope, 6, {0.0f, -0.0f}, {-0.29f, -0.5022947f}, 0.62f, 0.62f},
    {"kaleidoscope centre, two sides act as three", kOpticKaleidoscope, 2, {0.0f, 0.0f}, {-0.5022947f, -0.29f}, 0.62f, 0.62f},
    {"kaleidoscope centre, three wedges", kOpticKaleidoscope, 3, {0.0f, 0.0f}, {-0.5022947f, -0.29f}, 0.62f, 0.62f},
    {"kaleidoscope centre, 25 sides act as ten", kOpticKaleidoscope, 25, {0.0f, 0.0f}, {-0.1792299f, -0.5516128f}, 0.62f, 0.62f},
    {"kaleidoscope second wedge of four", kOpticKaleidoscope, 4, {0.2f, -0.2f}, {-0.4011219f, 0.4011219f}, 0.3371573f, 0.3371573f},
    {"kaleidoscope negative angle", kOpticKaleidoscope, 6, {-0.3f, 0.1f}, {0.5665f, 0.0045f}, 0.3037722f, 0.3037722f},
    {"repeater left of the disc", kOpticRepeater, 6, {-0.7f, 0.0f}, {-0.55f, 0.0f}, -0.08f, 0.08f},
    {"repeater right of the disc", kOpticRepeater, 6, {0.9f, 0.0f}, {0.55f, 0.0f}, -0.28f, 0.28f},
    {"repeater second strip", kOpticRepeater, 6, {-0.41f, 0.0f}, {-0.33f, 0.0f}, 0.21f, 0.21f},
    {"repeater fourth strip", kOpticRepeater, 6, {0.1f, 0.0f}, {0.11f, 0.0f}, 0.52f, 0.52f},
    {"repeater middle of three", kOpticRepeater, 2, {0.0f, 0.3f}, {0.0f, 0.0f}, 0.32f, 0.32f},
    {"star hub", kOpticStarOfBethlehem, 6, {0.0f, 0.0f}, {0.0f, 0.1f}, 0.12f, 0.12f},
    {"star long ray", kOpticStarOfBethlehem, 6, {0.0f, -0.5f}, {-0.3f, 0.535f}, 0.0479020f, 0.0479020f},
    {"star even ray", kOpticStarOfBethlehem, 6, {-0.4280127f, -0.2586603f}, {0.3134736f, 0.5270478f}, 0.0132886f, 0.0132886f},
    {"star long ray tip, slope limited", kOpticStarOfBethlehem, 6, {0.0f, -1.0f}, {-0.2132713f, 0.7606677f}, 0.0159673f, 0.0159673f},
    {"star short ray", kOpticStarOfBethlehem, 6, {-0.0956699f, -0.1757051f}, {-0.1526777f, 0.3352544f}, 0.0175970f, 0.0175970f},
    {"star hub faces the furthest ray", kOpticStarOfBethlehem, 6, {0.05f, 0.0f}, {-0.0985f, 0.0f}, 0.07f, 0.07f},
    {"star of three, upward short ray", kOpticStarOfBethlehem, 3, {0.1f, 0.3f}, {-0.297f, -0.321f}, -0.0891860f, 0.0891860f},
    {"star of ten", kOpticStarOfBethlehem, 10, {0.1f, 0.3f}, {-0.3898056f, -0.2291109f}, 0.0056114f, 0.0056114f},
};

TEST(Shapes, ValuesAtChosenPoints) {
    for (const ShapeCase& c : kShapeCases) expectSurface(surface(c.p, c.optic, c.cutSides), c);
}

TEST(Shapes, FernStarIsTheFernBeforeTheSlopeLimit) {
    const Surface raw = fernStar({0.0f, 30.0f});
    EXPECT_NEAR(raw.slope.x, 0.6f, kTol);
    EXPECT_NEAR(raw.slope.y, 0.84f, 1e-4f);
    const Surface near = fernStar({0.0f, 0.6f});
    const Surface limited = surface({0.0f, 0.6f}, kOpticFernSnowflake, 6);
    EXPECT_EQ(near.slope.x, limited.slope.x);
    EXPECT_EQ(near.slope.y, limited.slope.y);
}

TEST(Shapes, IndicesThatAreNotThinShapesActAsTwinPrism) {
    const float2 points[] = {{-0.3f, 0.2f}, {0.35f, -0.4f}, {0.0f, 0.0f}};
    for (int optic : {-1, 7, 8, 9, 15, 1000}) {
        for (float2 p : points) {
            const Surface a = surface(p, optic, 6);
            const Surface b = surface(p, kOpticTwinPrism, 6);
            EXPECT_EQ(a.slope.x, b.slope.x) << optic;
            EXPECT_EQ(a.slope.y, b.slope.y) << optic;
            EXPECT_EQ(a.edge, b.edge) << optic;
            EXPECT_EQ(a.seam, b.seam) << optic;
        }
    }
}

TEST(Shapes, SlopeLimitKeepsDirectionAndExactLength) {
    // The wedge's slope grows with x, so far to the right it is always limited.
    for (float x : {1.5f, 4.0f, 40.0f}) {
        const Surface s = surface({x, 0.3f}, kOpticEdgeWedge, 6);
        const float2 raw = {-0.15f * x - 0.64f, 0.17f * 0.3f + 0.1f};
        EXPECT_NEAR(length(s.slope), 0.79f, 1e-6f) << x;
        EXPECT_NEAR(s.slope.x * raw.y - s.slope.y * raw.x, 0.0f, 1e-6f) << x;
        EXPECT_LT(s.slope.x, 0.0f);
    }
}

TEST(Shapes, EveryShapeStaysFiniteAndWithinTheLimit) {
    for (int optic = 0; optic <= 14; ++optic) {
        for (int cutSides : {3, 6, 10}) {
            for (float y = -2.0f; y <= 2.0f; y += 0.0625f) {
                for (float x = -2.0f; x <= 2.0f; x += 0.0625f) {
                    const Surface s = surface({x, y}, optic, cutSides);
                    ASSERT_TRUE(std::isfinite(s.edge) && std::isfinite(s.seam)) << optic << " " << x << " " << y;
                    ASSERT_LE(length(s.slope), 0.79f + 1e-6f) << optic;
                    ASSERT_GE(s.seam, 0.0f) << optic;
                }
            }
        }
    }
}

// ---- stretch ----

TEST(GlassSurface, WithoutTransformItIsTheBareShape) {
    Optics o = flatOptics(kOpticTriplet);
    o.stretch = {3.0f, 0.5f}; // ignored while transformed is 0
    const Surface a = glassSurface({0.1f, 0.2f}, o);
    const Surface b = surface({0.1f, 0.2f}, kOpticTriplet, 6);
    EXPECT_EQ(a.edge, b.edge);
    EXPECT_EQ(a.seam, b.seam);
    EXPECT_EQ(a.slope.x, b.slope.x);
}

TEST(GlassSurface, EvenStretchDoublesEdgeAndSeam) {
    Optics o = flatOptics(kOpticTriplet);
    o.transformed = 1;
    o.stretch = {2.0f, 2.0f};
    o.transformMargin = 100.0f; // would refine everywhere if the stretch were uneven
    const Surface s = glassSurface({0.0f, 0.6f}, o);
    // Bare triplet at (0, 0.3): top facet, edge 0.66, seam 0.45.
    EXPECT_FLOAT_EQ(s.edge, 1.32f);
    EXPECT_FLOAT_EQ(s.seam, 0.9f);
    EXPECT_NEAR(s.slope.x, 0.0f, kTol);
    EXPECT_NEAR(s.slope.y, -0.5935f, kTol);
}

TEST(GlassSurface, UnevenStretchRefinesOnlyNearTheOutline) {
    Optics o = flatOptics(kOpticTwinPrism);
    o.transformed = 1;
    o.transformMargin = 0.21f;
    struct Case { const char* what; float2 stretch; float2 p; float edge; };
    const Case cases[] = {
        // Bare edge 0.6 beyond the margin: the smaller factor, 1.
        {"far, (1, 2)", {1.0f, 2.0f}, {0.8f, 0.0f}, 0.6f},
        // Bare edge 0.05 with outline gradient (1, 0.1).
        {"near, (1, 2)", {1.0f, 2.0f}, {0.25f, 0.0f}, 0.0501867f},
        {"near, (2, 1)", {2.0f, 1.0f}, {0.5f, 0.0f}, 0.0985471f},
    };
    for (const Case& c : cases) {
        o.stretch = c.stretch;
        const Surface s = glassSurface(c.p, o);
        EXPECT_NEAR(s.edge, c.edge, 2e-6f) << c.what;
        EXPECT_NEAR(s.seam, c.edge, 2e-6f) << c.what;
        EXPECT_EQ(s.slope.x, -0.65f) << c.what;
    }
}

// ---- rim ----

Optics rimOptics() {
    Optics o = flatOptics(kOpticTwinPrism);
    o.rimBand = 0.1f;
    o.rimChromaShift = 0.006f;
    o.rimBlurPixels = 5.0f;
    return o;
}

RimShift rimAt(float2 p, const Optics& o) { return surfaceRim(p, glassSurface(p, o), o); }

TEST(SurfaceRim, ShiftAndBlurNearTheOutline) {
    struct Case { const char* what; float size; float2 pixelScale; float2 rotation; float2 p; float2 shift; float level; };
    const Case cases[] = {
        // Twin prism right of the gap: edge 0.05, gradient (1, 0.1), weight 0.503722.
        {"inside the band", 1.0f, {0.001f, 0.001f}, {1.0f, 0.0f}, {0.25f, 0.0f}, {3.0073332f, 0.3007333f}, 2.3605111f},
        {"turned a quarter", 2.0f, {0.001f, 0.002f}, {0.0f, 1.0f}, {0.25f, 0.0f}, {-0.6014666f, 3.0073332f}, 2.3605111f},
        {"on the outline", 1.0f, {0.001f, 0.001f}, {1.0f, 0.0f}, {0.2f, 0.0f}, {5.9702231f, 0.5970223f}, 3.3291057f},
    };
    for (const Case& c : cases) {
        Optics o = rimOptics();
        o.size = c.size;
        o.pixelScale = c.pixelScale;
        o.rotation = c.rotation;
        const RimShift r = rimAt(c.p, o);
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(r.shift.x, c.shift.x, 1e-3f);
        EXPECT_NEAR(r.shift.y, c.shift.y, 1e-3f);
        EXPECT_NEAR(r.blurLevel, c.level, 1e-4f);
    }
}

TEST(SurfaceRim, UnevenStretchMeasuresTheStretchedDistance) {
    Optics o = rimOptics();
    o.transformed = 1;
    o.stretch = {2.0f, 1.0f};
    o.transformMargin = 0.5f;
    o.rimBand = 0.2f;
    o.rimChromaShift = -0.006f;
    o.rimBlurPixels = 0.0f;
    const RimShift r = rimAt({0.5f, 0.0f}, o);
    EXPECT_NEAR(r.shift.x, -3.0274212f, 1e-3f);
    EXPECT_NEAR(r.shift.y, -0.6054842f, 1e-3f);
    EXPECT_EQ(r.blurLevel, 0.0f);
}

TEST(SurfaceRim, ZeroCases) {
    struct Case { const char* what; int optic; float chroma, blurPixels; float2 p; };
    const Case cases[] = {
        {"full aperture", kOpticFullAperture, 0.006f, 5.0f, {0.2f, 0.0f}},
        {"no rim effect", kOpticTwinPrism, 0.0f, 0.0f, {0.2f, 0.0f}},
        {"beyond twice the band", kOpticTwinPrism, 0.006f, 5.0f, {0.41f, 0.0f}},
        // Edge 0.105 is within twice the band, but 0.1045 glass units from the outline.
        {"just beyond one band", kOpticTwinPrism, 0.006f, 5.0f, {0.305f, 0.0f}},
    };
    for (const Case& c : cases) {
        Optics o = rimOptics();
        o.optic = c.optic;
        o.rimChromaShift = c.chroma;
        o.rimBlurPixels = c.blurPixels;
        const RimShift r = rimAt(c.p, o);
        EXPECT_EQ(r.shift.x, 0.0f) << c.what;
        EXPECT_EQ(r.shift.y, 0.0f) << c.what;
        EXPECT_EQ(r.blurLevel, 0.0f) << c.what;
    }
}

TEST(SurfaceRim, WeightFallsSmoothlyToZeroAtOneBand) {
    Optics o = rimOptics();
    o.rimBlurPixels = 0.0f;
    float previous = 1e9f;
    // Outline at x = 0.2; one band lies at edge 0.1·|(1, 0.1)|.
    for (float x = 0.2f; x < 0.31f; x += 0.005f) {
        const float shift = rimAt({x, 0.0f}, o).shift.x;
        EXPECT_LE(shift, previous) << x;
        previous = shift;
    }
    // One per cent short of the band the weight is about 3·0.01², a shift of 0.0018 px.
    EXPECT_LT(rimAt({0.2f + 0.0995f, 0.0f}, o).shift.x, 0.002f);
    EXPECT_GT(rimAt({0.2f + 0.09f, 0.0f}, o).shift.x, 0.0f);
}

// ---- polish ----

TEST(Polish, NeutralReturnsTheLimitedInputSlope) {
    const Optics o = flatOptics(kOpticEdgeWedge);
    const float2 a = polish({0.1f, 0.1f}, Surface{{0.3f, -0.2f}, 0.1f, 0.1f}, o);
    EXPECT_EQ(a.x, 0.3f);
    EXPECT_EQ(a.y, -0.2f);
    const float2 b = polish({0.1f, 0.1f}, Surface{{0.9f, 0.0f}, 0.1f, 0.1f}, o);
    EXPECT_FLOAT_EQ(b.x, 0.79f);
    EXPECT_EQ(b.y, 0.0f);
}

TEST(Polish, TiltAddsItsAngleAndPitchTipsVertically) {
    const Surface s = {{0.3f, -0.2f}, 0.1f, 0.1f};
    Optics o = flatOptics(kOpticEdgeWedge);
    o.tilt = {std::cos(0.2f), std::sin(0.2f)};
    const float2 t = polish({0.0f, 0.0f}, s, o);
    EXPECT_NEAR(t.x, 0.5352609f, 1e-6f); // tan(atan 0.3 + 0.2)
    EXPECT_NEAR(t.y, -0.2172813f, 1e-6f);

    o = flatOptics(kOpticEdgeWedge);
    o.pitch = {std::cos(0.1f), std::sin(0.1f)};
    const float2 untransformed = polish({0.0f, 0.0f}, s, o);
    EXPECT_EQ(untransformed.x, 0.3f);
    o.transformed = 1;
    const float2 p = polish({0.0f, 0.0f}, s, o);
    EXPECT_NEAR(p.x, 0.2955750f, 1e-6f);
    EXPECT_NEAR(p.y, -0.0977047f, 1e-6f);
}

TEST(Polish, TurnedFullyAwayStaysFinite) {
    Optics o = flatOptics(kOpticEdgeWedge);
    o.tilt = {0.5f, 1.0f}; // c − slope.x·s is exactly 0 for slope.x = 0.5
    const float2 t = polish({0.0f, 0.0f}, Surface{{0.5f, 0.2f}, 0.1f, 0.1f}, o);
    ASSERT_TRUE(std::isfinite(t.x) && std::isfinite(t.y));
    EXPECT_NEAR(length(t), 0.79f, 1e-6f);
    EXPECT_GT(t.x, 0.78f);
}

TEST(Polish, Ripple) {
    Optics o = flatOptics(kOpticEdgeWedge);
    o.ripple = 1.0f;
    const float2 a = polish({0.0f, 0.0f}, Surface{{0.0f, 0.0f}, 0.1f, 0.1f}, o);
    EXPECT_NEAR(a.x, -0.0054728f, 1e-6f);
    EXPECT_NEAR(a.y, 0.0259282f, 1e-6f);
    o.ripple = 0.5f;
    const float2 b = polish({0.1f, 0.2f}, Surface{{0.1f, 0.1f}, 0.1f, 0.1f}, o);
    EXPECT_NEAR(b.x, 0.1192175f, 1e-6f);
    EXPECT_NEAR(b.y, 0.1132411f, 1e-6f);
}

TEST(Polish, BevelRoundsTheLipAndBlendsFacetsAcrossSeams) {
    // Edge wedge near its outline: linear facets do not blend, the lip rounds.
    Optics wedge = flatOptics(kOpticEdgeWedge);
    wedge.bevel = 1.0f;
    const float2 lip = polish({0.18f, 0.0f}, glassSurface({0.18f, 0.0f}, wedge), wedge);
    EXPECT_NEAR(lip.x, -0.4356297f, 1e-5f);
    EXPECT_NEAR(lip.y, 0.0606671f, 1e-5f);
    // Far inside, nothing changes.
    const Surface deep = glassSurface({0.4f, 0.0f}, wedge);
    const float2 inside = polish({0.4f, 0.0f}, deep, wedge);
    EXPECT_NEAR(inside.x, deep.slope.x, 1e-6f);
    EXPECT_NEAR(inside.y, deep.slope.y, 1e-6f);

    // Triplet next to its centre: the four neighbours sit on three facets
    // (the lower one on the right facet by the tie-break).
    Optics triplet = flatOptics(kOpticTriplet);
    triplet.bevel = 1.0f;
    const float2 blended = polish({0.0f, 0.01f}, glassSurface({0.0f, 0.01f}, triplet), triplet);
    EXPECT_NEAR(blended.x, -0.0845241f, 1e-5f);
    EXPECT_NEAR(blended.y, -0.17025f, 1e-5f);
}

} // namespace
} // namespace vitrel
