#include "Loader.h"

#include <dlfcn.h>

namespace vitrel::standalone {

std::string bundleBinaryPath(const std::string& bundlePath) {
  std::string path = bundlePath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::string base = path.substr(path.find_last_of('/') + 1);
  const std::string suffix = ".bundle";
  if (base.size() > suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
    base.erase(base.size() - suffix.size());
  return path + "/Contents/Linux-x86-64/" + base;
}

LoadedModule openModule(const std::string& binaryPath) {
  LoadedModule loaded;
  loaded.module = dlopen(binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!loaded.module) {
    const char* why = dlerror();
    loaded.error = why ? why : ("cannot open " + binaryPath);
    return loaded;
  }
  loaded.count = reinterpret_cast<OfxGetNumberOfPluginsFunc*>(dlsym(loaded.module, "OfxGetNumberOfPlugins"));
  loaded.get = reinterpret_cast<OfxGetPluginFunc*>(dlsym(loaded.module, "OfxGetPlugin"));
  if (!loaded.count || !loaded.get) {
    loaded.error = binaryPath + " does not export OfxGetNumberOfPlugins and OfxGetPlugin";
    closeModule(loaded);
  }
  return loaded;
}

void closeModule(LoadedModule& loaded) {
  if (loaded.module) dlclose(loaded.module);
  loaded = LoadedModule{nullptr, nullptr, nullptr, loaded.error};
}

}  // namespace vitrel::standalone
