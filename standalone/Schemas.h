// The properties each kind of object carries in this host, with the host's
// defaults. A plug-in writing a name that is not here gets kOfxStatErrUnknown,
// as from any strict host.
#pragma once

#include "PropertySet.h"

#include <string>
#include <vector>

namespace vitrel::standalone {

void defineHostProperties(PropertySet& props);
void defineEffectDescriptor(PropertySet& props, const std::string& bundlePath);
// Adds what an instance carries beyond its descriptor's properties.
void defineEffectInstance(PropertySet& props, const std::string& context);
void defineClipDescriptor(PropertySet& props, const std::string& name);
void defineClipInstance(PropertySet& props);
void defineImage(PropertySet& props);
void defineInteractDescriptor(PropertySet& props);
void defineInteractInstance(PropertySet& props, void* effect);

}  // namespace vitrel::standalone
