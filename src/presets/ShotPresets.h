// The shot presets: named sets of values for the glass, the optical assembly,
// the aberrations and the hand-held movement. Their names are also the
// options of the `shot` choice, so rows are only ever appended, never
// reordered: saved projects store the index.
#pragma once

namespace vitrel {

// One preset. Reals are in the units of the parameter each field feeds;
// the ints are choice indices (`assembly`, `optic`, `stock`, `coating`) and
// the facet count (`cutSides`).
struct ShotPreset {
  const char* name;  // "Category / Title"
  int assembly;
  int optic;
  int stock;
  double assemblyPower;
  double plateAngle;
  double analyzer;
  double crossAngle;
  double size;
  double rotation;
  double bend;
  double spectrum;
  double softness;
  double reflection;
  double tilt;
  double drift;
  double coma;
  double astigmatism;
  double spherical;
  double curvature;
  double axial;
  double ripple;
  double bevel;
  double haze;
  double thickness;
  double distance;
  int coating;
  double coatingTone;
  int cutSides;
  double pitch;
  double stretchX;
  double stretchY;
};

inline constexpr int kShotPresetCount = 70;

// "Solid Glass / Polished Wedge": the parameter defaults, and the default
// of `shot`.
inline constexpr int kDefaultShotPreset = 26;

extern const ShotPreset shotPresets[kShotPresetCount];

// A `shot` value as a row index: out-of-range values pick the nearest row.
constexpr int clampShotIndex(int shot) {
  return shot < 0 ? 0 : (shot >= kShotPresetCount ? kShotPresetCount - 1 : shot);
}

}  // namespace vitrel
