// Projected rims of a solid: for each pupil sample, the convex outline the
// solid casts on the background plane along that sample's ray.
#pragma once

#include <vector>

#include "optics/Optics.h"

namespace vitrel {

struct RimPoint {
    double x, y;
};

// Counter-clockwise convex hull (monotone chain, double precision) starting at
// the smallest x. points is sorted and deduplicated in place.
std::vector<RimPoint> convexHull(std::vector<RimPoint>& points);

// Drops, one at a time, the vertex with the smallest triangle with its two
// neighbours until at most maxCount vertices remain.
void reduceHull(std::vector<RimPoint>& hull, int maxCount);

// The corners of the prepared solid in its oriented local frame.
std::vector<float4> rimCorners(const Optics& optics);

// Builds one rim per pupil sample from pupilRays, with solidRimBand and
// pupilSpread; returns the solid extent E.
float prepareProjectedRims(Optics& optics);

// For a transformed solid: the box around every rim, widened by the defocus
// and rim margins, replaces solidBounds. extent is the value returned by
// prepareProjectedRims.
void prepareTransformedBounds(Optics& optics, float extent);

} // namespace vitrel
