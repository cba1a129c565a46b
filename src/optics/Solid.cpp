#include "optics/Solid.h"

namespace vitrel {

void prepareSolid(Optics& optics) { optics.solidPlaneCount = 0; optics.solidCullCount = 0; }
void solidCorners(const Optics&, std::vector<float4>&) {}
void prepareAssembly(Optics& optics) { (void)optics; }
double compoundSlope(int, double) { return 0.0; }

} // namespace vitrel
