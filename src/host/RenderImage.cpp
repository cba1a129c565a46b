#include "host/RenderImage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/Status.h"
#include "host/Suites.h"

namespace vitrel::host {

namespace {

constexpr int kPixelBytes = 4 * sizeof(float);

bool stringIs(OfxPropertySetHandle set, const char* name, const char* expected) {
  char* value = nullptr;
  return props->propGetString(set, name, 0, &value) == kOfxStatOK && value && std::strcmp(value, expected) == 0;
}

void checkImage(Image& image) {
  const OfxPropertySetHandle h = image.handle;
  if (!stringIs(h, kOfxImageEffectPropPixelDepth, kOfxBitDepthFloat)) throw Status(kOfxStatErrImageFormat);
  if (!stringIs(h, kOfxImageEffectPropComponents, kOfxImageComponentRGBA)) throw Status(kOfxStatErrImageFormat);
  check(props->propGetIntN(h, kOfxImagePropBounds, 4, &image.bounds.x1));
  // Inverted bounds, or a size no int holds, describe no image we can address.
  const int64_t width = static_cast<int64_t>(image.bounds.x2) - image.bounds.x1;
  const int64_t height = static_cast<int64_t>(image.bounds.y2) - image.bounds.y1;
  if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX) throw Status(kOfxStatErrImageFormat);

  int rowBytes = 0;
  if (props->propGetInt(h, kOfxImagePropRowBytes, 0, &rowBytes) != kOfxStatOK) rowBytes = 0;
  const int64_t widthBytes = width * kPixelBytes;
  if (rowBytes % kPixelBytes != 0 || std::llabs(static_cast<long long>(rowBytes)) < widthBytes)
    throw Status(kOfxStatErrImageFormat);
  image.stride = rowBytes / kPixelBytes;  // exact, so the sign is kept

  void* data = nullptr;
  check(props->propGetPointer(h, kOfxImagePropData, 0, &data));
  if (!data) throw Status(kOfxStatFailed);
  image.data = static_cast<float4*>(data);

  image.unpremultiplied = stringIs(h, kOfxImageEffectPropPreMultiplication, kOfxImageUnPreMultiplied) ? 1 : 0;
}

}  // namespace

Image::Image(OfxImageClipHandle clip, double time) {
  check(fx->clipGetImage(clip, time, nullptr, &handle));
  if (!handle) throw Status(kOfxStatFailed);  // nothing to release
  try {
    checkImage(*this);
  } catch (...) {
    fx->clipReleaseImage(handle);
    throw;
  }
}

Image::~Image() { fx->clipReleaseImage(handle); }

}  // namespace vitrel::host
