#include "presets/ApplyPresets.h"

#include "host/Instance.h"
#include "host/Knobs.h"
#include "host/Status.h"
#include "host/Suites.h"
#include "presets/Recipes.h"
#include "presets/ShotPresets.h"

namespace vitrel::host {
namespace {

bool hasKeys(OfxParamHandle param) {
  unsigned int keys = 0;
  check(params->paramGetNumKeys(param, &keys));
  return keys > 0;
}

// The setters are C varargs: the value's type must match the parameter's
// (int for integers and choices, double for doubles), hence a template over
// exactly those two.
template <typename Value>
void writeValue(OfxParamHandle param, double t, Value value) {
  if (hasKeys(param))
    check(params->paramSetValueAtTime(param, t, value));
  else
    check(params->paramSetValue(param, value));
}

// Runs the writes as one undo step. The bracket is closed before any
// exception leaves; a failing close then does not mask the first error.
template <typename Writes>
void inEditBracket(Instance& instance, const char* label, Writes&& writes) {
  check(params->paramEditBegin(instance.paramSet, label));
  try {
    writes();
  } catch (...) {
    params->paramEditEnd(instance.paramSet);  // result ignored: the write's error wins
    throw;
  }
  check(params->paramEditEnd(instance.paramSet));
}

void writeKnob(Instance& instance, int k, double t, double value) {
  writeRecipeValue(instance.knobs[k], t, value);
}

}  // namespace

void writeRecipeValue(OfxParamHandle param, double t, int value) { writeValue(param, t, value); }

void writeRecipeValue(OfxParamHandle param, double t, double value) { writeValue(param, t, value); }

void applyShotWrites(Instance& instance, double t) {
  const ShotPreset& p = shotPresets[clampShotIndex(choiceAt(instance.shot, t))];
  writeRecipeValue(instance.optic, t, p.optic);
  writeRecipeValue(instance.stock, t, p.stock);
  writeRecipeValue(instance.assembly, t, p.assembly);
  writeKnob(instance, kAssemblyPower, t, p.assemblyPower);
  writeKnob(instance, kPlateAngle, t, p.plateAngle);
  writeKnob(instance, kAnalyzer, t, p.analyzer);
  writeKnob(instance, kCrossAngle, t, p.crossAngle);
  writeKnob(instance, kSize, t, p.size);
  writeKnob(instance, kRotation, t, p.rotation);
  writeKnob(instance, kBend, t, p.bend);
  writeKnob(instance, kSpectrum, t, p.spectrum);
  writeKnob(instance, kSoftness, t, p.softness);
  writeKnob(instance, kReflection, t, p.reflection);
  writeKnob(instance, kTilt, t, p.tilt);
  writeKnob(instance, kDrift, t, p.drift);
  writeRecipeValue(instance.cutSides, t, p.cutSides);
  writeKnob(instance, kSpeed, t, 1.0);  // a preset always plays its movement at normal speed
  writeKnob(instance, kThickness, t, p.thickness);
  writeKnob(instance, kDistance, t, p.distance);
  writeRecipeValue(instance.coating, t, p.coating);
  writeKnob(instance, kCoatingTone, t, p.coatingTone);
  writeKnob(instance, kPitch, t, p.pitch);
  writeKnob(instance, kStretchX, t, p.stretchX);
  writeKnob(instance, kStretchY, t, p.stretchY);
  writeKnob(instance, kComa, t, p.coma);
  writeKnob(instance, kAstigmatism, t, p.astigmatism);
  writeKnob(instance, kSpherical, t, p.spherical);
  writeKnob(instance, kCurvature, t, p.curvature);
  writeKnob(instance, kAxial, t, p.axial);
  writeKnob(instance, kRipple, t, p.ripple);
  writeKnob(instance, kBevel, t, p.bevel);
  writeKnob(instance, kHaze, t, p.haze);
}

void applyShot(Instance& instance, double t) {
  inEditBracket(instance, "Apply shot preset", [&] { applyShotWrites(instance, t); });
}

void applyRecipe(Instance& instance, double t) {
  const Recipe& r = recipes[clampRecipeIndex(choiceAt(instance.recipe, t))];
  inEditBracket(instance, "Apply optical recipe", [&] {
    writeRecipeValue(instance.stock, t, r.stock);
    writeRecipeValue(instance.coating, t, r.coating);
    writeKnob(instance, kCoatingTone, t, 1.0);  // a recipe starts from the coating's own colour
    writeKnob(instance, kComa, t, r.coma);
    writeKnob(instance, kAstigmatism, t, r.astigmatism);
    writeKnob(instance, kSpherical, t, r.spherical);
    writeKnob(instance, kCurvature, t, r.curvature);
    writeKnob(instance, kAxial, t, r.axial);
    writeKnob(instance, kRipple, t, r.ripple);
    writeKnob(instance, kBevel, t, r.bevel);
    writeKnob(instance, kHaze, t, r.haze);
  });
}

}  // namespace vitrel::host
