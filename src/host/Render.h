// The render action and the GPU seam.
#pragma once

#include "Ofx.h"
#include "optics/Optics.h"

namespace vitrel::host {

// "OfxImageEffectActionRender": fetches and checks both images, fills the
// layout and optics for the action's time, prepares them and renders every
// row of the render window. Throws Status (or a standard exception) on
// failure; every fetched image is released on every path.
void render(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs);

}  // namespace vitrel::host

namespace vitrel {

// There is no GPU path: never ready, and rendering through it always fails.
bool metalReady();
[[noreturn]] void renderMetal(void* commandQueue, void* source, void* output, const Layout& layout,
                              const Optics& optics);

}  // namespace vitrel
