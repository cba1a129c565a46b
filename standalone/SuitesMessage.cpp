// The message suite: messages are kept for tests and tools to show; a
// question is answered yes.
#include "HostState.h"
#include "Suites.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace vitrel::standalone {

namespace {

void keep(const char* prefix, const char* type, const char* format, va_list args) {
  HostState* host = activeHost();
  if (!host) return;
  char text[2048];
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  std::lock_guard<std::mutex> lock(host->messagesMutex);
  host->messages.push_back(std::string(prefix) + (type ? type : "") + ": " + text);
}

OfxStatus reply(const char* type) {
  return type && std::strcmp(type, kOfxMessageQuestion) == 0 ? kOfxStatReplyYes : kOfxStatOK;
}

OfxStatus message(void*, const char* type, const char*, const char* format, ...) {
  if (OfxStatus injected = useCall("message")) return injected;
  va_list args;
  va_start(args, format);
  keep("", type, format, args);
  va_end(args);
  return reply(type);
}

OfxStatus setPersistentMessage(void*, const char* type, const char*, const char* format, ...) {
  if (OfxStatus injected = useCall("setPersistentMessage")) return injected;
  va_list args;
  va_start(args, format);
  keep("persistent ", type, format, args);
  va_end(args);
  return kOfxStatOK;
}

OfxStatus clearPersistentMessage(void*) {
  if (OfxStatus injected = useCall("clearPersistentMessage")) return injected;
  return kOfxStatOK;
}

const OfxMessageSuiteV1 suiteV1 = {message};
const OfxMessageSuiteV2 suiteV2 = {message, setPersistentMessage, clearPersistentMessage};

}  // namespace

const OfxMessageSuiteV1* messageSuiteV1() { return &suiteV1; }
const OfxMessageSuiteV2* messageSuiteV2() { return &suiteV2; }

}  // namespace vitrel::standalone
