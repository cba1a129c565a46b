#include "render/Pixel.h"

#include <algorithm>
#include <cmath>

#include "optics/Pyramid.h"
#include "render/PixelDispersion.h"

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

float4 pixel(const float4* source, const Layout& layout, const Optics& optics, int x, int y,
             const float4* pyramid) {
    (void)pyramid;
    if (x < layout.frameX || x >= layout.frameX + layout.frameWidth || y < layout.frameY ||
        y >= layout.frameY + layout.frameHeight) {
        return {0, 0, 0, 0};
    }
    float4 s{0, 0, 0, 0};
    if (x >= layout.sourceX && x < layout.sourceX + layout.sourceWidth && y >= layout.sourceY &&
        y < layout.sourceY + layout.sourceHeight) {
        s = source[(x - layout.sourceX) + static_cast<std::ptrdiff_t>(y - layout.sourceY) * layout.sourceStride];
    }
    (void)optics;
    return s;
}

} // namespace vitrel
