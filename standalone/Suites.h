// The suite tables this host offers, and its fetchSuite.
#pragma once

#include "Ofx.h"

namespace vitrel::standalone {

const OfxPropertySuiteV1* propertySuite();
const OfxParameterSuiteV1* parameterSuite();
const OfxImageEffectSuiteV1* imageEffectSuite();
const OfxMultiThreadSuiteV1* multiThreadSuite();
const OfxInteractSuiteV1* interactSuite();
const OfxMemorySuiteV1* memorySuite();
const OfxMessageSuiteV1* messageSuiteV1();
const OfxMessageSuiteV2* messageSuiteV2();

// Null for an unknown name or version, or a suite a test removed.
const void* fetchSuite(OfxPropertySetHandle host, const char* name, int version);

}  // namespace vitrel::standalone
