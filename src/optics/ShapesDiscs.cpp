// The two disc shapes whose facets repeat: wedges around the centre and
// strips across the disc.
#include <cmath>

#include "optics/ShapesCatalog.h"

namespace vitrel {
namespace {

constexpr float kTwoPi = 6.28318548f;
constexpr float kDiscRadius = 0.62f;

Surface disc(float2 p, float2 slope) {
    const float edge = kDiscRadius - length(p);
    return {slope, edge, std::fabs(edge)};
}

} // namespace

Surface kaleidoscope(float2 p, int cutSides) {
    const float wedge = kTwoPi / static_cast<float>(facetCount(cutSides));
    // Measured from +y towards +x; the centre itself belongs to wedge 0.
    const float angle = (p.x == 0.0f && p.y == 0.0f) ? 0.0f : std::atan2(p.x, p.y);
    const float centre = (std::floor(angle / wedge) + 0.5f) * wedge;
    return disc(p, 0.045f * p - 0.58f * float2{std::sin(centre), std::cos(centre)});
}

Surface repeater(float2 p, int cutSides) {
    const int n = facetCount(cutSides);
    const float strip = std::floor((kDiscRadius + p.x) / (2.0f * kDiscRadius / static_cast<float>(n)));
    // Outside the disc the outer strips continue; a NaN point lands in strip 0.
    const int k = strip >= static_cast<float>(n - 1) ? n - 1 : (strip >= 0.0f ? static_cast<int>(strip) : 0);
    const float slopeX = (2.0f * static_cast<float>(k) / static_cast<float>(n - 1) - 1.0f) * 0.55f;
    return disc(p, {slopeX, 0.0f});
}

} // namespace vitrel
