// Writes two pictures per thin shape for a person to judge: the slope field
// (red/green = slope x/y, glass shaded, outline white, seams dark) and the
// edge field (blue inside, amber outside, contours every 0.05 glass units).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "optics/Shapes.h"
#include "support/Png.h"

namespace vitrel {
namespace {

constexpr int kSize = 256;
constexpr float kExtent = 1.3f; // glass units from the centre to the picture's side
constexpr float kPixel = 2.0f * kExtent / kSize;

struct Named {
    int optic;
    const char* name;
};

const Named kThinShapes[] = {
    {kOpticEdgeWedge, "edge_wedge"},          {kOpticTriplet, "triplet"},
    {kOpticFlutedGlass, "fluted_glass"},      {kOpticSplitDiopter, "split_diopter"},
    {kOpticCutHalo, "cut_halo"},              {kOpticTwinPrism, "twin_prism"},
    {kOpticFullAperture, "full_aperture"},    {kOpticCrystalSnowflake, "crystal_snowflake"},
    {kOpticFernSnowflake, "fern_snowflake"},  {kOpticKaleidoscope, "kaleidoscope"},
    {kOpticRepeater, "repeater"},             {kOpticStarOfBethlehem, "star_of_bethlehem"},
};

float2 pointOf(int column, int row) {
    return {-kExtent + (column + 0.5f) * kPixel, -kExtent + (row + 0.5f) * kPixel};
}

void put(std::vector<float>& rgba, int column, int row, float r, float g, float b) {
    float* px = &rgba[4 * (static_cast<size_t>(row) * kSize + column)];
    px[0] = r;
    px[1] = g;
    px[2] = b;
    px[3] = 1.0f;
}

void slopeColour(const Surface& s, std::vector<float>& rgba, int column, int row) {
    const float shade = s.edge > 0.0f ? 1.0f : 0.35f;
    float r = shade * (0.5f + 0.6f * s.slope.x);
    float g = shade * (0.5f + 0.6f * s.slope.y);
    float b = shade * 0.45f;
    if (s.seam < kPixel && s.edge > 0.0f) r = g = b = 0.05f;
    if (std::fabs(s.edge) < kPixel) r = g = b = 1.0f;
    put(rgba, column, row, r, g, b);
}

void edgeColour(const Surface& s, std::vector<float>& rgba, int column, int row) {
    const float e = s.edge;
    const float band = std::fabs(std::remainder(e, 0.05f)) < 0.5f * kPixel ? 0.6f : 1.0f;
    const float depth = std::fmin(1.0f, std::fabs(e) / 0.6f);
    float r = e > 0.0f ? 0.15f : 0.95f - 0.4f * depth;
    float g = e > 0.0f ? 0.3f + 0.3f * depth : 0.6f - 0.3f * depth;
    float b = e > 0.0f ? 0.9f : 0.15f;
    r *= band;
    g *= band;
    b *= band;
    if (std::fabs(e) < kPixel) r = g = b = 1.0f;
    put(rgba, column, row, r, g, b);
}

TEST(ShapePictures, SlopeAndEdgeFieldOfEveryThinShape) {
    std::vector<float> slope(4 * kSize * kSize);
    std::vector<float> edge(4 * kSize * kSize);
    for (const Named& shape : kThinShapes) {
        int inside = 0;
        for (int row = 0; row < kSize; ++row) {
            for (int column = 0; column < kSize; ++column) {
                const Surface s = surface(pointOf(column, row), shape.optic, 6);
                inside += s.edge > 0.0f ? 1 : 0;
                slopeColour(s, slope, column, row);
                edgeColour(s, edge, column, row);
            }
        }
        const std::string base = vitrel_test::pictureDir() + "/shape_" + shape.name;
        EXPECT_TRUE(vitrel_test::writePng(base + "_slope.png", kSize, kSize, slope.data())) << base;
        EXPECT_TRUE(vitrel_test::writePng(base + "_edge.png", kSize, kSize, edge.data())) << base;
        // Every shape shows glass; only the open aperture covers the whole picture.
        EXPECT_GT(inside, 0) << shape.name;
        if (shape.optic == kOpticFullAperture) EXPECT_EQ(inside, kSize * kSize);
        else EXPECT_LT(inside, kSize * kSize) << shape.name;
    }
}

} // namespace
} // namespace vitrel
