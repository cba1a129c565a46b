#include "TestChart.h"

namespace vitrel::standalone {

std::vector<float> makeTestChart(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<float> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.05f);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 1.0f;
    return rgba;
}

} // namespace vitrel::standalone
