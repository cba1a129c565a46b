// The test chart through the "Triplet" with the full optical model, as
// pictures for people to judge: one grid per group (every glass material,
// every coating, every aberration at its extremes, every assembly at power
// 1), read left to right, top to bottom in the order listed below.
// Each setting must visibly change the picture against the first tile of
// its group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestChart.h"
#include "render_optical_scene.h"
#include "support/Png.h"

namespace vitrel {
namespace {

using vitrel_test::RenderScene;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kTileWidth = 80, kTileHeight = 45; // the sanitizer run only checks the path
#else
constexpr int kTileWidth = 192, kTileHeight = 108; // small enough for a two-core CI run
#endif
constexpr int kColumns = 5;

struct Tile {
    const char* label;
    std::function<void(Optics&)> adjust;
};

std::vector<float4> chart() {
    const std::vector<float> rgba = standalone::makeTestChart(kTileWidth, kTileHeight);
    std::vector<float4> image(size_t(kTileWidth) * kTileHeight);
    std::memcpy(image.data(), rgba.data(), image.size() * sizeof(float4));
    return image;
}

std::vector<float4> renderTile(const Tile& tile, const std::vector<float4>& source) {
    RenderScene s = vitrel_test::defaultScene(kTileWidth, kTileHeight, 1);
    s.optics->size = 0.75f; // the whole outline inside the tile
    tile.adjust(*s.optics);
    vitrel_test::prepareScene(s, source);
    std::vector<float4> out(source.size());
    const int threads = int(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int y = t; y < kTileHeight; y += threads)
                for (int x = 0; x < kTileWidth; ++x) out[y * kTileWidth + x] = vitrel_test::renderPixel(s, x, y);
        });
    for (std::thread& w : workers) w.join();
    return out;
}

float largestDifference(const std::vector<float4>& a, const std::vector<float4>& b) {
    float d = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max({d, std::fabs(a[i].x - b[i].x), std::fabs(a[i].y - b[i].y), std::fabs(a[i].z - b[i].z)});
    return d;
}

void renderGroup(const std::string& name, const std::vector<Tile>& tiles) {
    const std::vector<float4> source = chart();
    const int rows = int(tiles.size() + kColumns - 1) / kColumns;
    const int width = kColumns * kTileWidth, height = rows * kTileHeight;
    std::vector<float4> grid(size_t(width) * height, float4{0, 0, 0, 1});
    std::vector<float4> first;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const std::vector<float4> picture = renderTile(tiles[i], source);
        for (const float4& c : picture) ASSERT_TRUE(std::isfinite(c.x + c.y + c.z + c.w)) << tiles[i].label;
        if (i == 0)
            first = picture;
        else
            EXPECT_GT(largestDifference(picture, first), 0.05f) << tiles[i].label << " looks like " << tiles[0].label;
        // Rows are stored bottom-up: the first grid row is the top one.
        const int gx = int(i) % kColumns * kTileWidth;
        const int gy = (rows - 1 - int(i) / kColumns) * kTileHeight;
        for (int y = 0; y < kTileHeight; ++y)
            std::copy(picture.begin() + y * kTileWidth, picture.begin() + (y + 1) * kTileWidth,
                      grid.begin() + size_t(gy + y) * width + gx);
    }
    EXPECT_TRUE(vitrel_test::writePng(vitrel_test::pictureDir() + "/optical_" + name + ".png", width, height,
                                      &grid[0].x));
}

TEST(OpticalPictures, Materials) {
    const char* labels[] = {"Classic glass", "Crown / N-BK7", "Dense flint / N-SF11", "Fused quartz",
                            "Acrylic / PMMA", "Lead crystal", "Sapphire", "Diamond", "Ice", "Heavy flint / N-SF66"};
    std::vector<Tile> tiles;
    for (int stock = 0; stock < 10; ++stock)
        tiles.push_back({labels[stock], [stock](Optics& o) {
                             o.stock = stock;
                             o.spectrum = 0.6f;
                         }});
    renderGroup("materials", tiles);
}

TEST(OpticalPictures, Coatings) {
    // Strong internal reflection, so that what the coating reflects shows.
    const char* labels[] = {"None", "Anti-reflection (MgF2)", "Multi-coated", "Iridescent film",
                            "Half-silvered mirror", "Gold dichroic", "Blue dichroic", "Magenta dichroic"};
    std::vector<Tile> tiles;
    for (int coating = 0; coating < 8; ++coating)
        tiles.push_back({labels[coating], [coating](Optics& o) {
                             o.coating = coating;
                             o.reflection = 0.7f;
                         }});
    renderGroup("coatings", tiles);
}

TEST(OpticalPictures, Aberrations) {
    // "Spherical aberration" runs from 0 to 1; the others from -1 to 1.
    renderGroup("aberrations", {{"none", [](Optics&) {}},
                                {"coma +1", [](Optics& o) { o.coma = 1.0f; }},
                                {"coma -1", [](Optics& o) { o.coma = -1.0f; }},
                                {"astigmatism +1", [](Optics& o) { o.astigmatism = 1.0f; }},
                                {"astigmatism -1", [](Optics& o) { o.astigmatism = -1.0f; }},
                                {"spherical 1", [](Optics& o) { o.spherical = 1.0f; }},
                                {"curvature +1", [](Optics& o) { o.curvature = 1.0f; }},
                                {"curvature -1", [](Optics& o) { o.curvature = -1.0f; }},
                                {"axial +1", [](Optics& o) { o.axial = 1.0f; }},
                                {"axial -1", [](Optics& o) { o.axial = -1.0f; }}});
}

TEST(OpticalPictures, Assemblies) {
    const char* labels[] = {"None", "Direct-vision triplet", "Achromatic deviator", "Calcite plate",
                            "Crossed calcite plates"};
    std::vector<Tile> tiles;
    for (int assembly = 0; assembly < 5; ++assembly)
        tiles.push_back({labels[assembly], [assembly](Optics& o) {
                             o.assembly = assembly;
                             o.assemblyPower = 1.0f;
                             o.spectrum = 0.6f;
                             o.plateAngle = 30.0f;
                         }});
    renderGroup("assemblies", tiles);
}

} // namespace
} // namespace vitrel
