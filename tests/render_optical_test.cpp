// The optical glass path and the coating reflectance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "optics/Coatings.h"
#include "optics/Prepare.h"
#include "render/OpticalGlass.h"
#include "render_optical_scene.h"

namespace vitrel {
namespace {

using vitrel_test::RenderScene;

float4 optical(const RenderScene& s, int x, int y, bool footprintFree) {
    const Optics& o = *s.optics;
    const float2 p{float(x), float(y)};
    const float2 w = vitrel_test::glassLocal(o, p);
    const float2 dc = vitrel_test::edgeAndPupil(o);
    const float4 l = s.source[size_t(y) * s.width + x];
    return footprintFree ? opticalGlass<true>(s.source.data(), s.pyramid.data(), s.layout, o, p, w, o.pixelScale, l,
                                              0.0f, dc.x, dc.y)
                         : opticalGlass<false>(s.source.data(), s.pyramid.data(), s.layout, o, p, w, o.pixelScale, l,
                                               0.0f, dc.x, dc.y);
}

bool sameColour(float4 a, float4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

TEST(OpticalGlass, CentreOnlyVariantMatchesTheFullTraceWhereEverySampleIsAlike) {
    // "Full Aperture" without defocus or aberrations: every pupil sample
    // follows one ray, even with haze, ripple, tilt, a coating and crystals.
    struct Case {
        int quality, coating, assembly, view;
    };
    for (Case c : {Case{1, 5, 3, 0}, Case{2, 1, 4, 0}, Case{0, 0, 1, 0}, Case{1, 4, 2, 1}}) {
        RenderScene s = vitrel_test::defaultScene(96, 64, 6);
        Optics& o = *s.optics;
        o.softness = 0.0f;
        o.quality = c.quality;
        o.seamHigh = 1;
        o.stock = 9;
        o.spectrum = 0.8f;
        o.reflection = 0.5f;
        o.haze = 0.4f;
        o.ripple = 0.7f;
        o.tilt = vitrel_test::cosSinDegrees(10.0f);
        o.coating = c.coating;
        o.assembly = c.assembly;
        o.assemblyPower = 1.0f;
        o.view = c.view;
        vitrel_test::prepareScene(s, vitrel_test::stripes(96, 64));
        for (int y = 3; y < 64; y += 10)
            for (int x = 2; x < 96; x += 7) {
                const float4 a = optical(s, x, y, true), b = optical(s, x, y, false);
                EXPECT_TRUE(sameColour(a, b)) << "pixel " << x << "," << y << " quality " << c.quality << ": "
                                              << a.x << " " << a.y << " " << a.z << " " << a.w << " vs " << b.x
                                              << " " << b.y << " " << b.z << " " << b.w;
            }
    }
}

TEST(OpticalGlass, FlatGlassShowsTheSourceUnchanged) {
    // No slope and no bend: every band and the Fresnel reflection read the
    // pixel itself, so the normalisation must give it back, alpha included.
    RenderScene s = vitrel_test::defaultScene(48, 32, 6);
    Optics& o = *s.optics;
    o.bend = 0.0f;
    o.softness = 0.0f;
    o.spectrum = 0.5f;
    std::vector<float4> image = vitrel_test::stripes(48, 32);
    for (float4& c : image) c = c * 0.5f; // premultiplied, half transparent
    vitrel_test::prepareScene(s, image);
    ASSERT_EQ(o.bandCount, 9);
    for (int x = 5; x < 48; x += 9) {
        const float4 c = optical(s, x, 17, false), source = image[17 * 48 + x];
        EXPECT_NEAR(c.x, source.x, 2e-6f);
        EXPECT_NEAR(c.y, source.y, 2e-6f);
        EXPECT_NEAR(c.z, source.z, 2e-6f);
        EXPECT_NEAR(c.w, source.w, 2e-6f);
    }
}

TEST(OpticalGlass, PixelOffTheGlassKeepsItsColourAndIsUncovered) {
    RenderScene s = vitrel_test::defaultScene(64, 64, 0); // "Edge Wedge": glass right of x = 0.16
    vitrel_test::prepareScene(s, vitrel_test::stripes(64, 64));
    const float4 l = s.source[32 * 64 + 2];
    EXPECT_TRUE(sameColour(optical(s, 2, 32, false), l));
    s.optics->view = 1;
    EXPECT_TRUE(sameColour(optical(s, 2, 32, false), float4{0, 0, 0, 1}));
    // Well inside it is fully covered.
    const float4 inside = optical(s, 60, 32, false);
    EXPECT_EQ(inside.x, 1.0f);
}

// Band 2 of five carries every channel; with refinement its colour also
// depends on where bands 1 and 3 fall, without it only on band 2 itself.
std::vector<float4> bandTwoRow(int quality, float neighbourShift, int assembly = 0, float assemblyPower = 0.0f) {
    RenderScene s = vitrel_test::defaultScene(128, 64, 6);
    Optics& o = *s.optics;
    o.quality = quality;
    o.assembly = assembly;
    o.assemblyPower = assemblyPower;
    o.softness = 0.0f;
    o.reflection = 0.0f;
    o.bend = 2.0f;
    o.tilt = vitrel_test::cosSinDegrees(24.0f);
    vitrel_test::prepareScene(s, vitrel_test::stripes(128, 64));
    o.pupilCount = 5;
    o.bandCount = 5;
    fillPupilSamples(o);
    const float indices[5] = {1.40f, 1.50f + neighbourShift, 1.60f, 1.70f - neighbourShift, 1.80f};
    for (int j = 0; j < 5; ++j) {
        o.bands[j] = SpectralBand{};
        o.bands[j].t = 0.5f * j - 1.0f;
        o.bands[j].index = indices[j];
        const float weight = j == 2 ? 1.0f : 0.0f;
        o.bands[j].weight[0] = o.bands[j].weight[1] = o.bands[j].weight[2] = weight;
    }
    std::vector<float4> row;
    for (int x = 10; x < 118; ++x) row.push_back(optical(s, x, 30, false));
    return row;
}

int differingPixels(const std::vector<float4>& a, const std::vector<float4>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += sameColour(a[i], b[i]) ? 0 : 1;
    return n;
}

TEST(OpticalGlass, DraftAddsNoSpectralSubSamples) {
    EXPECT_EQ(differingPixels(bandTwoRow(0, 0.0f), bandTwoRow(0, 0.05f)), 0);
    // The same change shows where refinement runs, so the check can fail.
    EXPECT_GT(differingPixels(bandTwoRow(1, 0.0f), bandTwoRow(1, 0.05f)), 10);
}

TEST(OpticalGlass, PoweredPrismAssemblyCapsSpectralSubSamplesAtTwo) {
    // The bands carry no deviation, so a prism assembly reads like none;
    // only the sub-sample cap differs: 3 without a powered prism, 2 with.
    struct Case {
        int assembly;
        float power;
        bool capped;
    };
    const std::vector<float4> plain = bandTwoRow(1, 0.0f);
    for (Case c : {Case{1, 0.0f, false}, Case{2, 0.0f, false}, Case{1, 1.0f, true}, Case{2, 0.5f, true}}) {
        const int differing = differingPixels(plain, bandTwoRow(1, 0.0f, c.assembly, c.power));
        if (c.capped)
            EXPECT_GT(differing, 10) << "assembly " << c.assembly;
        else
            EXPECT_EQ(differing, 0) << "assembly " << c.assembly;
    }
}

std::vector<float4> tripletRow(int quality, int seamHigh) {
    RenderScene s = vitrel_test::defaultScene(128, 64, 1);
    Optics& o = *s.optics;
    o.quality = quality;
    o.seamHigh = seamHigh;
    o.bend = 2.0f;
    vitrel_test::prepareScene(s, vitrel_test::stripes(128, 64));
    std::vector<float4> row;
    for (int x = 10; x < 118; ++x) row.push_back(optical(s, x, 30, false));
    return row;
}

TEST(OpticalGlass, DraftAddsNoSeamPasses) {
    // "Triplet" seams run through the centre; high seam detail would add
    // more rotated passes than standard wherever passes run at all.
    EXPECT_EQ(differingPixels(tripletRow(0, 0), tripletRow(0, 1)), 0);
    EXPECT_GT(differingPixels(tripletRow(1, 0), tripletRow(1, 1)), 0);
}

// Luma-weighted centroid and second moments of a point light's image.
struct Spot {
    double x, y, xx, yy;
};

Spot pointImage(float coma, float astigmatism) {
    constexpr int kSize = 256;
    RenderScene s = vitrel_test::defaultScene(kSize, kSize, 6);
    Optics& o = *s.optics;
    o.rotation = {1.0f, 0.0f};
    o.softness = 0.0f;
    o.spectrum = 0.0f;
    o.reflection = 0.0f;
    o.coma = coma;
    o.astigmatism = astigmatism;
    std::vector<float4> image(kSize * kSize, float4{0, 0, 0, 1});
    const int lx = 128 + 96, ly = 128; // half a glass unit right of the centre
    for (int y = ly - 1; y <= ly + 1; ++y)
        for (int x = lx - 1; x <= lx + 1; ++x) image[y * kSize + x] = {1, 1, 1, 1};
    vitrel_test::prepareScene(s, image);
    double sum = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
    for (int y = ly - 24; y <= ly + 24; ++y)
        for (int x = lx - 24; x <= lx + 24; ++x) {
            const double v = luma(vitrel_test::renderPixel(s, x, y));
            sum += v;
            sx += v * (x - lx);
            sy += v * (y - ly);
            sxx += v * (x - lx) * (x - lx);
            syy += v * (y - ly) * (y - ly);
        }
    const double mx = sx / sum, my = sy / sum;
    return {mx, my, sxx / sum - mx * mx, syy / sum - my * my};
}

TEST(OpticalGlass, ComaSignReversesTheTail) {
    // The mean coma displacement is 0.05 coma <rho^2> fd; the image moves the
    // other way, 3 to 4 pixels here.
    const Spot plus = pointImage(1.0f, 0.0f), minus = pointImage(-1.0f, 0.0f);
    EXPECT_LT(plus.x, -2.0);
    EXPECT_GT(minus.x, 2.0);
    // The field grows outward, so the outward image is pushed further.
    EXPECT_LT(-plus.x, minus.x);
    EXPECT_LT(std::fabs(plus.y), 0.5);
}

TEST(OpticalGlass, AstigmatismSignSwapsRadialAndTangentialStretch) {
    // The light sits on the x axis of the glass: radial is x, tangential y.
    const Spot radial = pointImage(0.0f, 1.0f), tangential = pointImage(0.0f, -1.0f);
    EXPECT_GT(radial.xx, 2.0 * radial.yy);
    EXPECT_GT(tangential.yy, 2.0 * tangential.xx);
}

Optics coated(int coating, float tone = 1.0f) {
    Optics o{};
    o.coating = coating;
    o.coatingTone = tone;
    prepareCoating(o);
    return o;
}

TEST(Coating, HalfSilveredMirrorIsTheSameAtEveryWavelengthAndAngle) {
    const Optics o = coated(4);
    for (float lam : {0.46f, 0.555f, 0.65f})
        for (float cosine : {1.0f, 0.7f, 0.2f}) EXPECT_EQ(coatingOwn(o, lam, cosine, 1.5168f), 0.4f);
}

TEST(Coating, TiltedDichroicEdgeMovesToShorterWavelengths) {
    // The half-way point of an edge sits at coatingEdge * ce, ce < 1 when tilted.
    for (int coating : {5, 6}) {
        const Optics o = coated(coating);
        const float half = 0.5f * (o.coatingFloor + o.coatingPeak);
        for (float cosine : {1.0f, 0.8f, 0.5f}) {
            const float sin2 = 1.0f - cosine * cosine;
            const float ce = std::sqrt(1.0f - sin2 / (1.8f * 1.8f));
            EXPECT_NEAR(coatingOwn(o, o.coatingEdge * ce, cosine, 1.5f), half, 1e-5f);
        }
        // Just above the edge, tilting raises a rising edge and lowers a falling one.
        const float lam = o.coatingEdge + 0.01f;
        const float straight = coatingOwn(o, lam, 1.0f, 1.5f), tilted = coatingOwn(o, lam, 0.6f, 1.5f);
        if (coating == 5)
            EXPECT_GT(tilted, straight + 0.1f);
        else
            EXPECT_LT(tilted, straight - 0.1f);
    }
    // The notch is deepest at its centre, which moves the same way.
    const Optics notch = coated(7);
    EXPECT_NEAR(coatingOwn(notch, notch.coatingEdge, 1.0f, 1.5f), notch.coatingFloor, 1e-6f);
    EXPECT_GT(coatingOwn(notch, notch.coatingEdge, 0.6f, 1.5f), notch.coatingFloor + 0.05f);
}

TEST(Coating, QuarterWaveFilmCancelsMostReflection) {
    // MgF2 a quarter wave thick at 0.5498 um on N-BK7: ((n_g - n_f^2) / (n_g + n_f^2))^2.
    const Optics o = coated(1);
    const float ng = 1.5168f, nf = 1.38f;
    const float ideal = (ng - nf * nf) / (ng + nf * nf);
    EXPECT_NEAR(coatingOwn(o, 4.0f * nf * 0.0996f, 1.0f, ng), ideal * ideal, 1e-5f);
    const float bare = (ng - 1.0f) / (ng + 1.0f);
    EXPECT_LT(coatingOwn(o, 0.46f, 1.0f, ng), bare * bare);
    EXPECT_LT(coatingOwn(o, 0.65f, 1.0f, ng), bare * bare);
    // A multi-layer coating peaks at its centre wavelength.
    const Optics multi = coated(2);
    EXPECT_NEAR(coatingOwn(multi, multi.coatingEdge, 1.0f, ng), 0.009f, 1e-6f);
}

} // namespace
} // namespace vitrel
