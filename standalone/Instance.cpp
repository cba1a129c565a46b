// EffectInstance: clips and images, and the instance actions with the
// arguments a host sends.
#include "Host.h"

#include "HostState.h"

#include <algorithm>

namespace vitrel::standalone {

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;
using Doubles = std::vector<double>;

Ints rectInts(const OfxRectI& r) { return Ints{r.x1, r.y1, r.x2, r.y2}; }
Doubles rectDoubles(const OfxRectD& r) { return Doubles{r.x1, r.y1, r.x2, r.y2}; }

void describeClipImages(PropertySet& clip, const ImageLayout& layout) {
  clip.setString(kOfxImageEffectPropPixelDepth, 0, layout.depth.c_str());
  clip.setString(kOfxImageEffectPropComponents, 0, layout.components.c_str());
  clip.setString(kOfxImageClipPropUnmappedPixelDepth, 0, layout.depth.c_str());
  clip.setString(kOfxImageClipPropUnmappedComponents, 0, layout.components.c_str());
  clip.setString(kOfxImageEffectPropPreMultiplication, 0, layout.premultiplication.c_str());
  clip.setDouble(kOfxImagePropPixelAspectRatio, 0, layout.pixelAspect);
}

}  // namespace

EffectInstance::EffectInstance(Host& host, std::unique_ptr<Effect> effect) : host_(host), effect_(std::move(effect)) {}

EffectInstance::~EffectInstance() = default;

const std::string& EffectInstance::context() const { return effect_->context; }
OfxImageEffectHandle EffectInstance::handle() const { return effect_->handle(); }
PropertySet& EffectInstance::properties() { return effect_->props; }
ParamSet& EffectInstance::params() { return effect_->params; }

PropertySet* EffectInstance::clipProperties(const std::string& clip) {
  Clip* found = effect_->clip(clip);
  return found ? &found->props : nullptr;
}

void EffectInstance::setSource(const RgbaImage& picture, const ImageLayout& layout) {
  OfxRectI bounds = layout.bounds.x1 < layout.bounds.x2 && layout.bounds.y1 < layout.bounds.y2 ? layout.bounds
                                                                                                : picture.bounds;
  auto buffer = std::make_shared<ImageBuffer>(layout, bounds);
  buffer->write(picture);
  {
    std::lock_guard<std::mutex> lock(effect_->imageMutex);
    effect_->source = std::move(buffer);
  }
  if (PropertySet* clip = clipProperties(kOfxImageEffectSimpleSourceClipName)) describeClipImages(*clip, layout);
}

void EffectInstance::setOutputLayout(const ImageLayout& layout) {
  {
    std::lock_guard<std::mutex> lock(effect_->imageMutex);
    effect_->outputLayout = layout;
  }
  if (PropertySet* clip = clipProperties(kOfxImageEffectOutputClipName)) describeClipImages(*clip, layout);
}

void EffectInstance::setOutputFill(float r, float g, float b, float a) {
  std::lock_guard<std::mutex> lock(effect_->imageMutex);
  float fill[4] = {r, g, b, a};
  std::copy(fill, fill + 4, effect_->outputFill);
}

void EffectInstance::setSourceRegion(const OfxRectD& region) {
  std::lock_guard<std::mutex> lock(effect_->imageMutex);
  effect_->sourceRegion = region;
}

void EffectInstance::clearSourceRegion() {
  std::lock_guard<std::mutex> lock(effect_->imageMutex);
  effect_->sourceRegion.reset();
}

OfxRectD EffectInstance::sourceRegion() const {
  Clip* source = effect_->clip(kOfxImageEffectSimpleSourceClipName);
  return source ? effect_->regionOf(*source) : OfxRectD{0, 0, 0, 0};
}

void EffectInstance::setFrameRate(std::optional<double> fps) {
  auto apply = [&](PropertySet& props) {
    if (fps)
      props.define(kOfxImageEffectPropFrameRate, Doubles{*fps});
    else
      props.remove(kOfxImageEffectPropFrameRate);
  };
  apply(effect_->props);
  for (auto& clip : effect_->clips) apply(clip->props);
}

RgbaImage EffectInstance::output() const {
  std::lock_guard<std::mutex> lock(effect_->imageMutex);
  return effect_->lastOutput ? effect_->lastOutput->read() : RgbaImage{};
}

RgbaImage EffectInstance::source() const {
  std::lock_guard<std::mutex> lock(effect_->imageMutex);
  return effect_->source ? effect_->source->read() : RgbaImage{};
}

bool EffectInstance::outputGuardIntact() const {
  std::lock_guard<std::mutex> lock(effect_->imageMutex);
  return !effect_->lastOutput || effect_->lastOutput->guardIntact();
}

int EffectInstance::imagesFetched() const {
  int n = 0;
  for (const auto& clip : effect_->clips) n += clip->fetched;
  return n;
}

int EffectInstance::imagesReleased() const {
  int n = 0;
  for (const auto& clip : effect_->clips) n += clip->released;
  return n;
}

int EffectInstance::imagesOutstanding() const { return imagesFetched() - imagesReleased(); }

OfxStatus EffectInstance::render(const RenderRequest& request) {
  RenderContext context;
  context.effect = effect_.get();
  context.threads = request.threads;
  context.abortAfter = request.abortAfter;
  context.scaleX = request.scaleX;
  context.scaleY = request.scaleY;
  context.progress = request.progress;
  context.output = effect_->freshOutput();
  OfxRectI window = request.window ? *request.window : context.output->bounds();
  context.rowsTotal = std::max(0, window.y2 - window.y1);

  PropertySet inArgs;
  inArgs.define(kOfxPropTime, Doubles{request.time});
  inArgs.define(kOfxImageEffectPropFieldToRender, Strings{kOfxImageFieldNone});
  inArgs.define(kOfxImageEffectPropRenderWindow, rectInts(window));
  inArgs.define(kOfxImageEffectPropRenderScale, Doubles{request.scaleX, request.scaleY});
  inArgs.define(kOfxImageEffectPropSequentialRenderStatus, Ints{0});
  inArgs.define(kOfxImageEffectPropInteractiveRenderStatus, Ints{request.interactive ? 1 : 0});
  inArgs.define(kOfxImageEffectPropRenderQualityDraft, Ints{request.draft ? 1 : 0});
  if (request.adjustArgs) request.adjustArgs(inArgs);

  RenderContext* outer = currentRender();
  currentRender() = &context;
  OfxStatus status = callAction(kOfxImageEffectActionRender, &inArgs, nullptr);
  currentRender() = outer;
  {
    std::lock_guard<std::mutex> lock(effect_->imageMutex);
    effect_->lastOutput = context.output;
  }
  if (request.output) *request.output = context.output->read();
  return status;
}

OfxStatus EffectInstance::renderTo(const RenderRequest& request, RgbaImage& out) {
  RenderRequest copy = request;
  copy.output = &out;
  return render(copy);
}

namespace {

PropertySet sequenceArgs(double first, double last, double scaleX, double scaleY) {
  PropertySet args;
  args.define(kOfxImageEffectPropFrameRange, Doubles{first, last});
  args.define(kOfxImageEffectPropFrameStep, Doubles{1});
  args.define(kOfxPropIsInteractive, Ints{0});
  args.define(kOfxImageEffectPropRenderScale, Doubles{scaleX, scaleY});
  args.define(kOfxImageEffectPropSequentialRenderStatus, Ints{0});
  args.define(kOfxImageEffectPropInteractiveRenderStatus, Ints{0});
  return args;
}

}  // namespace

OfxStatus EffectInstance::beginSequenceRender(double first, double last, double scaleX, double scaleY) {
  PropertySet args = sequenceArgs(first, last, scaleX, scaleY);
  return callAction(kOfxImageEffectActionBeginSequenceRender, &args, nullptr);
}

OfxStatus EffectInstance::endSequenceRender(double first, double last, double scaleX, double scaleY) {
  PropertySet args = sequenceArgs(first, last, scaleX, scaleY);
  return callAction(kOfxImageEffectActionEndSequenceRender, &args, nullptr);
}

OfxStatus EffectInstance::instanceChanged(const std::string& name, double time, const std::string& reason) {
  effect_->params.setCurrentTime(time);
  PropertySet bracketArgs;
  bracketArgs.define(kOfxPropChangeReason, Strings{reason});
  callAction(kOfxActionBeginInstanceChanged, &bracketArgs, nullptr);
  PropertySet inArgs;
  inArgs.define(kOfxPropType, Strings{kOfxTypeParameter});
  inArgs.define(kOfxPropName, Strings{name});
  inArgs.define(kOfxPropChangeReason, Strings{reason});
  inArgs.define(kOfxPropTime, Doubles{time});
  inArgs.define(kOfxImageEffectPropRenderScale, Doubles{1, 1});
  OfxStatus status = callAction(kOfxActionInstanceChanged, &inArgs, nullptr);
  callAction(kOfxActionEndInstanceChanged, &bracketArgs, nullptr);
  return status;
}

OfxStatus EffectInstance::isIdentity(double time, std::string* clip, double* clipTime, double scaleX, double scaleY,
                                     std::optional<OfxRectI> window) {
  PropertySet inArgs;
  inArgs.define(kOfxPropTime, Doubles{time});
  inArgs.define(kOfxImageEffectPropFieldToRender, Strings{kOfxImageFieldNone});
  inArgs.define(kOfxImageEffectPropRenderWindow, rectInts(window ? *window : effect_->outputBounds()));
  inArgs.define(kOfxImageEffectPropRenderScale, Doubles{scaleX, scaleY});
  PropertySet outArgs;
  outArgs.define(kOfxPropName, Strings{""});
  outArgs.define(kOfxPropTime, Doubles{time});
  OfxStatus status = callAction(kOfxImageEffectActionIsIdentity, &inArgs, &outArgs);
  if (status == kOfxStatOK) {
    if (clip) *clip = outArgs.text(kOfxPropName);
    if (clipTime) *clipTime = outArgs.number(kOfxPropTime);
  }
  return status;
}

OfxStatus EffectInstance::regionsOfInterest(double time, const OfxRectD& region, OfxRectD* sourceRoi, double scaleX,
                                            double scaleY) {
  PropertySet inArgs;
  inArgs.define(kOfxPropTime, Doubles{time});
  inArgs.define(kOfxImageEffectPropRenderScale, Doubles{scaleX, scaleY});
  inArgs.define(kOfxImageEffectPropRegionOfInterest, rectDoubles(region));
  PropertySet outArgs;
  // Each input clip starts at the requested region, the answer when the
  // plug-in leaves the default to the host.
  for (const auto& clip : effect_->clips)
    if (clip->name != kOfxImageEffectOutputClipName)
      outArgs.define(std::string(kOfxImageClipPropRoIPrefix) + clip->name, rectDoubles(region));
  OfxStatus status = callAction(kOfxImageEffectActionGetRegionsOfInterest, &inArgs, &outArgs);
  if (sourceRoi) {
    std::vector<double> roi = outArgs.numbers(std::string(kOfxImageClipPropRoIPrefix) + kOfxImageEffectSimpleSourceClipName);
    if (roi.size() == 4) *sourceRoi = OfxRectD{roi[0], roi[1], roi[2], roi[3]};
  }
  return status;
}

OfxStatus EffectInstance::regionOfDefinition(double time, OfxRectD* region, double scaleX, double scaleY) {
  PropertySet inArgs;
  inArgs.define(kOfxPropTime, Doubles{time});
  inArgs.define(kOfxImageEffectPropRenderScale, Doubles{scaleX, scaleY});
  PropertySet outArgs;
  outArgs.define(kOfxImageEffectPropRegionOfDefinition, rectDoubles(sourceRegion()));
  OfxStatus status = callAction(kOfxImageEffectActionGetRegionOfDefinition, &inArgs, &outArgs);
  if (region) {
    std::vector<double> r = outArgs.numbers(kOfxImageEffectPropRegionOfDefinition);
    if (r.size() == 4) *region = OfxRectD{r[0], r[1], r[2], r[3]};
  }
  return status;
}

OfxStatus EffectInstance::clipPreferences(PropertySet* out) {
  PropertySet outArgs;
  for (const auto& clip : effect_->clips) {
    outArgs.define(kOfxImageClipPropComponentsPrefix + clip->name,
                   Strings{clip->props.text(kOfxImageEffectPropComponents, 0, kOfxImageComponentRGBA)});
    outArgs.define(kOfxImageClipPropDepthPrefix + clip->name,
                   Strings{clip->props.text(kOfxImageEffectPropPixelDepth, 0, kOfxBitDepthFloat)});
    outArgs.define(kOfxImageClipPropPARPrefix + clip->name,
                   Doubles{clip->props.number(kOfxImagePropPixelAspectRatio, 0, 1.0)});
  }
  outArgs.define(kOfxImageEffectPropFrameRate, Doubles{effect_->props.number(kOfxImageEffectPropFrameRate, 0, 24)});
  outArgs.define(kOfxImageClipPropFieldOrder, Strings{kOfxImageFieldNone});
  outArgs.define(kOfxImageEffectPropPreMultiplication, Strings{kOfxImagePreMultiplied});
  outArgs.define(kOfxImageClipPropContinuousSamples, Ints{0});
  outArgs.define(kOfxImageEffectFrameVarying, Ints{0});
  OfxStatus status = callAction(kOfxImageEffectActionGetClipPreferences, nullptr, &outArgs);
  if (out) *out = outArgs;
  return status;
}

OfxStatus EffectInstance::callAction(const char* action, PropertySet* inArgs, PropertySet* outArgs) {
  return host_.callAction(action, effect_->handle(), inArgs, outArgs);
}

int EffectInstance::redrawRequests() const { return effect_->redraws; }

}  // namespace vitrel::standalone
