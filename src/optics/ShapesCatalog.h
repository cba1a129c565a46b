// The individual thin shapes behind `surface`, each before the common slope
// limit. Internal to the shapes; callers use Shapes.h.
#pragma once

#include "optics/Shapes.h"

namespace vitrel {

// Facets of "Kaleidoscope", "Repeater" and "Star of Bethlehem": 3..10.
inline int facetCount(int cutSides) {
    const int n = cutSides < 4 ? 3 : cutSides;
    return n < 10 ? n : 10;
}

// Scales a slope longer than kSlopeLimit back to that length.
inline float2 limitSlope(float2 slope) {
    const float len = length(slope);
    return len > kSlopeLimit ? slope * (kSlopeLimit / len) : slope;
}

Surface edgeWedge(float2 p);
Surface triplet(float2 p);
Surface flutedGlass(float2 p);
Surface splitDiopter(float2 p);
Surface cutHalo(float2 p);
Surface twinPrism(float2 p);
Surface fullAperture(float2 p);
Surface crystalSnowflake(float2 p);
Surface kaleidoscope(float2 p, int cutSides);
Surface repeater(float2 p, int cutSides);
Surface starOfBethlehem(float2 p, int cutSides);

} // namespace vitrel
