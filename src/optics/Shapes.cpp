#include "optics/Shapes.h"

#include "optics/ShapesCatalog.h"

namespace vitrel {
namespace {

Surface bareSurface(float2 p, int optic, int cutSides) {
    switch (optic) {
    case kOpticEdgeWedge: return edgeWedge(p);
    case kOpticTriplet: return triplet(p);
    case kOpticFlutedGlass: return flutedGlass(p);
    case kOpticSplitDiopter: return splitDiopter(p);
    case kOpticCutHalo: return cutHalo(p);
    case kOpticFullAperture: return fullAperture(p);
    case kOpticCrystalSnowflake: return crystalSnowflake(p);
    case kOpticFernSnowflake: return fernStar(p);
    case kOpticKaleidoscope: return kaleidoscope(p, cutSides);
    case kOpticRepeater: return repeater(p, cutSides);
    case kOpticStarOfBethlehem: return starOfBethlehem(p, cutSides);
    default: return twinPrism(p); // also the solids, which are traced elsewhere
    }
}

} // namespace

Surface surface(float2 p, int optic, int cutSides) {
    Surface s = bareSurface(p, optic, cutSides);
    s.slope = limitSlope(s.slope);
    return s;
}

} // namespace vitrel
