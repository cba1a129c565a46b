// Status codes by name, for messages people read.
#pragma once

#include "Ofx.h"

namespace vitrel::standalone {

// "kOfxStatErrBadHandle" for 9 and so on; "unknown status" for codes OpenFX
// does not define.
const char* statusName(OfxStatus status);

}  // namespace vitrel::standalone
