// Coating constants of the `coating` choice, written into the record before
// the optical path turns them into reflectance.
#pragma once

#include "optics/Optics.h"

namespace vitrel {

constexpr int kCoatingNone = 0;
constexpr int kCoatingKindNone = 0;
constexpr int kCoatingKindFilm = 1;
constexpr int kCoatingKindMultiLayer = 2;
constexpr int kCoatingKindMirror = 3;
constexpr int kCoatingKindRisingEdge = 4;
constexpr int kCoatingKindFallingEdge = 5;
constexpr int kCoatingKindNotch = 6;

// True for the choices 1..7; anything else is uncoated.
bool isCoated(int coating);

// `coatingTone` as the coatings use it: 1 when not finite, then 0.5..2.
float clampedCoatingTone(float tone);

// Writes coatingKind, filmIndex, filmThickness, coatingEdge,
// coatingEdgeWidth, coatingFloor, coatingPeak and coatingIndex.
void prepareCoating(Optics& optics);

} // namespace vitrel
