// The module's entry points: the two exported functions, the host-attach hook
// and the main entry the host calls with every action.
#pragma once

#include "OfxTypes.h"

extern "C" {
__attribute__((visibility("default"))) int OfxGetNumberOfPlugins(void);
__attribute__((visibility("default"))) OfxPlugin* OfxGetPlugin(int nth);
}

namespace vitrel::host {

// Stores the host; suites are fetched later, by the load action.
void attach(OfxHost* h);

// The only exception boundary of the effect: runs dispatch and returns its
// status, or the status of whatever it threw.
OfxStatus entry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                OfxPropertySetHandle outArgs);

extern OfxPlugin plugin;

}  // namespace vitrel::host
