// vitrel-render: renders pictures through the Vitrel plug-in without an
// editing host, loading the bundle exactly as a host does.
#include "render/RenderJob.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

const char* kExamples = R"(Examples:
  vitrel-render -o demo.png
      the built-in test chart through the default glass
  vitrel-render photo.exr -o glass.exr --set optic="Fluted Glass" --set bend=1.2
  vitrel-render --preset "Calcite / Candle Echo" -o candle.png
  vitrel-render plate.####.exr --frames 1-48 --set drift=0.6 -o out.####.exr
  vitrel-render --scale 0.5 --window 0,0,480,270 -o tile.exr
  vitrel-render --bench 10 --threads 4 --quality Fine
  vitrel-render --list-params
  vitrel-render --contact-sheet -o presets.jpg

Exit codes: 0 done, 1 bad option or parameter, 2 unreadable input,
3 plug-in bundle not loadable, 4 render failed, 5 output not writable.)";

// Whole numbers separated by one of `separators`, and nothing else.
bool parseInts(const std::string& text, const char* separators, int* out, int count) {
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(p, &end, 10);
        if (end == p || errno != 0 || v < -1000000000L || v > 1000000000L) return false;
        out[i] = static_cast<int>(v);
        while (*end == ' ') ++end;
        if (i + 1 < count) {
            if (!*end || !std::strchr(separators, *end)) return false;
            ++end;
        } else if (*end) {
            return false;
        }
        p = end;
    }
    return true;
}

bool parseWindow(const std::string& text, std::array<int, 4>* window) {
    return parseInts(text, ",", window->data(), 4) && (*window)[0] < (*window)[2] && (*window)[1] < (*window)[3];
}

bool parseSize(const std::string& text, int* w, int* h) {
    int size[2];
    if (!parseInts(text, "xX", size, 2) || size[0] < 1 || size[1] < 1 || size[0] > 65536 || size[1] > 65536)
        return false;
    *w = size[0];
    *h = size[1];
    return true;
}

} // namespace

int main(int argc, char** argv) {
    using namespace vitrel::tool;
    Options o;
    std::string window, chartSize;
    double time = 0;

    CLI::App app{"Render frames through the Vitrel optical glass plug-in, without a host.", "vitrel-render"};
    app.footer(kExamples);
    app.add_option("input", o.input,
                   "Input image or sequence pattern, any format OpenImageIO reads, e.g. plate.exr or "
                   "plate.####.exr; the built-in test chart when omitted");
    app.add_option("-o,--output", o.output,
                   "Output image (format from the extension: .exr keeps float, .png/.jpg 8-bit, .tif 16-bit); "
                   "use #### for the frame number in sequences, e.g. -o out.####.exr");
    app.add_option("-s,--set", o.settings,
                   "Set a parameter, NAME=VALUE: numbers, X,Y for 2D, option text or index for choices "
                   "(repeatable; applied after --preset and --recipe), e.g. --set bend=1.2 --set glassCenter=0.3,0.6 "
                   "--set optic=\"Split Diopter\"")
        ->type_name("NAME=VALUE");
    app.add_option("--preset", o.preset, "Apply a shot preset, \"Category / Title\" or its index (see --list-presets), e.g. --preset 34");
    app.add_option("--recipe", o.recipe, "Apply an optical recipe by name or index (see --list-presets), e.g. --recipe \"Diamond Fire\"");
    app.add_option("--quality", o.quality, "Sampling quality: Draft, Studio or Fine, e.g. --quality Draft");
    auto* timeOpt = app.add_option("-t,--time", time, "Render time (frame number) of a single frame, e.g. --time 12; default 0");
    auto* framesOpt = app.add_option("-f,--frames", o.frames, "Render the frames A-B (output needs ####), e.g. --frames 1-48");
    framesOpt->excludes(timeOpt);
    app.add_option("--fps", o.fps, "Frame rate the hand-held movement runs at, e.g. --fps 25; default 24");
    app.add_option("--scale", o.scale, "Render scale in (0, 1]; frame and window are in scaled pixels, e.g. --scale 0.5; default 1");
    app.add_option("--window", window, "Render only this tile, x1,y1,x2,y2 in scaled pixels (x2, y2 exclusive); "
                                       "only the tile is written, e.g. --window 0,0,960,540");
    app.add_option("-j,--threads", o.threads, "Worker threads for the render, e.g. -j 4; default every core");
    app.add_option("--bench", o.bench, "Render the frame N times and report median, min and max time and MP/s, e.g. --bench 10");
    app.add_option("--chart-size", chartSize, "Size of the built-in test chart, WxH, e.g. --chart-size 960x540; default 1920x1080");
    app.add_option("--depth", o.depth, "Output depth override: 8, 16, half or float, e.g. --depth half")
        ->check(CLI::IsMember({"8", "16", "half", "float"}));
    app.add_option("--bundle", o.bundle, "The TaviskVitrel.ofx.bundle folder to load, e.g. --bundle /usr/OFX/Plugins/TaviskVitrel.ofx.bundle; "
                   "default the one built with this tool");
    app.add_flag("--list-params", o.listParams, "List every parameter the plug-in describes, with defaults and ranges: --list-params");
    app.add_flag("--list-presets", o.listPresets, "List the shot presets and optical recipes: --list-presets");
    auto* sheetOpt = app.add_flag("--contact-sheet", o.contactSheet,
                                  "Render every shot preset on the picture (the chart at 320x180 unless --chart-size) "
                                  "into one labelled grid, e.g. --contact-sheet -o sheet.jpg");
    app.add_option("--columns", o.columns, "Columns of the contact sheet, e.g. --columns 10; default 7")->needs(sheetOpt);
    app.add_flag("-q,--quiet", o.quiet, "No progress or per-frame summary on stderr, e.g. in scripts: -q");

    try {
        app.parse(argc, argv);
        if (timeOpt->count()) o.time = time;
        if (!window.empty()) {
            std::array<int, 4> w{};
            if (!parseWindow(window, &w)) throw ToolError(kExitUsage, "--window " + window + ": expected x1,y1,x2,y2 with x1 < x2 and y1 < y2");
            o.window = w;
        }
        if (o.contactSheet && chartSize.empty()) o.chartWidth = 320, o.chartHeight = 180;
        if (!chartSize.empty() && !parseSize(chartSize, &o.chartWidth, &o.chartHeight))
            throw ToolError(kExitUsage, "--chart-size " + chartSize + ": expected WxH, e.g. 1920x1080");
        if (o.bench < 0) throw ToolError(kExitUsage, "--bench needs a count of at least 1");
        runJob(o);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const ToolError& e) {
        std::fprintf(stderr, "vitrel-render: %s\n", e.what());
        return e.code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vitrel-render: %s\n", e.what());
        return kExitRender;
    }
    return kExitOk;
}
