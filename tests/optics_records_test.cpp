#include <gtest/gtest.h>

#include <cstring>

#include "optics/Optics.h"

namespace vitrel {
namespace {

TEST(Records, LayoutFieldsAreInDeclaredOrder) {
    Layout l;
    std::memset(&l, 0, sizeof l);
    int32_t* raw = reinterpret_cast<int32_t*>(&l);
    l.frameHeight = 7;
    l.sourceStride = -3;
    EXPECT_EQ(raw[15], 7);
    EXPECT_EQ(raw[4], -3);
}

TEST(Records, OpticsCapacitiesHoldTheFineCounts) {
    Optics o{};
    EXPECT_EQ(sizeof o.pupil / sizeof o.pupil[0], 49u);
    EXPECT_EQ(sizeof o.projectedRims / sizeof o.projectedRims[0], 49u);
    EXPECT_EQ(sizeof o.bands / sizeof o.bands[0], 17u);
    EXPECT_EQ(sizeof o.levels / sizeof o.levels[0], 16u);
    EXPECT_EQ(sizeof o.solidPlanes / sizeof o.solidPlanes[0], 31u);
    EXPECT_EQ(sizeof o.solidCullEdges / sizeof o.solidCullEdges[0], 10u);
    EXPECT_EQ(sizeof o.projectedRims[0].points / sizeof o.projectedRims[0].points[0], 32u);
    EXPECT_EQ(o.pupilCount, 0);
}

} // namespace
} // namespace vitrel
