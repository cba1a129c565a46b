// Hostile parameter values through the real bundle: whatever a saved project
// or a script puts into the parameters, a render answers with a status the
// action defines, writes only finite pixels inside the output and leaves no
// image fetched.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/HostFixture.h"

namespace {

using vitrel_test::HostFixture;
using vitrel_test::ParamDescriptor;
using vitrel_test::RgbaImage;

constexpr int kWidth = 20;
constexpr int kHeight = 14;
constexpr int kRounds = 48;

class HostileParams : public HostFixture {
 protected:
  std::mt19937 random{20261218};

  double pick(const std::vector<double>& values) {
    return values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(random)];
  }

  // A value from the edges of what a double parameter could hold.
  double hostileDouble(const ParamDescriptor& p) {
    const double inf = std::numeric_limits<double>::infinity();
    const double lo = p.min.empty() ? -1 : p.min[0], hi = p.max.empty() ? 1 : p.max[0];
    const double inside = std::uniform_real_distribution<double>(lo, hi)(random);
    return pick({std::nan(""), inf, -inf, 1e300, -1e300, lo, hi, lo - 1, hi + 1, 0, inside, inside});
  }

  double hostileChoice(const ParamDescriptor& p) {
    const double n = double(p.options.size());
    return pick({-1, -1000, n, n + 7, 0, std::floor(std::uniform_real_distribution<double>(0, n)(random))});
  }

  void scramble() {
    for (const ParamDescriptor& p : host().parameters()) {
      if (p.name == "glassCenter" || p.name == "keepCenter" || p.name == "hudRefresh") continue;
      double value = 0;
      if (p.type == kOfxParamTypeDouble) {
        value = hostileDouble(p);
      } else if (p.type == kOfxParamTypeChoice) {
        value = hostileChoice(p);
      } else if (p.type == kOfxParamTypeInteger) {
        value = pick({-5, 0, 2, 3, 6, 10, 11, 40});
      } else {
        continue;
      }
      ASSERT_EQ(fx().setValue(p.name, value), kOfxStatOK) << p.name;
    }
  }
};

bool allFinite(const RgbaImage& image) {
  for (float v : image.pixels)
    if (!std::isfinite(v)) return false;
  return true;
}

TEST_F(HostileParams, EveryRenderAnswersCleanly) {
  fx().setSource(vitrel_test::gradientPicture(kWidth, kHeight));
  int rendered = 0;
  for (int round = 0; round < kRounds; ++round) {
    scramble();
    if (HasFatalFailure()) return;
    // Knobs read as their default or clamp; only a non-finite position is refused.
    const bool badPosition = round % 6 == 5;
    for (const char* position : {"glassCenter", "keepCenter"}) {
      const bool bad = badPosition && (round % 4 == 1) == (position[0] == 'g');
      const double x = bad ? std::nan("") : std::uniform_real_distribution<double>(-3, 3)(random);
      ASSERT_EQ(fx().setValue(position, {x, 0.5}), kOfxStatOK);
    }
    vitrel_test::RenderRequest request;
    request.time = round;
    const OfxStatus status = fx().render(request);
    ASSERT_EQ(status, badPosition ? kOfxStatErrValue : kOfxStatOK) << "round " << round;
    EXPECT_EQ(fx().imagesOutstanding(), 0) << "round " << round;
    EXPECT_TRUE(fx().outputGuardIntact()) << "round " << round;
    if (status == kOfxStatOK) {
      ++rendered;
      EXPECT_TRUE(allFinite(fx().output())) << "round " << round;
    }
  }
  EXPECT_EQ(rendered, kRounds - kRounds / 6);
}

}  // namespace
