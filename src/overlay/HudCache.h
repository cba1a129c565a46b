// The HUD values published per instance: the latest record and, while the
// glass is animated, one record per time. Renders publish what they
// rendered, so a viewer that cannot read parameters shows the same.
#pragma once

#include "host/Instance.h"
#include "hud/Values.h"

namespace vitrel::host {

// Stores values as the latest and, when animated, under their time (at most
// 96 times, dropping the smallest); unanimated values clear the per-time
// cache since they hold at every time.
void publishHud(Instance& instance, const hud::Values& values);

// The published values for t; stale tells that they belong to another time
// of an animated glass.
hud::Values shownHud(Instance& instance, double t, bool& stale);

}  // namespace vitrel::host

namespace vitrel::hud {

// The HUD clock: steady, in seconds, arbitrary origin. Gesture times in
// Instance::lastGesture are taken on it.
double seconds();

}  // namespace vitrel::hud
