#include "host/HudPublish.h"

#include <algorithm>
#include <cmath>

#include "host/Status.h"
#include "host/Suites.h"
#include "presets/ShotPresets.h"

namespace vitrel::host {

namespace {

bool hasKeys(OfxParamHandle param) {
  if (!param) return false;
  unsigned int count = 0;
  if (params->paramGetNumKeys(param, &count) != kOfxStatOK) return false;
  return count > 0;
}

double knobAt(OfxParamHandle param, int k, double t) {
  double value = 0;
  check(params->paramGetValueAtTime(param, t, &value));
  return knobValue(k, value);
}

// The preset's own value through the same clamp, kept in double: a preset
// row holding an out-of-range number still compares equal once clamped.
double presetKnob(int k, double value) {
  const KnobRow& row = knobs[k];
  if (!std::isfinite(value)) value = row.defaultValue;
  return std::min(std::max(value, row.minimum), row.maximum);
}

bool differs(double value, double preset) {
  return std::fabs(value - preset) > 1e-6 * std::max(1.0, std::fabs(preset));
}

bool differsFromPreset(const Instance& in, double t, const ShotPreset& p) {
  const int optic = choiceAt(in.optic, t);
  if (optic != p.optic) return true;
  if (choiceAt(in.stock, t) != p.stock) return true;
  if (choiceAt(in.assembly, t) != p.assembly) return true;
  if (choiceAt(in.coating, t) != p.coating) return true;
  // Only these optics use the facet count.
  if ((optic == 9 || optic == 12 || optic == 13 || optic == 14) && choiceAt(in.cutSides, t) != p.cutSides)
    return true;

  const struct {
    int knob;
    double preset;
  } clamped[] = {
      {kAssemblyPower, p.assemblyPower},
      {kPlateAngle, p.plateAngle},
      {kAnalyzer, p.analyzer},
      {kCrossAngle, p.crossAngle},
      {kSize, p.size},
      {kRotation, p.rotation},
      {kBend, p.bend},
      {kSpectrum, p.spectrum},
      {kSoftness, p.softness},
      {kReflection, p.reflection},
      {kTilt, p.tilt},
      {kDrift, p.drift},
      {kThickness, p.thickness},
      {kDistance, p.distance},
      {kCoatingTone, p.coatingTone},
      {kPitch, p.pitch},
      {kStretchX, p.stretchX},
      {kStretchY, p.stretchY},
  };
  for (const auto& c : clamped)
    if (differs(valueAt(in, c.knob, t), presetKnob(c.knob, c.preset))) return true;

  // The aberration and finish values of the table are compared as they stand.
  const struct {
    int knob;
    double preset;
  } plain[] = {
      {kComa, p.coma},   {kAstigmatism, p.astigmatism}, {kSpherical, p.spherical}, {kCurvature, p.curvature},
      {kAxial, p.axial}, {kRipple, p.ripple},           {kBevel, p.bevel},         {kHaze, p.haze},
  };
  for (const auto& c : plain)
    if (differs(valueAt(in, c.knob, t), c.preset)) return true;
  return false;
}

bool anyAnimated(const Instance& in) {
  const OfxParamHandle choices[] = {in.optic, in.cutSides, in.stock, in.coating, in.assembly, in.shot};
  for (OfxParamHandle param : choices)
    if (hasKeys(param)) return true;
  const int shown[] = {kSize,        kRotation,   kTilt,      kBend,      kSpectrum,  kSoftness,
                       kRadius,      kAspect,     kProtect,   kPlateAngle, kAssemblyPower, kThickness,
                       kDistance,    kCoatingTone, kReflection, kPitch,    kStretchX,  kStretchY};
  for (int k : shown)
    if (hasKeys(in.knobs[k])) return true;
  return false;
}

}  // namespace

Placement placement(OfxParamHandle center, OfxParamHandle x, OfxParamHandle y, double t,
                    const OfxRectD& frame, const Instance&, int knobX, int knobY) {
  Placement p;
  double cx = 0, cy = 0;
  check(params->paramGetValueAtTime(center, t, &cx, &cy));
  // A centre left at its declared default means the middle of the frame.
  if ((cx == 0.5 && cy == 0.5) || !std::isfinite(cx) || !std::isfinite(cy)) {
    cx = (frame.x1 + frame.x2) / 2;
    cy = (frame.y1 + frame.y2) / 2;
  }
  p.x = cx + (frame.x2 - frame.x1) * (knobAt(x, knobX, t) - 0.5);
  p.y = cy + (frame.y2 - frame.y1) * (knobAt(y, knobY, t) - 0.5);
  p.animated = hasKeys(center) || hasKeys(x) || hasKeys(y);
  return p;
}

hud::Values readHud(const Instance& in, double t, const OfxRectD& frame) {
  hud::Values v;
  v.time = t;
  v.frame = frame;
  const Placement glass = placement(in.glassCenter, in.knobs[kGlassX], in.knobs[kGlassY], t, frame, in,
                                    kGlassX, kGlassY);
  const Placement keep =
      placement(in.keepCenter, in.knobs[kKeepX], in.knobs[kKeepY], t, frame, in, kKeepX, kKeepY);
  v.center = {glass.x, glass.y};
  v.keepCenter = {keep.x, keep.y};

  v.size = valueAt(in, kSize, t);
  v.rotation = valueAt(in, kRotation, t);
  v.tilt = valueAt(in, kTilt, t);
  v.bend = valueAt(in, kBend, t);
  v.spectrum = valueAt(in, kSpectrum, t);
  v.softness = valueAt(in, kSoftness, t);
  v.reflection = valueAt(in, kReflection, t);
  v.thickness = valueAt(in, kThickness, t);
  v.distance = valueAt(in, kDistance, t);
  v.assemblyPower = valueAt(in, kAssemblyPower, t);
  v.plateAngle = valueAt(in, kPlateAngle, t);
  v.radius = valueAt(in, kRadius, t);
  v.aspect = valueAt(in, kAspect, t);
  v.protect = valueAt(in, kProtect, t);
  v.coatingTone = valueAt(in, kCoatingTone, t);
  v.pitch = valueAt(in, kPitch, t);
  v.stretchX = valueAt(in, kStretchX, t);
  v.stretchY = valueAt(in, kStretchY, t);

  v.optic = choiceAt(in.optic, t);
  v.cutSides = std::clamp(choiceAt(in.cutSides, t), 3, 10);
  v.stock = choiceAt(in.stock, t);
  v.coating = choiceAt(in.coating, t);
  v.assembly = choiceAt(in.assembly, t);
  v.shot = clampShotIndex(choiceAt(in.shot, t));
  v.hudMode = std::clamp(choiceAt(in.hudMode, t), 0, 2);
  v.hudScale = valueAt(in, kHudScale, t);

  v.edited = differsFromPreset(in, t, shotPresets[v.shot]);
  v.animated = glass.animated || keep.animated || anyAnimated(in);
  v.valid = true;
  return v;
}

}  // namespace vitrel::host
