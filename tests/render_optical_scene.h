// A thin optic over a synthetic frame, set up with the effect's default
// parameters the way a render fills its records, for the optical glass
// tests, pictures and benchmark that call the renderer directly.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "optics/Optics.h"
#include "optics/Prepare.h"
#include "optics/Pyramid.h"
#include "render/Pixel.h"

namespace vitrel_test {

struct OpticalScene {
    int width = 0, height = 0;
    vitrel::Layout layout{};
    std::unique_ptr<vitrel::Optics> optics = std::make_unique<vitrel::Optics>();
    std::vector<vitrel::float4> source;
    std::vector<vitrel::float4> pyramid;
};

inline vitrel::float2 cosSin(float degrees) {
    const float r = degrees * 0.017453292f;
    return {std::cos(r), std::sin(r)};
}

// Parameter fields at their defaults (render scale 1, square pixels, glass
// centred, "Crown / N-BK7", "Studio"); callers change fields, then prepare.
inline OpticalScene opticalScene(int width, int height, int optic) {
    OpticalScene s;
    s.width = width;
    s.height = height;
    s.layout = {0, 0, width, height, width, 0, 0, width, 0, 0, width, height, 0, 0, width, height};
    vitrel::Optics& o = *s.optics;
    const float shortSide = float(width < height ? width : height);
    o.pixelScale = {1.0f / shortSide, 1.0f / shortSide};
    o.glassCenter = {width * 0.5f - 0.5f, height * 0.5f - 0.5f};
    o.keepCenter = o.glassCenter;
    o.rotation = cosSin(12.0f);
    o.tilt = {1.0f, 0.0f};
    o.size = 1.0f;
    o.bend = 0.84f;
    o.spectrum = 0.27f;
    o.softness = 0.34f;
    o.reflection = 0.22f;
    o.mix = 1.0f;
    o.aspect = 0.82f;
    o.optic = optic;
    o.quality = 1;
    o.edgeSoftness = 0.32f;
    o.edgeCA = 0.14f;
    o.edgeBlur = 0.28f;
    o.stock = 1;
    o.coatingTone = 1.0f;
    o.cutSides = 6;
    o.thickness = 0.22f;
    o.distance = 0.85f;
    o.analyzer = 45.0f;
    o.crossAngle = 45.0f;
    o.stretch = {1.0f, 1.0f};
    return s;
}

// The render's preparation steps, then the pyramid over `source`.
inline void prepare(OpticalScene& s, std::vector<vitrel::float4> source) {
    s.source = std::move(source);
    vitrel::preparePupil(*s.optics);
    vitrel::configurePyramid(*s.optics, s.layout);
    s.pyramid = vitrel::buildPyramid(s.source.data(), s.layout, *s.optics);
}

inline vitrel::float4 renderPixel(const OpticalScene& s, int x, int y) {
    return vitrel::pixel(s.source.data(), s.layout, *s.optics, x, y, s.pyramid.data());
}

// Glass-local position of a pixel position.
inline vitrel::float2 glassLocal(const vitrel::Optics& o, vitrel::float2 p) {
    const vitrel::float2 v = (p - o.glassCenter) * o.pixelScale;
    return vitrel::float2{o.rotation.x * v.x + o.rotation.y * v.y, o.rotation.x * v.y - o.rotation.y * v.x} / o.size;
}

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
