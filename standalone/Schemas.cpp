#include "Schemas.h"

#include "Params.h"

#include <cfloat>
#include <climits>

namespace vitrel::standalone {

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;
using Doubles = std::vector<double>;
using Pointers = std::vector<void*>;
constexpr bool kVariable = false;

bool isOneOf(const std::string& type, std::initializer_list<const char*> types) {
  for (const char* t : types)
    if (type == t) return true;
  return false;
}

void defineCommonParam(PropertySet& p, const std::string& type, const std::string& name) {
  p.define(kOfxPropType, Strings{kOfxTypeParameter});
  p.define(kOfxPropName, Strings{name});
  p.define(kOfxPropLabel, Strings{name});
  p.define(kOfxPropShortLabel, Strings{name});
  p.define(kOfxPropLongLabel, Strings{name});
  p.define(kOfxParamPropType, Strings{type});
  p.define(kOfxParamPropScriptName, Strings{name});
  p.define(kOfxParamPropHint, Strings{""});
  p.define(kOfxParamPropParent, Strings{""});
  p.define(kOfxParamPropSecret, Ints{0});
  p.define(kOfxParamPropEnabled, Ints{1});
  p.define(kOfxParamPropDataPtr, Pointers{nullptr});
  p.define(kOfxPropIcon, Strings{"", ""});
}

void defineValuedParam(PropertySet& p, bool animates) {
  p.define(kOfxParamPropAnimates, Ints{animates ? 1 : 0});
  p.define(kOfxParamPropIsAnimating, Ints{0});
  p.define(kOfxParamPropIsAutoKeying, Ints{0});
  p.define(kOfxParamPropPersistant, Ints{1});
  p.define(kOfxParamPropEvaluateOnChange, Ints{1});
  p.define(kOfxParamPropPluginMayWrite, Ints{0});
  p.define(kOfxParamPropCanUndo, Ints{1});
  p.define(kOfxParamPropCacheInvalidation, Strings{kOfxParamInvalidateValueChange});
  p.define(kOfxParamPropInteractV1, Pointers{nullptr});
  p.define(kOfxParamPropInteractSize, Doubles{0, 0});
  p.define(kOfxParamPropInteractSizeAspect, Doubles{1});
  p.define(kOfxParamPropInteractMinimumSize, Doubles{10, 10});
  p.define(kOfxParamPropInteractPreferedSize, Ints{10, 10});
}

void defineIntRange(PropertySet& p, int dims, int fallback) {
  p.define(kOfxParamPropDefault, Ints(static_cast<std::size_t>(dims), fallback));
  p.define(kOfxParamPropMin, Ints(static_cast<std::size_t>(dims), INT_MIN));
  p.define(kOfxParamPropMax, Ints(static_cast<std::size_t>(dims), INT_MAX));
  p.define(kOfxParamPropDisplayMin, Ints(static_cast<std::size_t>(dims), INT_MIN));
  p.define(kOfxParamPropDisplayMax, Ints(static_cast<std::size_t>(dims), INT_MAX));
}

void defineDoubleRange(PropertySet& p, int dims, bool colour) {
  auto n = static_cast<std::size_t>(dims);
  p.define(kOfxParamPropDefault, Doubles(n, 0.0));
  p.define(kOfxParamPropMin, Doubles(n, colour ? 0.0 : -DBL_MAX));
  p.define(kOfxParamPropMax, Doubles(n, colour ? 1.0 : DBL_MAX));
  p.define(kOfxParamPropDisplayMin, Doubles(n, colour ? 0.0 : -DBL_MAX));
  p.define(kOfxParamPropDisplayMax, Doubles(n, colour ? 1.0 : DBL_MAX));
  if (colour) return;
  p.define(kOfxParamPropIncrement, Doubles{1});
  p.define(kOfxParamPropDigits, Ints{2});
  p.define(kOfxParamPropDoubleType, Strings{kOfxParamDoubleTypePlain});
  p.define(kOfxParamPropDefaultCoordinateSystem, Strings{kOfxParamCoordinatesCanonical});
  p.define(kOfxParamPropShowTimeMarker, Ints{0});
  if (dims >= 2) {
    Strings labels{"x", "y", "z"};
    labels.resize(n);
    p.define(kOfxParamPropDimensionLabel, labels);
    p.define(kOfxParamPropHasHostOverlayHandle, Ints{0});
    p.define(kOfxParamPropUseHostOverlayHandle, Ints{0});
  }
}

}  // namespace

bool defineParamProperties(PropertySet& p, const std::string& type, const std::string& name) {
  if (isOneOf(type, {kOfxParamTypeInteger, kOfxParamTypeInteger2D, kOfxParamTypeInteger3D})) {
    defineCommonParam(p, type, name);
    defineValuedParam(p, true);
    defineIntRange(p, type == kOfxParamTypeInteger ? 1 : type == kOfxParamTypeInteger2D ? 2 : 3, 0);
    if (type != kOfxParamTypeInteger) {
      Strings labels{"x", "y", "z"};
      labels.resize(type == kOfxParamTypeInteger2D ? 2 : 3);
      p.define(kOfxParamPropDimensionLabel, labels);
    }
  } else if (isOneOf(type, {kOfxParamTypeDouble, kOfxParamTypeDouble2D, kOfxParamTypeDouble3D})) {
    defineCommonParam(p, type, name);
    defineValuedParam(p, true);
    defineDoubleRange(p, type == kOfxParamTypeDouble ? 1 : type == kOfxParamTypeDouble2D ? 2 : 3, false);
  } else if (isOneOf(type, {kOfxParamTypeRGB, kOfxParamTypeRGBA})) {
    defineCommonParam(p, type, name);
    defineValuedParam(p, true);
    defineDoubleRange(p, type == kOfxParamTypeRGB ? 3 : 4, true);
    p.define(kOfxParamPropDimensionLabel, type == kOfxParamTypeRGB ? Strings{"r", "g", "b"} : Strings{"r", "g", "b", "a"});
  } else if (type == kOfxParamTypeBoolean) {
    defineCommonParam(p, type, name);
    defineValuedParam(p, true);
    p.define(kOfxParamPropDefault, Ints{0});
  } else if (type == kOfxParamTypeChoice) {
    defineCommonParam(p, type, name);
    defineValuedParam(p, true);
    p.define(kOfxParamPropDefault, Ints{0});
    p.define(kOfxParamPropChoiceOption, Strings{}, kVariable);
  } else if (type == kOfxParamTypeString) {
    defineCommonParam(p, type, name);
    defineValuedParam(p, true);
    p.define(kOfxParamPropDefault, Strings{""});
    p.define(kOfxParamPropStringMode, Strings{kOfxParamStringIsSingleLine});
    p.define(kOfxParamPropStringFilePathExists, Ints{1});
  } else if (type == kOfxParamTypeCustom) {
    defineCommonParam(p, type, name);
    defineValuedParam(p, false);
    p.define(kOfxParamPropDefault, Strings{""});
    p.define(kOfxParamPropCustomInterpCallbackV1, Pointers{nullptr});
  } else if (type == kOfxParamTypeGroup) {
    defineCommonParam(p, type, name);
    p.define(kOfxParamPropGroupOpen, Ints{1});
  } else if (type == kOfxParamTypePage) {
    defineCommonParam(p, type, name);
    p.define(kOfxParamPropPageChild, Strings{}, kVariable);
  } else if (type == kOfxParamTypePushButton) {
    defineCommonParam(p, type, name);
    p.define(kOfxParamPropCanUndo, Ints{1});
    p.define(kOfxParamPropInteractV1, Pointers{nullptr});
  } else {
    return false;
  }
  return true;
}

void defineHostProperties(PropertySet& p) {
  p.define(kOfxPropType, Strings{kOfxTypeImageEffectHost});
  p.define(kOfxPropName, Strings{"org.vitrel.standalone"});
  p.define(kOfxPropLabel, Strings{"Vitrel standalone host"});
  p.define(kOfxPropVersion, Ints{1, 0, 0}, kVariable);
  p.define(kOfxPropVersionLabel, Strings{"1.0"});
  p.define(kOfxPropAPIVersion, Ints{1, 4}, kVariable);
  p.define(kOfxImageEffectHostPropIsBackground, Ints{0});
  p.define(kOfxImageEffectPropSupportsOverlays, Ints{1});
  p.define(kOfxImageEffectPropSupportsMultiResolution, Ints{1});
  p.define(kOfxImageEffectPropSupportsTiles, Ints{1});
  p.define(kOfxImageEffectPropTemporalClipAccess, Ints{1});
  p.define(kOfxImageEffectPropSupportedComponents,
           Strings{kOfxImageComponentRGBA, kOfxImageComponentRGB, kOfxImageComponentAlpha}, kVariable);
  p.define(kOfxImageEffectPropSupportedContexts,
           Strings{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}, kVariable);
  p.define(kOfxImageEffectPropSupportedPixelDepths,
           Strings{kOfxBitDepthByte, kOfxBitDepthShort, kOfxBitDepthHalf, kOfxBitDepthFloat}, kVariable);
  p.define(kOfxImageEffectPropSupportsMultipleClipDepths, Ints{1});
  p.define(kOfxImageEffectPropSupportsMultipleClipPARs, Ints{0});
  p.define(kOfxImageEffectPropSetableFrameRate, Ints{0});
  p.define(kOfxImageEffectPropSetableFielding, Ints{0});
  p.define(kOfxImageEffectInstancePropSequentialRender, Ints{0});
  p.define(kOfxImageEffectHostPropNativeOrigin, Strings{kOfxHostNativeOriginBottomLeft});
  p.define(kOfxImageEffectPropRenderQualityDraft, Ints{1});
  p.define(kOfxImageEffectPropOpenGLRenderSupported, Strings{"false"});
  p.define(kOfxParamHostPropSupportsCustomAnimation, Ints{0});
  p.define(kOfxParamHostPropSupportsStringAnimation, Ints{1});
  p.define(kOfxParamHostPropSupportsBooleanAnimation, Ints{1});
  p.define(kOfxParamHostPropSupportsChoiceAnimation, Ints{1});
  p.define(kOfxParamHostPropSupportsCustomInteract, Ints{1});
  p.define(kOfxParamHostPropMaxParameters, Ints{-1});
  p.define(kOfxParamHostPropMaxPages, Ints{0});
  p.define(kOfxParamHostPropPageRowColumnCount, Ints{0, 0});
  p.define(kOfxPropHostOSHandle, Pointers{nullptr});
}

void defineEffectDescriptor(PropertySet& p, const std::string& bundlePath) {
  p.define(kOfxPropType, Strings{kOfxTypeImageEffect});
  p.define(kOfxPropLabel, Strings{""});
  p.define(kOfxPropShortLabel, Strings{""});
  p.define(kOfxPropLongLabel, Strings{""});
  p.define(kOfxPropVersion, Ints{0}, kVariable);
  p.define(kOfxPropVersionLabel, Strings{""});
  p.define(kOfxPropPluginDescription, Strings{""});
  p.define(kOfxPropIcon, Strings{"", ""});
  p.define(kOfxPluginPropFilePath, Strings{bundlePath});
  p.define(kOfxImageEffectPropSupportedContexts, Strings{}, kVariable);
  p.define(kOfxImageEffectPluginPropGrouping, Strings{""});
  p.define(kOfxImageEffectPluginPropSingleInstance, Ints{0});
  p.define(kOfxImageEffectPluginRenderThreadSafety, Strings{kOfxImageEffectRenderInstanceSafe});
  p.define(kOfxImageEffectPluginPropHostFrameThreading, Ints{1});
  p.define(kOfxImageEffectPluginPropOverlayInteractV1, Pointers{nullptr});
  p.define(kOfxImageEffectPropSupportsMultiResolution, Ints{1});
  p.define(kOfxImageEffectPropSupportsTiles, Ints{1});
  p.define(kOfxImageEffectPropTemporalClipAccess, Ints{0});
  p.define(kOfxImageEffectPropSupportedPixelDepths, Strings{}, kVariable);
  p.define(kOfxImageEffectPluginPropFieldRenderTwiceAlways, Ints{1});
  p.define(kOfxImageEffectPropSupportsMultipleClipDepths, Ints{0});
  p.define(kOfxImageEffectPropSupportsMultipleClipPARs, Ints{0});
  p.define(kOfxImageEffectPropClipPreferencesSlaveParam, Strings{}, kVariable);
  p.define(kOfxImageEffectInstancePropSequentialRender, Ints{0});
  p.define(kOfxImageEffectPropOpenGLRenderSupported, Strings{"false"});
  p.define(kOfxPluginPropParamPageOrder, Strings{}, kVariable);
}

void defineEffectInstance(PropertySet& p, const std::string& context) {
  p.define(kOfxPropType, Strings{kOfxTypeImageEffectInstance});
  p.define(kOfxImageEffectPropContext, Strings{context});
  p.define(kOfxPropInstanceData, Pointers{nullptr});
  p.define(kOfxPropIsInteractive, Ints{0});
  p.define(kOfxImageEffectPropProjectSize, Doubles{1920, 1080});
  p.define(kOfxImageEffectPropProjectOffset, Doubles{0, 0});
  p.define(kOfxImageEffectPropProjectExtent, Doubles{1920, 1080});
  p.define(kOfxImageEffectPropProjectPixelAspectRatio, Doubles{1});
  p.define(kOfxImageEffectInstancePropEffectDuration, Doubles{1000});
  p.define(kOfxImageEffectPropFrameRate, Doubles{24});
  p.define(kOfxImageEffectPropSupportsTiles, Ints{1});
}

void defineClipDescriptor(PropertySet& p, const std::string& name) {
  p.define(kOfxPropType, Strings{kOfxTypeClip});
  p.define(kOfxPropName, Strings{name});
  p.define(kOfxPropLabel, Strings{name});
  p.define(kOfxPropShortLabel, Strings{name});
  p.define(kOfxPropLongLabel, Strings{name});
  p.define(kOfxImageEffectPropSupportedComponents, Strings{}, kVariable);
  p.define(kOfxImageEffectPropTemporalClipAccess, Ints{0});
  p.define(kOfxImageClipPropOptional, Ints{0});
  p.define(kOfxImageClipPropFieldExtraction, Strings{kOfxImageFieldDoubled});
  p.define(kOfxImageClipPropIsMask, Ints{0});
  p.define(kOfxImageEffectPropSupportsTiles, Ints{1});
}

void defineClipInstance(PropertySet& p) {
  p.define(kOfxImageEffectPropPixelDepth, Strings{kOfxBitDepthFloat});
  p.define(kOfxImageEffectPropComponents, Strings{kOfxImageComponentRGBA});
  p.define(kOfxImageClipPropUnmappedPixelDepth, Strings{kOfxBitDepthFloat});
  p.define(kOfxImageClipPropUnmappedComponents, Strings{kOfxImageComponentRGBA});
  p.define(kOfxImageEffectPropPreMultiplication, Strings{kOfxImagePreMultiplied});
  p.define(kOfxImagePropPixelAspectRatio, Doubles{1});
  p.define(kOfxImageEffectPropFrameRate, Doubles{24});
  p.define(kOfxImageEffectPropFrameRange, Doubles{0, 1000});
  p.define(kOfxImageClipPropFieldOrder, Strings{kOfxImageFieldNone});
  p.define(kOfxImageClipPropConnected, Ints{1});
  p.define(kOfxImageEffectPropUnmappedFrameRange, Doubles{0, 1000});
  p.define(kOfxImageEffectPropUnmappedFrameRate, Doubles{24});
  p.define(kOfxImageClipPropContinuousSamples, Ints{0});
}

void defineImage(PropertySet& p) {
  p.define(kOfxPropType, Strings{kOfxTypeImage});
  p.define(kOfxImageEffectPropPixelDepth, Strings{kOfxBitDepthFloat});
  p.define(kOfxImageEffectPropComponents, Strings{kOfxImageComponentRGBA});
  p.define(kOfxImageEffectPropPreMultiplication, Strings{kOfxImagePreMultiplied});
  p.define(kOfxImageEffectPropRenderScale, Doubles{1, 1});
  p.define(kOfxImagePropPixelAspectRatio, Doubles{1});
  p.define(kOfxImagePropData, Pointers{nullptr});
  p.define(kOfxImagePropBounds, Ints{0, 0, 0, 0});
  p.define(kOfxImagePropRegionOfDefinition, Ints{0, 0, 0, 0});
  p.define(kOfxImagePropRowBytes, Ints{0});
  p.define(kOfxImagePropField, Strings{kOfxImageFieldNone});
  p.define(kOfxImagePropUniqueIdentifier, Strings{""});
}

void defineInteractDescriptor(PropertySet& p) {
  p.define(kOfxInteractPropHasAlpha, Ints{0});
  p.define(kOfxInteractPropBitDepth, Ints{8});
}

void defineInteractInstance(PropertySet& p, void* effect) {
  defineInteractDescriptor(p);
  p.define(kOfxPropEffectInstance, Pointers{effect});
  p.define(kOfxPropInstanceData, Pointers{nullptr});
  p.define(kOfxInteractPropPixelScale, Doubles{1, 1});
  p.define(kOfxInteractPropBackgroundColour, Doubles{0, 0, 0});
  p.define(kOfxInteractPropSuggestedColour, Doubles{1, 1, 1});
  p.define(kOfxInteractPropSlaveToParam, Strings{}, kVariable);
}

}  // namespace vitrel::standalone
