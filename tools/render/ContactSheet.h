// Every shot preset on the same picture, in one labelled grid, so a person
// can judge at a glance that each looks deliberate and different.
#pragma once

#include "render/ImageFiles.h"
#include "render/RenderJob.h"

namespace vitrel::standalone {
class Host;
}

namespace vitrel::tool {

// Renders each option of `shot` through its push button on a fresh
// instance and tiles the results, columns wide, each with its index and
// name beneath it. Throws ToolError.
RgbaImage renderContactSheet(standalone::Host& host, const Options& options, const RgbaImage& picture, int columns);

} // namespace vitrel::tool
