// Reading and writing pictures through OpenImageIO as float RGBA rows,
// bottom row first (the order OpenFX images use).
#pragma once

#include <string>
#include <vector>

namespace vitrel::tool {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<float> pixels; // width*height*4, row 0 at the bottom
    bool premultiplied = true; // alpha association of the colour values
};

// Reads any format OpenImageIO reads; grey, grey+alpha and RGB are widened to
// RGBA (alpha 1). Keeps the file's own alpha association. Throws
// std::runtime_error naming the file and the reason.
RgbaImage readImage(const std::string& path);

// Writes in the format the name's extension asks for: float stays float
// where the format holds it (EXR), 8- and 16-bit formats are rounded and
// clamped. depth "8", "16", "half" or "float" overrides the format's usual
// depth (EXR float, TIFF 16-bit, others 8-bit). Writes to a temporary file
// beside the target and renames it, so nothing half-written is left under
// the name. Throws std::runtime_error on failure.
void writeImage(const std::string& path, const RgbaImage& image, const std::string& depth = "");

// The image resampled to width x height (filtered in premultiplied form).
RgbaImage resizedImage(const RgbaImage& image, int width, int height);

} // namespace vitrel::tool
