#include "optics/Prepare.h"

#include <algorithm>
#include <cmath>

#include "optics/Assembly.h"
#include "optics/Pupil.h"
#include "optics/Rims.h"
#include "optics/Shapes.h"
#include "optics/Solid.h"
#include "optics/Vec.h"

namespace vitrel {
namespace {

constexpr double kGoldenAngle = 2.39996322973;

// Keeps a zero-sized frame from turning the rim blur into infinity.
constexpr float kMinPixelArea = 1e-12f;

float positiveOrOne(float v) { return v > 0.0f ? v : 1.0f; }

bool isEdgeOnly(const Optics& o) {
    return o.optic != kOpticFullAperture && (o.edgeCA != 0.0f || o.edgeBlur > 0.0f);
}

float maxPixelScale(const Optics& o) { return std::max(o.pixelScale.x, o.pixelScale.y); }

float transformMarginOf(const Optics& o) {
    const float defocus = 0.08f * o.softness + 0.12f;
    const float pixel = std::max(0.13f * o.softness + 0.004f, maxPixelScale(o) / std::max(o.size, 1e-6f));
    const float soft = std::sqrt(o.rimSoftness * o.rimSoftness + pixel * pixel);
    return 1.25f * std::max({defocus, 2.0f * o.rimBand, soft}) + 0.01f;
}

// Classic glass renders on the single path; the full model fades in with
// the complexity so that small settings do not jump.
float classicWeight(float q) {
    const float e = clamp01(q / 0.025f);
    return e * e * (3.0f - 2.0f * e);
}

} // namespace

void prepareRimValues(Optics& o) {
    o.rimSoftness = 0.095f * o.edgeSoftness * o.edgeSoftness;
    o.rimChromaShift = 0.015f * o.edgeCA;
    const float b = 0.022f * o.edgeBlur * o.edgeBlur;
    const float pixelArea = std::max(o.pixelScale.x * o.pixelScale.y, kMinPixelArea);
    o.rimBlurPixels = b > 0.0f ? o.size * b / std::sqrt(pixelArea) : 0.0f;
    o.rimBand = 3.0f * b + 2.0f * std::fabs(o.rimChromaShift) + 3.0f * o.rimSoftness;
}

void prepareTransform(Optics& o) {
    o.stretch = {positiveOrOne(o.stretch.x), positiveOrOne(o.stretch.y)};
    o.pitch = {std::cos(o.pitchAngle), std::sin(o.pitchAngle)};
    o.transformed = (o.pitchAngle != 0.0f || o.stretch.x != 1.0f || o.stretch.y != 1.0f) ? 1 : 0;
    if (!o.transformed) return;
    if (isSolidOptic(o.optic)) o.thickness *= std::sqrt(o.stretch.x * o.stretch.y);
    o.transformMargin = transformMarginOf(o);
}

float opticalComplexity(const Optics& o) {
    float q = std::max({std::fabs(o.coma), std::fabs(o.astigmatism), o.spherical, std::fabs(o.curvature),
                        std::fabs(o.axial), o.ripple, o.bevel, o.haze});
    if (o.assembly != 0) q = std::max(q, o.assemblyPower);
    return q;
}

void prepareOpticalWeight(Optics& o, float q) {
    const bool coated = isCoated(o.coating);
    if (!isClassicGlass(o.stock) || isSolidOptic(o.optic)) {
        o.opticalWeight = 1.0f;
        o.glassActive = (q <= 0.0f && !coated) ? (isEdgeOnly(o) ? 1 : 0) : 1;
    } else if (coated) {
        o.opticalWeight = 1.0f;
        o.glassActive = 1;
    } else {
        o.opticalWeight = classicWeight(q);
        o.glassActive = q > 0.0f ? 1 : (isEdgeOnly(o) ? 1 : 0);
    }
}

void prepareSampleCounts(Optics& o) {
    switch (o.quality) {
    case 0: o.pupilCount = 5; o.bandCount = 5; break;
    case 1: o.pupilCount = 17; o.bandCount = 9; break;
    default: o.pupilCount = 49; o.bandCount = 17; break;
    }
}

void fillPupilSamples(Optics& o) {
    const int n = std::min(o.pupilCount, kMaxPupil);
    if (n <= 0) return;
    o.pupil[0] = {0.0f, 0.0f};
    for (int k = 1; 2 * k < n; ++k) {
        const double a = k * kGoldenAngle;
        const double r = std::sqrt(2.0 * k / n);
        const float2 s = {static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
        o.pupil[2 * k - 1] = s;
        o.pupil[2 * k] = -s;
    }
}

void preparePupil(Optics& o) {
    prepareRimValues(o);
    prepareTransform(o);
    const float q = opticalComplexity(o);
    const bool solid = isSolidOptic(o.optic);
    if (solid) prepareSolid(o);
    prepareCoating(o);
    prepareOpticalWeight(o, q);
    if (o.opticalWeight <= 0.0f) return;
    prepareSampleCounts(o);
    fillPupilSamples(o);
    if (solid) {
        preparePupilRays(o);
        const float extent = prepareProjectedRims(o);
        if (o.transformed) prepareTransformedBounds(o, extent);
    }
    prepareBands(o, referenceIndex(o.stock));
    prepareAssembly(o);
}

} // namespace vitrel
