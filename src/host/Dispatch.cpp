#include "host/Dispatch.h"

#include <cstring>

#include "Ofx.h"
#include "host/Describe.h"
#include "host/Instance.h"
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
OfxStatus clipPreferences(OfxPropertySetHandle outArgs) {
  props->propSetInt(outArgs, kOfxImageEffectFrameVarying, 0, 1);
  return kOfxStatOK;
}

}  // namespace

OfxStatus dispatch(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                   OfxPropertySetHandle outArgs) {
  (void)inArgs;
  if (!action) return kOfxStatReplyDefault;
  auto is = [action](const char* name) { return std::strcmp(action, name) == 0; };
  if (is(kOfxActionLoad)) return load();
  if (is(kOfxActionDescribe)) {
    describe(effectOf(handle));
    return kOfxStatOK;
  }
  if (is(kOfxImageEffectActionDescribeInContext)) {
    describeContext(effectOf(handle));
    return kOfxStatOK;
  }
  if (is(kOfxActionCreateInstance)) {
    createInstance(effectOf(handle));
    return kOfxStatOK;
  }
  if (is(kOfxActionInstanceChanged)) return instanceChanged(effectOf(handle), inArgs);
  if (is(kOfxActionDestroyInstance)) {
    destroyInstance(effectOf(handle));
    return kOfxStatOK;
  }
  if (is(kOfxImageEffectActionRender)) {
    render(effectOf(handle), inArgs);
    return kOfxStatOK;
  }
  if (is(kOfxImageEffectActionGetClipPreferences)) return clipPreferences(outArgs);
  return kOfxStatReplyDefault;
}

}  // namespace vitrel::host
