#include "host/Suites.h"

#include <cctype>
#include <string>

#include "host/Status.h"

namespace vitrel::host {

OfxHost* host = nullptr;
const OfxImageEffectSuiteV1* fx = nullptr;
const OfxPropertySuiteV1* props = nullptr;
const OfxParameterSuiteV1* params = nullptr;
const OfxMultiThreadSuiteV1* threads = nullptr;
const OfxInteractSuiteV1* interactSuite = nullptr;
bool resolveLikeHost = false;

namespace {

template <typename Suite>
const Suite* fetch(const char* name) {
  if (!host->fetchSuite) return nullptr;
  return static_cast<const Suite*>(host->fetchSuite(host->host, name, 1));
}

std::string hostName() {
  char* name = nullptr;
  if (props->propGetString(host->host, kOfxPropName, 0, &name) != kOfxStatOK || !name) return {};
  return name;
}

bool namesResolveFamily(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find("resolve") != std::string::npos || name.find("fusion") != std::string::npos ||
         name.find("blackmagic") != std::string::npos;
}

}  // namespace

OfxStatus load() {
  if (!host) return kOfxStatErrMissingHostFeature;
  // A host may hand out new suites when it loads the module again.
  fx = fetch<OfxImageEffectSuiteV1>(kOfxImageEffectSuite);
  props = fetch<OfxPropertySuiteV1>(kOfxPropertySuite);
  params = fetch<OfxParameterSuiteV1>(kOfxParameterSuite);
  threads = fetch<OfxMultiThreadSuiteV1>(kOfxMultiThreadSuite);
  interactSuite = fetch<OfxInteractSuiteV1>(kOfxInteractSuite);
  if (props && host->host) resolveLikeHost = namesResolveFamily(hostName());
  if (!props || !fx || !params) return kOfxStatErrMissingHostFeature;
  return kOfxStatOK;
}

OfxPropertySetHandle properties(OfxImageEffectHandle effect) {
  OfxPropertySetHandle set = nullptr;
  check(fx->getPropertySet(effect, &set));
  return set;
}

Instance& instance(OfxImageEffectHandle effect) {
  void* data = nullptr;
  check(props->propGetPointer(properties(effect), kOfxPropInstanceData, 0, &data));
  if (!data) throw Status(kOfxStatErrBadHandle);
  return *static_cast<Instance*>(data);
}

void setS(OfxPropertySetHandle set, const char* name, const char* value, int index) {
  check(props->propSetString(set, name, index, value));
}

void setD(OfxPropertySetHandle set, const char* name, double value) {
  check(props->propSetDouble(set, name, 0, value));
}

void setI(OfxPropertySetHandle set, const char* name, int value) {
  check(props->propSetInt(set, name, 0, value));
}

double timeOf(OfxPropertySetHandle inArgs) {
  double t = 0;
  if (props->propGetDouble(inArgs, kOfxPropTime, 0, &t) != kOfxStatOK) return 0;
  return t;
}

}  // namespace vitrel::host
