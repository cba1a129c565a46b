// The straight-cut shapes: wedges, prisms, flutes, the diopter, the halo
// and the open aperture.
#include <cmath>

#include "optics/ShapesCatalog.h"

namespace vitrel {
namespace {

constexpr float kSin60 = 0.866025388f;
constexpr float kInvSqrt2 = 0.707106769f;

float signOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

Surface seamAtOutline(float2 slope, float edge) { return {slope, edge, std::fabs(edge)}; }

} // namespace

Surface edgeWedge(float2 p) {
    const float edge = p.x - 0.16f - 0.17f * p.y + 0.1f * p.y * p.y;
    return seamAtOutline({-0.15f * p.x - 0.64f, 0.17f * p.y + 0.1f}, edge);
}

Surface triplet(float2 p) {
    // Three coordinates along the inward normals of an equilateral triangle.
    const float t = p.y;
    const float u = kSin60 * p.x - 0.5f * p.y;
    const float c = -kSin60 * p.x - 0.5f * p.y;
    const float largest = std::fmax(t, std::fmax(u, c));
    const float smallest = std::fmin(t, std::fmin(u, c));
    float2 facet;
    if (t >= u && t >= c) facet = {0.0f, -0.61f};
    else if (u >= c) facet = {-0.52827549f, 0.305f};
    else facet = {0.52827549f, 0.305f};
    // 2M + m vanishes where the two largest coordinates meet: the internal seams.
    return {0.055f * p + facet, smallest + 0.81f, std::fabs(2.0f * largest + smallest)};
}

Surface flutedGlass(float2 p) {
    const float edge = p.x + 0.18f - 0.1f * p.y;
    const float phase = 30.0f * p.x + 0.55f * p.y + 0.26f * std::sin(4.0f * p.y);
    return seamAtOutline({0.55f * std::sin(phase) - 0.14f, 0.075f * std::sin(phase + 0.5f)}, edge);
}

Surface splitDiopter(float2 p) {
    const float edge = p.x - 0.025f + 0.14f * p.y * p.y;
    return seamAtOutline({-0.68f * p.x - 0.26f, -0.64f * p.y}, edge);
}

Surface cutHalo(float2 p) {
    const float sx = signOf(p.x);
    const float sy = signOf(p.y);
    const float2 axis = std::fabs(p.y) > std::fabs(p.x) ? float2{0.0f, sy} : float2{sx, 0.0f};
    const float2 diagonal = {sx * kInvSqrt2, sy * kInvSqrt2};
    const float2 n = dot(p, diagonal) > dot(p, axis) ? diagonal : axis;
    const float d = dot(p, n);
    return seamAtOutline(0.1f * p - 0.67f * n, std::fmin(0.87f - d, d - 0.21f));
}

Surface twinPrism(float2 p) {
    const float w = p.x + 0.1f * p.y;
    const float edge = std::fabs(w) - 0.2f - 0.045f * p.y * p.y;
    // w = 0 belongs to the right-hand prism.
    return seamAtOutline({w < 0.0f ? 0.65f : -0.65f, 0.16f * p.y}, edge);
}

Surface fullAperture(float2) { return {{0.0f, 0.0f}, 4.0f, 4.0f}; }

} // namespace vitrel
