// Pupil samples and rays, projected rims and the two coverage functions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "optics/Optics.h"
#include "optics/Prepare.h"
#include "optics/Pupil.h"
#include "optics/Solid.h"

namespace vitrel {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::unique_ptr<Optics> solidOptics(int optic, float softness, int pupils) {
    auto o = std::make_unique<Optics>();
    o->optic = optic;
    o->softness = softness;
    o->pupilCount = pupils;
    o->size = 1.0f;
    o->pixelScale = {1.0f / 256.0f, 1.0f / 256.0f};
    o->rotation = {1.0f, 0.0f};
    o->tilt = {1.0f, 0.0f};
    o->bend = 0.84f;
    o->thickness = 0.22f;
    o->distance = 0.85f;
    o->cutSides = 6;
    o->stretch = {1.0f, 1.0f};
    prepareSolid(*o);
    fillPupilSamples(*o);
    preparePupilRays(*o);
    return o;
}

// Counter-clockwise: every turn is to the left, and the stored normals point
// towards the centroid.
void expectConvexCounterClockwise(const ProjectedRim& rim) {
    ASSERT_GE(rim.count, 3);
    for (int i = 0; i < rim.count; ++i) {
        const float4 a = rim.points[i], b = rim.points[(i + 1) % rim.count], c = rim.points[(i + 2) % rim.count];
        const double turn = double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x);
        EXPECT_GT(turn, 0.0) << "vertex " << i;
        EXPECT_NEAR(std::hypot(a.z, a.w), 1.0, 1e-6);
        EXPECT_GT((rim.centroid.x - a.x) * a.z + (rim.centroid.y - a.y) * a.w, 0.0f);
    }
}

TEST(Pupil, FiveSamplesAreTheCentreAndTwoMirroredPairs) {
    Optics o{};
    o.pupilCount = 5;
    fillPupilSamples(o);
    const double a1 = 2.39996322973, a2 = 2.0 * a1;
    const double expected[5][2] = {{0.0, 0.0},
                                   {std::sqrt(0.4) * std::cos(a1), std::sqrt(0.4) * std::sin(a1)},
                                   {-std::sqrt(0.4) * std::cos(a1), -std::sqrt(0.4) * std::sin(a1)},
                                   {std::sqrt(0.8) * std::cos(a2), std::sqrt(0.8) * std::sin(a2)},
                                   {-std::sqrt(0.8) * std::cos(a2), -std::sqrt(0.8) * std::sin(a2)}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(o.pupil[k].x, float(expected[k][0])) << k;
        EXPECT_FLOAT_EQ(o.pupil[k].y, float(expected[k][1])) << k;
    }
}

TEST(Pupil, NoSoftnessGivesStraightRaysAndIdenticalRims) {
    auto o = solidOptics(9, 0.0f, 17);
    prepareProjectedRims(*o);
    EXPECT_EQ(o->pupilSpread, 0.0f);
    for (int k = 0; k < 17; ++k) {
        EXPECT_EQ(o->pupilRays[k].x, 0.0f);
        EXPECT_EQ(o->pupilRays[k].y, 0.0f);
        EXPECT_EQ(o->pupilRays[k].z, -1.0f);
        ASSERT_EQ(o->projectedRims[k].count, o->projectedRims[0].count);
        for (int i = 0; i < o->projectedRims[0].count; ++i) {
            EXPECT_EQ(o->projectedRims[k].points[i].x, o->projectedRims[0].points[i].x);
            EXPECT_EQ(o->projectedRims[k].points[i].y, o->projectedRims[0].points[i].y);
        }
    }
}

TEST(Pupil, SoftRaysAreUnitAndLeanAgainstThePupilPosition) {
    auto o = solidOptics(8, 1.0f, 49);
    for (int k = 1; k < 49; ++k) {
        const float4 r = o->pupilRays[k];
        EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z, 1.0f, 1e-6f);
        EXPECT_LT(r.z, 0.0f);
        // s = -0.095 / (0.85 + 0.22 + 0.45): the ray's slope is s times the pupil point.
        const float s = -0.095f / 1.52f;
        EXPECT_NEAR(r.x / -r.z, s * o->pupil[k].x, 1e-6f);
        EXPECT_NEAR(r.y / -r.z, s * o->pupil[k].y, 1e-6f);
    }
}

TEST(Rims, CrystalWithStraightRaysCastsItsTriangle) {
    auto o = solidOptics(8, 0.0f, 5);
    const float extent = prepareProjectedRims(*o);
    const ProjectedRim& rim = o->projectedRims[0];
    ASSERT_EQ(rim.count, 3);
    expectConvexCounterClockwise(rim);
    const double R = 0.34 / std::cos(kPi / 3);
    // Starts at the smallest x: the vertex at 0.75 * 120 = 90 + 120 degrees.
    EXPECT_NEAR(rim.points[0].x, R * std::cos(210 * kPi / 180), 1e-6);
    EXPECT_NEAR(rim.points[0].y, R * std::sin(210 * kPi / 180), 1e-6);
    EXPECT_NEAR(rim.centroid.x, 0.0, 1e-6);
    EXPECT_NEAR(rim.centroid.y, 0.0, 1e-6);
    // Height T plus the largest |x| or |y| of a corner (the vertex at 90 degrees).
    EXPECT_NEAR(extent, 0.22 + R, 1e-6);
    EXPECT_FLOAT_EQ(o->solidRimBand, 2.0f / 256.0f);
}

TEST(Rims, SpreadAndExtentFollowTheWedgesHighestCorner) {
    // The top face rises to h * 0.825 above the rear's front at x = 0.89, so
    // the farthest corner from the background is 1.52 + 0.40194 away.
    auto o = solidOptics(7, 0.5f, 17);
    o->rimBand = 0.01f;
    const float extent = prepareProjectedRims(*o);
    EXPECT_NEAR(extent, 0.40194f + 0.22f + 0.89f, 1e-6f);
    EXPECT_NEAR(o->pupilSpread, 0.01966524f, 1e-7f);
    EXPECT_NEAR(o->solidRimBand, 0.09753836f, 1e-7f);
}

TEST(Rims, JewelRimsStayConvexUnderDefocusAndPitch) {
    for (int pitched = 0; pitched < 2; ++pitched) {
        auto o = solidOptics(9, 0.8f, 49);
        if (pitched) {
            o->transformed = 1;
            o->pitchAngle = 0.3f;
            o->pitch = {std::cos(0.3f), std::sin(0.3f)};
            o->stretch = {1.4f, 0.8f};
            prepareSolid(*o);
        }
        prepareProjectedRims(*o);
        EXPECT_GT(o->pupilSpread, 0.0f);
        for (int k = 0; k < 49; ++k) expectConvexCounterClockwise(o->projectedRims[k]);
    }
}

TEST(Rims, ShapeWithoutCornersHasEmptyRims) {
    auto o = solidOptics(0, 0.5f, 5);
    EXPECT_EQ(prepareProjectedRims(*o), 0.0f);
    EXPECT_EQ(o->pupilSpread, 0.0f);
    EXPECT_EQ(o->projectedRims[0].count, 0);
    EXPECT_TRUE(std::isnan(o->projectedRims[0].centroid.x));
}

TEST(Rims, HullOfFortyIsReducedToThirtyTwoBySmallestTriangles) {
    // A 40-gon on a circle; eight vertices are pulled in a little, so their
    // neighbour triangles are the smallest and they go first.
    std::vector<RimPoint> points;
    std::vector<bool> weak(40, false);
    for (int i = 0; i < 40; ++i) {
        weak[i] = i % 5 == 2;
        const double r = weak[i] ? 0.9985 : 1.0;
        const double a = 2 * kPi * i / 40;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    points.push_back({0.1, 0.2}); // interior points never reach the hull
    points.push_back({-0.3, 0.0});
    points.push_back(points[7]);  // nor do duplicates
    std::vector<RimPoint> hull = convexHull(points);
    ASSERT_EQ(hull.size(), 40u);
    reduceHull(hull, 32);
    ASSERT_EQ(hull.size(), 32u);
    for (const RimPoint& v : hull) {
        const double a = std::atan2(v.y, v.x);
        const int i = int(std::lround((a < 0 ? a + 2 * kPi : a) / (2 * kPi / 40))) % 40;
        EXPECT_FALSE(weak[i]) << "vertex " << i << " should have been removed";
    }
    ProjectedRim rim{};
    for (size_t i = 0; i < hull.size(); ++i) {
        const RimPoint a = hull[i], b = hull[(i + 1) % hull.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        rim.points[i] = {float(a.x), float(a.y), float(-(b.y - a.y) / len), float((b.x - a.x) / len)};
    }
    rim.count = 32;
    rim.centroid = {0.0f, 0.0f};
    expectConvexCounterClockwise(rim);
}

TEST(Coverage, HalfPlaneIsHalfAtTheEdgeAndExactBeyondThePixel) {
    Optics o{};
    o.size = 1.0f;
    o.pixelScale = {0.01f, 0.01f};
    o.rotation = {std::cos(0.5f), std::sin(0.5f)};
    const float2 normals[] = {{1.0f, 0.0f}, {0.6f, 0.8f}, {0.0f, -1.0f}};
    for (float2 n : normals)
        for (float blur : {0.0f, 0.004f, 0.05f}) {
            EXPECT_FLOAT_EQ(pupilCoverage(0.0f, blur, n, o), 0.5f);
            if (blur == 0.0f) {
                // Projected half-size is at most 0.005 * (|vx| + |vy|) < 0.0071.
                EXPECT_EQ(pupilCoverage(0.0072f, 0.0f, n, o), 1.0f);
                EXPECT_EQ(pupilCoverage(-0.0072f, 0.0f, n, o), 0.0f);
            }
            EXPECT_GT(pupilCoverage(0.002f, blur, n, o), 0.5f);
        }
}

TEST(Coverage, BlurBlendsTheBoxTowardsTheSmoothEdge) {
    // Expected values evaluated from the coverage formulas in double.
    struct Case {
        float d, blur;
        float2 normal;
        float angle, scaleY, coverage;
    };
    const Case cases[] = {
        {0.005f, 0.01f, {1.0f, 0.0f}, 0.0f, 0.01f, 0.7965299f},    // blur beyond the pixel: smooth edge only
        {-0.008f, 0.02f, {1.0f, 0.0f}, 0.0f, 0.01f, 0.2282915f},
        {0.002f, 0.0025f, {1.0f, 0.0f}, 0.0f, 0.01f, 0.7053324f},  // half way between box and smooth edge
        {0.002f, 0.001f, {0.6f, 0.8f}, 0.0f, 0.01f, 0.7369083f},   // box corner region
        {-0.003f, 0.002f, {0.6f, 0.8f}, 0.5f, 0.02f, 0.3464409f},  // normal turned into image axes
        {0.004f, 0.003f, {0.6f, 0.8f}, 0.5f, 0.02f, 0.7062364f},
    };
    for (const Case& c : cases) {
        Optics o{};
        o.size = 1.0f;
        o.pixelScale = {0.01f, c.scaleY};
        o.rotation = {std::cos(c.angle), std::sin(c.angle)};
        EXPECT_NEAR(pupilCoverage(c.d, c.blur, c.normal, o), c.coverage, 2e-6f) << c.d << " " << c.blur;
    }
}

TEST(Coverage, HalfPlaneAgreesWithClippedFootprintArea) {
    // A huge triangle whose first edge runs through the pixel: cornerArea
    // clips the footprint exactly, pupilCoverage uses the closed form.
    Optics o{};
    o.size = 1.0f;
    o.pixelScale = {0.01f, 0.02f};
    o.rotation = {std::cos(0.3f), std::sin(0.3f)};
    for (double angle : {0.0, 0.4, 1.1, 2.5, 4.0}) {
        const double nx = std::cos(angle), ny = std::sin(angle);
        const double ex = ny, ey = -nx; // edge direction with the inside on its left
        ProjectedRim rim{};
        const double big = 5.0;
        const double v[3][2] = {{-big * ex, -big * ey},
                                {big * ex, big * ey},
                                {big * nx, big * ny}};
        for (int i = 0; i < 3; ++i) {
            const double* a = v[i];
            const double* b = v[(i + 1) % 3];
            const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
            rim.points[i] = {float(a[0]), float(a[1]), float(-(b[1] - a[1]) / len), float((b[0] - a[0]) / len)};
        }
        rim.count = 3;
        for (double d : {-0.011, -0.006, -0.002, 0.0, 0.003, 0.007, 0.012}) {
            const float2 p{float(d * nx), float(d * ny)};
            EXPECT_NEAR(pupilCoverage(float(d), 0.0f, {float(nx), float(ny)}, o), cornerArea(rim, p, 0.0f, o), 2e-4)
                << "angle " << angle << " d " << d;
        }
    }
}

TEST(Coverage, CornerAreaInsideOutsideAndGrown) {
    auto o = solidOptics(8, 0.0f, 5);
    prepareProjectedRims(*o);
    const ProjectedRim& rim = o->projectedRims[0];
    EXPECT_EQ(cornerArea(rim, {0.0f, 0.0f}, 0.0f, *o), 1.0f);
    EXPECT_EQ(cornerArea(rim, {2.0f, 2.0f}, 0.0f, *o), 0.0f);
    // The lower side lies at y = -0.34; a pixel centred on it is half inside.
    EXPECT_NEAR(cornerArea(rim, {0.0f, -0.34f}, 0.0f, *o), 0.5f, 1e-3f);
    // Growing the rim by a pixel swallows the pixel just outside.
    EXPECT_EQ(cornerArea(rim, {0.0f, -0.34f - 1.0f / 256.0f}, 0.0f, *o), 0.0f);
    EXPECT_EQ(cornerArea(rim, {0.0f, -0.34f - 1.0f / 256.0f}, 2.0f / 256.0f, *o), 1.0f);
    ProjectedRim empty{};
    EXPECT_EQ(cornerArea(empty, {5.0f, 5.0f}, 0.0f, *o), 1.0f);
}

TEST(Bounds, TransformedBoundsEncloseEveryRimWithTheMargin) {
    auto o = solidOptics(9, 0.5f, 17);
    o->transformed = 1;
    o->pitchAngle = 0.2f;
    o->pitch = {std::cos(0.2f), std::sin(0.2f)};
    prepareSolid(*o);
    const float extent = prepareProjectedRims(*o);
    prepareTransformedBounds(*o, extent);
    const float4 b = o->solidBounds;
    const float margin = o->solidRimBand;
    float4 box{1e9f, 1e9f, -1e9f, -1e9f};
    for (int k = 0; k < 17; ++k)
        for (int i = 0; i < o->projectedRims[k].count; ++i) {
            const float4 v = o->projectedRims[k].points[i];
            EXPECT_GT(v.x - b.x, margin);
            EXPECT_GT(b.z - v.x, margin);
            EXPECT_GT(v.y - b.y, margin);
            EXPECT_GT(b.w - v.y, margin);
            box = {std::fmin(box.x, v.x), std::fmin(box.y, v.y), std::fmax(box.z, v.x), std::fmax(box.w, v.y)};
        }
    // Pixel, defocus (grown by the extent over the depth 1.52) and rim margins.
    const double W = 0.66 / 256 + 2.35 * 0.095 * 0.5 * (1 + extent / 1.52) + margin + 1e-4;
    EXPECT_NEAR(b.x, box.x - W, 1e-6);
    EXPECT_NEAR(b.y, box.y - W, 1e-6);
    EXPECT_NEAR(b.z, box.z + W, 1e-6);
    EXPECT_NEAR(b.w, box.w + W, 1e-6);
}

} // namespace
} // namespace vitrel
