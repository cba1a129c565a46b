// Per-render preparation: derives every field the renderer needs from the
// parameter fields of a freshly filled record. Runs once per render (and
// for the HUD's own record) before any render thread reads the record.
#pragma once

#include "optics/Bands.h"
#include "optics/Coatings.h"
#include "optics/Materials.h"
#include "optics/Optics.h"

namespace vitrel {

// The whole preparation, in order. Scales `thickness` of a stretched solid
// in place, so call it once per record.
void preparePupil(Optics& optics);

// The steps preparePupil runs, exposed for the HUD and for tests.
void prepareRimValues(Optics& optics);
void prepareTransform(Optics& optics);
float opticalComplexity(const Optics& optics);
// opticalWeight and glassActive from the complexity q.
void prepareOpticalWeight(Optics& optics, float q);
void prepareSampleCounts(Optics& optics);
// pupil[0 .. pupilCount): the centre, then mirrored pairs on a golden-angle
// spiral of equal-area radii, so the set is symmetric inside the unit disc.
void fillPupilSamples(Optics& optics);

} // namespace vitrel
