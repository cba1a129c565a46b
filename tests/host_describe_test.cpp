// The effect's self-description as a host sees it: plug-in properties, both
// clips, every group, parameter and the page, in both contexts, and how a
// failing host call during the description is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/HostFixture.h"

namespace {

using vitrel::standalone::Fault;
using vitrel::standalone::Host;
using vitrel::standalone::ParamDescriptor;
using vitrel::standalone::PropertySet;

using Names = std::vector<std::string>;

std::unique_ptr<Host> describedHost(const std::string& context = kOfxImageEffectContextFilter) {
  auto host = std::make_unique<Host>();
  EXPECT_EQ(host->describeInContext(context), kOfxStatOK) << host->lastError();
  return host;
}

std::map<std::string, ParamDescriptor> byName(const std::vector<ParamDescriptor>& all) {
  std::map<std::string, ParamDescriptor> map;
  for (const ParamDescriptor& p : all) map.emplace(p.name, p);
  return map;
}

// ---------------------------------------------------------------------------
// Plug-in properties

TEST(Describe, WritesThePluginProperties) {
  Host host;
  ASSERT_EQ(host.describe(), kOfxStatOK) << host.lastError();
  PropertySet& d = host.descriptorProperties();
  EXPECT_EQ(d.text(kOfxPropLabel), "Vitrel");
  EXPECT_EQ(d.text(kOfxPropIcon, 1), "com.taviskquellin.effects.vitrel.png");
  EXPECT_EQ(d.text(kOfxImageEffectPluginPropGrouping), "Tavisk Quellin");
  EXPECT_EQ(d.text(kOfxPropPluginDescription),
            "Shape, rotate and move optical glass through a shot while keeping a chosen subject clear.");
  EXPECT_EQ(d.texts(kOfxImageEffectPropSupportedContexts),
            (Names{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
  EXPECT_EQ(d.texts(kOfxImageEffectPropSupportedPixelDepths), (Names{kOfxBitDepthFloat}));
  EXPECT_EQ(d.text(kOfxImageEffectPluginRenderThreadSafety), kOfxImageEffectRenderFullySafe);
  EXPECT_EQ(d.integer(kOfxImageEffectPropSupportsTiles, 0, -1), 1);
  EXPECT_EQ(d.integer(kOfxImageEffectPropSupportsMultiResolution, 0, -1), 1);
  EXPECT_EQ(d.integer(kOfxImageEffectPluginPropHostFrameThreading, 0, -1), 0);
  EXPECT_EQ(d.integer(kOfxImageEffectPropSupportsMultipleClipPARs, 0, -1), 0);
  // There is no overlay entry in this module, so none may be offered.
  EXPECT_EQ(d.pointer(kOfxImageEffectPluginPropOverlayInteractV1), nullptr);
}

// ---------------------------------------------------------------------------
// Clips and the parameter set, in both contexts

class DescribeContext : public ::testing::TestWithParam<std::string> {};

TEST_P(DescribeContext, DefinesBothClipsForTiledRgba) {
  auto host = describedHost(GetParam());
  EXPECT_EQ(host->clipNames(GetParam()), (Names{"Source", "Output"}));
  for (const char* clip : {"Source", "Output"}) {
    PropertySet* p = host->clipDescriptor(GetParam(), clip);
    ASSERT_NE(p, nullptr) << clip;
    EXPECT_EQ(p->texts(kOfxImageEffectPropSupportedComponents), (Names{kOfxImageComponentRGBA})) << clip;
    EXPECT_EQ(p->integer(kOfxImageEffectPropSupportsTiles, 0, -1), 1) << clip;
  }
}

TEST_P(DescribeContext, DefinesEveryParameterOnceByType) {
  auto host = describedHost(GetParam());
  std::map<std::string, int> count;
  for (const ParamDescriptor& p : host->parameters(GetParam())) ++count[p.type];
  const std::map<std::string, int> expected = {{kOfxParamTypeDouble, 39},    {kOfxParamTypeDouble2D, 2},
                                               {kOfxParamTypeInteger, 2},    {kOfxParamTypeChoice, 11},
                                               {kOfxParamTypePushButton, 2}, {kOfxParamTypeGroup, 10},
                                               {kOfxParamTypePage, 1}};
  EXPECT_EQ(count, expected);
}

// Hosts lay parameters out in definition order, so the order is part of the
// user interface.
TEST_P(DescribeContext, DefinesInPanelOrder) {
  auto host = describedHost(GetParam());
  Names order;
  for (const ParamDescriptor& p : host->parameters(GetParam())) order.push_back(p.name);
  const Names expected = {
      "shots",         "shot",       "applyShot", "lens",          "rim",        "optic",
      "cutSides",      "glassX",     "glassY",    "glassCenter",   "subject",    "keepX",
      "keepY",         "keepCenter", "movement",  "assemblyGroup", "assembly",   "aberrations",
      "finish",        "stock",      "coating",   "coatingTone",   "recipe",     "applyRecipe",
      "size",          "stretchX",   "stretchY",  "rotation",      "bend",       "spectrum",
      "softness",      "reflection", "mix",       "radius",        "aspect",     "protect",
      "drift",         "speed",      "tilt",      "pitch",         "coma",       "astigmatism",
      "spherical",     "curvature",  "axial",     "ripple",        "bevel",      "haze",
      "assemblyPower", "plateAngle", "analyzer",  "thickness",     "distance",   "crossAngle",
      "edgeSoftness",  "edgeCA",     "edgeBlur",  "hud",           "hudMode",    "hudScale",
      "hudRefresh",    "rendering",  "boundary",  "quality",       "seamDetail", "view",
      "controls"};
  EXPECT_EQ(order, expected);
}

INSTANTIATE_TEST_SUITE_P(BothContexts, DescribeContext,
                         ::testing::Values(kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral));

// ---------------------------------------------------------------------------
// The 39 double parameters

struct KnobCase {
  const char* name;
  const char* label;
  const char* parent;
  double defaultValue, min, max, displayMin, displayMax, increment;
  const char* hint;
};

const KnobCase knobCases[] = {
    {"size", "Glass size", "lens", 1, 0.12, 3, 0.12, 3, 0.01,
     "Scale the glass relative to the short side of the image."},
    {"rotation", "Rotation", "lens", 12, -360, 360, -360, 360, 1,
     "Rotate the glass and the direction in which it bends the image, in degrees."},
    {"bend", "Refraction", "lens", 0.84, 0, 2, 0, 2, 0.01,
     "Set the separation between the original image and its refracted view."},
    {"spectrum", "Dispersion", "lens", 0.27, 0, 1, 0, 1, 0.01,
     "Spread wavelengths along the local bend. Zero gives colorless glass."},
    {"softness", "Glass defocus", "lens", 0.34, 0, 1, 0, 1, 0.01,
     "Soften the glass boundary and refracted details with a finite aperture."},
    {"reflection", "Internal reflection", "lens", 0.22, 0, 1, 0, 1, 0.01,
     "Add a second optical path. Bright sources and bevels give the strongest reflection."},
    {"mix", "Mix", "lens", 1, 0, 1, 0, 1, 0.01, "Blend the refracted result with the source."},
    {"radius", "Clear radius", "subject", 0.23, 0.01, 1.5, 0.01, 1.5, 0.01,
     "Set the outer radius of the protected oval in short-frame sides."},
    {"aspect", "Clear width", "subject", 0.82, 0.25, 3, 0.25, 3, 0.01,
     "Width of the protected oval relative to its height."},
    {"protect", "Clear amount", "subject", 0, 0, 1, 0, 1, 0.01,
     "At one, the inner oval passes the original subject through exactly."},
    {"drift", "Handheld amount", "movement", 0, 0, 1, 0, 1, 0.01,
     "Add repeatable, time-continuous handheld translation and roll."},
    {"speed", "Handheld speed", "movement", 1, 0.05, 4, 0.05, 4, 0.01,
     "Set the playback speed of the glass movement."},
    {"tilt", "Glass tilt", "lens", 0, -24, 24, -24, 24, 0.01,
     "Rock the facets toward or away from the camera to steer the refracted image independently of the glass "
     "boundary."},
    {"coma", "Coma", "aberrations", 0, -1, 1, -1, 1, 0.01,
     "Sweep off-axis point lights into comet shapes. The sign reverses the tail."},
    {"astigmatism", "Astigmatism", "aberrations", 0, -1, 1, -1, 1, 0.01,
     "Stretch peripheral detail along the radial or tangential line focus."},
    {"spherical", "Spherical aberration", "aberrations", 0, 0, 1, 0, 1, 0.01,
     "Spread marginal rays more than central rays to add a soft skirt around a sharper core."},
    {"curvature", "Field curvature", "aberrations", 0, -1, 1, -1, 1, 0.01,
     "Shift marginal focus with field height. The sign can reinforce or cancel glass defocus."},
    {"axial", "Longitudinal color", "aberrations", 0, -1, 1, -1, 1, 0.01,
     "Shift the focus by wavelength. Change the sign to reverse the order around the current focus."},
    {"ripple", "Surface ripple", "finish", 0, 0, 1, 0, 1, 0.01,
     "Bend reflections and refraction with shallow, fixed undulations in the glass."},
    {"bevel", "Bevel rounding", "finish", 0, 0, 1, 0, 1, 0.01,
     "Round the outside lip and blend normals where polished facets meet."},
    {"haze", "Polish haze", "finish", 0, 0, 1, 0, 1, 0.01,
     "Scatter a fraction of the incoming light over a broader area of the refracted view."},
    {"assemblyPower", "Assembly power", "assemblyGroup", 0, 0, 2, 0, 2, 0.01,
     "Scale the projected deviation or crystal path length. Zero bypasses the assembly."},
    {"plateAngle", "Assembly axis", "assemblyGroup", 0, -180, 180, -180, 180, 0.01,
     "Rotate the dispersion or crystal displacement axis relative to the glass, in degrees."},
    {"analyzer", "Analyzer angle", "assemblyGroup", 45, 0, 90, 0, 90, 0.01,
     "For calcite, choose the balance of ordinary and extraordinary images. Rotate through 45 degrees for an "
     "equal pair."},
    {"thickness", "Solid thickness", "lens", 0.22, 0.015, 0.65, 0.015, 0.65, 0.01,
     "Depth of the solid at its rim, relative to glass size."},
    {"distance", "Background distance", "lens", 0.85, 0.08, 2.5, 0.08, 2.5, 0.01,
     "Distance from the rear of the solid to the projected source, in glass sizes."},
    {"crossAngle", "Second crystal angle", "assemblyGroup", 45, 0, 90, 0, 90, 0.01,
     "Rotate the second crystal relative to the first in the crossed-plate assembly."},
    {"edgeSoftness", "Edge softness", "rim", 0.32, 0, 1, 0, 1, 0.01,
     "Width of the transition between the clear and refracted views. Zero retains pixel antialiasing."},
    {"edgeCA", "Edge chromatic aberration", "rim", 0.14, -1, 1, -1, 1, 0.01,
     "Separate wavelengths across the glass rim. Zero is neutral; negative values reverse the fringe."},
    {"edgeBlur", "Blur falloff", "rim", 0.28, 0, 1, 0, 1, 0.01,
     "Defocus the refracted image at the boundary. Detail returns gradually toward the interior."},
    {"coatingTone", "Coating tone", "lens", 1, 0.5, 2, 0.5, 2, 0.01,
     "Shift the coating colour: a thinner or thicker film, or a dichroic edge moved toward blue or red. For "
     "the half-silvered mirror, its strength."},
    {"glassX", "Position X", "lens", 0.5, -1, 2, 0, 1, 0.001,
     "Horizontal position of the glass centre: 0 is the left edge of the frame and 1 the right edge. You can "
     "also drag the glass in the viewer."},
    {"glassY", "Position Y", "lens", 0.5, -1, 2, 0, 1, 0.001,
     "Vertical position of the glass centre: 0 is the bottom of the frame and 1 the top."},
    {"keepX", "Subject X", "subject", 0.5, -1, 2, 0, 1, 0.001,
     "Horizontal centre of the protected oval: 0 is the left edge of the frame and 1 the right edge."},
    {"keepY", "Subject Y", "subject", 0.5, -1, 2, 0, 1, 0.001,
     "Vertical centre of the protected oval: 0 is the bottom of the frame and 1 the top."},
    {"hudScale", "HUD size", "hud", 1, 0.6, 1.6, 0.6, 1.6, 0.01,
     "Size of the controls drawn over the image. It does not change the picture."},
    {"pitch", "Glass pitch", "lens", 0, -24, 24, -24, 24, 0.01,
     "Tip the glass up or down about its horizontal axis, in degrees. Glass tilt turns it about its vertical "
     "axis; together with Rotation they turn the glass in 3D."},
    {"stretchX", "Glass width", "lens", 1, 0.25, 4, 0.25, 4, 0.01,
     "Stretch the glass along its own horizontal axis. Its facets keep their slope, so it bends light as "
     "strongly."},
    {"stretchY", "Glass height", "lens", 1, 0.25, 4, 0.25, 4, 0.01,
     "Stretch the glass along its own vertical axis. Its facets keep their slope, so it bends light as "
     "strongly."},
};

TEST(DescribeKnobs, EveryDoubleHasItsRangeDefaultStepAndHint) {
  auto host = describedHost();
  const auto params = byName(host->parameters());
  for (const KnobCase& c : knobCases) {
    SCOPED_TRACE(c.name);
    auto found = params.find(c.name);
    ASSERT_NE(found, params.end());
    const ParamDescriptor& p = found->second;
    EXPECT_EQ(p.type, kOfxParamTypeDouble);
    EXPECT_EQ(p.label, c.label);
    EXPECT_EQ(p.parent, c.parent);
    EXPECT_EQ(p.hint, c.hint);
    EXPECT_EQ(p.defaults, std::vector<double>{c.defaultValue});
    EXPECT_EQ(p.min, std::vector<double>{c.min});
    EXPECT_EQ(p.max, std::vector<double>{c.max});
    EXPECT_EQ(p.displayMin, std::vector<double>{c.displayMin});
    EXPECT_EQ(p.displayMax, std::vector<double>{c.displayMax});
    EXPECT_EQ(p.increment, c.increment);
    // Plain values: hosts apply no unit or coordinate conversion.
    EXPECT_TRUE(p.doubleType.empty() || p.doubleType == kOfxParamDoubleTypePlain) << p.doubleType;
    // Only the HUD size stays out of animation and rendering.
    const bool hudOnly = std::string(c.name) == "hudScale";
    EXPECT_EQ(p.animates, !hudOnly);
    EXPECT_EQ(p.evaluateOnChange, !hudOnly);
  }
}

// ---------------------------------------------------------------------------
// Groups and the page

TEST(DescribeGroups, TenTopLevelGroupsAndOnePage) {
  auto host = describedHost();
  const auto params = byName(host->parameters());
  struct GroupCase {
    const char* name;
    const char* label;
    bool open;
  };
  const GroupCase groups[] = {
      {"shots", "Shot presets", true},      {"lens", "Glass", true},
      {"rim", "Optical edge", true},        {"subject", "Clear subject", false},
      {"movement", "Movement", false},      {"assemblyGroup", "Compound optics", true},
      {"aberrations", "Aberrations", true}, {"finish", "Surface finish", true},
      {"hud", "Viewer HUD", false},         {"rendering", "Rendering", false}};
  for (const GroupCase& g : groups) {
    SCOPED_TRACE(g.name);
    const ParamDescriptor& p = params.at(g.name);
    EXPECT_EQ(p.type, kOfxParamTypeGroup);
    EXPECT_EQ(p.label, g.label);
    EXPECT_EQ(p.groupOpen, g.open);
    EXPECT_EQ(p.parent, "");
  }
  const ParamDescriptor& page = params.at("controls");
  EXPECT_EQ(page.type, kOfxParamTypePage);
  EXPECT_EQ(page.label, "Vitrel");
  EXPECT_EQ(page.children, (Names{"shots", "lens", "rim", "assemblyGroup", "aberrations", "finish", "subject",
                                  "movement", "hud", "rendering"}));
  // Every parameter sits in one of the groups.
  for (const ParamDescriptor& p : host->parameters()) {
    if (p.type == kOfxParamTypeGroup || p.type == kOfxParamTypePage) continue;
    EXPECT_TRUE(std::any_of(std::begin(groups), std::end(groups),
                            [&](const GroupCase& g) { return p.parent == g.name; }))
        << p.name << " has parent '" << p.parent << "'";
  }
}

// ---------------------------------------------------------------------------
// Choices, integers, positions and push buttons

struct OtherCase {
  const char* name;
  const char* type;
  const char* label;
  const char* parent;
  std::vector<double> defaults;
  Names options;  // empty: not a choice
  bool animates, evaluateOnChange, secret, persistent;
  const char* hint;
};

const OtherCase otherCases[] = {
    {"applyShot",
     kOfxParamTypePushButton,
     "Apply shot preset",
     "shots",
     {},
     {},
     false,
     true,
     false,
     true,
     "Sets glass, assembly, aberrations and hand movement. Framing, subject protection, mix and sampling "
     "quality "
     "are preserved."},
    {"optic",
     kOfxParamTypeChoice,
     "Optic",
     "lens",
     {7},
     {"Edge Wedge", "Triplet", "Fluted Glass", "Split Diopter", "Cut Halo", "Twin Prism", "Full Aperture",
      "Solid Wedge", "Triangular Crystal", "Table-cut Jewel", "Crystal Snowflake", "Fern Snowflake",
      "Kaleidoscope", "Repeater", "Star of Bethlehem"},
     true,
     true,
     false,
     true,
     ""},
    {"cutSides",
     kOfxParamTypeInteger,
     "Facets",
     "lens",
     {6},
     {},
     true,
     true,
     false,
     true,
     "Number of facets: the polished sides of the table-cut jewel, the faces of the kaleidoscope, the strips "
     "of "
     "the repeater or the long rays of the Star of Bethlehem. The triangular crystal always has three."},
    {"glassCenter",
     kOfxParamTypeDouble2D,
     "Glass position",
     "lens",
     {0.5, 0.5},
     {},
     true,
     true,
     true,
     true,
     ""},
    {"keepCenter",
     kOfxParamTypeDouble2D,
     "Subject position",
     "subject",
     {0.5, 0.5},
     {},
     true,
     true,
     true,
     true,
     ""},
    {"assembly",
     kOfxParamTypeChoice,
     "Optical assembly",
     "assemblyGroup",
     {0},
     {"None", "Direct-vision triplet", "Achromatic deviator", "Calcite plate", "Crossed calcite plates"},
     true,
     true,
     false,
     true,
     ""},
    {"stock",
     kOfxParamTypeChoice,
     "Glass material",
     "lens",
     {1},
     {"Classic glass", "Crown / N-BK7", "Dense flint / N-SF11", "Fused quartz", "Acrylic / PMMA",
      "Lead crystal", "Sapphire", "Diamond", "Ice", "Heavy flint / N-SF66"},
     true,
     true,
     false,
     true,
     ""},
    {"coating",
     kOfxParamTypeChoice,
     "Coating",
     "lens",
     {0},
     {"None", "Anti-reflection (MgF2)", "Multi-coated", "Iridescent film", "Half-silvered mirror",
      "Gold dichroic", "Blue dichroic", "Magenta dichroic"},
     true,
     true,
     false,
     true,
     "A coating on every polished face. It colours and strengthens or weakens the reflections and ghosts, "
     "and "
     "tints the light that passes through. None is bare glass, as in Vitrel 1.0."},
    {"recipe",
     kOfxParamTypeChoice,
     "Optical recipe",
     "lens",
     {0},
     {"Polished Portrait", "Firelight Flint", "Hand-polished Crown", "Classic glass", "Diamond Fire",
      "Lead Crystal", "Clear Ice", "Sapphire Window", "Coated Optic", "Iridescent Film", "Gold Dichroic",
      "Blue Dichroic", "Half-silvered Mirror"},
     false,
     true,
     false,
     true,
     "Choose a starting point, then click Apply optical recipe. This writes the glass material, the coating "
     "and "
     "eight optical controls."},
    {"applyRecipe",
     kOfxParamTypePushButton,
     "Apply optical recipe",
     "lens",
     {},
     {},
     false,
     true,
     false,
     true,
     "Sets the material, coating and aberration/finish sliders. Existing animated controls receive a key at "
     "the "
     "current time."},
    {"hudMode",
     kOfxParamTypeChoice,
     "On-image controls",
     "hud",
     {0},
     {"Full", "Essentials", "Off"},
     false,
     false,
     false,
     true,
     "Full shows every handle and dial over the image. Essentials shows the outline, centre, rotation ring "
     "and "
     "preset bar. Off hides them. The picture is unchanged."},
    {"hudRefresh", kOfxParamTypeInteger, "HUD refresh", "hud", {0}, {}, false, true, true, false, ""},
    {"boundary",
     kOfxParamTypeChoice,
     "Outside frame",
     "rendering",
     {0},
     {"Mirror", "Extend", "Transparent"},
     true,
     true,
     false,
     true,
     ""},
    {"quality",
     kOfxParamTypeChoice,
     "Sampling quality",
     "rendering",
     {1},
     {"Draft", "Studio", "Fine"},
     true,
     true,
     false,
     true,
     ""},
    {"seamDetail",
     kOfxParamTypeChoice,
     "Seam detail",
     "rendering",
     {0},
     {"Standard", "High"},
     true,
     true,
     false,
     true,
     "How finely Studio and Fine sample a pixel where a seam between facets would otherwise show faint "
     "steps. "
     "Standard samples it twice as finely. High samples it four times as finely, for very bright highlights "
     "on "
     "seams; it renders up to about 70% slower at Fine. Draft does not refine seams."},
    {"view",
     kOfxParamTypeChoice,
     "View",
     "rendering",
     {0},
     {"Result", "Glass coverage"},
     true,
     true,
     false,
     true,
     ""},
};

TEST(DescribeOthers, ChoicesIntegersPositionsAndButtons) {
  auto host = describedHost();
  const auto params = byName(host->parameters());
  for (const OtherCase& c : otherCases) {
    SCOPED_TRACE(c.name);
    const ParamDescriptor& p = params.at(c.name);
    EXPECT_EQ(p.type, c.type);
    EXPECT_EQ(p.label, c.label);
    EXPECT_EQ(p.parent, c.parent);
    EXPECT_EQ(p.hint, c.hint);
    EXPECT_EQ(p.defaults, c.defaults);
    EXPECT_EQ(p.options, c.options);
    EXPECT_EQ(p.secret, c.secret);
    // Push buttons hold no value, so animation and persistence do not apply.
    if (c.type != std::string(kOfxParamTypePushButton)) {
      EXPECT_EQ(p.persistent, c.persistent);
      EXPECT_EQ(p.animates, c.animates);
      EXPECT_EQ(p.evaluateOnChange, c.evaluateOnChange);
    }
  }
}

TEST(DescribeOthers, ShotPresetChoiceListsEveryPresetAndDefaultsToThePolishedWedge) {
  auto host = describedHost();
  const ParamDescriptor p = byName(host->parameters()).at("shot");
  EXPECT_EQ(p.type, kOfxParamTypeChoice);
  EXPECT_EQ(p.label, "Shot preset");
  EXPECT_EQ(p.parent, "shots");
  EXPECT_EQ(p.hint, "");
  EXPECT_FALSE(p.animates);
  ASSERT_EQ(p.options.size(), 70u);
  EXPECT_EQ(p.options[0], "Spectrum / Neon Registration");
  EXPECT_EQ(p.options[16], "Achromat / Jeweler\u2019s Loupe");
  EXPECT_EQ(p.options[26], "Solid Glass / Polished Wedge");
  EXPECT_EQ(p.options[68], "Calcite / Tilted Spar");
  EXPECT_EQ(p.options[69], "Prism / Star of Bethlehem");
  EXPECT_EQ(p.defaults, std::vector<double>{26});
}

TEST(DescribeOthers, IntegerRanges) {
  auto host = describedHost();
  const auto params = byName(host->parameters());
  const ParamDescriptor& sides = params.at("cutSides");
  EXPECT_EQ(sides.min, std::vector<double>{3});
  EXPECT_EQ(sides.max, std::vector<double>{10});
  EXPECT_EQ(sides.displayMin, std::vector<double>{3});
  EXPECT_EQ(sides.displayMax, std::vector<double>{10});
  const ParamDescriptor& refresh = params.at("hudRefresh");
  EXPECT_EQ(refresh.min, std::vector<double>{0});
  EXPECT_EQ(refresh.max, std::vector<double>{1000000});
}

TEST(DescribeOthers, PositionsAreHiddenNormalisedPoints) {
  auto host = describedHost();
  const auto params = byName(host->parameters());
  for (const char* name : {"glassCenter", "keepCenter"}) {
    SCOPED_TRACE(name);
    const ParamDescriptor& p = params.at(name);
    EXPECT_EQ(p.doubleType, kOfxParamDoubleTypeXYAbsolute);
    EXPECT_EQ(p.coordinateSystem, kOfxParamCoordinatesNormalised);
    EXPECT_EQ(p.properties.integer(kOfxParamPropUseHostOverlayHandle, 0, -1), 0);
  }
}

// ---------------------------------------------------------------------------
// Failures during the description

struct FailureCase {
  const char* call;
  OfxStatus status;
  int riddenOver;  // uses of this call whose failure the description may ignore
};

// Makes every use of the call fail once, each on a fresh host, during the
// step that run() performs, after prepare() has brought the host there.
// Returns how many failures the step ignored; every other failure must end
// the step with exactly the injected status.
template <typename Prepare, typename Run, typename Complete>
int failEachUse(const FailureCase& c, Prepare prepare, Run run, Complete complete) {
  int uses = 0;
  {
    Host host;
    EXPECT_EQ(prepare(host), kOfxStatOK);
    const int before = host.faults().count(c.call);
    EXPECT_EQ(run(host), kOfxStatOK);
    uses = host.faults().count(c.call) - before;
  }
  EXPECT_GT(uses, 0);
  int ignored = 0;
  for (int nth = 1; nth <= uses; ++nth) {
    Host host;
    EXPECT_EQ(prepare(host), kOfxStatOK);
    host.faults().add(Fault{c.call, c.status, nth, false});
    const OfxStatus status = run(host);
    if (status == kOfxStatOK) {
      ++ignored;
      EXPECT_TRUE(complete(host)) << "use " << nth;
    } else {
      EXPECT_EQ(status, c.status) << "use " << nth;
    }
  }
  return ignored;
}

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.call; }

class DefinitionFailure : public ::testing::TestWithParam<FailureCase> {};

// Only the optional position properties (coordinate system, host overlay
// handle, secrecy) may fail without ending the description.
TEST_P(DefinitionFailure, AnyFailedDefinitionCallReturnsItsStatus) {
  const int ignored = failEachUse(
      GetParam(), [](Host& h) { return h.describe(); }, [](Host& h) { return h.describeInContext(); },
      [](Host& h) { return h.parameters().size() == 67; });
  EXPECT_EQ(ignored, GetParam().riddenOver);
}

INSTANTIATE_TEST_SUITE_P(EveryCall, DefinitionFailure,
                         ::testing::Values(FailureCase{"clipDefine", kOfxStatErrUnknown, 0},
                                           FailureCase{"getParamSet", kOfxStatErrBadHandle, 0},
                                           FailureCase{"paramDefine", kOfxStatErrExists, 0},
                                           FailureCase{"propSetString", kOfxStatErrValue, 2},
                                           FailureCase{"propSetInt", kOfxStatErrBadIndex, 4},
                                           FailureCase{"propSetDouble", kOfxStatErrMemory, 0}));

// Only the icon and the description may fail without ending describe.
TEST(DescribeFailures, AnyFailedPluginPropertyReturnsItsStatus) {
  const FailureCase cases[] = {
      {"getPropertySet", kOfxStatErrBadHandle, 0},
      {"propSetString", kOfxStatErrUnknown, 2},
      {"propSetInt", kOfxStatErrValue, 0},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.call);
    const int ignored = failEachUse(
        c, [](Host& h) { return h.load(); }, [](Host& h) { return h.describe(); },
        [](Host& h) { return h.descriptorProperties().text(kOfxPropLabel) == "Vitrel"; });
    EXPECT_EQ(ignored, c.riddenOver);
  }
}

}  // namespace
