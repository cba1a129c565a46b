// Chromatic shift and blur in a narrow band along the glass outline.
#include <algorithm>
#include <cmath>

#include "optics/Shapes.h"

namespace vitrel {
namespace {

constexpr float kStretchStep = 0.004f;
constexpr float kStep = 0.0003f;

float bareEdge(float2 q, const Optics& o) { return surface(q, o.optic, o.cutSides).edge; }
float glassEdge(float2 p, const Optics& o) { return glassSurface(p, o).edge; }

bool isAnisotropic(const Optics& o) { return o.transformed && o.stretch.x != o.stretch.y; }

// Outline gradient under an uneven stretch: differences in the bare shape,
// taken back to the stretched frame, scaled so that |g| measures distance.
// False when the edge is flat there.
bool stretchedGradient(float2 p, const Optics& o, float2& g) {
    const float2 q = p / o.stretch;
    const float2 hx = {kStretchStep, 0.0f};
    const float2 hy = {0.0f, kStretchStep};
    const float2 diff = {bareEdge(q + hx, o) - bareEdge(q - hx, o), bareEdge(q + hy, o) - bareEdge(q - hy, o)};
    const float len = length(diff);
    if (!(len > 1e-9f)) return false;
    const float2 gs = diff / o.stretch;
    const float f = clampf(len / length(gs), std::min(o.stretch.x, o.stretch.y), std::max(o.stretch.x, o.stretch.y));
    g = gs * (f / (2.0f * kStretchStep));
    return true;
}

float2 glassGradient(float2 p, const Optics& o) {
    const float2 hx = {kStep, 0.0f};
    const float2 hy = {0.0f, kStep};
    return float2{glassEdge(p + hx, o) - glassEdge(p - hx, o), glassEdge(p + hy, o) - glassEdge(p - hy, o)} /
           (2.0f * kStep);
}

float2 toImageAxes(float2 n, float2 rotation) {
    return {rotation.x * n.x - rotation.y * n.y, rotation.y * n.x + rotation.x * n.y};
}

} // namespace

RimShift surfaceRim(float2 p, Surface s, const Optics& o) {
    const RimShift none = {{0.0f, 0.0f}, 0.0f};
    if (o.optic == kOpticFullAperture) return none;
    if (o.rimBlurPixels <= 0.0f && o.rimChromaShift == 0.0f) return none;
    if (std::fabs(s.edge) > 2.0f * o.rimBand) return none;

    float2 g;
    if (isAnisotropic(o)) {
        if (!stretchedGradient(p, o, g)) return none;
    } else {
        g = glassGradient(p, o);
    }
    const float len = length(g);
    if (len <= 1e-5f || o.rimBand <= 0.0f) return none;
    const float u = std::fabs(s.edge / len);
    if (u >= o.rimBand) return none;

    const float w = 1.0f - smoothstep(std::min(1.0f, u / o.rimBand));
    const float2 n = toImageAxes(g / len, o.rotation);
    const float blur = w * o.rimBlurPixels;
    return {(o.rimChromaShift * o.size * w) * n / o.pixelScale, 0.5f * std::log2(1.0f + 4.0f * blur * blur)};
}

} // namespace vitrel
