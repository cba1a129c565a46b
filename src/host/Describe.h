// The effect's self-description: the describe action (plug-in properties)
// and describe-in-context (clips, groups, parameters and the page).
#pragma once

#include "OfxTypes.h"

namespace vitrel::host {

// Writes the plug-in properties on the descriptor; a failed write that
// matters throws Status.
void describe(OfxImageEffectHandle descriptor);

// Defines "Source" and "Output" and every group, parameter and the page.
// The context is not inspected: every context gets the same description.
// The first failing definition throws Status with the host's code.
void describeContext(OfxImageEffectHandle descriptor);

}  // namespace vitrel::host
