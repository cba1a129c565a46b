// Reading the HUD values from the parameters at one time.
#pragma once

#include "Ofx.h"
#include "host/Instance.h"
#include "hud/Values.h"

namespace vitrel::host {

struct Placement {
  double x = 0.5, y = 0.5;  // canonical
  bool animated = false;    // one of the three parameters has keys
};

// The canonical point a 2D centre and its two knob offsets give: a centre
// left at exactly (0.5, 0.5), or not finite, means the middle of frame; the
// knobs shift it by whole frame widths and heights from 0.5. A failed value
// read throws Status.
Placement placement(OfxParamHandle center, OfxParamHandle x, OfxParamHandle y, double t,
                    const OfxRectD& frame, const Instance& instance, int knobX, int knobY);

// Every HUD value at t, with `edited` against the selected shot preset and
// `animated` from the keys. A failed read throws Status.
hud::Values readHud(const Instance& instance, double t, const OfxRectD& frame);

}  // namespace vitrel::host
