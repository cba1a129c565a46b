// Solid planes, bounds, footprint half-planes and corners; assembly axes,
// mixing factors and prism deviations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "optics/Optics.h"
#include "optics/Rims.h"
#include "optics/Solid.h"

namespace vitrel {
namespace {

std::unique_ptr<Optics> solid(int optic, int cutSides = 6, float bend = 0.84f) {
    auto o = std::make_unique<Optics>();
    o->optic = optic;
    o->cutSides = cutSides;
    o->bend = bend;
    o->size = 1.0f;
    o->pixelScale = {1.0f / 512.0f, 1.0f / 512.0f};
    o->rotation = {1.0f, 0.0f};
    o->tilt = {1.0f, 0.0f};
    o->thickness = 0.22f;
    o->distance = 0.85f;
    o->stretch = {1.0f, 1.0f};
    return o;
}

bool inside(const Optics& o, double x, double y, double z, double slack) {
    for (int i = 0; i < o.solidPlaneCount; ++i) {
        const float4 p = o.solidPlanes[i];
        if (x * p.x + y * p.y + z * p.z > p.w + slack) return false;
    }
    return true;
}

TEST(SolidPlanes, CountsFollowTheShapeAndItsSides) {
    struct Case {
        int optic, cutSides, planes, cullEdges;
    };
    const Case cases[] = {{7, 6, 6, 0},  {8, 12, 9, 3}, {8, 2, 9, 3},    {9, 2, 10, 3},
                          {9, 6, 19, 6}, {9, 12, 31, 10}, {9, -4, 10, 3}};
    for (const Case& c : cases) {
        auto o = solid(c.optic, c.cutSides);
        prepareSolid(*o);
        EXPECT_EQ(o->solidPlaneCount, c.planes) << c.optic << " " << c.cutSides;
        EXPECT_EQ(o->solidCullCount, c.cullEdges) << c.optic << " " << c.cutSides;
        for (int i = 0; i < o->solidPlaneCount; ++i) {
            const float4 p = o->solidPlanes[i];
            EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f, 1e-6f);
        }
        EXPECT_TRUE(inside(*o, 0.0, 0.0, -0.1, 0.0) || c.optic == 7);
    }
}

TEST(SolidPlanes, FlatCrownAndTableAtZeroBend) {
    auto o = solid(9, 6, 0.0f);
    prepareSolid(*o);
    for (int k = 0; k < 6; ++k) {
        const float4 crown = o->solidPlanes[3 * k];
        EXPECT_EQ(crown.x, 0.0f);
        EXPECT_EQ(crown.y, 0.0f);
        EXPECT_EQ(crown.z, 1.0f);
        EXPECT_EQ(crown.w, 0.0f);
    }
    const float4 table = o->solidPlanes[18];
    EXPECT_EQ(table.z, 1.0f);
    EXPECT_EQ(table.w, 0.0f);
}

TEST(SolidPlanes, TransformedSolidHasNoFootprintHalfPlanes) {
    auto o = solid(8);
    o->transformed = 1;
    o->pitchAngle = 0.2f;
    o->pitch = {std::cos(0.2f), std::sin(0.2f)};
    prepareSolid(*o);
    EXPECT_EQ(o->solidPlaneCount, 9);
    EXPECT_EQ(o->solidCullCount, 0);
}

TEST(SolidBounds, WedgeStartsAtItsLeftFaceMinusTheMargin) {
    auto o = solid(7);
    prepareSolid(*o);
    const float t = (1.0f / 512.0f) * 0.66f + 1e-4f; // no defocus, no rim band
    EXPECT_FLOAT_EQ(o->solidBounds.x, 0.065f - t);
    EXPECT_FLOAT_EQ(o->solidBounds.y, -0.71f - t);
    EXPECT_FLOAT_EQ(o->solidBounds.z, 0.89f + t);
    EXPECT_FLOAT_EQ(o->solidBounds.w, 0.71f + t);
    EXPECT_EQ(o->solidCullCount, 0);
}

TEST(SolidBounds, FootprintHalfPlanesKeepTheCrystalAndCullFarPoints) {
    auto o = solid(8);
    o->tilt = {std::cos(0.3f), std::sin(0.3f)};
    o->softness = 0.4f;
    prepareSolid(*o);
    std::vector<float4> corners;
    solidCorners(*o, corners);
    ASSERT_FALSE(corners.empty());
    const auto culled = [&](float x, float y) {
        for (int i = 0; i < o->solidCullCount; ++i) {
            const float4 e = o->solidCullEdges[i];
            if (x * e.x + y * e.y > e.w) return true;
        }
        return false;
    };
    // Every corner of the tilted crystal, seen straight down, is kept.
    for (const float4& c : corners) EXPECT_FALSE(culled(c.x, c.y)) << c.x << " " << c.y;
    EXPECT_TRUE(culled(2.0f, 0.0f));
    EXPECT_TRUE(culled(0.0f, -2.0f));
}

TEST(SolidCorners, WedgeHasItsEightCornersOnce) {
    for (int transformed = 0; transformed < 2; ++transformed) {
        auto o = solid(7);
        o->transformed = transformed;
        o->pitch = {1.0f, 0.0f};
        prepareSolid(*o);
        std::vector<float4> corners;
        solidCorners(*o, corners);
        ASSERT_EQ(corners.size(), 8u);
        // They are the corners the rims build directly for the untransformed wedge.
        o->transformed = 0;
        const std::vector<float4> direct = rimCorners(*o);
        ASSERT_EQ(direct.size(), 8u);
        for (const float4& d : direct) {
            int matches = 0;
            for (const float4& c : corners)
                if (std::fabs(c.x - d.x) + std::fabs(c.y - d.y) + std::fabs(c.z - d.z) < 1e-5f) ++matches;
            EXPECT_EQ(matches, 1) << d.x << " " << d.y << " " << d.z;
        }
    }
}

TEST(SolidCorners, CrystalApexWhereThreeFacetsMeetIsListedOnce) {
    auto o = solid(8, 6, 0.5f);
    prepareSolid(*o);
    std::vector<float4> corners;
    solidCorners(*o, corners);
    // Three girdle corners at the top, three at the bottom, crown apex and
    // pavilion apex; the girdle corners meet four planes each.
    ASSERT_EQ(corners.size(), 8u);
    const float h = 0.58f * 0.5f;
    int apex = 0, bottom = 0;
    for (const float4& c : corners) {
        if (std::fabs(c.x) + std::fabs(c.y) < 1e-5f && std::fabs(c.z - h * 0.34f) < 1e-5f) ++apex;
        if (std::fabs(c.x) + std::fabs(c.y) < 1e-5f && std::fabs(c.z - (-0.22f - 0.23f * h * 0.34f)) < 1e-5f)
            ++bottom;
        EXPECT_TRUE(inside(*o, c.x, c.y, c.z, 1e-5));
    }
    EXPECT_EQ(apex, 1);
    EXPECT_EQ(bottom, 1);
}

TEST(SolidCorners, StretchScalesTheGirdleAndRaisesTheTable) {
    // A stretched prism is the unstretched one scaled in x and y: its girdle
    // corners sit at the scaled vertices, the jewel's table at its scaled height.
    const double kPi = 3.14159265358979323846;
    const float sx = 1.5f, sy = 0.7f;
    for (int optic : {8, 9}) {
        auto o = solid(optic, 5);
        o->transformed = 1;
        o->pitch = {1.0f, 0.0f};
        o->stretch = {sx, sy};
        prepareSolid(*o);
        std::vector<float4> corners;
        solidCorners(*o, corners);
        const int n = optic == 8 ? 3 : 5;
        const double R = (optic == 8 ? 0.34 : 0.48) / std::cos(kPi / n);
        for (int k = 0; k < n; ++k)
            for (double z : {0.0, -0.22}) {
                const double psi = (k + 0.75) * 2 * kPi / n;
                const double x = sx * R * std::cos(psi), y = sy * R * std::sin(psi);
                int matches = 0;
                for (const float4& c : corners)
                    if (std::fabs(c.x - x) + std::fabs(c.y - y) + std::fabs(c.z - z) < 1e-5) ++matches;
                EXPECT_EQ(matches, 1) << optic << " vertex " << k << " z " << z;
            }
        if (optic == 9) {
            float top = -1.0f;
            for (const float4& c : corners) top = std::fmax(top, c.z);
            EXPECT_NEAR(top, 0.56 * 0.58 * 0.84 * 0.48 * std::sqrt(sx * sy), 1e-6);
        }
    }
}

std::unique_ptr<Optics> assembly(int kind, float power, float spectrum, int bands) {
    auto o = std::make_unique<Optics>();
    o->assembly = kind;
    o->assemblyPower = power;
    o->spectrum = spectrum;
    o->bandCount = bands;
    for (int j = 0; j < bands; ++j) o->bands[j].t = bands > 1 ? 2.0f * j / (bands - 1) - 1.0f : 0.0f;
    return o;
}

TEST(Assembly, NoPowerLeavesEveryDeviationAtZero) {
    for (int kind : {1, 2, 3, 4}) {
        auto o = assembly(kind, 0.0f, 0.5f, 9);
        prepareAssembly(*o);
        for (int j = 0; j < 9; ++j) {
            EXPECT_EQ(o->bands[j].deviation, 0.0f);
            EXPECT_EQ(o->bands[j].deviationBelow, 0.0f);
            EXPECT_EQ(o->bands[j].deviationAbove, 0.0f);
        }
    }
}

TEST(Assembly, WithoutDispersionEveryBandDeviatesByTheCentreSlope) {
    for (int kind : {1, 2}) {
        auto o = assembly(kind, 1.5f, 0.0f, 17);
        prepareAssembly(*o);
        const float expected = float(1.5 * compoundSlope(kind, 0.555));
        EXPECT_NE(expected, 0.0f);
        for (int j = 0; j < 17; ++j) {
            EXPECT_EQ(o->bands[j].deviation, expected) << kind << " " << j;
            EXPECT_EQ(o->bands[j].deviationBelow, expected);
            EXPECT_EQ(o->bands[j].deviationAbove, expected);
        }
    }
}

TEST(Assembly, NeighbourDeviationsAreHalfABandStepAway) {
    auto o = assembly(1, 1.0f, 0.27f, 5);
    prepareAssembly(*o);
    const double base = compoundSlope(1, 0.555);
    const auto dev = [&](double t) { return 0.27 * (compoundSlope(1, 0.555 - 0.095 * t) - base) / 0.27 + base; };
    // Band 1 sits at t = -0.5; its neighbours at -0.75 and -0.25. The ends clamp.
    EXPECT_FLOAT_EQ(o->bands[1].deviation, float(dev(-0.5)));
    EXPECT_FLOAT_EQ(o->bands[1].deviationBelow, float(dev(-0.75)));
    EXPECT_FLOAT_EQ(o->bands[1].deviationAbove, float(dev(-0.25)));
    EXPECT_FLOAT_EQ(o->bands[0].deviationBelow, float(dev(-1.0)));
    EXPECT_FLOAT_EQ(o->bands[4].deviationAbove, float(dev(1.0)));
    EXPECT_NE(o->bands[0].deviation, o->bands[4].deviation);
}

TEST(Assembly, CalcitePlateSetsOnlyAxesAndMixes) {
    struct Case {
        float analyzer, mix;
    };
    for (Case c : {Case{0.0f, 0.0f}, Case{45.0f, 0.5f}, Case{90.0f, 1.0f}}) {
        auto o = assembly(3, 1.0f, 0.5f, 5);
        o->analyzer = c.analyzer;
        o->plateAngle = 30.0f;
        o->crossAngle = 90.0f;
        prepareAssembly(*o);
        EXPECT_NEAR(o->analyzerMix, c.mix, 1e-7f);
        EXPECT_NEAR(o->crossMix, 0.0f, 1e-7f);
        EXPECT_NEAR(o->plateAxis.x, std::sqrt(3.0f) / 2, 1e-7f);
        EXPECT_NEAR(o->plateAxis.y, 0.5f, 1e-7f);
        EXPECT_NEAR(o->crossAxis.x, -0.5f, 1e-7f);
        EXPECT_NEAR(o->crossAxis.y, std::sqrt(3.0f) / 2, 1e-7f);
        EXPECT_FLOAT_EQ(o->calciteShift, 0.10510424f);
        for (int j = 0; j < 5; ++j) EXPECT_EQ(o->bands[j].deviation, 0.0f);
    }
}

TEST(Assembly, CorrectedFaceBalancesItsTwoWavelengthsAndIsSharedAcrossThreads) {
    std::vector<double> seen(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = correctedFace(); });
    for (std::thread& t : threads) t.join();
    for (double v : seen) EXPECT_EQ(v, seen[0]);
    const double x = seen[0];
    EXPECT_GT(x, 0.6108652381980153);
    EXPECT_LT(x, 0.6981317007977318);
    const double A = std::asin(std::sin(0.052598477808677685 - x) * 1.5223762897312285) + x;
    const double B = std::asin(std::sin(0.048678334420786284 - x) * 1.5143223472613747) + x;
    EXPECT_NEAR(A, B, 1e-12);
}

TEST(Assembly, CompoundSlopeMatchesReferenceValues) {
    // Evaluated independently from the prism formulas in double precision.
    struct Case {
        int assembly;
        double wavelength, slope;
    };
    const Case cases[] = {{1, 0.555, 0.0},
                          {1, 0.46, 0.020458086045979564},
                          {2, 0.555, -0.46912108375767447},
                          {2, 0.65, -0.46868795323606505},
                          {4, 0.555, -0.46912108375767447}};
    for (const Case& c : cases)
        EXPECT_NEAR(compoundSlope(c.assembly, c.wavelength), c.slope, 1e-11) << c.assembly << " " << c.wavelength;
    EXPECT_NEAR(correctedFace(), 0.68708564755660828, 1e-13);
}

TEST(Assembly, DirectVisionTripletBarelyDeviatesButSpreadsTheSpectrum) {
    // A direct-vision prism passes the centre of the spectrum almost
    // straight and fans the ends out to either side.
    const double red = compoundSlope(1, 0.65), centre = compoundSlope(1, 0.555), blue = compoundSlope(1, 0.46);
    EXPECT_LT(std::fabs(centre), 0.02);
    EXPECT_GT(std::fabs(blue - red), 0.01);
    EXPECT_LT((red - centre) * (blue - centre), 0.0);
    // The deviator bends all colours by nearly the same angle.
    const double dRed = compoundSlope(2, 0.65), dCentre = compoundSlope(2, 0.555), dBlue = compoundSlope(2, 0.46);
    EXPECT_GT(std::fabs(dCentre), 10 * std::fabs(dBlue - dRed));
}

} // namespace
} // namespace vitrel
