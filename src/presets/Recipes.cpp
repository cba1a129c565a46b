#include "presets/Recipes.h"

namespace vitrel {

// stock, coma, astigmatism, spherical, curvature, axial, ripple, bevel, haze, coating
const Recipe recipes[kRecipeCount] = {
    {1, 0.12, 0.22, 0.27, 0.11, 0.2, 0.06, 0.38, 0.13, 0},
    {2, 0.54, -0.31, 0.24, 0.18, 0.38, 0.2, 0.62, 0.3, 0},
    {1, -0.2, 0.32, 0.16, 0.26, -0.22, 0.69, 0.78, 0.22, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // bare glass: no aberration, no finish
    {7, 0.05, 0.08, 0.1, 0.06, 0.12, 0.1, 0.3, 0.06, 0},
    {5, 0.06, 0.1, 0.12, 0.05, 0.08, 0.12, 0.42, 0.08, 0},
    {8, 0.04, 0.06, 0.1, 0.08, 0.04, 0.3, 0.25, 0.22, 0},
    {6, 0.02, 0.03, 0.05, 0.02, 0.02, 0.02, 0.2, 0.02, 2},
    {1, 0.03, 0.04, 0.06, 0.02, 0.03, 0.01, 0.18, 0.02, 2},
    {1, 0.06, 0.08, 0.1, 0.04, 0.06, 0.06, 0.3, 0.06, 3},
    {3, 0.03, 0.05, 0.07, 0.03, 0.03, 0.04, 0.22, 0.04, 5},
    {3, 0.03, 0.05, 0.07, 0.03, 0.03, 0.04, 0.22, 0.04, 6},
    {1, 0.02, 0.03, 0.05, 0.02, 0.02, 0.02, 0.18, 0.02, 4},
};

const char* const recipeNames[kRecipeCount] = {
    "Polished Portrait", "Firelight Flint", "Hand-polished Crown", "Classic glass",
    "Diamond Fire",      "Lead Crystal",    "Clear Ice",           "Sapphire Window",
    "Coated Optic",      "Iridescent Film", "Gold Dichroic",       "Blue Dichroic",
    "Half-silvered Mirror",
};

}  // namespace vitrel
