#include "host/OpticsFromParams.h"

#include <algorithm>
#include <cmath>

#include "host/Status.h"
#include "host/Suites.h"
#include "overlay/HudCache.h"

namespace vitrel::host {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr double kGestureDraftSeconds = 1.5;

OfxPointD positionAt(OfxParamHandle param, double t) {
  OfxPointD p{0, 0};
  check(params->paramGetValueAtTime(param, t, &p.x, &p.y));
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw Status(kOfxStatErrValue);
  return p;
}

double effectFrameRate(OfxImageEffectHandle effect) {
  double fps = 0;
  if (props->propGetDouble(properties(effect), kOfxImageEffectPropFrameRate, 0, &fps) != kOfxStatOK)
    return 0;  // unusable, so the movement falls back to 24
  return fps;
}

// Canonical point of a 2D centre and its frame-relative knob offsets, in
// output pixel indices (pixel centres at integer indices).
float2 pixelPosition(OfxPointD p, float knobX, float knobY, const RenderFrame& frame) {
  const OfxRectD& r = frame.region;
  if (p.x == 0.5 && p.y == 0.5) p = {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2};
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw Status(kOfxStatErrValue);
  p.x += (r.x2 - r.x1) * (knobX - 0.5);
  p.y += (r.y2 - r.y1) * (knobY - 0.5);
  const float2 pixel{static_cast<float>(p.x * frame.scaleX / frame.pixelAspect - 0.5),
                     static_cast<float>(p.y * frame.scaleY - 0.5)};
  // A point so far out that it leaves float range would poison every pixel.
  if (!std::isfinite(pixel.x) || !std::isfinite(pixel.y)) throw Status(kOfxStatErrValue);
  return pixel;
}

}  // namespace

double usableFrameRate(double fps) { return std::isfinite(fps) && fps > 0 ? fps : 24.0; }

bool gestureDraft(double lastGesture, double now) {
  return lastGesture > 0 && now - lastGesture < kGestureDraftSeconds;
}

ParamValues defaultParamValues() {
  ParamValues v;
  for (int k = 0; k < kKnobCount; ++k) v.knob[k] = static_cast<float>(knobs[k].defaultValue);
  return v;
}

ParamValues readParams(const Instance& in, OfxImageEffectHandle effect, double t) {
  ParamValues v = defaultParamValues();
  auto knob = [&](int k) { v.knob[k] = valueAt(in, k, t); };
  v.glassCenter = positionAt(in.glassCenter, t);
  knob(kGlassX);
  knob(kGlassY);
  v.keepCenter = positionAt(in.keepCenter, t);
  knob(kKeepX);
  knob(kKeepY);
  for (int k : {kSize, kRotation, kBend, kSpectrum, kSoftness, kReflection, kMix, kRadius, kAspect, kProtect,
                kDrift, kTilt})
    knob(k);
  if (v.knob[kDrift] > 0) {
    v.frameRate = effectFrameRate(effect);
    knob(kSpeed);
  }
  for (int k : {kPitch, kStretchX, kStretchY}) knob(k);
  v.optic = choiceAt(in.optic, t);
  v.boundary = choiceAt(in.boundary, t);
  v.quality = choiceAt(in.quality, t);
  v.gestureDraft = gestureDraft(in.lastGesture.load(), hud::seconds());
  v.seamDetail = choiceAt(in.seamDetail, t);
  v.view = choiceAt(in.view, t);
  for (int k : {kEdgeSoftness, kEdgeCA, kEdgeBlur}) knob(k);
  v.coating = choiceAt(in.coating, t);
  knob(kCoatingTone);
  v.stock = choiceAt(in.stock, t);
  v.cutSides = choiceAt(in.cutSides, t);
  for (int k : {kThickness, kDistance, kComa, kAstigmatism, kSpherical, kCurvature, kAxial, kRipple, kBevel,
                kHaze})
    knob(k);
  v.assembly = choiceAt(in.assembly, t);
  for (int k : {kAssemblyPower, kPlateAngle, kCrossAngle, kAnalyzer}) knob(k);
  return v;
}

void opticsFromParams(const ParamValues& v, const RenderFrame& frame, Optics& o) {
  const OfxRectD& r = frame.region;
  const double shortSide = std::min(r.x2 - r.x1, r.y2 - r.y1);
  if (!(shortSide > 0)) throw Status(kOfxStatErrValue);
  const float* k = v.knob;

  float2 glass = pixelPosition(v.glassCenter, k[kGlassX], k[kGlassY], frame);
  o.keepCenter = pixelPosition(v.keepCenter, k[kKeepX], k[kKeepY], frame);
  o.pixelScale = {static_cast<float>(frame.pixelAspect / (frame.scaleX * shortSide)),
                  static_cast<float>(1.0 / (frame.scaleY * shortSide))};

  float rotation = k[kRotation] * kRadiansPerDegree;
  float tilt = k[kTilt] * kRadiansPerDegree;
  const double drift = k[kDrift];
  if (drift > 0) {
    // Hand-held movement: a fixed sum of sines of playback time, so every
    // render of a frame moves the glass the same way.
    const double u = frame.time * static_cast<double>(k[kSpeed]) / usableFrameRate(v.frameRate);
    const double dx = drift * (0.074 * std::sin(1.32 * u) + 0.021 * std::sin(2.83 * u + 0.76));
    const double dy = drift * (0.048 * std::sin(0.97 * u + 0.38) + 0.019 * std::sin(2.4 * u));
    glass = {static_cast<float>(glass.x + dx / o.pixelScale.x), static_cast<float>(glass.y + dy / o.pixelScale.y)};
    tilt = static_cast<float>(tilt + drift * (0.06 * std::sin(1.52 * u + 0.2) + 0.019 * std::sin(2.29 * u)));
    rotation =
        static_cast<float>(rotation + drift * (0.15 * std::sin(1.06 * u + 0.53) + 0.04 * std::sin(2.17 * u)));
  }
  o.glassCenter = glass;
  o.rotation = {std::cos(rotation), std::sin(rotation)};
  o.tilt = {std::cos(tilt), std::sin(tilt)};

  o.size = k[kSize];
  o.bend = k[kBend];
  o.spectrum = k[kSpectrum];
  o.softness = k[kSoftness];
  o.reflection = k[kReflection];
  o.mix = k[kMix];
  o.radius = k[kRadius];
  o.aspect = k[kAspect];
  o.protect = k[kProtect];
  o.pitchAngle = k[kPitch] * kRadiansPerDegree;
  o.stretch = {k[kStretchX], k[kStretchY]};

  o.optic = v.optic;
  o.boundary = v.boundary;
  o.quality = v.gestureDraft ? 0 : v.quality;
  o.view = v.view;
  o.seamHigh = v.seamDetail == 1 ? 1 : 0;
  o.sourceUnpremultiplied = frame.sourceUnpremultiplied ? 1 : 0;
  o.outputUnpremultiplied = frame.outputUnpremultiplied ? 1 : 0;

  o.edgeSoftness = k[kEdgeSoftness];
  o.edgeCA = k[kEdgeCA];
  o.edgeBlur = k[kEdgeBlur];
  o.coating = v.coating;
  o.coatingTone = k[kCoatingTone];
  o.stock = v.stock;
  o.cutSides = v.cutSides;
  o.thickness = k[kThickness];
  o.distance = k[kDistance];
  o.coma = k[kComa];
  o.astigmatism = k[kAstigmatism];
  o.spherical = k[kSpherical];
  o.curvature = k[kCurvature];
  o.axial = k[kAxial];
  o.ripple = k[kRipple];
  o.bevel = k[kBevel];
  o.haze = k[kHaze];
  o.assembly = v.assembly;
  o.assemblyPower = k[kAssemblyPower];
  o.plateAngle = k[kPlateAngle];
  o.crossAngle = k[kCrossAngle];
  o.analyzer = k[kAnalyzer];
}

}  // namespace vitrel::host
