#include "render/Plates.h"

namespace vitrel {

float4 plateSample(const float4*, const float4*, const Layout&, const Optics&, float2, float, const SpectralBand&,
                   float2, float2, float) {
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

} // namespace vitrel
