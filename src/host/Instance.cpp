#include "host/Instance.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "host/HudPublish.h"
#include "host/Status.h"
#include "host/Suites.h"
#include "overlay/HudCache.h"
#include "presets/ApplyPresets.h"

namespace vitrel::host {

namespace {

OfxParamHandle paramHandle(OfxParamSetHandle set, const char* name) {
  OfxParamHandle handle = nullptr;
  check(params->paramGetHandle(set, name, &handle, nullptr));
  return handle;
}

OfxImageClipHandle clipHandle(OfxImageEffectHandle effect, const char* name) {
  OfxImageClipHandle clip = nullptr;
  check(fx->clipGetHandle(effect, name, &clip, nullptr));
  return clip;
}

std::string changedName(OfxPropertySetHandle inArgs) {
  char* name = nullptr;
  if (props->propGetString(inArgs, kOfxPropName, 0, &name) != kOfxStatOK || !name) return {};
  return name;
}

}  // namespace

void createInstance(OfxImageEffectHandle effect) {
  // Owned here until the host holds it, so a failed fetch frees it.
  auto made = std::make_unique<Instance>();
  Instance& in = *made;
  in.sourceClip = clipHandle(effect, kOfxImageEffectSimpleSourceClipName);
  in.outputClip = clipHandle(effect, kOfxImageEffectOutputClipName);
  OfxParamSetHandle set = nullptr;
  check(fx->getParamSet(effect, &set));
  for (int k = 0; k < kKnobCount; ++k) in.knobs[k] = paramHandle(set, knobs[k].name);
  in.optic = paramHandle(set, "optic");
  in.view = paramHandle(set, "view");
  in.quality = paramHandle(set, "quality");
  in.boundary = paramHandle(set, "boundary");
  in.assembly = paramHandle(set, "assembly");
  in.shot = paramHandle(set, "shot");
  in.cutSides = paramHandle(set, "cutSides");
  in.paramSet = set;
  in.stock = paramHandle(set, "stock");
  in.recipe = paramHandle(set, "recipe");
  in.coating = paramHandle(set, "coating");
  in.hudMode = paramHandle(set, "hudMode");
  in.hudRefresh = paramHandle(set, "hudRefresh");
  in.seamDetail = paramHandle(set, "seamDetail");
  in.glassCenter = paramHandle(set, "glassCenter");
  in.keepCenter = paramHandle(set, "keepCenter");
  check(props->propSetPointer(properties(effect), kOfxPropInstanceData, 0, made.get()));
  made.release();
}

void destroyInstance(OfxImageEffectHandle effect) {
  OfxPropertySetHandle set = properties(effect);
  void* data = nullptr;
  check(props->propGetPointer(set, kOfxPropInstanceData, 0, &data));
  check(props->propSetPointer(set, kOfxPropInstanceData, 0, nullptr));
  delete static_cast<Instance*>(data);
}

float knobValue(int k, double value) {
  const KnobRow& row = knobs[k];
  if (!std::isfinite(value)) value = row.defaultValue;
  if (value < row.minimum) value = row.minimum;
  else if (value > row.maximum) value = row.maximum;
  return static_cast<float>(value);
}

float valueAt(const Instance& instance, int k, double t) {
  double value = 0;
  check(params->paramGetValueAtTime(instance.knobs[k], t, &value));
  return knobValue(k, value);
}

int choiceAt(OfxParamHandle param, double t) {
  int value = 0;
  check(params->paramGetValueAtTime(param, t, &value));
  return value;
}

OfxRectD sourceRegion(const Instance& instance, double t) {
  OfxRectD region{};
  check(fx->clipGetRegionOfDefinition(instance.sourceClip, t, &region));
  return region;
}

OfxStatus instanceChanged(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs) {
  Instance& in = instance(effect);
  const double t = timeOf(inArgs);
  const std::string name = changedName(inArgs);
  OfxStatus result = kOfxStatReplyDefault;
  if (name == "applyRecipe") {
    applyRecipe(in, t);
    result = kOfxStatOK;
  } else if (name == "applyShot") {
    applyShot(in, t);
    result = kOfxStatOK;
  }
  refreshHud(in, t);
  redrawOverlays(in);
  return result;
}

void refreshHud(Instance& instance, double t) noexcept {
  try {
    const OfxRectD frame = sourceRegion(instance, t);
    publishHud(instance, readHud(instance, t, frame));
  } catch (...) {
    // The HUD keeps what it showed; a refresh is never worth failing an action.
  }
}

void redrawOverlays(Instance& instance) noexcept {
  std::vector<OfxInteractHandle> open;
  try {
    std::lock_guard<std::mutex> lock(instance.hudLock);
    open = instance.interacts;
  } catch (...) {
    return;
  }
  if (!interactSuite || !interactSuite->interactRedraw) return;
  for (OfxInteractHandle interact : open) interactSuite->interactRedraw(interact);
}

}  // namespace vitrel::host
