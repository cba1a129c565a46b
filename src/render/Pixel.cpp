#include "render/Pixel.h"

#include <algorithm>
#include <cmath>

#include "optics/Pyramid.h"
#include "optics/Shapes.h"
#include "render/OpticalGlass.h"
#include "render/PixelDispersion.h"
#include "render/PixelThinPath.h"
#include "render/SolidGlass.h"

namespace vitrel {

float4 blurredSample(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                     float2 position, float level, float detail) {
    if (detail < 0.55f || !(level <= detail + 0.001f)) {
        return filtered(source, pyramid, layout, optics, position, level);
    }
    const float L = std::max(std::min(static_cast<float>(optics.levelCount), level), 0.0f);
    const int l0 = static_cast<int>(std::floor(L));
    float4 levelled = scatterLevel(source, pyramid, layout, optics, l0, position);
    if (l0 != optics.levelCount) {
        const float4 above = scatterLevel(source, pyramid, layout, optics, l0 + 1, position);
        levelled += (above - levelled) * (L - static_cast<float>(l0));
    }
    if (detail < 1.55f) {
        const float4 plain = filtered(source, pyramid, layout, optics, position, level);
        return plain + (levelled - plain) * smoothstep((detail - 0.55f) / (1.55f - 0.55f));
    }
    return levelled;
}

float4 refracted(const float4* source, const Layout& layout, const Optics& optics, float2 base, float2 deviation,
                 float2 chroma, const float4* pyramid, float level) {
    auto read = [&](float2 position) {
        return blurredSample(source, pyramid, layout, optics, position, level, level);
    };
    return disperse(optics, base + deviation, chroma, read);
}

namespace {

float4 premultiplied(float4 c) { return {c.x * c.w, c.y * c.w, c.z * c.w, c.w}; }

// Premultiplied colour to straight alpha; colour of a transparent pixel is 0.
float4 straight(float4 c) {
    if (c.w <= 1e-8f) return {0, 0, 0, c.w};
    return {c.x / c.w, c.y / c.w, c.z / c.w, c.w};
}

float4 inOutputConvention(float4 premul, const Optics& optics) {
    return optics.outputUnpremultiplied ? straight(premul) : premul;
}

// The source pixel s in the output's alpha convention, given its
// premultiplied form l.
float4 passThrough(float4 s, float4 l, const Optics& optics) {
    if (optics.sourceUnpremultiplied == optics.outputUnpremultiplied) return s;
    if (optics.sourceUnpremultiplied) return l;
    return straight(l);
}

// Weight of the clear subject oval at p: 1 inside (times protect), fading
// to 0 over the outer 30% of the radius.
float clearSubject(const Optics& optics, float2 p) {
    if (!(optics.radius > 0.0f)) return 0.0f;
    const float2 v = (p - optics.keepCenter) * optics.pixelScale;
    const float vx = v.x / optics.aspect;
    const float d = std::sqrt(vx * vx + v.y * v.y);
    const float inner = 0.7f * optics.radius;
    return (1.0f - smoothstep((d - inner) / (optics.radius - inner))) * optics.protect;
}

float2 glassLocal(const Optics& optics, float2 p) {
    const float2 v = (p - optics.glassCenter) * optics.pixelScale;
    const float c = optics.rotation.x, s = optics.rotation.y;
    return float2{c * v.x + s * v.y, c * v.y - s * v.x} / optics.size;
}

bool isAberrationFree(const Optics& optics) {
    return optics.coma == 0.0f && optics.astigmatism == 0.0f && optics.spherical == 0.0f &&
           optics.curvature == 0.0f && optics.axial == 0.0f;
}

} // namespace

float4 pixel(const float4* source, const Layout& layout, const Optics& optics, int x, int y,
             const float4* pyramid) {
    if (x < layout.frameX || x >= layout.frameX + layout.frameWidth || y < layout.frameY ||
        y >= layout.frameY + layout.frameHeight) {
        return {0, 0, 0, 0};
    }
    float4 s{0, 0, 0, 0};
    if (x >= layout.sourceX && x < layout.sourceX + layout.sourceWidth && y >= layout.sourceY &&
        y < layout.sourceY + layout.sourceHeight) {
        s = source[(x - layout.sourceX) + static_cast<std::ptrdiff_t>(y - layout.sourceY) * layout.sourceStride];
    }
    const float4 l = optics.sourceUnpremultiplied ? premultiplied(s) : s;
    const float4 h = passThrough(s, l, optics);

    const bool coverageView = optics.view == 1;
    const bool solid = isSolidOptic(optics.optic);
    if (!coverageView) {
        if (optics.mix <= 0.0f) return h;
        if (!solid && optics.bend <= 0.0f && optics.glassActive == 0) return h;
    }
    const float4 black{0, 0, 0, 1};
    const float2 p{static_cast<float>(x), static_cast<float>(y)};
    const float c = clearSubject(optics, p);
    if (c >= 1.0f) return coverageView ? black : h;

    const float2 w = glassLocal(optics, p);
    if (solid) return solidPixel(source, pyramid, layout, optics, p, w, optics.pixelScale, l, h, c);

    const float m = std::max(optics.pixelScale.x, optics.pixelScale.y) / optics.size;
    const float jitter = 0.043f * optics.softness;
    const float rimWidth = std::max(0.13f * optics.softness + 0.004f, m);
    const float D = std::sqrt(optics.rimSoftness * optics.rimSoftness + rimWidth * rimWidth);
    const bool fullAperture = optics.optic == kOpticFullAperture;
    const float C = fullAperture ? jitter : std::sqrt(0.25f * m * m + jitter * jitter);
    const bool footprintFree = fullAperture || 0.5f * m == 0.0f;

    const Surface centre = glassSurface(w, optics);
    if (centre.edge < -D - 2.0f * C) return coverageView ? black : h;

    float4 o{0, 0, 0, 0};
    if (optics.opticalWeight > 0.0f) {
        if (footprintFree && optics.softness == 0.0f && isAberrationFree(optics)) {
            o = opticalGlass<true>(source, pyramid, layout, optics, p, w, optics.pixelScale, l, c, D, C);
        } else {
            o = opticalGlass<false>(source, pyramid, layout, optics, p, w, optics.pixelScale, l, c, D, C);
        }
        if (optics.opticalWeight >= 1.0f) return coverageView ? o : inOutputConvention(o, optics);
    }

    const ThinPixel px{p, w, l, c, D, C, thinSampleCount(optics, footprintFree), centre};
    const ThinPassSums sums = thinPasses(source, layout, optics, pyramid, px);
    const float samples = static_cast<float>(sums.passes * px.n);
    if (coverageView) {
        const float v = sums.coverage / samples;
        const float4 covered{v, v, v, 1.0f};
        return covered + (o - covered) * optics.opticalWeight;
    }
    if (sums.coverage <= 0.0f && optics.opticalWeight == 0.0f) return h;
    float4 r = l + float4{sums.colour.x / samples, sums.colour.y / samples, sums.colour.z / samples,
                                sums.colour.w / samples};
    if (optics.opticalWeight > 0.0f) r += (o - r) * optics.opticalWeight;
    return inOutputConvention(r, optics);
}

} // namespace vitrel
