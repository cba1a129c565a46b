#include "render/Plates.h"

#include <cmath>

#include "render/Pixel.h"

namespace vitrel {

namespace {

struct Reader {
    const float4* source;
    const float4* pyramid;
    const Layout& layout;
    const Optics& optics;
    float level, detail;

    float4 at(float2 position) const {
        return blurredSample(source, pyramid, layout, optics, position, level, detail);
    }
};

// The triplet's band covers its neighbourhood of the spectrum: smear it over
// the span between the half-step deviations once that exceeds a pixel.
float4 tripletSample(const Reader& read, float2 position, const SpectralBand& band, float2 axis) {
    const float span = band.deviationAbove - band.deviationBelow;
    const float reach = length(span * axis);
    if (!(reach > 1.0f)) return read.at(position + band.deviation * axis);
    const int count = static_cast<int>(minNum(reach, 127.0f)) + 1;
    float4 sum{0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i)
        sum += read.at(position + (band.deviationBelow + (i + 0.5f) / count * span) * axis);
    return sum * (1.0f / count);
}

float4 calciteSample(const Reader& read, const Optics& optics, float2 position, float2 axis) {
    const float4 ordinary = read.at(position);
    const float4 extraordinary = read.at(position + optics.calciteShift * axis);
    return ordinary + optics.analyzerMix * (extraordinary - ordinary);
}

float4 crossedSample(const Reader& read, const Optics& optics, float2 position, float2 axisA, float2 axisB) {
    const float2 d1 = optics.calciteShift * axisA;
    const float2 d2 = 0.72f * optics.calciteShift * axisB;
    const float4 p00 = read.at(position), p10 = read.at(position + d1);
    const float4 p01 = read.at(position + d2), p11 = read.at(position + d1 + d2);
    const float4 a = p10 + optics.crossMix * (p00 - p10);
    const float4 b = p01 + optics.crossMix * (p11 - p01);
    return a + optics.analyzerMix * (b - a);
}

} // namespace

float4 plateSample(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                   float2 position, float level, const SpectralBand& band, float2 axisA, float2 axisB,
                   float detail) {
    const Reader read{source, pyramid, layout, optics, level, detail};
    if (optics.assemblyPower == 0.0f) return read.at(position);
    switch (optics.assembly) {
    case 1: return tripletSample(read, position, band, axisA);
    case 2: return read.at(position + band.deviation * axisA);
    case 3: return calciteSample(read, optics, position, axisA);
    case 4: return crossedSample(read, optics, position, axisA, axisB);
    default: return read.at(position);
    }
}

} // namespace vitrel
