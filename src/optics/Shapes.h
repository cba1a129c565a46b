// Closed-form thin glass shapes. Each answers, for one point in the glass
// frame, the facet slope under it, a signed distance-like value to the
// outline (positive inside) and a distance-like value to the nearest seam
// where the slope jumps. All run several times per pixel: pure, 32-bit,
// no allocation.
#pragma once

#include "optics/Optics.h"
#include "optics/Vec.h"

namespace vitrel {

// Values of the `optic` choice.
constexpr int kOpticEdgeWedge = 0;
constexpr int kOpticTriplet = 1;
constexpr int kOpticFlutedGlass = 2;
constexpr int kOpticSplitDiopter = 3;
constexpr int kOpticCutHalo = 4;
constexpr int kOpticTwinPrism = 5;
constexpr int kOpticFullAperture = 6;
constexpr int kOpticSolidWedge = 7;
constexpr int kOpticTriangularCrystal = 8;
constexpr int kOpticTableCutJewel = 9;
constexpr int kOpticCrystalSnowflake = 10;
constexpr int kOpticFernSnowflake = 11;
constexpr int kOpticKaleidoscope = 12;
constexpr int kOpticRepeater = 13;
constexpr int kOpticStarOfBethlehem = 14;

// Longest facet slope any shape or finish produces.
constexpr float kSlopeLimit = 0.79f;

inline bool isSolidOptic(int optic) {
    return optic == kOpticSolidWedge || optic == kOpticTriangularCrystal || optic == kOpticTableCutJewel;
}

struct Surface {
    float2 slope; // facet deviation, glass units
    float edge;   // > 0 inside the glass, 0 on the outline
    float seam;   // >= 0, distance-like value to the nearest slope jump
};

struct RimShift {
    float2 shift;    // chromatic shift across the rim, output pixels
    float blurLevel; // extra rim blur as a pyramid level, 0 = none
};

// The bare shape `optic` at glass point p, slope limited to kSlopeLimit.
// Indices that are not thin shapes behave as "Twin Prism".
Surface surface(float2 p, int optic, int cutSides);

// "Fern Snowflake" before the common slope limit.
Surface fernStar(float2 p);

// The record's shape under its glass stretch.
Surface glassSurface(float2 p, const Optics& optics);

// Chromatic shift and blur at the rim, given s = glassSurface(p, optics).
RimShift surfaceRim(float2 p, Surface s, const Optics& optics);

// Final facet slope after bevel, ripple, tilt and pitch, given the surface at p.
float2 polish(float2 p, Surface s, const Optics& optics);

} // namespace vitrel
