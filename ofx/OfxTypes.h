/* Core types of the OpenFX C API: handles, scalars, plain structs, the host
   and plug-in records and the entry-point function types. Written for this
   project; the layout is pinned below so a slip cannot compile. */
#ifndef VITREL_OFX_TYPES_H
#define VITREL_OFX_TYPES_H

#include <limits.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque handles: pointers to structs that are never defined. The tags match
   the ones hosts use, which keeps C++ mangling compatible. */
typedef struct OfxPropertySetStruct* OfxPropertySetHandle;
typedef struct OfxParamSetStruct* OfxParamSetHandle;
typedef struct OfxParamStruct* OfxParamHandle;
typedef struct OfxImageEffectStruct* OfxImageEffectHandle;
typedef struct OfxImageClipStruct* OfxImageClipHandle;
typedef struct OfxImageMemoryStruct* OfxImageMemoryHandle;
typedef struct OfxInteract* OfxInteractHandle;
typedef struct OfxMutex* OfxMutexHandle;

typedef int OfxStatus;
typedef double OfxTime; /* in frames */

#ifdef __cplusplus
constexpr int kOfxFlagInfiniteMax = INT_MAX;
constexpr int kOfxFlagInfiniteMin = INT_MIN;
#else
#define kOfxFlagInfiniteMax INT_MAX
#define kOfxFlagInfiniteMin INT_MIN
#endif

/* Rectangles are half-open: x1 <= x < x2, y1 <= y < y2. */
typedef struct OfxPointI { int x, y; } OfxPointI;
typedef struct OfxPointD { double x, y; } OfxPointD;
typedef struct OfxRangeI { int min, max; } OfxRangeI;
typedef struct OfxRangeD { double min, max; } OfxRangeD;
typedef struct OfxRectI { int x1, y1, x2, y2; } OfxRectI;
typedef struct OfxRectD { double x1, y1, x2, y2; } OfxRectD;

typedef struct OfxRGBAColourB { unsigned char r, g, b, a; } OfxRGBAColourB;
typedef struct OfxRGBAColourS { unsigned short r, g, b, a; } OfxRGBAColourS;
typedef struct OfxRGBAColourF { float r, g, b, a; } OfxRGBAColourF;
typedef struct OfxRGBAColourD { double r, g, b, a; } OfxRGBAColourD;
typedef struct OfxRGBColourB { unsigned char r, g, b; } OfxRGBColourB;
typedef struct OfxRGBColourS { unsigned short r, g, b; } OfxRGBColourS;
typedef struct OfxRGBColourF { float r, g, b; } OfxRGBColourF;
typedef struct OfxRGBColourD { double r, g, b; } OfxRGBColourD;

/* The main entry of a plug-in and of an interact share this one type. */
typedef OfxStatus(OfxPluginEntryPoint)(const char* action, const void* handle,
                                       OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs);

typedef void(OfxThreadFunctionV1)(unsigned int threadIndex, unsigned int threadMax, void* customArg);

typedef OfxStatus(OfxCustomParamInterpFuncV1)(OfxParamSetHandle instance, OfxPropertySetHandle inArgs,
                                              OfxPropertySetHandle outArgs);

typedef struct OfxHost {
  OfxPropertySetHandle host; /* the host descriptor's property set */
  const void* (*fetchSuite)(OfxPropertySetHandle host, const char* suiteName, int suiteVersion);
} OfxHost;

typedef struct OfxPlugin {
  const char* pluginApi;
  int apiVersion;
  const char* pluginIdentifier;
  unsigned int pluginVersionMajor;
  unsigned int pluginVersionMinor;
  void (*setHost)(OfxHost* host);
  OfxPluginEntryPoint* mainEntry;
} OfxPlugin;

/* Signatures of the two functions a plug-in binary exports. */
typedef int(OfxGetNumberOfPluginsFunc)(void);
typedef OfxPlugin*(OfxGetPluginFunc)(int nth);

#ifdef __cplusplus
} /* extern "C" */
#endif

#ifdef __cplusplus
#define VITREL_OFX_ASSERT(cond) static_assert(cond, #cond)
#else
#define VITREL_OFX_ASSERT(cond) _Static_assert(cond, #cond)
#endif

VITREL_OFX_ASSERT(sizeof(OfxStatus) == 4);
VITREL_OFX_ASSERT(sizeof(OfxTime) == 8);

VITREL_OFX_ASSERT(sizeof(OfxPointI) == 8 && offsetof(OfxPointI, x) == 0 && offsetof(OfxPointI, y) == 4);
VITREL_OFX_ASSERT(sizeof(OfxPointD) == 16 && offsetof(OfxPointD, x) == 0 && offsetof(OfxPointD, y) == 8);
VITREL_OFX_ASSERT(sizeof(OfxRangeI) == 8 && offsetof(OfxRangeI, min) == 0 && offsetof(OfxRangeI, max) == 4);
VITREL_OFX_ASSERT(sizeof(OfxRangeD) == 16 && offsetof(OfxRangeD, min) == 0 && offsetof(OfxRangeD, max) == 8);
VITREL_OFX_ASSERT(sizeof(OfxRectI) == 16 && offsetof(OfxRectI, x1) == 0 && offsetof(OfxRectI, y1) == 4 &&
                  offsetof(OfxRectI, x2) == 8 && offsetof(OfxRectI, y2) == 12);
VITREL_OFX_ASSERT(sizeof(OfxRectD) == 32 && offsetof(OfxRectD, x1) == 0 && offsetof(OfxRectD, y1) == 8 &&
                  offsetof(OfxRectD, x2) == 16 && offsetof(OfxRectD, y2) == 24);

VITREL_OFX_ASSERT(sizeof(OfxRGBAColourB) == 4 && offsetof(OfxRGBAColourB, r) == 0 &&
                  offsetof(OfxRGBAColourB, g) == 1 && offsetof(OfxRGBAColourB, b) == 2 &&
                  offsetof(OfxRGBAColourB, a) == 3);
VITREL_OFX_ASSERT(sizeof(OfxRGBAColourS) == 8 && offsetof(OfxRGBAColourS, r) == 0 &&
                  offsetof(OfxRGBAColourS, g) == 2 && offsetof(OfxRGBAColourS, b) == 4 &&
                  offsetof(OfxRGBAColourS, a) == 6);
VITREL_OFX_ASSERT(sizeof(OfxRGBAColourF) == 16 && offsetof(OfxRGBAColourF, r) == 0 &&
                  offsetof(OfxRGBAColourF, g) == 4 && offsetof(OfxRGBAColourF, b) == 8 &&
                  offsetof(OfxRGBAColourF, a) == 12);
VITREL_OFX_ASSERT(sizeof(OfxRGBAColourD) == 32 && offsetof(OfxRGBAColourD, r) == 0 &&
                  offsetof(OfxRGBAColourD, g) == 8 && offsetof(OfxRGBAColourD, b) == 16 &&
                  offsetof(OfxRGBAColourD, a) == 24);
VITREL_OFX_ASSERT(sizeof(OfxRGBColourB) == 3 && offsetof(OfxRGBColourB, r) == 0 &&
                  offsetof(OfxRGBColourB, g) == 1 && offsetof(OfxRGBColourB, b) == 2);
VITREL_OFX_ASSERT(sizeof(OfxRGBColourS) == 6 && offsetof(OfxRGBColourS, r) == 0 &&
                  offsetof(OfxRGBColourS, g) == 2 && offsetof(OfxRGBColourS, b) == 4);
VITREL_OFX_ASSERT(sizeof(OfxRGBColourF) == 12 && offsetof(OfxRGBColourF, r) == 0 &&
                  offsetof(OfxRGBColourF, g) == 4 && offsetof(OfxRGBColourF, b) == 8);
VITREL_OFX_ASSERT(sizeof(OfxRGBColourD) == 24 && offsetof(OfxRGBColourD, r) == 0 &&
                  offsetof(OfxRGBColourD, g) == 8 && offsetof(OfxRGBColourD, b) == 16);

VITREL_OFX_ASSERT(sizeof(OfxHost) == 16 && offsetof(OfxHost, host) == 0 && offsetof(OfxHost, fetchSuite) == 8);

/* apiVersion is followed by four bytes of padding. */
VITREL_OFX_ASSERT(sizeof(OfxPlugin) == 48);
VITREL_OFX_ASSERT(offsetof(OfxPlugin, pluginApi) == 0 && offsetof(OfxPlugin, apiVersion) == 8 &&
                  offsetof(OfxPlugin, pluginIdentifier) == 16 && offsetof(OfxPlugin, pluginVersionMajor) == 24 &&
                  offsetof(OfxPlugin, pluginVersionMinor) == 28 && offsetof(OfxPlugin, setHost) == 32 &&
                  offsetof(OfxPlugin, mainEntry) == 40);

#endif
