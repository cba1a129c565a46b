// Extras for the optical glass tests and benchmark: the edge half-width and
// pupil radius the pixel driver hands over, and a sharp test pattern.
#pragma once

#include "support/RenderScene.h"

namespace vitrel_test {

// The edge half-width D and pupil radius C the pixel driver hands over.
inline vitrel::float2 edgeAndPupil(const vitrel::Optics& o) {
    const float m = std::fmax(o.pixelScale.x, o.pixelScale.y) / o.size;
    const float rimWidth = std::fmax(0.13f * o.softness + 0.004f, m);
    const float D = std::sqrt(o.rimSoftness * o.rimSoftness + rimWidth * rimWidth);
    const float jitter = 0.043f * o.softness;
    const float C = o.optic == 6 ? jitter : std::sqrt(0.25f * m * m + jitter * jitter);
    return {D, C};
}

// Stripes, a grid and a few point lights: sharp, non-linear detail that
// shows every displacement and blur.
inline std::vector<vitrel::float4> stripes(int width, int height) {
    std::vector<vitrel::float4> image(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool bar = (x / 3) % 2 == 0;
            const bool line = y % 9 == 0;
            const float r = bar ? 0.9f : 0.1f;
            const float g = line ? 1.0f : 0.3f + 0.4f * float(x) / width;
            const float b = float((x * 5 + y * 3) % 17) / 16.0f;
            image[size_t(y) * width + x] = {r, g, b, 1.0f};
        }
    return image;
}

} // namespace vitrel_test
