#include "render/SolidTrace.h"

#include <cmath>

#include "render/OpticalGlass.h"
#include "render/Vec3.h"

namespace vitrel {

namespace {

constexpr int kMaxFaceHits = 4;
constexpr float kParallel = 1e-7f;
constexpr float kBackwardTolerance = -1e-5f;
constexpr float kMinSlope = 0.035f;
constexpr float kFrontPlaneZ = 1.2f;

int planeCount(const Optics& optics) {
    return optics.solidPlaneCount < kMaxSolidPlanes ? optics.solidPlaneCount : kMaxSolidPlanes;
}

float4 planeNormal(const Optics& optics, int face) {
    const float4 p = optics.solidPlanes[face];
    return vec3(p.x, p.y, p.z);
}

float4 bevelPush(const Optics& optics, float4 point, int face) {
    const float band = 0.032f * optics.bevel;
    float4 u = vec3(0.0f, 0.0f, 0.0f);
    const int planes = planeCount(optics);
    for (int k = 0; k < planes; ++k) {
        if (k == face) continue;
        const float4 plane = optics.solidPlanes[k];
        const float depth = plane.w - dot3(plane, point);
        if (depth < band)
            u = add3(u, scale3(plane, 0.6f * optics.bevel * (1.0f - smoothstep(depth / band))));
    }
    return u;
}

float4 ripplePush(const Optics& optics, float4 point) {
    const float s1 = std::sin(8.3f * point.x + 4.8f * point.y + 2.0f * point.z);
    const float s2 = std::sin(-4.2f * point.x + 13.6f * point.y + 4.0f * point.z);
    return scale3(vec3(0.044f * s1 - 0.014f * s2, 0.025f * s1 + 0.043f * s2, 0.0f), optics.ripple);
}

// Fresnel reflectance of a coated face: the coating's own reflectance takes
// the place of the bare-glass share r0sq, so at normal incidence the face
// reflects exactly the coating's share, and the Fresnel rise toward grazing
// angles stays on top of it.
float coated(const Optics& optics, float fresnel, float wavelength, float cosine, float index,
             float r0sq) {
    const float Rc = clamp01(coatingOwn(optics, wavelength, cosine, index));
    return clamp01(1.0f - (1.0f - fresnel) * (1.0f - Rc) / maxNum(1.0f - r0sq, 1e-6f));
}

// The nearest face ahead of L along d other than `current`, or -1; `known`,
// when given, holds each plane's depth at L.
inline int nearestFace(const Optics& optics, int planes, int current, float4 d, float4 L, const float* known,
                       float& nearest) {
    int hit = -1;
    for (int j = 0; j < planes; ++j) {
        if (j == current) continue;
        const float4 plane = optics.solidPlanes[j];
        const float R = dot3(d, plane);
        if (!(R > kParallel)) continue;
        const float s = (known ? known[j] : plane.w - dot3(L, plane)) / R;
        if (s < kBackwardTolerance) continue;
        if (hit < 0 || s < nearest) {
            hit = j;
            nearest = s;
        }
    }
    return hit;
}

} // namespace

float4 finishedNormal(const Optics& optics, float4 point, int face) {
    const float4 flat = planeNormal(optics, face);
    if (!(optics.bevel > 0.0f) && !(optics.ripple > 0.0f)) return flat;
    float4 u = vec3(0.0f, 0.0f, 0.0f);
    if (optics.bevel > 0.0f) u = add3(u, bevelPush(optics, point, face));
    if (optics.ripple > 0.0f) u = add3(u, ripplePush(optics, point));
    return normalized3(add3(u, flat));
}

namespace {

// How far a point lies inside each face plane (plane.w - normal . point).
struct FaceDepths {
    float inside[kMaxSolidPlanes];
};

FaceDepths faceDepths(const Optics& optics, float4 point) {
    FaceDepths f;
    const int planes = planeCount(optics);
    for (int j = 0; j < planes; ++j) {
        const float4 plane = optics.solidPlanes[j];
        f.inside[j] = plane.w - dot3(point, plane);
    }
    return f;
}

// traceSolid with the depths of ray.origin already known. Inlined into the
// band loop: returned out of line, the exit record is written field by field
// and read back whole, a store-forwarding stall per band.
[[gnu::always_inline]] inline SolidExit traceFrom(const Optics& optics, const GlassRay& ray, int entryFace,
                                                 float4 entryNormal, float index, float backZ, float2 fallback,
                                                 float wavelength, const FaceDepths& origin) {
    const float4 direction = ray.direction;
    const float C = clamp01(-dot3(entryNormal, direction));
    const float E = 1.0f - (1.0f - C * C) / (index * index);
    if (E <= 0.0f) return {fallback, 1.0f, 0, false};

    const float cT = std::sqrt(E);
    const float rp = (C - cT / index) / maxNum(C + cT / index, 1e-7f);
    const float rs = (C / index - cT) / maxNum(cT + C / index, 1e-7f);
    float Rin = 0.5f * (rp * rp + rs * rs);
    const bool hasCoating = optics.coatingKind != 0;
    const float r0 = (index - 1.0f) / (index + 1.0f);
    const float r0sq = r0 * r0;
    if (hasCoating) Rin = coated(optics, Rin, wavelength, C, index, r0sq);
    const int planes = planeCount(optics);
    if (planes <= 0) return {fallback, Rin, 3, false};

    float4 d = add3(vec3(direction.x / index, direction.y / index, direction.z / index),
                    scale3(entryNormal, C / index - cT));
    float4 L = ray.origin;
    int current = entryFace;
    // Without bevel or ripple every finished normal is the flat one.
    const bool finished = optics.bevel > 0.0f || optics.ripple > 0.0f;
    for (int bounce = 0; bounce < kMaxFaceHits; ++bounce) {
        float nearest = 0.0f;
        const int hit = bounce == 0 ? nearestFace(optics, planes, current, d, L, origin.inside, nearest)
                                    : nearestFace(optics, planes, current, d, L, nullptr, nearest);
        if (hit < 0) return {fallback, Rin, 3, false};
        L = add3(L, scale3(d, maxNum(nearest, 0.0f)));
        const float4 flat = planeNormal(optics, hit);
        float4 u = finished ? finishedNormal(optics, L, hit) : flat;
        if (dot3(u, d) <= 0.0f) u = flat;
        const float V = clamp01(dot3(u, d));
        const float W = 1.0f - index * index * (1.0f - V * V);
        if (W > 0.0f) {
            const float t1 = std::sqrt(W);
            const float4 Y = sub3(scale3(d, index), scale3(u, index * V - t1));
            const float rs2 = (V - index * t1) / maxNum(V + index * t1, 1e-7f);
            const float rp2 = (index * V - t1) / maxNum(t1 + index * V, 1e-7f);
            float Rout = 0.5f * (rs2 * rs2 + rp2 * rp2);
            if (hasCoating)
                Rout = coated(optics, Rout, wavelength, minNum(std::fabs(dot3(u, Y)), 1.0f), index, r0sq);
            const bool towardBack = Y.z < 0.0f;
            const float slope = towardBack ? minNum(Y.z, -kMinSlope) : maxNum(Y.z, kMinSlope);
            const float k = ((towardBack ? backZ : kFrontPlaneZ) - L.z) / slope;
            return {{L.x + k * Y.x, L.y + k * Y.y}, Rin + (1.0f - Rin) * Rout, bounce, true};
        }
        const float4 X = reflect3(d, u);
        d = dot3(X, flat) < 0.0f ? X : reflect3(d, flat);
        current = hit;
    }
    return {fallback, Rin, 3, false};
}

} // namespace

SolidExit traceSolid(const Optics& optics, GlassRay ray, int entryFace, float4 entryNormal,
                     float index, float backZ, float2 fallback, float wavelength) {
    return traceFrom(optics, ray, entryFace, entryNormal, index, backZ, fallback, wavelength,
                     faceDepths(optics, ray.origin));
}

void traceBands(const Optics& optics, GlassRay ray, int entryFace, float4 entryNormal, float backZ,
                float2 fallback, int bandCount, SolidExit* exits) {
    // Every band starts at the same entry point: its face depths are shared.
    const FaceDepths depths = faceDepths(optics, ray.origin);
    for (int j = 0; j < bandCount; ++j) {
        const SpectralBand& band = optics.bands[j];
        exits[j] = traceFrom(optics, ray, entryFace, entryNormal, band.index, backZ, fallback,
                             0.555f - 0.095f * band.t, depths);
    }
}

} // namespace vitrel
