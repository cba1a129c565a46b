// The two push buttons through the standalone host: what a shot preset and
// an optical recipe write, in which order, under which undo label, and what
// they leave alone.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "presets/Recipes.h"
#include "presets/ShotPresets.h"
#include "support/HostFixture.h"

namespace {

using vitrel::ShotPreset;
using vitrel::shotPresets;
using vitrel::standalone::Fault;

// The parameters a shot preset writes, in write order, with the row field
// each one takes. `speed` takes no field: a preset always sets it to 1.
struct ShotWrite {
  const char* param;
  double ShotPreset::*real;
  int ShotPreset::*integer;
};
const ShotWrite kShotWrites[] = {
    {"optic", nullptr, &ShotPreset::optic},
    {"stock", nullptr, &ShotPreset::stock},
    {"assembly", nullptr, &ShotPreset::assembly},
    {"assemblyPower", &ShotPreset::assemblyPower, nullptr},
    {"plateAngle", &ShotPreset::plateAngle, nullptr},
    {"analyzer", &ShotPreset::analyzer, nullptr},
    {"crossAngle", &ShotPreset::crossAngle, nullptr},
    {"size", &ShotPreset::size, nullptr},
    {"rotation", &ShotPreset::rotation, nullptr},
    {"bend", &ShotPreset::bend, nullptr},
    {"spectrum", &ShotPreset::spectrum, nullptr},
    {"softness", &ShotPreset::softness, nullptr},
    {"reflection", &ShotPreset::reflection, nullptr},
    {"tilt", &ShotPreset::tilt, nullptr},
    {"drift", &ShotPreset::drift, nullptr},
    {"cutSides", nullptr, &ShotPreset::cutSides},
    {"speed", nullptr, nullptr},
    {"thickness", &ShotPreset::thickness, nullptr},
    {"distance", &ShotPreset::distance, nullptr},
    {"coating", nullptr, &ShotPreset::coating},
    {"coatingTone", &ShotPreset::coatingTone, nullptr},
    {"pitch", &ShotPreset::pitch, nullptr},
    {"stretchX", &ShotPreset::stretchX, nullptr},
    {"stretchY", &ShotPreset::stretchY, nullptr},
    {"coma", &ShotPreset::coma, nullptr},
    {"astigmatism", &ShotPreset::astigmatism, nullptr},
    {"spherical", &ShotPreset::spherical, nullptr},
    {"curvature", &ShotPreset::curvature, nullptr},
    {"axial", &ShotPreset::axial, nullptr},
    {"ripple", &ShotPreset::ripple, nullptr},
    {"bevel", &ShotPreset::bevel, nullptr},
    {"haze", &ShotPreset::haze, nullptr},
};

double expectedValue(const ShotWrite& w, const ShotPreset& p) {
  if (w.real) return p.*w.real;
  if (w.integer) return p.*w.integer;
  return 1.0;  // speed
}

std::vector<std::string> shotWriteOrder() {
  std::vector<std::string> names;
  for (const ShotWrite& w : kShotWrites) names.push_back(w.param);
  return names;
}

std::vector<std::string> recipeWriteOrder() {
  return {"stock", "coating", "coatingTone", "coma", "astigmatism", "spherical", "curvature", "axial",
          "ripple", "bevel", "haze"};
}

class PresetButtons : public vitrel_test::HostFixture {
 protected:
  OfxStatus press(const char* button, double time = 0) {
    fx().clearWriteLog();
    return fx().instanceChanged(button, time);
  }

  std::vector<std::string> writtenNames() const {
    std::vector<std::string> names;
    for (const auto& w : fx_->writes()) names.push_back(w.name);
    return names;
  }

  // Every parameter a preset writes reads back as the row's value.
  void expectRow(int row, double time = 0) {
    const ShotPreset& p = shotPresets[row];
    for (const ShotWrite& w : kShotWrites)
      EXPECT_EQ(fx().value(w.param, time), expectedValue(w, p)) << p.name << ": " << w.param;
  }

  // Every number-valued parameter at time 0, by name.
  std::map<std::string, std::vector<double>> snapshot() {
    std::map<std::string, std::vector<double>> values;
    for (const auto& d : host().parameters())
      if (!d.defaults.empty()) values[d.name] = fx().values(d.name);
    return values;
  }
};

// The choices offer the tables' rows, in table order, so a saved index
// always names the same preset and recipe.
TEST_F(PresetButtons, ChoicesOfferTheTablesInOrder) {
  std::vector<std::string> shots, recipes;
  for (const ShotPreset& p : shotPresets) shots.push_back(p.name);
  for (const char* name : vitrel::recipeNames) recipes.push_back(name);
  for (const auto& d : host().parameters()) {
    if (d.name == "shot") {
      EXPECT_EQ(d.options, shots);
    } else if (d.name == "recipe") {
      EXPECT_EQ(d.options, recipes);
    }
  }
}

TEST_F(PresetButtons, ShotWritesTheListedParametersInOrderAsOneUndoStep) {
  ASSERT_EQ(fx().setValue("shot", 1), kOfxStatOK);
  ASSERT_EQ(press("applyShot"), kOfxStatOK);

  EXPECT_EQ(writtenNames(), shotWriteOrder());
  const auto brackets = fx().brackets();
  ASSERT_EQ(brackets.size(), 1u);
  EXPECT_EQ(brackets[0].label, "Apply shot preset");
  EXPECT_TRUE(brackets[0].closed);
  EXPECT_EQ(fx().openBrackets(), 0);
  for (const auto& w : fx().writes()) {
    EXPECT_EQ(w.bracket, 0) << w.name;
    EXPECT_EQ(w.call, "paramSetValue") << w.name;  // nothing is animated yet
    EXPECT_FALSE(w.keyed) << w.name;
  }
  expectRow(1);
}

TEST_F(PresetButtons, EveryPresetReadsBackAsItsRow) {
  for (int row = 0; row < vitrel::kShotPresetCount; ++row) {
    ASSERT_EQ(fx().setValue("shot", row), kOfxStatOK);
    ASSERT_EQ(press("applyShot"), kOfxStatOK);
    expectRow(row);
    EXPECT_EQ(fx().integer("shot"), row);
  }
}

// The default preset on a fresh instance is the parameter defaults: applying
// it changes nothing at all.
TEST_F(PresetButtons, DefaultPresetOnAFreshInstanceChangesNothing) {
  ASSERT_EQ(fx().integer("shot"), vitrel::kDefaultShotPreset);
  const auto before = snapshot();
  ASSERT_EQ(press("applyShot"), kOfxStatOK);
  EXPECT_EQ(fx().writes().size(), std::size(kShotWrites));
  EXPECT_EQ(snapshot(), before);
}

struct KeyedCase {
  const char* param;
  double first, last;  // values of the keys at frames 0 and 20
};

class ShotOnKeyedParameter : public PresetButtons, public testing::WithParamInterface<KeyedCase> {};

// Doubles, choices and integers travel through different setters, so each
// kind is keyed once.
TEST_P(ShotOnKeyedParameter, AddsAKeyAtTheCurrentTimeAndKeepsTheOthers) {
  const KeyedCase& c = GetParam();
  constexpr int kRow = 69;
  ASSERT_EQ(fx().setValue("shot", kRow), kOfxStatOK);
  ASSERT_EQ(fx().setKey(c.param, 0, c.first), kOfxStatOK);
  ASSERT_EQ(fx().setKey(c.param, 20, c.last), kOfxStatOK);

  ASSERT_EQ(press("applyShot", 10), kOfxStatOK);

  EXPECT_EQ(fx().keyTimes(c.param), (std::vector<double>{0, 10, 20}));
  EXPECT_EQ(fx().value(c.param, 0), c.first);
  EXPECT_EQ(fx().value(c.param, 20), c.last);
  expectRow(kRow, 10);
  for (const auto& w : fx().writes()) {
    if (w.name == c.param) {
      EXPECT_EQ(w.call, "paramSetValueAtTime");
      EXPECT_EQ(w.time, 10);
    } else {
      EXPECT_EQ(w.call, "paramSetValue") << w.name;
    }
  }
  // An unanimated parameter stays constant.
  EXPECT_TRUE(fx().keyTimes("size").empty());
  EXPECT_EQ(fx().value("size", 0), shotPresets[kRow].size);
  EXPECT_EQ(fx().value("size", 20), shotPresets[kRow].size);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShotOnKeyedParameter,
                         testing::Values(KeyedCase{"bend", 0.3, 1.5}, KeyedCase{"optic", 2, 3},
                                         KeyedCase{"cutSides", 7, 9}));

TEST_F(PresetButtons, ShotKeepsFramingSubjectMixEdgesHudAndRendering) {
  const std::map<std::string, double> kept = {
      {"mix", 0.4},       {"radius", 0.5},      {"glassX", 0.2},   {"glassY", 0.7},    {"aspect", 1.3},
      {"protect", 0.5},   {"keepX", 0.3},       {"keepY", 0.6},    {"edgeSoftness", 0.1},
      {"edgeCA", -0.4},   {"edgeBlur", 0.6},    {"hudScale", 1.4}, {"boundary", 2},    {"quality", 2},
      {"seamDetail", 1},  {"view", 1},          {"hudMode", 1},    {"recipe", 5},      {"shot", 1}};
  for (const auto& [name, value] : kept) ASSERT_EQ(fx().setValue(name, value), kOfxStatOK) << name;
  ASSERT_EQ(fx().setValue("glassCenter", std::vector<double>{0.25, 0.75}), kOfxStatOK);
  ASSERT_EQ(fx().setValue("keepCenter", std::vector<double>{0.4, 0.45}), kOfxStatOK);
  ASSERT_EQ(fx().setValue("speed", 2.5), kOfxStatOK);

  ASSERT_EQ(press("applyShot"), kOfxStatOK);

  for (const auto& [name, value] : kept) EXPECT_EQ(fx().value(name), value) << name;
  EXPECT_EQ(fx().values("glassCenter"), (std::vector<double>{0.25, 0.75}));
  EXPECT_EQ(fx().values("keepCenter"), (std::vector<double>{0.4, 0.45}));
  EXPECT_EQ(fx().value("speed"), 1.0);
}

TEST_F(PresetButtons, OutOfRangeShotValuesApplyTheNearestRow) {
  for (const auto& [shot, row] : std::vector<std::pair<int, int>>{{-3, 0}, {200, 69}}) {
    ASSERT_EQ(fx().setValue("shot", shot), kOfxStatOK);
    ASSERT_EQ(fx().integer("shot"), shot) << "the host must hold the raw value for this test";
    ASSERT_EQ(press("applyShot"), kOfxStatOK);
    expectRow(row);
  }
}

struct RecipeCase {
  int recipe;  // the value of `recipe`, possibly out of range
  int stock, coating;
  double coma, astigmatism, spherical, curvature, axial, ripple, bevel, haze;
};

class RecipeButton : public PresetButtons, public testing::WithParamInterface<RecipeCase> {};

TEST_P(RecipeButton, WritesMaterialCoatingToneAndFinishAsOneUndoStep) {
  const RecipeCase& c = GetParam();
  const std::map<std::string, double> kept = {{"optic", 12}, {"size", 1.7},  {"bend", 1.3},
                                              {"cutSides", 9}, {"assembly", 3}, {"speed", 2},
                                              {"shot", 40},  {"mix", 0.6}};
  for (const auto& [name, value] : kept) ASSERT_EQ(fx().setValue(name, value), kOfxStatOK) << name;
  ASSERT_EQ(fx().setValue("coatingTone", 1.6), kOfxStatOK);
  ASSERT_EQ(fx().setValue("recipe", c.recipe), kOfxStatOK);

  ASSERT_EQ(press("applyRecipe"), kOfxStatOK);

  EXPECT_EQ(writtenNames(), recipeWriteOrder());
  const auto brackets = fx().brackets();
  ASSERT_EQ(brackets.size(), 1u);
  EXPECT_EQ(brackets[0].label, "Apply optical recipe");
  EXPECT_TRUE(brackets[0].closed);
  for (const auto& w : fx().writes()) EXPECT_EQ(w.bracket, 0) << w.name;

  EXPECT_EQ(fx().integer("stock"), c.stock);
  EXPECT_EQ(fx().integer("coating"), c.coating);
  EXPECT_EQ(fx().value("coatingTone"), 1.0);  // even when the coating is "None"
  const std::map<std::string, double> finish = {
      {"coma", c.coma},   {"astigmatism", c.astigmatism}, {"spherical", c.spherical}, {"curvature", c.curvature},
      {"axial", c.axial}, {"ripple", c.ripple},           {"bevel", c.bevel},         {"haze", c.haze}};
  for (const auto& [name, value] : finish) EXPECT_EQ(fx().value(name), value) << name;
  for (const auto& [name, value] : kept) EXPECT_EQ(fx().value(name), value) << name;
  EXPECT_EQ(fx().integer("recipe"), c.recipe);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RecipeButton,
    testing::Values(RecipeCase{1, 2, 0, 0.54, -0.31, 0.24, 0.18, 0.38, 0.2, 0.62, 0.3},  // "Firelight Flint"
                    RecipeCase{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                         // "Classic glass"
                    RecipeCase{10, 3, 5, 0.03, 0.05, 0.07, 0.03, 0.03, 0.04, 0.22, 0.04},  // "Gold Dichroic"
                    RecipeCase{13, 1, 4, 0.02, 0.03, 0.05, 0.02, 0.02, 0.02, 0.18, 0.02},  // clamps to the last
                    RecipeCase{-1, 1, 0, 0.12, 0.22, 0.27, 0.11, 0.2, 0.06, 0.38, 0.13}));  // clamps to the first

TEST_F(PresetButtons, RecipeKeysAnimatedControlsAndSetsConstantOnes) {
  ASSERT_EQ(fx().setValue("recipe", 2), kOfxStatOK);
  ASSERT_EQ(fx().setKey("coma", 0, 0.5), kOfxStatOK);
  ASSERT_EQ(fx().setKey("coma", 20, -0.5), kOfxStatOK);

  ASSERT_EQ(press("applyRecipe", 10), kOfxStatOK);

  EXPECT_EQ(fx().keyTimes("coma"), (std::vector<double>{0, 10, 20}));
  EXPECT_EQ(fx().value("coma", 0), 0.5);
  EXPECT_EQ(fx().value("coma", 10), vitrel::recipes[2].coma);
  EXPECT_EQ(fx().value("coma", 20), -0.5);
  EXPECT_TRUE(fx().keyTimes("haze").empty());
  EXPECT_EQ(fx().value("haze", 0), vitrel::recipes[2].haze);
  EXPECT_EQ(fx().value("haze", 20), vitrel::recipes[2].haze);
}

// A host call that fails part-way: its status ends the action, the writes
// before it stay, and a bracket that was opened is closed.
struct FailureCase {
  const char* button;
  const char* call;
  int nth;               // the failing use of `call`, counted from the press
  std::size_t writes;    // writes that stay
  bool bracketOpened;
};

class PresetFailure : public PresetButtons, public testing::WithParamInterface<FailureCase> {};

TEST_P(PresetFailure, StopsAtTheFailedCallAndClosesTheBracket) {
  const FailureCase& c = GetParam();
  ASSERT_EQ(fx().setValue("shot", 1), kOfxStatOK);
  ASSERT_EQ(fx().setValue("recipe", 1), kOfxStatOK);
  ASSERT_EQ(fx().setKey("spectrum", 0, 0.1), kOfxStatOK);  // one keyed write in the shot
  fx().clearWriteLog();
  host().faults().add(Fault{c.call, kOfxStatErrValue, c.nth});

  EXPECT_EQ(fx().instanceChanged(c.button, 0), kOfxStatErrValue);

  const std::vector<std::string> order =
      std::string(c.button) == "applyShot" ? shotWriteOrder() : recipeWriteOrder();
  EXPECT_EQ(writtenNames(), std::vector<std::string>(order.begin(), order.begin() + c.writes));
  EXPECT_EQ(fx().brackets().size(), c.bracketOpened ? 1u : 0u);
  EXPECT_EQ(fx().openBrackets(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, PresetFailure,
    testing::Values(
        FailureCase{"applyShot", "paramEditBegin", 1, 0, false},
        FailureCase{"applyShot", "paramGetValueAtTime", 1, 0, true},  // reading `shot`
        FailureCase{"applyShot", "paramSetValue", 8, 7, true},         // `size`
        FailureCase{"applyShot", "paramSetValueAtTime", 1, 10, true},  // the keyed `spectrum`
        FailureCase{"applyShot", "paramGetNumKeys", 17, 16, true},     // `speed`
        FailureCase{"applyShot", "paramSetValue", 31, 31, true},       // `haze`, the last
        FailureCase{"applyRecipe", "paramGetValueAtTime", 1, 0, false},  // reading `recipe`
        FailureCase{"applyRecipe", "paramEditBegin", 1, 0, false},
        FailureCase{"applyRecipe", "paramSetValue", 4, 3, true},  // `coma`
        FailureCase{"applyRecipe", "paramGetNumKeys", 11, 10, true}));

// A failing close is reported too; every write has been made by then.
TEST_F(PresetButtons, FailedCloseOfTheBracketIsReported) {
  for (const char* button : {"applyShot", "applyRecipe"}) {
    fx().clearWriteLog();
    host().faults().add(Fault{"paramEditEnd", kOfxStatErrValue, 1});
    EXPECT_EQ(fx().instanceChanged(button, 0), kOfxStatErrValue) << button;
    EXPECT_EQ(fx().writes().size(), std::string(button) == "applyShot" ? std::size(kShotWrites) : 11u);
    host().faults().clear();
  }
}

}  // namespace
