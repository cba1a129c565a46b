// The pupil of the glass defocus and the projected rims of a solid: the
// outline the solid casts on the background along each pupil sample's ray,
// and the two coverage functions that turn a rim or one edge into the
// covered fraction of a pixel.
#pragma once

#include "optics/Optics.h"

namespace vitrel {

// Writes optics.pupil[0 .. pupilCount): the centre, then mirrored pairs on a
// golden-angle spiral, so the set is symmetric and stays inside the unit disc.
void preparePupilSamples(Optics& optics);

// Writes optics.pupilRays[0 .. pupilCount) for a solid: unit rays towards -z,
// tilted away from the axis in proportion to the pupil position.
void preparePupilRays(Optics& optics);

// Builds one convex rim per pupil sample (pupilRays must be ready) and the
// rim band and spread; returns the solid extent E.
float prepareProjectedRims(Optics& optics);

// For a transformed solid: the box around every rim, widened by the defocus
// and rim margins, replaces solidBounds. extent is the value returned by
// prepareProjectedRims.
void prepareTransformedBounds(Optics& optics, float extent);

// Covered fraction 0..1 of the pixel by the half-plane at signed distance d
// (glass units, positive inside) along the unit normal, softened by blur.
float pupilCoverage(float d, float blur, float2 normal, const Optics& optics);

// Fraction 0..1 of the pixel centred at glass point p that lies inside the
// rim grown by offset along every edge normal. An empty rim covers it all.
float cornerArea(const ProjectedRim& rim, float2 p, float offset, const Optics& optics);

} // namespace vitrel
