#include "Core/Globals.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

TEST(CoreTimeTest, FactorsFollowTheFrameAndAverageOverTheLastFrames)
{
    CoreTime::reset();
    EXPECT_EQ(CoreTime::averageFrameFactor, 1.0f);
    CoreTime::update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(CoreTime::fpsFactor, 2.0f);
    EXPECT_FLOAT_EQ(CoreTime::frameFactor, 0.5f);
    CoreTime::update(0.0f); // a frame of no time keeps the last frame factor instead of dividing by 0
    EXPECT_EQ(CoreTime::fpsFactor, 0.0f);
    EXPECT_FLOAT_EQ(CoreTime::frameFactor, 0.5f);
    EXPECT_FLOAT_EQ(CoreTime::averageFpsFactor, 1.0f);

    for (int i = 0; i < CoreTime::AveragedFrames; ++i) {
        CoreTime::update(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(CoreTime::averageFpsFactor, 1.0f) << "older frames have left the average";
    EXPECT_FLOAT_EQ(CoreTime::averageFrameFactor, 1.0f);
    CoreTime::reset();
}

} // namespace
} // namespace kz2
