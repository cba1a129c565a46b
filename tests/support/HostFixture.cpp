#include "HostFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vitrel_test {

void HostFixture::SetUp() {
  host_ = std::make_unique<Host>();
  prepareHost(*host_);
  ASSERT_EQ(host_->start(context()), kOfxStatOK) << host_->lastError();
  if (!makesInstance()) return;
  OfxStatus status = kOfxStatFailed;
  fx_ = host_->createInstance(context(), &status);
  ASSERT_EQ(status, kOfxStatOK);
  ASSERT_NE(fx_, nullptr);
}

void HostFixture::TearDown() {
  if (fx_) {
    EXPECT_EQ(fx_->imagesOutstanding(), 0) << "images fetched and never released";
  }
  fx_ = nullptr;
  host_.reset();
}

RgbaImage gradientPicture(int width, int height, int x1, int y1) {
  RgbaImage picture(OfxRectI{x1, y1, x1 + width, y1 + height});
  for (int y = y1; y < y1 + height; ++y) {
    for (int x = x1; x < x1 + width; ++x) {
      float* p = picture.at(x, y);
      p[0] = width > 1 ? float(x - x1) / float(width - 1) : 0.0f;
      p[1] = height > 1 ? float(y - y1) / float(height - 1) : 0.0f;
      p[2] = 0.25f;
      p[3] = 1.0f;
    }
  }
  return picture;
}

RgbaImage checkerPicture(int width, int height, int cell) {
  RgbaImage picture(OfxRectI{0, 0, width, height});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float v = ((x / cell) + (y / cell)) % 2 ? 0.9f : 0.1f;
      float* p = picture.at(x, y);
      p[0] = p[1] = p[2] = v;
      p[3] = 1.0f;
    }
  }
  return picture;
}

RgbaImage solidPicture(int width, int height, float r, float g, float b, float a) {
  return RgbaImage(OfxRectI{0, 0, width, height}, r, g, b, a);
}

float maxDifference(const RgbaImage& a, const RgbaImage& b) {
  const OfxRectI &p = a.bounds, &q = b.bounds;
  if (p.x1 != q.x1 || p.y1 != q.y1 || p.x2 != q.x2 || p.y2 != q.y2 || a.pixels.size() != b.pixels.size())
    return std::numeric_limits<float>::infinity();
  float worst = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    float d = std::fabs(a.pixels[i] - b.pixels[i]);
    if (std::isnan(d)) return std::numeric_limits<float>::infinity();
    worst = std::max(worst, d);
  }
  return worst;
}

}  // namespace vitrel_test
