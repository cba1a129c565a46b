// The preset walk the HUD's preset bar steps through.
#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

#include "presets/PresetWalk.h"

namespace {

using vitrel::presetWalk;
using vitrel::walkPresets;

const vitrel::PresetWalk kExpectedWalk = {
    0,  1,  2,  10, 11, 12, 13, 66, 67, 3,  4,  5,  14, 15, 16, 65, 6,  7,  17, 18, 19, 20, 68, 8,
    9,  21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 48, 49, 50, 51, 52, 60, 61, 62, 63, 64,
    34, 35, 36, 37, 38, 39, 40, 41, 42, 53, 54, 55, 43, 44, 45, 56, 57, 46, 47, 58, 59, 69};

TEST(PresetWalk, GroupsCategoriesInOrderOfFirstAppearance) {
  EXPECT_EQ(presetWalk(), kExpectedWalk);
}

// Concurrent first users must all see one fully built walk. Each test runs
// in its own process under ctest, so this really is the first use.
TEST(PresetWalk, ConcurrentFirstUseSeesOneCompleteWalk) {
  constexpr int kThreads = 8;
  std::vector<const vitrel::PresetWalk*> seen(kThreads, nullptr);
  std::vector<int> next(kThreads, -1);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      next[i] = walkPresets(66, 1, false);
      seen[i] = &presetWalk();
    });
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(seen[i], seen[0]);
    EXPECT_EQ(next[i], 67);
  }
  EXPECT_EQ(*seen[0], kExpectedWalk);
}

struct WalkCase {
  int current;
  int step;
  bool byCategory;
  int expected;
};

class WalkPresets : public testing::TestWithParam<WalkCase> {};

TEST_P(WalkPresets, ReachesTheExpectedPreset) {
  const WalkCase& c = GetParam();
  EXPECT_EQ(walkPresets(c.current, c.step, c.byCategory), c.expected)
      << "from " << c.current << " by " << c.step << (c.byCategory ? " categories" : " presets");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkPresets,
    testing::Values(
        // Preset by preset, wrapping both ways; the walk, not the index, decides.
        WalkCase{69, 1, false, 0}, WalkCase{0, -1, false, 69}, WalkCase{12, 1, false, 13},
        WalkCase{66, 1, false, 67}, WalkCase{13, 1, false, 66}, WalkCase{67, 1, false, 3},
        WalkCase{5, 0, false, 5}, WalkCase{0, 140, false, 0}, WalkCase{0, -71, false, 69},
        // A current value that is no preset counts as the start of the walk.
        WalkCase{500, 1, false, 1}, WalkCase{-1, -1, false, 69},
        // Steps at the ends of int wrap without overflow: INT_MAX = 70k + 57
        // and INT_MIN = -(70k + 58).
        WalkCase{69, INT_MAX, false, 42}, WalkCase{0, INT_MIN, false, 14},
        // By category: the first preset of the next or previous run, wrapping.
        WalkCase{12, 1, true, 3}, WalkCase{12, -1, true, 69}, WalkCase{3, -1, true, 0},
        WalkCase{27, 1, true, 34}, WalkCase{27, -1, true, 8}, WalkCase{69, 1, true, 0},
        WalkCase{0, -1, true, 69}, WalkCase{64, 5, true, 34}, WalkCase{26, 0, true, 8},
        WalkCase{500, 1, true, 3}));

TEST(WalkPresets, CategoryStepsVisitTheFirstPresetOfEveryCategory) {
  const std::vector<int> expected = {3, 6, 8, 26, 34, 43, 46, 69, 0};
  std::vector<int> forward;
  for (int preset = 0; forward.size() < expected.size();) forward.push_back(preset = walkPresets(preset, 1, true));
  EXPECT_EQ(forward, expected);

  const std::vector<int> backward_expected = {69, 46, 43, 34, 26, 8, 6, 3, 0};
  std::vector<int> backward;
  for (int preset = 0; backward.size() < backward_expected.size();)
    backward.push_back(preset = walkPresets(preset, -1, true));
  EXPECT_EQ(backward, backward_expected);
}

TEST(PresetCategory, IsTheUpperCasedTextBeforeTheFirstSeparator) {
  EXPECT_EQ(vitrel::presetCategory("Spectrum / Neon Registration"), "SPECTRUM");
  EXPECT_EQ(vitrel::presetCategory("Crossed Plates / A / B"), "CROSSED PLATES");
  EXPECT_EQ(vitrel::presetCategory("No separator"), "");
  EXPECT_EQ(vitrel::presetCategory("Tight/Slash"), "");
  EXPECT_EQ(vitrel::presetCategory(nullptr), "");
}

}  // namespace
