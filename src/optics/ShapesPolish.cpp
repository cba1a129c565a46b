// The finished facet slope: bevel rounding, ripple, then the glass tilt and
// pitch as perspective on the deviation.
#include <cmath>

#include "optics/ShapesCatalog.h"

namespace vitrel {
namespace {

// A deviation at 90 degrees to the turned glass would divide by zero; keep
// the sign and let the slope limit take the result.
float awayFromZero(float d) {
    constexpr float kFloor = 1e-6f;
    if (std::fabs(d) >= kFloor) return d;
    return d < 0.0f ? -kFloor : kFloor;
}

float2 bevelled(float2 p, Surface s, const Optics& o) {
    const float h = 0.035f * o.bevel;
    const Surface a = glassSurface(p + float2{h, 0.0f}, o);
    const Surface b = glassSurface(p - float2{h, 0.0f}, o);
    const Surface c = glassSurface(p + float2{0.0f, h}, o);
    const Surface d = glassSurface(p - float2{0.0f, h}, o);
    // Blend the normals of neighbouring facets ...
    float2 slope = s.slope + (0.16f * o.bevel) * (a.slope + b.slope + c.slope + d.slope - 4.0f * s.slope);
    // ... and round the lip along the outline.
    const float2 g = float2{a.edge - b.edge, c.edge - d.edge} / (2.0f * h);
    const float w = 1.0f - smoothstep(std::fmin(1.0f, std::fabs(s.edge) / (2.4f * h)));
    return slope + (0.27f * o.bevel * w) * g;
}

float2 rippled(float2 p, float2 slope, float ripple) {
    const float a = 8.3f * p.x + 4.8f * p.y + 0.53f * std::sin(3.1f * p.y);
    const float b1 = -4.2f * p.x + 13.6f * p.y + 0.7f;
    const float b2 = 21.0f * p.x - 11.0f * p.y + 0.3f;
    return slope + ripple * (std::sin(a) * float2{0.044f, 0.025f} + std::sin(b1) * float2{-0.014f, 0.043f} +
                             std::sin(b2) * float2{0.012f, -0.006f});
}

// Tangent addition of the tilt angle to the horizontal deviation.
float2 tilted(float2 slope, float2 tilt) {
    const float d = awayFromZero(tilt.x - slope.x * tilt.y);
    return {(slope.x * tilt.x + tilt.y) / d, slope.y / d};
}

float2 pitched(float2 slope, float2 pitch) {
    const float d = awayFromZero(pitch.x - slope.y * pitch.y);
    return {slope.x / d, (slope.y * pitch.x + pitch.y) / d};
}

} // namespace

float2 polish(float2 p, Surface s, const Optics& o) {
    float2 slope = o.bevel > 0.0f ? bevelled(p, s, o) : s.slope;
    if (o.ripple > 0.0f) slope = rippled(p, slope, o.ripple);
    slope = tilted(slope, o.tilt);
    if (o.transformed && o.pitch.y != 0.0f) slope = pitched(slope, o.pitch);
    return limitSlope(slope);
}

} // namespace vitrel
