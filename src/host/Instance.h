// One effect instance: the handles of both clips and of every parameter,
// fetched once at creation so nothing looks a parameter up by name later,
// and the little state that renders and the viewer HUD share.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "Ofx.h"
#include "host/Knobs.h"
#include "hud/Values.h"

namespace vitrel::host {

struct Instance {
  OfxImageClipHandle sourceClip = nullptr;
  OfxImageClipHandle outputClip = nullptr;
  OfxParamHandle knobs[kKnobCount] = {};  // in knob-table order
  OfxParamHandle glassCenter = nullptr;
  OfxParamHandle keepCenter = nullptr;
  OfxParamHandle optic = nullptr;
  OfxParamHandle boundary = nullptr;
  OfxParamHandle quality = nullptr;
  OfxParamHandle view = nullptr;
  OfxParamHandle stock = nullptr;
  OfxParamHandle recipe = nullptr;
  OfxParamHandle assembly = nullptr;
  OfxParamHandle shot = nullptr;
  OfxParamHandle coating = nullptr;
  OfxParamHandle hudMode = nullptr;
  OfxParamHandle seamDetail = nullptr;
  OfxParamSetHandle paramSet = nullptr;  // for edit brackets around multi-parameter writes
  OfxParamHandle cutSides = nullptr;

  // Guards hud, hudByTime and interacts. Never held across a host call.
  std::mutex hudLock;
  hud::Values hud;                           // most recently published
  std::map<double, hud::Values> hudByTime;   // per-time values of an animated glass
  std::vector<OfxInteractHandle> interacts;  // open overlay interacts

  // HUD clock time of the last on-image gesture write; 0 means none.
  // Renders read it without the lock to draft while the user drags.
  std::atomic<double> lastGesture{0.0};

  OfxParamHandle hudRefresh = nullptr;
};

// At most this many per-time HUD records are kept.
constexpr std::size_t kHudTimesKept = 96;

// "OfxActionCreateInstance": fetches every handle and stores the instance as
// the effect's instance data. Any failed host call throws its status and
// leaves no instance behind.
void createInstance(OfxImageEffectHandle effect);

// "OfxActionDestroyInstance": clears the instance data, then frees it.
void destroyInstance(OfxImageEffectHandle effect);

// Knob k at time t: a non-finite value reads as the default, then the value
// is clamped to the knob's range and rounded to a float. A failed read
// throws Status.
float valueAt(const Instance& instance, int k, double t);

// The same rule applied to a value already read (exposed for the HUD and tests).
float knobValue(int k, double value);

// An integer or choice parameter at time t, unclamped.
int choiceAt(OfxParamHandle param, double t);

// The source clip's region of definition at t.
OfxRectD sourceRegion(const Instance& instance, double t);

// "OfxActionInstanceChanged": runs the push buttons, then refreshes the HUD
// and asks every open overlay to redraw. Returns 0 for a push button, 14
// for any other parameter.
OfxStatus instanceChanged(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs);

// Reads and publishes the HUD values for t. Never throws: a HUD that cannot
// be read keeps its previous values.
void refreshHud(Instance& instance, double t) noexcept;

// Asks every open overlay interact to redraw, without holding hudLock
// during the host calls.
void redrawOverlays(Instance& instance) noexcept;

}  // namespace vitrel::host
