#include "HostState.h"

#include "Schemas.h"

#include <algorithm>
#include <thread>

namespace vitrel::standalone {

namespace {
std::atomic<HostState*> active{nullptr};
}

ImageMemory* ImageMemory::from(OfxImageMemoryHandle handle) {
  auto* memory = reinterpret_cast<ImageMemory*>(handle);
  if (!memory || memory->tag != kTag) return nullptr;
  return memory;
}

HostMutex* HostMutex::from(OfxMutexHandle handle) {
  auto* mutex = reinterpret_cast<HostMutex*>(handle);
  if (!mutex || mutex->tag != kTag) return nullptr;
  return mutex;
}

HostState::HostState() {
  defineHostProperties(props);
  threads = std::max(1u, std::thread::hardware_concurrency());
}

HostState::~HostState() {
  HostState* self = this;
  active.compare_exchange_strong(self, nullptr);
}

HostState* activeHost() { return active.load(); }
void setActiveHost(HostState* host) { active.store(host); }

OfxStatus useCall(const char* call) {
  HostState* host = activeHost();
  return host ? host->faults.use(call) : kOfxStatOK;
}

RenderContext*& currentRender() {
  thread_local RenderContext* context = nullptr;
  return context;
}

ThreadRole& threadRole() {
  thread_local ThreadRole role;
  return role;
}

}  // namespace vitrel::standalone
