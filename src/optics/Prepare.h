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

// The steps preparePupil runs, in its order.
// rimSoftness, rimChromaShift, rimBlurPixels and rimBand from the edge settings.
void prepareRimValues(Optics& optics);
// stretch (non-positive parts become 1), pitch, transformed, transformMargin
// and, for a stretched solid, its thickness.
void prepareTransform(Optics& optics);
// The strongest aberration, finish or assembly setting: how far the render
// departs from the classic single path.
float opticalComplexity(const Optics& optics);
// opticalWeight and glassActive from the complexity q.
void prepareOpticalWeight(Optics& optics, float q);
// pupilCount and bandCount for the quality: 5/5 draft, 17/9 studio, else 49/17.
void prepareSampleCounts(Optics& optics);
// pupil[0 .. pupilCount): the centre, then mirrored pairs on a golden-angle
// spiral of equal-area radii, so the set is symmetric inside the unit disc.
void fillPupilSamples(Optics& optics);

} // namespace vitrel
