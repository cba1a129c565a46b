// The image-effect suite: effect and clip properties, images with fetch and
// release counts, regions of definition, abort and image memory.
#include "HostState.h"
#include "Schemas.h"
#include "Suites.h"

#include <new>

namespace vitrel::standalone {

namespace {

template <typename Call>
OfxStatus onEffect(const char* member, OfxImageEffectHandle handle, Call&& call) {
  if (OfxStatus injected = useCall(member)) return injected;
  Effect* effect = Effect::from(handle);
  return effect ? call(*effect) : kOfxStatErrBadHandle;
}

template <typename Call>
OfxStatus onClip(const char* member, OfxImageClipHandle handle, Call&& call) {
  if (OfxStatus injected = useCall(member)) return injected;
  Clip* clip = Clip::from(handle);
  return clip ? call(*clip) : kOfxStatErrBadHandle;
}

OfxStatus getPropertySet(OfxImageEffectHandle handle, OfxPropertySetHandle* props) {
  return onEffect("getPropertySet", handle, [&](Effect& effect) {
    if (!props) return kOfxStatErrBadHandle;
    *props = effect.props.handle();
    return kOfxStatOK;
  });
}

OfxStatus getParamSet(OfxImageEffectHandle handle, OfxParamSetHandle* paramSet) {
  return onEffect("getParamSet", handle, [&](Effect& effect) {
    if (!paramSet) return kOfxStatErrBadHandle;
    *paramSet = effect.params.handle();
    return kOfxStatOK;
  });
}

OfxStatus clipDefine(OfxImageEffectHandle handle, const char* name, OfxPropertySetHandle* props) {
  return onEffect("clipDefine", handle, [&](Effect& effect) {
    if (!name || !*name) return kOfxStatErrValue;
    if (effect.isInstance) return kOfxStatErrUnsupported;  // clips are defined on descriptors only
    if (effect.clip(name)) return kOfxStatErrExists;
    Clip* clip = effect.addClip(name);
    if (props) *props = clip->props.handle();
    return kOfxStatOK;
  });
}

OfxStatus clipGetHandle(OfxImageEffectHandle handle, const char* name, OfxImageClipHandle* clipHandle,
                        OfxPropertySetHandle* props) {
  return onEffect("clipGetHandle", handle, [&](Effect& effect) {
    Clip* clip = name ? effect.clip(name) : nullptr;
    if (!clip) return kOfxStatErrUnknown;
    if (clipHandle) *clipHandle = clip->handle();
    if (props) *props = clip->props.handle();
    return kOfxStatOK;
  });
}

OfxStatus clipGetPropertySet(OfxImageClipHandle handle, OfxPropertySetHandle* props) {
  return onClip("clipGetPropertySet", handle, [&](Clip& clip) {
    if (!props) return kOfxStatErrBadHandle;
    *props = clip.props.handle();
    return kOfxStatOK;
  });
}

// The buffer behind a fetch: the source picture, or the output image of the
// render this thread works for (another render's output is never shared).
std::shared_ptr<ImageBuffer> bufferFor(Clip& clip) {
  Effect& effect = *clip.effect;
  if (clip.name != kOfxImageEffectOutputClipName) {
    std::lock_guard<std::mutex> lock(effect.imageMutex);
    return effect.source;
  }
  RenderContext* render = currentRender();
  if (render && render->effect == &effect) return render->output;
  std::shared_ptr<ImageBuffer> output = effect.freshOutput();
  std::lock_guard<std::mutex> lock(effect.imageMutex);
  effect.lastOutput = output;
  return output;
}

void describeImage(PropertySet& image, const ImageBuffer& buffer, int serial) {
  defineImage(image);
  const ImageLayout& layout = buffer.layout();
  OfxRectI b = buffer.bounds();
  RenderContext* render = currentRender();
  image.setString(kOfxImageEffectPropPixelDepth, 0, layout.depth.c_str());
  image.setString(kOfxImageEffectPropComponents, 0, layout.components.c_str());
  image.setString(kOfxImageEffectPropPreMultiplication, 0, layout.premultiplication.c_str());
  image.setDouble(kOfxImageEffectPropRenderScale, 0, render ? render->scaleX : 1.0);
  image.setDouble(kOfxImageEffectPropRenderScale, 1, render ? render->scaleY : 1.0);
  image.setDouble(kOfxImagePropPixelAspectRatio, 0, layout.pixelAspect);
  image.setPointer(kOfxImagePropData, 0, const_cast<void*>(buffer.data()));
  int bounds[4] = {b.x1, b.y1, b.x2, b.y2};
  image.setIntN(kOfxImagePropBounds, 4, bounds);
  image.setIntN(kOfxImagePropRegionOfDefinition, 4, bounds);
  image.setInt(kOfxImagePropRowBytes, 0, buffer.rowBytes());
  image.setString(kOfxImagePropField, 0, layout.field.c_str());
  image.setString(kOfxImagePropUniqueIdentifier, 0, ("image-" + std::to_string(serial)).c_str());
}

OfxStatus clipGetImage(OfxImageClipHandle handle, OfxTime, const OfxRectD*, OfxPropertySetHandle* imageHandle) {
  return onClip("clipGetImage", handle, [&](Clip& clip) {
    if (!imageHandle) return kOfxStatErrBadHandle;
    if (!clip.effect || !clip.effect->isInstance) return kOfxStatErrBadHandle;
    std::shared_ptr<ImageBuffer> buffer = bufferFor(clip);
    if (!buffer) return kOfxStatFailed;  // no picture at this time
    HostState& host = *clip.effect->host;
    auto image = std::make_unique<PropertySet>();
    PropertySet* raw = image.get();
    {
      std::lock_guard<std::mutex> lock(host.imagesMutex);
      describeImage(*raw, *buffer, ++host.imageSerial);
      host.liveImages[raw] = LiveImage{std::move(image), &clip, buffer};
    }
    ++clip.fetched;
    *imageHandle = raw->handle();
    return kOfxStatOK;
  });
}

OfxStatus clipReleaseImage(OfxPropertySetHandle imageHandle) {
  if (OfxStatus injected = useCall("clipReleaseImage")) return injected;
  HostState* host = activeHost();
  // Looked up by address only: a released image must not be touched again.
  auto* image = reinterpret_cast<PropertySet*>(imageHandle);
  if (!host || !image) return kOfxStatErrBadHandle;
  LiveImage released;
  {
    std::lock_guard<std::mutex> lock(host->imagesMutex);
    auto it = host->liveImages.find(image);
    if (it == host->liveImages.end()) return kOfxStatErrBadHandle;
    released = std::move(it->second);
    host->liveImages.erase(it);
  }
  ++released.clip->released;
  return kOfxStatOK;
}

OfxStatus clipGetRegionOfDefinition(OfxImageClipHandle handle, OfxTime, OfxRectD* bounds) {
  return onClip("clipGetRegionOfDefinition", handle, [&](Clip& clip) {
    if (!bounds) return kOfxStatErrBadHandle;
    if (!clip.effect || !clip.effect->isInstance) return kOfxStatErrBadHandle;
    *bounds = clip.effect->regionOf(clip);
    return kOfxStatOK;
  });
}

// Rows are the plug-in's unit of abort checks, so counting the calls of one
// render gives its progress.
int abortRequested(OfxImageEffectHandle handle) {
  if (useCall("abort") != kOfxStatOK) return 1;
  RenderContext* render = currentRender();
  if (!render || render->effect != Effect::from(handle)) return 0;
  int calls = ++render->abortCalls;
  if (render->progress)
    render->progress(RenderProgress{calls, render->rowsTotal, render->slicesDone.load(), render->slicesTotal.load()});
  return render->abortAfter >= 0 && calls > render->abortAfter ? 1 : 0;
}

OfxStatus imageMemoryAlloc(OfxImageEffectHandle, size_t bytes, OfxImageMemoryHandle* memoryHandle) {
  if (OfxStatus injected = useCall("imageMemoryAlloc")) return injected;
  HostState* host = activeHost();
  if (!host || !memoryHandle) return kOfxStatErrBadHandle;
  auto memory = std::make_unique<ImageMemory>();
  try {
    memory->bytes.resize(bytes);
  } catch (const std::bad_alloc&) {
    return kOfxStatErrMemory;
  }
  std::lock_guard<std::mutex> lock(host->memoryMutex);
  ImageMemory* raw = memory.get();
  host->imageMemory[raw] = std::move(memory);
  *memoryHandle = reinterpret_cast<OfxImageMemoryHandle>(raw);
  return kOfxStatOK;
}

template <typename Call>
OfxStatus onMemory(const char* member, OfxImageMemoryHandle handle, Call&& call) {
  if (OfxStatus injected = useCall(member)) return injected;
  HostState* host = activeHost();
  auto* memory = reinterpret_cast<ImageMemory*>(handle);  // by address: freed blocks stay untouched
  if (!host || !memory) return kOfxStatErrBadHandle;
  std::lock_guard<std::mutex> lock(host->memoryMutex);
  if (!host->imageMemory.count(memory)) return kOfxStatErrBadHandle;
  return call(*host, *memory);
}

OfxStatus imageMemoryFree(OfxImageMemoryHandle handle) {
  return onMemory("imageMemoryFree", handle, [&](HostState& host, ImageMemory& memory) {
    host.imageMemory.erase(&memory);
    return kOfxStatOK;
  });
}

OfxStatus imageMemoryLock(OfxImageMemoryHandle handle, void** pointer) {
  return onMemory("imageMemoryLock", handle, [&](HostState&, ImageMemory& memory) {
    if (!pointer) return kOfxStatErrBadHandle;
    ++memory.locks;
    *pointer = memory.bytes.data();
    return kOfxStatOK;
  });
}

OfxStatus imageMemoryUnlock(OfxImageMemoryHandle handle) {
  return onMemory("imageMemoryUnlock", handle, [&](HostState&, ImageMemory& memory) {
    if (memory.locks == 0) return kOfxStatErrBadHandle;
    --memory.locks;
    return kOfxStatOK;
  });
}

const OfxImageEffectSuiteV1 suite = {
    getPropertySet,   getParamSet,      clipDefine,       clipGetHandle,   clipGetPropertySet,
    clipGetImage,     clipReleaseImage, clipGetRegionOfDefinition, abortRequested, imageMemoryAlloc,
    imageMemoryFree,  imageMemoryLock,  imageMemoryUnlock,
};

}  // namespace

const OfxImageEffectSuiteV1* imageEffectSuite() { return &suite; }

}  // namespace vitrel::standalone
