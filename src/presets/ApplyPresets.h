// The host writes of the shot presets and optical recipes. Every write keeps
// animation intact: a parameter that has keys gets a key at the current time,
// a constant one gets its new constant value.
#pragma once

#include "Ofx.h"

namespace vitrel::host {

struct Instance;

// Writes one value at t: a key when the parameter has keys, else the
// constant value. A failed host call throws Status.
void writeRecipeValue(OfxParamHandle param, double t, int value);
void writeRecipeValue(OfxParamHandle param, double t, double value);

// Writes the shot preset selected by `shot` (clamped to the table) at t.
// Framing, subject protection, mix, the edge and HUD controls, the rendering
// group, `shot` and `recipe` are left alone. The first failed write throws
// Status; the writes before it stay. Opens no edit bracket of its own, so
// callers can fold it into theirs.
void applyShotWrites(Instance& instance, double t);

// The "applyShot" push button: applyShotWrites as one undo step,
// "Apply shot preset". The bracket is closed even when a write fails.
void applyShot(Instance& instance, double t);

// The "applyRecipe" push button: writes the material, coating, coating tone
// and the eight aberration and finish controls of the recipe selected by
// `recipe` (clamped to the table) as one undo step, "Apply optical recipe".
// The bracket is closed even when a write fails.
void applyRecipe(Instance& instance, double t);

}  // namespace vitrel::host
