// The multithread suite on real threads: every slice of a multiThread call
// runs on its own spawned thread, which inherits the caller's render.
#include "HostState.h"
#include "Suites.h"

#include <system_error>
#include <thread>
#include <vector>

namespace vitrel::standalone {

namespace {

unsigned reportedCpus() {
  RenderContext* render = currentRender();
  if (render && render->threads > 0) return render->threads;
  HostState* host = activeHost();
  return host ? std::max(1u, host->threads.load()) : 1u;
}

void runSlice(OfxThreadFunctionV1* func, unsigned index, unsigned count, void* arg, RenderContext* render) {
  currentRender() = render;
  threadRole() = ThreadRole{true, index};
  func(index, count, arg);
  if (!render) return;
  int done = ++render->slicesDone;
  if (render->progress)
    render->progress(RenderProgress{render->abortCalls.load(), render->rowsTotal, done, render->slicesTotal.load()});
}

OfxStatus multiThread(OfxThreadFunctionV1* func, unsigned int count, void* arg) {
  if (OfxStatus injected = useCall("multiThread")) return injected;
  if (!func) return kOfxStatErrBadHandle;
  if (count == 0) count = reportedCpus();
  RenderContext* render = currentRender();
  if (render) render->slicesTotal += static_cast<int>(count);
  std::vector<std::thread> workers;
  workers.reserve(count);
  OfxStatus status = kOfxStatOK;
  for (unsigned i = 0; i < count; ++i) {
    try {
      workers.emplace_back(runSlice, func, i, count, arg, render);
    } catch (const std::system_error&) {
      status = kOfxStatErrMemory;  // the slices already started still finish
      break;
    }
  }
  for (std::thread& worker : workers) worker.join();
  return status;
}

OfxStatus multiThreadNumCPUs(unsigned int* count) {
  if (OfxStatus injected = useCall("multiThreadNumCPUs")) return injected;
  if (!count) return kOfxStatErrBadHandle;
  *count = reportedCpus();
  return kOfxStatOK;
}

OfxStatus multiThreadIndex(unsigned int* index) {
  if (OfxStatus injected = useCall("multiThreadIndex")) return injected;
  if (!index) return kOfxStatErrBadHandle;
  *index = threadRole().spawned ? threadRole().index : 0;
  return kOfxStatOK;
}

int multiThreadIsSpawnedThread() {
  useCall("multiThreadIsSpawnedThread");
  return threadRole().spawned ? 1 : 0;
}

OfxStatus mutexCreate(OfxMutexHandle* handle, int lockCount) {
  if (OfxStatus injected = useCall("mutexCreate")) return injected;
  if (!handle || lockCount < 0) return kOfxStatErrBadHandle;
  *handle = HostMutex::create();
  HostMutex* mutex = HostMutex::from(*handle);
  for (int i = 0; i < lockCount; ++i) mutex->mutex.lock();
  return kOfxStatOK;
}

template <typename Call>
OfxStatus onMutex(const char* member, OfxMutexHandle handle, Call&& call) {
  if (OfxStatus injected = useCall(member)) return injected;
  HostMutex* mutex = HostMutex::from(handle);
  return mutex ? call(*mutex) : kOfxStatErrBadHandle;
}

OfxStatus mutexDestroy(const OfxMutexHandle handle) {
  if (OfxStatus injected = useCall("mutexDestroy")) return injected;
  return HostMutex::destroy(handle) ? kOfxStatOK : kOfxStatErrBadHandle;
}

OfxStatus mutexLock(const OfxMutexHandle handle) {
  return onMutex("mutexLock", handle, [](HostMutex& mutex) {
    mutex.mutex.lock();
    return kOfxStatOK;
  });
}

OfxStatus mutexUnLock(const OfxMutexHandle handle) {
  return onMutex("mutexUnLock", handle, [](HostMutex& mutex) {
    mutex.mutex.unlock();
    return kOfxStatOK;
  });
}

OfxStatus mutexTryLock(const OfxMutexHandle handle) {
  return onMutex("mutexTryLock", handle,
                 [](HostMutex& mutex) { return mutex.mutex.try_lock() ? kOfxStatOK : kOfxStatFailed; });
}

const OfxMultiThreadSuiteV1 suite = {
    multiThread, multiThreadNumCPUs, multiThreadIndex, multiThreadIsSpawnedThread, mutexCreate,
    mutexDestroy, mutexLock, mutexUnLock, mutexTryLock,
};

}  // namespace

const OfxMultiThreadSuiteV1* multiThreadSuite() { return &suite; }

}  // namespace vitrel::standalone
