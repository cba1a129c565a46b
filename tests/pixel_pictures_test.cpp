// The test chart through every thin shape with classic glass, rendered by
// the built plug-in in the standalone host, written as PNG for people to
// judge; the checks catch pictures that cannot be glass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestChart.h"
#include "support/HostFixture.h"
#include "support/Png.h"

namespace vitrel_test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

struct Shape {
    int index;
    const char* name;
};

constexpr Shape kThinShapes[] = {
    {0, "edge_wedge"},    {1, "triplet"},           {2, "fluted_glass"},    {3, "split_diopter"},
    {4, "cut_halo"},      {5, "twin_prism"},        {6, "full_aperture"},   {10, "crystal_snowflake"},
    {11, "fern_snowflake"}, {12, "kaleidoscope"},   {13, "repeater"},       {14, "star_of_bethlehem"},
};

class PixelPictures : public HostFixture {
protected:
    RgbaImage chart() const {
        RgbaImage picture({0, 0, kWidth, kHeight});
        picture.pixels = vitrel::standalone::makeTestChart(kWidth, kHeight);
        return picture;
    }

    RgbaImage renderShape(int optic, int view) {
        fx().setSource(chart());
        EXPECT_EQ(fx().setValue("optic", optic), kOfxStatOK);
        EXPECT_EQ(fx().setValue("stock", 0), kOfxStatOK); // "Classic glass"
        EXPECT_EQ(fx().setValue("coating", 0), kOfxStatOK);
        EXPECT_EQ(fx().setValue("quality", 1), kOfxStatOK); // "Studio"
        EXPECT_EQ(fx().setValue("view", view), kOfxStatOK);
        EXPECT_EQ(fx().render(), kOfxStatOK);
        return fx().output();
    }
};

TEST_F(PixelPictures, ChartThroughEveryThinShape) {
    const RgbaImage source = chart();
    for (const Shape& shape : kThinShapes) {
        const RgbaImage out = renderShape(shape.index, 0);
        ASSERT_EQ(out.width(), kWidth) << shape.name;
        ASSERT_EQ(out.height(), kHeight) << shape.name;
        writePng(pictureDir() + "/pixel_" + std::string(shape.name) + ".png", kWidth, kHeight, out.pixels.data());

        int changed = 0;
        bool finiteOpaque = true;
        for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
            for (int c = 0; c < 4; ++c) finiteOpaque = finiteOpaque && std::isfinite(out.pixels[i + c]);
            finiteOpaque = finiteOpaque && std::fabs(out.pixels[i + 3] - 1.0f) < 1e-4f;
            if (std::fabs(out.pixels[i] - source.pixels[i]) + std::fabs(out.pixels[i + 1] - source.pixels[i + 1]) > 0.05f)
                ++changed;
        }
        EXPECT_TRUE(finiteOpaque) << shape.name;
        // The glass bends a visible part of the frame.
        EXPECT_GT(changed, kWidth * kHeight / 50) << shape.name;
    }
}

TEST_F(PixelPictures, CoverageViewOfEveryThinShape) {
    for (const Shape& shape : kThinShapes) {
        const RgbaImage out = renderShape(shape.index, 1);
        writePng(pictureDir() + "/pixel_coverage_" + std::string(shape.name) + ".png", kWidth, kHeight,
                 out.pixels.data());
        int white = 0, black = 0;
        bool grey = true;
        for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
            const float v = out.pixels[i];
            grey = grey && v >= 0.0f && v <= 1.0f && v == out.pixels[i + 1] && v == out.pixels[i + 2] &&
                   out.pixels[i + 3] == 1.0f;
            white += v == 1.0f;
            black += v == 0.0f;
        }
        EXPECT_TRUE(grey) << shape.name;
        EXPECT_GT(white, 0) << shape.name;
        if (shape.index == 6) {
            EXPECT_EQ(white, kWidth * kHeight) << "the full aperture covers everything";
        } else {
            EXPECT_GT(black, 0) << shape.name;
        }
    }
}

} // namespace
} // namespace vitrel_test
