#include <cmath>
#include <stdexcept>
#include <vector>

#include "host/HudPublish.h"
#include "host/Instance.h"
#include "host/OpticsFromParams.h"
#include "host/Render.h"
#include "host/RenderImage.h"
#include "host/RowWorkers.h"
#include "host/Status.h"
#include "host/Suites.h"
#include "optics/Prepare.h"
#include "optics/Pyramid.h"
#include "overlay/HudCache.h"

namespace vitrel::host {

namespace {

constexpr double kMaxFrameCorner = 1e8;

// Reads a positive double, 1 when the host gives none; anything not above
// zero (NaN included) is refused.
double positiveOr1(OfxPropertySetHandle set, const char* name, int index) {
  double value = 1;
  if (props->propGetDouble(set, name, index, &value) != kOfxStatOK) value = 1;
  if (!(value > 0)) throw Status(kOfxStatErrValue);
  return value;
}

int frameCorner(double value) {
  if (!std::isfinite(value) || std::fabs(value) > kMaxFrameCorner) throw Status(kOfxStatErrValue);
  return static_cast<int>(value);
}

// The source region in render-scale pixels. A canonical edge at a fraction
// of a pixel may round one pixel past the image the host made; that pixel
// is taken as the image's edge.
void fillFrame(Layout& l, const OfxRectD& r, double sx, double sy, double aspect, const OfxRectI& bounds) {
  int x0 = frameCorner(std::floor(r.x1 * sx / aspect));
  int y0 = frameCorner(std::floor(r.y1 * sy));
  int x1 = frameCorner(std::ceil(r.x2 * sx / aspect));
  int y1 = frameCorner(std::ceil(r.y2 * sy));
  // In 64 bits: bounds at the ends of the int range must not overflow.
  using Wide = long long;
  if (x0 == Wide{bounds.x1} - 1) x0 = bounds.x1;
  if (y0 == Wide{bounds.y1} - 1) y0 = bounds.y1;
  if (x1 == Wide{bounds.x2} + 1) x1 = bounds.x2;
  if (y1 == Wide{bounds.y2} + 1) y1 = bounds.y2;
  l.frameX = x0;
  l.frameY = y0;
  l.frameWidth = x1 - x0;
  l.frameHeight = y1 - y0;
}

void fillImages(Layout& l, const Image& source, const Image& output, const OfxRectI& window) {
  l.sourceX = source.bounds.x1;
  l.sourceY = source.bounds.y1;
  l.sourceWidth = source.bounds.x2 - source.bounds.x1;
  l.sourceHeight = source.bounds.y2 - source.bounds.y1;
  l.sourceStride = source.stride;
  l.outputX = output.bounds.x1;
  l.outputY = output.bounds.y1;
  l.outputStride = output.stride;
  l.windowX1 = std::max(output.bounds.x1, window.x1);
  l.windowY1 = std::max(output.bounds.y1, window.y1);
  l.windowX2 = std::min(output.bounds.x2, window.x2);
  l.windowY2 = std::min(output.bounds.y2, window.y2);
}

bool sourceCoversFrame(const Layout& l, const OfxRectI& bounds) {
  return bounds.x1 <= l.frameX && bounds.y1 <= l.frameY &&
         static_cast<long long>(l.frameX) + l.frameWidth <= bounds.x2 &&
         static_cast<long long>(l.frameY) + l.frameHeight <= bounds.y2;
}

// The viewer shows what was rendered; a HUD that cannot be read must not
// cost the frame.
void publishRenderedHud(Instance& in, double t, const OfxRectD& region) noexcept {
  try {
    publishHud(in, readHud(in, t, region));
  } catch (...) {
  }
}

// There is no GPU path; a host that asks for one anyway gets a failure.
void refuseGpuRender(OfxPropertySetHandle inArgs) {
  int metal = 0;
  if (props->propGetInt(inArgs, kOfxImageEffectPropMetalEnabled, 0, &metal) != kOfxStatOK || metal == 0) return;
  void* queue = nullptr;
  check(props->propGetPointer(inArgs, kOfxImageEffectPropMetalCommandQueue, 0, &queue));
  throw std::runtime_error("Metal unavailable");
}

}  // namespace

void render(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs) {
  Instance& in = instance(effect);
  const double t = timeOf(inArgs);
  const Image source(in.sourceClip, t);
  const Image output(in.outputClip, t);

  RenderFrame frame;
  frame.time = t;
  frame.scaleX = positiveOr1(inArgs, kOfxImageEffectPropRenderScale, 0);
  frame.scaleY = positiveOr1(inArgs, kOfxImageEffectPropRenderScale, 1);
  frame.pixelAspect = positiveOr1(source.handle, kOfxImagePropPixelAspectRatio, 0);
  frame.region = sourceRegion(in, t);
  frame.sourceUnpremultiplied = source.unpremultiplied != 0;
  frame.outputUnpremultiplied = output.unpremultiplied != 0;

  Layout layout{};
  fillFrame(layout, frame.region, frame.scaleX, frame.scaleY, frame.pixelAspect, source.bounds);
  OfxRectI window{};
  check(props->propGetIntN(inArgs, kOfxImageEffectPropRenderWindow, 4, &window.x1));
  fillImages(layout, source, output, window);
  if (layout.windowX1 >= layout.windowX2 || layout.windowY1 >= layout.windowY2) return;
  if (!sourceCoversFrame(layout, source.bounds)) throw Status(kOfxStatFailed);
  const OfxRectD& r = frame.region;
  if (!(std::min(r.x2 - r.x1, r.y2 - r.y1) > 0)) throw Status(kOfxStatErrValue);

  Optics optics{};  // every field the steps below do not reach stays zero
  opticsFromParams(readParams(in, effect, t), frame, optics);
  preparePupil(optics);
  configurePyramid(optics, layout);
  publishRenderedHud(in, t, frame.region);
  if (fx->abort(effect) != 0) return;
  refuseGpuRender(inArgs);

  const std::vector<float4> pyramid = buildPyramid(source.data, layout, optics);
  Task task{source.data, pyramid.data(), output.data, layout, &optics, effect};
  runRows(task);
}

}  // namespace vitrel::host

namespace vitrel {

bool metalReady() { return false; }

void renderMetal(void*, void*, void*, const Layout&, const Optics&) {
  throw std::runtime_error("Metal unavailable");
}

}  // namespace vitrel
