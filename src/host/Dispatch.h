// Routes an OpenFX action string to its handler.
#pragma once

#include "OfxTypes.h"

namespace vitrel::host {

// Plain string comparison in a fixed order; any action not handled,
// including a null action string, returns 14 so the host does its default.
// Handlers report errors by throwing; entry turns them into status codes.
OfxStatus dispatch(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                   OfxPropertySetHandle outArgs);

}  // namespace vitrel::host
