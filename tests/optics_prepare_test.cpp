#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "optics/Prepare.h"
#include "optics/Shapes.h"
#include "optics/Solid.h"

namespace vitrel {
namespace {

// A thin "Classic glass" render with everything optional switched off, as
// the parameter mapping would leave it.
Optics plainOptics() {
    Optics o{};
    o.optic = kOpticEdgeWedge;
    o.stock = kStockClassicGlass;
    o.size = 1.0f;
    o.pixelScale = {0.001f, 0.001f};
    o.rotation = {1.0f, 0.0f};
    o.tilt = {1.0f, 0.0f};
    o.stretch = {1.0f, 1.0f};
    o.coatingTone = 1.0f;
    o.quality = 1;
    return o;
}

// ---- materials ----

TEST(Materials, ReferenceIndicesMatchTheCatalogue) {
    struct Case { int stock; double nd; double tolerance; };
    const Case cases[] = {
        {kStockClassicGlass, 1.51, 0.0},
        {kStockCrown, 1.5168, 0.5e-4},
        {kStockDenseFlint, 1.78472, 0.5e-5},
        {kStockDiamond, 2.41749, 0.5e-5},
        {kStockIce, 1.3092133, 0.5e-7},
    };
    for (const Case& c : cases) EXPECT_NEAR(referenceIndex(c.stock), c.nd, c.tolerance) << "stock " << c.stock;
}

TEST(Materials, CrownFollowsItsDispersionAtTheFAndCLines) {
    // Published N-BK7 indices at the hydrogen F (486.13 nm) and C (656.27 nm) lines.
    EXPECT_NEAR(catalogIndex(kStockCrown, 0.4861327), 1.52238, 0.5e-5);
    EXPECT_NEAR(catalogIndex(kStockCrown, 0.6562725), 1.51432, 0.5e-5);
}

TEST(Materials, EveryCatalogueGlassHasItsIndexAndAbbeNumber) {
    // n_d and the Abbe number (n_d - 1) / (n_F - n_C) of each glass, F and C
    // the hydrogen lines: this pins every coefficient of the table.
    struct Case { int stock; double nd, abbe; };
    const Case cases[] = {
        {kStockCrown, 1.51680, 64.17},     {kStockDenseFlint, 1.78472, 25.68}, {kStockFusedQuartz, 1.45846, 67.82},
        {kStockAcrylic, 1.49060, 58.00},   {kStockLeadCrystal, 1.58144, 40.85}, {kStockSapphire, 1.76817, 72.31},
        {kStockDiamond, 2.41749, 55.30},   {kStockIce, 1.30921, 56.42},        {kStockHeavyFlint, 1.92286, 20.88},
    };
    for (const Case& c : cases) {
        const double nd = referenceIndex(c.stock);
        const double spread = catalogIndex(c.stock, 0.4861327) - catalogIndex(c.stock, 0.6562725);
        EXPECT_NEAR(nd, c.nd, 1e-5) << "stock " << c.stock;
        EXPECT_NEAR((nd - 1.0) / spread, c.abbe, 0.01) << "stock " << c.stock;
    }
}

TEST(Materials, OutOfRangeIndicesFallBackToTheEnds) {
    EXPECT_EQ(catalogIndex(12, 0.5), catalogIndex(kStockHeavyFlint, 0.5));
    EXPECT_GT(catalogIndex(kStockHeavyFlint, 0.5), 1.9);
    EXPECT_EQ(catalogIndex(-3, 0.5), 1.51);
    EXPECT_EQ(catalogIndex(kStockClassicGlass, 0.46), 1.51);
}

TEST(Materials, EveryCatalogueGlassDispersesNormally) {
    for (int stock = 1; stock <= 9; ++stock) {
        const double blue = catalogIndex(stock, 0.46);
        const double red = catalogIndex(stock, 0.65);
        EXPECT_TRUE(std::isfinite(blue) && std::isfinite(red)) << stock;
        EXPECT_GT(blue, red) << stock;
        EXPECT_GT(red, 1.29) << stock;
    }
}

// ---- coatings ----

TEST(Coatings, TableAtNeutralTone) {
    struct Case { int coating; int kind; float filmIndex, filmThickness, edge, edgeWidth, floor, peak, index; };
    const Case cases[] = {
        {0, 0, 1.38f, 0.0f, 0.55f, 0.05f, 0.0f, 0.0f, 1.6f},
        {1, 1, 1.38f, 0.0996f, 0.55f, 0.05f, 0.0f, 0.0f, 1.6f},
        {2, 2, 1.38f, 0.0f, 0.525f, 0.05f, 0.002f, 0.007f, 1.6f},
        {3, 1, 2.25f, 0.34f, 0.55f, 0.05f, 0.0f, 0.0f, 1.6f},
        {4, 3, 1.38f, 0.0f, 0.55f, 0.05f, 0.0f, 0.4f, 1.6f},
        {5, 4, 1.38f, 0.0f, 0.575f, 0.018f, 0.05f, 0.7f, 1.8f},
        {6, 5, 1.38f, 0.0f, 0.495f, 0.018f, 0.05f, 0.7f, 1.8f},
        {7, 6, 1.38f, 0.0f, 0.535f, 0.045f, 0.05f, 0.65f, 1.8f},
        {8, 0, 1.38f, 0.0f, 0.55f, 0.05f, 0.0f, 0.0f, 1.6f},
        {-1, 0, 1.38f, 0.0f, 0.55f, 0.05f, 0.0f, 0.0f, 1.6f},
    };
    for (const Case& c : cases) {
        Optics o = plainOptics();
        o.coating = c.coating;
        o.filmIndex = 9.0f; // stale values must be replaced by the defaults
        o.coatingPeak = 9.0f;
        prepareCoating(o);
        SCOPED_TRACE(c.coating);
        EXPECT_EQ(o.coatingKind, c.kind);
        EXPECT_FLOAT_EQ(o.filmIndex, c.filmIndex);
        EXPECT_FLOAT_EQ(o.filmThickness, c.filmThickness);
        EXPECT_FLOAT_EQ(o.coatingEdge, c.edge);
        EXPECT_FLOAT_EQ(o.coatingEdgeWidth, c.edgeWidth);
        EXPECT_FLOAT_EQ(o.coatingFloor, c.floor);
        EXPECT_FLOAT_EQ(o.coatingPeak, c.peak);
        EXPECT_FLOAT_EQ(o.coatingIndex, c.index);
    }
}

TEST(Coatings, ToneIsClampedAndNonFiniteActsAsOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float tone; float acts; };
    const Case cases[] = {{3.0f, 2.0f}, {0.1f, 0.5f}, {nan, 1.0f}, {inf, 1.0f}, {-inf, 1.0f}, {1.5f, 1.5f}};
    for (const Case& c : cases) {
        EXPECT_EQ(clampedCoatingTone(c.tone), c.acts) << c.tone;
        Optics o = plainOptics();
        o.coating = 1;
        o.coatingTone = c.tone;
        prepareCoating(o);
        EXPECT_FLOAT_EQ(o.filmThickness, 0.0996f * c.acts) << c.tone;
    }
}

TEST(Coatings, ToneScalesTheFilmAndTheEdge) {
    struct Case { int coating; float tone; float filmThickness, edge; };
    const Case cases[] = {
        {1, 2.0f, 0.1992f, 0.55f}, {2, 2.0f, 0.0f, 1.05f},  {3, 0.5f, 0.17f, 0.55f},
        {5, 2.0f, 0.0f, 1.15f},    {6, 0.5f, 0.0f, 0.2475f}, {7, 2.0f, 0.0f, 1.07f},
    };
    for (const Case& c : cases) {
        Optics o = plainOptics();
        o.coating = c.coating;
        o.coatingTone = c.tone;
        prepareCoating(o);
        EXPECT_FLOAT_EQ(o.filmThickness, c.filmThickness) << c.coating;
        EXPECT_FLOAT_EQ(o.coatingEdge, c.edge) << c.coating;
    }
}

TEST(Coatings, HalfSilveredMirrorFollowsTheTone) {
    Optics o = plainOptics();
    o.coating = 4;
    o.coatingTone = 2.0f;
    prepareCoating(o);
    EXPECT_FLOAT_EQ(o.coatingPeak, 0.8f);
    o.coatingTone = 0.5f;
    prepareCoating(o);
    EXPECT_FLOAT_EQ(o.coatingPeak, 0.2f);
    o.coatingTone = 7.0f;
    prepareCoating(o);
    EXPECT_FLOAT_EQ(o.coatingPeak, 0.8f);
}

// ---- rim values and transform ----

TEST(Prepare, RimValues) {
    Optics o = plainOptics();
    o.edgeSoftness = 0.5f;
    o.edgeCA = -0.4f;
    o.edgeBlur = 0.5f;
    o.size = 2.0f;
    o.pixelScale = {0.001f, 0.004f};
    prepareRimValues(o);
    EXPECT_FLOAT_EQ(o.rimSoftness, 0.02375f);
    EXPECT_FLOAT_EQ(o.rimChromaShift, -0.006f);
    EXPECT_FLOAT_EQ(o.rimBlurPixels, 5.5f);
    EXPECT_FLOAT_EQ(o.rimBand, 0.0165f + 0.012f + 0.07125f);
}

TEST(Prepare, RimBlurStaysFiniteOnAZeroSizedFrame) {
    Optics o = plainOptics();
    o.edgeBlur = 1.0f;
    o.pixelScale = {0.0f, 0.0f};
    prepareRimValues(o);
    EXPECT_TRUE(std::isfinite(o.rimBlurPixels));
    EXPECT_GT(o.rimBlurPixels, 0.0f);
}

TEST(Prepare, UnitStretchWithoutPitchIsNotTransformed) {
    Optics o = plainOptics();
    o.stretch = {0.0f, -2.0f};
    o.softness = 0.5f;
    prepareTransform(o);
    EXPECT_EQ(o.stretch.x, 1.0f);
    EXPECT_EQ(o.stretch.y, 1.0f);
    EXPECT_EQ(o.transformed, 0);
    EXPECT_EQ(o.transformMargin, 0.0f);
    EXPECT_EQ(o.pitch.x, 1.0f);
    EXPECT_EQ(o.pitch.y, 0.0f);
}

TEST(Prepare, TransformMarginTakesTheWidestTerm) {
    struct Case { const char* what; float softness, edgeSoftness, size; float2 pixelScale; float margin; };
    const Case cases[] = {
        {"defocus", 0.5f, 0.0f, 1.0f, {0.001f, 0.002f}, 0.21f},
        {"rim band", 0.0f, 1.0f, 1.0f, {0.001f, 0.002f}, 0.7225f},
        {"pixel", 0.0f, 0.0f, 0.001f, {0.001f, 0.001f}, 1.26f},
    };
    for (const Case& c : cases) {
        Optics o = plainOptics();
        o.softness = c.softness;
        o.edgeSoftness = c.edgeSoftness;
        o.size = c.size;
        o.pixelScale = c.pixelScale;
        o.stretch = {1.0f, 2.0f};
        prepareRimValues(o);
        prepareTransform(o);
        EXPECT_EQ(o.transformed, 1) << c.what;
        EXPECT_NEAR(o.transformMargin, c.margin, 1e-5f) << c.what;
    }
}

TEST(Prepare, PitchAloneTransformsAndStretchScalesOnlySolidThickness) {
    Optics o = plainOptics();
    o.pitchAngle = 0.418879f;
    o.thickness = 0.3f;
    prepareTransform(o);
    EXPECT_EQ(o.transformed, 1);
    EXPECT_FLOAT_EQ(o.pitch.x, std::cos(0.418879f));
    EXPECT_FLOAT_EQ(o.pitch.y, std::sin(0.418879f));
    EXPECT_FLOAT_EQ(o.thickness, 0.3f);

    Optics solid = plainOptics();
    solid.optic = kOpticTriangularCrystal;
    solid.thickness = 0.3f;
    solid.stretch = {2.0f, 8.0f};
    prepareTransform(solid);
    EXPECT_FLOAT_EQ(solid.thickness, 1.2f);
}

// ---- optical weight ----

TEST(OpticalWeight, ClassicGlassWithNothingOnStaysClassic) {
    Optics o = plainOptics();
    preparePupil(o);
    EXPECT_EQ(o.opticalWeight, 0.0f);
    EXPECT_EQ(o.glassActive, 0);
    EXPECT_EQ(o.pupilCount, 0);
    EXPECT_EQ(o.bandCount, 0);
    EXPECT_EQ(o.pupil[1].x, 0.0f);
    EXPECT_EQ(o.bands[0].index, 0.0f);
}

TEST(OpticalWeight, Cases) {
    struct Case {
        const char* what;
        int stock, optic, coating;
        float coma, bevel, edgeCA, edgeBlur, assemblyPower;
        int assembly;
        float weight;
        int active;
    };
    const Case cases[] = {
        {"edge CA only", 0, kOpticEdgeWedge, 0, 0, 0, 0.3f, 0, 0, 0, 0.0f, 1},
        {"edge blur on full aperture", 0, kOpticFullAperture, 0, 0, 0, 0, 0.5f, 0, 0, 0.0f, 0},
        {"half weight", 0, kOpticEdgeWedge, 0, 0.0125f, 0, 0, 0, 0, 0, 0.5f, 1},
        {"negative coma counts by size", 0, kOpticEdgeWedge, 0, -0.0125f, 0, 0, 0, 0, 0, 0.5f, 1},
        {"full weight", 0, kOpticEdgeWedge, 0, 0, 0.05f, 0, 0, 0, 0, 1.0f, 1},
        {"power without assembly", 0, kOpticEdgeWedge, 0, 0, 0, 0, 0, 0.5f, 0, 0.0f, 0},
        {"power with assembly", 0, kOpticEdgeWedge, 0, 0, 0, 0, 0, 0.0125f, 1, 0.5f, 1},
        {"coated classic", 0, kOpticEdgeWedge, 3, 0, 0, 0, 0, 0, 0, 1.0f, 1},
        {"catalogue glass", 1, kOpticEdgeWedge, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0},
        {"catalogue glass, edge blur", 2, kOpticTriplet, 0, 0, 0, 0, 0.2f, 0, 0, 1.0f, 1},
        {"catalogue glass, coated", 2, kOpticFullAperture, 1, 0, 0, 0, 0, 0, 0, 1.0f, 1},
        {"classic solid", 0, kOpticSolidWedge, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0},
        {"classic solid with bevel", 0, kOpticTableCutJewel, 0, 0, 0.01f, 0, 0, 0, 0, 1.0f, 1},
    };
    for (const Case& c : cases) {
        Optics o = plainOptics();
        o.stock = c.stock;
        o.optic = c.optic;
        o.coating = c.coating;
        o.coma = c.coma;
        o.bevel = c.bevel;
        o.edgeCA = c.edgeCA;
        o.edgeBlur = c.edgeBlur;
        o.assembly = c.assembly;
        o.assemblyPower = c.assemblyPower;
        o.thickness = 0.2f;
        o.distance = 0.5f;
        preparePupil(o);
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(o.opticalWeight, c.weight);
        EXPECT_EQ(o.glassActive, c.active);
        EXPECT_EQ(o.pupilCount, c.weight > 0.0f ? 17 : 0);
    }
}

TEST(Prepare, SolidsGetPlanesRaysRimsAndBounds) {
    Optics o = plainOptics();
    o.optic = kOpticTriangularCrystal;
    o.thickness = 0.2f;
    o.distance = 0.5f;
    o.quality = 0;
    preparePupil(o);
    ASSERT_EQ(o.pupilCount, 5);
    EXPECT_EQ(o.solidPlaneCount, 9);
    // Without defocus every ray runs straight back and the girdle's two
    // triangles project onto one.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(o.pupilRays[k].z, -1.0f) << k;
        EXPECT_EQ(o.projectedRims[k].count, 3) << k;
    }

    Optics stretched = plainOptics();
    stretched.optic = kOpticTriangularCrystal;
    stretched.thickness = 0.2f;
    stretched.distance = 0.5f;
    stretched.quality = 0;
    stretched.stretch = {1.5f, 1.0f};
    preparePupil(stretched);
    EXPECT_EQ(stretched.transformed, 1);
    EXPECT_EQ(stretched.solidCullCount, 0);
    const ProjectedRim& rim = stretched.projectedRims[0];
    ASSERT_GT(rim.count, 2);
    for (int i = 0; i < rim.count; ++i) {
        EXPECT_GT(rim.points[i].x, stretched.solidBounds.x);
        EXPECT_GT(rim.points[i].y, stretched.solidBounds.y);
        EXPECT_LT(rim.points[i].x, stretched.solidBounds.z);
        EXPECT_LT(rim.points[i].y, stretched.solidBounds.w);
    }
    EXPECT_GT(stretched.solidBounds.z - stretched.solidBounds.x, o.solidBounds.z - o.solidBounds.x);
}

TEST(Prepare, PrismAssemblyDeviatesTheBands) {
    Optics o = plainOptics();
    o.stock = kStockCrown;
    o.assembly = 1;
    o.assemblyPower = 1.0f;
    preparePupil(o);
    ASSERT_EQ(o.bandCount, 1); // nothing disperses, so a single band
    const double slope = compoundSlope(1, 0.555);
    EXPECT_NE(slope, 0.0);
    EXPECT_FLOAT_EQ(o.bands[0].deviation, static_cast<float>(slope));
}

// ---- counts, pupil ----

TEST(Prepare, CountsFollowTheQuality) {
    struct Case { int quality; int pupils; int bands; };
    const Case cases[] = {{0, 5, 5}, {1, 17, 9}, {2, 49, 17}, {7, 49, 17}, {-1, 49, 17}};
    for (const Case& c : cases) {
        Optics o = plainOptics();
        o.stock = kStockCrown;
        o.spectrum = 0.3f;
        o.quality = c.quality;
        preparePupil(o);
        EXPECT_EQ(o.pupilCount, c.pupils) << c.quality;
        EXPECT_EQ(o.bandCount, c.bands) << c.quality;
    }
}

TEST(Pupil, FiveSamplesOnTheGoldenAngle) {
    Optics o = plainOptics();
    o.pupilCount = 5;
    o.pupil[0] = {9.0f, 9.0f};
    fillPupilSamples(o);
    // Radii sqrt(0.4) and sqrt(0.8) at one and two golden angles.
    const float2 expected[5] = {
        {0.0f, 0.0f}, {-0.46635303f, 0.42721757f}, {0.46635303f, -0.42721757f},
        {0.07819595f, -0.89100247f}, {-0.07819595f, 0.89100247f}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(o.pupil[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(o.pupil[i].y, expected[i].y, 1e-6f) << i;
    }
}

TEST(Pupil, FineSamplesAreMirroredInsideTheDisc) {
    Optics o = plainOptics();
    o.stock = kStockCrown;
    o.quality = 2;
    preparePupil(o);
    ASSERT_EQ(o.pupilCount, 49);
    for (int k = 1; k <= 24; ++k) {
        const float2 a = o.pupil[2 * k - 1];
        const float2 b = o.pupil[2 * k];
        EXPECT_EQ(a.x, -b.x);
        EXPECT_EQ(a.y, -b.y);
        EXPECT_NEAR(length(a), std::sqrt(2.0 * k / 49.0), 1e-6);
        EXPECT_LT(length(a), 1.0f);
    }
}

// ---- bands ----

TEST(Bands, EveryChannelSumsToOne) {
    const int qualities[] = {0, 1, 2};
    const int expectedCounts[] = {5, 9, 17};
    for (int stock : {kStockClassicGlass, kStockDenseFlint}) {
        for (int i = 0; i < 3; ++i) {
            Optics o = plainOptics();
            o.stock = stock;
            o.coma = 0.1f;
            o.spectrum = 0.4f;
            o.quality = qualities[i];
            preparePupil(o);
            ASSERT_EQ(o.bandCount, expectedCounts[i]);
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int j = 0; j < o.bandCount; ++j) {
                    EXPECT_GE(o.bands[j].weight[c], 0.0f);
                    sum += o.bands[j].weight[c];
                }
                EXPECT_NEAR(sum, 1.0, 1e-6) << "stock " << stock << " bands " << o.bandCount << " channel " << c;
            }
        }
    }
}

TEST(Bands, FiveBandsPositionsWeightsAndCrownIndices) {
    Optics o = plainOptics();
    o.stock = kStockCrown;
    o.spectrum = 0.27f; // the reference spread: band indices are the glass's own
    o.quality = 0;
    o.bands[2].deviation = 5.0f;
    preparePupil(o);
    ASSERT_EQ(o.bandCount, 5);
    const float t[5] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    const double weights[5][3] = {{0.297022, 0.0, 0.0},
                                  {0.669615, 0.189130, 0.0},
                                  {0.033363, 0.722432, 0.001716},
                                  {0.0, 0.088437, 0.655640},
                                  {0.0, 0.0, 0.342644}};
    // N-BK7 at 650, 602.5, 555, 507.5 and 460 nm.
    const double index[5] = {1.514520, 1.516197, 1.518274, 1.520927, 1.524433};
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        EXPECT_FLOAT_EQ(o.bands[j].t, t[j]);
        EXPECT_NEAR(o.bands[j].index, index[j], 2e-6);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(o.bands[j].weight[c], weights[j][c], 2e-6);
        EXPECT_EQ(o.bands[j].deviation, 0.0f);
    }
}

TEST(Bands, SpectrumScalesTheDispersion) {
    // Axial colour keeps the full spectrum even at spectrum 0.
    struct Case { int stock; float spectrum; float red, blue; };
    const Case cases[] = {
        {kStockCrown, 0.0f, 1.5168f, 1.5168f},
        {kStockCrown, 0.54f, 1.51224f, 1.532067f}, // twice N-BK7's spread about n_d
        {kStockClassicGlass, 0.0f, 1.51f, 1.51f},
        {kStockClassicGlass, 0.5f, 1.48888f, 1.53688f},
    };
    for (const Case& c : cases) {
        Optics o = plainOptics();
        o.stock = c.stock;
        o.spectrum = c.spectrum;
        o.axial = 0.1f;
        o.quality = 0;
        preparePupil(o);
        ASSERT_EQ(o.bandCount, 5);
        EXPECT_NEAR(o.bands[0].index, c.red, 4e-6f) << c.stock << " " << c.spectrum;
        EXPECT_NEAR(o.bands[4].index, c.blue, 4e-6f) << c.stock << " " << c.spectrum;
    }
}

TEST(Bands, ClassicGlassUsesItsOwnDispersion) {
    Optics o = plainOptics();
    o.spectrum = 1.0f;
    o.coma = 0.1f;
    o.quality = 0;
    preparePupil(o);
    ASSERT_EQ(o.bandCount, 5);
    EXPECT_FLOAT_EQ(o.bands[0].index, 1.46776f);
    EXPECT_FLOAT_EQ(o.bands[2].index, 1.51f);
    EXPECT_FLOAT_EQ(o.bands[4].index, 1.56376f);
}

TEST(Bands, SingleBandRule) {
    struct Case { const char* what; float spectrum, axial, edgeCA; int coating, optic; int count; };
    const Case cases[] = {
        {"nothing disperses", 0, 0, 0, 0, kOpticEdgeWedge, 1},
        {"edge CA on full aperture", 0, 0, 0.5f, 0, kOpticFullAperture, 1},
        {"edge CA on a thin shape", 0, 0, 0.5f, 0, kOpticEdgeWedge, 9},
        {"spectrum", 0.1f, 0, 0, 0, kOpticEdgeWedge, 9},
        {"axial colour", 0, 0.2f, 0, 0, kOpticEdgeWedge, 9},
        {"coating", 0, 0, 0, 5, kOpticEdgeWedge, 9},
    };
    for (const Case& c : cases) {
        Optics o = plainOptics();
        o.stock = kStockDiamond;
        o.spectrum = c.spectrum;
        o.axial = c.axial;
        o.edgeCA = c.edgeCA;
        o.coating = c.coating;
        o.optic = c.optic;
        preparePupil(o);
        SCOPED_TRACE(c.what);
        ASSERT_EQ(o.bandCount, c.count);
        if (c.count == 1) {
            EXPECT_EQ(o.bands[0].t, 0.0f);
            EXPECT_NEAR(o.bands[0].index, 2.41749f, 0.5e-5f);
            for (float w : o.bands[0].weight) EXPECT_EQ(w, 1.0f);
            EXPECT_EQ(o.bands[0].deviation, 0.0f);
        }
    }
}

} // namespace
} // namespace vitrel
