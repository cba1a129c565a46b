// Pictures as the host hands them to the plug-in: any bit depth, component
// layout, bounds and row bytes (also negative), converted from and to float
// RGBA for tests and tools.
#pragma once

#include "Ofx.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vitrel::standalone {

// Float RGBA pixels, four floats per pixel, the bottom row (y1) first.
struct RgbaImage {
  OfxRectI bounds{0, 0, 0, 0};
  std::vector<float> pixels;

  RgbaImage() = default;
  RgbaImage(OfxRectI bounds, float r = 0, float g = 0, float b = 0, float a = 0);
  int width() const { return bounds.x2 - bounds.x1; }
  int height() const { return bounds.y2 - bounds.y1; }
  bool contains(int x, int y) const { return x >= bounds.x1 && x < bounds.x2 && y >= bounds.y1 && y < bounds.y2; }
  // Pixel (x, y) in image coordinates; must be inside the bounds.
  float* at(int x, int y);
  const float* at(int x, int y) const;
};

// How the host stores one image. Anything may be set to a value the plug-in
// has to reject; the buffer is always large enough for what is declared.
struct ImageLayout {
  std::string depth = kOfxBitDepthFloat;           // Byte, Short, Half, Float, or any other string
  std::string components = kOfxImageComponentRGBA;  // RGBA, RGB, Alpha, or any other string
  std::string premultiplication = kOfxImagePreMultiplied;
  // Empty (x1 >= x2) means: the bounds of the picture given with it.
  OfxRectI bounds{0, 0, 0, 0};
  // 0: packed rows, bottom row first. Negative: the bottom row sits at the
  // highest address and rows go down in memory. Any other value is used as is.
  int rowBytes = 0;
  bool nullData = false;  // report a null data pointer
  double pixelAspect = 1.0;
  std::string field = kOfxImageFieldNone;
};

// Bytes per component for the depth (4 for unknown depths) and components
// per pixel for the layout (4 for unknown layouts).
int bytesPerComponent(const std::string& depth);
int componentCount(const std::string& components);

// The storage behind one clip's images. Padding and a guard zone after the
// last row are filled with a known pattern, so writes outside the declared
// pixels can be detected.
class ImageBuffer {
 public:
  static constexpr float kTransparent[4] = {0, 0, 0, 0};
  ImageBuffer() = default;
  // Every pixel starts as rgba (transparent black by default).
  ImageBuffer(const ImageLayout& layout, OfxRectI bounds, const float rgba[4] = kTransparent);

  const ImageLayout& layout() const { return layout_; }
  OfxRectI bounds() const { return layout_.bounds; }
  int rowBytes() const { return rowBytes_; }
  // The pointer at pixel (x1, y1), as OfxImagePropData reports it (null when
  // the layout asks for null data).
  void* data();
  const void* data() const;

  void fill(const float rgba[4]);
  // Fills the pixels and restores the guard pattern, as a new buffer has it.
  void reset(const float rgba[4]);
  bool matches(const ImageLayout& layout, OfxRectI bounds) const;  // same shape and layout
  void write(const RgbaImage& picture);  // pixels outside the bounds are skipped
  RgbaImage read() const;                // missing channels read as 0 (alpha as 1 for RGB)
  bool guardIntact() const;              // nothing written outside the declared pixels

 private:
  ImageLayout layout_;
  int rowBytes_ = 0;
  int pixelBytes_ = 16;
  std::size_t firstRowOffset_ = 0;
  std::size_t size_ = 0;
  std::unique_ptr<std::uint8_t[]> storage_;

  std::size_t pitch() const;  // bytes from one row's start to the next's
  std::uint8_t* pixel(int x, int y);
  const std::uint8_t* pixel(int x, int y) const;
  bool isFloatRgba() const;
  // Calls visit(offset, length) for every byte range outside the pixels.
  template <typename Visit>
  void forEachGap(Visit&& visit) const;
};

// IEEE half-float conversion for half images.
std::uint16_t halfFromFloat(float value);
float floatFromHalf(std::uint16_t value);

}  // namespace vitrel::standalone
