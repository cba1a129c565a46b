/* The OpenFX suites as function-pointer tables, members in the exact order
   the host lays them out. Every member is one pointer, so member i sits at
   8 * i on 64-bit targets; the asserts below hold each one in place. */
#ifndef VITREL_OFX_SUITES_H
#define VITREL_OFX_SUITES_H

#include "OfxTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxPropertySuiteV1 {
  OfxStatus (*propSetPointer)(OfxPropertySetHandle props, const char* property, int index, void* value);
  OfxStatus (*propSetString)(OfxPropertySetHandle props, const char* property, int index, const char* value);
  OfxStatus (*propSetDouble)(OfxPropertySetHandle props, const char* property, int index, double value);
  OfxStatus (*propSetInt)(OfxPropertySetHandle props, const char* property, int index, int value);
  OfxStatus (*propSetPointerN)(OfxPropertySetHandle props, const char* property, int count, void* const* value);
  OfxStatus (*propSetStringN)(OfxPropertySetHandle props, const char* property, int count,
                              const char* const* value);
  OfxStatus (*propSetDoubleN)(OfxPropertySetHandle props, const char* property, int count, const double* value);
  OfxStatus (*propSetIntN)(OfxPropertySetHandle props, const char* property, int count, const int* value);
  OfxStatus (*propGetPointer)(OfxPropertySetHandle props, const char* property, int index, void** value);
  /* The string stays owned by the host; treat it as read-only. */
  OfxStatus (*propGetString)(OfxPropertySetHandle props, const char* property, int index, char** value);
  OfxStatus (*propGetDouble)(OfxPropertySetHandle props, const char* property, int index, double* value);
  OfxStatus (*propGetInt)(OfxPropertySetHandle props, const char* property, int index, int* value);
  OfxStatus (*propGetPointerN)(OfxPropertySetHandle props, const char* property, int count, void** value);
  OfxStatus (*propGetStringN)(OfxPropertySetHandle props, const char* property, int count, char** value);
  OfxStatus (*propGetDoubleN)(OfxPropertySetHandle props, const char* property, int count, double* value);
  OfxStatus (*propGetIntN)(OfxPropertySetHandle props, const char* property, int count, int* value);
  OfxStatus (*propReset)(OfxPropertySetHandle props, const char* property);
  OfxStatus (*propGetDimension)(OfxPropertySetHandle props, const char* property, int* count);
} OfxPropertySuiteV1;

/* Value getters take one pointer per dimension, setters one value per
   dimension: int for integer, boolean and choice parameters, double for
   double and colour parameters, char* for strings. */
typedef struct OfxParameterSuiteV1 {
  OfxStatus (*paramDefine)(OfxParamSetHandle paramSet, const char* paramType, const char* name,
                           OfxPropertySetHandle* propertySet);
  OfxStatus (*paramGetHandle)(OfxParamSetHandle paramSet, const char* name, OfxParamHandle* param,
                              OfxPropertySetHandle* propertySet);
  OfxStatus (*paramSetGetPropertySet)(OfxParamSetHandle paramSet, OfxPropertySetHandle* propHandle);
  OfxStatus (*paramGetPropertySet)(OfxParamHandle param, OfxPropertySetHandle* propHandle);
  OfxStatus (*paramGetValue)(OfxParamHandle param, ...);
  OfxStatus (*paramGetValueAtTime)(OfxParamHandle param, OfxTime time, ...);
  OfxStatus (*paramGetDerivative)(OfxParamHandle param, OfxTime time, ...);
  OfxStatus (*paramGetIntegral)(OfxParamHandle param, OfxTime time1, OfxTime time2, ...);
  OfxStatus (*paramSetValue)(OfxParamHandle param, ...);
  OfxStatus (*paramSetValueAtTime)(OfxParamHandle param, OfxTime time, ...);
  OfxStatus (*paramGetNumKeys)(OfxParamHandle param, unsigned int* numberOfKeys);
  OfxStatus (*paramGetKeyTime)(OfxParamHandle param, unsigned int nthKey, OfxTime* time);
  OfxStatus (*paramGetKeyIndex)(OfxParamHandle param, OfxTime time, int direction, int* index);
  OfxStatus (*paramDeleteKey)(OfxParamHandle param, OfxTime time);
  OfxStatus (*paramDeleteAllKeys)(OfxParamHandle param);
  OfxStatus (*paramCopy)(OfxParamHandle paramTo, OfxParamHandle paramFrom, OfxTime dstOffset,
                         const OfxRangeD* frameRange);
  OfxStatus (*paramEditBegin)(OfxParamSetHandle paramSet, const char* name);
  OfxStatus (*paramEditEnd)(OfxParamSetHandle paramSet);
} OfxParameterSuiteV1;

typedef struct OfxImageEffectSuiteV1 {
  OfxStatus (*getPropertySet)(OfxImageEffectHandle effect, OfxPropertySetHandle* propHandle);
  OfxStatus (*getParamSet)(OfxImageEffectHandle effect, OfxParamSetHandle* paramSet);
  OfxStatus (*clipDefine)(OfxImageEffectHandle effect, const char* name, OfxPropertySetHandle* propertySet);
  OfxStatus (*clipGetHandle)(OfxImageEffectHandle effect, const char* name, OfxImageClipHandle* clip,
                             OfxPropertySetHandle* propertySet);
  OfxStatus (*clipGetPropertySet)(OfxImageClipHandle clip, OfxPropertySetHandle* propHandle);
  /* A null region asks for the whole image. */
  OfxStatus (*clipGetImage)(OfxImageClipHandle clip, OfxTime time, const OfxRectD* region,
                            OfxPropertySetHandle* imageHandle);
  OfxStatus (*clipReleaseImage)(OfxPropertySetHandle imageHandle);
  OfxStatus (*clipGetRegionOfDefinition)(OfxImageClipHandle clip, OfxTime time, OfxRectD* bounds);
  int (*abort)(OfxImageEffectHandle effect);
  OfxStatus (*imageMemoryAlloc)(OfxImageEffectHandle instanceHandle, size_t nBytes,
                                OfxImageMemoryHandle* memoryHandle);
  OfxStatus (*imageMemoryFree)(OfxImageMemoryHandle memoryHandle);
  OfxStatus (*imageMemoryLock)(OfxImageMemoryHandle memoryHandle, void** returnedPtr);
  OfxStatus (*imageMemoryUnlock)(OfxImageMemoryHandle memoryHandle);
} OfxImageEffectSuiteV1;

typedef struct OfxMultiThreadSuiteV1 {
  OfxStatus (*multiThread)(OfxThreadFunctionV1* func, unsigned int nThreads, void* customArg);
  OfxStatus (*multiThreadNumCPUs)(unsigned int* nCPUs);
  OfxStatus (*multiThreadIndex)(unsigned int* threadIndex);
  int (*multiThreadIsSpawnedThread)(void);
  OfxStatus (*mutexCreate)(OfxMutexHandle* mutex, int lockCount);
  OfxStatus (*mutexDestroy)(const OfxMutexHandle mutex);
  OfxStatus (*mutexLock)(const OfxMutexHandle mutex);
  OfxStatus (*mutexUnLock)(const OfxMutexHandle mutex);
  OfxStatus (*mutexTryLock)(const OfxMutexHandle mutex);
} OfxMultiThreadSuiteV1;

typedef struct OfxInteractSuiteV1 {
  OfxStatus (*interactSwapBuffers)(OfxInteractHandle interact);
  OfxStatus (*interactRedraw)(OfxInteractHandle interact);
  OfxStatus (*interactGetPropertySet)(OfxInteractHandle interact, OfxPropertySetHandle* property);
} OfxInteractSuiteV1;

typedef struct OfxMemorySuiteV1 {
  OfxStatus (*memoryAlloc)(void* handle, size_t nBytes, void** allocatedData);
  OfxStatus (*memoryFree)(void* allocatedData);
} OfxMemorySuiteV1;

typedef struct OfxMessageSuiteV1 {
  OfxStatus (*message)(void* handle, const char* messageType, const char* messageId, const char* format, ...);
} OfxMessageSuiteV1;

typedef struct OfxMessageSuiteV2 {
  OfxStatus (*message)(void* handle, const char* messageType, const char* messageId, const char* format, ...);
  OfxStatus (*setPersistentMessage)(void* handle, const char* messageType, const char* messageId,
                                    const char* format, ...);
  OfxStatus (*clearPersistentMessage)(void* handle);
} OfxMessageSuiteV2;

#ifdef __cplusplus
} /* extern "C" */
#endif

#define VITREL_OFX_MEMBER(suite, member, i) VITREL_OFX_ASSERT(offsetof(suite, member) == 8 * (i))

VITREL_OFX_ASSERT(sizeof(OfxPropertySuiteV1) == 144);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propSetPointer, 0);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propSetString, 1);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propSetDouble, 2);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propSetInt, 3);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propSetPointerN, 4);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propSetStringN, 5);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propSetDoubleN, 6);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propSetIntN, 7);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propGetPointer, 8);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propGetString, 9);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propGetDouble, 10);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propGetInt, 11);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propGetPointerN, 12);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propGetStringN, 13);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propGetDoubleN, 14);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propGetIntN, 15);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propReset, 16);
VITREL_OFX_MEMBER(OfxPropertySuiteV1, propGetDimension, 17);

VITREL_OFX_ASSERT(sizeof(OfxParameterSuiteV1) == 144);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramDefine, 0);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramGetHandle, 1);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramSetGetPropertySet, 2);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramGetPropertySet, 3);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramGetValue, 4);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramGetValueAtTime, 5);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramGetDerivative, 6);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramGetIntegral, 7);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramSetValue, 8);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramSetValueAtTime, 9);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramGetNumKeys, 10);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramGetKeyTime, 11);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramGetKeyIndex, 12);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramDeleteKey, 13);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramDeleteAllKeys, 14);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramCopy, 15);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramEditBegin, 16);
VITREL_OFX_MEMBER(OfxParameterSuiteV1, paramEditEnd, 17);

VITREL_OFX_ASSERT(sizeof(OfxImageEffectSuiteV1) == 104);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, getPropertySet, 0);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, getParamSet, 1);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, clipDefine, 2);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, clipGetHandle, 3);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, clipGetPropertySet, 4);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, clipGetImage, 5);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, clipReleaseImage, 6);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, clipGetRegionOfDefinition, 7);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, abort, 8);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, imageMemoryAlloc, 9);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, imageMemoryFree, 10);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, imageMemoryLock, 11);
VITREL_OFX_MEMBER(OfxImageEffectSuiteV1, imageMemoryUnlock, 12);

VITREL_OFX_ASSERT(sizeof(OfxMultiThreadSuiteV1) == 72);
VITREL_OFX_MEMBER(OfxMultiThreadSuiteV1, multiThread, 0);
VITREL_OFX_MEMBER(OfxMultiThreadSuiteV1, multiThreadNumCPUs, 1);
VITREL_OFX_MEMBER(OfxMultiThreadSuiteV1, multiThreadIndex, 2);
VITREL_OFX_MEMBER(OfxMultiThreadSuiteV1, multiThreadIsSpawnedThread, 3);
VITREL_OFX_MEMBER(OfxMultiThreadSuiteV1, mutexCreate, 4);
VITREL_OFX_MEMBER(OfxMultiThreadSuiteV1, mutexDestroy, 5);
VITREL_OFX_MEMBER(OfxMultiThreadSuiteV1, mutexLock, 6);
VITREL_OFX_MEMBER(OfxMultiThreadSuiteV1, mutexUnLock, 7);
VITREL_OFX_MEMBER(OfxMultiThreadSuiteV1, mutexTryLock, 8);

VITREL_OFX_ASSERT(sizeof(OfxInteractSuiteV1) == 24);
VITREL_OFX_MEMBER(OfxInteractSuiteV1, interactSwapBuffers, 0);
VITREL_OFX_MEMBER(OfxInteractSuiteV1, interactRedraw, 1);
VITREL_OFX_MEMBER(OfxInteractSuiteV1, interactGetPropertySet, 2);

VITREL_OFX_ASSERT(sizeof(OfxMemorySuiteV1) == 16);
VITREL_OFX_MEMBER(OfxMemorySuiteV1, memoryAlloc, 0);
VITREL_OFX_MEMBER(OfxMemorySuiteV1, memoryFree, 1);

VITREL_OFX_ASSERT(sizeof(OfxMessageSuiteV1) == 8);
VITREL_OFX_MEMBER(OfxMessageSuiteV1, message, 0);

VITREL_OFX_ASSERT(sizeof(OfxMessageSuiteV2) == 24);
VITREL_OFX_MEMBER(OfxMessageSuiteV2, message, 0);
VITREL_OFX_MEMBER(OfxMessageSuiteV2, setPersistentMessage, 1);
VITREL_OFX_MEMBER(OfxMessageSuiteV2, clearPersistentMessage, 2);

#undef VITREL_OFX_MEMBER

#endif
