// The objects behind the handles this host gives a plug-in: effects
// (descriptors and instances), clips, interacts. Each starts with a tag so a
// handle of the wrong kind is answered with kOfxStatErrBadHandle.
#pragma once

#include "Images.h"
#include "Params.h"
#include "PropertySet.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vitrel::standalone {

struct Effect;
struct HostState;

struct Clip {
  static constexpr std::uint32_t kTag = 0x436c6970;
  std::uint32_t tag = kTag;
  std::string name;
  PropertySet props;
  Effect* effect = nullptr;
  std::atomic<int> fetched{0};
  std::atomic<int> released{0};

  OfxImageClipHandle handle() { return reinterpret_cast<OfxImageClipHandle>(this); }
  static Clip* from(OfxImageClipHandle handle);
};

struct Effect {
  static constexpr std::uint32_t kTag = 0x45666678;
  std::uint32_t tag = kTag;
  HostState* host = nullptr;
  bool isInstance = false;
  std::string context;  // empty for the plain descriptor
  PropertySet props;
  ParamSet params;
  std::vector<std::unique_ptr<Clip>> clips;

  // Instances only: what the clips deliver.
  mutable std::mutex imageMutex;
  std::shared_ptr<ImageBuffer> source;
  ImageLayout outputLayout;
  float outputFill[4] = {0, 0, 0, 0};
  std::optional<OfxRectD> sourceRegion;
  std::shared_ptr<ImageBuffer> lastOutput;  // the output of the latest render (or of a fetch outside one)
  std::atomic<int> redraws{0};

  OfxImageEffectHandle handle() { return reinterpret_cast<OfxImageEffectHandle>(this); }
  static Effect* from(OfxImageEffectHandle handle);
  Clip* clip(const std::string& name);
  Clip* addClip(const std::string& name);
  OfxRectD regionOf(const Clip& clip) const;
  OfxRectI outputBounds() const;
  // A new output image for a render; the last one is filled again instead
  // when nothing holds it any more and its shape has not changed.
  std::shared_ptr<ImageBuffer> freshOutput();
};

// Interacts are looked up in a registry rather than trusted by tag: tests
// hand the plug-in interact handles of their own.
struct Interact {
  Interact();
  ~Interact();
  Interact(const Interact&) = delete;
  Interact& operator=(const Interact&) = delete;
  PropertySet props;
  Effect* effect = nullptr;  // null for the overlay descriptor
  std::atomic<int> redraws{0};
  std::atomic<int> swaps{0};

  OfxInteractHandle handle() { return reinterpret_cast<OfxInteractHandle>(this); }
  static Interact* from(OfxInteractHandle handle);
};

}  // namespace vitrel::standalone
