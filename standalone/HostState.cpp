#include "HostState.h"

#include "Schemas.h"

#include <algorithm>
#include <set>
#include <thread>

namespace vitrel::standalone {

namespace {
std::atomic<HostState*> active{nullptr};
}

std::mutex& mutexRegistryLock() {
  static std::mutex lock;
  return lock;
}

std::set<HostMutex*>& liveMutexes() {
  static std::set<HostMutex*> live;
  return live;
}

OfxMutexHandle HostMutex::create() {
  auto* mutex = new HostMutex;
  std::lock_guard<std::mutex> lock(mutexRegistryLock());
  liveMutexes().insert(mutex);
  return reinterpret_cast<OfxMutexHandle>(mutex);
}

HostMutex* HostMutex::from(OfxMutexHandle handle) {
  auto* mutex = reinterpret_cast<HostMutex*>(handle);
  std::lock_guard<std::mutex> lock(mutexRegistryLock());
  return liveMutexes().count(mutex) ? mutex : nullptr;
}

bool HostMutex::destroy(OfxMutexHandle handle) {
  auto* mutex = reinterpret_cast<HostMutex*>(handle);
  {
    std::lock_guard<std::mutex> lock(mutexRegistryLock());
    if (!liveMutexes().erase(mutex)) return false;
  }
  delete mutex;
  return true;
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
