#include "overlay/HudCache.h"

#include <chrono>
#include <cmath>

namespace vitrel::host {

void publishHud(Instance& instance, const hud::Values& values) {
  std::lock_guard<std::mutex> lock(instance.hudLock);
  instance.hud = values;
  if (!values.animated) {
    instance.hudByTime.clear();
    return;
  }
  // A NaN time has no place in the map's order: stored, it would overwrite
  // another time's entry. Such values are only the latest.
  if (std::isnan(values.time)) return;
  instance.hudByTime[values.time] = values;
  while (instance.hudByTime.size() > kHudTimesKept) instance.hudByTime.erase(instance.hudByTime.begin());
}

hud::Values shownHud(Instance& instance, double t, bool& stale) {
  std::lock_guard<std::mutex> lock(instance.hudLock);
  auto found = !std::isnan(t) ? instance.hudByTime.find(t) : instance.hudByTime.end();
  if (found != instance.hudByTime.end()) {
    stale = false;
    return found->second;
  }
  stale = instance.hud.animated && instance.hud.time != t;
  return instance.hud;
}

}  // namespace vitrel::host

namespace vitrel::hud {

double seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace vitrel::hud
