#include "presets/ShotPresets.h"

namespace vitrel {

// Each row, in field order:
//   name,
//   assembly, optic, stock, assemblyPower, plateAngle, analyzer, crossAngle,
//   size, rotation, bend, spectrum, softness, reflection, tilt, drift,
//   coma, astigmatism, spherical, curvature, axial, ripple, bevel, haze,
//   thickness, distance, coating, coatingTone, cutSides, pitch, stretchX, stretchY
//
// Choice indices used below. assembly: 0 none, 1 direct-vision triplet,
// 2 achromatic deviator, 3 calcite plate, 4 crossed calcite plates.
// optic: 0 edge wedge, 1 triplet, 2 fluted, 3 split diopter, 4 cut halo,
// 5 twin prism, 6 full aperture, 7 solid wedge, 8 triangular crystal,
// 9 table-cut jewel, 10 crystal snowflake, 11 fern snowflake,
// 12 kaleidoscope, 13 repeater, 14 star of Bethlehem.
// stock: 0 classic, 1 crown, 2 dense flint, 3 fused quartz, 4 acrylic,
// 5 lead crystal, 6 sapphire, 7 diamond, 8 ice, 9 heavy flint.
// coating: 0 none, 1 anti-reflection, 2 multi-coated, 3 iridescent film,
// 4 half-silvered, 5 gold dichroic, 6 blue dichroic, 7 magenta dichroic.
//
// Thin optics ignore thickness and distance; they keep 0.22 and 0.85 so the
// solid controls stay where the defaults put them.
const ShotPreset shotPresets[kShotPresetCount] = {
    // 0: the whole frame split into its primaries, no refraction at all.
    {"Spectrum / Neon Registration",
     1, 6, 1, 1.45, 0, 45, 45,
     1, 0, 0, 0.83, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 1: a flint wedge fanning warm colour down one side, hand-held and worn.
    {"Spectrum / Ember Fan",
     1, 0, 2, 1.64, -25, 45, 45,
     0.95, 159, 1.14, 0.82, 0.22, 0.15, 9, 0.16,
     0.29, -0.21, 0.12, 0.12, 0.23, 0.15, 0.61, 0.12,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 2: the curved edge of a split diopter drawn as a rainbow arc.
    {"Spectrum / Chromatic Crescent",
     1, 3, 2, 1.2, 90, 45, 45,
     1.1, 28, 0.72, 0.9, 0.18, 0.12, 0, 0,
     0.08, 0.1, 0.14, 0.06, 0.18, 0.02, 0.3, 0.05,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 3: the whole frame displaced without colour, a mirrored ghost left
    // behind.
    {"Achromat / Silver Shift",
     2, 6, 1, 1.5, 0, 45, 45,
     1, 0, 0, 0.05, 0.04, 0.4, 0, 0,
     0, 0, 0.04, 0, 0, 0, 0, 0.02,
     0.22, 0.85, 4, 1, 6, 0, 1, 1},
    // 4: twin prisms fold both sides of the frame in towards a clear centre.
    {"Achromat / Folded Portrait",
     2, 5, 1, 0.8, 90, 45, 45,
     1.15, 0, 0.9, 0.12, 0.2, 0.16, 0, 0,
     0.06, 0.08, 0.12, 0.05, 0, 0.02, 0.35, 0.06,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 5: slanted flutes ripple the picture into soft colourless bands.
    {"Achromat / Glass Ribbon",
     2, 2, 1, 0.7, 90, 45, 45,
     0.9, -8, 0.55, 0.1, 0.14, 0.2, 0, 0,
     0.03, 0.05, 0.08, 0.03, 0, 0.12, 0.45, 0.05,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 6: a clean calcite double image, almost evenly balanced.
    {"Calcite / Iceland Spar",
     3, 6, 1, 1.43, 4, 43, 45,
     1, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 7: a faint, glowing second image trailing every light, gently swaying.
    {"Calcite / Candle Echo",
     3, 6, 1, 1.1, 35, 28, 45,
     1, 0, 0, 0.1, 0.2, 0.1, 0, 0.08,
     0, 0, 0.2, 0, 0.06, 0, 0, 0.15,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 8: two crossed crystals give four equal copies, like a row of bulbs.
    {"Crossed Plates / Marquee Quartet",
     4, 6, 1, 1.86, 12, 45, 49,
     1, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 9: four copies thrown along a slant, lead crystal catching highlights.
    {"Crossed Plates / Oblique Chandelier",
     4, 6, 5, 1.4, 35, 50, 62,
     1, 0, 0, 0.2, 0.08, 0.35, 0, 0,
     0.02, 0.03, 0.05, 0.02, 0.04, 0, 0, 0.04,
     0.22, 0.85, 2, 1, 6, 0, 1, 1},
    // 10: tall flutes of flint, each strip a stained-glass spectrum.
    {"Spectrum / Cathedral Flutes",
     1, 2, 2, 1.1, 90, 45, 45,
     1.25, 0, 0.8, 0.7, 0.16, 0.18, 0, 0,
     0.05, 0.08, 0.1, 0.04, 0.12, 0.18, 0.4, 0.08,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 11: a horizontal pane edge across the frame with a coloured fringe.
    {"Spectrum / Windowline",
     1, 0, 1, 1, 0, 45, 45,
     1.4, 90, 0.6, 0.65, 0.1, 0.26, 0, 0.06,
     0.02, 0.04, 0.05, 0.02, 0.08, 0.04, 0.25, 0.03,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 12: three facets, three strongly dispersed copies of the subject.
    {"Spectrum / Prismatic Triptych",
     1, 1, 2, 1.3, 0, 45, 45,
     1.05, 0, 1, 0.78, 0.12, 0.2, 0, 0,
     0.05, 0.06, 0.08, 0.04, 0.15, 0.03, 0.5, 0.04,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 13: twin prisms bending opposite ways, so their fringes run in
    // opposite colour orders.
    {"Spectrum / Countercolor Twins",
     1, 5, 9, 1.6, 0, 45, 45,
     1.1, 0, 0.8, 0.9, 0.14, 0.18, 0, 0,
     0.04, 0.06, 0.08, 0.03, -0.2, 0.02, 0.4, 0.05,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 14: a low-dispersion wedge offsetting one side, crisp and colourless.
    {"Achromat / Registration Wedge",
     2, 0, 3, 1.3, 0, 45, 45,
     1.2, 0, 0.9, 0.04, 0.06, 0.1, 0, 0,
     0.02, 0.03, 0.04, 0.02, 0, 0, 0.2, 0.02,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 15: an inverted triplet with mirrored faces: three bright, clean copies.
    {"Achromat / Silver Triptych",
     2, 1, 3, 0.9, 60, 45, 45,
     1, 180, 0.85, 0.06, 0.1, 0.4, 0, 0,
     0.03, 0.04, 0.06, 0.02, 0, 0.02, 0.35, 0.03,
     0.22, 0.85, 4, 1, 6, 0, 1, 1},
    // 16: a small, strong magnifier with the soft, curved field of a loupe.
    {"Achromat / Jeweler\u2019s Loupe",
     2, 3, 1, 0.5, 0, 45, 45,
     0.8, 0, 1.2, 0.05, 0.08, 0.12, 0, 0,
     0.1, 0.06, 0.25, 0.3, 0, 0, 0.5, 0.03,
     0.22, 0.85, 2, 1, 6, 0, 1, 1},
    // 17: a wide, even vertical pair with a strong reflected ghost.
    {"Calcite / Mirror Duet",
     3, 6, 1, 2, 90, 45, 45,
     1, 0, 0, 0.06, 0.06, 0.38, 0, 0,
     0, 0, 0.05, 0, 0, 0, 0, 0.03,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 18: a soft octagonal ring with a pearly film and a faint double.
    {"Calcite / Pearl Aperture",
     3, 4, 1, 0.9, 20, 38, 45,
     0.95, 0, 0.65, 0.2, 0.3, 0.28, 0, 0,
     0.04, 0.06, 0.12, 0.05, 0.05, 0.04, 0.55, 0.18,
     0.22, 0.85, 3, 1, 6, 0, 1, 1},
    // 19: reeded glass whose every strip is doubled across the reeds.
    {"Calcite / Reeded Crystal",
     3, 2, 1, 1.2, 90, 45, 45,
     1, 0, 0.5, 0.12, 0.12, 0.22, 0, 0,
     0.03, 0.05, 0.07, 0.03, 0.03, 0.1, 0.5, 0.05,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 20: three facets, each doubled by the plate: six soft copies.
    {"Calcite / Six-Image Portrait",
     3, 1, 1, 1.3, 0, 45, 45,
     1.3, 0, 0.9, 0.15, 0.14, 0.12, 0, 0,
     0.04, 0.06, 0.1, 0.04, 0.03, 0.02, 0.3, 0.05,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 21: a wide gold-coated octagon framing the shot in quadrupled light.
    {"Crossed Plates / Lantern Border",
     4, 4, 1, 1.1, 0, 45, 40,
     1.35, 22.5, 0.6, 0.2, 0.2, 0.3, 0, 0,
     0.05, 0.06, 0.1, 0.04, 0.04, 0.03, 0.45, 0.1,
     0.22, 0.85, 5, 1, 6, 0, 1, 1},
    // 22: a horizontal roof prism whose two halves each split in two.
    {"Crossed Plates / Double Roof",
     4, 5, 1, 1.2, 90, 45, 30,
     1.2, 90, 0.8, 0.14, 0.12, 0.2, 0, 0,
     0.03, 0.05, 0.07, 0.03, 0.03, 0.02, 0.35, 0.04,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 23: stage light fanned into uneven magenta copies, slightly hand-held.
    {"Crossed Plates / Concert Fan",
     4, 0, 2, 1.7, -40, 60, 70,
     1, 200, 1, 0.35, 0.15, 0.3, 6, 0.1,
     0.12, -0.1, 0.08, 0.06, 0.1, 0.05, 0.4, 0.06,
     0.22, 0.85, 7, 1, 6, 0, 1, 1},
    // 24: diagonal flutes crossed by the plates at right angles, a weave.
    {"Crossed Plates / Glass Loom",
     4, 2, 1, 1.3, 45, 45, 90,
     1.1, 45, 0.6, 0.12, 0.12, 0.18, 0, 0,
     0.03, 0.04, 0.06, 0.03, 0.02, 0.15, 0.4, 0.05,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 25: a diamond triplet times four plates: a dozen sparkling images.
    {"Crossed Plates / Crystal Constellation",
     4, 1, 7, 2, 60, 48, 55,
     1.4, 0, 0.7, 0.4, 0.06, 0.4, 0, 0,
     0.02, 0.03, 0.04, 0.02, 0.05, 0.02, 0.3, 0.03,
     0.22, 0.85, 2, 1, 6, 0, 1, 1},
    // 26: the starting state of the effect; every value is its default.
    {"Solid Glass / Polished Wedge",
     0, 7, 1, 0, 0, 45, 45,
     1, 12, 0.84, 0.27, 0.34, 0.22, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 27: a large wedge whose edge splits the frame straight down.
    {"Solid Glass / Split Portrait",
     0, 7, 1, 0, 0, 45, 45,
     1.5, 0, 0.7, 0.15, 0.2, 0.15, 0, 0,
     0.03, 0.04, 0.06, 0.03, 0.02, 0, 0.15, 0.03,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 28: a flint triangle throwing three rich, coloured views.
    {"Solid Glass / Flint Triptych",
     0, 8, 2, 0, 0, 45, 45,
     0.95, 0, 0.95, 0.7, 0.16, 0.3, 0, 0,
     0.04, 0.05, 0.07, 0.03, 0.1, 0.02, 0.3, 0.04,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 29: a hexagonal crown-glass jewel, bright but modestly coloured.
    {"Solid Glass / Crown Jewel",
     0, 9, 1, 0, 0, 45, 45,
     0.9, 30, 0.8, 0.35, 0.12, 0.38, 0, 0,
     0.03, 0.04, 0.06, 0.03, 0.04, 0.02, 0.35, 0.03,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 30: a wedge in front of the triplet: a window of spread colour.
    {"Solid Glass / Spectrum Window",
     1, 7, 2, 1.2, 0, 45, 45,
     1.2, -12, 0.6, 0.75, 0.2, 0.2, 0, 0,
     0.03, 0.04, 0.06, 0.03, 0.12, 0.02, 0.2, 0.04,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 31: the triangular crystal's three views, each doubled upward.
    {"Solid Glass / Calcite Triptych",
     3, 8, 1, 1.3, 90, 45, 45,
     1, 0, 0.85, 0.3, 0.14, 0.25, 0, 0,
     0.03, 0.05, 0.07, 0.03, 0.04, 0.02, 0.3, 0.04,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 32: a jewel behind crossed plates, each facet repeated four times.
    {"Solid Glass / Crossed Crystal",
     4, 9, 1, 1.4, 30, 45, 50,
     0.9, 0, 0.75, 0.3, 0.12, 0.3, 0, 0,
     0.04, 0.04, 0.06, 0.02, 0.05, 0.03, 0.32, 0.04,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 33: a heavily rounded wedge, offset without colour, glowing at its lip.
    {"Solid Glass / Achromatic Bevel",
     2, 7, 1, 1, 0, 45, 45,
     1.1, 24, 0.9, 0.05, 0.2, 0.28, 0, 0,
     0.02, 0.04, 0.06, 0.02, 0, 0.03, 0.8, 0.04,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 34: a six-armed lead-crystal flake with lively colour on every arm.
    {"Snowflake / Stellar Crystal",
     0, 10, 5, 0, 0, 45, 45,
     0.92, 0, 0.34, 0.6, 0.1, 0.34, 0, 0,
     0.03, 0.05, 0.06, 0.03, 0.05, 0.06, 0.22, 0.04,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 35: the fine, feathered fern flake in clear crown glass.
    {"Snowflake / Fern Star",
     0, 11, 1, 0, 0, 45, 45,
     0.95, 0, 0.4, 0.5, 0.1, 0.3, 0, 0,
     0.03, 0.04, 0.06, 0.03, 0.04, 0.05, 0.2, 0.03,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 36: a small flake of real ice, turned between its arms, slightly wavy
    // and misted.
    {"Snowflake / Ice Flake",
     0, 10, 8, 0, 0, 45, 45,
     0.85, 30, 0.3, 0.25, 0.14, 0.25, 0, 0,
     0.02, 0.04, 0.05, 0.03, 0.02, 0.12, 0.3, 0.12,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 37: a tiny, sharp diamond flake with fierce fire.
    {"Snowflake / Diamond Dust",
     0, 10, 7, 0, 0, 45, 45,
     0.55, 0, 0.5, 0.8, 0.05, 0.5, 0, 0,
     0.02, 0.03, 0.04, 0.02, 0.06, 0.02, 0.15, 0.02,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 38: a fern flake under an iridescent film, greens and violets.
    {"Snowflake / Aurora Flake",
     0, 11, 3, 0, 0, 45, 45,
     1, 15, 0.45, 0.7, 0.12, 0.35, 0, 0,
     0.03, 0.04, 0.05, 0.03, 0.08, 0.04, 0.25, 0.04,
     0.22, 0.85, 3, 1, 6, 0, 1, 1},
    // 39: a soft, hazy flake as if breathed on.
    {"Snowflake / Frosted Star",
     0, 10, 1, 0, 0, 45, 45,
     1, 0, 0.36, 0.2, 0.3, 0.2, 0, 0,
     0.05, 0.07, 0.12, 0.05, 0.03, 0.2, 0.5, 0.45,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 40: a sapphire flake whose reflections turn blue.
    {"Snowflake / Sapphire Star",
     0, 10, 6, 0, 0, 45, 45,
     0.9, 0, 0.42, 0.35, 0.08, 0.35, 0, 0,
     0.02, 0.03, 0.05, 0.02, 0.03, 0.03, 0.25, 0.03,
     0.22, 0.85, 6, 1, 6, 0, 1, 1},
    // 41: a fern flake with a gold-coated shine.
    {"Snowflake / Golden Flake",
     0, 11, 1, 0, 0, 45, 45,
     0.9, 30, 0.38, 0.3, 0.1, 0.4, 0, 0,
     0.03, 0.04, 0.05, 0.03, 0.03, 0.04, 0.25, 0.04,
     0.22, 0.85, 5, 1, 6, 0, 1, 1},
    // 42: a flake seen through the triplet, every arm a spectrum.
    {"Snowflake / Spectrum Star",
     1, 10, 2, 1.2, 0, 45, 45,
     1, 0, 0.4, 0.8, 0.1, 0.25, 0, 0,
     0.03, 0.04, 0.05, 0.02, 0.1, 0.03, 0.2, 0.03,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 43: the classic six-wedge kaleidoscope.
    {"Kaleidoscope / Six Facets",
     0, 12, 1, 0, 0, 45, 45,
     1.2, 0, 0.7, 0.3, 0.18, 0.18, 0, 0,
     0.04, 0.05, 0.07, 0.03, 0.03, 0.04, 0.22, 0.04,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 44: eight diamond wedges turned half a wedge, hard and fiery.
    {"Kaleidoscope / Diamond Eight",
     0, 12, 7, 0, 0, 45, 45,
     1.1, 22.5, 0.75, 0.55, 0.1, 0.3, 0, 0,
     0.03, 0.04, 0.06, 0.03, 0.06, 0.03, 0.25, 0.03,
     0.22, 0.85, 0, 1, 8, 0, 1, 1},
    // 45: three broad wedges under a rainbow film.
    {"Kaleidoscope / Iridescent Triangle",
     0, 12, 1, 0, 0, 45, 45,
     1.15, 0, 0.8, 0.35, 0.14, 0.28, 0, 0,
     0.03, 0.05, 0.06, 0.03, 0.04, 0.04, 0.25, 0.04,
     0.22, 0.85, 3, 1, 3, 0, 1, 1},
    // 46: five horizontal strips repeating the subject.
    {"Repeater / Five Strips",
     0, 13, 1, 0, 0, 45, 45,
     1.05, 90, 1.1, 0.3, 0.14, 0.16, 0, 0,
     0.03, 0.04, 0.06, 0.02, 0.03, 0.03, 0.2, 0.03,
     0.22, 0.85, 0, 1, 5, 0, 1, 1},
    // 47: four diagonal strips in quartz, their echoes tinted by a blue
    // dichroic coat.
    {"Repeater / Dichroic Echo",
     0, 13, 3, 0, 0, 45, 45,
     1, 45, 0.9, 0.25, 0.12, 0.45, 0, 0,
     0.02, 0.04, 0.05, 0.02, 0.03, 0.03, 0.25, 0.03,
     0.22, 0.85, 6, 1, 4, 0, 1, 1},
    // 48: a ten-sided jewel in lead crystal, bright and reflective.
    {"Solid Glass / Lead Crystal Jewel",
     0, 9, 5, 0, 0, 45, 45,
     0.95, 0, 0.8, 0.4, 0.1, 0.45, 0, 0,
     0.03, 0.05, 0.07, 0.03, 0.05, 0.03, 0.3, 0.04,
     0.22, 0.85, 0, 1, 10, 0, 1, 1},
    // 49: an octagonal diamond, sharp and fiery, cut deeper and held closer.
    {"Solid Glass / Diamond Brilliance",
     0, 9, 7, 0, 0, 45, 45,
     0.8, 22.5, 0.7, 0.6, 0.06, 0.55, 0, 0,
     0.02, 0.04, 0.05, 0.02, 0.07, 0.02, 0.25, 0.02,
     0.26, 0.75, 0, 1, 8, 0, 1, 1},
    // 50: a wedge whose mirrored face doubles the scene over itself.
    {"Solid Glass / Half-silvered Wedge",
     0, 7, 1, 0, 0, 45, 45,
     1.08, -14, 0.86, 0.24, 0.3, 0.7, -5, 0.05,
     0.04, 0.06, 0.08, 0.04, 0.03, 0.05, 0.22, 0.05,
     0.24, 0.8, 4, 1, 6, 0, 1, 1},
    // 51: an inverted triangle with a thin film of oil colours.
    {"Solid Glass / Oil-slick Triangle",
     0, 8, 1, 0, 0, 45, 45,
     1, 180, 0.8, 0.3, 0.14, 0.4, 0, 0,
     0.03, 0.05, 0.07, 0.03, 0.04, 0.06, 0.3, 0.04,
     0.22, 0.85, 3, 1, 6, 0, 1, 1},
    // 52: a large, thick, rounded block of ice, wavy and cloudy, close to
    // the scene; ice bends weakly, so its faces are cut steep.
    {"Solid Glass / Ice Block",
     0, 7, 8, 0, 0, 45, 45,
     1.3, 160, 1.1, 0.2, 0.3, 0.25, 0, 0,
     0.04, 0.06, 0.1, 0.05, 0.02, 0.2, 0.45, 0.18,
     0.5, 0.6, 0, 1, 6, 0, 1, 1},
    // 53: a flake turned out of the image plane, drifting as it falls.
    {"Snowflake / Tumbling Flake",
     0, 10, 1, 0, 0, 45, 45,
     0.9, 25, 0.36, 0.5, 0.1, 0.3, 14, 0.3,
     0.03, 0.05, 0.06, 0.03, 0.04, 0.05, 0.22, 0.04,
     0.22, 0.85, 0, 1, 6, -10, 1, 1},
    // 54: a fern flake rolled aside and rocked on its vertical axis.
    {"Snowflake / Leaning Fern",
     0, 11, 1, 0, 0, 45, 45,
     0.95, -24, 0.4, 0.45, 0.1, 0.3, 12, 0,
     0.03, 0.04, 0.06, 0.03, 0.04, 0.05, 0.2, 0.03,
     0.22, 0.85, 0, 1, 6, 0, 1, 1},
    // 55: a frosted flake drawn out sideways.
    {"Snowflake / Stretched Frost",
     0, 10, 1, 0, 0, 45, 45,
     1, 0, 0.34, 0.25, 0.25, 0.2, 0, 0,
     0.04, 0.06, 0.1, 0.04, 0.03, 0.15, 0.4, 0.35,
     0.22, 0.85, 0, 1, 6, 0, 1.8, 0.8},
    // 56: four mirrored wedges in a wide oval.
    {"Kaleidoscope / Oval Mirror",
     0, 12, 1, 0, 0, 45, 45,
     1, 0, 0.7, 0.25, 0.14, 0.45, 0, 0,
     0.03, 0.05, 0.07, 0.03, 0.03, 0.04, 0.25, 0.04,
     0.22, 0.85, 4, 1, 4, 0, 1.6, 1},
    // 57: a five-wedge scope tipped back and turned a little.
    {"Kaleidoscope / Tipped Five",
     0, 12, 1, 0, 0, 45, 45,
     1.1, 0, 0.75, 0.3, 0.16, 0.2, 6, 0,
     0.04, 0.05, 0.07, 0.03, 0.03, 0.04, 0.22, 0.04,
     0.22, 0.85, 0, 1, 5, 14, 1, 1},
    // 58: six narrow vertical strips stretched to full height.
    {"Repeater / Tall Strips",
     0, 13, 1, 0, 0, 45, 45,
     1, 0, 1, 0.25, 0.12, 0.15, 0, 0,
     0.03, 0.04, 0.06, 0.02, 0.03, 0.03, 0.2, 0.03,
     0.22, 0.85, 0, 1, 6, 0, 0.85, 1.9},
    // 59: four strips laid at a slant and rocked sideways, echoing strongly.
    {"Repeater / Leaning Echo",
     0, 13, 1, 0, 0, 45, 45,
     1.05, 75, 0.95, 0.28, 0.14, 0.3, 10, 0,
     0.03, 0.04, 0.06, 0.02, 0.03, 0.03, 0.22, 0.03,
     0.22, 0.85, 0, 1, 4, 0, 1, 1},
    // 60: the polished wedge tipped towards the camera.
    {"Solid Glass / Tipped Wedge",
     0, 7, 1, 0, 0, 45, 45,
     1, 12, 0.84, 0.27, 0.3, 0.22, 6, 0,
     0.02, 0.03, 0.05, 0.02, 0.02, 0.02, 0.2, 0.02,
     0.22, 0.85, 0, 1, 6, 12, 1, 1},
    // 61: a flint triangle drawn out into a wide prism bar.
    {"Solid Glass / Wide Prism",
     0, 8, 2, 0, 0, 45, 45,
     1, 0, 0.85, 0.45, 0.16, 0.25, 0, 0,
     0.03, 0.05, 0.07, 0.03, 0.06, 0.02, 0.3, 0.04,
     0.22, 0.85, 0, 1, 6, 0, 1.8, 1},
    // 62: a hexagonal jewel stretched upright like a pendant.
    {"Solid Glass / Tall Jewel",
     0, 9, 1, 0, 0, 45, 45,
     0.85, 0, 0.8, 0.35, 0.12, 0.35, 0, 0,
     0.03, 0.04, 0.06, 0.03, 0.04, 0.02, 0.3, 0.03,
     0.22, 0.85, 0, 1, 6, 0, 1, 1.7},
    // 63: a thick, gently cut, coated sapphire plate lying across the foot
    // of the frame, set further back.
    {"Solid Glass / Sapphire Slab",
     0, 7, 6, 0, 0, 45, 45,
     1.4, -84, 0.6, 0.3, 0.16, 0.3, 0, 0,
     0.02, 0.03, 0.05, 0.02, 0.03, 0.02, 0.3, 0.03,
     0.42, 1.1, 2, 1, 6, 0, 1, 1},
    // 64: an octagonal diamond turned in all three axes.
    {"Solid Glass / Tumbling Brilliant",
     0, 9, 7, 0, 0, 45, 45,
     0.85, 8, 0.6, 0.48, 0.08, 0.46, 8, 0,
     0.05, 0.07, 0.09, 0.05, 0.08, 0.06, 0.28, 0.05,
     0.2, 0.7, 0, 1, 8, 8, 1, 1},
    // 65: three colourless facets tipped up and rocked the other way.
    {"Achromat / Tipped Trio",
     2, 1, 1, 0.9, 0, 45, 45,
     1, 0, 0.85, 0.08, 0.12, 0.2, -8, 0,
     0.03, 0.05, 0.07, 0.03, 0, 0.02, 0.35, 0.04,
     0.22, 0.85, 0, 1, 6, 10, 1, 1},
    // 66: the cut halo widened into an oval ring of colour.
    {"Spectrum / Oval Halo",
     1, 4, 2, 1.1, 0, 45, 45,
     1, 0, 0.65, 0.75, 0.2, 0.2, 0, 0,
     0.04, 0.06, 0.1, 0.04, 0.12, 0.03, 0.45, 0.06,
     0.22, 0.85, 0, 1, 6, 0, 1.5, 1},
    // 67: the dispersing triplet tipped forward, its colours drawn down.
    {"Spectrum / Pitched Triplet",
     1, 1, 2, 1.2, 0, 45, 45,
     1, 0, 0.95, 0.75, 0.14, 0.2, 0, 0,
     0.05, 0.06, 0.08, 0.04, 0.15, 0.03, 0.5, 0.04,
     0.22, 0.85, 0, 1, 6, -12, 1, 1},
    // 68: a rhomb-like four-sided jewel on a calcite plate, tilted aside.
    {"Calcite / Tilted Spar",
     3, 9, 1, 1.3, 30, 45, 45,
     0.9, 0, 0.7, 0.15, 0.14, 0.3, 12, 0,
     0.03, 0.05, 0.07, 0.03, 0.03, 0.02, 0.3, 0.04,
     0.22, 0.85, 0, 1, 4, 0, 1, 1},
    // 69: a small heavy-flint star of eight coloured rays, the longest
    // pointing down.
    {"Prism / Star of Bethlehem",
     0, 14, 9, 0, 0, 45, 45,
     0.62, 0, 0.85, 0.85, 0.1, 0.4, 0, 0,
     0.02, 0.03, 0.04, 0.02, 0.1, 0.02, 0.25, 0.04,
     0.22, 0.85, 0, 1, 4, 0, 1, 1},
};

}  // namespace vitrel
