// The synthetic test chart every picture test and benchmark renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestChart.h"

namespace {

using vitrel::standalone::makeTestChart;

const float* at(const std::vector<float>& c, int width, int x, int y) { return &c[(y * width + x) * 4]; }

TEST(TestChart, AnySizeIsOpaqueAndFinite) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{320, 180}}) {
        const std::vector<float> c = makeTestChart(w, h);
        ASSERT_EQ(c.size(), static_cast<std::size_t>(w * h * 4));
        for (std::size_t i = 0; i < c.size(); ++i) {
            ASSERT_TRUE(std::isfinite(c[i]) && c[i] >= 0.0f);
            if (i % 4 == 3) {
                ASSERT_EQ(c[i], 1.0f);
            }
        }
    }
    EXPECT_TRUE(makeTestChart(0, 10).empty());
    EXPECT_EQ(makeTestChart().size(), 1920u * 1080u * 4u);
}

TEST(TestChart, BarsOnTopLightsBelowRowsBottomUp) {
    const int w = 320, h = 180;
    const std::vector<float> c = makeTestChart(w, h);
    // The colour bars sit near the top, which is the last rows.
    const float* grey = at(c, w, 20, h - 1 - 20);
    const float* yellow = at(c, w, 60, h - 1 - 20);
    EXPECT_FLOAT_EQ(grey[0], 0.75f);
    EXPECT_FLOAT_EQ(grey[2], 0.75f);
    EXPECT_FLOAT_EQ(yellow[0], 0.75f);
    EXPECT_FLOAT_EQ(yellow[2], 0.0f);
    // Point lights far brighter than white on a dark ground.
    float brightest = 0.0f, darkest = 1e9f;
    for (int y = 0; y < h / 2; ++y)
        for (int x = w / 2; x < w; ++x) {
            brightest = std::max(brightest, at(c, w, x, y)[1]);
            darkest = std::min(darkest, at(c, w, x, y)[1]);
        }
    EXPECT_GT(brightest, 2.0f);
    EXPECT_LT(darkest, 0.05f);
    // Two-pixel line pairs in the finest grating: neighbours alternate.
    const int x = static_cast<int>(0.44f * w), y = h - 1 - static_cast<int>(0.5f * h);
    EXPECT_GT(std::fabs(at(c, w, x, y)[0] - at(c, w, x + 1, y)[0]), 0.5f);
}

} // namespace
