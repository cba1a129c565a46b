// The thin glass seen through a finite aperture: every pupil sample and every
// spectral band is traced, with aberrations, haze, internal and Fresnel
// reflection and the coating (Coating.h).
#pragma once

#include "optics/Optics.h"
#include "render/Coating.h"

namespace vitrel {

// p: pixel position; w: glass-local position; l: working colour
// (premultiplied); c: clear-subject weight; D: edge half-width; C: pupil
// radius (both glass units). Returns the premultiplied colour, or (v, v, v, 1)
// with the covered fraction v in the coverage view.
// FootprintFree = true when every pupil sample would follow the same ray
// (footprint-free pixel, no softness, no aberration): only the centre is
// traced and reused, with the same result the general variant gives.
template <bool FootprintFree>
float4 opticalGlass(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                    float2 p, float2 w, float2 pixelScale, float4 l, float c, float D, float C);

extern template float4 opticalGlass<true>(const float4*, const float4*, const Layout&, const Optics&, float2,
                                          float2, float2, float4, float, float, float);
extern template float4 opticalGlass<false>(const float4*, const float4*, const Layout&, const Optics&, float2,
                                           float2, float2, float4, float, float, float);

} // namespace vitrel
