// Optical recipes: a material, a coating and the eight aberration and
// surface-finish controls, applied independently of the shot. The order is
// the option order of the `recipe` choice.
#pragma once

namespace vitrel {

struct Recipe {
  int stock;  // an option of `stock`
  double coma;
  double astigmatism;
  double spherical;
  double curvature;
  double axial;
  double ripple;
  double bevel;
  double haze;
  int coating;  // an option of `coating`
};

inline constexpr int kRecipeCount = 13;

extern const Recipe recipes[kRecipeCount];

// The option texts of `recipe`, row for row.
extern const char* const recipeNames[kRecipeCount];

// A `recipe` value as a row index: out-of-range values pick the nearest row.
constexpr int clampRecipeIndex(int recipe) {
  return recipe < 0 ? 0 : (recipe >= kRecipeCount ? kRecipeCount - 1 : recipe);
}

}  // namespace vitrel
