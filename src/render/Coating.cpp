#include "render/Coating.h"

#include <cmath>

namespace vitrel {

namespace {

constexpr float kPi = 3.14159265358979f;

// Two-beam interference of a film between air and the glass.
float thinFilm(const Optics& o, float wavelength, float sin2, float index) {
    const float nf = o.filmIndex;
    const float cf = std::sqrt(maxNum(1.0f - sin2 / (nf * nf), 0.0f));
    const float r1 = (1.0f - nf) / (1.0f + nf);
    const float r2 = (nf - index) / (nf + index);
    const float cosDelta = std::cos(4.0f * kPi * nf * o.filmThickness * cf / wavelength);
    return (r1 * r1 + r2 * r2 + 2.0f * r1 * r2 * cosDelta) / (1.0f + r1 * r1 * r2 * r2 + 2.0f * r1 * r2 * cosDelta);
}

} // namespace

float coatingOwn(const Optics& o, float wavelength, float cosine, float index) {
    const int kind = o.coatingKind;
    if (kind == 3) return o.coatingPeak;
    const float sin2 = maxNum(1.0f - cosine * cosine, 0.0f);
    if (kind == 1) return thinFilm(o, wavelength, sin2, index);
    // The stack's effective index turns a tilt into a shift toward shorter
    // wavelengths.
    const float ce = std::sqrt(maxNum(1.0f - sin2 / (o.coatingIndex * o.coatingIndex), 0.05f));
    const float x = (wavelength / ce - o.coatingEdge) / o.coatingEdgeWidth;
    const float base = o.coatingFloor, peak = o.coatingPeak;
    switch (kind) {
    case 2: return base + peak * std::exp(-x * x);
    case 4: return base + (peak - base) / (std::exp(-x) + 1.0f);
    case 5: return base + (peak - base) / (std::exp(x) + 1.0f);
    case 6: return base + (1.0f - std::exp(-x * x)) * (peak - base);
    default: return 0.0f;
    }
}

} // namespace vitrel
