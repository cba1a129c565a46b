#include "host/Entry.h"

#include "Ofx.h"
#include "host/Dispatch.h"
#include "host/Status.h"
#include "host/Suites.h"

namespace vitrel::host {

void attach(OfxHost* h) { host = h; }

OfxStatus entry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                OfxPropertySetHandle outArgs) {
  return exceptionBoundary("Vitrel", [&] { return dispatch(action, handle, inArgs, outArgs); });
}

OfxPlugin plugin = {
    kOfxImageEffectPluginApi,
    kOfxImageEffectPluginApiVersion,
    "com.taviskquellin.effects.vitrel",
    1,
    1,
    attach,
    entry,
};

}  // namespace vitrel::host

extern "C" int OfxGetNumberOfPlugins(void) { return 1; }

extern "C" OfxPlugin* OfxGetPlugin(int nth) { return nth == 0 ? &vitrel::host::plugin : nullptr; }
