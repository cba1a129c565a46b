// The order in which the viewer's preset bar steps through the shot presets:
// grouped by category, categories in the order they first appear in the
// table, table order within a category.
#pragma once

#include <array>
#include <string>

#include "presets/ShotPresets.h"

namespace vitrel {

using PresetWalk = std::array<int, kShotPresetCount>;

// The walk, built on first use (safe when several threads get there at once)
// and kept for the life of the process.
const PresetWalk& presetWalk();

// The category of a preset name as the HUD shows it: the text before the
// first " / ", upper-cased; empty when the name has no " / ".
std::string presetCategory(const char* name);

// The preset reached from `current` by `step` positions of the walk, wrapping
// both ways. With `byCategory`, the first preset of the next category (step
// above 0) or of the previous one (otherwise). A `current` that is no preset
// counts as the start of the walk.
int walkPresets(int current, int step, bool byCategory);

}  // namespace vitrel
