#include "Suites.h"

#include "HostState.h"

#include <cstring>

namespace vitrel::standalone {

const void* fetchSuite(OfxPropertySetHandle, const char* name, int version) {
  HostState* host = activeHost();
  if (!name || !host) return nullptr;
  host->faults.use("fetchSuite");
  if (host->faults.suiteRemoved(name)) return nullptr;
  auto is = [&](const char* suite, int v) { return std::strcmp(name, suite) == 0 && version == v; };
  if (is(kOfxPropertySuite, 1)) return propertySuite();
  if (is(kOfxParameterSuite, 1)) return parameterSuite();
  if (is(kOfxImageEffectSuite, 1)) return imageEffectSuite();
  if (is(kOfxMultiThreadSuite, 1)) return multiThreadSuite();
  if (is(kOfxInteractSuite, 1)) return interactSuite();
  if (is(kOfxMemorySuite, 1)) return memorySuite();
  if (is(kOfxMessageSuite, 1)) return messageSuiteV1();
  if (is(kOfxMessageSuite, 2)) return messageSuiteV2();
  return nullptr;
}

}  // namespace vitrel::standalone
