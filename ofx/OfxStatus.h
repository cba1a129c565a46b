// OpenFX status codes. 14 (reply default) from an action means "not handled,
// the host does its default"; 0 means handled.
#ifndef VITREL_OFX_STATUS_H
#define VITREL_OFX_STATUS_H

#include "OfxTypes.h"

constexpr OfxStatus kOfxStatOK = 0;
constexpr OfxStatus kOfxStatFailed = 1;
constexpr OfxStatus kOfxStatErrFatal = 2;
constexpr OfxStatus kOfxStatErrUnknown = 3;
constexpr OfxStatus kOfxStatErrMissingHostFeature = 4;
constexpr OfxStatus kOfxStatErrUnsupported = 5;
constexpr OfxStatus kOfxStatErrExists = 6;
constexpr OfxStatus kOfxStatErrFormat = 7;
constexpr OfxStatus kOfxStatErrMemory = 8;
constexpr OfxStatus kOfxStatErrBadHandle = 9;
constexpr OfxStatus kOfxStatErrBadIndex = 10;
constexpr OfxStatus kOfxStatErrValue = 11;
constexpr OfxStatus kOfxStatReplyYes = 12;
constexpr OfxStatus kOfxStatReplyNo = 13;
constexpr OfxStatus kOfxStatReplyDefault = 14;
constexpr OfxStatus kOfxStatUnlicensed = 15;  // newer hosts only
constexpr OfxStatus kOfxStatErrImageFormat = 1000;
constexpr OfxStatus kOfxStatGLOutOfMemory = 1001;
constexpr OfxStatus kOfxStatGLRenderFailed = 1002;
constexpr OfxStatus kOfxStatGPUOutOfMemory = kOfxStatGLOutOfMemory;
constexpr OfxStatus kOfxStatGPURenderFailed = kOfxStatGLRenderFailed;

#endif
