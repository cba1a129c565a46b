// The pupil of the glass defocus and the coverage of a pixel by the
// projected rims of a solid (the rims themselves are built in Rims.h).
#pragma once

#include "optics/Optics.h"
#include "optics/Rims.h"

namespace vitrel {

// Writes optics.pupilRays[0 .. pupilCount) for a solid: unit rays towards -z,
// tilted away from the axis in proportion to the pupil position.
void preparePupilRays(Optics& optics);

// Covered fraction 0..1 of the pixel by the half-plane at signed distance d
// (glass units, positive inside) along the unit normal, softened by blur.
float pupilCoverage(float d, float blur, float2 normal, const Optics& optics);

// Fraction 0..1 of the pixel centred at glass point p that lies inside the
// rim grown by offset along every edge normal. An empty rim covers it all.
float cornerArea(const ProjectedRim& rim, float2 p, float offset, const Optics& optics);

} // namespace vitrel
