// One ray of one spectral band through a solid optic: refraction at the
// entry face, up to four face hits with total internal reflection, and the
// point where the emerging ray meets its target plane. Also the finishing
// rule (bevel rounding and ripple) that turns a flat face normal into the
// normal the light actually meets.
#pragma once

#include <cstdint>

#include "optics/Optics.h"

namespace vitrel {

struct GlassRay {
    float4 origin;    // where the ray meets the solid (x, y, z)
    float4 direction; // unit direction of the incoming ray (x, y, z)
};

struct SolidExit {
    float2 position;   // glass-local x, y on the target plane, or the fallback
    float reflectance; // share of the light reflected away at entry and exit
    int32_t bounces;   // internal reflections before the exit; 3 when trapped
    bool exited;       // the ray left the solid
};

// Outward normal of face `face` at point `point`, rounded near the
// neighbouring faces by `bevel` and rippled by `ripple`; the flat plane
// normal when both are 0.
float4 finishedNormal(const Optics& optics, float4 point, int face);

SolidExit traceSolid(const Optics& optics, GlassRay ray, int entryFace, float4 entryNormal,
                     float index, float backZ, float2 fallback, float wavelength);

// traceSolid for bands 0 .. bandCount - 1 of optics.bands, each with its
// index and wavelength 0.555 - 0.095 t; the bands share the entry point.
void traceBands(const Optics& optics, GlassRay ray, int entryFace, float4 entryNormal, float backZ,
                float2 fallback, int bandCount, SolidExit* exits);

} // namespace vitrel
