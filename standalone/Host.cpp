#include "Host.h"

#include "HostState.h"
#include "Loader.h"
#include "Schemas.h"
#include "Suites.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace vitrel::standalone {

namespace {

bool succeeded(OfxStatus status) { return status == kOfxStatOK || status == kOfxStatReplyDefault; }

// The host the plug-in last received through setHost. Every host that opens
// the (shared) module hands the plug-in its own OfxHost again before it
// calls, so the plug-in never holds a host that has gone.
std::atomic<HostState*> attached{nullptr};

void attach(HostState& s) {
  setActiveHost(&s);
  if (attached.exchange(&s) != &s && s.plugin->setHost) s.plugin->setHost(&s.ofxHost);
}

std::unique_ptr<Effect> newEffect(HostState& host) {
  auto effect = std::make_unique<Effect>();
  effect->host = &host;
  return effect;
}

}  // namespace

Host::Host(std::string bundlePath) : state_(std::make_unique<HostState>()) {
  state_->bundlePath = std::move(bundlePath);
  state_->ofxHost.host = state_->props.handle();
  state_->ofxHost.fetchSuite = fetchSuite;
}

Host::~Host() {
  while (!instances_.empty()) destroyInstance(instances_.back().get());
  if (state_->loaded) callAction(kOfxActionUnload, nullptr, nullptr, nullptr);
  {
    std::lock_guard<std::mutex> lock(state_->imagesMutex);
    state_->liveImages.clear();
  }
  closeModule(state_->module);
  HostState* self = state_.get();
  attached.compare_exchange_strong(self, nullptr);
  if (activeHost() == state_.get()) setActiveHost(nullptr);
}

std::string Host::defaultBundlePath() {
#ifdef VITREL_BUILD_BUNDLE
  return VITREL_BUILD_BUNDLE;
#else
  return "TaviskVitrel.ofx.bundle";
#endif
}

std::string Host::binaryPath(const std::string& bundlePath) { return bundleBinaryPath(bundlePath); }

PropertySet& Host::properties() { return state_->props; }
void Host::setName(const std::string& name) { state_->props.setString(kOfxPropName, 0, name.c_str()); }
Faults& Host::faults() { return state_->faults; }
void Host::setThreadCount(unsigned count) { state_->threads = std::max(1u, count); }
unsigned Host::threadCount() const { return state_->threads; }
const std::string& Host::lastError() const { return state_->lastError; }
const OfxPlugin* Host::plugin() const { return state_->plugin; }
int Host::pluginCount() const { return state_->pluginCount; }
OfxHost* Host::ofxHost() { return &state_->ofxHost; }

OfxStatus Host::open() {
  HostState& s = *state_;
  if (s.plugin) {
    attach(s);
    return kOfxStatOK;
  }
  s.module = openModule(binaryPath(s.bundlePath));
  if (!s.module.module) {
    s.lastError = s.module.error;
    return kOfxStatFailed;
  }
  s.pluginCount = s.module.count();
  OfxPlugin* plugin = s.pluginCount > 0 ? s.module.get(0) : nullptr;
  if (!plugin || !plugin->pluginApi || std::strcmp(plugin->pluginApi, kOfxImageEffectPluginApi) != 0 ||
      plugin->apiVersion != kOfxImageEffectPluginApiVersion || !plugin->mainEntry) {
    s.lastError = "the bundle offers no image-effect plug-in of API version 1";
    closeModule(s.module);
    return kOfxStatErrUnsupported;
  }
  s.plugin = plugin;
  attached = nullptr;  // a host that opens the module always attaches itself
  attach(s);
  return kOfxStatOK;
}

OfxStatus Host::callAction(const char* action, const void* handle, PropertySet* inArgs, PropertySet* outArgs) {
  if (OfxStatus status = open()) return status;
  return state_->plugin->mainEntry(action, handle, inArgs ? inArgs->handle() : nullptr,
                                   outArgs ? outArgs->handle() : nullptr);
}

OfxStatus Host::load() {
  OfxStatus status = callAction(kOfxActionLoad, nullptr, nullptr, nullptr);
  state_->loaded = succeeded(status);
  return status;
}

OfxStatus Host::describe() {
  if (!state_->loaded)
    if (OfxStatus status = load(); !succeeded(status)) return status;
  state_->descriptor = newEffect(*state_);
  defineEffectDescriptor(state_->descriptor->props, state_->bundlePath);
  OfxStatus status = callAction(kOfxActionDescribe, state_->descriptor->handle(), nullptr, nullptr);
  state_->described = succeeded(status);
  return status;
}

OfxStatus Host::describeInContext(const std::string& context) {
  if (!state_->described)
    if (OfxStatus status = describe(); !succeeded(status)) return status;
  auto effect = newEffect(*state_);
  effect->context = context;
  effect->props = state_->descriptor->props;
  Effect* raw = effect.get();
  state_->contexts[context] = std::move(effect);
  PropertySet inArgs;
  inArgs.define(kOfxImageEffectPropContext, std::vector<std::string>{context});
  OfxStatus status = callAction(kOfxImageEffectActionDescribeInContext, raw->handle(), &inArgs, nullptr);
  state_->contextStatus[context] = status;
  return status;
}

OfxStatus Host::start(const std::string& context) {
  if (OfxStatus status = open()) return status;
  if (!state_->loaded)
    if (OfxStatus status = load(); !succeeded(status)) return status;
  if (!state_->described)
    if (OfxStatus status = describe(); !succeeded(status)) return status;
  auto known = state_->contextStatus.find(context);
  if (known != state_->contextStatus.end()) return known->second == kOfxStatReplyDefault ? kOfxStatOK : known->second;
  OfxStatus status = describeInContext(context);
  return status == kOfxStatReplyDefault ? kOfxStatOK : status;
}

PropertySet& Host::descriptorProperties() {
  if (!state_->descriptor) {
    state_->descriptor = newEffect(*state_);
    defineEffectDescriptor(state_->descriptor->props, state_->bundlePath);
  }
  return state_->descriptor->props;
}

PropertySet* Host::contextProperties(const std::string& context) {
  auto it = state_->contexts.find(context);
  return it == state_->contexts.end() ? nullptr : &it->second->props;
}

std::vector<std::string> Host::clipNames(const std::string& context) const {
  std::vector<std::string> names;
  auto it = state_->contexts.find(context);
  if (it == state_->contexts.end()) return names;
  for (const auto& clip : it->second->clips) names.push_back(clip->name);
  return names;
}

PropertySet* Host::clipDescriptor(const std::string& context, const std::string& clip) {
  auto it = state_->contexts.find(context);
  if (it == state_->contexts.end()) return nullptr;
  Clip* found = it->second->clip(clip);
  return found ? &found->props : nullptr;
}

std::vector<ParamDescriptor> Host::parameters(const std::string& context) const {
  std::vector<ParamDescriptor> out;
  auto it = state_->contexts.find(context);
  if (it == state_->contexts.end()) return out;
  for (const Param* param : it->second->params.all()) out.push_back(param->describe());
  return out;
}

EffectInstance* Host::createInstance(const std::string& context, OfxStatus* status, bool keepOnFailure) {
  OfxStatus ready = start(context);
  if (ready != kOfxStatOK) {
    if (status) *status = ready;
    return nullptr;
  }
  Effect& descriptor = *state_->contexts[context];
  auto effect = newEffect(*state_);
  effect->isInstance = true;
  effect->context = context;
  effect->props = descriptor.props;
  defineEffectInstance(effect->props, context);
  effect->params.copyDefinitionsFrom(descriptor.params);
  for (const auto& clip : descriptor.clips) {
    Clip* copy = effect->addClip(clip->name);
    copy->props = clip->props;
    defineClipInstance(copy->props);
  }
  auto instance = std::unique_ptr<EffectInstance>(new EffectInstance(*this, std::move(effect)));
  OfxStatus created = callAction(kOfxActionCreateInstance, instance->handle(), nullptr, nullptr);
  if (status) *status = created;
  instance->created_ = succeeded(created);
  if (!instance->created_ && !keepOnFailure) return nullptr;
  instances_.push_back(std::move(instance));
  return instances_.back().get();
}

OfxStatus Host::destroyInstance(EffectInstance* instance) {
  auto it = std::find_if(instances_.begin(), instances_.end(),
                         [&](const std::unique_ptr<EffectInstance>& p) { return p.get() == instance; });
  if (it == instances_.end()) return kOfxStatErrBadHandle;
  OfxStatus status = kOfxStatOK;
  while (!instance->overlays_.empty()) instance->closeOverlay(instance->overlays_.back().get());
  if (instance->created_) status = callAction(kOfxActionDestroyInstance, instance->handle(), nullptr, nullptr);
  instances_.erase(it);
  return status;
}

std::vector<std::string> Host::messages() const {
  std::lock_guard<std::mutex> lock(state_->messagesMutex);
  return state_->messages;
}

int Host::memoryOutstanding() const {
  std::lock_guard<std::mutex> lock(state_->memoryMutex);
  return static_cast<int>(state_->memory.size() + state_->imageMemory.size());
}

}  // namespace vitrel::standalone
