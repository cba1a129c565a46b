#include "render/RenderJob.h"

#include "Host.h"
#include "TestChart.h"
#include "render/ContactSheet.h"
#include "render/FramePatterns.h"
#include "render/ImageFiles.h"
#include "render/ParamArgs.h"
#include "render/Progress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace vitrel::tool {
namespace {

using standalone::EffectInstance;
using standalone::Host;
using standalone::ParamDescriptor;

std::string statusText(OfxStatus status) {
    return std::string(standalone::statusName(status)) + " (" + std::to_string(status) + ")";
}

void check(OfxStatus status, ExitCode code, const std::string& what) {
    if (status != kOfxStatOK) throw ToolError(code, what + ": " + statusText(status));
}

struct FramePlan {
    std::vector<double> times;
    bool sequence = false;
};

FramePlan planFrames(const Options& o) {
    FramePlan plan;
    if (!o.frames.empty()) {
        auto range = parseFrameRange(o.frames);
        if (!range) throw ToolError(kExitUsage, "--frames " + o.frames + ": expected A-B with A <= B");
        for (int f = range->first; f <= range->last; ++f) plan.times.push_back(f);
        plan.sequence = true;
    } else {
        plan.times.push_back(o.time.value_or(0.0));
    }
    return plan;
}

RgbaImage loadInput(const Options& o, double time) {
    if (o.input.empty()) {
        RgbaImage chart;
        chart.width = o.chartWidth;
        chart.height = o.chartHeight;
        chart.pixels = standalone::makeTestChart(o.chartWidth, o.chartHeight);
        chart.premultiplied = true;
        return chart;
    }
    std::string path = expandFramePattern(o.input, static_cast<int>(std::lround(time)));
    if (!std::filesystem::exists(path)) throw ToolError(kExitInput, "input '" + path + "' does not exist");
    try {
        return readImage(path);
    } catch (const std::exception& e) {
        throw ToolError(kExitInput, e.what());
    }
}

int scaled(int size, double scale) { return std::max(1, static_cast<int>(std::ceil(size * scale - 1e-9))); }

void applyPushButton(EffectInstance& fx, const std::vector<ParamDescriptor>& params, const std::string& choice,
                     const std::string& button, const std::string& value, double time) {
    const ParamDescriptor* p = findParam(params, choice);
    if (!p) throw ToolError(kExitPlugin, "the plug-in describes no parameter '" + choice + "'");
    int index = 0;
    try {
        index = choiceIndex(*p, value);
    } catch (const std::invalid_argument& e) {
        throw ToolError(kExitUsage, e.what());
    }
    check(fx.setValue(choice, index), kExitPlugin, "setting " + choice);
    check(fx.instanceChanged(button, time), kExitRender, "applying " + choice + " '" + p->options[index] + "'");
}

} // namespace

void applySettings(EffectInstance& fx, const std::vector<ParamDescriptor>& params, const Options& o, double time) {
    fx.setCurrentTime(time);
    if (!o.preset.empty()) applyPushButton(fx, params, "shot", "applyShot", o.preset, time);
    if (!o.recipe.empty()) applyPushButton(fx, params, "recipe", "applyRecipe", o.recipe, time);
    std::vector<std::string> all = o.settings;
    if (!o.quality.empty()) all.insert(all.begin(), "quality=" + o.quality);
    for (const std::string& text : all) {
        ParamSetting s;
        try {
            s = parseSetting(text, params);
        } catch (const std::invalid_argument& e) {
            throw ToolError(kExitUsage, e.what());
        }
        check(fx.setValue(s.name, s.values), kExitUsage, "setting " + s.name);
    }
}

namespace {

void printPresets(const std::vector<ParamDescriptor>& params) {
    for (const char* name : {"shot", "recipe"}) {
        const ParamDescriptor* p = findParam(params, name);
        if (!p) continue;
        std::printf("%s:\n", std::string(name) == "shot" ? "Shot presets (--preset)" : "Optical recipes (--recipe)");
        for (size_t i = 0; i < p->options.size(); ++i) std::printf("  %2zu  %s\n", i, p->options[i].c_str());
    }
}

standalone::RgbaImage toHostImage(const RgbaImage& picture) {
    standalone::RgbaImage image;
    image.bounds = {0, 0, picture.width, picture.height};
    image.pixels = picture.pixels;
    return image;
}

RgbaImage windowOf(const standalone::RgbaImage& out, const OfxRectI& window, bool premultiplied) {
    RgbaImage image;
    image.width = window.x2 - window.x1;
    image.height = window.y2 - window.y1;
    image.premultiplied = premultiplied;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = window.y1; y < window.y2; ++y)
        std::copy_n(out.at(window.x1, y), static_cast<size_t>(image.width) * 4,
                    image.pixels.data() + static_cast<size_t>(y - window.y1) * image.width * 4);
    return image;
}

struct FrameResult {
    double seconds = 0;
    long pixels = 0;
};

FrameResult renderOnce(EffectInstance& fx, const Options& o, double time, const OfxRectI& window,
                       const std::string& label, bool showProgress) {
    Progress progress(label, window.y2 - window.y1, showProgress && !o.quiet);
    standalone::RenderRequest request;
    request.time = time;
    request.scaleX = request.scaleY = o.scale;
    request.window = window;
    request.threads = o.threads;
    int lastRows = 0;
    std::mutex rowsLock;
    request.progress = [&](const standalone::RenderProgress& p) {
        int delta = 0;
        {
            std::lock_guard<std::mutex> lock(rowsLock);
            delta = p.rowsStarted - lastRows;
            if (delta > 0) lastRows = p.rowsStarted;
        }
        if (delta > 0) progress.advance(delta);
    };
    auto start = std::chrono::steady_clock::now();
    OfxStatus status = fx.render(request);
    auto end = std::chrono::steady_clock::now();
    progress.finish();
    check(status, kExitRender, "render of frame " + label + " failed");
    FrameResult r;
    r.seconds = std::chrono::duration<double>(end - start).count();
    r.pixels = static_cast<long>(window.x2 - window.x1) * (window.y2 - window.y1);
    return r;
}

OfxRectI renderWindow(const Options& o, int width, int height) {
    OfxRectI full{0, 0, width, height};
    if (!o.window) return full;
    const auto& w = *o.window;
    OfxRectI win{std::max(w[0], 0), std::max(w[1], 0), std::min(w[2], width), std::min(w[3], height)};
    if (win.x1 >= win.x2 || win.y1 >= win.y2)
        throw ToolError(kExitUsage, "--window lies outside the " + std::to_string(width) + "x" +
                                        std::to_string(height) + " frame");
    return win;
}

void reportBench(std::vector<double> seconds, long pixels) {
    std::sort(seconds.begin(), seconds.end());
    double median = seconds.size() % 2 ? seconds[seconds.size() / 2]
                                       : 0.5 * (seconds[seconds.size() / 2 - 1] + seconds[seconds.size() / 2]);
    auto mps = [&](double s) { return pixels / 1e6 / std::max(s, 1e-9); };
    std::printf("bench: %zu renders of %ld pixels\n", seconds.size(), pixels);
    std::printf("  median %.4f s  (%.2f MP/s)\n", median, mps(median));
    std::printf("  min    %.4f s  (%.2f MP/s)\n", seconds.front(), mps(seconds.front()));
    std::printf("  max    %.4f s  (%.2f MP/s)\n", seconds.back(), mps(seconds.back()));
}

} // namespace

void runJob(const Options& o) {
    if (!(o.scale > 0.0 && o.scale <= 1.0)) throw ToolError(kExitUsage, "--scale must be in (0, 1]");
    if (!(o.fps > 0.0) || !std::isfinite(o.fps)) throw ToolError(kExitUsage, "--fps must be above 0");
    if (o.chartWidth < 1 || o.chartHeight < 1) throw ToolError(kExitUsage, "--chart-size must be at least 1x1");

    Host host(o.bundle.empty() ? Host::defaultBundlePath() : o.bundle);
    if (o.threads) host.setThreadCount(o.threads);
    OfxStatus started = host.start();
    if (started != kOfxStatOK) {
        std::string why = host.lastError().empty() ? statusText(started) : host.lastError();
        throw ToolError(kExitPlugin, "cannot load the plug-in bundle '" + host.binaryPath(o.bundle.empty() ? Host::defaultBundlePath() : o.bundle) + "': " + why);
    }
    const std::vector<ParamDescriptor> params = host.parameters();
    if (o.listParams) {
        std::fputs(describeParams(params).c_str(), stdout);
        return;
    }
    if (o.listPresets) {
        printPresets(params);
        return;
    }

    if (o.contactSheet) {
        if (o.output.empty()) throw ToolError(kExitUsage, "no output file given (-o NAME)");
        RgbaImage sheet = renderContactSheet(host, o, loadInput(o, o.time.value_or(0.0)), o.columns);
        try {
            writeImage(o.output, sheet, o.depth);
        } catch (const std::exception& e) {
            throw ToolError(kExitOutput, e.what());
        }
        if (!o.quiet) std::fprintf(stderr, "wrote %s\n", o.output.c_str());
        return;
    }

    FramePlan plan = planFrames(o);
    if (o.output.empty() && o.bench == 0) throw ToolError(kExitUsage, "no output file given (-o NAME)");
    if (plan.times.size() > 1 && !o.output.empty() && !hasFramePattern(o.output))
        throw ToolError(kExitUsage, "a sequence needs an output pattern with #### for the frame number");

    OfxStatus created = kOfxStatOK;
    EffectInstance* fx = host.createInstance(kOfxImageEffectContextFilter, &created);
    if (!fx) throw ToolError(kExitPlugin, "the plug-in refused to create an instance: " + statusText(created));
    fx->setFrameRate(o.fps);
    applySettings(*fx, params, o, plan.times.front());

    for (size_t i = 0; i < plan.times.size(); ++i) {
        const double time = plan.times[i];
        RgbaImage input = loadInput(o, time);
        RgbaImage source = resizedImage(input, scaled(input.width, o.scale), scaled(input.height, o.scale));
        standalone::ImageLayout layout;
        layout.premultiplication = source.premultiplied ? kOfxImagePreMultiplied : kOfxImageUnPreMultiplied;
        fx->setSource(toHostImage(source), layout);
        fx->setSourceRegion(OfxRectD{0, 0, static_cast<double>(input.width), static_cast<double>(input.height)});
        fx->setOutputLayout(layout);
        const OfxRectI window = renderWindow(o, source.width, source.height);

        char label[64];
        std::snprintf(label, sizeof label, plan.sequence ? "frame %g (%zu/%zu)" : "frame %g", time, i + 1,
                      plan.times.size());
        if (o.bench > 0) {
            std::vector<double> seconds;
            long pixels = 0;
            for (int run = 0; run < o.bench; ++run) {
                FrameResult r = renderOnce(*fx, o, time, window, label, false);
                seconds.push_back(r.seconds);
                pixels = r.pixels;
            }
            reportBench(seconds, pixels);
        } else {
            FrameResult r = renderOnce(*fx, o, time, window, label, true);
            if (!o.quiet)
                std::fprintf(stderr, "%s: %dx%d in %.3f s (%.2f MP/s)\n", label, window.x2 - window.x1,
                             window.y2 - window.y1, r.seconds, r.pixels / 1e6 / std::max(r.seconds, 1e-9));
        }
        if (!o.output.empty()) {
            const std::string path = expandFramePattern(o.output, static_cast<int>(std::lround(time)));
            try {
                writeImage(path, windowOf(fx->output(), window, source.premultiplied), o.depth);
            } catch (const std::exception& e) {
                throw ToolError(kExitOutput, e.what());
            }
            if (!o.quiet && o.bench == 0) std::fprintf(stderr, "  wrote %s\n", path.c_str());
        }
    }
    host.destroyInstance(fx);
}

} // namespace vitrel::tool
