// The memory suite: blocks are tracked so a test can see none is left.
#include "HostState.h"
#include "Suites.h"

#include <new>

namespace vitrel::standalone {

namespace {

OfxStatus memoryAlloc(void*, size_t bytes, void** data) {
  if (OfxStatus injected = useCall("memoryAlloc")) return injected;
  HostState* host = activeHost();
  if (!host || !data) return kOfxStatErrBadHandle;
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[bytes == 0 ? 1 : bytes]);
  if (!block) return kOfxStatErrMemory;
  *data = block.get();
  std::lock_guard<std::mutex> lock(host->memoryMutex);
  host->memory[block.get()] = std::move(block);
  return kOfxStatOK;
}

OfxStatus memoryFree(void* data) {
  if (OfxStatus injected = useCall("memoryFree")) return injected;
  HostState* host = activeHost();
  if (!host) return kOfxStatErrBadHandle;
  std::lock_guard<std::mutex> lock(host->memoryMutex);
  return host->memory.erase(data) ? kOfxStatOK : kOfxStatErrBadHandle;
}

const OfxMemorySuiteV1 suite = {memoryAlloc, memoryFree};

}  // namespace

const OfxMemorySuiteV1* memorySuite() { return &suite; }

}  // namespace vitrel::standalone
