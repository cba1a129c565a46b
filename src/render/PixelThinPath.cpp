#include "render/PixelThinPath.h"

#include <algorithm>
#include <cmath>

#include "optics/Pyramid.h"
#include "render/Pixel.h"

namespace vitrel {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kReferenceIndex = 1.51f;

// Sub-sample offsets in units of the pupil radius, in order of use.
constexpr float2 kPattern[9] = {{0.0f, 0.0f},   {0.68f, 0.22f},  {-0.68f, -0.22f}, {-0.24f, 0.84f}, {0.24f, -0.84f},
                                {0.68f, -0.6f}, {-0.68f, 0.6f},  {0.12f, 0.41f},   {-0.12f, -0.41f}};

// Glass-local direction into image axes.
float2 rotated(float2 v, float2 rotation) {
    return {rotation.x * v.x - rotation.y * v.y, rotation.y * v.x + rotation.x * v.y};
}

// Facet slope after tilt, pitch and the common slope limit.
float2 steeredSlope(float2 g, const Optics& optics) {
    const float tc = optics.tilt.x, ts = optics.tilt.y;
    const float tiltDen = tc - g.x * ts;
    g = {(tc * g.x + ts) / tiltDen, g.y / tiltDen};
    if (optics.transformed && optics.pitch.y != 0.0f) {
        const float pc = optics.pitch.x, ps = optics.pitch.y;
        const float pitchDen = pc - g.y * ps;
        g = {g.x / pitchDen, (pc * g.y + ps) / pitchDen};
    }
    const float len = length(g);
    if (len > kSlopeLimit) g = g * (kSlopeLimit / len);
    return g;
}

// Deviation per unit slope for refractive index n at squared slope J.
float deviationFactor(float n, float J) {
    const float root = std::sqrt(std::max(1.0f + (1.0f - n * n) * J, 0.01f));
    return (n - root) / (n * J + root);
}

// Pyramid level of a jitter blur of radius a pixels, never below the rim's.
float jitterLevel(float a, float rimLevel) {
    return a > 0.0f ? std::max(0.5f * std::log2(4.0f * a * a + 1.0f), rimLevel) : rimLevel;
}

struct SampleColour {
    float4 colour;
    float2 slope;
};

SampleColour sampleColour(const float4* source, const Layout& layout, const Optics& optics, const float4* pyramid,
                          const ThinPixel& px, float2 q, Surface s, float2 offset) {
    const float2 g = steeredSlope(s.slope, optics);
    const float J = g.x * g.x + g.y * g.y;
    const float2 Q = deviationFactor(kReferenceIndex, J) * g;
    const float2 Y = deviationFactor(kReferenceIndex + 0.048f * optics.spectrum, J) * g - Q;

    const float N = std::min(3.0f * optics.bend, 1.0f) * 0.024f * optics.softness * optics.softness;

    Surface steered = s;
    steered.slope = g;
    const RimShift rim = surfaceRim(q, steered, optics);

    const float2 scale = optics.pixelScale;
    const float O = 1.475f * N / (std::sqrt(scale.x * scale.y) * std::sqrt(static_cast<float>(px.n)));
    const float a1 = std::sqrt(std::max(O * O - 0.25f, 0.0f));
    const float level = jitterLevel(a1, rim.blurLevel);

    const float2 V = 0.95f * optics.bend * rotated(Q, optics.rotation) / scale;
    const float2 X = N * rotated(offset, optics.rotation) / scale;
    const float2 chroma = rim.shift + 0.95f * optics.bend * rotated(Y, optics.rotation) / scale;
    float4 Z = refracted(source, layout, optics, px.p + X, V, chroma, pyramid, level);

    if (optics.reflection > 0.0f) {
        const float a2 = std::sqrt(std::max(2.89f * O * O - 0.25f, 0.0f));
        const float f = jitterLevel(a2, rim.blurLevel);
        const float2 mirrored = rotated({-0.29f * px.w.x, 0.1f * px.w.y}, optics.rotation);
        const float2 R = px.p + 1.75f * V + optics.bend * mirrored / scale + 1.7f * X;
        const float4 G = blurredSample(source, pyramid, layout, optics, R, f, rim.blurLevel);
        const float brightness = std::max(std::max(G.x, G.y), G.z) / std::max(G.w, 1e-8f);
        const float k = optics.reflection *
                        (0.1f + 0.52f * smoothstep((brightness - 0.12f) / 1.18f) +
                         0.21f * (1.0f - smoothstep(s.seam / (0.08f * optics.softness + 0.12f))));
        Z += (G - Z) * k;
    }
    return {Z, g};
}

// Statistics of the first pass that reveal a seam inside the pixel.
struct SeamProbe {
    float lumaSum = 0.0f;
    float lumaMin = 1e9f, lumaMax = -1e9f;
    float2 slopeMin{1e9f, 1e9f}, slopeMax{-1e9f, -1e9f};
    int count = 0;

    void add(float y, float2 g) {
        lumaSum += y;
        lumaMin = std::min(lumaMin, y);
        lumaMax = std::max(lumaMax, y);
        slopeMin = {std::min(slopeMin.x, g.x), std::min(slopeMin.y, g.y)};
        slopeMax = {std::max(slopeMax.x, g.x), std::max(slopeMax.y, g.y)};
        ++count;
    }

    bool seamVisible() const {
        const float slopeJump = std::max(slopeMax.x - slopeMin.x, slopeMax.y - slopeMin.y);
        const float lumaSpread = lumaMax - lumaMin;
        return slopeJump > 0.15f &&
               lumaSpread > std::fabs(lumaSum) * 0.05f / static_cast<float>(std::max(count, 1)) + 0.03f;
    }
};

} // namespace

int thinSampleCount(const Optics& optics, bool footprintFree) {
    if (footprintFree && optics.softness < 0.001f) return 1;
    return optics.quality == 0 ? 1 : (optics.quality == 1 ? 5 : 9);
}

ThinPassSums thinPasses(const float4* source, const Layout& layout, const Optics& optics, const float4* pyramid,
                        const ThinPixel& px) {
    const bool result = optics.view == 0;
    const float weight = optics.mix * (1.0f - px.c);
    ThinPassSums sums{{0, 0, 0, 0}, 0.0f, 1};
    SeamProbe probe;
    // Pass 0 decides whether a seam needs the rotated passes; they then run
    // in this same loop with the raised pass count.
    for (int i = 0; i < sums.passes; ++i) {
        const float angle = static_cast<float>(i) * kPi / static_cast<float>(sums.passes);
        const float ca = std::cos(angle), sa = std::sin(angle);
        for (int k = 0; k < px.n; ++k) {
            float2 offset = kPattern[k];
            if (i > 0) offset = {offset.x * ca - offset.y * sa, offset.x * sa + offset.y * ca};
            const float2 q = px.w + px.C * offset;
            // The centre sample of every pass sits on w itself.
            const Surface s = k == 0 ? px.centre : glassSurface(q, optics);
            const float e = smoothstep((s.edge + px.D) / (2.0f * px.D)) * weight;
            sums.coverage += e;
            if (e > 0.0f && result) {
                const SampleColour z = sampleColour(source, layout, optics, pyramid, px, q, s, offset);
                sums.colour += (z.colour - px.l) * e;
                if (i == 0) probe.add(luma(z.colour), z.slope);
            }
        }
        if (i == 0 && px.n != 1 && result && probe.seamVisible()) sums.passes = optics.seamHigh ? 4 : 2;
    }
    return sums;
}

} // namespace vitrel
