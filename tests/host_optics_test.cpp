// Parameters to Optics: positions in pixels, scale, angles, the hand-held
// movement, the frame-rate fallback and the gesture draft. Most cases call
// the mapping directly; the read path is checked through the standalone host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "host/Instance.h"
#include "host/OpticsFromParams.h"
#include "host/Status.h"
#include "host/Suites.h"
#include "overlay/HudCache.h"
#include "support/HostFixture.h"

namespace {

using vitrel::Optics;
using namespace vitrel::host;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

RenderFrame frameOf(OfxRectD region, double scale = 1, double aspect = 1, double time = 0) {
  RenderFrame f;
  f.time = time;
  f.scaleX = f.scaleY = scale;
  f.pixelAspect = aspect;
  f.region = region;
  return f;
}

Optics mapped(const ParamValues& v, const RenderFrame& f) {
  Optics o{};
  opticsFromParams(v, f, o);
  return o;
}

OfxStatus statusOf(const ParamValues& v, const RenderFrame& f) {
  try {
    mapped(v, f);
  } catch (const Status& s) {
    return s.code;
  }
  return kOfxStatOK;
}

float angleOf(vitrel::float2 cosSin) { return std::atan2(cosSin.y, cosSin.x); }

TEST(KnobRule, NonFiniteReadsAsDefaultAndRangeClamps) {
  struct Case {
    int knob;
    double value;
    float expected;
  } cases[] = {
      {kSize, kNaN, 1.0f},          {kSize, 5, 3.0f},           {kSize, 0, 0.12f},
      {kSize, kInf, 1.0f},          {kSize, -kInf, 1.0f},       {kRotation, -400, -360.0f},
      {kAnalyzer, kNaN, 45.0f},     {kGlassX, 2.5, 2.0f},       {kBend, 0.3, 0.3f},
  };
  for (const Case& c : cases) EXPECT_EQ(knobValue(c.knob, c.value), c.expected) << knobs[c.knob].name << " " << c.value;
}

TEST(OpticsPositions, DefaultCentreIsThePixelCentreOfTheRegion) {
  for (OfxRectD r : {OfxRectD{0, 0, 64, 32}, OfxRectD{10, 20, 51, 40}, OfxRectD{-7, 3, 9, 100}}) {
    const Optics o = mapped(defaultParamValues(), frameOf(r));
    EXPECT_EQ(o.glassCenter.x, static_cast<float>((r.x1 + r.x2) / 2 - 0.5));
    EXPECT_EQ(o.glassCenter.y, static_cast<float>((r.y1 + r.y2) / 2 - 0.5));
    EXPECT_EQ(o.keepCenter.x, o.glassCenter.x);
    EXPECT_EQ(o.keepCenter.y, o.glassCenter.y);
  }
}

TEST(OpticsPositions, KnobsShiftByFrameWidthsAndExplicitCentresAreAbsolute) {
  const OfxRectD r{0, 0, 64, 32};
  struct Case {
    OfxPointD center;
    float knobX, knobY;
    float x, y;
  } cases[] = {
      {{0.5, 0.5}, 1.0f, 0.5f, 31.5f + 32, 15.5f},       // half a frame width right
      {{0.5, 0.5}, 2.0f, 0.5f, 31.5f + 96, 15.5f},       // one and a half widths
      {{0.5, 0.5}, 0.5f, 0.0f, 31.5f, 15.5f - 16},       // half a height down
      {{0.5, 0.6}, 0.5f, 0.5f, 0.0f, 0.1f},              // not the default: a canonical point
      {{20, 10}, 0.75f, 0.5f, 20 + 16 - 0.5f, 9.5f},
  };
  for (const Case& c : cases) {
    ParamValues v = defaultParamValues();
    v.glassCenter = c.center;
    v.knob[kGlassX] = c.knobX;
    v.knob[kGlassY] = c.knobY;
    const Optics o = mapped(v, frameOf(r));
    EXPECT_NEAR(o.glassCenter.x, c.x, 1e-5);
    EXPECT_NEAR(o.glassCenter.y, c.y, 1e-5);
    EXPECT_EQ(o.keepCenter.x, 31.5f);  // the subject does not follow the glass
  }
}

TEST(OpticsPositions, RenderScaleAndPixelAspectKeepTheGlassOnTheSameFramePart) {
  const OfxRectD r{0, 0, 200, 100};
  const Optics full = mapped(defaultParamValues(), frameOf(r, 1));
  const Optics half = mapped(defaultParamValues(), frameOf(r, 0.5));
  EXPECT_FLOAT_EQ(full.pixelScale.x, 1.0f / 100);
  EXPECT_FLOAT_EQ(full.pixelScale.y, 1.0f / 100);
  EXPECT_EQ(half.pixelScale.x, 2 * full.pixelScale.x);
  EXPECT_EQ(half.pixelScale.y, 2 * full.pixelScale.y);
  EXPECT_EQ(half.glassCenter.x, 49.5f);  // 100 * 0.5 - 0.5
  EXPECT_EQ(half.glassCenter.y, 24.5f);

  const Optics wide = mapped(defaultParamValues(), frameOf(r, 1, 2));
  EXPECT_FLOAT_EQ(wide.pixelScale.x, 2.0f / 100);
  EXPECT_FLOAT_EQ(wide.pixelScale.y, 1.0f / 100);
  EXPECT_EQ(wide.glassCenter.x, 49.5f);  // 100 / 2 - 0.5
}

TEST(OpticsPositions, NonFinitePositionIsAValueError) {
  const RenderFrame f = frameOf({0, 0, 64, 32});
  for (OfxPointD bad : {OfxPointD{kNaN, 0.5}, OfxPointD{0.5, kInf}, OfxPointD{1e300, 1}}) {
    ParamValues glass = defaultParamValues();
    glass.glassCenter = bad;
    EXPECT_EQ(statusOf(glass, f), kOfxStatErrValue);
    ParamValues keep = defaultParamValues();
    keep.keepCenter = bad;
    EXPECT_EQ(statusOf(keep, f), kOfxStatErrValue);
  }
  EXPECT_EQ(statusOf(defaultParamValues(), frameOf({0, 0, 64, 0})), kOfxStatErrValue);  // no short side
}

TEST(OpticsAngles, StoredAsRadiansOrCosineAndSine) {
  ParamValues v = defaultParamValues();
  v.knob[kPitch] = 24;
  v.knob[kTilt] = -10;
  const Optics o = mapped(v, frameOf({0, 0, 64, 32}));
  EXPECT_EQ(o.pitchAngle, 24.0f * 0.017453292f);
  EXPECT_NEAR(o.pitchAngle, 0.418879, 1e-6);
  EXPECT_EQ(o.rotation.x, std::cos(12.0f * 0.017453292f));
  EXPECT_EQ(o.rotation.y, std::sin(12.0f * 0.017453292f));
  EXPECT_EQ(o.tilt.x, std::cos(-10.0f * 0.017453292f));
  EXPECT_EQ(o.tilt.y, std::sin(-10.0f * 0.017453292f));
}

TEST(OpticsMovement, DriftAtTimeZeroAlreadyMovesAndRepeatsExactly) {
  const OfxRectD r{0, 0, 200, 100};
  const Optics still = mapped(defaultParamValues(), frameOf(r));
  ParamValues v = defaultParamValues();
  v.knob[kDrift] = 1;
  const Optics moved = mapped(v, frameOf(r));
  // Shorter-side units become pixels through pixelScale (100 pixels here).
  EXPECT_NEAR(moved.glassCenter.x - still.glassCenter.x, 0.021 * std::sin(0.76) * 100, 1e-4);
  EXPECT_NEAR(moved.glassCenter.x - still.glassCenter.x, 1.447, 1e-3);
  EXPECT_NEAR(moved.glassCenter.y - still.glassCenter.y, 1.780, 1e-3);
  EXPECT_NEAR(angleOf(moved.tilt) - angleOf(still.tilt), 0.01192, 1e-5);
  EXPECT_NEAR(angleOf(moved.rotation) - angleOf(still.rotation), 0.07583, 1e-5);
  EXPECT_EQ(moved.keepCenter.x, still.keepCenter.x);

  const Optics again = mapped(v, frameOf(r));
  EXPECT_EQ(std::memcmp(&moved, &again, sizeof(Optics)), 0);
}

TEST(OpticsMovement, NoDriftIsExactlyStillAtAnyTime) {
  const OfxRectD r{0, 0, 64, 32};
  ParamValues v = defaultParamValues();
  v.knob[kSpeed] = 4;
  v.frameRate = kNaN;
  const Optics atZero = mapped(v, frameOf(r, 1, 1, 0));
  const Optics later = mapped(v, frameOf(r, 1, 1, 137));
  EXPECT_EQ(std::memcmp(&atZero, &later, sizeof(Optics)), 0);
  EXPECT_EQ(atZero.glassCenter.x, 31.5f);
}

TEST(OpticsMovement, UnusableFrameRateMovesAsTwentyFour) {
  const OfxRectD r{0, 0, 64, 32};
  ParamValues v = defaultParamValues();
  v.knob[kDrift] = 1;
  v.frameRate = 24;
  const Optics at24 = mapped(v, frameOf(r, 1, 1, 30));
  for (double fps : {0.0, -25.0, kNaN, kInf}) {
    v.frameRate = fps;
    const Optics o = mapped(v, frameOf(r, 1, 1, 30));
    EXPECT_EQ(std::memcmp(&o, &at24, sizeof(Optics)), 0) << fps;
  }
  v.frameRate = 48;
  EXPECT_NE(mapped(v, frameOf(r, 1, 1, 30)).glassCenter.x, at24.glassCenter.x);
  EXPECT_EQ(usableFrameRate(30), 30);
}

TEST(OpticsQuality, DraftOnlyWhileAGestureIsRecent) {
  const double now = 1000;
  EXPECT_FALSE(gestureDraft(0, now));  // no gesture
  EXPECT_TRUE(gestureDraft(now - 1.0, now));
  EXPECT_FALSE(gestureDraft(now - 1.5, now));
  EXPECT_FALSE(gestureDraft(now - 3.0, now));

  ParamValues v = defaultParamValues();
  v.quality = 2;
  EXPECT_EQ(mapped(v, frameOf({0, 0, 8, 8})).quality, 2);
  v.gestureDraft = true;
  EXPECT_EQ(mapped(v, frameOf({0, 0, 8, 8})).quality, 0);
}

TEST(OpticsFields, ChoicesAndFlagsPassUnchanged) {
  ParamValues v = defaultParamValues();
  v.optic = 12;
  v.cutSides = 42;  // the host enforces the range; the renderer copes
  v.seamDetail = 1;
  v.boundary = 2;
  v.stock = 9;
  v.knob[kStretchX] = 0.25f;
  v.knob[kThickness] = 0.5f;
  RenderFrame f = frameOf({0, 0, 8, 8});
  f.outputUnpremultiplied = true;
  const Optics o = mapped(v, f);
  EXPECT_EQ(o.optic, 12);
  EXPECT_EQ(o.cutSides, 42);
  EXPECT_EQ(o.seamHigh, 1);
  EXPECT_EQ(o.boundary, 2);
  EXPECT_EQ(o.stock, 9);
  EXPECT_EQ(o.stretch.x, 0.25f);
  EXPECT_EQ(o.stretch.y, 1.0f);
  EXPECT_EQ(o.thickness, 0.5f);
  EXPECT_EQ(o.bend, 0.84f);
  EXPECT_EQ(o.analyzer, 45.0f);
  EXPECT_EQ(o.sourceUnpremultiplied, 0);
  EXPECT_EQ(o.outputUnpremultiplied, 1);
  EXPECT_EQ(o.pupilCount, 0);  // derived fields are left to the preparation
  v.seamDetail = 2;
  EXPECT_EQ(mapped(v, f).seamHigh, 0);
}

// The read path against the real host: this executable's copy of the host
// glue is attached to the same host the bundle uses, and reads the
// bundle's instance.
class ReadParams : public vitrel_test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    vitrel::host::host = host().ofxHost();
    ASSERT_EQ(vitrel::host::load(), kOfxStatOK);
    instance_ = static_cast<Instance*>(fx().properties().pointer(kOfxPropInstanceData));
    ASSERT_NE(instance_, nullptr);
  }
  ParamValues read(double t = 0) { return readParams(*instance_, fx().handle(), t); }
  OfxStatus readStatus() {
    try {
      read();
    } catch (const Status& s) {
      return s.code;
    }
    return kOfxStatOK;
  }
  Instance* instance_ = nullptr;
};

TEST_F(ReadParams, KnobValuesFollowTheRuleAndChoicesAreRaw) {
  fx().setValue("size", 5);
  fx().setValue("bend", kNaN);
  fx().setValue("optic", 3);
  fx().setValue("quality", 2);
  const ParamValues v = read();
  EXPECT_EQ(v.knob[kSize], 3.0f);
  EXPECT_EQ(v.knob[kBend], 0.84f);
  EXPECT_EQ(v.optic, 3);
  EXPECT_EQ(v.quality, 2);
  EXPECT_FALSE(v.gestureDraft);

  instance_->lastGesture.store(vitrel::hud::seconds());
  EXPECT_TRUE(read().gestureDraft);
  instance_->lastGesture.store(0);
}

TEST_F(ReadParams, FrameRateAndSpeedAreReadOnlyWithDrift) {
  auto& faults = host().faults();
  const int valuesBefore = faults.count("paramGetValueAtTime");
  const int propsBefore = faults.count("propGetDouble");
  read();
  const int stillValues = faults.count("paramGetValueAtTime") - valuesBefore;
  const int stillProps = faults.count("propGetDouble") - propsBefore;

  fx().setValue("drift", 0.5);
  fx().setFrameRate(std::nullopt);
  const int valuesMid = faults.count("paramGetValueAtTime");
  const int propsMid = faults.count("propGetDouble");
  const ParamValues v = read();
  EXPECT_EQ(faults.count("paramGetValueAtTime") - valuesMid, stillValues + 1);  // speed
  EXPECT_EQ(faults.count("propGetDouble") - propsMid, stillProps + 1);          // frame rate
  EXPECT_EQ(usableFrameRate(v.frameRate), 24);
}

TEST_F(ReadParams, NonFinitePositionAndFailedReadsEndTheRead) {
  fx().setValue("keepCenter", std::vector<double>{kNaN, 0.5});
  EXPECT_EQ(readStatus(), kOfxStatErrValue);
  fx().setValue("keepCenter", std::vector<double>{0.5, 0.5});
  host().faults().add({"paramGetValueAtTime", kOfxStatErrBadHandle, 5});
  EXPECT_EQ(readStatus(), kOfxStatErrBadHandle);
}

}  // namespace
