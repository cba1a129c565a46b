#include "Effect.h"

#include "Schemas.h"

#include <set>

namespace vitrel::standalone {

Clip* Clip::from(OfxImageClipHandle handle) {
  auto* clip = reinterpret_cast<Clip*>(handle);
  if (!clip || clip->tag != kTag) return nullptr;
  return clip;
}

Effect* Effect::from(OfxImageEffectHandle handle) {
  auto* effect = reinterpret_cast<Effect*>(handle);
  if (!effect || effect->tag != kTag) return nullptr;
  return effect;
}

namespace {

std::mutex& interactsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::set<const Interact*>& liveInteracts() {
  static std::set<const Interact*> live;
  return live;
}

}  // namespace

Interact::Interact() {
  std::lock_guard<std::mutex> lock(interactsMutex());
  liveInteracts().insert(this);
}

Interact::~Interact() {
  std::lock_guard<std::mutex> lock(interactsMutex());
  liveInteracts().erase(this);
}

Interact* Interact::from(OfxInteractHandle handle) {
  auto* interact = reinterpret_cast<Interact*>(handle);
  std::lock_guard<std::mutex> lock(interactsMutex());
  return liveInteracts().count(interact) ? interact : nullptr;
}

Clip* Effect::clip(const std::string& name) {
  for (auto& c : clips)
    if (c->name == name) return c.get();
  return nullptr;
}

Clip* Effect::addClip(const std::string& name) {
  auto created = std::make_unique<Clip>();
  created->name = name;
  created->effect = this;
  defineClipDescriptor(created->props, name);
  clips.push_back(std::move(created));
  return clips.back().get();
}

OfxRectD Effect::regionOf(const Clip&) const {
  std::lock_guard<std::mutex> lock(imageMutex);
  if (sourceRegion) return *sourceRegion;
  if (!source) return OfxRectD{0, 0, 0, 0};
  // The whole source picture at render scale 1; x in canonical units is
  // pixels times the pixel aspect.
  OfxRectI b = source->bounds();
  double aspect = source->layout().pixelAspect;
  return OfxRectD{b.x1 * aspect, static_cast<double>(b.y1), b.x2 * aspect, static_cast<double>(b.y2)};
}

OfxRectI Effect::outputBounds() const {
  std::lock_guard<std::mutex> lock(imageMutex);
  if (outputLayout.bounds.x1 < outputLayout.bounds.x2 && outputLayout.bounds.y1 < outputLayout.bounds.y2)
    return outputLayout.bounds;
  if (source) return source->bounds();
  return OfxRectI{0, 0, 0, 0};
}

std::shared_ptr<ImageBuffer> Effect::freshOutput() {
  OfxRectI bounds = outputBounds();
  std::lock_guard<std::mutex> lock(imageMutex);
  if (lastOutput && lastOutput.use_count() == 1 && lastOutput->matches(outputLayout, bounds)) {
    std::shared_ptr<ImageBuffer> reused = std::move(lastOutput);
    reused->reset(outputFill);
    return reused;
  }
  return std::make_shared<ImageBuffer>(outputLayout, bounds, outputFill);
}

}  // namespace vitrel::standalone
