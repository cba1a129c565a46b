// The test chart through the three solids, as pictures for people to judge:
// default parameters at "Studio", the same with tilt, pitch and stretch (the
// transformed path), and the coverage view of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Host.h"
#include "TestChart.h"
#include "support/RenderScene.h"
#include "support/Png.h"

namespace vitrel {
namespace {

using vitrel_test::RenderScene;

constexpr int kWidth = 320;
constexpr int kHeight = 180;

std::vector<float4> chart() {
    const std::vector<float> rgba = standalone::makeTestChart(kWidth, kHeight);
    std::vector<float4> image(kWidth * kHeight);
    std::memcpy(image.data(), rgba.data(), image.size() * sizeof(float4));
    return image;
}

void transform(Optics& o) {
    o.tilt = vitrel_test::cosSinDegrees(14.0f);
    o.pitchAngle = 10.0f * 0.017453292f;
    o.stretch = {1.35f, 0.8f};
}

// Rows interleaved over the machine's threads, as the render action does.
std::vector<float4> render(const RenderScene& s) {
    std::vector<float4> out(kWidth * kHeight);
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int y = int(t); y < kHeight; y += int(threads))
                for (int x = 0; x < kWidth; ++x) out[y * kWidth + x] = vitrel_test::renderPixel(s, x, y);
        });
    for (std::thread& w : workers) w.join();
    return out;
}

void save(const std::string& name, const std::vector<float4>& image) {
    const std::string path = vitrel_test::pictureDir() + "/" + name + ".png";
    EXPECT_TRUE(vitrel_test::writePng(path, kWidth, kHeight, &image[0].x));
}

struct PictureCase {
    const char* name;
    int optic;
    bool transformed;
};

class SolidPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SolidPictures, ChartThroughTheSolid) {
    const PictureCase c = GetParam();
    RenderScene result = vitrel_test::defaultScene(kWidth, kHeight, c.optic);
    RenderScene coverage = vitrel_test::defaultScene(kWidth, kHeight, c.optic);
    coverage.optics->view = 1;
    if (c.transformed) {
        transform(*result.optics);
        transform(*coverage.optics);
    }
    vitrel_test::prepareScene(result, chart());
    vitrel_test::prepareScene(coverage, chart());

    const std::vector<float4> picture = render(result);
    const std::vector<float4> covered = render(coverage);
    save(std::string("solid_") + c.name, picture);
    save(std::string("solid_") + c.name + "_coverage", covered);

    // The solid covers the middle of its outline fully, the frame corner not
    // at all, and changes much of what the frame shows.
    const float2 middle = vitrel_test::pixelOf(*coverage.optics, coverage.optics->projectedRims[0].centroid);
    const int x = std::clamp(int(std::lround(middle.x)), 0, kWidth - 1);
    const int y = std::clamp(int(std::lround(middle.y)), 0, kHeight - 1);
    EXPECT_FLOAT_EQ(covered[y * kWidth + x].x, 1.0f);
    EXPECT_EQ(covered[0].x, 0.0f);
    EXPECT_EQ(covered[0].w, 1.0f);
    int changed = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        const float4 a = picture[i], b = result.source[i];
        if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) > 0.02f) ++changed;
    }
    EXPECT_GT(changed, kWidth * kHeight / 20);
    for (const float4& v : picture) ASSERT_TRUE(std::isfinite(v.x + v.y + v.z + v.w));
}

INSTANTIATE_TEST_SUITE_P(Solids, SolidPictures,
                         ::testing::Values(PictureCase{"wedge", 7, false}, PictureCase{"crystal", 8, false},
                                           PictureCase{"jewel", 9, false},
                                           PictureCase{"wedge_transformed", 7, true},
                                           PictureCase{"crystal_transformed", 8, true},
                                           PictureCase{"jewel_transformed", 9, true}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// The default effect, as a host renders it: the "Solid Wedge" at "Studio".
// The host path must agree with the renderer driven directly.
TEST(SolidPictures, DefaultEffectThroughTheHost) {
    standalone::Host host;
    ASSERT_EQ(host.start(), kOfxStatOK) << host.lastError();
    standalone::EffectInstance* fx = host.createInstance();
    ASSERT_NE(fx, nullptr);
    const std::vector<float> rgba = standalone::makeTestChart(kWidth, kHeight);
    standalone::RgbaImage picture({0, 0, kWidth, kHeight});
    picture.pixels = rgba;
    fx->setSource(picture);
    ASSERT_EQ(fx->render(), kOfxStatOK);
    const standalone::RgbaImage out = fx->output();
    ASSERT_EQ(out.width(), kWidth);
    ASSERT_EQ(out.height(), kHeight);
    std::vector<float4> hosted(kWidth * kHeight);
    std::memcpy(hosted.data(), out.pixels.data(), hosted.size() * sizeof(float4));
    save("solid_default_host", hosted);

    // Every third row is enough to catch a different setup.
    RenderScene direct = vitrel_test::defaultScene(kWidth, kHeight);
    vitrel_test::prepareScene(direct, chart());
    float worst = 0.0f;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; ++x) {
            const float4 a = hosted[y * kWidth + x], b = vitrel_test::renderPixel(direct, x, y);
            worst = std::max({worst, std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z),
                              std::fabs(a.w - b.w)});
        }
    EXPECT_LT(worst, 1e-4f);
}

} // namespace
} // namespace vitrel
