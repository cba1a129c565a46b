// Spectral bands: where each band sits in the spectrum, the glass index
// there and how much it contributes to red, green and blue.
#pragma once

#include "optics/Optics.h"

namespace vitrel {

// True when one band at n_d renders the same as a full spectrum.
bool usesSingleBand(const Optics& optics);

// Fills bands[0 .. bandCount) from bandCount (5, 9 or 17), stock and
// spectrum, or a single band when usesSingleBand; deviations are zeroed.
void prepareBands(Optics& optics, double referenceIndex);

} // namespace vitrel
