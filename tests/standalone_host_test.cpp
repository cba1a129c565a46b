// The standalone host's own behaviour, driven through the suite tables as a
// plug-in calls them: what the plug-in tests rely on without showing it.
#include "support/HostFixture.h"

#include "Suites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace vitrel_test {
namespace {

using vitrel::standalone::Fault;
using vitrel::standalone::ImageBuffer;
using vitrel::standalone::PropertySet;
using vitrel::standalone::parameterSuite;
using vitrel::standalone::propertySuite;
using vitrel::standalone::imageEffectSuite;
using vitrel::standalone::multiThreadSuite;
using vitrel::standalone::interactSuite;

class StandaloneHost : public HostFixture {
 protected:
  OfxParamHandle param(const char* name) {
    OfxParamSetHandle set = fx().params().handle();
    OfxParamHandle handle = nullptr;
    EXPECT_EQ(parameterSuite()->paramGetHandle(set, name, &handle, nullptr), kOfxStatOK) << name;
    return handle;
  }
  double doubleAt(const char* name, double time) {
    double v = NAN;
    EXPECT_EQ(parameterSuite()->paramGetValueAtTime(param(name), time, &v), kOfxStatOK);
    return v;
  }
  int intAt(const char* name, double time) {
    int v = -99;
    EXPECT_EQ(parameterSuite()->paramGetValueAtTime(param(name), time, &v), kOfxStatOK);
    return v;
  }
};

// Keys at 10 (value a) and 20 (value b) on a parameter of each kind; reads
// at several times show the interpolation rule of the kind.
struct InterpolationCase {
  const char* param;
  double a, b;
  double time;
  double expected;
};

TEST_F(StandaloneHost, KeysInterpolateLinearlyRoundOrHoldByKind) {
  const InterpolationCase cases[] = {
      {"bend", 0.2, 1.2, 15, 0.7},      {"bend", 0.2, 1.2, 12.5, 0.45}, {"bend", 0.2, 1.2, 0, 0.2},
      {"bend", 0.2, 1.2, 99, 1.2},      {"cutSides", 3, 10, 15, 7},     {"cutSides", 3, 10, 13, 5},
      {"optic", 2, 9, 19.9, 2},         {"optic", 2, 9, 20, 9},         {"optic", 2, 9, 5, 2},
  };
  for (const InterpolationCase& c : cases) {
    SCOPED_TRACE(std::string(c.param) + " at " + std::to_string(c.time));
    OfxParamHandle p = param(c.param);
    ASSERT_EQ(parameterSuite()->paramDeleteAllKeys(p), kOfxStatOK);
    bool integer = std::strcmp(c.param, "bend") != 0;
    if (integer) {
      ASSERT_EQ(parameterSuite()->paramSetValueAtTime(p, 20.0, int(c.b)), kOfxStatOK);
      ASSERT_EQ(parameterSuite()->paramSetValueAtTime(p, 10.0, int(c.a)), kOfxStatOK);
      EXPECT_EQ(intAt(c.param, c.time), int(c.expected));
    } else {
      ASSERT_EQ(parameterSuite()->paramSetValueAtTime(p, 20.0, c.b), kOfxStatOK);
      ASSERT_EQ(parameterSuite()->paramSetValueAtTime(p, 10.0, c.a), kOfxStatOK);
      EXPECT_NEAR(doubleAt(c.param, c.time), c.expected, 1e-12);
    }
  }
}

TEST_F(StandaloneHost, KeyIndicesTimesAndDeletion) {
  OfxParamHandle p = param("size");
  const auto* ps = parameterSuite();
  for (double t : {30.0, 10.0, 20.0}) ASSERT_EQ(ps->paramSetValueAtTime(p, t, t / 10), kOfxStatOK);
  ASSERT_EQ(ps->paramSetValueAtTime(p, 20.0, 5.0), kOfxStatOK);  // replaces, adds no key
  unsigned count = 0;
  ASSERT_EQ(ps->paramGetNumKeys(p, &count), kOfxStatOK);
  EXPECT_EQ(count, 3u);
  double time = -1;
  ASSERT_EQ(ps->paramGetKeyTime(p, 1, &time), kOfxStatOK);
  EXPECT_EQ(time, 20.0);
  EXPECT_EQ(ps->paramGetKeyTime(p, 3, &time), kOfxStatErrBadIndex);

  struct { double time; int direction; OfxStatus status; int index; } lookups[] = {
      {20, 0, kOfxStatOK, 1}, {15, 0, kOfxStatFailed, -1}, {20, -1, kOfxStatOK, 0}, {20, 1, kOfxStatOK, 2},
      {10, -1, kOfxStatFailed, -1}, {30, 1, kOfxStatFailed, -1}, {25, -1, kOfxStatOK, 1}, {5, 1, kOfxStatOK, 0},
  };
  for (const auto& l : lookups) {
    int index = -1;
    EXPECT_EQ(ps->paramGetKeyIndex(p, l.time, l.direction, &index), l.status) << l.time << " " << l.direction;
    if (l.status == kOfxStatOK) {
      EXPECT_EQ(index, l.index) << l.time << " " << l.direction;
    }
  }

  EXPECT_EQ(ps->paramDeleteKey(p, 15.0), kOfxStatErrBadIndex);
  ASSERT_EQ(ps->paramDeleteKey(p, 20.0), kOfxStatOK);
  EXPECT_NEAR(doubleAt("size", 20), 2.0, 1e-12);  // now between 1 at 10 and 3 at 30
  EXPECT_EQ(fx().keyTimes("size"), (std::vector<double>{10, 30}));
}

TEST_F(StandaloneHost, WritesAreLoggedInOrderWithTheirBracket) {
  const auto* ps = parameterSuite();
  OfxParamSetHandle set = fx().params().handle();
  fx().setCurrentTime(7);
  ASSERT_EQ(ps->paramSetValue(param("mix"), 0.5), kOfxStatOK);
  ASSERT_EQ(ps->paramEditBegin(set, "Apply shot preset"), kOfxStatOK);
  ASSERT_EQ(ps->paramSetValueAtTime(param("bend"), 3.0, 1.5), kOfxStatOK);
  ASSERT_EQ(ps->paramSetValue(param("bend"), 0.25), kOfxStatOK);  // keyed now: a key at time 7
  ASSERT_EQ(ps->paramSetValue(param("glassCenter"), 0.1, 0.9), kOfxStatOK);
  ASSERT_EQ(ps->paramEditEnd(set), kOfxStatOK);
  EXPECT_EQ(ps->paramEditEnd(set), kOfxStatFailed);

  auto writes = fx().writes();
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(writes[0].name, "mix");
  EXPECT_EQ(writes[0].bracket, -1);
  EXPECT_FALSE(writes[0].keyed);
  EXPECT_EQ(writes[1].call, "paramSetValueAtTime");
  EXPECT_EQ(writes[1].time, 3.0);
  EXPECT_TRUE(writes[1].keyed);
  EXPECT_EQ(writes[2].time, 7.0);
  EXPECT_TRUE(writes[2].keyed);
  EXPECT_EQ(writes[3].values, (std::vector<double>{0.1, 0.9}));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(writes[i].bracket, 0);
  auto brackets = fx().brackets();
  ASSERT_EQ(brackets.size(), 1u);
  EXPECT_EQ(brackets[0].label, "Apply shot preset");
  EXPECT_TRUE(brackets[0].closed);
  EXPECT_EQ(fx().keyTimes("bend"), (std::vector<double>{3, 7}));
  EXPECT_EQ(fx().value("mix"), 0.5);
}

TEST_F(StandaloneHost, PropertyErrorsFollowTheStandardCodes) {
  const auto* pr = propertySuite();
  OfxPropertySetHandle props = fx().properties().handle();
  char* text = nullptr;
  double d = 0;
  int i = 0;
  EXPECT_EQ(pr->propGetString(props, "OfxNoSuchProperty", 0, &text), kOfxStatErrUnknown);
  EXPECT_EQ(pr->propSetInt(props, "OfxNoSuchProperty", 0, 1), kOfxStatErrUnknown);
  EXPECT_EQ(pr->propGetDouble(props, kOfxImageEffectPropContext, 0, &d), kOfxStatErrUnknown);  // a string
  EXPECT_EQ(pr->propGetString(props, kOfxImageEffectPropContext, 1, &text), kOfxStatErrBadIndex);
  EXPECT_EQ(pr->propGetString(props, kOfxImageEffectPropContext, -1, &text), kOfxStatErrBadIndex);
  EXPECT_EQ(pr->propGetInt(reinterpret_cast<OfxPropertySetHandle>(fx().handle()), kOfxPropIsInteractive, 0, &i),
            kOfxStatErrBadHandle);
  EXPECT_EQ(pr->propGetInt(nullptr, kOfxPropIsInteractive, 0, &i), kOfxStatErrBadHandle);

  PropertySet set;
  set.define("fixed", std::vector<double>{1, 2});
  set.define("grows", std::vector<std::string>{}, false);
  EXPECT_EQ(pr->propSetDouble(set.handle(), "fixed", 2, 3.0), kOfxStatErrBadIndex);
  EXPECT_EQ(pr->propSetString(set.handle(), "grows", 1, "b"), kOfxStatErrBadIndex);  // no gaps
  EXPECT_EQ(pr->propSetString(set.handle(), "grows", 0, "a"), kOfxStatOK);
  EXPECT_EQ(pr->propSetString(set.handle(), "grows", 1, "b"), kOfxStatOK);
  int dimension = 0;
  EXPECT_EQ(pr->propGetDimension(set.handle(), "grows", &dimension), kOfxStatOK);
  EXPECT_EQ(dimension, 2);
  EXPECT_EQ(pr->propSetDouble(set.handle(), "fixed", 1, 9.0), kOfxStatOK);
  EXPECT_EQ(pr->propReset(set.handle(), "fixed"), kOfxStatOK);
  EXPECT_EQ(set.numbers("fixed"), (std::vector<double>{1, 2}));
}

// A bottom-up layout with negative row bytes and padding: the data pointer
// addresses (x1, y1), each row sits rowBytes further on, and writes into the
// padding are caught.
TEST_F(StandaloneHost, NegativeRowBytesImagesAddressRowsBackwards) {
  RgbaImage picture = gradientPicture(5, 4, 10, 20);
  ImageLayout layout;
  layout.rowBytes = -(5 * 16 + 32);
  fx().setSource(picture, layout);
  OfxImageClipHandle clip = nullptr;
  ASSERT_EQ(imageEffectSuite()->clipGetHandle(fx().handle(), "Source", &clip, nullptr), kOfxStatOK);
  OfxPropertySetHandle image = nullptr;
  ASSERT_EQ(imageEffectSuite()->clipGetImage(clip, 0, nullptr, &image), kOfxStatOK);
  int rowBytes = 0, bounds[4] = {};
  void* data = nullptr;
  ASSERT_EQ(propertySuite()->propGetInt(image, kOfxImagePropRowBytes, 0, &rowBytes), kOfxStatOK);
  ASSERT_EQ(propertySuite()->propGetIntN(image, kOfxImagePropBounds, 4, bounds), kOfxStatOK);
  ASSERT_EQ(propertySuite()->propGetPointer(image, kOfxImagePropData, 0, &data), kOfxStatOK);
  EXPECT_EQ(rowBytes, -112);
  EXPECT_EQ(bounds[0], 10);
  EXPECT_EQ(bounds[3], 24);
  for (int y = 20; y < 24; ++y)
    for (int x = 10; x < 15; ++x) {
      const float* p = reinterpret_cast<const float*>(static_cast<const char*>(data) + (y - 20) * rowBytes) + (x - 10) * 4;
      ASSERT_EQ(std::memcmp(p, picture.at(x, y), 16), 0) << x << "," << y;
    }
  EXPECT_EQ(fx().imagesOutstanding(), 1);
  ASSERT_EQ(imageEffectSuite()->clipReleaseImage(image), kOfxStatOK);
  EXPECT_EQ(imageEffectSuite()->clipReleaseImage(image), kOfxStatErrBadHandle);

  ImageBuffer buffer(layout, picture.bounds);
  buffer.write(picture);
  EXPECT_EQ(maxDifference(buffer.read(), picture), 0.0f);
  EXPECT_TRUE(buffer.guardIntact());
  static_cast<char*>(buffer.data())[5 * 16] = 1;  // first padding byte of row y1
  EXPECT_FALSE(buffer.guardIntact());
}

// Conversion to and from the stored depths keeps what the depth can hold.
TEST(StandaloneImages, DepthsAndLayoutsRoundTrip) {
  RgbaImage picture(OfxRectI{0, 0, 2, 1}, 0.25f, 0.5f, 1.0f, 0.75f);
  picture.at(1, 0)[0] = 1.5f;  // beyond what integer depths hold
  struct { const char* depth; const char* components; float red, alpha; } cases[] = {
      {kOfxBitDepthFloat, kOfxImageComponentRGBA, 1.5f, 0.75f},
      {kOfxBitDepthHalf, kOfxImageComponentRGBA, 1.5f, 0.75f},
      {kOfxBitDepthShort, kOfxImageComponentRGBA, 1.0f, 49151 / 65535.0f},
      {kOfxBitDepthByte, kOfxImageComponentRGB, 1.0f, 1.0f},
      {kOfxBitDepthByte, kOfxImageComponentAlpha, 0.0f, 191 / 255.0f},
  };
  for (const auto& c : cases) {
    ImageLayout layout;
    layout.depth = c.depth;
    layout.components = c.components;
    ImageBuffer buffer(layout, picture.bounds);
    buffer.write(picture);
    RgbaImage back = buffer.read();
    EXPECT_EQ(back.at(1, 0)[0], c.red) << c.depth << " " << c.components;
    EXPECT_FLOAT_EQ(back.at(1, 0)[3], c.alpha) << c.depth << " " << c.components;
    EXPECT_EQ(buffer.rowBytes(), 2 * vitrel::standalone::bytesPerComponent(c.depth) *
                                     vitrel::standalone::componentCount(c.components));
  }
  EXPECT_EQ(vitrel::standalone::floatFromHalf(vitrel::standalone::halfFromFloat(65504.0f)), 65504.0f);
  EXPECT_TRUE(std::isinf(vitrel::standalone::floatFromHalf(vitrel::standalone::halfFromFloat(70000.0f))));
  EXPECT_EQ(vitrel::standalone::floatFromHalf(vitrel::standalone::halfFromFloat(5.96046448e-08f)), 5.96046448e-08f);
}

// The n-th use fails, earlier and (unless asked) later ones succeed.
TEST_F(StandaloneHost, FaultsFireAtTheNthUse) {
  host().faults().add(Fault{"propGetInt", kOfxStatErrMemory, 2, false});
  host().faults().add(Fault{"propGetDouble", kOfxStatErrValue, 2, true});
  OfxPropertySetHandle props = fx().properties().handle();
  int i = 0;
  double d = 0;
  OfxStatus ints[4], doubles[4];
  for (int k = 0; k < 4; ++k) {
    ints[k] = propertySuite()->propGetInt(props, kOfxPropIsInteractive, 0, &i);
    doubles[k] = propertySuite()->propGetDouble(props, kOfxImageEffectPropFrameRate, 0, &d);
  }
  EXPECT_EQ(std::vector<OfxStatus>(ints, ints + 4), (std::vector<OfxStatus>{0, kOfxStatErrMemory, 0, 0}));
  EXPECT_EQ(std::vector<OfxStatus>(doubles, doubles + 4), (std::vector<OfxStatus>{0, 11, 11, 11}));
}

// Through the real plug-in: a failure at the n-th definition ends the
// description after exactly n definitions; a removed required suite makes
// load fail; a removed multithread suite is not offered.
class FreshHost : public ::testing::Test {};

TEST_F(FreshHost, DescribeStopsAtTheFailingDefinition) {
  Host host;
  ASSERT_EQ(host.describe(), kOfxStatOK);
  int before = host.faults().count("paramDefine");
  host.faults().add(Fault{"paramDefine", kOfxStatErrMemory, 5});
  EXPECT_EQ(host.describeInContext(kOfxImageEffectContextFilter), kOfxStatErrMemory);
  EXPECT_EQ(host.faults().count("paramDefine") - before, 5);
  EXPECT_EQ(host.parameters().size(), 4u);
}

TEST_F(FreshHost, RemovedSuitesAreNotOffered) {
  Host host;
  host.faults().removeSuite(kOfxParameterSuite);
  ASSERT_EQ(host.open(), kOfxStatOK);
  OfxHost* ofx = host.ofxHost();
  EXPECT_EQ(ofx->fetchSuite(ofx->host, kOfxParameterSuite, 1), nullptr);
  EXPECT_NE(ofx->fetchSuite(ofx->host, kOfxPropertySuite, 1), nullptr);
  EXPECT_EQ(ofx->fetchSuite(ofx->host, kOfxPropertySuite, 2), nullptr);
  EXPECT_EQ(host.load(), kOfxStatErrMissingHostFeature);
}

TEST_F(FreshHost, MissingBundleReportsWhy) {
  Host host("/nonexistent/Missing.ofx.bundle");
  EXPECT_EQ(host.start(), kOfxStatFailed);
  EXPECT_NE(host.lastError().find("Missing.ofx"), std::string::npos);
  EXPECT_EQ(Host::binaryPath("/a/TaviskVitrel.ofx.bundle/"), "/a/TaviskVitrel.ofx.bundle/Contents/Linux-x86-64/TaviskVitrel.ofx");
}

// Every slice runs on its own spawned thread with its own index.
TEST_F(StandaloneHost, MultiThreadRunsEverySliceOnItsOwnThread) {
  struct Seen {
    std::mutex mutex;
    std::set<unsigned> indices;
    std::set<std::thread::id> threads;
    int spawned = 0;
  } seen;
  auto slice = [](unsigned index, unsigned count, void* arg) {
    auto* s = static_cast<Seen*>(arg);
    unsigned reported = 99;
    multiThreadSuite()->multiThreadIndex(&reported);
    std::lock_guard<std::mutex> lock(s->mutex);
    if (reported == index && count == 5) s->indices.insert(index);
    s->threads.insert(std::this_thread::get_id());
    s->spawned += multiThreadSuite()->multiThreadIsSpawnedThread();
  };
  ASSERT_EQ(multiThreadSuite()->multiThread(slice, 5, &seen), kOfxStatOK);
  EXPECT_EQ(seen.indices, (std::set<unsigned>{0, 1, 2, 3, 4}));
  EXPECT_EQ(seen.threads.size(), 5u);
  EXPECT_EQ(seen.spawned, 5);
  EXPECT_EQ(multiThreadSuite()->multiThreadIsSpawnedThread(), 0);

  host().setThreadCount(3);
  unsigned cpus = 0;
  ASSERT_EQ(multiThreadSuite()->multiThreadNumCPUs(&cpus), kOfxStatOK);
  EXPECT_EQ(cpus, 3u);
  host().faults().add(Fault{"multiThread", kOfxStatFailed});
  EXPECT_EQ(multiThreadSuite()->multiThread(slice, 2, &seen), kOfxStatFailed);
}

// Progress comes from the render's own threads: every abort check and every
// finished slice of its multiThread calls, each render on its own output.
TEST_F(StandaloneHost, RenderProgressCountsRowsAndSlices) {
  fx().setSource(gradientPicture(16, 8));
  std::mutex mutex;
  int maxRows = 0, lastSlices = 0, slicesTotal = 0, total = 0;
  RenderRequest request;
  request.threads = 4;
  request.progress = [&](const vitrel::standalone::RenderProgress& p) {
    std::lock_guard<std::mutex> lock(mutex);
    maxRows = std::max(maxRows, p.rowsStarted);
    lastSlices = std::max(lastSlices, p.slicesDone);
    slicesTotal = p.slicesTotal;
    total = p.rowsTotal;
  };
  RgbaImage out;
  ASSERT_EQ(fx().renderTo(request, out), kOfxStatOK);
  EXPECT_EQ(total, 8);
  EXPECT_GE(maxRows, 8);
  EXPECT_EQ(slicesTotal, 4);
  EXPECT_EQ(lastSlices, 4);
  EXPECT_EQ(maxDifference(out, fx().output()), 0.0f);
  EXPECT_EQ(out.width(), 16);
}

// The output image is reused between renders, but never shows an earlier
// render's pixels.
TEST_F(StandaloneHost, EveryRenderStartsFromTheFill) {
  fx().setSource(gradientPicture(8, 4));
  fx().setOutputFill(-3, -3, -3, -3);
  ASSERT_EQ(fx().render(), kOfxStatOK);
  ASSERT_NE(fx().output().at(3, 2)[0], -3.0f);
  RenderRequest outside;
  outside.window = OfxRectI{100, 100, 101, 101};
  ASSERT_EQ(fx().render(outside), kOfxStatOK);
  EXPECT_EQ(maxDifference(fx().output(), solidPicture(8, 4, -3, -3, -3, -3)), 0.0f);
  EXPECT_TRUE(fx().outputGuardIntact());
}

TEST_F(StandaloneHost, InteractRedrawsAreCountedAndForeignHandlesRefused) {
  int notAnInteract = 0;
  EXPECT_EQ(interactSuite()->interactRedraw(reinterpret_cast<OfxInteractHandle>(&notAnInteract)), kOfxStatErrBadHandle);
  auto* viewer = fx().openBareInteract();
  ASSERT_EQ(interactSuite()->interactRedraw(viewer->handle()), kOfxStatOK);
  ASSERT_EQ(interactSuite()->interactRedraw(viewer->handle()), kOfxStatOK);
  OfxPropertySetHandle props = nullptr;
  ASSERT_EQ(interactSuite()->interactGetPropertySet(viewer->handle(), &props), kOfxStatOK);
  void* effect = nullptr;
  ASSERT_EQ(propertySuite()->propGetPointer(props, kOfxPropEffectInstance, 0, &effect), kOfxStatOK);
  EXPECT_EQ(effect, static_cast<void*>(fx().handle()));
  EXPECT_EQ(viewer->redrawRequests(), 2);
  EXPECT_EQ(fx().redrawRequests(), 2);
  EXPECT_EQ(host().faults().count("interactRedraw"), 3);
  OfxInteractHandle gone = viewer->handle();
  ASSERT_EQ(fx().closeOverlay(viewer), kOfxStatOK);
  EXPECT_EQ(interactSuite()->interactRedraw(gone), kOfxStatErrBadHandle);
}

// A stand-in overlay entry: records what a viewer sends it.
struct OverlayCall {
  std::string action;
  bool isDescriptor = false;
  std::vector<double> pen;
  int key = 0;
  void* effect = nullptr;
};
std::vector<OverlayCall> overlayCalls;

OfxStatus recordingOverlay(const char* action, const void* handle, OfxPropertySetHandle inArgs, OfxPropertySetHandle) {
  OverlayCall call;
  call.action = action;
  OfxPropertySetHandle own = nullptr;
  interactSuite()->interactGetPropertySet(static_cast<OfxInteractHandle>(const_cast<void*>(handle)), &own);
  call.isDescriptor = !PropertySet::from(own)->has(kOfxPropEffectInstance);
  if (PropertySet* in = PropertySet::from(inArgs)) {
    call.pen = in->numbers(kOfxInteractPropPenPosition);
    call.key = in->integer(kOfxPropKeySym);
    call.effect = in->pointer(kOfxPropEffectInstance);
  }
  overlayCalls.push_back(call);
  if (call.action == kOfxInteractActionPenDown)
    interactSuite()->interactRedraw(static_cast<OfxInteractHandle>(const_cast<void*>(handle)));
  return kOfxStatOK;
}

// Opening a viewer describes the overlay once, then creates an instance;
// each action carries the effect and its own arguments; closing destroys it.
TEST_F(StandaloneHost, OverlaysAreDescribedOnceAndDrivenPerViewer) {
  overlayCalls.clear();
  fx().properties().setPointer(kOfxImageEffectPluginPropOverlayInteractV1, 0,
                               reinterpret_cast<void*>(&recordingOverlay));
  OfxStatus status = kOfxStatFailed;
  auto* a = fx().openOverlay(&status);
  ASSERT_EQ(status, kOfxStatOK);
  auto* b = fx().openOverlay(&status);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->penDown(0.25, 0.75), kOfxStatOK);
  ASSERT_EQ(b->keyDown(kOfxKey_Left), kOfxStatOK);
  ASSERT_EQ(fx().closeOverlay(a), kOfxStatOK);

  std::vector<std::string> actions;
  for (const OverlayCall& c : overlayCalls) actions.push_back(c.action);
  EXPECT_EQ(actions, (std::vector<std::string>{kOfxActionDescribe, kOfxActionCreateInstance, kOfxActionCreateInstance,
                                               kOfxInteractActionPenDown, kOfxInteractActionKeyDown,
                                               kOfxActionDestroyInstance}));
  EXPECT_TRUE(overlayCalls[0].isDescriptor);
  EXPECT_FALSE(overlayCalls[1].isDescriptor);
  EXPECT_EQ(overlayCalls[3].pen, (std::vector<double>{0.25, 0.75}));
  EXPECT_EQ(overlayCalls[3].effect, static_cast<void*>(fx().handle()));
  EXPECT_EQ(overlayCalls[4].key, kOfxKey_Left);
  EXPECT_EQ(fx().redrawRequests(), 1);
  EXPECT_EQ(b->redrawRequests(), 0);
}

}  // namespace
}  // namespace vitrel_test
