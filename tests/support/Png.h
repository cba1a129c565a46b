// Writes pictures for people to look at: float RGBA rows (bottom row first,
// as OpenFX stores them) to an 8-bit sRGB-ish PNG, top row first.
#pragma once

#include <string>
#include <vector>

namespace vitrel_test {

// rgba holds width*height*4 floats, row 0 at the bottom. Values are clamped
// to [0, 1], alpha is written as is. Returns false when the file cannot be
// written.
bool writePng(const std::string& path, int width, int height, const float* rgba, bool withAlpha = false);

// The folder pictures go into (created on demand).
std::string pictureDir();

} // namespace vitrel_test
