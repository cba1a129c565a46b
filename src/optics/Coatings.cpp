#include "optics/Coatings.h"

#include <cmath>

#include "optics/Vec.h"

namespace vitrel {
namespace {

void resetCoating(Optics& o) {
    o.coatingKind = kCoatingKindNone;
    o.filmIndex = 1.38f; // MgF2
    o.filmThickness = 0.0f;
    o.coatingEdge = 0.55f;
    o.coatingEdgeWidth = 0.05f;
    o.coatingFloor = 0.0f;
    o.coatingPeak = 0.0f;
    o.coatingIndex = 1.6f;
}

void setDichroic(Optics& o, int kind, float edge, float width, float peak) {
    o.coatingKind = kind;
    o.coatingEdge = edge;
    o.coatingEdgeWidth = width;
    o.coatingFloor = 0.05f;
    o.coatingPeak = peak;
    o.coatingIndex = 1.8f;
}

} // namespace

bool isCoated(int coating) { return coating >= 1 && coating <= 7; }

float clampedCoatingTone(float tone) {
    if (!std::isfinite(tone)) tone = 1.0f;
    return clampf(tone, 0.5f, 2.0f);
}

void prepareCoating(Optics& o) {
    resetCoating(o);
    const float t = clampedCoatingTone(o.coatingTone);
    switch (o.coating) {
    case 1: // anti-reflection: a quarter wave of MgF2 near 550 nm
        o.coatingKind = kCoatingKindFilm;
        o.filmThickness = 0.0996f * t;
        break;
    case 2: // multi-coated
        o.coatingKind = kCoatingKindMultiLayer;
        o.coatingEdge = 0.525f * t;
        o.coatingFloor = 0.002f;
        o.coatingPeak = 0.007f;
        break;
    case 3: // iridescent: thick high-index film
        o.coatingKind = kCoatingKindFilm;
        o.filmIndex = 2.25f;
        o.filmThickness = 0.34f * t;
        break;
    case 4: // half-silvered mirror
        o.coatingKind = kCoatingKindMirror;
        o.coatingPeak = clampf(0.4f * t, 0.05f, 0.85f);
        break;
    case 5: setDichroic(o, kCoatingKindRisingEdge, 0.575f * t, 0.018f, 0.7f); break;  // gold
    case 6: setDichroic(o, kCoatingKindFallingEdge, 0.495f * t, 0.018f, 0.7f); break; // blue
    case 7: setDichroic(o, kCoatingKindNotch, 0.535f * t, 0.045f, 0.65f); break;      // magenta
    default: break;
    }
}

} // namespace vitrel
