// Finding and opening a plug-in binary inside its bundle, as a host does.
#pragma once

#include "Ofx.h"

#include <string>

namespace vitrel::standalone {

struct LoadedModule {
  void* module = nullptr;  // from dlopen; null when opening failed
  OfxGetNumberOfPluginsFunc* count = nullptr;
  OfxGetPluginFunc* get = nullptr;
  std::string error;  // why it failed, for people
};

// <bundle>/Contents/Linux-x86-64/<name>.ofx for <name>.ofx.bundle.
std::string bundleBinaryPath(const std::string& bundlePath);
LoadedModule openModule(const std::string& binaryPath);
void closeModule(LoadedModule& loaded);

}  // namespace vitrel::standalone
