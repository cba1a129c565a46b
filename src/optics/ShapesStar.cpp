// "Star of Bethlehem": 2n tapering rays around a small hub, the downward
// ray the longest, the other even rays long and the odd rays short.
#include <cmath>

#include "optics/ShapesCatalog.h"

namespace vitrel {
namespace {

constexpr float kPi = 3.14159274f;

struct Ray {
    float length;
    float halfWidth;
    float slant; // sqrt(W²/L² + 1): turns the side offset into a distance
};

Ray makeRay(float length, float halfWidth) {
    const float taper = halfWidth / length;
    return {length, halfWidth, std::sqrt(taper * taper + 1.0f)};
}

// Distance-like value of a ray that narrows from halfWidth at the centre to
// a point at its length: the base cap and the two slanted sides.
float rayValue(const Ray& ray, float along, float across) {
    const float base = ray.halfWidth + along;
    const float side = ((1.0f - along / ray.length) * ray.halfWidth - std::fabs(across)) / ray.slant;
    return std::fmin(base, side);
}

} // namespace

Surface starOfBethlehem(float2 p, int cutSides) {
    const int n = facetCount(cutSides);
    // The downward ray is the longest, the other even rays long, odd rays short.
    const Ray first = makeRay(1.25f, 0.08f);
    const Ray even = makeRay(0.74f, 0.072f);
    const Ray odd = makeRay(0.38f, 0.048f);
    float bestValue = -INFINITY;
    float2 bestFacet = {0.0f, 0.0f};
    float furthest = -INFINITY;
    float2 furthestDir = {0.0f, -1.0f};
    // Ray angles i·π/n by repeated rotation: one sine and cosine per call.
    const float stepAngle = kPi / static_cast<float>(n);
    const float stepCos = std::cos(stepAngle);
    const float stepSin = std::sin(stepAngle);
    float ca = 1.0f;
    float sa = 0.0f;
    for (int i = 0; i < 2 * n; ++i) {
        if (i > 0) {
            const float c = ca * stepCos - sa * stepSin;
            sa = sa * stepCos + ca * stepSin;
            ca = c;
        }
        const float2 dir = {-sa, -ca};
        const float2 side = {ca, -sa};
        const float along = dot(p, dir);
        const float across = dot(p, side);
        const float value = rayValue(i == 0 ? first : (i % 2 == 0 ? even : odd), along, across);
        if (value > bestValue) {
            bestValue = value;
            const float s = across < 0.0f ? -1.0f : 1.0f;
            bestFacet = (-0.3f * s) * side - (1.1f * std::fmax(0.0f, along)) * dir;
        }
        if (along > furthest) {
            furthest = along;
            furthestDir = dir;
        }
    }
    const float hub = 0.12f - length(p);
    if (hub > bestValue) {
        bestValue = hub;
        bestFacet = -0.1f * furthestDir;
    }
    return {0.03f * p + bestFacet, bestValue, std::fabs(bestValue)};
}

} // namespace vitrel
