// A synthetic test chart for tests, benchmarks and the command-line
// renderer: fine lines and text-like detail, colour bars, gradients and
// bright point lights on a dark ground.
#pragma once

#include <vector>

namespace vitrel::standalone {

// width * height RGBA floats, rows bottom-up, alpha 1 everywhere.
std::vector<float> makeTestChart(int width = 1920, int height = 1080);

} // namespace vitrel::standalone
