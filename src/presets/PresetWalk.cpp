#include "presets/PresetWalk.h"

#include <cstring>
#include <vector>

namespace vitrel {
namespace {

constexpr int n = kShotPresetCount;

PresetWalk buildWalk() {
  std::vector<std::string> categories;
  for (const ShotPreset& preset : shotPresets) {
    std::string category = presetCategory(preset.name);
    bool seen = false;
    for (const std::string& known : categories) seen = seen || known == category;
    if (!seen) categories.push_back(category);
  }
  PresetWalk walk{};
  int filled = 0;
  for (const std::string& category : categories)
    for (int index = 0; index < n; ++index)
      if (presetCategory(shotPresets[index].name) == category) walk[filled++] = index;
  return walk;
}

// Categories of the walk's positions, so stepping compares by position.
struct WalkWithCategories {
  PresetWalk walk;
  std::array<std::string, n> category;
};

const WalkWithCategories& walkWithCategories() {
  // A function-local static is initialised exactly once, and concurrent first
  // callers wait for it.
  static const WalkWithCategories built = [] {
    WalkWithCategories result{buildWalk(), {}};
    for (int i = 0; i < n; ++i) result.category[i] = presetCategory(shotPresets[result.walk[i]].name);
    return result;
  }();
  return built;
}

int positionOf(const PresetWalk& walk, int preset) {
  for (int i = 0; i < n; ++i)
    if (walk[i] == preset) return i;
  return 0;
}

int wrap(int position) { return (position % n + n) % n; }

}  // namespace

const PresetWalk& presetWalk() { return walkWithCategories().walk; }

std::string presetCategory(const char* name) {
  if (name == nullptr) return {};
  const char* separator = std::strstr(name, " / ");
  if (separator == nullptr) return {};
  std::string category(name, separator);
  for (char& c : category)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return category;
}

int walkPresets(int current, int step, bool byCategory) {
  const WalkWithCategories& w = walkWithCategories();
  int i = positionOf(w.walk, current);
  // Reduce the step first so that huge steps cannot overflow the sum.
  if (!byCategory) return w.walk[wrap(i + step % n)];

  const std::string& family = w.category[i];
  while (i > 0 && w.category[i - 1] == family) --i;
  if (step > 0) {
    for (int j = wrap(i + 1); j != i; j = wrap(j + 1))
      if (w.category[j] != family) return w.walk[j];
    return w.walk[i];
  }
  int j = wrap(i - 1);
  while (j > 0 && w.category[j - 1] == w.category[j]) --j;
  return w.walk[j];
}

}  // namespace vitrel
