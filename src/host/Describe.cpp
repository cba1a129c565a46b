#include "host/Describe.h"

#include "Ofx.h"
#include "host/Knobs.h"
#include "host/Status.h"
#include "host/Suites.h"
#include "presets/ShotPresets.h"

namespace vitrel::host {

namespace {

// Option lists: hosts save the index, so the order is fixed for good.
constexpr const char* opticOptions[] = {
    "Edge Wedge",        "Triplet",        "Fluted Glass", "Split Diopter",      "Cut Halo",
    "Twin Prism",        "Full Aperture",  "Solid Wedge",  "Triangular Crystal", "Table-cut Jewel",
    "Crystal Snowflake", "Fern Snowflake", "Kaleidoscope", "Repeater",           "Star of Bethlehem"};
constexpr const char* assemblyOptions[] = {"None", "Direct-vision triplet", "Achromatic deviator",
                                           "Calcite plate", "Crossed calcite plates"};
constexpr const char* stockOptions[] = {"Classic glass",
                                        "Crown / N-BK7",
                                        "Dense flint / N-SF11",
                                        "Fused quartz",
                                        "Acrylic / PMMA",
                                        "Lead crystal",
                                        "Sapphire",
                                        "Diamond",
                                        "Ice",
                                        "Heavy flint / N-SF66"};
constexpr const char* coatingOptions[] = {
    "None",          "Anti-reflection (MgF2)", "Multi-coated",    "Iridescent film", "Half-silvered mirror",
    "Gold dichroic", "Blue dichroic",          "Magenta dichroic"};
constexpr const char* recipeOptions[] = {
    "Polished Portrait", "Firelight Flint", "Hand-polished Crown", "Classic glass", "Diamond Fire",
    "Lead Crystal",      "Clear Ice",       "Sapphire Window",     "Coated Optic",  "Iridescent Film",
    "Gold Dichroic",     "Blue Dichroic",   "Half-silvered Mirror"};
constexpr const char* hudModeOptions[] = {"Full", "Essentials", "Off"};
constexpr const char* boundaryOptions[] = {"Mirror", "Extend", "Transparent"};
constexpr const char* qualityOptions[] = {"Draft", "Studio", "Fine"};
constexpr const char* seamDetailOptions[] = {"Standard", "High"};
constexpr const char* viewOptions[] = {"Result", "Glass coverage"};

constexpr const char* kPluginIcon = "com.taviskquellin.effects.vitrel.png";

void defineClip(OfxImageEffectHandle descriptor, const char* name) {
  OfxPropertySetHandle clip = nullptr;
  check(fx->clipDefine(descriptor, name, &clip));
  setS(clip, kOfxImageEffectPropSupportedComponents, kOfxImageComponentRGBA, 0);
  setI(clip, kOfxImageEffectPropSupportsTiles, 1);
}

void group(OfxParamSetHandle set, const char* name, const char* label, int open) {
  OfxPropertySetHandle p = nullptr;
  check(params->paramDefine(set, kOfxParamTypeGroup, name, &p));
  setS(p, kOfxPropLabel, label, 0);
  setI(p, kOfxParamPropGroupOpen, open);
}

OfxPropertySetHandle define(OfxParamSetHandle set, const char* type, const char* name, const char* label,
                            const char* parent, const char* hint) {
  OfxPropertySetHandle p = nullptr;
  check(params->paramDefine(set, type, name, &p));
  setS(p, kOfxPropLabel, label, 0);
  if (parent) setS(p, kOfxParamPropParent, parent, 0);
  if (hint) setS(p, kOfxParamPropHint, hint, 0);
  return p;
}

template <int N>
void setOptions(OfxPropertySetHandle p, const char* const (&options)[N], int defaultIndex) {
  for (int i = 0; i < N; ++i) setS(p, kOfxParamPropChoiceOption, options[i], i);
  setI(p, kOfxParamPropDefault, defaultIndex);
}

template <int N>
OfxPropertySetHandle choice(OfxParamSetHandle set, const char* name, const char* label, const char* parent,
                            const char* const (&options)[N], int defaultIndex) {
  OfxPropertySetHandle p = define(set, kOfxParamTypeChoice, name, label, parent, nullptr);
  setOptions(p, options, defaultIndex);
  return p;
}

// A choice with a hint is defined directly so the hint can be given.
template <int N>
OfxPropertySetHandle hintedChoice(OfxParamSetHandle set, const char* name, const char* label,
                                  const char* parent, const char* hint, const char* const (&options)[N],
                                  int defaultIndex) {
  OfxPropertySetHandle p = define(set, kOfxParamTypeChoice, name, label, parent, hint);
  setOptions(p, options, defaultIndex);
  return p;
}

void knob(OfxParamSetHandle set, int k) {
  const KnobRow& row = knobs[k];
  OfxPropertySetHandle p = define(set, kOfxParamTypeDouble, row.name, row.label, row.parent, row.hint);
  setD(p, kOfxParamPropMin, row.minimum);
  setD(p, kOfxParamPropMax, row.maximum);
  setD(p, kOfxParamPropDisplayMin, displayMin(k));
  setD(p, kOfxParamPropDisplayMax, displayMax(k));
  setD(p, kOfxParamPropDefault, row.defaultValue);
  setD(p, kOfxParamPropIncrement, step(k));
  if (k == kHudScale) {
    // The HUD size changes the overlay only, never the picture.
    setI(p, kOfxParamPropAnimates, 0);
    setI(p, kOfxParamPropEvaluateOnChange, 0);
  }
}

// The glass and subject positions live in normalised frame coordinates and
// stay hidden: the user moves them through the X/Y knobs and the HUD.
void position(OfxParamSetHandle set, const char* name, const char* label, const char* parent) {
  OfxPropertySetHandle p = define(set, kOfxParamTypeDouble2D, name, label, parent, nullptr);
  setS(p, kOfxParamPropDoubleType, kOfxParamDoubleTypeXYAbsolute, 0);
  // Hosts that lack these optional properties still get a usable parameter.
  props->propSetString(p, kOfxParamPropDefaultCoordinateSystem, 0, kOfxParamCoordinatesNormalised);
  props->propSetInt(p, kOfxParamPropUseHostOverlayHandle, 0, 0);
  props->propSetInt(p, kOfxParamPropSecret, 0, 1);
  check(props->propSetDouble(p, kOfxParamPropDefault, 0, 0.5));
  check(props->propSetDouble(p, kOfxParamPropDefault, 1, 0.5));
}

void shotPresetControls(OfxParamSetHandle set) {
  group(set, "shots", "Shot presets", 1);
  OfxPropertySetHandle shot = define(set, kOfxParamTypeChoice, "shot", "Shot preset", "shots", nullptr);
  for (int i = 0; i < kShotPresetCount; ++i) setS(shot, kOfxParamPropChoiceOption, shotPresets[i].name, i);
  setI(shot, kOfxParamPropDefault, kDefaultShotPreset);
  setI(shot, kOfxParamPropAnimates, 0);
  define(set, kOfxParamTypePushButton, "applyShot", "Apply shot preset", "shots",
         "Sets glass, assembly, aberrations and hand movement. Framing, subject protection, mix and sampling "
         "quality are preserved.");
}

void glassControls(OfxParamSetHandle set) {
  group(set, "lens", "Glass", 1);
  group(set, "rim", "Optical edge", 1);
  choice(set, "optic", "Optic", "lens", opticOptions, 7);
  OfxPropertySetHandle sides = define(
      set, kOfxParamTypeInteger, "cutSides", "Facets", "lens",
      "Number of facets: the polished sides of the table-cut jewel, the faces of the kaleidoscope, the "
      "strips of the repeater or the long rays of the Star of Bethlehem. The triangular crystal always "
      "has three.");
  setI(sides, kOfxParamPropMin, 3);
  setI(sides, kOfxParamPropMax, 10);
  setI(sides, kOfxParamPropDefault, 6);
  setI(sides, kOfxParamPropDisplayMin, 3);
  setI(sides, kOfxParamPropDisplayMax, 10);
  knob(set, kGlassX);
  knob(set, kGlassY);
  position(set, "glassCenter", "Glass position", "lens");
}

void subjectControls(OfxParamSetHandle set) {
  group(set, "subject", "Clear subject", 0);
  knob(set, kKeepX);
  knob(set, kKeepY);
  position(set, "keepCenter", "Subject position", "subject");
}

void assemblyAndMaterialControls(OfxParamSetHandle set) {
  group(set, "movement", "Movement", 0);
  group(set, "assemblyGroup", "Compound optics", 1);
  choice(set, "assembly", "Optical assembly", "assemblyGroup", assemblyOptions, 0);
  group(set, "aberrations", "Aberrations", 1);
  group(set, "finish", "Surface finish", 1);
  choice(set, "stock", "Glass material", "lens", stockOptions, 1);
  hintedChoice(set, "coating", "Coating", "lens",
               "A coating on every polished face. It colours and strengthens or weakens the reflections and "
               "ghosts, and tints the light that passes through. None is bare glass, as in Vitrel 1.0.",
               coatingOptions, 0);
  knob(set, kCoatingTone);
  OfxPropertySetHandle recipe = hintedChoice(
      set, "recipe", "Optical recipe", "lens",
      "Choose a starting point, then click Apply optical recipe. This writes the glass material, the "
      "coating and eight optical controls.",
      recipeOptions, 0);
  setI(recipe, kOfxParamPropAnimates, 0);
  define(
      set, kOfxParamTypePushButton, "applyRecipe", "Apply optical recipe", "lens",
      "Sets the material, coating and aberration/finish sliders. Existing animated controls receive a key at "
      "the current time.");
}

// Knobs 0 to 29 in index order, with the stretches after the size and the
// pitch after the tilt, so each sits beside its companion.
void opticalKnobs(OfxParamSetHandle set) {
  for (int k = kSize; k <= kEdgeBlur; ++k) {
    knob(set, k);
    if (k == kSize) {
      knob(set, kStretchX);
      knob(set, kStretchY);
    }
    if (k == kTilt) knob(set, kPitch);
  }
}

void hudControls(OfxParamSetHandle set) {
  group(set, "hud", "Viewer HUD", 0);
  OfxPropertySetHandle mode =
      hintedChoice(set, "hudMode", "On-image controls", "hud",
                   "Full shows every handle and dial over the image. Essentials shows the outline, centre, "
                   "rotation ring and preset bar. Off hides them. The picture is unchanged.",
                   hudModeOptions, 0);
  setI(mode, kOfxParamPropAnimates, 0);
  setI(mode, kOfxParamPropEvaluateOnChange, 0);
  knob(set, kHudScale);
  // Advanced by the overlay to make the host render again; never saved.
  OfxPropertySetHandle refresh =
      define(set, kOfxParamTypeInteger, "hudRefresh", "HUD refresh", "hud", nullptr);
  setI(refresh, kOfxParamPropDefault, 0);
  setI(refresh, kOfxParamPropMin, 0);
  setI(refresh, kOfxParamPropMax, 1000000);
  setI(refresh, kOfxParamPropSecret, 1);
  setI(refresh, kOfxParamPropAnimates, 0);
  setI(refresh, kOfxParamPropPersistant, 0);
}

void renderingControls(OfxParamSetHandle set) {
  group(set, "rendering", "Rendering", 0);
  choice(set, "boundary", "Outside frame", "rendering", boundaryOptions, 0);
  choice(set, "quality", "Sampling quality", "rendering", qualityOptions, 1);
  hintedChoice(
      set, "seamDetail", "Seam detail", "rendering",
      "How finely Studio and Fine sample a pixel where a seam between facets would otherwise show faint "
      "steps. Standard samples it twice as finely. High samples it four times as finely, for very bright "
      "highlights on seams; it renders up to about 70% slower at Fine. Draft does not refine seams.",
      seamDetailOptions, 0);
  choice(set, "view", "View", "rendering", viewOptions, 0);
}

void page(OfxParamSetHandle set) {
  OfxPropertySetHandle p = define(set, kOfxParamTypePage, "controls", "Vitrel", nullptr, nullptr);
  constexpr const char* children[] = {"shots",  "lens",    "rim",      "assemblyGroup", "aberrations",
                                      "finish", "subject", "movement", "hud",           "rendering"};
  for (int i = 0; i < 10; ++i) setS(p, kOfxParamPropPageChild, children[i], i);
}

}  // namespace

void describe(OfxImageEffectHandle descriptor) {
  OfxPropertySetHandle p = properties(descriptor);
  setS(p, kOfxPropLabel, "Vitrel", 0);
  // The icon and the description are niceties a host may not store.
  props->propSetString(p, kOfxPropIcon, 1, kPluginIcon);
  setS(p, kOfxImageEffectPluginPropGrouping, "Tavisk Quellin", 0);
  props->propSetString(
      p, kOfxPropPluginDescription, 0,
      "Shape, rotate and move optical glass through a shot while keeping a chosen subject clear.");
  setS(p, kOfxImageEffectPropSupportedContexts, kOfxImageEffectContextFilter, 0);
  setS(p, kOfxImageEffectPropSupportedContexts, kOfxImageEffectContextGeneral, 1);
  setS(p, kOfxImageEffectPropSupportedPixelDepths, kOfxBitDepthFloat, 0);
  setS(p, kOfxImageEffectPluginRenderThreadSafety, kOfxImageEffectRenderFullySafe, 0);
  setI(p, kOfxImageEffectPropSupportsTiles, 1);
  setI(p, kOfxImageEffectPropSupportsMultiResolution, 1);
  setI(p, kOfxImageEffectPluginPropHostFrameThreading, 0);
  setI(p, kOfxImageEffectPropSupportsMultipleClipPARs, 0);
}

void describeContext(OfxImageEffectHandle descriptor) {
  defineClip(descriptor, kOfxImageEffectSimpleSourceClipName);
  defineClip(descriptor, kOfxImageEffectOutputClipName);
  OfxParamSetHandle set = nullptr;
  check(fx->getParamSet(descriptor, &set));
  shotPresetControls(set);
  glassControls(set);
  subjectControls(set);
  assemblyAndMaterialControls(set);
  opticalKnobs(set);
  hudControls(set);
  renderingControls(set);
  page(set);
}

}  // namespace vitrel::host
