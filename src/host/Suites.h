// The host and its suites, process-wide. attach and the load action write
// them; afterwards every action only reads them, so concurrent renders need
// no lock.
#pragma once

#include "Ofx.h"

namespace vitrel::host {

struct Instance;

extern OfxHost* host;                          // set by attach
extern const OfxImageEffectSuiteV1* fx;        // required
extern const OfxPropertySuiteV1* props;        // required
extern const OfxParameterSuiteV1* params;      // required
extern const OfxMultiThreadSuiteV1* threads;   // optional: renders then run on the calling thread
extern const OfxInteractSuiteV1* interactSuite;  // optional: no overlay, no redraw requests
// True when the host's name marks it as one of the Resolve/Fusion family.
extern bool resolveLikeHost;

// The load action: fetches every suite again, updates resolveLikeHost from
// the host's name. Returns 4 when a required suite is missing, else 0.
OfxStatus load();

// The effect's property set; a failure throws Status.
OfxPropertySetHandle properties(OfxImageEffectHandle effect);

// The Instance stored as "OfxPropInstanceData" on the effect; a failed read
// throws the host's status, a null pointer throws Status(9).
Instance& instance(OfxImageEffectHandle effect);

// Property writes whose failure matters; a failure throws Status.
void setS(OfxPropertySetHandle set, const char* name, const char* value, int index);
void setD(OfxPropertySetHandle set, const char* name, double value);
void setI(OfxPropertySetHandle set, const char* name, int value);  // at index 0

// The action's "OfxPropTime", or 0 when the host gives none.
double timeOf(OfxPropertySetHandle inArgs);

}  // namespace vitrel::host
