// The OpenFX string names: actions, suites, properties, enumerated values
// and parameter types. Several strings differ from their constant's name
// (a leading k kept, a word missing); each value here is the one hosts use.
#ifndef VITREL_OFX_NAMES_H
#define VITREL_OFX_NAMES_H

// Actions: the action string handed to a main entry point.
constexpr const char* kOfxActionLoad = "OfxActionLoad";
constexpr const char* kOfxActionDescribe = "OfxActionDescribe";
constexpr const char* kOfxActionUnload = "OfxActionUnload";
constexpr const char* kOfxActionPurgeCaches = "OfxActionPurgeCaches";
constexpr const char* kOfxActionSyncPrivateData = "OfxActionSyncPrivateData";
constexpr const char* kOfxActionCreateInstance = "OfxActionCreateInstance";
constexpr const char* kOfxActionDestroyInstance = "OfxActionDestroyInstance";
constexpr const char* kOfxActionInstanceChanged = "OfxActionInstanceChanged";
constexpr const char* kOfxActionBeginInstanceChanged = "OfxActionBeginInstanceChanged";
constexpr const char* kOfxActionEndInstanceChanged = "OfxActionEndInstanceChanged";
constexpr const char* kOfxActionBeginInstanceEdit = "OfxActionBeginInstanceEdit";
constexpr const char* kOfxActionEndInstanceEdit = "OfxActionEndInstanceEdit";
constexpr const char* kOfxImageEffectActionDescribeInContext = "OfxImageEffectActionDescribeInContext";
constexpr const char* kOfxImageEffectActionGetRegionOfDefinition = "OfxImageEffectActionGetRegionOfDefinition";
constexpr const char* kOfxImageEffectActionGetRegionsOfInterest = "OfxImageEffectActionGetRegionsOfInterest";
constexpr const char* kOfxImageEffectActionGetTimeDomain = "OfxImageEffectActionGetTimeDomain";
constexpr const char* kOfxImageEffectActionGetFramesNeeded = "OfxImageEffectActionGetFramesNeeded";
constexpr const char* kOfxImageEffectActionGetClipPreferences = "OfxImageEffectActionGetClipPreferences";
constexpr const char* kOfxImageEffectActionIsIdentity = "OfxImageEffectActionIsIdentity";
constexpr const char* kOfxImageEffectActionRender = "OfxImageEffectActionRender";
constexpr const char* kOfxImageEffectActionBeginSequenceRender = "OfxImageEffectActionBeginSequenceRender";
constexpr const char* kOfxImageEffectActionEndSequenceRender = "OfxImageEffectActionEndSequenceRender";
constexpr const char* kOfxInteractActionDraw = "OfxInteractActionDraw";
constexpr const char* kOfxInteractActionPenMotion = "OfxInteractActionPenMotion";
constexpr const char* kOfxInteractActionPenDown = "OfxInteractActionPenDown";
constexpr const char* kOfxInteractActionPenUp = "OfxInteractActionPenUp";
constexpr const char* kOfxInteractActionKeyDown = "OfxInteractActionKeyDown";
constexpr const char* kOfxInteractActionKeyUp = "OfxInteractActionKeyUp";
constexpr const char* kOfxInteractActionKeyRepeat = "OfxInteractActionKeyRepeat";
constexpr const char* kOfxInteractActionGainFocus = "OfxInteractActionGainFocus";
constexpr const char* kOfxInteractActionLoseFocus = "OfxInteractActionLoseFocus";
constexpr const char* kOfxActionOpenGLContextAttached = "OfxActionOpenGLContextAttached";
constexpr const char* kOfxActionOpenGLContextDetached = "kOfxActionOpenGLContextDetached";
// Interact descriptors and instances reuse the effect action strings.
constexpr const char* kOfxActionDescribeInteract = "OfxActionDescribe";
constexpr const char* kOfxActionCreateInstanceInteract = "OfxActionCreateInstance";
constexpr const char* kOfxActionDestroyInstanceInteract = "OfxActionDestroyInstance";

// The plug-in API name and the suite names passed to fetchSuite.
constexpr const char* kOfxImageEffectPluginApi = "OfxImageEffectPluginAPI";
constexpr int kOfxImageEffectPluginApiVersion = 1;
constexpr const char* kOfxPropertySuite = "OfxPropertySuite";
constexpr const char* kOfxParameterSuite = "OfxParameterSuite";
constexpr const char* kOfxImageEffectSuite = "OfxImageEffectSuite";
constexpr const char* kOfxMultiThreadSuite = "OfxMultiThreadSuite";
constexpr const char* kOfxInteractSuite = "OfxInteractSuite";
constexpr const char* kOfxMemorySuite = "OfxMemorySuite";
constexpr const char* kOfxMessageSuite = "OfxMessageSuite";
constexpr const char* kOfxOpenGLRenderSuite = "OfxImageEffectOpenGLRenderSuite";

// General properties.
constexpr const char* kOfxPropAPIVersion = "OfxPropAPIVersion";
constexpr const char* kOfxPropTime = "OfxPropTime";
constexpr const char* kOfxPropIsInteractive = "OfxPropIsInteractive";
constexpr const char* kOfxPluginPropFilePath = "OfxPluginPropFilePath";
constexpr const char* kOfxPropInstanceData = "OfxPropInstanceData";
constexpr const char* kOfxPropType = "OfxPropType";
constexpr const char* kOfxPropName = "OfxPropName";
constexpr const char* kOfxPropVersion = "OfxPropVersion";
constexpr const char* kOfxPropVersionLabel = "OfxPropVersionLabel";
constexpr const char* kOfxPropPluginDescription = "OfxPropPluginDescription";
constexpr const char* kOfxPropLabel = "OfxPropLabel";
constexpr const char* kOfxPropShortLabel = "OfxPropShortLabel";
constexpr const char* kOfxPropLongLabel = "OfxPropLongLabel";
constexpr const char* kOfxPropIcon = "OfxPropIcon";
constexpr const char* kOfxPropChangeReason = "OfxPropChangeReason";
constexpr const char* kOfxPropEffectInstance = "OfxPropEffectInstance";
constexpr const char* kOfxPropHostOSHandle = "OfxPropHostOSHandle";

// Image-effect properties: descriptor, instance, clip, image and action arguments.
constexpr const char* kOfxImageEffectPropSupportedContexts = "OfxImageEffectPropSupportedContexts";
constexpr const char* kOfxImageEffectPropPluginHandle = "OfxImageEffectPropPluginHandle";
constexpr const char* kOfxImageEffectHostPropIsBackground = "OfxImageEffectHostPropIsBackground";
constexpr const char* kOfxImageEffectPluginPropSingleInstance = "OfxImageEffectPluginPropSingleInstance";
constexpr const char* kOfxImageEffectPluginRenderThreadSafety = "OfxImageEffectPluginRenderThreadSafety";
constexpr const char* kOfxImageEffectPluginPropHostFrameThreading = "OfxImageEffectPluginPropHostFrameThreading";
constexpr const char* kOfxImageEffectPropSupportsMultipleClipDepths = "OfxImageEffectPropMultipleClipDepths";
constexpr const char* kOfxImageEffectPropSupportsMultipleClipPARs = "OfxImageEffectPropSupportsMultipleClipPARs";
constexpr const char* kOfxImageEffectPropClipPreferencesSlaveParam = "OfxImageEffectPropClipPreferencesSlaveParam";
constexpr const char* kOfxImageEffectPropSetableFrameRate = "OfxImageEffectPropSetableFrameRate";
constexpr const char* kOfxImageEffectPropSetableFielding = "OfxImageEffectPropSetableFielding";
constexpr const char* kOfxImageEffectInstancePropSequentialRender = "OfxImageEffectInstancePropSequentialRender";
constexpr const char* kOfxImageEffectPropSequentialRenderStatus = "OfxImageEffectPropSequentialRenderStatus";
constexpr const char* kOfxImageEffectHostPropNativeOrigin = "OfxImageEffectHostPropNativeOrigin";
constexpr const char* kOfxImageEffectPropInteractiveRenderStatus = "OfxImageEffectPropInteractiveRenderStatus";
constexpr const char* kOfxImageEffectPluginPropGrouping = "OfxImageEffectPluginPropGrouping";
constexpr const char* kOfxImageEffectPropSupportsOverlays = "OfxImageEffectPropSupportsOverlays";
constexpr const char* kOfxImageEffectPluginPropOverlayInteractV1 = "OfxImageEffectPluginPropOverlayInteractV1";
constexpr const char* kOfxImageEffectPropSupportsMultiResolution = "OfxImageEffectPropSupportsMultiResolution";
constexpr const char* kOfxImageEffectPropSupportsTiles = "OfxImageEffectPropSupportsTiles";
constexpr const char* kOfxImageEffectPropTemporalClipAccess = "OfxImageEffectPropTemporalClipAccess";
constexpr const char* kOfxImageEffectPropContext = "OfxImageEffectPropContext";
constexpr const char* kOfxImageEffectPropPixelDepth = "OfxImageEffectPropPixelDepth";
constexpr const char* kOfxImageEffectPropComponents = "OfxImageEffectPropComponents";
constexpr const char* kOfxImagePropUniqueIdentifier = "OfxImagePropUniqueIdentifier";
constexpr const char* kOfxImageClipPropContinuousSamples = "OfxImageClipPropContinuousSamples";
constexpr const char* kOfxImageClipPropUnmappedPixelDepth = "OfxImageClipPropUnmappedPixelDepth";
constexpr const char* kOfxImageClipPropUnmappedComponents = "OfxImageClipPropUnmappedComponents";
constexpr const char* kOfxImageEffectPropPreMultiplication = "OfxImageEffectPropPreMultiplication";
constexpr const char* kOfxImageEffectPropSupportedPixelDepths = "OfxImageEffectPropSupportedPixelDepths";
constexpr const char* kOfxImageEffectPropSupportedComponents = "OfxImageEffectPropSupportedComponents";
constexpr const char* kOfxImageClipPropOptional = "OfxImageClipPropOptional";
constexpr const char* kOfxImageClipPropIsMask = "OfxImageClipPropIsMask";
constexpr const char* kOfxImagePropPixelAspectRatio = "OfxImagePropPixelAspectRatio";
constexpr const char* kOfxImageEffectPropFrameRate = "OfxImageEffectPropFrameRate";
constexpr const char* kOfxImageEffectPropUnmappedFrameRate = "OfxImageEffectPropUnmappedFrameRate";
constexpr const char* kOfxImageEffectPropFrameStep = "OfxImageEffectPropFrameStep";
constexpr const char* kOfxImageEffectPropFrameRange = "OfxImageEffectPropFrameRange";
constexpr const char* kOfxImageEffectPropUnmappedFrameRange = "OfxImageEffectPropUnmappedFrameRange";
constexpr const char* kOfxImageClipPropConnected = "OfxImageClipPropConnected";
constexpr const char* kOfxImageEffectFrameVarying = "OfxImageEffectFrameVarying";
constexpr const char* kOfxImageEffectPropRenderScale = "OfxImageEffectPropRenderScale";
constexpr const char* kOfxImageEffectPropRenderQualityDraft = "OfxImageEffectPropRenderQualityDraft";
constexpr const char* kOfxImageEffectPropProjectExtent = "OfxImageEffectPropProjectExtent";
constexpr const char* kOfxImageEffectPropProjectSize = "OfxImageEffectPropProjectSize";
constexpr const char* kOfxImageEffectPropProjectOffset = "OfxImageEffectPropProjectOffset";
constexpr const char* kOfxImageEffectPropProjectPixelAspectRatio = "OfxImageEffectPropPixelAspectRatio";
constexpr const char* kOfxImageEffectInstancePropEffectDuration = "OfxImageEffectInstancePropEffectDuration";
constexpr const char* kOfxImageClipPropFieldOrder = "OfxImageClipPropFieldOrder";
constexpr const char* kOfxImagePropData = "OfxImagePropData";
constexpr const char* kOfxImagePropBounds = "OfxImagePropBounds";
constexpr const char* kOfxImagePropRegionOfDefinition = "OfxImagePropRegionOfDefinition";
constexpr const char* kOfxImagePropRowBytes = "OfxImagePropRowBytes";
constexpr const char* kOfxImagePropField = "OfxImagePropField";
constexpr const char* kOfxImageEffectPluginPropFieldRenderTwiceAlways = "OfxImageEffectPluginPropFieldRenderTwiceAlways";
constexpr const char* kOfxImageClipPropFieldExtraction = "OfxImageClipPropFieldExtraction";
constexpr const char* kOfxImageEffectPropFieldToRender = "OfxImageEffectPropFieldToRender";
constexpr const char* kOfxImageEffectPropRegionOfDefinition = "OfxImageEffectPropRegionOfDefinition";
constexpr const char* kOfxImageEffectPropRegionOfInterest = "OfxImageEffectPropRegionOfInterest";
constexpr const char* kOfxImageEffectPropRenderWindow = "OfxImageEffectPropRenderWindow";

// Enumerated values of image-effect properties, clip and parameter names.
constexpr const char* kOfxImageEffectContextGenerator = "OfxImageEffectContextGenerator";
constexpr const char* kOfxImageEffectContextFilter = "OfxImageEffectContextFilter";
constexpr const char* kOfxImageEffectContextTransition = "OfxImageEffectContextTransition";
constexpr const char* kOfxImageEffectContextPaint = "OfxImageEffectContextPaint";
constexpr const char* kOfxImageEffectContextGeneral = "OfxImageEffectContextGeneral";
constexpr const char* kOfxImageEffectContextRetimer = "OfxImageEffectContextRetimer";
constexpr const char* kOfxBitDepthNone = "OfxBitDepthNone";
constexpr const char* kOfxBitDepthByte = "OfxBitDepthByte";
constexpr const char* kOfxBitDepthShort = "OfxBitDepthShort";
constexpr const char* kOfxBitDepthHalf = "OfxBitDepthHalf";
constexpr const char* kOfxBitDepthFloat = "OfxBitDepthFloat";
constexpr const char* kOfxImageComponentNone = "OfxImageComponentNone";
constexpr const char* kOfxImageComponentRGBA = "OfxImageComponentRGBA";
constexpr const char* kOfxImageComponentRGB = "OfxImageComponentRGB";
constexpr const char* kOfxImageComponentAlpha = "OfxImageComponentAlpha";
constexpr const char* kOfxImageOpaque = "OfxImageOpaque";
constexpr const char* kOfxImagePreMultiplied = "OfxImageAlphaPremultiplied";
constexpr const char* kOfxImageUnPreMultiplied = "OfxImageAlphaUnPremultiplied";
constexpr const char* kOfxImageEffectRenderUnsafe = "OfxImageEffectRenderUnsafe";
constexpr const char* kOfxImageEffectRenderInstanceSafe = "OfxImageEffectRenderInstanceSafe";
constexpr const char* kOfxImageEffectRenderFullySafe = "OfxImageEffectRenderFullySafe";
constexpr const char* kOfxImageFieldNone = "OfxFieldNone";
constexpr const char* kOfxImageFieldLower = "OfxFieldLower";
constexpr const char* kOfxImageFieldUpper = "OfxFieldUpper";
constexpr const char* kOfxImageFieldBoth = "OfxFieldBoth";
constexpr const char* kOfxImageFieldSingle = "OfxFieldSingle";
constexpr const char* kOfxImageFieldDoubled = "OfxFieldDoubled";
constexpr const char* kOfxHostNativeOriginBottomLeft = "kOfxImageEffectHostPropNativeOriginBottomLeft";
constexpr const char* kOfxHostNativeOriginTopLeft = "kOfxImageEffectHostPropNativeOriginTopLeft";
constexpr const char* kOfxHostNativeOriginCenter = "kOfxImageEffectHostPropNativeOriginCenter";
constexpr const char* kOfxChangeUserEdited = "OfxChangeUserEdited";
constexpr const char* kOfxChangePluginEdited = "OfxChangePluginEdited";
constexpr const char* kOfxChangeTime = "OfxChangeTime";
constexpr const char* kOfxTypeImageEffectHost = "OfxTypeImageEffectHost";
constexpr const char* kOfxTypeImageEffect = "OfxTypeImageEffect";
constexpr const char* kOfxTypeImageEffectInstance = "OfxTypeImageEffectInstance";
constexpr const char* kOfxTypeClip = "OfxTypeClip";
constexpr const char* kOfxTypeImage = "OfxTypeImage";
constexpr const char* kOfxTypeParameter = "OfxTypeParameter";
constexpr const char* kOfxTypeParameterInstance = "OfxTypeParameterInstance";
constexpr const char* kOfxImageEffectOutputClipName = "Output";
constexpr const char* kOfxImageEffectSimpleSourceClipName = "Source";
constexpr const char* kOfxImageEffectTransitionSourceFromClipName = "SourceFrom";
constexpr const char* kOfxImageEffectTransitionSourceToClipName = "SourceTo";
constexpr const char* kOfxImageEffectTransitionParamName = "Transition";
constexpr const char* kOfxImageEffectRetimerParamName = "SourceTime";
constexpr const char* kOfxMessageFatal = "OfxMessageFatal";
constexpr const char* kOfxMessageError = "OfxMessageError";
constexpr const char* kOfxMessageWarning = "OfxMessageWarning";
constexpr const char* kOfxMessageMessage = "OfxMessageMessage";
constexpr const char* kOfxMessageLog = "OfxMessageLog";
constexpr const char* kOfxMessageQuestion = "OfxMessageQuestion";

// Parameter types, the paramType argument of paramDefine.
constexpr const char* kOfxParamTypeInteger = "OfxParamTypeInteger";
constexpr const char* kOfxParamTypeDouble = "OfxParamTypeDouble";
constexpr const char* kOfxParamTypeBoolean = "OfxParamTypeBoolean";
constexpr const char* kOfxParamTypeChoice = "OfxParamTypeChoice";
constexpr const char* kOfxParamTypeRGBA = "OfxParamTypeRGBA";
constexpr const char* kOfxParamTypeRGB = "OfxParamTypeRGB";
constexpr const char* kOfxParamTypeDouble2D = "OfxParamTypeDouble2D";
constexpr const char* kOfxParamTypeInteger2D = "OfxParamTypeInteger2D";
constexpr const char* kOfxParamTypeDouble3D = "OfxParamTypeDouble3D";
constexpr const char* kOfxParamTypeInteger3D = "OfxParamTypeInteger3D";
constexpr const char* kOfxParamTypeString = "OfxParamTypeString";
constexpr const char* kOfxParamTypeCustom = "OfxParamTypeCustom";
constexpr const char* kOfxParamTypeGroup = "OfxParamTypeGroup";
constexpr const char* kOfxParamTypePage = "OfxParamTypePage";
constexpr const char* kOfxParamTypePushButton = "OfxParamTypePushButton";

// Parameter and parameter-host properties.
constexpr const char* kOfxParamPropType = "OfxParamPropType";
constexpr const char* kOfxParamPropScriptName = "OfxParamPropScriptName";
constexpr const char* kOfxParamPropHint = "OfxParamPropHint";
constexpr const char* kOfxParamPropDefault = "OfxParamPropDefault";
constexpr const char* kOfxParamPropAnimates = "OfxParamPropAnimates";
constexpr const char* kOfxParamPropIsAnimating = "OfxParamPropIsAnimating";
constexpr const char* kOfxParamPropIsAutoKeying = "OfxParamPropIsAutoKeying";
constexpr const char* kOfxParamPropEvaluateOnChange = "OfxParamPropEvaluateOnChange";
constexpr const char* kOfxParamPropSecret = "OfxParamPropSecret";
constexpr const char* kOfxParamPropPersistant = "OfxParamPropPersistant";
constexpr const char* kOfxParamPropEnabled = "OfxParamPropEnabled";
constexpr const char* kOfxParamPropCanUndo = "OfxParamPropCanUndo";
constexpr const char* kOfxParamPropPluginMayWrite = "OfxParamPropPluginMayWrite";
constexpr const char* kOfxParamPropCacheInvalidation = "OfxParamPropCacheInvalidation";
constexpr const char* kOfxParamPropParent = "OfxParamPropParent";
constexpr const char* kOfxParamPropGroupOpen = "OfxParamPropGroupOpen";
constexpr const char* kOfxParamPropPageChild = "OfxParamPropPageChild";
constexpr const char* kOfxPluginPropParamPageOrder = "OfxPluginPropParamPageOrder";
constexpr const char* kOfxParamPropDataPtr = "OfxParamPropDataPtr";
constexpr const char* kOfxParamPropChoiceOption = "OfxParamPropChoiceOption";
constexpr const char* kOfxParamPropMin = "OfxParamPropMin";
constexpr const char* kOfxParamPropMax = "OfxParamPropMax";
constexpr const char* kOfxParamPropDisplayMin = "OfxParamPropDisplayMin";
constexpr const char* kOfxParamPropDisplayMax = "OfxParamPropDisplayMax";
constexpr const char* kOfxParamPropIncrement = "OfxParamPropIncrement";
constexpr const char* kOfxParamPropDigits = "OfxParamPropDigits";
constexpr const char* kOfxParamPropDimensionLabel = "OfxParamPropDimensionLabel";
constexpr const char* kOfxParamPropDoubleType = "OfxParamPropDoubleType";
constexpr const char* kOfxParamPropDefaultCoordinateSystem = "OfxParamPropDefaultCoordinateSystem";
constexpr const char* kOfxParamPropHasHostOverlayHandle = "OfxParamPropHasHostOverlayHandle";
constexpr const char* kOfxParamPropUseHostOverlayHandle = "kOfxParamPropUseHostOverlayHandle";
constexpr const char* kOfxParamPropShowTimeMarker = "OfxParamPropShowTimeMarker";
constexpr const char* kOfxParamPropInteractV1 = "OfxParamPropInteractV1";
constexpr const char* kOfxParamPropInteractSize = "OfxParamPropInteractSize";
constexpr const char* kOfxParamPropInteractSizeAspect = "OfxParamPropInteractSizeAspect";
constexpr const char* kOfxParamPropInteractMinimumSize = "OfxParamPropInteractMinimumSize";
constexpr const char* kOfxParamPropInteractPreferedSize = "OfxParamPropInteractPreferedSize";
constexpr const char* kOfxParamPropStringMode = "OfxParamPropStringMode";
constexpr const char* kOfxParamPropStringFilePathExists = "OfxParamPropStringFilePathExists";
constexpr const char* kOfxParamPropCustomValue = "OfxParamPropCustomValue";
constexpr const char* kOfxParamPropCustomInterpCallbackV1 = "OfxParamPropCustomCallbackV1";
constexpr const char* kOfxParamPropInterpolationTime = "OfxParamPropInterpolationTime";
constexpr const char* kOfxParamPropInterpolationAmount = "OfxParamPropInterpolationAmount";
constexpr const char* kOfxPropParamSetNeedsSyncing = "OfxPropParamSetNeedsSyncing";
constexpr const char* kOfxParamHostPropSupportsCustomAnimation = "OfxParamHostPropSupportsCustomAnimation";
constexpr const char* kOfxParamHostPropSupportsStringAnimation = "OfxParamHostPropSupportsStringAnimation";
constexpr const char* kOfxParamHostPropSupportsBooleanAnimation = "OfxParamHostPropSupportsBooleanAnimation";
constexpr const char* kOfxParamHostPropSupportsChoiceAnimation = "OfxParamHostPropSupportsChoiceAnimation";
constexpr const char* kOfxParamHostPropSupportsCustomInteract = "OfxParamHostPropSupportsCustomInteract";
constexpr const char* kOfxParamHostPropMaxParameters = "OfxParamHostPropMaxParameters";
constexpr const char* kOfxParamHostPropMaxPages = "OfxParamHostPropMaxPages";
constexpr const char* kOfxParamHostPropPageRowColumnCount = "OfxParamHostPropPageRowColumnCount";

// Enumerated values of parameter properties.
constexpr const char* kOfxParamDoubleTypePlain = "OfxParamDoubleTypePlain";
constexpr const char* kOfxParamDoubleTypeScale = "OfxParamDoubleTypeScale";
constexpr const char* kOfxParamDoubleTypeAngle = "OfxParamDoubleTypeAngle";
constexpr const char* kOfxParamDoubleTypeTime = "OfxParamDoubleTypeTime";
constexpr const char* kOfxParamDoubleTypeAbsoluteTime = "OfxParamDoubleTypeAbsoluteTime";
constexpr const char* kOfxParamDoubleTypeX = "OfxParamDoubleTypeX";
constexpr const char* kOfxParamDoubleTypeY = "OfxParamDoubleTypeY";
constexpr const char* kOfxParamDoubleTypeXAbsolute = "OfxParamDoubleTypeXAbsolute";
constexpr const char* kOfxParamDoubleTypeYAbsolute = "OfxParamDoubleTypeYAbsolute";
constexpr const char* kOfxParamDoubleTypeXY = "OfxParamDoubleTypeXY";
constexpr const char* kOfxParamDoubleTypeXYAbsolute = "OfxParamDoubleTypeXYAbsolute";
constexpr const char* kOfxParamCoordinatesCanonical = "OfxParamCoordinatesCanonical";
constexpr const char* kOfxParamCoordinatesNormalised = "OfxParamCoordinatesNormalised";
constexpr const char* kOfxParamStringIsSingleLine = "OfxParamStringIsSingleLine";
constexpr const char* kOfxParamStringIsMultiLine = "OfxParamStringIsMultiLine";
constexpr const char* kOfxParamStringIsFilePath = "OfxParamStringIsFilePath";
constexpr const char* kOfxParamStringIsDirectoryPath = "OfxParamStringIsDirectoryPath";
constexpr const char* kOfxParamStringIsLabel = "OfxParamStringIsLabel";
constexpr const char* kOfxParamStringIsRichTextFormat = "OfxParamStringIsRichTextFormat";
constexpr const char* kOfxParamInvalidateValueChange = "OfxParamInvalidateValueChange";
constexpr const char* kOfxParamInvalidateValueChangeToEnd = "OfxParamInvalidateValueChangeToEnd";
constexpr const char* kOfxParamInvalidateAll = "OfxParamInvalidateAll";
constexpr const char* kOfxParamPageSkipRow = "OfxParamPageSkipRow";
constexpr const char* kOfxParamPageSkipColumn = "OfxParamPageSkipColumn";

// Interact properties. Both key properties are spelled with a leading k.
constexpr const char* kOfxInteractPropSlaveToParam = "OfxInteractPropSlaveToParam";
constexpr const char* kOfxInteractPropPixelScale = "OfxInteractPropPixelScale";
constexpr const char* kOfxInteractPropBackgroundColour = "OfxInteractPropBackgroundColour";
constexpr const char* kOfxInteractPropSuggestedColour = "OfxInteractPropSuggestedColour";
constexpr const char* kOfxInteractPropPenPosition = "OfxInteractPropPenPosition";
constexpr const char* kOfxInteractPropPenViewportPosition = "OfxInteractPropPenViewportPosition";
constexpr const char* kOfxInteractPropPenPressure = "OfxInteractPropPenPressure";
constexpr const char* kOfxInteractPropBitDepth = "OfxInteractPropBitDepth";
constexpr const char* kOfxInteractPropHasAlpha = "OfxInteractPropHasAlpha";
constexpr const char* kOfxPropKeySym = "kOfxPropKeySym";
constexpr const char* kOfxPropKeyString = "kOfxPropKeyString";

// GPU rendering (OpenGL; Metal is optional and newer).
constexpr const char* kOfxImageEffectPropOpenGLRenderSupported = "OfxImageEffectPropOpenGLRenderSupported";
constexpr const char* kOfxOpenGLPropPixelDepth = "OfxOpenGLPropPixelDepth";
constexpr const char* kOfxImageEffectPropOpenGLEnabled = "OfxImageEffectPropOpenGLEnabled";
constexpr const char* kOfxImageEffectPropOpenGLTextureIndex = "OfxImageEffectPropOpenGLTextureIndex";
constexpr const char* kOfxImageEffectPropOpenGLTextureTarget = "OfxImageEffectPropOpenGLTextureTarget";
constexpr const char* kOfxImageEffectPropMetalRenderSupported = "OfxImageEffectPropMetalRenderSupported";
constexpr const char* kOfxImageEffectPropMetalEnabled = "OfxImageEffectPropMetalEnabled";
constexpr const char* kOfxImageEffectPropMetalCommandQueue = "OfxImageEffectPropMetalCommandQueue";

// A host extension: the screen pixel ratio of a viewer.
constexpr const char* kOfxInteractPropScreenPixelRatio = "OfxInteractPropScreenPixelRatio";

// Per-clip names in action arguments are a prefix followed by the clip name.
constexpr const char* kOfxImageClipPropRoIPrefix = "OfxImageClipPropRoI_";
constexpr const char* kOfxImageClipPropComponentsPrefix = "OfxImageClipPropComponents_";
constexpr const char* kOfxImageClipPropDepthPrefix = "OfxImageClipPropDepth_";
constexpr const char* kOfxImageClipPropPARPrefix = "OfxImageClipPropPAR_";
constexpr const char* kOfxImageClipPropFrameRangePrefix = "OfxImageClipPropFrameRange_";
constexpr const char* kOfxImageClipPropRoI_Source = "OfxImageClipPropRoI_Source";

// Names newer hosts may offer; treat them as optional.
constexpr const char* kOfxImageEffectPropCPURenderSupported = "OfxImageEffectPropCPURenderSupported";
constexpr const char* kOfxImageEffectPropThumbnailRender = "OfxImageEffectPropThumbnailRender";
constexpr const char* kOfxImageEffectPropNoSpatialAwareness = "OfxImageEffectPropNoSpatialAwareness";
constexpr const char* kOfxImageEffectPluginPropOverlayInteractV2 = "OfxImageEffectPluginPropOverlayInteractV2";
constexpr const char* kOfxImageEffectPluginPropObsolete = "OfxImageEffectPluginPropObsolete";
constexpr const char* kOfxParamTypeStrChoice = "OfxParamTypeStrChoice";
constexpr const char* kOfxParamPropChoiceOrder = "OfxParamPropChoiceOrder";

#endif
