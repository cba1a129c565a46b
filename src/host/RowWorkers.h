// The rows of one render window, interleaved over the host's worker
// threads. Each worker reads the shared records and pyramid and writes only
// its own rows of the output.
#pragma once

#include "Ofx.h"
#include "optics/Optics.h"

namespace vitrel::host {

struct Task {
  const float4* source;   // pixel (layout.sourceX, layout.sourceY)
  const float4* pyramid;  // the filtered source levels
  float4* output;         // pixel (layout.outputX, layout.outputY)
  Layout layout;
  const Optics* optics;
  OfxImageEffectHandle effect;  // for abort requests

  // Worker `index` of `count` renders rows windowY1 + index, + count, ...,
  // asking the host before every row whether to stop. An OpenFX thread
  // function; never throws.
  static void rows(unsigned int index, unsigned int count, void* task);
};

// Renders every row of the window: over the host's threads when it has a
// multithread suite and at least two rows, otherwise (or when the host's
// multiThread call fails) on the calling thread.
void runRows(Task& task);

}  // namespace vitrel::host
