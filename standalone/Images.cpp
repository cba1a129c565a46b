#include "Images.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vitrel::standalone {

namespace {

constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 64;

std::size_t pixelIndex(const OfxRectI& b, int x, int y) {
  return (static_cast<std::size_t>(y - b.y1) * static_cast<std::size_t>(b.x2 - b.x1) +
          static_cast<std::size_t>(x - b.x1)) * 4;
}

int widthOf(const OfxRectI& b) { return std::max(0, b.x2 - b.x1); }
int heightOf(const OfxRectI& b) { return std::max(0, b.y2 - b.y1); }

float quantise(float v, float top) { return std::round(std::clamp(v, 0.0f, 1.0f) * top); }

void storeComponent(std::uint8_t* at, int bytes, const std::string& depth, float v) {
  if (depth == kOfxBitDepthByte) {
    *at = static_cast<std::uint8_t>(quantise(v, 255.0f));
  } else if (depth == kOfxBitDepthShort) {
    auto s = static_cast<std::uint16_t>(quantise(v, 65535.0f));
    std::memcpy(at, &s, 2);
  } else if (depth == kOfxBitDepthHalf) {
    std::uint16_t h = halfFromFloat(v);
    std::memcpy(at, &h, 2);
  } else if (bytes == 4) {
    std::memcpy(at, &v, 4);
  }
}

float loadComponent(const std::uint8_t* at, int bytes, const std::string& depth) {
  if (depth == kOfxBitDepthByte) return *at / 255.0f;
  if (depth == kOfxBitDepthShort) {
    std::uint16_t s;
    std::memcpy(&s, at, 2);
    return s / 65535.0f;
  }
  if (depth == kOfxBitDepthHalf) {
    std::uint16_t h;
    std::memcpy(&h, at, 2);
    return floatFromHalf(h);
  }
  float v = 0;
  if (bytes == 4) std::memcpy(&v, at, 4);
  return v;
}

}  // namespace

RgbaImage::RgbaImage(OfxRectI b, float r, float g, float bl, float a) : bounds(b) {
  std::size_t n = static_cast<std::size_t>(widthOf(b)) * static_cast<std::size_t>(heightOf(b));
  pixels.resize(n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    pixels[i * 4 + 0] = r;
    pixels[i * 4 + 1] = g;
    pixels[i * 4 + 2] = bl;
    pixels[i * 4 + 3] = a;
  }
}

float* RgbaImage::at(int x, int y) { return &pixels[pixelIndex(bounds, x, y)]; }
const float* RgbaImage::at(int x, int y) const { return &pixels[pixelIndex(bounds, x, y)]; }

int bytesPerComponent(const std::string& depth) {
  if (depth == kOfxBitDepthByte) return 1;
  if (depth == kOfxBitDepthShort || depth == kOfxBitDepthHalf) return 2;
  return 4;
}

int componentCount(const std::string& components) {
  if (components == kOfxImageComponentRGB) return 3;
  if (components == kOfxImageComponentAlpha) return 1;
  return 4;
}

ImageBuffer::ImageBuffer(const ImageLayout& layout, OfxRectI bounds) : layout_(layout) {
  layout_.bounds = bounds;
  pixelBytes_ = bytesPerComponent(layout.depth) * componentCount(layout.components);
  int packed = widthOf(bounds) * pixelBytes_;
  rowBytes_ = layout.rowBytes == 0 ? packed : layout.rowBytes;
  // Rows are |rowBytes| apart, or packed when a bad row bytes value is
  // smaller: the buffer holds every declared pixel either way.
  std::size_t pitch = static_cast<std::size_t>(std::max(std::abs(rowBytes_), packed));
  std::size_t rows = static_cast<std::size_t>(heightOf(bounds));
  std::size_t body = rows == 0 ? 0 : (rows - 1) * pitch + static_cast<std::size_t>(packed);
  storage_.assign(kGuardBytes + body + kGuardBytes, kGuard);
  firstRowOffset_ = kGuardBytes;
  if (rowBytes_ < 0 && rows > 0) firstRowOffset_ += (rows - 1) * pitch;
  float black[4] = {0, 0, 0, 0};
  fill(black);
}

std::uint8_t* ImageBuffer::pixel(int x, int y) {
  return const_cast<std::uint8_t*>(static_cast<const ImageBuffer*>(this)->pixel(x, y));
}

const std::uint8_t* ImageBuffer::pixel(int x, int y) const {
  int packed = widthOf(layout_.bounds) * pixelBytes_;
  std::ptrdiff_t pitch = std::max(std::abs(rowBytes_), packed);
  if (rowBytes_ < 0) pitch = -pitch;
  std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(firstRowOffset_) +
                          static_cast<std::ptrdiff_t>(y - layout_.bounds.y1) * pitch +
                          static_cast<std::ptrdiff_t>(x - layout_.bounds.x1) * pixelBytes_;
  return storage_.data() + offset;
}

void* ImageBuffer::data() {
  if (layout_.nullData || storage_.empty()) return nullptr;
  return storage_.data() + firstRowOffset_;
}

const void* ImageBuffer::data() const { return const_cast<ImageBuffer*>(this)->data(); }

void ImageBuffer::fill(const float rgba[4]) {
  RgbaImage solid(layout_.bounds, rgba[0], rgba[1], rgba[2], rgba[3]);
  write(solid);
}

void ImageBuffer::write(const RgbaImage& picture) {
  const OfxRectI& b = layout_.bounds;
  int bytes = bytesPerComponent(layout_.depth);
  int count = componentCount(layout_.components);
  for (int y = b.y1; y < b.y2; ++y) {
    for (int x = b.x1; x < b.x2; ++x) {
      if (!picture.contains(x, y)) continue;
      const float* src = picture.at(x, y);
      std::uint8_t* dst = pixel(x, y);
      if (count == 1) {
        storeComponent(dst, bytes, layout_.depth, src[3]);
        continue;
      }
      for (int c = 0; c < count; ++c) storeComponent(dst + c * bytes, bytes, layout_.depth, src[c]);
    }
  }
}

RgbaImage ImageBuffer::read() const {
  const OfxRectI& b = layout_.bounds;
  RgbaImage out(b);
  int bytes = bytesPerComponent(layout_.depth);
  int count = componentCount(layout_.components);
  for (int y = b.y1; y < b.y2; ++y) {
    for (int x = b.x1; x < b.x2; ++x) {
      const std::uint8_t* src = pixel(x, y);
      float* dst = out.at(x, y);
      if (count == 1) {
        dst[3] = loadComponent(src, bytes, layout_.depth);
        continue;
      }
      for (int c = 0; c < count; ++c) dst[c] = loadComponent(src + c * bytes, bytes, layout_.depth);
      if (count == 3) dst[3] = 1.0f;
    }
  }
  return out;
}

bool ImageBuffer::insidePixel(std::size_t offset) const {
  if (offset < kGuardBytes || offset >= storage_.size() - kGuardBytes) return false;
  int packed = widthOf(layout_.bounds) * pixelBytes_;
  std::size_t pitch = static_cast<std::size_t>(std::max(std::abs(rowBytes_), packed));
  std::size_t within = (offset - kGuardBytes) % pitch;
  return within < static_cast<std::size_t>(packed);
}

bool ImageBuffer::guardIntact() const {
  for (std::size_t i = 0; i < storage_.size(); ++i)
    if (!insidePixel(i) && storage_[i] != kGuard) return false;
  return true;
}

std::uint16_t halfFromFloat(float value) {
  std::uint32_t f;
  std::memcpy(&f, &value, 4);
  std::uint32_t sign = (f >> 16) & 0x8000u;
  std::uint32_t exponent = (f >> 23) & 0xFFu;
  std::uint32_t mantissa = f & 0x7FFFFFu;
  if (exponent == 0xFF) return static_cast<std::uint16_t>(sign | 0x7C00u | (mantissa ? 0x200u : 0u));
  int e = static_cast<int>(exponent) - 127 + 15;
  if (e >= 31) return static_cast<std::uint16_t>(sign | 0x7C00u);
  if (e <= 0) {
    if (e < -10) return static_cast<std::uint16_t>(sign);
    mantissa |= 0x800000u;
    int shift = 14 - e;
    std::uint32_t half = mantissa >> shift;
    std::uint32_t rest = mantissa & ((1u << shift) - 1u);
    std::uint32_t halfway = 1u << (shift - 1);
    if (rest > halfway || (rest == halfway && (half & 1u))) ++half;
    return static_cast<std::uint16_t>(sign | half);
  }
  std::uint32_t half = (static_cast<std::uint32_t>(e) << 10) | (mantissa >> 13);
  std::uint32_t rest = mantissa & 0x1FFFu;
  if (rest > 0x1000u || (rest == 0x1000u && (half & 1u))) ++half;  // may carry into infinity, as it should
  return static_cast<std::uint16_t>(sign | half);
}

float floatFromHalf(std::uint16_t h) {
  std::uint32_t sign = static_cast<std::uint32_t>(h & 0x8000u) << 16;
  std::uint32_t exponent = (h >> 10) & 0x1Fu;
  std::uint32_t mantissa = h & 0x3FFu;
  std::uint32_t f;
  if (exponent == 0) {
    if (mantissa == 0) {
      f = sign;
    } else {
      int e = -1;
      do {
        ++e;
        mantissa <<= 1;
      } while (!(mantissa & 0x400u));
      f = sign | (static_cast<std::uint32_t>(127 - 15 - e) << 23) | ((mantissa & 0x3FFu) << 13);
    }
  } else if (exponent == 0x1F) {
    f = sign | 0x7F800000u | (mantissa << 13);
  } else {
    f = sign | ((exponent - 15 + 127) << 23) | (mantissa << 13);
  }
  float out;
  std::memcpy(&out, &f, 4);
  return out;
}

}  // namespace vitrel::standalone
