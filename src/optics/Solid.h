// The three solid glass shapes as convex polyhedra (bounding planes, a
// bounding rectangle and footprint half-planes), and the optical assemblies'
// axes, mixing factors and per-band prism deviations.
#pragma once

#include <vector>

#include "optics/Optics.h"

namespace vitrel {

// Fills solidPlanes, solidPlaneCount, solidBounds, solidCullEdges and
// solidCullCount for "Solid Wedge", "Triangular Crystal" or "Table-cut Jewel".
void prepareSolid(Optics& optics);

// Appends every vertex (x, y, z, 0) of the prepared solid, each once.
void solidCorners(const Optics& optics, std::vector<float4>& corners);

// Fills plateAxis, crossAxis, analyzerMix, crossMix, calciteShift and, for the
// two prism assemblies, the deviations of every prepared band.
void prepareAssembly(Optics& optics);

// Tangent of the deviation angle of the compound prism of an assembly
// (1 direct-vision triplet, any other the achromatic deviator) at a
// wavelength in micrometres.
double compoundSlope(int assembly, double wavelength);

} // namespace vitrel
