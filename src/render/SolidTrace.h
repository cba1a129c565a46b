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

// How far a point lies inside each face plane (plane.w - normal . point).
// Every band of one ray starts at the same point, so its callers share this.
struct FaceDepths {
    float inside[kMaxSolidPlanes];
};

FaceDepths faceDepths(const Optics& optics, float4 point);

// traceSolid with the depths of ray.origin already known.
SolidExit traceSolid(const Optics& optics, GlassRay ray, int entryFace, float4 entryNormal,
                     float index, float backZ, float2 fallback, float wavelength, const FaceDepths& origin);

} // namespace vitrel
