/*
 * Follows tilt samples from the sensor to the game. Samples added to the shared TiltSensor are
 * averaged by PlatformExtension on an update and passed to the callback that the fixture registers
 * by message, which collects them in tilts. The fixture's center is made the global one before the
 * extensions are registered and before a message is sent. Sensor and extension outlive a single
 * test, so SetUp drains old samples and TearDown stops the sampling.
 */
#include "Platform/PlatformExtension.h"

#include "Core/NotificationCenter.h"
#include "Platform/TiltSensor.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

constexpr float Frame = 1.0f / 60.0f; // seconds

class PlatformExtensionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setGlobalNotificationCenter(&center);
        registerExtensions();
        MsgSetAccelerometerCallback set([this](const eng::Acceleration& tilt, eng::Event* event) {
            tilts.push_back(tilt);
            EXPECT_EQ(event, nullptr);
        });
        sendMessage(set);
        sensor = TiltSensor::instance;
        ASSERT_NE(sensor, nullptr);
        std::vector<eng::Acceleration> drop;
        sensor->flushData(drop);
    }
    void TearDown() override
    {
        // Sent while the fixture's center is still global, as the line after it takes that center
        // away.
        Message stop(Msg_Stop_Accelerometer);
        sendMessage(stop);
        setGlobalNotificationCenter(nullptr);
    }
    static void frame() { eng::Director::getInstance()->getScheduler()->update(Frame); }

    NotificationCenter center;
    std::vector<eng::Acceleration> tilts;
    TiltSensor* sensor = nullptr;
};

TEST_F(PlatformExtensionTest, HandsOneAveragedTiltAFrame)
{
    sensor->addSample(1, 9, 0);
    sensor->addSample(1, 9, 0);
    sensor->addSample(4, -9, 3);
    PlatformExtension::s_platformExtension.update(Frame);
    ASSERT_EQ(tilts.size(), 1u);
    EXPECT_NEAR(tilts[0].x, -0.2, 1e-6);
    // The -9 counts by its size: -(9 + 9 + 9) / 3 / 10 = -0.9, where a signed mean would give
    // -0.3.
    EXPECT_NEAR(tilts[0].y, -0.9, 1e-6);
    EXPECT_NEAR(tilts[0].z, 0.1, 1e-6);
    EXPECT_EQ(tilts[0].timestamp, 0.0);
    // A frame without new samples does not call back.
    PlatformExtension::s_platformExtension.update(Frame);
    EXPECT_EQ(tilts.size(), 1u);
}

TEST_F(PlatformExtensionTest, KeepsTheFirstFiftyAndTheNewest)
{
    for (int i = 0; i < 60; ++i) {
        sensor->addSample(static_cast<float>(i), 1, 0);
    }
    EXPECT_EQ(sensor->waitingCount(), TiltSensor::MaxWaiting);
    std::vector<eng::Acceleration> samples;
    sensor->flushData(samples);
    // Samples 0 to 49 are kept, and later ones share one more place: 59 ends up there and 50 to 58
    // are lost. Flushing negates x.
    ASSERT_EQ(samples.size(), 51u);
    EXPECT_EQ(samples[49].x, -49.0);
    EXPECT_EQ(samples[50].x, -59.0);
    EXPECT_EQ(sensor->waitingCount(), 0);
}

TEST_F(PlatformExtensionTest, BackgroundForgetsWaitingSamples)
{
    sensor->addSample(1, 1, 1);
    PlatformExtension::s_platformExtension.onEnterBackground();
    EXPECT_FALSE(sensor->isReading());
    EXPECT_EQ(sensor->waitingCount(), 0);
    PlatformExtension::s_platformExtension.onEnterForeground();
    EXPECT_TRUE(sensor->isReading());
    PlatformExtension::s_platformExtension.update(Frame);
    EXPECT_TRUE(tilts.empty());
}

TEST_F(PlatformExtensionTest, StopAndStartTheSampling)
{
    Message start(Msg_Start_Accelerometer);
    Message stop(Msg_Stop_Accelerometer);
    sendMessage(start);
    sensor->addSample(1, 1, 1);
    frame();
    EXPECT_EQ(tilts.size(), 1u);
    sendMessage(stop);
    // Added while stopped, this sample is held back and delivered after the next start, without a
    // new one.
    sensor->addSample(1, 1, 1);
    frame();
    EXPECT_EQ(tilts.size(), 1u);
    sendMessage(start);
    frame();
    EXPECT_EQ(tilts.size(), 2u);
}

} // namespace
} // namespace kz2
