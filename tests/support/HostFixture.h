// A GoogleTest fixture that loads the built bundle through the standalone
// host and hands each test a ready host and a filter instance.
//
//   TEST_F(HostFixture, Something) {
//     fx().setSource(gradientPicture(64, 32));
//     ASSERT_EQ(fx().render(), kOfxStatOK);
//     RgbaImage out = fx().output();
//   }
//
// Derive and override prepareHost() to set the host name, remove suites or
// inject faults before load; override context() for the general context.
#pragma once

#include "Host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vitrel_test {

using vitrel::standalone::EditBracket;
using vitrel::standalone::EffectInstance;
using vitrel::standalone::Fault;
using vitrel::standalone::Host;
using vitrel::standalone::ImageLayout;
using vitrel::standalone::OverlayView;
using vitrel::standalone::ParamDescriptor;
using vitrel::standalone::ParamWrite;
using vitrel::standalone::PropertySet;
using vitrel::standalone::RenderProgress;
using vitrel::standalone::RenderRequest;
using vitrel::standalone::RgbaImage;
using vitrel::standalone::statusName;

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs before open and load: the place for names, faults, removed suites.
  virtual void prepareHost(Host&) {}
  virtual std::string context() const { return kOfxImageEffectContextFilter; }
  // False: the fixture stops after describe-in-context and makes no instance.
  virtual bool makesInstance() const { return true; }

  Host& host() { return *host_; }
  EffectInstance& fx() { return *fx_; }

  std::unique_ptr<Host> host_;
  EffectInstance* fx_ = nullptr;
};

// Small synthetic pictures: a fault shows as a wrong pixel.
// Red rises with x (0 to 1 across), green with y, blue 0.25, alpha 1.
RgbaImage gradientPicture(int width, int height, int x1 = 0, int y1 = 0);
// Squares of size cell alternating between 0.1 and 0.9 grey, alpha 1.
RgbaImage checkerPicture(int width, int height, int cell = 4);
RgbaImage solidPicture(int width, int height, float r, float g, float b, float a);

// Largest absolute difference over every channel; infinity when the bounds differ.
float maxDifference(const RgbaImage& a, const RgbaImage& b);

}  // namespace vitrel_test
