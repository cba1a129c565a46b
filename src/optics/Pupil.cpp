#include "optics/Pupil.h"

namespace vitrel {

void preparePupilSamples(Optics& optics) { (void)optics; }
void preparePupilRays(Optics& optics) { (void)optics; }
float prepareProjectedRims(Optics& optics) { (void)optics; return 0.0f; }
void prepareTransformedBounds(Optics& optics, float extent) { (void)optics; (void)extent; }
float pupilCoverage(float d, float, float2, const Optics&) { return d > 0.0f ? 1.0f : (d < 0.0f ? 0.0f : 0.5f); }
float cornerArea(const ProjectedRim&, float2, float, const Optics&) { return 1.0f; }

} // namespace vitrel
