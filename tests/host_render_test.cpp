// The render action through the standalone host: every refusal with its
// status and nothing left fetched, windows clipped to the output, abort,
// row threading and its fall-back, bottom-up rows and concurrent renders.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/HostFixture.h"

namespace {

using vitrel::standalone::EffectInstance;
using vitrel::standalone::Fault;
using vitrel::standalone::Host;
using vitrel::standalone::PropertySet;
using vitrel_test::HostFixture;
using vitrel_test::ImageLayout;
using vitrel_test::RenderRequest;
using vitrel_test::RgbaImage;
using vitrel_test::gradientPicture;

constexpr int kWidth = 16;
constexpr int kHeight = 12;
constexpr float kFill = -7.0f;  // what the host leaves in output pixels nobody wrote

bool untouched(const RgbaImage& out, int x, int y) {
  const float* p = out.at(x, y);
  return p[0] == kFill && p[1] == kFill && p[2] == kFill && p[3] == kFill;
}

// Pixels inside `window` written, every other one untouched.
::testing::AssertionResult writtenExactly(const RgbaImage& out, OfxRectI window) {
  for (int y = out.bounds.y1; y < out.bounds.y2; ++y)
    for (int x = out.bounds.x1; x < out.bounds.x2; ++x) {
      const bool inside = x >= window.x1 && x < window.x2 && y >= window.y1 && y < window.y2;
      if (inside == untouched(out, x, y))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << (inside ? " not written" : " written");
    }
  return ::testing::AssertionSuccess();
}

class RenderTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    fx().setSource(gradientPicture(kWidth, kHeight));
    fx().setOutputFill(kFill, kFill, kFill, kFill);
  }
  const OfxRectI whole{0, 0, kWidth, kHeight};
};

TEST_F(RenderTest, RendersTheWholeWindowAndReleasesBothImages) {
  ASSERT_EQ(fx().render(), kOfxStatOK);
  EXPECT_TRUE(writtenExactly(fx().output(), whole));
  EXPECT_EQ(fx().imagesFetched(), 2);
  EXPECT_EQ(fx().imagesReleased(), 2);
  EXPECT_TRUE(fx().outputGuardIntact());
}

// One way the host or the settings make a render impossible.
struct Refusal {
  const char* name;
  OfxStatus status;
  std::function<void(EffectInstance&, Host&, RenderRequest&)> arrange;
};

void PrintTo(const Refusal& refusal, std::ostream* os) { *os << refusal.name; }

ImageLayout layoutWith(std::function<void(ImageLayout&)> change) {
  ImageLayout layout;
  change(layout);
  return layout;
}

void setSourceLayout(EffectInstance& fx, std::function<void(ImageLayout&)> change) {
  fx.setSource(gradientPicture(kWidth, kHeight), layoutWith(change));
}

void failCall(Host& host, const char* call, int nth, OfxStatus status = kOfxStatErrBadHandle) {
  Fault fault;
  fault.call = call;
  fault.nth = nth;
  fault.status = status;
  host.faults().add(fault);
}

const Refusal kRefusals[] = {
    {"ByteSource", kOfxStatErrImageFormat,
     [](EffectInstance& fx, Host&, RenderRequest&) { setSourceLayout(fx, [](ImageLayout& l) { l.depth = kOfxBitDepthByte; }); }},
    {"ShortSource", kOfxStatErrImageFormat,
     [](EffectInstance& fx, Host&, RenderRequest&) { setSourceLayout(fx, [](ImageLayout& l) { l.depth = kOfxBitDepthShort; }); }},
    {"HalfOutput", kOfxStatErrImageFormat,
     [](EffectInstance& fx, Host&, RenderRequest&) {
       fx.setOutputLayout(layoutWith([](ImageLayout& l) { l.depth = kOfxBitDepthHalf; }));
     }},
    {"RgbSource", kOfxStatErrImageFormat,
     [](EffectInstance& fx, Host&, RenderRequest&) {
       setSourceLayout(fx, [](ImageLayout& l) { l.components = kOfxImageComponentRGB; });
     }},
    {"RowBytesNotWholePixels", kOfxStatErrImageFormat,
     [](EffectInstance& fx, Host&, RenderRequest&) { setSourceLayout(fx, [](ImageLayout& l) { l.rowBytes = kWidth * 16 + 8; }); }},
    {"RowBytesShorterThanARow", kOfxStatErrImageFormat,
     [](EffectInstance& fx, Host&, RenderRequest&) { setSourceLayout(fx, [](ImageLayout& l) { l.rowBytes = -(kWidth - 1) * 16; }); }},
    {"NullSourceData", kOfxStatFailed,
     [](EffectInstance& fx, Host&, RenderRequest&) { setSourceLayout(fx, [](ImageLayout& l) { l.nullData = true; }); }},
    {"NullOutputData", kOfxStatFailed,
     [](EffectInstance& fx, Host&, RenderRequest&) {
       fx.setOutputLayout(layoutWith([](ImageLayout& l) { l.nullData = true; }));
     }},
    {"ZeroRenderScale", kOfxStatErrValue, [](EffectInstance&, Host&, RenderRequest& r) { r.scaleX = 0; }},
    {"NegativeRenderScale", kOfxStatErrValue, [](EffectInstance&, Host&, RenderRequest& r) { r.scaleY = -1; }},
    {"NaNRenderScale", kOfxStatErrValue,
     [](EffectInstance&, Host&, RenderRequest& r) { r.scaleX = std::numeric_limits<double>::quiet_NaN(); }},
    {"ZeroPixelAspect", kOfxStatErrValue,
     [](EffectInstance& fx, Host&, RenderRequest&) {
       setSourceLayout(fx, [](ImageLayout& l) { l.pixelAspect = 0; });
       fx.setSourceRegion({0, 0, kWidth, kHeight});
     }},
    {"FrameCornerNotFinite", kOfxStatErrValue,
     [](EffectInstance& fx, Host&, RenderRequest&) {
       fx.setSourceRegion({0, 0, std::numeric_limits<double>::infinity(), kHeight});
     }},
    {"FrameCornerBeyondRange", kOfxStatErrValue,
     [](EffectInstance& fx, Host&, RenderRequest&) { fx.setSourceRegion({-2e8, 0, kWidth, kHeight}); }},
    {"SourceTwoPixelsShortOfFrame", kOfxStatFailed,
     [](EffectInstance& fx, Host&, RenderRequest&) { fx.setSourceRegion({0, 0, kWidth + 1.5, kHeight}); }},
    // Far from the frame, at the ends of the int range: refused without overflow.
    {"SourceAtTheLowestIndex", kOfxStatFailed,
     [](EffectInstance& fx, Host&, RenderRequest&) {
       fx.setSource(gradientPicture(kWidth, kHeight, INT_MIN, 0));
       fx.setOutputLayout(layoutWith([](ImageLayout& l) { l.bounds = {0, 0, kWidth, kHeight}; }));
       fx.setSourceRegion({0, 0, kWidth, kHeight});
     }},
    {"SourceAtTheHighestIndex", kOfxStatFailed,
     [](EffectInstance& fx, Host&, RenderRequest&) {
       fx.setSource(gradientPicture(kWidth, kHeight, 0, INT_MAX - kHeight));
       fx.setOutputLayout(layoutWith([](ImageLayout& l) { l.bounds = {0, 0, kWidth, kHeight}; }));
       fx.setSourceRegion({0, 0, kWidth, kHeight});
     }},
    {"EmptySourceRegion", kOfxStatErrValue,
     [](EffectInstance& fx, Host&, RenderRequest&) { fx.setSourceRegion({0, 0, kWidth, 0}); }},
    {"NonFiniteGlassPosition", kOfxStatErrValue,
     [](EffectInstance& fx, Host&, RenderRequest&) {
       fx.setValue("glassCenter", std::vector<double>{std::numeric_limits<double>::quiet_NaN(), 0.5});
     }},
    {"SourceFetchFails", kOfxStatErrBadHandle,
     [](EffectInstance&, Host& h, RenderRequest&) { failCall(h, "clipGetImage", 1); }},
    {"OutputFetchFails", kOfxStatErrBadHandle,
     [](EffectInstance&, Host& h, RenderRequest&) { failCall(h, "clipGetImage", 2); }},
    {"BoundsReadFails", kOfxStatErrBadIndex,
     [](EffectInstance&, Host& h, RenderRequest&) { failCall(h, "propGetIntN", 2, kOfxStatErrBadIndex); }},
    {"RegionReadFails", kOfxStatErrBadHandle,
     [](EffectInstance&, Host& h, RenderRequest&) { failCall(h, "clipGetRegionOfDefinition", 1); }},
    {"RenderWindowMissing", kOfxStatErrUnknown,
     [](EffectInstance&, Host&, RenderRequest& r) {
       r.adjustArgs = [](PropertySet& args) { args.remove(kOfxImageEffectPropRenderWindow); };
     }},
    {"ParameterReadFails", kOfxStatErrBadHandle,
     [](EffectInstance&, Host& h, RenderRequest&) { failCall(h, "paramGetValueAtTime", 7); }},
    {"MetalQueueMissing", kOfxStatErrUnknown,
     [](EffectInstance&, Host&, RenderRequest& r) {
       r.adjustArgs = [](PropertySet& args) {
         args.define(kOfxImageEffectPropMetalEnabled, std::vector<int>{1});
         args.remove(kOfxImageEffectPropMetalCommandQueue);
       };
     }},
    {"MetalRequested", kOfxStatFailed,
     [](EffectInstance&, Host&, RenderRequest& r) {
       r.adjustArgs = [](PropertySet& args) {
         static int queue;
         args.define(kOfxImageEffectPropMetalEnabled, std::vector<int>{1});
         args.define(kOfxImageEffectPropMetalCommandQueue, std::vector<void*>{&queue});
       };
     }},
};

class RenderRefusal : public RenderTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RenderRefusal, ReturnsItsStatusWritesNothingAndReleasesEveryImage) {
  RenderRequest request;
  GetParam().arrange(fx(), host(), request);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(fx().render(request), GetParam().status);
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fx().imagesOutstanding(), 0);
  EXPECT_EQ(fx().imagesFetched(), fx().imagesReleased());
  const RgbaImage out = fx().output();
  if (!out.pixels.empty()) {
    EXPECT_TRUE(writtenExactly(out, {0, 0, 0, 0}));
  }
  if (std::string(GetParam().name) == "MetalRequested") {
    EXPECT_EQ(logged, "Vitrel: Metal unavailable\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RenderRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(RenderTest, FrameEdgeOnePixelBeyondTheSourceIsSnapped) {
  for (OfxRectD region : {OfxRectD{0, 0, kWidth + 0.5, kHeight}, OfxRectD{-0.5, -0.25, kWidth, kHeight + 0.75}}) {
    fx().setSourceRegion(region);
    EXPECT_EQ(fx().render(), kOfxStatOK);
    EXPECT_TRUE(writtenExactly(fx().output(), whole));
  }
}

// The frame is the source region, not the image the host made around it:
// pixels beyond the region are never read, whatever they hold.
TEST_F(RenderTest, SourcePixelsOutsideTheRegionAreNeverRead) {
  fx().setSourceRegion({0, 0, kWidth, kHeight});
  fx().setOutputLayout(layoutWith([&](ImageLayout& l) { l.bounds = whole; }));
  ASSERT_EQ(fx().render(), kOfxStatOK);
  const RgbaImage tight = fx().output();

  const RgbaImage picture = gradientPicture(kWidth, kHeight);
  RgbaImage padded(OfxRectI{-3, -2, kWidth + 5, kHeight + 4}, 900, -400, 70, 5);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 4; ++c) padded.at(x, y)[c] = picture.at(x, y)[c];
  fx().setSource(padded);
  ASSERT_EQ(fx().render(), kOfxStatOK);
  EXPECT_EQ(vitrel_test::maxDifference(fx().output(), tight), 0.0f);
}

// A HUD that cannot be read costs the viewer its update, never the frame.
TEST_F(RenderTest, FailedHudReadStillRendersTheFrame) {
  const int before = host().faults().count("paramGetValueAtTime");
  ASSERT_EQ(fx().render(), kOfxStatOK);
  const int reads = host().faults().count("paramGetValueAtTime") - before;
  const RgbaImage expected = fx().output();
  // The last parameter read of a render is the HUD's.
  failCall(host(), "paramGetValueAtTime", reads);
  EXPECT_EQ(fx().render(), kOfxStatOK);
  EXPECT_EQ(host().faults().count("paramGetValueAtTime") - before, 2 * reads);
  EXPECT_EQ(vitrel_test::maxDifference(fx().output(), expected), 0.0f);
  EXPECT_EQ(fx().imagesOutstanding(), 0);
}

TEST_F(RenderTest, AbortBeforeTheRowsLeavesTheOutputAlone) {
  RenderRequest request;
  request.abortAfter = 0;
  EXPECT_EQ(fx().render(request), kOfxStatOK);
  EXPECT_TRUE(writtenExactly(fx().output(), {0, 0, 0, 0}));
  EXPECT_EQ(fx().imagesOutstanding(), 0);
}

TEST_F(RenderTest, AbortDuringTheRowsKeepsTheRowsDone) {
  RenderRequest request;
  request.threads = 1;
  request.abortAfter = 1 + 3;  // the check before the rows, then three rows
  EXPECT_EQ(fx().render(request), kOfxStatOK);
  EXPECT_TRUE(writtenExactly(fx().output(), {0, 0, kWidth, 3}));
  EXPECT_EQ(fx().imagesOutstanding(), 0);
}

TEST_F(RenderTest, WindowIsClippedToTheOutput) {
  struct Case {
    OfxRectI window;
    OfxRectI written;
  } cases[] = {
      {{100, 100, 120, 130}, {0, 0, 0, 0}},          // wholly outside: nothing
      {{-5, 4, 8, 40}, {0, 4, 8, kHeight}},          // partly outside
      {{3, -9, 99, 2}, {3, 0, kWidth, 2}},
      {{5, 5, 5, 9}, {0, 0, 0, 0}},                  // empty
  };
  for (const Case& c : cases) {
    RenderRequest request;
    request.window = c.window;
    EXPECT_EQ(fx().render(request), kOfxStatOK);
    EXPECT_TRUE(writtenExactly(fx().output(), c.written)) << c.window.x1 << "," << c.window.y1;
    EXPECT_TRUE(fx().outputGuardIntact());
    EXPECT_EQ(fx().imagesOutstanding(), 0);
  }
}

TEST_F(RenderTest, RowsAreSpreadOverThreadsExceptForOneRow) {
  RenderRequest request;
  request.threads = 8;
  int before = host().faults().count("multiThread");
  ASSERT_EQ(fx().render(request), kOfxStatOK);
  EXPECT_EQ(host().faults().count("multiThread") - before, 1);
  const RgbaImage threaded = fx().output();

  request.threads = 1;
  ASSERT_EQ(fx().render(request), kOfxStatOK);
  EXPECT_EQ(vitrel_test::maxDifference(fx().output(), threaded), 0.0f);

  request.threads = 8;
  request.window = OfxRectI{0, 5, kWidth, 6};
  before = host().faults().count("multiThread");
  ASSERT_EQ(fx().render(request), kOfxStatOK);
  EXPECT_EQ(host().faults().count("multiThread") - before, 0);
  EXPECT_TRUE(writtenExactly(fx().output(), *request.window));
}

TEST_F(RenderTest, FailedMultiThreadStillRendersTheWholeFrame) {
  RenderRequest request;
  request.threads = 4;
  ASSERT_EQ(fx().render(request), kOfxStatOK);
  const RgbaImage expected = fx().output();
  failCall(host(), "multiThread", 1, kOfxStatFailed);
  ASSERT_EQ(fx().render(request), kOfxStatOK);
  EXPECT_EQ(vitrel_test::maxDifference(fx().output(), expected), 0.0f);
}

TEST_F(RenderTest, BottomUpRowsRenderTheSamePicture) {
  ASSERT_EQ(fx().render(), kOfxStatOK);
  const RgbaImage packed = fx().output();
  setSourceLayout(fx(), [](ImageLayout& l) { l.rowBytes = -kWidth * 16; });
  fx().setOutputLayout(layoutWith([](ImageLayout& l) { l.rowBytes = -(kWidth + 3) * 16; }));
  RenderRequest request;
  request.window = OfxRectI{-4, 2, 11, 99};
  ASSERT_EQ(fx().render(request), kOfxStatOK);
  const RgbaImage out = fx().output();
  EXPECT_TRUE(writtenExactly(out, {0, 2, 11, kHeight}));
  for (int y = 2; y < kHeight; ++y)
    for (int x = 0; x < 11; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(out.at(x, y)[c], packed.at(x, y)[c]) << x << "," << y;
  EXPECT_TRUE(fx().outputGuardIntact());
}

TEST_F(RenderTest, ConcurrentRendersOfOneInstanceMatchOneAlone) {
  fx().setValue("drift", 0.6);  // reads the frame rate and speed as well
  RenderRequest request;
  request.time = 3;
  request.threads = 2;
  RgbaImage alone;
  ASSERT_EQ(fx().renderTo(request, alone), kOfxStatOK);

  constexpr int kRenders = 4;
  std::vector<RgbaImage> outputs(kRenders);
  std::vector<OfxStatus> statuses(kRenders, kOfxStatFailed);
  std::vector<std::thread> renders;
  for (int i = 0; i < kRenders; ++i)
    renders.emplace_back([&, i] { statuses[i] = fx().renderTo(request, outputs[i]); });
  for (std::thread& t : renders) t.join();
  for (int i = 0; i < kRenders; ++i) {
    EXPECT_EQ(statuses[i], kOfxStatOK);
    EXPECT_EQ(vitrel_test::maxDifference(outputs[i], alone), 0.0f) << i;
  }
  EXPECT_EQ(fx().imagesOutstanding(), 0);
}

}  // namespace
