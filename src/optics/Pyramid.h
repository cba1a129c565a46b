// The filtered source pyramid: half-resolution levels of the frame built once
// per render, and the boundary-handled reads the renderer blurs through.
// Level 0 is the source itself; level k >= 1 is stored entry k - 1 of
// Optics::levels. All values are premultiplied RGBA.
#pragma once

#include <vector>

#include "optics/Optics.h"

namespace vitrel {

// Decides how many levels the render can need and lays them out. Throws
// std::length_error("Source exceeds the optical filter buffer limit") before
// anything is allocated when the texels would not fit a signed 32-bit index.
void configurePyramid(Optics& optics, const Layout& layout);

// Fills every stored level with the separable (1, 3, 3, 1)/8 kernel applied
// to the level below. Returns optics.pyramidTexels texels.
std::vector<float4> buildPyramid(const float4* source, const Layout& layout, const Optics& optics);

// One texel of a level at integer texel coordinates, boundary-handled.
float4 mipTexel(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                int level, int x, int y);

// Bilinear full-resolution read at a pixel position, boundary-handled.
float4 sample(const float4* source, const Layout& layout, const Optics& optics, float2 position);

// Read at a continuous blur level: trilinear between the two nearest levels.
float4 filtered(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                float2 position, float level);

// Cubic B-spline filtered read of one level.
float4 scatterLevel(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                    int level, float2 position);

} // namespace vitrel
