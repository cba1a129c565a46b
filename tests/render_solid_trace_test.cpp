#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "render/SolidTrace.h"

namespace vitrel {
namespace {

constexpr float kIndex = 1.5f;

float4 v3(float x, float y, float z) { return {x, y, z, 0.0f}; }

// A box of glass: top face z <= 0 (plane 0), rear face z >= -depth
// (plane 1), sides |x| <= half.x (planes 2, 3), |y| <= half.y (planes 4, 5).
std::unique_ptr<Optics> box(float depth, float2 half) {
    auto optics = std::make_unique<Optics>();
    *optics = Optics{};
    const float4 planes[] = {{0, 0, 1, 0}, {0, 0, -1, depth}, {-1, 0, 0, half.x},
                             {1, 0, 0, half.x}, {0, -1, 0, half.y}, {0, 1, 0, half.y}};
    for (const float4& p : planes) optics->solidPlanes[optics->solidPlaneCount++] = p;
    return optics;
}

float fresnelHeadOn(float n) {
    const float r = (n - 1.0f) / (n + 1.0f);
    return r * r;
}

// Slope of a ray refracted from air into glass of index n through a face,
// as tan of the refracted angle, for an incoming ray with sine s.
float refractedTangent(float s, float n) {
    const float st = s / n;
    return st / std::sqrt(1.0f - st * st);
}

TEST(SolidTrace, HeadOnEntryKeepsDirectionAndReflectsFresnelShare) {
    auto optics = box(0.5f, {1.0f, 1.0f});
    const GlassRay ray{v3(0.2f, -0.1f, 0.0f), v3(0.0f, 0.0f, -1.0f)};
    const SolidExit x = traceSolid(*optics, ray, 0, v3(0, 0, 1), kIndex, -2.0f, {9.0f, 9.0f}, 0.555f);
    const float r = fresnelHeadOn(kIndex);
    EXPECT_TRUE(x.exited);
    EXPECT_EQ(x.bounces, 0);
    EXPECT_NEAR(x.position.x, 0.2f, 1e-6f);
    EXPECT_NEAR(x.position.y, -0.1f, 1e-6f);
    // Entry and the head-on exit through the parallel rear face.
    EXPECT_NEAR(x.reflectance, r + (1.0f - r) * r, 1e-6f);

    // Without faces to leave through, the trace reports the entry share alone.
    optics->solidPlaneCount = 0;
    const SolidExit alone = traceSolid(*optics, ray, 0, v3(0, 0, 1), kIndex, -2.0f, {9.0f, 9.0f}, 0.555f);
    EXPECT_FALSE(alone.exited);
    EXPECT_NEAR(alone.reflectance, r, 1e-7f);
    EXPECT_EQ(alone.position.x, 9.0f);
}

TEST(SolidTrace, RayTooSteepToEnterIsReflectedWhole) {
    auto optics = box(0.5f, {1.0f, 1.0f});
    // An index below 1 turns the entry into an exit into a denser medium,
    // so a grazing ray cannot get in.
    const GlassRay ray{v3(0, 0, 0), v3(0.98f, 0.0f, -std::sqrt(1.0f - 0.98f * 0.98f))};
    const SolidExit x = traceSolid(*optics, ray, 0, v3(0, 0, 1), 0.8f, -2.0f, {0.3f, 0.4f}, 0.555f);
    EXPECT_FALSE(x.exited);
    EXPECT_EQ(x.bounces, 0);
    EXPECT_EQ(x.reflectance, 1.0f);
    EXPECT_EQ(x.position.x, 0.3f);
    EXPECT_EQ(x.position.y, 0.4f);
}

// A grazing entry into a narrow column: the inner ray meets the side walls
// beyond the critical angle and is reflected between them.
struct ColumnCase {
    float depth;
    bool exited;
    int bounces;
};

class SolidTraceColumn : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(SolidTraceColumn, SideWallsReflectTotally) {
    const ColumnCase c = GetParam();
    auto optics = box(c.depth, {0.1f, 0.1f});
    const float tangential = 0.7f; // per side axis; inside that is 0.467 per axis
    const float4 dir = v3(tangential, tangential, -std::sqrt(1.0f - 2.0f * tangential * tangential));
    const GlassRay ray{v3(0.05f, 0.0f, 0.0f), dir};
    const SolidExit x = traceSolid(*optics, ray, 0, v3(0, 0, 1), kIndex, -20.0f, {0.7f, -0.7f}, 0.555f);
    EXPECT_EQ(x.exited, c.exited);
    EXPECT_EQ(x.bounces, c.bounces);
    if (!c.exited) {
        EXPECT_EQ(x.position.x, 0.7f);
        EXPECT_EQ(x.position.y, -0.7f);
        // The entry share only, as a trace without faces to leave through.
        optics->solidPlaneCount = 0;
        const SolidExit entryOnly = traceSolid(*optics, ray, 0, v3(0, 0, 1), kIndex, -20.0f, {0, 0}, 0.555f);
        EXPECT_EQ(x.reflectance, entryOnly.reflectance);
    }
}

// The walls are met at depths 0.08, 0.16, 0.40 and 0.48: 0.03 deep leaves
// through the rear face at once, 0.2 deep after two reflections, and 10 deep
// stays trapped after three.
INSTANTIATE_TEST_SUITE_P(Depths, SolidTraceColumn,
                         ::testing::Values(ColumnCase{0.03f, true, 0}, ColumnCase{0.2f, true, 2},
                                           ColumnCase{10.0f, false, 3}));

TEST(SolidTrace, RayTowardTheCameraLandsOnTheFrontPlane) {
    auto optics = box(1.0f, {5.0f, 5.0f});
    // Enter through the rear face going up; the slab keeps the direction.
    const float s = 0.6f;
    const GlassRay ray{v3(0.0f, 0.0f, -1.0f), v3(s, 0.0f, 0.8f)};
    const SolidExit x = traceSolid(*optics, ray, 1, v3(0, 0, -1), kIndex, -5.0f, {0, 0}, 0.555f);
    ASSERT_TRUE(x.exited);
    EXPECT_EQ(x.bounces, 0);
    const float leaveX = refractedTangent(s, kIndex);
    EXPECT_NEAR(x.position.x, leaveX + 1.2f * (s / 0.8f), 1e-5f);
    EXPECT_NEAR(x.position.y, 0.0f, 1e-6f);
}

TEST(SolidTrace, NearlyParallelRayIsProjectedWithTheMinimumSlope) {
    auto optics = box(1.0f, {50.0f, 50.0f});
    const float s = 0.9999f;
    const float cz = std::sqrt(1.0f - s * s); // about 0.014, below the 0.035 floor
    const GlassRay ray{v3(0.0f, 0.0f, 0.0f), v3(s, 0.0f, -cz)};
    const float backZ = -3.0f;
    const SolidExit x = traceSolid(*optics, ray, 0, v3(0, 0, 1), kIndex, backZ, {0, 0}, 0.555f);
    ASSERT_TRUE(x.exited);
    const float leaveX = refractedTangent(s, kIndex);
    EXPECT_NEAR(x.position.x, leaveX + (backZ + 1.0f) / -0.035f * s, 2e-3f);
}

TEST(FinishedNormal, FlatFaceWithoutBevelOrRipple) {
    auto optics = box(0.5f, {0.1f, 0.1f});
    // Right at a corner, where any rounding would act.
    const float4 n = finishedNormal(*optics, v3(0.1f, 0.1f, 0.0f), 0);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 1.0f);
}

TEST(FinishedNormal, BevelBlendsOnlyWithinItsBand) {
    auto optics = box(0.5f, {0.5f, 0.5f});
    optics->bevel = 0.5f;
    const float band = 0.032f * optics->bevel;
    const auto topNormalAt = [&](float depthFromRightSide) {
        return finishedNormal(*optics, v3(0.5f - depthFromRightSide, 0.0f, 0.0f), 0);
    };
    const float4 outside = topNormalAt(1.01f * band);
    EXPECT_NEAR(outside.x, 0.0f, 1e-7f);
    EXPECT_NEAR(outside.z, 1.0f, 1e-7f);

    EXPECT_GT(topNormalAt(0.9f * band).x, 1e-3f);

    // On the edge itself the neighbour adds 0.6 * bevel of its normal.
    const float4 edge = topNormalAt(0.0f);
    const float len = std::sqrt(1.0f + 0.3f * 0.3f);
    EXPECT_NEAR(edge.x, 0.3f / len, 1e-6f);
    EXPECT_NEAR(edge.y, 0.0f, 1e-7f);
    EXPECT_NEAR(edge.z, 1.0f / len, 1e-6f);
}

TEST(FinishedNormal, RippleTiltsTheFaceAndStaysUnit) {
    auto optics = box(0.5f, {0.5f, 0.5f});
    optics->ripple = 1.0f;
    // On the side face x = 0.5 (plane 3), below the top: depth moves the ripple too.
    const float4 P = v3(0.5f, 0.05f, -0.2f);
    const float s1 = std::sin(8.3f * P.x + 4.8f * P.y + 2.0f * P.z);
    const float s2 = std::sin(-4.2f * P.x + 13.6f * P.y + 4.0f * P.z);
    const float4 n = finishedNormal(*optics, P, 3);
    const float ux = 0.044f * s1 - 0.014f * s2, uy = 0.025f * s1 + 0.043f * s2;
    const float len = std::sqrt((1.0f + ux) * (1.0f + ux) + uy * uy);
    EXPECT_NEAR(n.x, (1.0f + ux) / len, 1e-6f);
    EXPECT_NEAR(n.y, uy / len, 1e-6f);
    EXPECT_NEAR(n.z, 0.0f, 1e-7f);
}

TEST(SolidTrace, CoatingRaisesTheReflectance) {
    auto optics = box(0.5f, {1.0f, 1.0f});
    const GlassRay ray{v3(0, 0, 0), v3(0, 0, -1)};
    const float bare = traceSolid(*optics, ray, 0, v3(0, 0, 1), kIndex, -2.0f, {0, 0}, 0.555f).reflectance;
    optics->coatingKind = 3; // half-silvered mirror
    optics->coatingPeak = 0.4f;
    const float coated = traceSolid(*optics, ray, 0, v3(0, 0, 1), kIndex, -2.0f, {0, 0}, 0.555f).reflectance;
    // Each face: 1 - (1 - r)(1 - 0.4)/(1 - r) = 0.4 at normal incidence.
    EXPECT_NEAR(coated, 0.4f + 0.6f * 0.4f, 1e-5f);
    EXPECT_GT(coated, bare);
}

} // namespace
} // namespace vitrel
