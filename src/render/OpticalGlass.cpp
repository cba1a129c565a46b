#include "render/OpticalGlass.h"

namespace vitrel {

template <bool FootprintFree>
float4 opticalGlass(const float4*, const float4*, const Layout&, const Optics&, float2, float2, float2, float4 l,
                    float, float, float) {
    return l;
}

template float4 opticalGlass<true>(const float4*, const float4*, const Layout&, const Optics&, float2, float2, float2,
                                   float4, float, float, float);
template float4 opticalGlass<false>(const float4*, const float4*, const Layout&, const Optics&, float2, float2,
                                    float2, float4, float, float, float);

float coatingOwn(const Optics&, float, float, float) { return 0.0f; }

} // namespace vitrel
