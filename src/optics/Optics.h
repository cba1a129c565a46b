// The two plain records that describe one render. Both are filled on the
// render action's stack, prepared once, then shared read-only by the row
// workers; neither owns memory, so copying or zero-filling them is cheap
// and safe.
#pragma once

#include <cstdint>
#include <type_traits>

#include "optics/Vec.h"

namespace vitrel {

constexpr int kMaxPupil = 49;
constexpr int kMaxBands = 17;
constexpr int kMaxLevels = 16;
constexpr int kMaxSolidPlanes = 31;
constexpr int kMaxCullEdges = 10;
constexpr int kMaxRimPoints = 32;

struct Layout {
    int32_t sourceX, sourceY;
    int32_t sourceWidth, sourceHeight;
    int32_t sourceStride;
    int32_t outputX, outputY;
    int32_t outputStride;
    int32_t windowX1, windowY1, windowX2, windowY2;
    int32_t frameX, frameY;
    int32_t frameWidth, frameHeight;
};

struct ProjectedRim {
    float4 points[kMaxRimPoints]; // (x, y) vertex, (nx, ny) inward normal of the edge to the next vertex
    float2 centroid;              // (NaN, NaN) when empty
    int32_t count;
};

struct SpectralBand {
    float t;         // -1 red end (0.65 um) .. +1 blue end (0.46 um)
    float index;     // refractive index, dispersion already scaled by spectrum
    float weight[3]; // share of red, green, blue
    float deviation;
    float deviationBelow;
    float deviationAbove;
};

struct PyramidLevel {
    int32_t width, height;
    int32_t offset; // first texel in the pyramid buffer
    float scale;    // texels per frame pixel
};

struct Optics {
    float edgeSoftness;
    float edgeCA;
    float edgeBlur;
    float rimSoftness;
    float rimChromaShift;
    float rimBlurPixels;
    float rimBand;
    float solidRimBand;
    float pupilSpread;
    ProjectedRim projectedRims[kMaxPupil];
    float2 glassCenter;
    float2 keepCenter;
    float2 pixelScale;
    float2 rotation;
    float size;
    float bend;
    float spectrum;
    float softness;
    float reflection;
    float mix;
    float2 tilt;
    float radius;
    float aspect;
    float protect;
    int32_t optic;
    int32_t boundary;
    int32_t quality;
    int32_t view;
    int32_t sourceUnpremultiplied;
    int32_t outputUnpremultiplied;
    int32_t seamHigh;
    float coma, astigmatism, spherical, curvature, axial;
    float ripple, bevel, haze;
    int32_t stock;
    int32_t pupilCount;
    int32_t bandCount;
    int32_t glassActive;
    float opticalWeight;
    int32_t assembly;
    float assemblyPower;
    float plateAngle, analyzer, crossAngle;
    float2 plateAxis;
    float2 crossAxis;
    float analyzerMix;
    float crossMix;
    float calciteShift;
    float thickness;
    float distance;
    int32_t cutSides;
    int32_t solidPlaneCount;
    float4 solidPlanes[kMaxSolidPlanes];
    float4 solidBounds;
    float4 pupilRays[kMaxPupil];
    float4 solidCullEdges[kMaxCullEdges];
    int32_t solidCullCount;
    int32_t levelCount;
    int32_t pyramidTexels;
    float hazeFineLevel;
    float hazeWideLevel;
    PyramidLevel levels[kMaxLevels];
    float2 pupil[kMaxPupil];
    SpectralBand bands[kMaxBands];
    int32_t coating;
    int32_t coatingKind;
    float coatingTone;
    float filmIndex;
    float filmThickness;
    float coatingEdge;
    float coatingEdgeWidth;
    float coatingFloor;
    float coatingPeak;
    float coatingIndex;
    float pitchAngle;
    float2 pitch;
    float2 stretch;
    int32_t transformed;
    float transformMargin;
};

static_assert(sizeof(Layout) == 16 * sizeof(int32_t), "Layout is sixteen 32-bit integers");
static_assert(sizeof(SpectralBand) == 8 * sizeof(float), "SpectralBand is eight 32-bit floats");
static_assert(std::is_trivially_copyable<Optics>::value, "Optics is a plain value");
static_assert(std::is_trivially_copyable<Layout>::value, "Layout is a plain value");

} // namespace vitrel
