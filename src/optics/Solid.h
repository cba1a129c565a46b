// The three solid glass shapes as convex polyhedra: bounding planes, a
// bounding rectangle and footprint half-planes. The assembly preparation
// (Assembly.h) comes along, as the render preparation needs both.
#pragma once

#include <vector>

#include "optics/Assembly.h"
#include "optics/Optics.h"

namespace vitrel {

// Fills solidPlanes, solidPlaneCount, solidBounds, solidCullEdges and
// solidCullCount for "Solid Wedge", "Triangular Crystal" or "Table-cut Jewel".
void prepareSolid(Optics& optics);

// Appends every vertex (x, y, z, 0) of the prepared solid, each once, in the
// order in which the plane triples find them.
void solidCorners(const Optics& optics, std::vector<float4>& corners);

} // namespace vitrel
