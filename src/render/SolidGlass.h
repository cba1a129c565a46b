// The solid glass path: one pixel of a block of glass with real thickness
// standing in front of the background, seen through the pupil samples and
// traced per spectral band.
#pragma once

#include "optics/Optics.h"

namespace vitrel {

// p: pixel position; w: glass-local position; l: working colour
// (premultiplied); h: pass-through colour (output alpha convention);
// c: clear subject weight. Returns the output colour in the output's alpha
// convention.
float4 solidPixel(const float4* source, const float4* pyramid, const Layout& layout,
                  const Optics& optics, float2 p, float2 w, float2 pixelScale, float4 l,
                  float4 h, float c);

} // namespace vitrel
