// Three-vector helpers on float4 for the solid tracer: x, y, z carry the
// vector, w is ignored and kept 0 so results can go straight into planes.
#pragma once

#include "optics/Vec.h"

namespace vitrel {

inline float4 vec3(float x, float y, float z) { return {x, y, z, 0.0f}; }
inline float dot3(float4 a, float4 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float4 add3(float4 a, float4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
inline float4 sub3(float4 a, float4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
inline float4 scale3(float4 a, float s) { return {a.x * s, a.y * s, a.z * s, 0.0f}; }

// Unit vector along a; the floor keeps a zero vector finite.
inline float4 normalized3(float4 a) {
    float q = dot3(a, a);
    return scale3(a, 1.0f / std::sqrt(q > 1e-16f ? q : 1e-16f));
}

// Mirror image of direction d about the plane with unit normal n.
inline float4 reflect3(float4 d, float4 n) { return sub3(d, scale3(n, 2.0f * dot3(d, n))); }

} // namespace vitrel
