// Spreading one refracted read along the chromatic vector. The reader is a
// template parameter so the same code serves the renderer (a blurred source
// read) and checks that count the reads it makes.
#pragma once

#include <algorithm>
#include <cmath>

#include "optics/Optics.h"

namespace vitrel {

// Number of intervals the spread is cut into: one per half pixel of spread,
// at least 4, 8 or 16 by quality, at most 64.
inline int dispersionIntervals(int quality, float2 chroma) {
    if (quality == 0) return 4;
    float halfPixels = 2.0f * length(chroma);
    if (!(halfPixels < 63.0f)) halfPixels = 63.0f; // also absorbs NaN
    const int m = static_cast<int>(halfPixels) + 1;
    return std::max(quality == 1 ? 8 : 16, m);
}

// Share of red, green and blue at spectrum position t (-1 red, +1 blue).
inline float4 channelWeights(float t) {
    return {smoothstep(1.0f - std::fabs(t + 0.72f) / 0.82f), smoothstep(1.0f - std::fabs(t + 0.04f) / 0.69f),
            smoothstep(1.0f - std::fabs(t - 0.76f) / 0.78f), 0.0f};
}

// Colour seen at centre, dispersed along chroma (pixels). read(position)
// returns the premultiplied source at a position.
template <class Read>
float4 disperse(const Optics& optics, float2 centre, float2 chroma, Read&& read) {
    if (optics.spectrum <= 0.0f && chroma.x == 0.0f && chroma.y == 0.0f) return read(centre);

    const int m = dispersionIntervals(optics.quality, chroma);
    float4 colour{0, 0, 0, 0};
    float4 weights{0, 0, 0, 0};
    float4 alphas{0, 0, 0, 0};
    for (int i = 0; i <= m; ++i) {
        const float t = 2.0f * static_cast<float>(i) / static_cast<float>(m) - 1.0f;
        const float4 d = read(centre + (t + 0.12f * t * t) * chroma);
        float4 w = channelWeights(t);
        if (i == 0 || i == m) w = w * 0.5f;
        colour += w * d;
        weights += w;
        alphas += w * d.w;
    }
    const float alpha = (alphas.x / weights.x + alphas.y / weights.y + alphas.z / weights.z) / 3.0f;
    auto channel = [alpha](float c, float w, float a) {
        return alpha * c / std::max(std::max(0.5f * alpha * w, 1e-8f), a);
    };
    return {channel(colour.x, weights.x, alphas.x), channel(colour.y, weights.y, alphas.y),
            channel(colour.z, weights.z, alphas.z), alpha};
}

} // namespace vitrel
