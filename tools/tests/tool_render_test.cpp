// The command-line renderer, run as users run it, and its parameter
// handling in-process against the real bundle.
#include "render/ImageFiles.h"
#include "render/RenderJob.h"

#include "Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace vitrel::tool {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int exitCode = -1;
    std::string errors;
};

std::string testDir() {
    std::string dir = std::string(VITREL_TOOL_TEST_DIR) + "/" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
    return dir;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ToolRun runTool(const std::string& dir, const std::string& args) {
    const std::string err = dir + "/stderr.txt";
    const std::string cmd = "cd '" + dir + "' && '" + VITREL_RENDER_EXE + "' -q " + args + " 2>'" + err + "' >/dev/null";
    int raw = std::system(cmd.c_str());
    ToolRun r;
    r.exitCode = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.errors = readFile(err);
    return r;
}

RgbaImage gradientPicture(int w, int h) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 4];
            float a = 0.25f + 0.75f * x / (w - 1);
            p[0] = a * (0.1f + 0.013f * x);
            p[1] = a * (0.7f - 0.011f * y);
            p[2] = a * 0.3337f;
            p[3] = a;
        }
    return img;
}

double meanAbsDifference(const RgbaImage& a, const RgbaImage& b) {
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) sum += std::fabs(a.pixels[i] - b.pixels[i]);
    return sum / a.pixels.size();
}

TEST(RenderTool, ExrRoundTripAtMixZeroIsBitExact) {
    const std::string dir = testDir();
    RgbaImage in = gradientPicture(64, 40);
    writeImage(dir + "/in.exr", in);
    ToolRun r = runTool(dir, "in.exr -o out.exr --set mix=0");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    RgbaImage out = readImage(dir + "/out.exr");
    ASSERT_EQ(out.width, 64);
    ASSERT_EQ(out.height, 40);
    EXPECT_EQ(0, std::memcmp(out.pixels.data(), in.pixels.data(), in.pixels.size() * sizeof(float)));
}

TEST(RenderTool, SettingsOfEveryKindReachThePlugin) {
    standalone::Host host;
    ASSERT_EQ(host.start(), kOfxStatOK);
    standalone::EffectInstance* fx = host.createInstance();
    ASSERT_NE(fx, nullptr);
    Options o;
    o.quality = "fine";
    o.settings = {"bend=1.3", "glassCenter=0.25,0.75", "cutSides=8", "optic=Fluted Glass", "stock=3", "view=1"};
    applySettings(*fx, host.parameters(), o, 0);
    EXPECT_DOUBLE_EQ(fx->value("bend"), 1.3);
    EXPECT_EQ(fx->values("glassCenter"), (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(fx->integer("cutSides"), 8);
    EXPECT_EQ(fx->integer("optic"), 2);
    EXPECT_EQ(fx->integer("stock"), 3);
    EXPECT_EQ(fx->integer("view"), 1);
    EXPECT_EQ(fx->integer("quality"), 2);
    host.destroyInstance(fx);
}

struct BadCall {
    const char* args;
    int exitCode;
    const char* message;
};

TEST(RenderTool, BadInputFailsWithOneClearLineAndNoOutput) {
    const BadCall cases[] = {
        {"--set bend=abc -o out.png", 1, "bend=abc: 'abc' is not a number"},
        {"--set bend=5 -o out.png", 1, "bend=5: above the maximum 2"},
        {"--set nosuch=1 -o out.png", 1, "unknown parameter 'nosuch'"},
        {"--set 'optic=Round Lens' -o out.png", 1, "no such option; the options are:"},
        {"--preset 'No / Such' -o out.png", 1, "shot=No / Such: no such option"},
        {"missing.exr -o out.png", 2, "input 'missing.exr' does not exist"},
        {"--bundle /nonexistent.ofx.bundle -o out.png", 3, "cannot load the plug-in bundle"},
        {"--frames 1-3 -o out.png", 1, "needs an output pattern with ####"},
    };
    for (const BadCall& c : cases) {
        const std::string dir = testDir();
        ToolRun r = runTool(dir, std::string("--chart-size 32x18 ") + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.errors;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.args << "\n" << r.errors;
        EXPECT_EQ(r.errors.rfind("vitrel-render: ", 0), 0u) << r.errors;
        EXPECT_FALSE(fs::exists(dir + "/out.png")) << c.args;
    }
    ToolRun r = runTool(testDir(), "--chart-size 32x18 --set optic=Nope -o out.png");
    EXPECT_NE(r.errors.find("2: Fluted Glass"), std::string::npos) << r.errors;
}

TEST(RenderTool, DriftMovesEveryFrameAndAFrameRendersTheSameTwice) {
    const std::string dir = testDir();
    const std::string look = "--chart-size 96x54 --set 'optic=Edge Wedge' --set stock=0 --set drift=1 ";
    ToolRun seq = runTool(dir, look + "--frames 1-3 -o seq.####.exr");
    ASSERT_EQ(seq.exitCode, 0) << seq.errors;
    // EXR headers carry a capture date, so frames compare by their pixels.
    const auto f1 = readImage(dir + "/seq.0001.exr").pixels, f2 = readImage(dir + "/seq.0002.exr").pixels,
               f3 = readImage(dir + "/seq.0003.exr").pixels;
    ASSERT_FALSE(f1.empty());
    EXPECT_TRUE(f1 != f2);
    EXPECT_TRUE(f2 != f3);
    EXPECT_TRUE(f1 != f3);
    ToolRun again = runTool(dir, look + "--time 2 -o again.exr");
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_TRUE(readImage(dir + "/again.exr").pixels == f2);
    // PNG carries no date, so there the same frame is the same file.
    ASSERT_EQ(runTool(dir, look + "--time 2 -o a.png").exitCode, 0);
    ASSERT_EQ(runTool(dir, look + "--time 2 -o b.png").exitCode, 0);
    const std::string a = readFile(dir + "/a.png");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == readFile(dir + "/b.png"));
}

TEST(RenderTool, InputSequenceRendersFrameByFrame) {
    const std::string dir = testDir();
    RgbaImage first = gradientPicture(48, 32), second = gradientPicture(48, 32);
    for (float& v : second.pixels) v *= 0.5f;
    writeImage(dir + "/plate.0007.exr", first);
    writeImage(dir + "/plate.0008.exr", second);
    ToolRun r = runTool(dir, "plate.####.exr --frames 7-8 --set mix=0 -o out.##.exr");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(readImage(dir + "/out.07.exr").pixels == first.pixels);
    EXPECT_TRUE(readImage(dir + "/out.08.exr").pixels == second.pixels);
    ToolRun missing = runTool(dir, "plate.####.exr --frames 7-9 --set mix=0 -o again.##.exr");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.errors.find("input 'plate.0009.exr' does not exist"), std::string::npos) << missing.errors;
}

TEST(RenderTool, HalfScaleMatchesTheFullFrameDownscaled) {
    const std::string dir = testDir();
    const std::string look = "--chart-size 192x108 --set 'optic=Edge Wedge' --set stock=0 ";
    ASSERT_EQ(runTool(dir, look + "-o full.exr").exitCode, 0);
    ToolRun half = runTool(dir, look + "--scale 0.5 -o half.exr");
    ASSERT_EQ(half.exitCode, 0) << half.errors;
    RgbaImage small = readImage(dir + "/half.exr");
    ASSERT_EQ(small.width, 96);
    ASSERT_EQ(small.height, 54);
    RgbaImage reduced = resizedImage(readImage(dir + "/full.exr"), 96, 54);
    // Refraction is the same in frame units; what differs is sampling detail.
    EXPECT_LT(meanAbsDifference(small, reduced), 0.02);
}

} // namespace
} // namespace vitrel::tool
