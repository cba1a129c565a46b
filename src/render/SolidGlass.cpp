#include "render/SolidGlass.h"

namespace vitrel {

float4 solidPixel(const float4* source, const float4* pyramid, const Layout& layout,
                  const Optics& optics, float2 p, float2 w, float2 pixelScale, float4 l,
                  float4 h, float c) {
    (void)source; (void)pyramid; (void)layout; (void)p; (void)w; (void)pixelScale; (void)l; (void)c;
    if (optics.view == 1) return {0.0f, 0.0f, 0.0f, 1.0f};
    return h;
}

} // namespace vitrel
