// Overlay interacts: one OverlayView per viewer, driven with the arguments a
// viewer sends for draw, pen, key and focus actions.
#include "Host.h"

#include "HostState.h"
#include "Schemas.h"

#include <cmath>

namespace vitrel::standalone {

namespace {

using Doubles = std::vector<double>;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;
using Pointers = std::vector<void*>;

bool succeeded(OfxStatus status) { return status == kOfxStatOK || status == kOfxStatReplyDefault; }

OfxPluginEntryPoint* overlayEntry(Effect& effect) {
  return reinterpret_cast<OfxPluginEntryPoint*>(effect.props.pointer(kOfxImageEffectPluginPropOverlayInteractV1));
}

OfxStatus callOverlay(Effect& effect, const char* action, Interact& interact, PropertySet* inArgs) {
  OfxPluginEntryPoint* entry = overlayEntry(effect);
  if (!entry) return kOfxStatErrUnsupported;
  return entry(action, interact.handle(), inArgs ? inArgs->handle() : nullptr, nullptr);
}

// The overlay interact is described once per host, before its first instance.
OfxStatus describeOverlay(HostState& host, Effect& effect) {
  if (host.overlayDescribed) return host.overlayDescribeStatus;
  host.overlayDescriptor = std::make_unique<Interact>();
  defineInteractDescriptor(host.overlayDescriptor->props);
  host.overlayDescribeStatus = callOverlay(effect, kOfxActionDescribe, *host.overlayDescriptor, nullptr);
  host.overlayDescribed = true;
  return host.overlayDescribeStatus;
}

}  // namespace

OverlayView::OverlayView(Host& host, Effect& effect) : host_(host), effect_(effect), interact_(std::make_unique<Interact>()) {
  interact_->effect = &effect;
  defineInteractInstance(interact_->props, effect.handle());
}

OverlayView::~OverlayView() = default;

OfxInteractHandle OverlayView::handle() const { return interact_->handle(); }
PropertySet& OverlayView::properties() { return interact_->props; }
int OverlayView::redrawRequests() const { return interact_->redraws; }
int OverlayView::swapRequests() const { return interact_->swaps; }

OfxStatus OverlayView::action(const char* name, PropertySet* inArgs) {
  if (OfxStatus status = host_.open()) return status;
  return callOverlay(effect_, name, *interact_, inArgs);
}

PropertySet OverlayView::commonArgs(double time) const {
  PropertySet args;
  args.define(kOfxPropEffectInstance, Pointers{effect_.handle()});
  args.define(kOfxInteractPropPixelScale, Doubles{viewer_.pixelScaleX, viewer_.pixelScaleY});
  args.define(kOfxInteractPropBackgroundColour,
              Doubles{viewer_.background[0], viewer_.background[1], viewer_.background[2]});
  args.define(kOfxPropTime, Doubles{time});
  args.define(kOfxImageEffectPropRenderScale, Doubles{viewer_.renderScaleX, viewer_.renderScaleY});
  if (viewer_.screenPixelRatio) args.define(kOfxInteractPropScreenPixelRatio, Doubles{*viewer_.screenPixelRatio});
  return args;
}

OfxStatus OverlayView::draw(double time) {
  PropertySet args = commonArgs(time);
  return action(kOfxInteractActionDraw, &args);
}

OfxStatus OverlayView::pen(const char* name, double x, double y, double time, double pressure) {
  PropertySet args = commonArgs(time);
  args.define(kOfxInteractPropPenPosition, Doubles{x, y});
  args.define(kOfxInteractPropPenViewportPosition,
              Ints{static_cast<int>(std::lround(x / viewer_.pixelScaleX)), static_cast<int>(std::lround(y / viewer_.pixelScaleY))});
  args.define(kOfxInteractPropPenPressure, Doubles{pressure});
  return action(name, &args);
}

OfxStatus OverlayView::penDown(double x, double y, double time, double pressure) {
  return pen(kOfxInteractActionPenDown, x, y, time, pressure);
}
OfxStatus OverlayView::penMotion(double x, double y, double time, double pressure) {
  return pen(kOfxInteractActionPenMotion, x, y, time, pressure);
}
OfxStatus OverlayView::penUp(double x, double y, double time, double pressure) {
  return pen(kOfxInteractActionPenUp, x, y, time, pressure);
}

OfxStatus OverlayView::key(const char* name, int keySym, const std::string& keyString, double time) {
  PropertySet args;
  args.define(kOfxPropEffectInstance, Pointers{effect_.handle()});
  args.define(kOfxPropKeySym, Ints{keySym});
  args.define(kOfxPropKeyString, Strings{keyString});
  args.define(kOfxPropTime, Doubles{time});
  args.define(kOfxImageEffectPropRenderScale, Doubles{viewer_.renderScaleX, viewer_.renderScaleY});
  return action(name, &args);
}

OfxStatus OverlayView::keyDown(int keySym, const std::string& keyString, double time) {
  return key(kOfxInteractActionKeyDown, keySym, keyString, time);
}
OfxStatus OverlayView::keyUp(int keySym, const std::string& keyString, double time) {
  return key(kOfxInteractActionKeyUp, keySym, keyString, time);
}
OfxStatus OverlayView::keyRepeat(int keySym, const std::string& keyString, double time) {
  return key(kOfxInteractActionKeyRepeat, keySym, keyString, time);
}

OfxStatus OverlayView::gainFocus(double time) {
  PropertySet args = commonArgs(time);
  return action(kOfxInteractActionGainFocus, &args);
}

OfxStatus OverlayView::loseFocus(double time) {
  PropertySet args = commonArgs(time);
  return action(kOfxInteractActionLoseFocus, &args);
}

OverlayView* EffectInstance::openOverlay(OfxStatus* status) {
  auto report = [&](OfxStatus s) {
    if (status) *status = s;
  };
  if (OfxStatus opened = host_.open()) {
    report(opened);
    return nullptr;
  }
  if (!overlayEntry(*effect_)) {
    report(kOfxStatErrUnsupported);
    return nullptr;
  }
  OfxStatus described = describeOverlay(host_.state(), *effect_);
  if (!succeeded(described)) {
    report(described);
    return nullptr;
  }
  auto view = std::unique_ptr<OverlayView>(new OverlayView(host_, *effect_));
  OfxStatus created = callOverlay(*effect_, kOfxActionCreateInstance, *view->interact_, nullptr);
  report(created);
  if (!succeeded(created)) return nullptr;
  overlays_.push_back(std::move(view));
  return overlays_.back().get();
}

OverlayView* EffectInstance::openBareInteract() {
  auto view = std::unique_ptr<OverlayView>(new OverlayView(host_, *effect_));
  view->bare_ = true;
  overlays_.push_back(std::move(view));
  return overlays_.back().get();
}

OfxStatus EffectInstance::closeOverlay(OverlayView* overlay) {
  for (auto it = overlays_.begin(); it != overlays_.end(); ++it) {
    if (it->get() != overlay) continue;
    OfxStatus status = overlay->bare_ ? kOfxStatOK : overlay->action(kOfxActionDestroyInstance, nullptr);
    overlays_.erase(it);
    return status;
  }
  return kOfxStatErrBadHandle;
}

}  // namespace vitrel::standalone
