// The 39 double parameters ("knobs") as one constant table. The row index is
// the knob index everything else uses: the instance keeps its handles in this
// order, and the render mapping, presets and HUD read values by it.
#pragma once

namespace vitrel::host {

enum KnobIndex : int {
  kSize = 0,
  kRotation,
  kBend,
  kSpectrum,
  kSoftness,
  kReflection,
  kMix,
  kRadius,
  kAspect,
  kProtect,
  kDrift,
  kSpeed,
  kTilt,
  kComa,
  kAstigmatism,
  kSpherical,
  kCurvature,
  kAxial,
  kRipple,
  kBevel,
  kHaze,
  kAssemblyPower,
  kPlateAngle,
  kAnalyzer,
  kThickness,
  kDistance,
  kCrossAngle,
  kEdgeSoftness,
  kEdgeCA,
  kEdgeBlur,
  kCoatingTone,
  kGlassX,
  kGlassY,
  kKeepX,
  kKeepY,
  kHudScale,
  kPitch,
  kStretchX,
  kStretchY,
  kKnobCount
};

struct KnobRow {
  const char* name;
  const char* label;
  double defaultValue;
  double minimum;  // the minimum and maximum are also the clamp bounds of every read
  double maximum;
  const char* parent;  // group name
  const char* hint;
};

inline constexpr KnobRow knobs[kKnobCount] = {
    {"size", "Glass size", 1, 0.12, 3, "lens",
     "Scale the glass relative to the short side of the image."},
    {"rotation", "Rotation", 12, -360, 360, "lens",
     "Rotate the glass and the direction in which it bends the image, in degrees."},
    {"bend", "Refraction", 0.84, 0, 2, "lens",
     "Set the separation between the original image and its refracted view."},
    {"spectrum", "Dispersion", 0.27, 0, 1, "lens",
     "Spread wavelengths along the local bend. Zero gives colorless glass."},
    {"softness", "Glass defocus", 0.34, 0, 1, "lens",
     "Soften the glass boundary and refracted details with a finite aperture."},
    {"reflection", "Internal reflection", 0.22, 0, 1, "lens",
     "Add a second optical path. Bright sources and bevels give the strongest reflection."},
    {"mix", "Mix", 1, 0, 1, "lens",
     "Blend the refracted result with the source."},
    {"radius", "Clear radius", 0.23, 0.01, 1.5, "subject",
     "Set the outer radius of the protected oval in short-frame sides."},
    {"aspect", "Clear width", 0.82, 0.25, 3, "subject",
     "Width of the protected oval relative to its height."},
    {"protect", "Clear amount", 0, 0, 1, "subject",
     "At one, the inner oval passes the original subject through exactly."},
    {"drift", "Handheld amount", 0, 0, 1, "movement",
     "Add repeatable, time-continuous handheld translation and roll."},
    {"speed", "Handheld speed", 1, 0.05, 4, "movement",
     "Set the playback speed of the glass movement."},
    {"tilt", "Glass tilt", 0, -24, 24, "lens",
     "Rock the facets toward or away from the camera to steer the refracted image independently of the glass boundary."},
    {"coma", "Coma", 0, -1, 1, "aberrations",
     "Sweep off-axis point lights into comet shapes. The sign reverses the tail."},
    {"astigmatism", "Astigmatism", 0, -1, 1, "aberrations",
     "Stretch peripheral detail along the radial or tangential line focus."},
    {"spherical", "Spherical aberration", 0, 0, 1, "aberrations",
     "Spread marginal rays more than central rays to add a soft skirt around a sharper core."},
    {"curvature", "Field curvature", 0, -1, 1, "aberrations",
     "Shift marginal focus with field height. The sign can reinforce or cancel glass defocus."},
    {"axial", "Longitudinal color", 0, -1, 1, "aberrations",
     "Shift the focus by wavelength. Change the sign to reverse the order around the current focus."},
    {"ripple", "Surface ripple", 0, 0, 1, "finish",
     "Bend reflections and refraction with shallow, fixed undulations in the glass."},
    {"bevel", "Bevel rounding", 0, 0, 1, "finish",
     "Round the outside lip and blend normals where polished facets meet."},
    {"haze", "Polish haze", 0, 0, 1, "finish",
     "Scatter a fraction of the incoming light over a broader area of the refracted view."},
    {"assemblyPower", "Assembly power", 0, 0, 2, "assemblyGroup",
     "Scale the projected deviation or crystal path length. Zero bypasses the assembly."},
    {"plateAngle", "Assembly axis", 0, -180, 180, "assemblyGroup",
     "Rotate the dispersion or crystal displacement axis relative to the glass, in degrees."},
    {"analyzer", "Analyzer angle", 45, 0, 90, "assemblyGroup",
     "For calcite, choose the balance of ordinary and extraordinary images. Rotate through 45 degrees for an equal pair."},
    {"thickness", "Solid thickness", 0.22, 0.015, 0.65, "lens",
     "Depth of the solid at its rim, relative to glass size."},
    {"distance", "Background distance", 0.85, 0.08, 2.5, "lens",
     "Distance from the rear of the solid to the projected source, in glass sizes."},
    {"crossAngle", "Second crystal angle", 45, 0, 90, "assemblyGroup",
     "Rotate the second crystal relative to the first in the crossed-plate assembly."},
    {"edgeSoftness", "Edge softness", 0.32, 0, 1, "rim",
     "Width of the transition between the clear and refracted views. Zero retains pixel antialiasing."},
    {"edgeCA", "Edge chromatic aberration", 0.14, -1, 1, "rim",
     "Separate wavelengths across the glass rim. Zero is neutral; negative values reverse the fringe."},
    {"edgeBlur", "Blur falloff", 0.28, 0, 1, "rim",
     "Defocus the refracted image at the boundary. Detail returns gradually toward the interior."},
    {"coatingTone", "Coating tone", 1, 0.5, 2, "lens",
     "Shift the coating colour: a thinner or thicker film, or a dichroic edge moved toward blue or red. For the half-silvered mirror, its strength."},
    {"glassX", "Position X", 0.5, -1, 2, "lens",
     "Horizontal position of the glass centre: 0 is the left edge of the frame and 1 the right edge. You can also drag the glass in the viewer."},
    {"glassY", "Position Y", 0.5, -1, 2, "lens",
     "Vertical position of the glass centre: 0 is the bottom of the frame and 1 the top."},
    {"keepX", "Subject X", 0.5, -1, 2, "subject",
     "Horizontal centre of the protected oval: 0 is the left edge of the frame and 1 the right edge."},
    {"keepY", "Subject Y", 0.5, -1, 2, "subject",
     "Vertical centre of the protected oval: 0 is the bottom of the frame and 1 the top."},
    {"hudScale", "HUD size", 1, 0.6, 1.6, "hud",
     "Size of the controls drawn over the image. It does not change the picture."},
    {"pitch", "Glass pitch", 0, -24, 24, "lens",
     "Tip the glass up or down about its horizontal axis, in degrees. Glass tilt turns it about its vertical axis; together with Rotation they turn the glass in 3D."},
    {"stretchX", "Glass width", 1, 0.25, 4, "lens",
     "Stretch the glass along its own horizontal axis. Its facets keep their slope, so it bends light as strongly."},
    {"stretchY", "Glass height", 1, 0.25, 4, "lens",
     "Stretch the glass along its own vertical axis. Its facets keep their slope, so it bends light as strongly."},
};

static_assert(kKnobCount == 39 && kCoatingTone == 30 && kStretchY == 38, "knob indices are saved with projects");

// The four frame positions may be typed beyond the frame, but their sliders
// show the frame itself.
constexpr bool isFramePosition(int k) { return k >= kGlassX && k <= kKeepY; }

constexpr double displayMin(int k) { return isFramePosition(k) ? 0.0 : knobs[k].minimum; }
constexpr double displayMax(int k) { return isFramePosition(k) ? 1.0 : knobs[k].maximum; }

constexpr double step(int k) {
  if (k == kRotation) return 1.0;
  return isFramePosition(k) ? 0.001 : 0.01;
}

}  // namespace vitrel::host
