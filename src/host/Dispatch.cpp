#include "host/Dispatch.h"

#include <cstring>

#include "Ofx.h"
#include "host/Describe.h"
#include "host/Instance.h"
#include "host/Knobs.h"
#include "host/Render.h"
#include "host/Status.h"
#include "host/Suites.h"

namespace vitrel::host {

namespace {

OfxImageEffectHandle effectOf(const void* handle) {
  return static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
}

// The effect's output changes from frame to frame whatever its parameters,
// so hosts must not reuse a frame for the next one. Depth, components, pixel
// aspect and premultiplication stay the host's choice.
OfxStatus clipPreferences(OfxImageEffectHandle, OfxPropertySetHandle, OfxPropertySetHandle outArgs) {
  props->propSetInt(outArgs, kOfxImageEffectFrameVarying, 0, 1);
  return kOfxStatOK;
}

// Refraction can pull any part of the source into any output pixel, so the
// whole source is needed whatever region the host asks for.
OfxStatus regionsOfInterest(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs,
                            OfxPropertySetHandle outArgs) {
  const OfxRectD source = sourceRegion(instance(effect), timeOf(inArgs));
  const double rect[4] = {source.x1, source.y1, source.x2, source.y2};
  check(props->propSetDoubleN(outArgs, kOfxImageClipPropRoI_Source, 4, rect));
  return kOfxStatOK;
}

constexpr int kFullAperture = 6;

bool isSolidOptic(int optic) { return optic >= 7 && optic <= 9; }

// True when the settings at t leave every pixel as the source shows it. The
// tests follow the renderer's own pass-through rules, cheapest reads first.
bool passesSourceThrough(const Instance& in, double t) {
  if (choiceAt(in.view, t) != 0) return false;  // the coverage view always draws
  if (!(valueAt(in, kMix, t) > 0)) return true;
  const int optic = choiceAt(in.optic, t);
  if (optic != kFullAperture && (valueAt(in, kEdgeCA, t) != 0 || valueAt(in, kEdgeBlur, t) > 0)) return false;
  if (isSolidOptic(optic)) return false;
  if (valueAt(in, kBend, t) > 0) return false;
  if (choiceAt(in.coating, t) != 0) return false;
  if (choiceAt(in.assembly, t) != 0 && valueAt(in, kAssemblyPower, t) > 0) return false;
  for (int k : {kComa, kAstigmatism, kSpherical, kCurvature, kAxial, kRipple, kBevel, kHaze})
    if (valueAt(in, k, t) != 0) return false;
  return true;
}

OfxStatus isIdentity(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs) {
  const double t = timeOf(inArgs);
  if (!passesSourceThrough(instance(effect), t)) return kOfxStatReplyDefault;
  setS(outArgs, kOfxPropName, kOfxImageEffectSimpleSourceClipName, 0);
  setD(outArgs, kOfxPropTime, t);
  return kOfxStatOK;
}

using Handler = OfxStatus (*)(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs,
                              OfxPropertySetHandle outArgs);

struct Route {
  const char* action;
  Handler handler;
};

// Every action after load, in comparison order.
const Route routes[] = {
    {kOfxActionDescribe,
     [](OfxImageEffectHandle effect, OfxPropertySetHandle, OfxPropertySetHandle) {
       describe(effect);
       return kOfxStatOK;
     }},
    {kOfxImageEffectActionDescribeInContext,
     [](OfxImageEffectHandle effect, OfxPropertySetHandle, OfxPropertySetHandle) {
       describeContext(effect);
       return kOfxStatOK;
     }},
    {kOfxActionCreateInstance,
     [](OfxImageEffectHandle effect, OfxPropertySetHandle, OfxPropertySetHandle) {
       createInstance(effect);
       return kOfxStatOK;
     }},
    {kOfxActionInstanceChanged, [](OfxImageEffectHandle effect, OfxPropertySetHandle inArgs,
                                   OfxPropertySetHandle) { return instanceChanged(effect, inArgs); }},
    {kOfxActionDestroyInstance,
     [](OfxImageEffectHandle effect, OfxPropertySetHandle, OfxPropertySetHandle) {
       destroyInstance(effect);
       return kOfxStatOK;
     }},
    {kOfxImageEffectActionRender,
     [](OfxImageEffectHandle effect, OfxPropertySetHandle inArgs, OfxPropertySetHandle) {
       render(effect, inArgs);
       return kOfxStatOK;
     }},
    {kOfxImageEffectActionGetRegionsOfInterest, regionsOfInterest},
    {kOfxImageEffectActionGetClipPreferences, clipPreferences},
    {kOfxImageEffectActionIsIdentity, isIdentity},
};

}  // namespace

OfxStatus dispatch(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                   OfxPropertySetHandle outArgs) {
  if (!action) return kOfxStatReplyDefault;
  if (std::strcmp(action, kOfxActionLoad) == 0) return load();
  for (const Route& route : routes) {
    if (std::strcmp(action, route.action) != 0) continue;
    // A host that goes on after a failed load must not make the module
    // call through a suite it never got.
    if (!fx || !props || !params) return kOfxStatErrMissingHostFeature;
    return route.handler(effectOf(handle), inArgs, outArgs);
  }
  return kOfxStatReplyDefault;
}

}  // namespace vitrel::host
