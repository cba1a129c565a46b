// Everything one host keeps, and the process-wide pointer to the host that
// currently drives the plug-in (suite functions without a handle, such as
// multiThreadNumCPUs or memoryAlloc, answer for it).
#pragma once

#include "Effect.h"
#include "Faults.h"
#include "Host.h"
#include "Loader.h"
#include "PropertySet.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vitrel::standalone {

struct ImageMemory {
  std::vector<std::uint8_t> bytes;
  int locks = 0;
};

struct LiveImage {
  std::unique_ptr<PropertySet> props;
  Clip* clip = nullptr;
  std::shared_ptr<ImageBuffer> buffer;  // kept alive while the plug-in holds the image
};

// Mutexes are looked up in a registry, so a destroyed one is refused.
struct HostMutex {
  std::recursive_mutex mutex;
  static OfxMutexHandle create();
  static HostMutex* from(OfxMutexHandle handle);
  static bool destroy(OfxMutexHandle handle);
};

struct HostState {
  std::string bundlePath;
  PropertySet props;
  Faults faults;
  std::atomic<unsigned> threads{1};
  OfxHost ofxHost{};

  LoadedModule module;
  OfxPlugin* plugin = nullptr;
  int pluginCount = 0;
  std::string lastError;
  bool loaded = false;
  bool described = false;
  std::unique_ptr<Effect> descriptor;
  std::map<std::string, std::unique_ptr<Effect>> contexts;
  std::map<std::string, OfxStatus> contextStatus;  // describe-in-context result per context

  std::mutex imagesMutex;
  std::map<PropertySet*, LiveImage> liveImages;
  int imageSerial = 0;

  std::mutex memoryMutex;
  std::map<void*, std::unique_ptr<std::uint8_t[]>> memory;
  std::map<ImageMemory*, std::unique_ptr<ImageMemory>> imageMemory;

  mutable std::mutex messagesMutex;
  std::vector<std::string> messages;

  std::unique_ptr<Interact> overlayDescriptor;
  bool overlayDescribed = false;
  OfxStatus overlayDescribeStatus = kOfxStatOK;

  HostState();
  ~HostState();
};

// The host the plug-in currently talks to; null when none.
HostState* activeHost();
void setActiveHost(HostState* host);
// Counts the use of a suite member on the active host and returns the
// injected failure, or kOfxStatOK.
OfxStatus useCall(const char* call);

// One render in progress, visible to the threads working for it.
struct RenderContext {
  Effect* effect = nullptr;
  unsigned threads = 1;
  int abortAfter = -1;
  std::atomic<int> abortCalls{0};
  std::atomic<int> slicesDone{0};
  std::atomic<int> slicesTotal{0};
  int rowsTotal = 0;
  double scaleX = 1, scaleY = 1;
  std::shared_ptr<ImageBuffer> output;
  std::function<void(const RenderProgress&)> progress;
};

RenderContext*& currentRender();  // per thread; spawned threads inherit their caller's

struct ThreadRole {
  bool spawned = false;
  unsigned index = 0;
};
ThreadRole& threadRole();  // per thread

}  // namespace vitrel::standalone
