// Properties of the shot preset and optical recipe tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "host/Knobs.h"
#include "presets/PresetWalk.h"
#include "presets/Recipes.h"
#include "presets/ShotPresets.h"

namespace {

using vitrel::kShotPresetCount;
using vitrel::ShotPreset;
using vitrel::shotPresets;
namespace knob = vitrel::host;

constexpr int kOptics = 15, kAssemblies = 5, kStocks = 10, kCoatings = 8;

std::string category(int row) { return vitrel::presetCategory(shotPresets[row].name); }

// The double fields with the knob that bounds them.
struct RealField {
  double ShotPreset::*field;
  int knob;
};
const RealField kRealFields[] = {
    {&ShotPreset::assemblyPower, knob::kAssemblyPower}, {&ShotPreset::plateAngle, knob::kPlateAngle},
    {&ShotPreset::analyzer, knob::kAnalyzer},           {&ShotPreset::crossAngle, knob::kCrossAngle},
    {&ShotPreset::size, knob::kSize},                   {&ShotPreset::rotation, knob::kRotation},
    {&ShotPreset::bend, knob::kBend},                   {&ShotPreset::spectrum, knob::kSpectrum},
    {&ShotPreset::softness, knob::kSoftness},           {&ShotPreset::reflection, knob::kReflection},
    {&ShotPreset::tilt, knob::kTilt},                   {&ShotPreset::drift, knob::kDrift},
    {&ShotPreset::coma, knob::kComa},                   {&ShotPreset::astigmatism, knob::kAstigmatism},
    {&ShotPreset::spherical, knob::kSpherical},         {&ShotPreset::curvature, knob::kCurvature},
    {&ShotPreset::axial, knob::kAxial},                 {&ShotPreset::ripple, knob::kRipple},
    {&ShotPreset::bevel, knob::kBevel},                 {&ShotPreset::haze, knob::kHaze},
    {&ShotPreset::thickness, knob::kThickness},         {&ShotPreset::distance, knob::kDistance},
    {&ShotPreset::coatingTone, knob::kCoatingTone},     {&ShotPreset::pitch, knob::kPitch},
    {&ShotPreset::stretchX, knob::kStretchX},           {&ShotPreset::stretchY, knob::kStretchY},
};

TEST(ShotPresets, NamesAreCategoryAndTitleAndUnique) {
  const std::set<std::string> categories = {"SPECTRUM",    "ACHROMAT",  "CALCITE",      "CROSSED PLATES",
                                            "SOLID GLASS", "SNOWFLAKE", "KALEIDOSCOPE", "REPEATER",
                                            "PRISM"};
  std::set<std::string> names;
  for (int row = 0; row < kShotPresetCount; ++row) {
    const char* name = shotPresets[row].name;
    ASSERT_NE(name, nullptr) << row;
    EXPECT_TRUE(categories.count(category(row))) << name;
    EXPECT_GT(std::strlen(std::strstr(name, " / ")), 3u) << name;  // a title follows
    names.insert(name);
  }
  EXPECT_EQ(names.size(), std::size_t(kShotPresetCount));
  EXPECT_STREQ(shotPresets[0].name, "Spectrum / Neon Registration");
  EXPECT_STREQ(shotPresets[16].name, "Achromat / Jeweler\xE2\x80\x99s Loupe");  // U+2019 in UTF-8
  EXPECT_STREQ(shotPresets[26].name, "Solid Glass / Polished Wedge");
  EXPECT_STREQ(shotPresets[53].name, "Snowflake / Tumbling Flake");
  EXPECT_STREQ(shotPresets[68].name, "Calcite / Tilted Spar");
  EXPECT_STREQ(shotPresets[69].name, "Prism / Star of Bethlehem");
}

TEST(ShotPresets, CategoryFixesTheKindOfOptics) {
  for (int row = 0; row < kShotPresetCount; ++row) {
    const ShotPreset& p = shotPresets[row];
    const std::string c = category(row);
    SCOPED_TRACE(p.name);
    if (c == "SPECTRUM" || c == "ACHROMAT" || c == "CALCITE" || c == "CROSSED PLATES") {
      const int assembly = c == "SPECTRUM" ? 1 : c == "ACHROMAT" ? 2 : c == "CALCITE" ? 3 : 4;
      EXPECT_EQ(p.assembly, assembly);
      if (std::strcmp(p.name, "Calcite / Tilted Spar") == 0)
        EXPECT_EQ(p.optic, 9);
      else
        EXPECT_TRUE(p.optic >= 0 && p.optic <= 6) << p.optic;
    } else if (c == "SOLID GLASS") {
      EXPECT_TRUE(p.optic >= 7 && p.optic <= 9) << p.optic;
    } else if (c == "SNOWFLAKE") {
      EXPECT_TRUE(p.optic == 10 || p.optic == 11) << p.optic;
      EXPECT_EQ(p.assembly, std::strcmp(p.name, "Snowflake / Spectrum Star") == 0 ? 1 : 0);
    } else {
      EXPECT_EQ(p.optic, c == "KALEIDOSCOPE" ? 12 : c == "REPEATER" ? 13 : 14);
      EXPECT_EQ(p.assembly, 0);
    }
  }
}

TEST(ShotPresets, EveryValueIsOneTheParametersAccept) {
  for (const ShotPreset& p : shotPresets) {
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(p.optic >= 0 && p.optic < kOptics);
    EXPECT_TRUE(p.assembly >= 0 && p.assembly < kAssemblies);
    EXPECT_TRUE(p.stock >= 0 && p.stock < kStocks);
    EXPECT_TRUE(p.coating >= 0 && p.coating < kCoatings);
    EXPECT_TRUE(p.cutSides >= 3 && p.cutSides <= 10);
    for (const RealField& f : kRealFields) {
      const double v = p.*f.field;
      EXPECT_TRUE(std::isfinite(v) && v >= knob::knobs[f.knob].minimum && v <= knob::knobs[f.knob].maximum)
          << knob::knobs[f.knob].name << " = " << v;
    }
  }
}

TEST(ShotPresets, CoatingToneIsOneAndMostRowsKeepTheUsualSolidAndTransform) {
  int usual = 0;
  for (const ShotPreset& p : shotPresets) {
    EXPECT_EQ(p.coatingTone, 1.0) << p.name;
    usual += p.stretchX == 1 && p.stretchY == 1 && p.pitch == 0 && p.thickness == 0.22 && p.distance == 0.85;
  }
  EXPECT_GT(usual, kShotPresetCount / 2);
}

TEST(ShotPresets, PolishedWedgeHoldsTheParameterDefaults) {
  const ShotPreset& p = shotPresets[vitrel::kDefaultShotPreset];
  EXPECT_STREQ(p.name, "Solid Glass / Polished Wedge");
  for (const RealField& f : kRealFields)
    EXPECT_EQ(p.*f.field, knob::knobs[f.knob].defaultValue) << knob::knobs[f.knob].name;
  // Choice and integer defaults: "Solid Wedge", "Crown / N-BK7", no assembly,
  // no coating, six facets.
  EXPECT_EQ(p.optic, 7);
  EXPECT_EQ(p.stock, 1);
  EXPECT_EQ(p.assembly, 0);
  EXPECT_EQ(p.coating, 0);
  EXPECT_EQ(p.cutSides, 6);
}

// Rows whose values are fixed exactly; columns: the glass, the assembly,
// the shape's placement, the light, the aberrations, finish and solid.
struct ListedRow {
  int row, optic, cutSides, stock, coating, assembly;
  double assemblyPower, plateAngle, analyzer, crossAngle, size, rotation, tilt, pitch, stretchX, stretchY,
      bend, spectrum, softness, reflection, drift, coma, astigmatism, spherical, curvature, axial, ripple,
      bevel, haze, thickness, distance;
};
const ListedRow kListedRows[] = {
    {0, 6, 6, 1, 0, 1, 1.45, 0, 45, 45, 1, 0, 0, 0, 1, 1, 0, 0.83, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.22, 0.85},
    {1, 0, 6, 2, 0, 1, 1.64, -25, 45, 45, 0.95, 159, 9, 0, 1, 1, 1.14, 0.82, 0.22, 0.15, 0.16, 0.29, -0.21,
     0.12, 0.12, 0.23, 0.15, 0.61, 0.12, 0.22, 0.85},
    {6, 6, 6, 1, 0, 3, 1.43, 4, 43, 45, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.22, 0.85},
    {8, 6, 6, 1, 0, 4, 1.86, 12, 45, 49, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.22, 0.85},
    {26, 7, 6, 1, 0, 0, 0, 0, 45, 45, 1, 12, 0, 0, 1, 1, 0.84, 0.27, 0.34, 0.22, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0.22, 0.85},
    {34, 10, 6, 5, 0, 0, 0, 0, 45, 45, 0.92, 0, 0, 0, 1, 1, 0.34, 0.6, 0.1, 0.34, 0, 0.03, 0.05, 0.06, 0.03,
     0.05, 0.06, 0.22, 0.04, 0.22, 0.85},
    {43, 12, 6, 1, 0, 0, 0, 0, 45, 45, 1.2, 0, 0, 0, 1, 1, 0.7, 0.3, 0.18, 0.18, 0, 0.04, 0.05, 0.07, 0.03,
     0.03, 0.04, 0.22, 0.04, 0.22, 0.85},
    {46, 13, 5, 1, 0, 0, 0, 0, 45, 45, 1.05, 90, 0, 0, 1, 1, 1.1, 0.3, 0.14, 0.16, 0, 0.03, 0.04, 0.06, 0.02,
     0.03, 0.03, 0.2, 0.03, 0.22, 0.85},
    {50, 7, 6, 1, 4, 0, 0, 0, 45, 45, 1.08, -14, -5, 0, 1, 1, 0.86, 0.24, 0.3, 0.7, 0.05, 0.04, 0.06, 0.08,
     0.04, 0.03, 0.05, 0.22, 0.05, 0.24, 0.8},
    {64, 9, 8, 7, 0, 0, 0, 0, 45, 45, 0.85, 8, 8, 8, 1, 1, 0.6, 0.48, 0.08, 0.46, 0, 0.05, 0.07, 0.09, 0.05,
     0.08, 0.06, 0.28, 0.05, 0.2, 0.7},
    {69, 14, 4, 9, 0, 0, 0, 0, 45, 45, 0.62, 0, 0, 0, 1, 1, 0.85, 0.85, 0.1, 0.4, 0, 0.02, 0.03, 0.04, 0.02,
     0.1, 0.02, 0.25, 0.04, 0.22, 0.85},
};

TEST(ShotPresets, ListedRowsAreExact) {
  for (const ListedRow& e : kListedRows) {
    const ShotPreset& p = shotPresets[e.row];
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.optic, e.optic);
    EXPECT_EQ(p.cutSides, e.cutSides);
    EXPECT_EQ(p.stock, e.stock);
    EXPECT_EQ(p.coating, e.coating);
    EXPECT_EQ(p.assembly, e.assembly);
    const double actual[] = {p.assemblyPower, p.plateAngle, p.analyzer, p.crossAngle, p.size, p.rotation,
                             p.tilt, p.pitch, p.stretchX, p.stretchY, p.bend, p.spectrum, p.softness,
                             p.reflection, p.drift, p.coma, p.astigmatism, p.spherical, p.curvature, p.axial,
                             p.ripple, p.bevel, p.haze, p.thickness, p.distance};
    const double expected[] = {e.assemblyPower, e.plateAngle, e.analyzer, e.crossAngle, e.size, e.rotation,
                               e.tilt, e.pitch, e.stretchX, e.stretchY, e.bend, e.spectrum, e.softness,
                               e.reflection, e.drift, e.coma, e.astigmatism, e.spherical, e.curvature, e.axial,
                               e.ripple, e.bevel, e.haze, e.thickness, e.distance};
    for (std::size_t i = 0; i < std::size(actual); ++i) EXPECT_EQ(actual[i], expected[i]) << "column " << i;
    EXPECT_EQ(p.coatingTone, 1.0);
  }
}

// Two rows with the same values would be one look under two titles.
TEST(ShotPresets, EveryRowIsADistinctLook) {
  auto same = [](const ShotPreset& a, const ShotPreset& b) {
    if (a.optic != b.optic || a.assembly != b.assembly || a.stock != b.stock || a.coating != b.coating ||
        a.cutSides != b.cutSides)
      return false;
    for (const RealField& f : kRealFields)
      if (a.*f.field != b.*f.field) return false;
    return true;
  };
  for (int i = 0; i < kShotPresetCount; ++i)
    for (int j = i + 1; j < kShotPresetCount; ++j)
      EXPECT_FALSE(same(shotPresets[i], shotPresets[j])) << shotPresets[i].name << " and " << shotPresets[j].name;
}

TEST(ShotPresets, OutOfRangeShotValuesPickTheNearestRow) {
  EXPECT_EQ(vitrel::clampShotIndex(-3), 0);
  EXPECT_EQ(vitrel::clampShotIndex(200), 69);
  EXPECT_EQ(vitrel::clampShotIndex(42), 42);
}

TEST(Recipes, ClassicGlassIsTheBareState) {
  const vitrel::Recipe& r = vitrel::recipes[3];
  EXPECT_STREQ(vitrel::recipeNames[3], "Classic glass");
  EXPECT_EQ(r.stock, 0);
  EXPECT_EQ(r.coating, 0);
  for (double v : {r.coma, r.astigmatism, r.spherical, r.curvature, r.axial, r.ripple, r.bevel, r.haze})
    EXPECT_EQ(v, 0.0);
}

TEST(Recipes, UseOnlyTheirMaterialsAndCoatingsAndStayInRange) {
  // Acrylic (4) and heavy flint (9), anti-reflection (1) and magenta (7) are
  // left to direct choice.
  for (int i = 0; i < vitrel::kRecipeCount; ++i) {
    const vitrel::Recipe& r = vitrel::recipes[i];
    SCOPED_TRACE(vitrel::recipeNames[i]);
    EXPECT_TRUE(r.stock >= 0 && r.stock < kStocks && r.stock != 4 && r.stock != 9);
    EXPECT_TRUE(r.coating >= 0 && r.coating < kCoatings && r.coating != 1 && r.coating != 7);
    const double values[] = {r.coma, r.astigmatism, r.spherical, r.curvature, r.axial, r.ripple, r.bevel, r.haze};
    const int bounds[] = {knob::kComa,  knob::kAstigmatism, knob::kSpherical, knob::kCurvature,
                          knob::kAxial, knob::kRipple,      knob::kBevel,     knob::kHaze};
    for (int k = 0; k < 8; ++k)
      EXPECT_TRUE(values[k] >= knob::knobs[bounds[k]].minimum && values[k] <= knob::knobs[bounds[k]].maximum);
  }
  EXPECT_STREQ(vitrel::recipeNames[0], "Polished Portrait");
  EXPECT_STREQ(vitrel::recipeNames[12], "Half-silvered Mirror");
  EXPECT_EQ(vitrel::clampRecipeIndex(13), 12);
  EXPECT_EQ(vitrel::clampRecipeIndex(-1), 0);
}

}  // namespace
