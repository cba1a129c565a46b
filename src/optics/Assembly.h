// The optical assemblies behind the glass: axes and mixing factors of the
// calcite plates, and the per-band deviation of the two compound prisms.
#pragma once

#include "optics/Optics.h"

namespace vitrel {

// Face angle (radians) of the direct-vision triplet's exit face.
constexpr double directFace = 0.5492641949739782;

// Face angle (radians) of the achromatic deviator, found once by bisection so
// that its deviation is the same at the two reference wavelengths; computed
// on first use, safe under concurrent first calls.
double correctedFace();

// Tangent of the deviation angle of the compound prism of an assembly
// (1 direct-vision triplet, any other the achromatic deviator) at a
// wavelength in micrometres.
double compoundSlope(int assembly, double wavelength);

// Fills plateAxis, crossAxis, analyzerMix, crossMix, calciteShift and, for the
// two prism assemblies, the deviations of every prepared band.
void prepareAssembly(Optics& optics);

} // namespace vitrel
