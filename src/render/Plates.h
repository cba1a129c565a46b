// Reading the source for one spectral band through the optical assembly:
// prism assemblies displace (or smear) the band along the assembly axis,
// calcite plates split the image into ordinary and extraordinary copies.
#pragma once

#include "optics/Optics.h"

namespace vitrel {

// position in pixels; level and detail as for blurredSample. axisA is the
// assembly axis, axisB the second crystal's axis, both in pixels per
// short-side unit.
float4 plateSample(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                   float2 position, float level, const SpectralBand& band, float2 axisA, float2 axisB,
                   float detail);

} // namespace vitrel
