// The module's entry: the exported functions, dispatch of action names, the
// load action with present and missing suites, the exception boundary, and
// the small actions answered by the entry itself (regions of interest, clip
// preferences, identity).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Entry.h"
#include "host/Status.h"
#include "host/Suites.h"
#include "support/HostFixture.h"

namespace {

using vitrel::standalone::EffectInstance;
using vitrel::standalone::Fault;
using vitrel::standalone::Host;
using vitrel::standalone::PropertySet;
using vitrel_test::HostFixture;

// ---------------------------------------------------------------------------
// Exported functions

TEST(EntryExports, OnePluginWithItsIdentity) {
  Host host;
  ASSERT_EQ(host.open(), kOfxStatOK) << host.lastError();
  EXPECT_EQ(host.pluginCount(), 1);
  const OfxPlugin* p = host.plugin();
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->pluginApi, "OfxImageEffectPluginAPI");
  EXPECT_EQ(p->apiVersion, 1);
  EXPECT_STREQ(p->pluginIdentifier, "com.taviskquellin.effects.vitrel");
  EXPECT_EQ(p->pluginVersionMajor, 1u);
  EXPECT_EQ(p->pluginVersionMinor, 1u);
  EXPECT_NE(p->setHost, nullptr);
  EXPECT_NE(p->mainEntry, nullptr);
}

TEST(EntryExports, NoPluginBeyondTheFirst) {
  void* module = dlopen(Host::binaryPath(Host::defaultBundlePath()).c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto count = reinterpret_cast<OfxGetNumberOfPluginsFunc*>(dlsym(module, "OfxGetNumberOfPlugins"));
  auto get = reinterpret_cast<OfxGetPluginFunc*>(dlsym(module, "OfxGetPlugin"));
  ASSERT_NE(count, nullptr);
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(count(), 1);
  EXPECT_NE(get(0), nullptr);
  EXPECT_EQ(get(0), get(0));
  for (int nth : {1, -1, 2, 1000}) EXPECT_EQ(get(nth), nullptr) << nth;
  dlclose(module);
}

// ---------------------------------------------------------------------------
// Dispatch

TEST(EntryDispatch, ActionsItDoesNotHandleReplyDefault) {
  Host host;
  ASSERT_EQ(host.start(), kOfxStatOK) << host.lastError();
  OfxPluginEntryPoint* entry = host.plugin()->mainEntry;
  const char* unhandled[] = {nullptr,
                             "",
                             kOfxActionUnload,
                             kOfxActionPurgeCaches,
                             kOfxActionSyncPrivateData,
                             kOfxActionBeginInstanceChanged,
                             kOfxActionEndInstanceChanged,
                             kOfxImageEffectActionGetRegionOfDefinition,
                             kOfxImageEffectActionGetTimeDomain,
                             kOfxImageEffectActionGetFramesNeeded,
                             kOfxInteractActionDraw,
                             "ofxactionload",    // the comparison is exact
                             "OfxActionLoad "};  // and whole
  for (const char* action : unhandled) {
    EXPECT_EQ(entry(action, nullptr, nullptr, nullptr), kOfxStatReplyDefault) << (action ? action : "(null)");
  }
}

// ---------------------------------------------------------------------------
// Load

// A private copy of the module has its own process-wide state, so it can
// show what happens before any host is attached.
class FreshModule : public ::testing::Test {
 protected:
  void SetUp() override {
    copy_ = std::filesystem::temp_directory_path() /
            ("vitrel-fresh-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ofx");
    std::filesystem::copy_file(Host::binaryPath(Host::defaultBundlePath()), copy_,
                               std::filesystem::copy_options::overwrite_existing);
    module_ = dlopen(copy_.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    auto get = reinterpret_cast<OfxGetPluginFunc*>(dlsym(module_, "OfxGetPlugin"));
    ASSERT_NE(get, nullptr);
    plugin_ = get(0);
    ASSERT_NE(plugin_, nullptr);
  }
  void TearDown() override {
    if (module_) dlclose(module_);
    std::filesystem::remove(copy_);
  }
  OfxStatus load() { return plugin_->mainEntry(kOfxActionLoad, nullptr, nullptr, nullptr); }

  std::filesystem::path copy_;
  void* module_ = nullptr;
  OfxPlugin* plugin_ = nullptr;
};

TEST_F(FreshModule, LoadWithoutHostIsMissingHostFeature) { EXPECT_EQ(load(), kOfxStatErrMissingHostFeature); }

TEST_F(FreshModule, LoadWithNullOrEmptyHostIsMissingHostFeature) {
  plugin_->setHost(nullptr);
  EXPECT_EQ(load(), kOfxStatErrMissingHostFeature);
  OfxHost empty = {nullptr, nullptr};
  plugin_->setHost(&empty);
  EXPECT_EQ(load(), kOfxStatErrMissingHostFeature);
  // Without its suites the module must refuse every action it knows rather
  // than touch a missing suite.
  EXPECT_EQ(plugin_->mainEntry(kOfxActionDescribe, nullptr, nullptr, nullptr), kOfxStatErrMissingHostFeature);
  EXPECT_EQ(plugin_->mainEntry(kOfxImageEffectActionDescribeInContext, nullptr, nullptr, nullptr),
            kOfxStatErrMissingHostFeature);
  EXPECT_EQ(plugin_->mainEntry(kOfxActionUnload, nullptr, nullptr, nullptr), kOfxStatReplyDefault);
}

struct SuiteCase {
  const char* suite;
  OfxStatus load;
};

void PrintTo(const SuiteCase& c, std::ostream* os) { *os << c.suite; }

class LoadWithoutSuite : public ::testing::TestWithParam<SuiteCase> {};

TEST_P(LoadWithoutSuite, OnlyRequiredSuitesAreMissed) {
  Host host;
  host.faults().removeSuite(GetParam().suite);
  EXPECT_EQ(host.load(), GetParam().load);
  if (GetParam().load == kOfxStatOK) {
    // An optional suite is not needed to describe the effect.
    EXPECT_EQ(host.describeInContext(kOfxImageEffectContextFilter), kOfxStatOK);
    EXPECT_EQ(host.describeInContext(kOfxImageEffectContextGeneral), kOfxStatOK);
  } else {
    EXPECT_EQ(host.plugin()->mainEntry(kOfxActionDescribe, nullptr, nullptr, nullptr),
              kOfxStatErrMissingHostFeature);
  }
}

INSTANTIATE_TEST_SUITE_P(EverySuite, LoadWithoutSuite,
                         ::testing::Values(SuiteCase{kOfxMultiThreadSuite, kOfxStatOK},
                                           SuiteCase{kOfxInteractSuite, kOfxStatOK},
                                           SuiteCase{kOfxPropertySuite, kOfxStatErrMissingHostFeature},
                                           SuiteCase{kOfxParameterSuite, kOfxStatErrMissingHostFeature},
                                           SuiteCase{kOfxImageEffectSuite, kOfxStatErrMissingHostFeature}));

TEST(EntryLoad, FetchesTheSuitesAgainOnEveryLoad) {
  Host host;
  ASSERT_EQ(host.load(), kOfxStatOK);
  OfxPluginEntryPoint* entry = host.plugin()->mainEntry;
  host.faults().removeSuite(kOfxImageEffectSuite);
  EXPECT_EQ(entry(kOfxActionLoad, nullptr, nullptr, nullptr), kOfxStatErrMissingHostFeature);
  host.faults().restoreSuite(kOfxImageEffectSuite);
  EXPECT_EQ(entry(kOfxActionLoad, nullptr, nullptr, nullptr), kOfxStatOK);
  EXPECT_EQ(host.describeInContext(), kOfxStatOK);
}

// The host family flag is read only by the overlay code, so it is checked
// on the module's code linked into this test, driven by the standalone host.
struct HostNameCase {
  const char* name;
  bool resolveLike;
};

void PrintTo(const HostNameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class HostName : public ::testing::TestWithParam<HostNameCase> {};

TEST_P(HostName, MarksTheResolveFamilyInAnyLetterCase) {
  Host host;
  host.setName(GetParam().name);
  ASSERT_EQ(host.open(), kOfxStatOK) << host.lastError();
  vitrel::host::resolveLikeHost = !GetParam().resolveLike;
  vitrel::host::attach(host.ofxHost());
  EXPECT_EQ(vitrel::host::load(), kOfxStatOK);
  EXPECT_EQ(vitrel::host::resolveLikeHost, GetParam().resolveLike);
  vitrel::host::attach(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostName,
    ::testing::Values(HostNameCase{"DaVinci Resolve", true}, HostNameCase{"RESOLVE", true},
                      HostNameCase{"com.blackmagicdesign.fusion", true}, HostNameCase{"Fusion Studio", true},
                      HostNameCase{"BlackMagic Host", true}, HostNameCase{"xXfUsIoNXx", true},
                      HostNameCase{"Natron", false}, HostNameCase{"Nuke", false}, HostNameCase{"", false},
                      HostNameCase{"resolv fusio blackmagi", false}));

TEST(EntryLoad, HostNameThatCannotBeReadIsNoFamilyMember) {
  Host host;
  host.setName("DaVinci Resolve");
  ASSERT_EQ(host.open(), kOfxStatOK);
  vitrel::host::attach(host.ofxHost());
  ASSERT_EQ(vitrel::host::load(), kOfxStatOK);
  ASSERT_TRUE(vitrel::host::resolveLikeHost);
  host.properties().remove(kOfxPropName);
  EXPECT_EQ(vitrel::host::load(), kOfxStatOK);
  EXPECT_FALSE(vitrel::host::resolveLikeHost);
  vitrel::host::attach(nullptr);
}

TEST(EntryLoad, HostWithoutPropertySetKeepsTheFamilyFlag) {
  Host host;
  host.setName("Fusion");
  ASSERT_EQ(host.open(), kOfxStatOK);
  vitrel::host::attach(host.ofxHost());
  ASSERT_EQ(vitrel::host::load(), kOfxStatOK);
  ASSERT_TRUE(vitrel::host::resolveLikeHost);
  OfxHost anonymous = {nullptr, host.ofxHost()->fetchSuite};
  vitrel::host::attach(&anonymous);
  EXPECT_EQ(vitrel::host::load(), kOfxStatOK);
  EXPECT_TRUE(vitrel::host::resolveLikeHost);
  vitrel::host::attach(nullptr);
}

// ---------------------------------------------------------------------------
// The exception boundary

struct BoundaryCase {
  const char* what;
  OfxStatus (*body)();
  OfxStatus status;
  const char* stderrLine;
};

TEST(EntryBoundary, TurnsEveryExceptionIntoAStatus) {
  const BoundaryCase cases[] = {
      {"done", [] { return kOfxStatOK; }, kOfxStatOK, ""},
      {"reply default", [] { return kOfxStatReplyDefault; }, kOfxStatReplyDefault, ""},
      {"Status(11)", []() -> OfxStatus { throw vitrel::host::Status(kOfxStatErrValue); }, kOfxStatErrValue,
       ""},
      {"out of memory", []() -> OfxStatus { throw std::bad_alloc(); }, kOfxStatErrMemory, ""},
      {"standard exception", []() -> OfxStatus { throw std::runtime_error("cracked lens 7%"); },
       kOfxStatFailed, "Vitrel: cracked lens 7%\n"},
      {"anything else", []() -> OfxStatus { throw 42; }, kOfxStatFailed, ""},
  };
  for (const BoundaryCase& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::internal::CaptureStderr();
    const OfxStatus status = vitrel::host::exceptionBoundary("Vitrel", c.body);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(err, c.stderrLine);
  }
}

// ---------------------------------------------------------------------------
// Regions of interest and clip preferences

class EntryActions : public HostFixture {};

TEST_F(EntryActions, RegionOfInterestIsTheWholeSourceWhateverIsAsked) {
  fx().setSourceRegion({-8, 4, 120, 90});
  OfxRectD roi = {0, 0, 0, 0};
  ASSERT_EQ(fx().regionsOfInterest(3, {10, 10, 20, 20}, &roi), kOfxStatOK);
  EXPECT_EQ(roi.x1, -8);
  EXPECT_EQ(roi.y1, 4);
  EXPECT_EQ(roi.x2, 120);
  EXPECT_EQ(roi.y2, 90);
}

TEST_F(EntryActions, RegionOfInterestReportsAFailedHostCall) {
  OfxRectD roi;
  host().faults().add(Fault{"clipGetRegionOfDefinition", kOfxStatErrBadHandle, 1, false});
  EXPECT_EQ(fx().regionsOfInterest(0, {0, 0, 1, 1}, &roi), kOfxStatErrBadHandle);
  host().faults().add(Fault{"propSetDoubleN", kOfxStatErrUnknown, 1, false});
  EXPECT_EQ(fx().regionsOfInterest(0, {0, 0, 1, 1}, &roi), kOfxStatErrUnknown);
}

// An effect whose instance data the host lost is a bad handle, not a crash.
TEST_F(EntryActions, EffectWithoutInstanceDataIsABadHandle) {
  void* data = fx().properties().pointer(kOfxPropInstanceData);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(fx().properties().setPointer(kOfxPropInstanceData, 0, nullptr), kOfxStatOK);
  OfxRectD roi;
  EXPECT_EQ(fx().regionsOfInterest(0, {0, 0, 1, 1}, &roi), kOfxStatErrBadHandle);
  EXPECT_EQ(fx().isIdentity(0), kOfxStatErrBadHandle);
  ASSERT_EQ(fx().properties().setPointer(kOfxPropInstanceData, 0, data), kOfxStatOK);
}

TEST_F(EntryActions, ClipPreferencesOnlyDeclareFrameVarying) {
  PropertySet out;
  const int strings = host().faults().count("propSetString");
  const int doubles = host().faults().count("propSetDouble");
  const int ints = host().faults().count("propSetInt");
  ASSERT_EQ(fx().clipPreferences(&out), kOfxStatOK);
  EXPECT_EQ(out.integer(kOfxImageEffectFrameVarying, 0, -1), 1);
  EXPECT_EQ(host().faults().count("propSetString"), strings);
  EXPECT_EQ(host().faults().count("propSetDouble"), doubles);
  EXPECT_EQ(host().faults().count("propSetInt"), ints + 1);
  // The write is a hint; a host that refuses it still gets an answer.
  host().faults().add(Fault{"propSetInt", kOfxStatErrUnknown, 1, false});
  EXPECT_EQ(fx().clipPreferences(), kOfxStatOK);
}

// ---------------------------------------------------------------------------
// Identity

// Starts from settings under which the glass leaves the picture untouched:
// a thin glass with no refraction, no edge effects, no coating, no
// assembly and no aberrations.
class Identity : public EntryActions {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    if (!HasFatalFailure()) makeNeutral(fx());
  }
  static void set(EffectInstance& effect, const std::map<std::string, double>& values) {
    for (const auto& [name, value] : values) ASSERT_EQ(effect.setValue(name, value), kOfxStatOK) << name;
  }
  static void makeNeutral(EffectInstance& effect) {
    set(effect, {{"optic", 0}, {"bend", 0}, {"edgeCA", 0}, {"edgeBlur", 0}});
  }
  static bool identity(EffectInstance& effect, double time) {
    std::string clip;
    double clipTime = -1;
    const OfxStatus status = effect.isIdentity(time, &clip, &clipTime);
    EXPECT_TRUE(status == kOfxStatOK || status == kOfxStatReplyDefault) << status;
    if (status != kOfxStatOK) return false;
    EXPECT_EQ(clip, "Source");
    EXPECT_EQ(clipTime, time);
    return true;
  }
};

TEST_F(EntryActions, DefaultsAreNoIdentity) {
  std::string clip = "untouched";
  EXPECT_EQ(fx().isIdentity(0, &clip), kOfxStatReplyDefault);
  EXPECT_EQ(clip, "untouched");
}

struct IdentityCase {
  const char* what;
  std::map<std::string, double> values;
  bool identity;
};

TEST_F(Identity, HoldsExactlyWhenNothingChangesThePicture) {
  const IdentityCase cases[] = {
      {"neutral glass", {}, true},
      {"controls that need refraction",
       {{"spectrum", 1}, {"softness", 1}, {"reflection", 1}, {"tilt", 10}},
       true},
      {"any refraction", {{"bend", 0.01}}, false},
      {"edge colour", {{"edgeCA", 0.1}}, false},
      {"negative edge colour", {{"edgeCA", -0.1}}, false},
      {"edge colour that rounds to a zero float", {{"edgeCA", 1e-50}}, true},
      {"edge blur", {{"edgeBlur", 0.2}}, false},
      {"full aperture has no edge", {{"optic", 6}, {"edgeCA", 0.5}, {"edgeBlur", 0.5}}, true},
      {"solid wedge", {{"optic", 7}}, false},
      {"triangular crystal", {{"optic", 8}}, false},
      {"table-cut jewel", {{"optic", 9}}, false},
      {"snowflake", {{"optic", 10}}, true},
      {"coating", {{"coating", 2}}, false},
      {"assembly without power", {{"assembly", 3}}, true},
      {"powered assembly", {{"assembly", 3}, {"assemblyPower", 0.4}}, false},
      {"power without assembly", {{"assemblyPower", 0.4}}, true},
      {"coma", {{"coma", -0.2}}, false},
      {"astigmatism", {{"astigmatism", 0.3}}, false},
      {"spherical", {{"spherical", 0.1}}, false},
      {"curvature", {{"curvature", -0.5}}, false},
      {"axial", {{"axial", 0.05}}, false},
      {"ripple", {{"ripple", 0.2}}, false},
      {"bevel", {{"bevel", 0.3}}, false},
      {"haze", {{"haze", 0.1}}, false},
      {"no mix hides everything", {{"mix", 0}, {"bend", 2}, {"coating", 4}, {"optic", 8}, {"haze", 1}}, true},
      {"mix below its range reads as none", {{"mix", -1}, {"bend", 1}}, true},
      {"coverage view", {{"view", 1}}, false},
      {"coverage view without mix", {{"view", 1}, {"mix", 0}}, false},
  };
  for (const IdentityCase& c : cases) {
    SCOPED_TRACE(c.what);
    OfxStatus created = kOfxStatFailed;
    EffectInstance* effect = host().createInstance(kOfxImageEffectContextFilter, &created);
    ASSERT_NE(effect, nullptr) << created;
    makeNeutral(*effect);
    set(*effect, c.values);
    EXPECT_EQ(identity(*effect, 2.5), c.identity);
    EXPECT_EQ(host().destroyInstance(effect), kOfxStatOK);
  }
}

TEST_F(Identity, IsDecidedAtTheActionsTime) {
  set(fx(), {{"bend", 0.84}});
  ASSERT_EQ(fx().setKey("mix", 0, 0.0), kOfxStatOK);
  ASSERT_EQ(fx().setKey("mix", 10, 1.0), kOfxStatOK);
  EXPECT_TRUE(identity(fx(), 0));
  EXPECT_FALSE(identity(fx(), 5));
}

TEST_F(Identity, ReportsAFailedParameterRead) {
  host().faults().add(Fault{"paramGetValueAtTime", kOfxStatErrBadHandle, 1, false});
  EXPECT_EQ(fx().isIdentity(0), kOfxStatErrBadHandle);
}

}  // namespace
