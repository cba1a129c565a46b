// One clip image fetched for a render, checked on fetch and released when
// the render lets go of it, on every path.
#pragma once

#include "Ofx.h"
#include "optics/Vec.h"

namespace vitrel::host {

struct Image {
  // Fetches the clip's image at time and checks it: 32-bit float RGBA,
  // readable bounds, row bytes a multiple of one pixel and at least one row
  // wide (negative for bottom-up rows), non-null data. Throws Status, having
  // released the image, when any of that fails.
  Image(OfxImageClipHandle clip, double time);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  OfxPropertySetHandle handle = nullptr;
  OfxRectI bounds{0, 0, 0, 0};
  float4* data = nullptr;  // pixel (bounds.x1, bounds.y1)
  int stride = 0;          // pixels from one row to the next
  int unpremultiplied = 0;
};

}  // namespace vitrel::host
