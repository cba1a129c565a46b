// The thin-glass path of the pixel driver: sub-samples over the pixel, each
// refracted through the local facet slope and dispersed, with rotated passes
// added where a facet seam crosses the pixel.
#pragma once

#include "optics/Optics.h"
#include "optics/Shapes.h"

namespace vitrel {

// Where one pixel stands in the glass and what it is made of.
struct ThinPixel {
    float2 p;        // pixel position
    float2 w;        // glass-local position
    float4 l;        // working colour, premultiplied
    float c;         // clear-subject weight
    float D;         // edge half-width, glass units
    float C;         // pupil radius, glass units
    int n;           // sub-samples per pass
    Surface centre;  // glassSurface(w), already evaluated by the driver
};

struct ThinPassSums {
    float4 colour;  // sum of coverage * (sample colour - l)
    float coverage; // sum of coverage weights
    int passes;     // 1, 2 or 4
};

// Sub-samples per pass for the quality; a footprint-free pixel without
// softness needs only the centre.
int thinSampleCount(const Optics& optics, bool footprintFree);

ThinPassSums thinPasses(const float4* source, const Layout& layout, const Optics& optics, const float4* pyramid,
                        const ThinPixel& px);

} // namespace vitrel
