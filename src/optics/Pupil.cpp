#include "optics/Pupil.h"

#include <cmath>

namespace vitrel {

namespace {

// Clipping buffer: the four footprint corners plus at most one new vertex per
// rim edge.
constexpr int kClipCapacity = 4 + kMaxRimPoints;

struct ClipPolygon {
    float2 v[kClipCapacity];
    int count;
};

// Keeps the part of poly where q.n + offset >= 0 (Sutherland-Hodgman).
void clipToHalfPlane(const ClipPolygon& poly, float2 n, float offset, ClipPolygon& out) {
    out.count = 0;
    if (poly.count == 0) return;
    float2 q = poly.v[poly.count - 1];
    float gq = dot(q, n) + offset;
    for (int i = 0; i < poly.count; ++i) {
        const float2 r = poly.v[i];
        const float gr = dot(r, n) + offset;
        if ((gq < 0.0f) != (gr < 0.0f) && out.count < kClipCapacity)
            out.v[out.count++] = q + (gq / (gq - gr)) * (r - q);
        if (gr >= 0.0f && out.count < kClipCapacity) out.v[out.count++] = r;
        q = r;
        gq = gr;
    }
}

float shoelaceArea(const ClipPolygon& poly) {
    float twice = 0.0f;
    for (int i = 0; i < poly.count; ++i) {
        const float2 a = poly.v[i];
        const float2 b = poly.v[(i + 1) % poly.count];
        twice += a.x * b.y - a.y * b.x;
    }
    return 0.5f * std::fabs(twice);
}

// Covered fraction of a box whose projection onto the normal has half-extents
// M >= m, by the half-plane at signed distance d.
float boxCoverage(float d, float M, float m) {
    const float S = M + m;
    const float ad = std::fabs(d);
    if (ad >= S) return d > 0.0f ? 1.0f : 0.0f;
    if (m < 1e-9f || M - m >= ad) return clamp01(d / (2.0f * maxNum(M, 1e-9f)) + 0.5f);
    const float corner = (S - ad) * (S - ad) / (8.0f * M * m);
    return d < 0.0f ? corner : 1.0f - corner;
}

} // namespace

void preparePupilRays(Optics& optics) {
    const int n = optics.pupilCount < kMaxPupil ? optics.pupilCount : kMaxPupil;
    const float s = -0.095f * optics.softness / (optics.distance + optics.thickness + 0.45f);
    for (int i = 0; i < n; ++i) {
        const float2 t = s * optics.pupil[i];
        const float norm = std::sqrt(maxNum(1.0f + dot(t, t), 1e-16f));
        optics.pupilRays[i] = {t.x / norm, t.y / norm, -1.0f / norm, 0.0f};
    }
}

float pupilCoverage(float d, float blur, float2 normal, const Optics& optics) {
    const float c = optics.rotation.x, s = optics.rotation.y;
    const float vx = c * normal.x - s * normal.y;
    const float vy = s * normal.x + c * normal.y;
    const float ex = 0.5f * std::fabs(vx) * optics.pixelScale.x / optics.size;
    const float ey = 0.5f * std::fabs(vy) * optics.pixelScale.y / optics.size;
    const float M = maxNum(ex, ey), m = minNum(ex, ey);
    const float box = boxCoverage(d, M, m);
    if (blur <= 0.0f) return box;
    const float sigma = std::sqrt(1.6666666f * (ex * ex + ey * ey) + blur * blur);
    const float soft = smoothstep((d + sigma) / (2.0f * sigma));
    if (blur >= M) return soft;
    return box + smoothstep(blur / M) * (soft - box);
}

float cornerArea(const ProjectedRim& rim, float2 p, float offset, const Optics& optics) {
    const float2 f = 0.5f * optics.pixelScale / optics.size;
    const float c = optics.rotation.x, s = optics.rotation.y;
    const float2 a{f.x * c, -f.x * s};
    const float2 b{f.y * s, f.y * c};
    ClipPolygon buffers[2];
    buffers[0].v[0] = -a - b;
    buffers[0].v[1] = a - b;
    buffers[0].v[2] = a + b;
    buffers[0].v[3] = b - a;
    buffers[0].count = 4;
    int current = 0;
    const int count = rim.count < kMaxRimPoints ? rim.count : kMaxRimPoints;
    for (int i = 0; i < count; ++i) {
        const float4 vertex = rim.points[i];
        const float2 n{vertex.z, vertex.w};
        const float B = dot(p - float2{vertex.x, vertex.y}, n) + offset;
        const float D = std::fabs(dot(a, n)) + std::fabs(dot(b, n));
        if (B >= D) continue;
        if (B <= -D) return 0.0f;
        clipToHalfPlane(buffers[current], n, B, buffers[1 - current]);
        current = 1 - current;
        if (buffers[current].count == 0) return 0.0f;
    }
    if (count > 0 && buffers[current].count < 3) return 0.0f;
    const float area = shoelaceArea(buffers[current]);
    return clamp01(area * optics.size * optics.size / (optics.pixelScale.x * optics.pixelScale.y));
}

} // namespace vitrel
