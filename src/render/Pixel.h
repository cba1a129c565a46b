// The pixel driver: one output pixel from the source, the render's records
// and the source pyramid. Decides whether the glass touches the pixel,
// protects the clear subject, hands solids and the optical model over to
// their paths and otherwise runs the thin-glass path.
#pragma once

#include "optics/Optics.h"

namespace vitrel {

// Output colour of pixel (x, y), in the output image's alpha convention.
float4 pixel(const float4* source, const Layout& layout, const Optics& optics, int x, int y,
             const float4* pyramid);

// Dispersed source colour seen at base + deviation (pixels), spread along
// chroma (pixels) at a blur level. Premultiplied.
float4 refracted(const float4* source, const Layout& layout, const Optics& optics, float2 base,
                 float2 deviation, float2 chroma, const float4* pyramid, float level);

// The one rule by which the renderer reads the source at a fractional blur
// level: trilinear below `detail`, cubic B-spline levels above it, blended
// in between.
float4 blurredSample(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                     float2 position, float level, float detail);

} // namespace vitrel
