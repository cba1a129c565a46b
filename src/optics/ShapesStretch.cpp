// The shape under the glass stretch. The facets keep their slope; only the
// outline and seam distances are measured in the stretched frame.
#include <algorithm>
#include <cmath>

#include "optics/Shapes.h"

namespace vitrel {
namespace {

constexpr float kStep = 0.004f;

float edgeAt(float2 q, const Optics& o) { return surface(q, o.optic, o.cutSides).edge; }

// How much one unit of distance in the bare shape grows under the stretch,
// measured across the outline: between the smaller and larger factor.
float stretchedDistanceFactor(float2 q, const Optics& o) {
    const float lo = std::min(o.stretch.x, o.stretch.y);
    const float hi = std::max(o.stretch.x, o.stretch.y);
    const float2 g = {edgeAt(q + float2{kStep, 0.0f}, o) - edgeAt(q - float2{kStep, 0.0f}, o),
                      edgeAt(q + float2{0.0f, kStep}, o) - edgeAt(q - float2{0.0f, kStep}, o)};
    const float len = length(g);
    if (!(len > 1e-9f)) return lo;
    return clampf(len / length(g / o.stretch), lo, hi);
}

} // namespace

Surface glassSurface(float2 p, const Optics& o) {
    if (!o.transformed) return surface(p, o.optic, o.cutSides);
    const float2 q = p / o.stretch;
    Surface s = surface(q, o.optic, o.cutSides);
    float f = std::min(o.stretch.x, o.stretch.y);
    // Far from the outline and the seams the lower bound is close enough.
    if (o.stretch.x != o.stretch.y && std::min(std::fabs(s.edge), s.seam) * f < o.transformMargin)
        f = stretchedDistanceFactor(q, o);
    s.edge *= f;
    s.seam *= f;
    return s;
}

} // namespace vitrel
