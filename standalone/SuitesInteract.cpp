// The interact suite: redraw and swap requests are counted per interact and
// per effect instance.
#include "HostState.h"
#include "Suites.h"

namespace vitrel::standalone {

namespace {

template <typename Call>
OfxStatus onInteract(const char* member, OfxInteractHandle handle, Call&& call) {
  if (OfxStatus injected = useCall(member)) return injected;
  Interact* interact = Interact::from(handle);
  return interact ? call(*interact) : kOfxStatErrBadHandle;
}

OfxStatus interactSwapBuffers(OfxInteractHandle handle) {
  return onInteract("interactSwapBuffers", handle, [](Interact& interact) {
    ++interact.swaps;
    return kOfxStatOK;
  });
}

OfxStatus interactRedraw(OfxInteractHandle handle) {
  return onInteract("interactRedraw", handle, [](Interact& interact) {
    ++interact.redraws;
    if (interact.effect) ++interact.effect->redraws;
    return kOfxStatOK;
  });
}

OfxStatus interactGetPropertySet(OfxInteractHandle handle, OfxPropertySetHandle* props) {
  return onInteract("interactGetPropertySet", handle, [&](Interact& interact) {
    if (!props) return kOfxStatErrBadHandle;
    *props = interact.props.handle();
    return kOfxStatOK;
  });
}

const OfxInteractSuiteV1 suite = {interactSwapBuffers, interactRedraw, interactGetPropertySet};

}  // namespace

const OfxInteractSuiteV1* interactSuite() { return &suite; }

}  // namespace vitrel::standalone
