// One run of the command-line renderer: load the bundle as a host does,
// set parameters through the plug-in's own descriptions, render frames.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vitrel::tool {

// Exit codes, documented in --help.
enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,   // a bad option, parameter name or value
    kExitInput = 2,   // a missing or unreadable input
    kExitPlugin = 3,  // the bundle cannot be loaded or described
    kExitRender = 4,  // the plug-in refused or failed a render
    kExitOutput = 5,  // the output cannot be written
};

struct ToolError : std::runtime_error {
    ToolError(ExitCode code, const std::string& message) : std::runtime_error(message), code(code) {}
    ExitCode code;
};

struct Options {
    std::string bundle;                 // empty: the bundle built with this tree
    std::string input;                  // empty: the built-in test chart
    std::string output;
    int chartWidth = 1920, chartHeight = 1080;
    std::vector<std::string> settings;  // NAME=VALUE, applied after presets and recipes
    std::string preset, recipe, quality;
    std::optional<double> time;
    std::string frames;                 // "A-B"
    double fps = 24;
    double scale = 1;
    std::optional<std::array<int, 4>> window;  // x1,y1,x2,y2 in scaled pixels
    unsigned threads = 0;               // 0: every core
    int bench = 0;
    std::string depth;                  // "", "8", "16", "half", "float"
    bool listParams = false, listPresets = false, quiet = false;
    bool contactSheet = false;          // every shot preset in one labelled grid
    int columns = 7;
};

// Throws ToolError.
void runJob(const Options& options);

} // namespace vitrel::tool

namespace vitrel::standalone {
class EffectInstance;
struct ParamDescriptor;
}

namespace vitrel::tool {

// Presets, recipes, --quality and --set, in that order, through the
// plug-in's own push buttons and parameters. Throws ToolError.
void applySettings(standalone::EffectInstance& fx, const std::vector<standalone::ParamDescriptor>& params,
                   const Options& options, double time);

} // namespace vitrel::tool
