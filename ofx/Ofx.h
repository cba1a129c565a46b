// Everything the project declares of the OpenFX C API.
#ifndef VITREL_OFX_H
#define VITREL_OFX_H

#include "OfxTypes.h"
#include "OfxSuites.h"
#include "OfxStatus.h"
#include "OfxNames.h"
#include "OfxKeys.h"

#endif
