// A frame and the records of one render, filled with the effect's default
// parameters the way a render fills them, for the tests, pictures and
// benchmarks that call the renderer directly.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "optics/Optics.h"
#include "optics/Prepare.h"
#include "optics/Pyramid.h"
#include "render/Pixel.h"

namespace vitrel_test {

struct RenderScene {
    int width = 0, height = 0;
    vitrel::Layout layout{};
    std::unique_ptr<vitrel::Optics> optics = std::make_unique<vitrel::Optics>();
    std::vector<vitrel::float4> source;
    std::vector<vitrel::float4> pyramid;
};

inline vitrel::float2 cosSinDegrees(float degrees) {
    const float r = degrees * 0.017453292f;
    return {std::cos(r), std::sin(r)};
}

// Parameter fields at their defaults (render scale 1, square pixels, glass
// centred on the frame); callers change fields before prepareScene.
inline RenderScene defaultScene(int width, int height, int optic = 7) {
    RenderScene s;
    s.width = width;
    s.height = height;
    s.layout = {0, 0, width, height, width, 0, 0, width, 0, 0, width, height, 0, 0, width, height};
    vitrel::Optics& o = *s.optics;
    o = vitrel::Optics{};
    const float shortSide = float(width < height ? width : height);
    o.pixelScale = {1.0f / shortSide, 1.0f / shortSide};
    o.glassCenter = {width * 0.5f - 0.5f, height * 0.5f - 0.5f};
    o.keepCenter = o.glassCenter;
    o.rotation = cosSinDegrees(12.0f);
    o.tilt = {1.0f, 0.0f};
    o.size = 1.0f;
    o.bend = 0.84f;
    o.spectrum = 0.27f;
    o.softness = 0.34f;
    o.reflection = 0.22f;
    o.mix = 1.0f;
    o.radius = 0.23f;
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
inline void prepareScene(RenderScene& s, std::vector<vitrel::float4> source) {
    s.source = std::move(source);
    vitrel::preparePupil(*s.optics);
    vitrel::configurePyramid(*s.optics, s.layout);
    s.pyramid = vitrel::buildPyramid(s.source.data(), s.layout, *s.optics);
}

inline vitrel::float4 renderPixel(const RenderScene& s, int x, int y) {
    return vitrel::pixel(s.source.data(), s.layout, *s.optics, x, y, s.pyramid.data());
}

// Glass-local position of a pixel position, and back.
inline vitrel::float2 glassLocal(const vitrel::Optics& o, vitrel::float2 p) {
    const vitrel::float2 v = (p - o.glassCenter) * o.pixelScale;
    const vitrel::float2 cs = o.rotation;
    return vitrel::float2{cs.x * v.x + cs.y * v.y, cs.x * v.y - cs.y * v.x} / o.size;
}

inline vitrel::float2 pixelOf(const vitrel::Optics& o, vitrel::float2 w) {
    const vitrel::float2 cs = o.rotation;
    const vitrel::float2 v = vitrel::float2{cs.x * w.x - cs.y * w.y, cs.y * w.x + cs.x * w.y} * o.size;
    return o.glassCenter + v / o.pixelScale;
}

} // namespace vitrel_test
