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

// Depths this host stores; any other depth string is stored as 32-bit float.
enum class Store { Byte, Short, Half, Float };

Store storeOf(const std::string& depth) {
  if (depth == kOfxBitDepthByte) return Store::Byte;
  if (depth == kOfxBitDepthShort) return Store::Short;
  if (depth == kOfxBitDepthHalf) return Store::Half;
  return Store::Float;
}

void storeComponent(std::uint8_t* at, Store store, float v) {
  switch (store) {
    case Store::Byte: *at = static_cast<std::uint8_t>(quantise(v, 255.0f)); return;
    case Store::Short: {
      auto s = static_cast<std::uint16_t>(quantise(v, 65535.0f));
      std::memcpy(at, &s, 2);
      return;
    }
    case Store::Half: {
      std::uint16_t h = halfFromFloat(v);
      std::memcpy(at, &h, 2);
      return;
    }
    case Store::Float: std::memcpy(at, &v, 4); return;
  }
}

float loadComponent(const std::uint8_t* at, Store store) {
  switch (store) {
    case Store::Byte: return *at / 255.0f;
    case Store::Short: {
      std::uint16_t s;
      std::memcpy(&s, at, 2);
      return s / 65535.0f;
    }
    case Store::Half: {
      std::uint16_t h;
      std::memcpy(&h, at, 2);
      return floatFromHalf(h);
    }
    case Store::Float: break;
  }
  float v;
  std::memcpy(&v, at, 4);
  return v;
}

// One pixel in the stored form: the alpha-only layout keeps alpha.
void storePixel(std::uint8_t* at, Store store, int bytes, int count, const float* rgba) {
  if (count == 1) {
    storeComponent(at, store, rgba[3]);
    return;
  }
  for (int c = 0; c < count; ++c) storeComponent(at + c * bytes, store, rgba[c]);
}

}  // namespace

RgbaImage::RgbaImage(OfxRectI b, float r, float g, float bl, float a) : bounds(b) {
  std::size_t n = static_cast<std::size_t>(widthOf(b)) * static_cast<std::size_t>(heightOf(b));
  pixels.resize(n * 4);
  if (r == 0 && g == 0 && bl == 0 && a == 0) return;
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

ImageBuffer::ImageBuffer(const ImageLayout& layout, OfxRectI bounds, const float rgba[4]) : layout_(layout) {
  layout_.bounds = bounds;
  pixelBytes_ = bytesPerComponent(layout.depth) * componentCount(layout.components);
  int packed = widthOf(bounds) * pixelBytes_;
  rowBytes_ = layout.rowBytes == 0 ? packed : layout.rowBytes;
  std::size_t rows = static_cast<std::size_t>(heightOf(bounds));
  std::size_t body = rows == 0 ? 0 : (rows - 1) * pitch() + static_cast<std::size_t>(packed);
  size_ = kGuardBytes + body + kGuardBytes;
  storage_.reset(new std::uint8_t[size_]);  // every byte is written by reset()
  firstRowOffset_ = kGuardBytes;
  if (rowBytes_ < 0 && rows > 0) firstRowOffset_ += (rows - 1) * pitch();
  reset(rgba);
}

std::size_t ImageBuffer::pitch() const {
  // Rows are |rowBytes| apart, or packed when a bad row bytes value is
  // smaller: the buffer holds every declared pixel either way.
  int packed = widthOf(layout_.bounds) * pixelBytes_;
  return static_cast<std::size_t>(std::max(std::abs(rowBytes_), packed));
}

template <typename Visit>
void ImageBuffer::forEachGap(Visit&& visit) const {
  std::size_t packed = static_cast<std::size_t>(widthOf(layout_.bounds) * pixelBytes_);
  std::size_t rows = static_cast<std::size_t>(heightOf(layout_.bounds));
  visit(0, kGuardBytes);
  for (std::size_t k = 0; k + 1 < rows; ++k) visit(kGuardBytes + k * pitch() + packed, pitch() - packed);
  std::size_t end = rows == 0 ? kGuardBytes : kGuardBytes + (rows - 1) * pitch() + packed;
  visit(end, size_ - end);
}

bool ImageBuffer::matches(const ImageLayout& layout, OfxRectI bounds) const {
  const ImageLayout& l = layout_;
  const OfxRectI& b = l.bounds;
  return l.depth == layout.depth && l.components == layout.components &&
         l.premultiplication == layout.premultiplication && l.rowBytes == layout.rowBytes &&
         l.nullData == layout.nullData && l.pixelAspect == layout.pixelAspect && l.field == layout.field &&
         b.x1 == bounds.x1 && b.y1 == bounds.y1 && b.x2 == bounds.x2 && b.y2 == bounds.y2;
}

void ImageBuffer::reset(const float rgba[4]) {
  forEachGap([&](std::size_t offset, std::size_t length) { std::memset(storage_.get() + offset, kGuard, length); });
  fill(rgba);
}


std::uint8_t* ImageBuffer::pixel(int x, int y) {
  return const_cast<std::uint8_t*>(static_cast<const ImageBuffer*>(this)->pixel(x, y));
}

const std::uint8_t* ImageBuffer::pixel(int x, int y) const {
  auto step = static_cast<std::ptrdiff_t>(pitch());
  if (rowBytes_ < 0) step = -step;
  std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(firstRowOffset_) +
                          static_cast<std::ptrdiff_t>(y - layout_.bounds.y1) * step +
                          static_cast<std::ptrdiff_t>(x - layout_.bounds.x1) * pixelBytes_;
  return storage_.get() + offset;
}

void* ImageBuffer::data() {
  if (layout_.nullData || !storage_) return nullptr;
  return storage_.get() + firstRowOffset_;
}

const void* ImageBuffer::data() const { return const_cast<ImageBuffer*>(this)->data(); }

void ImageBuffer::fill(const float rgba[4]) {
  const OfxRectI& b = layout_.bounds;
  int width = widthOf(b);
  if (width == 0) return;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width * pixelBytes_));
  storePixel(row.data(), storeOf(layout_.depth), bytesPerComponent(layout_.depth), componentCount(layout_.components), rgba);
  for (std::size_t filled = static_cast<std::size_t>(pixelBytes_); filled < row.size(); filled *= 2)
    std::memcpy(row.data() + filled, row.data(), std::min(filled, row.size() - filled));
  for (int y = b.y1; y < b.y2; ++y) std::memcpy(pixel(b.x1, y), row.data(), row.size());
}

bool ImageBuffer::isFloatRgba() const {
  return storeOf(layout_.depth) == Store::Float && componentCount(layout_.components) == 4;
}

void ImageBuffer::write(const RgbaImage& picture) {
  const OfxRectI& b = layout_.bounds;
  int x1 = std::max(b.x1, picture.bounds.x1), x2 = std::min(b.x2, picture.bounds.x2);
  int y1 = std::max(b.y1, picture.bounds.y1), y2 = std::min(b.y2, picture.bounds.y2);
  if (x1 >= x2 || y1 >= y2) return;
  Store store = storeOf(layout_.depth);
  int bytes = bytesPerComponent(layout_.depth);
  int count = componentCount(layout_.components);
  for (int y = y1; y < y2; ++y) {
    if (isFloatRgba()) {
      std::memcpy(pixel(x1, y), picture.at(x1, y), static_cast<std::size_t>(x2 - x1) * 16);
      continue;
    }
    for (int x = x1; x < x2; ++x) storePixel(pixel(x, y), store, bytes, count, picture.at(x, y));
  }
}

RgbaImage ImageBuffer::read() const {
  const OfxRectI& b = layout_.bounds;
  RgbaImage out(b);
  Store store = storeOf(layout_.depth);
  int bytes = bytesPerComponent(layout_.depth);
  int count = componentCount(layout_.components);
  for (int y = b.y1; y < b.y2; ++y) {
    if (isFloatRgba()) {
      if (b.x1 < b.x2) std::memcpy(out.at(b.x1, y), pixel(b.x1, y), static_cast<std::size_t>(b.x2 - b.x1) * 16);
      continue;
    }
    for (int x = b.x1; x < b.x2; ++x) {
      const std::uint8_t* src = pixel(x, y);
      float* dst = out.at(x, y);
      if (count == 1) {
        dst[3] = loadComponent(src, store);
        continue;
      }
      for (int c = 0; c < count; ++c) dst[c] = loadComponent(src + c * bytes, store);
      if (count == 3) dst[3] = 1.0f;
    }
  }
  return out;
}

bool ImageBuffer::guardIntact() const {
  bool intact = true;
  forEachGap([&](std::size_t offset, std::size_t length) {
    for (std::size_t i = 0; i < length && intact; ++i) intact = storage_[offset + i] == kGuard;
  });
  return intact;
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
