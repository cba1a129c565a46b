// Reflectance of the glass coatings: a single thin film, a multi-layer band,
// a half-silvered mirror and three dichroic edges.
#pragma once

#include "optics/Optics.h"

namespace vitrel {

// Reflectance of the chosen coating for light of a wavelength (micrometres)
// meeting a coated face at the given cosine of incidence, on glass of the
// given refractive index. Callers clamp it to [0, 1].
float coatingOwn(const Optics& optics, float wavelength, float cosine, float index);

} // namespace vitrel
