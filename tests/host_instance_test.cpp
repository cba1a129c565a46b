// The effect instance through the standalone host: creation and its
// failures, destruction, instance-changed with its HUD refresh and redraw
// requests, and the HUD values and their per-time cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/Instance.h"
#include "hud/Values.h"
#include "overlay/HudCache.h"
#include "support/HostFixture.h"

namespace {

using vitrel::hud::Values;
using vitrel::host::Instance;
using vitrel::standalone::EffectInstance;
using vitrel::standalone::Host;
using vitrel_test::HostFixture;
using vitrel_test::gradientPicture;

Instance* instanceOf(EffectInstance& effect) {
  return static_cast<Instance*>(effect.properties().pointer(kOfxPropInstanceData));
}

Values publishedHud(Instance& in) {
  std::lock_guard<std::mutex> lock(in.hudLock);
  return in.hud;
}

std::size_t cachedTimes(Instance& in) {
  std::lock_guard<std::mutex> lock(in.hudLock);
  return in.hudByTime.size();
}

class InstanceTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    fx().setSource(gradientPicture(16, 8));
    in_ = instanceOf(fx());
    ASSERT_NE(in_, nullptr);
  }
  Instance* in_ = nullptr;
};

TEST_F(InstanceTest, CreateRenderDestroy) {
  EXPECT_FALSE(publishedHud(*in_).valid);  // nothing read yet
  fx().setValue("size", 1.5);
  vitrel::standalone::RenderRequest request;
  request.time = 3;
  EXPECT_EQ(fx().render(request), kOfxStatOK);
  EXPECT_EQ(fx().imagesOutstanding(), 0);
  const Values rendered = publishedHud(*in_);  // the viewer shows what was rendered
  EXPECT_TRUE(rendered.valid);
  EXPECT_EQ(rendered.time, 3);
  EXPECT_DOUBLE_EQ(rendered.size, 1.5);

  EffectInstance* other = host().createInstance();
  ASSERT_NE(other, nullptr);
  ASSERT_NE(instanceOf(*other), nullptr);
  EXPECT_NE(instanceOf(*other), in_);
  EXPECT_EQ(host().callAction(kOfxActionDestroyInstance, other->handle(), nullptr, nullptr), kOfxStatOK);
  EXPECT_EQ(instanceOf(*other), nullptr);
  EXPECT_EQ(host().destroyInstance(other), kOfxStatOK);  // a second destroy finds nothing to free
}

TEST_F(InstanceTest, CreationFetchesEveryHandleAndFailsCleanly) {
  const int before = host().faults().count("paramGetHandle");
  ASSERT_NE(host().createInstance(), nullptr);
  EXPECT_EQ(host().faults().count("paramGetHandle") - before, 39 + 15);

  struct Case {
    const char* call;
    int nth;
  } cases[] = {{"clipGetHandle", 1}, {"clipGetHandle", 2}, {"getParamSet", 1},   {"paramGetHandle", 1},
               {"paramGetHandle", 39}, {"paramGetHandle", 54}, {"propSetPointer", 1}};
  for (const Case& c : cases) {
    host().faults().clear();
    host().faults().add({c.call, kOfxStatErrBadHandle, c.nth});
    OfxStatus status = kOfxStatOK;
    EXPECT_EQ(host().createInstance(kOfxImageEffectContextFilter, &status), nullptr) << c.call << c.nth;
    EXPECT_EQ(status, kOfxStatErrBadHandle) << c.call << c.nth;  // the partial instance is freed (ASan)
  }
}

TEST_F(InstanceTest, OtherParametersReplyDefaultAndRefreshTheHud) {
  EXPECT_EQ(fx().instanceChanged("mix"), kOfxStatReplyDefault);
  Values v = publishedHud(*in_);
  EXPECT_TRUE(v.valid);
  EXPECT_FALSE(v.edited);  // the defaults are the default preset
  EXPECT_EQ(v.frame.x2, 16);
  EXPECT_EQ(v.center.x, 8);

  fx().setValue("bend", 1.5);
  EXPECT_EQ(fx().instanceChanged("bend"), kOfxStatReplyDefault);
  v = publishedHud(*in_);
  EXPECT_DOUBLE_EQ(v.bend, 1.5);
  EXPECT_TRUE(v.edited);

  fx().setValue("bend", 0.84);
  fx().setValue("shot", 200);
  fx().setValue("optic", 99);
  EXPECT_EQ(fx().instanceChanged("shot"), kOfxStatReplyDefault);
  v = publishedHud(*in_);
  EXPECT_EQ(v.shot, 69);   // clamped to the table
  EXPECT_EQ(v.optic, 99);  // as the host returns it
}

// The HUD marks the preset bar as edited when a preset-fed value differs
// from the selected row, by more than a millionth relative to the row's value.
TEST_F(InstanceTest, EditedComparesOnlyWhatThePresetWrites) {
  const struct {
    const char* what;
    int shot;  // applied first unless it is the default row
    std::map<std::string, double> values;
    bool edited;
  } cases[] = {
      {"default row", 26, {}, false},
      {"controls no preset writes",
       26,
       {{"speed", 3}, {"recipe", 5}, {"mix", 0.2}, {"radius", 1}, {"edgeBlur", 0.9}, {"quality", 2}},
       false},
      {"facets of a solid wedge", 26, {{"cutSides", 9}}, false},
      {"within the relative tolerance", 26, {{"rotation", 12 + 5e-6}}, false},
      {"beyond the relative tolerance", 26, {{"rotation", 12 + 3e-5}}, true},
      {"optic", 26, {{"optic", 8}}, true},
      {"material", 26, {{"stock", 0}}, true},
      {"coating", 26, {{"coating", 1}}, true},
      {"assembly", 26, {{"assembly", 1}}, true},
      {"analyzer", 26, {{"analyzer", 50}}, true},
      {"second crystal", 26, {{"crossAngle", 10}}, true},
      {"hand movement", 26, {{"drift", 0.1}}, true},
      {"height", 26, {{"stretchY", 2}}, true},
      {"haze", 26, {{"haze", 0.1}}, true},
      {"applied repeater", 46, {}, false},
      {"facets of the repeater", 46, {{"cutSides", 6}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EffectInstance* effect = host().createInstance();
    ASSERT_NE(effect, nullptr);
    effect->setSource(gradientPicture(16, 8));
    if (c.shot != 26) {
      ASSERT_EQ(effect->setValue("shot", c.shot), kOfxStatOK);
      ASSERT_EQ(effect->instanceChanged("applyShot"), kOfxStatOK);
    }
    for (const auto& [name, value] : c.values) ASSERT_EQ(effect->setValue(name, value), kOfxStatOK) << name;
    ASSERT_EQ(effect->instanceChanged("mix"), kOfxStatReplyDefault);
    const Values v = publishedHud(*instanceOf(*effect));
    EXPECT_TRUE(v.valid);
    EXPECT_EQ(v.shot, c.shot);
    EXPECT_EQ(v.edited, c.edited);
    EXPECT_EQ(host().destroyInstance(effect), kOfxStatOK);
  }
}

// Keys only on the parameters the HUD shows make its values time-dependent.
TEST_F(InstanceTest, AnimatedWhenAShownParameterHasKeys) {
  const struct {
    const char* key;
    bool animated;
  } cases[] = {
      {"", false},           {"mix", false},    {"speed", false}, {"edgeBlur", false},
      {"analyzer", false},   {"size", true},    {"stretchY", true}, {"radius", true},
      {"coatingTone", true}, {"glassX", true},  {"keepY", true},    {"glassCenter", true},
      {"optic", true},       {"cutSides", true}, {"assembly", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EffectInstance* effect = host().createInstance();
    ASSERT_NE(effect, nullptr);
    const std::string key = c.key;
    if (key == "glassCenter") {
      ASSERT_EQ(effect->setKey(key, 4, std::vector<double>{0.3, 0.4}), kOfxStatOK);
    } else if (!key.empty()) {
      ASSERT_EQ(effect->setKey(key, 4, effect->value(key)), kOfxStatOK);
    }
    ASSERT_EQ(effect->instanceChanged("mix", 4), kOfxStatReplyDefault);
    EXPECT_EQ(publishedHud(*instanceOf(*effect)).animated, c.animated);
    EXPECT_EQ(host().destroyInstance(effect), kOfxStatOK);
  }
}

// Stand-ins for open viewers; the host answers redraw requests for handles
// it does not know with an error, which the instance ignores.
std::uint32_t viewerA[4], viewerB[4];

void openViewers(Instance& in) {
  std::lock_guard<std::mutex> lock(in.hudLock);
  in.interacts = {reinterpret_cast<OfxInteractHandle>(viewerA), reinterpret_cast<OfxInteractHandle>(viewerB)};
}

TEST_F(InstanceTest, ChangesAskEveryOpenOverlayToRedraw) {
  vitrel::standalone::OverlayView* a = fx().openBareInteract();
  vitrel::standalone::OverlayView* b = fx().openBareInteract();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  {
    std::lock_guard<std::mutex> lock(in_->hudLock);
    in_->interacts = {a->handle(), b->handle()};
  }
  EXPECT_EQ(fx().instanceChanged("bend"), kOfxStatReplyDefault);
  EXPECT_EQ(a->redrawRequests(), 1);
  EXPECT_EQ(b->redrawRequests(), 1);
  std::lock_guard<std::mutex> lock(in_->hudLock);
  in_->interacts.clear();
}

class WithoutInteractSuite : public InstanceTest {
 protected:
  void prepareHost(Host& host) override { host.faults().removeSuite(kOfxInteractSuite); }
};

TEST_F(WithoutInteractSuite, ChangesRefreshTheHudButRequestNoRedraw) {
  openViewers(*in_);
  fx().setValue("size", 2);
  const int before = host().faults().count("interactRedraw");
  EXPECT_EQ(fx().instanceChanged("size"), kOfxStatReplyDefault);
  EXPECT_EQ(host().faults().count("interactRedraw"), before);
  EXPECT_DOUBLE_EQ(publishedHud(*in_).size, 2);
  std::lock_guard<std::mutex> lock(in_->hudLock);
  in_->interacts.clear();
}

TEST_F(InstanceTest, PushButtonsAreHandled) {
  vitrel::standalone::OverlayView* viewer = fx().openBareInteract();
  ASSERT_NE(viewer, nullptr);
  {
    std::lock_guard<std::mutex> lock(in_->hudLock);
    in_->interacts = {viewer->handle()};
  }
  EXPECT_EQ(fx().instanceChanged("applyShot"), kOfxStatOK);
  EXPECT_TRUE(publishedHud(*in_).valid);
  EXPECT_EQ(fx().instanceChanged("applyRecipe"), kOfxStatOK);
  EXPECT_EQ(fx().openBrackets(), 0);
  EXPECT_EQ(viewer->redrawRequests(), 2);  // the writes show in every viewer

  // A failed preset write ends the action with its status, before any refresh.
  host().faults().add({"paramEditBegin", kOfxStatErrValue, 1});
  EXPECT_EQ(fx().instanceChanged("applyShot", 3), kOfxStatErrValue);
  EXPECT_EQ(publishedHud(*in_).time, 0);
  EXPECT_EQ(viewer->redrawRequests(), 2);
  std::lock_guard<std::mutex> lock(in_->hudLock);
  in_->interacts.clear();
}

TEST_F(InstanceTest, FailedRefreshKeepsWhatTheHudShowed) {
  fx().setKey("size", 0, 2);
  fx().setKey("size", 10, 2);
  ASSERT_EQ(fx().instanceChanged("size", 5), kOfxStatReplyDefault);
  ASSERT_EQ(cachedTimes(*in_), 1u);
  fx().setValue("bend", 0.5);
  host().faults().add({"clipGetRegionOfDefinition", kOfxStatFailed, 1, true});
  EXPECT_EQ(fx().instanceChanged("bend", 6), kOfxStatReplyDefault);
  const Values v = publishedHud(*in_);
  EXPECT_EQ(v.time, 5);
  EXPECT_DOUBLE_EQ(v.bend, 0.84f);
  EXPECT_EQ(cachedTimes(*in_), 1u);
}

TEST_F(InstanceTest, HudPlacesCentresByTheDefaultRule) {
  fx().setValue("glassX", 1.0);        // half a frame width right of the middle
  fx().setValue("keepCenter", std::vector<double>{0.5, 0.6});  // not the default: absolute
  ASSERT_EQ(fx().instanceChanged("glassX"), kOfxStatReplyDefault);
  const Values v = publishedHud(*in_);
  EXPECT_DOUBLE_EQ(v.center.x, 8 + 8);
  EXPECT_DOUBLE_EQ(v.center.y, 4);
  EXPECT_DOUBLE_EQ(v.keepCenter.x, 0.5);
  EXPECT_DOUBLE_EQ(v.keepCenter.y, 0.6);
  EXPECT_FALSE(v.animated);
}

TEST_F(InstanceTest, AnimatedHudIsCachedPerTime) {
  fx().setKey("rotation", 0, 0);
  fx().setKey("rotation", 10, 100);
  ASSERT_EQ(fx().instanceChanged("rotation", 5), kOfxStatReplyDefault);
  ASSERT_EQ(fx().instanceChanged("rotation", 10), kOfxStatReplyDefault);
  EXPECT_EQ(cachedTimes(*in_), 2u);
  bool stale = true;
  EXPECT_DOUBLE_EQ(vitrel::host::shownHud(*in_, 5, stale).rotation, 50);
  EXPECT_FALSE(stale);
  EXPECT_DOUBLE_EQ(vitrel::host::shownHud(*in_, 7, stale).rotation, 100);  // the latest, for another time
  EXPECT_TRUE(stale);

  fx().deleteAllKeys("rotation");
  ASSERT_EQ(fx().instanceChanged("rotation", 5), kOfxStatReplyDefault);
  EXPECT_EQ(cachedTimes(*in_), 0u);  // the same values hold at every time
  vitrel::host::shownHud(*in_, 7, stale);
  EXPECT_FALSE(stale);
}

TEST(HudCache, KeepsTheGreatestTimesWhateverTheOrder) {
  Instance in;
  std::vector<double> times;
  for (int i = 0; i < 100; ++i) times.push_back(i);
  std::shuffle(times.begin(), times.end(), std::mt19937(7));
  for (double t : times) {
    Values v;
    v.animated = true;
    v.time = t;
    vitrel::host::publishHud(in, v);
  }
  ASSERT_EQ(in.hudByTime.size(), 96u);
  EXPECT_EQ(in.hudByTime.begin()->first, 4);
  EXPECT_EQ(in.hudByTime.rbegin()->first, 99);
  EXPECT_EQ(in.hud.time, times.back());

  Values inserted;  // below every kept time: dropped as soon as it is stored
  inserted.animated = true;
  inserted.time = 1;
  vitrel::host::publishHud(in, inserted);
  EXPECT_EQ(in.hudByTime.count(1.0), 0u);
  EXPECT_EQ(in.hudByTime.size(), 96u);
}

// A host that sends a NaN time must not corrupt the values of real times.
TEST(HudCache, NanTimeIsOnlyTheLatest) {
  Instance in;
  for (double t : {1.0, 2.0, std::nan("")}) {
    Values v;
    v.animated = true;
    v.time = t;
    v.size = t;
    vitrel::host::publishHud(in, v);
  }
  ASSERT_EQ(in.hudByTime.size(), 2u);
  bool stale = true;
  EXPECT_EQ(vitrel::host::shownHud(in, 1, stale).size, 1);
  EXPECT_FALSE(stale);
  EXPECT_EQ(vitrel::host::shownHud(in, 2, stale).time, 2);
  EXPECT_TRUE(std::isnan(vitrel::host::shownHud(in, std::nan(""), stale).time));
  EXPECT_TRUE(stale);
}

}  // namespace
