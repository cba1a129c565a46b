#include "TestChart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vitrel::standalone {

namespace {

struct Rgb {
    float r, g, b;
};

constexpr Rgb kGround{0.02f, 0.022f, 0.03f};

// Regions in fractions of the chart, measured from the top-left corner.
struct Box {
    float x0, y0, x1, y1;
    bool contains(float u, float v) const { return u >= x0 && u < x1 && v >= y0 && v < y1; }
    float s(float u) const { return (u - x0) / (x1 - x0); }
    float t(float v) const { return (v - y0) / (y1 - y0); }
};

constexpr Box kBars{0.04f, 0.05f, 0.96f, 0.21f};
constexpr Box kGreyRamp{0.04f, 0.24f, 0.96f, 0.31f};
constexpr Box kHueRamp{0.04f, 0.31f, 0.96f, 0.38f};
constexpr Box kGratings{0.04f, 0.44f, 0.46f, 0.94f};
constexpr Box kText{0.52f, 0.44f, 0.96f, 0.74f};

uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

Rgb colourBar(float s) {
    static const Rgb bars[8] = {{0.75f, 0.75f, 0.75f}, {0.75f, 0.75f, 0.0f}, {0.0f, 0.75f, 0.75f},
                                {0.0f, 0.75f, 0.0f},   {0.75f, 0.0f, 0.75f}, {0.75f, 0.0f, 0.0f},
                                {0.0f, 0.0f, 0.75f},   {0.0f, 0.0f, 0.0f}};
    return bars[std::min(static_cast<int>(s * 8.0f), 7)];
}

Rgb hue(float s) {
    auto channel = [s](float centre) {
        float d = std::fabs(s * 6.0f - centre);
        d = std::min(d, 6.0f - d);
        return std::clamp(2.0f - d, 0.0f, 1.0f);
    };
    return {channel(0.0f), channel(2.0f), channel(4.0f)};
}

// Line gratings whose period in pixels shrinks from left to right, upper
// half vertical lines, lower half horizontal lines; fine at any size.
Rgb grating(float s, float t, int x, int y) {
    static const int periods[6] = {12, 8, 6, 4, 3, 2};
    const int period = periods[std::min(static_cast<int>(s * 6.0f), 5)];
    const int along = t < 0.5f ? x : y;
    const float on = (along % period) < (period + 1) / 2 ? 0.9f : 0.05f;
    return {on, on, on};
}

// Rows of pseudo glyphs on 5 x 7 cells: reads as small print from afar.
Rgb text(float s, float t, int width, int height) {
    const float cell = std::max(1.0f, 0.0045f * static_cast<float>(height));
    const float px = s * (kText.x1 - kText.x0) * static_cast<float>(width) / cell;
    const float py = t * (kText.y1 - kText.y0) * static_cast<float>(height) / cell;
    const int line = static_cast<int>(py / 10.0f);
    const int row = static_cast<int>(py) - line * 10;
    if (row >= 7) return kGround;
    const int glyph = static_cast<int>(px / 6.0f);
    const int column = static_cast<int>(px) - glyph * 6;
    if (column >= 5) return kGround;
    const uint32_t id = hash(static_cast<uint32_t>(line) * 7919U + static_cast<uint32_t>(glyph));
    if (id % 7 == 0) return kGround; // word gap
    const uint32_t bits = hash(id ^ static_cast<uint32_t>(row * 5 + column + 1) * 0x9e3779b9U);
    const bool ink = (bits & 0xff) < 110;
    const float level = line % 3 == 0 ? 0.95f : 0.7f;
    return ink ? Rgb{level, level, level * 0.92f} : kGround;
}

struct Light {
    float u, v; // centre, fractions from the top-left
    Rgb colour; // peak radiance, well above 1
};

constexpr Light kLights[] = {
    {0.58f, 0.82f, {6.0f, 5.6f, 4.8f}}, {0.68f, 0.88f, {5.0f, 1.4f, 0.8f}}, {0.76f, 0.80f, {1.2f, 3.6f, 6.0f}},
    {0.86f, 0.86f, {4.0f, 4.0f, 4.0f}}, {0.92f, 0.78f, {1.6f, 5.2f, 1.8f}}, {0.64f, 0.94f, {6.0f, 4.2f, 1.2f}},
    {0.82f, 0.95f, {3.6f, 1.6f, 5.6f}},
};

Rgb pointLights(float x, float y, int width, int height) {
    const float sigma = std::max(0.6f, 0.0035f * static_cast<float>(height));
    Rgb sum{0, 0, 0};
    for (const Light& light : kLights) {
        const float dx = x - light.u * static_cast<float>(width);
        const float dy = y - light.v * static_cast<float>(height);
        const float r2 = (dx * dx + dy * dy) / (sigma * sigma);
        if (r2 > 40.0f) continue;
        const float k = std::exp(-0.5f * r2);
        sum = {sum.r + k * light.colour.r, sum.g + k * light.colour.g, sum.b + k * light.colour.b};
    }
    return sum;
}

Rgb chartColour(int x, int yTop, int width, int height) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(yTop) + 0.5f) / static_cast<float>(height);
    if (kBars.contains(u, v)) return colourBar(kBars.s(u));
    if (kGreyRamp.contains(u, v)) {
        const float g = kGreyRamp.s(u);
        return {g, g, g};
    }
    if (kHueRamp.contains(u, v)) return hue(kHueRamp.s(u));
    if (kGratings.contains(u, v)) return grating(kGratings.s(u), kGratings.t(v), x, yTop);
    if (kText.contains(u, v)) return text(kText.s(u), kText.t(v), width, height);
    const Rgb glow = pointLights(static_cast<float>(x) + 0.5f, static_cast<float>(yTop) + 0.5f, width, height);
    return {kGround.r + glow.r, kGround.g + glow.g, kGround.b + glow.b};
}

} // namespace

std::vector<float> makeTestChart(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<float> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const int yTop = height - 1 - y;
        float* row = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            const Rgb c = chartColour(x, yTop, width, height);
            row[4 * x + 0] = c.r;
            row[4 * x + 1] = c.g;
            row[4 * x + 2] = c.b;
            row[4 * x + 3] = 1.0f;
        }
    }
    return rgba;
}

} // namespace vitrel::standalone
