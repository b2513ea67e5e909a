/*
 * Checks how a keeper component holds the camera's threshold up and gives it back. Waking raises
 * the threshold property; then either the hero reaching the trigger height or a bounce on the
 * keeper ends the hold, and only the bounce, if it comes first, stiffens the spring. The tests
 * read the results from the global properties.
 */
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/SceneCameraThresholdComponent.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

constexpr float NormalThreshold = 480.0f; // points

class CameraKeeperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The 960-point height is the view height that the raised threshold is measured against.
        eng::Director::getInstance()->setFrameSize({640, 960});
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        // Globals outlive a test, so each one starts again from the normal threshold and a zero
        // stiffness.
        Globals::ScrollingThreshold = NormalThreshold;
        Globals::_properties[Key::Threshold].setFloat(NormalThreshold);
        Globals::_properties[Key::CameraK].setFloat(0.0f);
        hero = Entity::create();
        Globals::setPlayerEntityId(hero);
    }
    void TearDown() override
    {
        // The player id is reset before the entities go, so that it never names a cleared one.
        Globals::setPlayerEntityId({});
        Entity::clear();
    }
    SceneCameraThresholdComponent* keeper(float triggerHeight)
    {
        auto* component = createComponent<SceneCameraThresholdComponent>(Entity::create());
        // The trigger height must be set before awake, which compares it with the view.
        component->triggerHeight = triggerHeight;
        component->awake();
        return component;
    }
    static float threshold() { return Entity::readFloat(Globals::_properties, Key::Threshold); }

    EntityId hero;
};

TEST_F(CameraKeeperTest, WakingRaisesTheThresholdToTheViewOrTheTriggerWhicheverIsHigher)
{
    keeper(470.0f);
    EXPECT_EQ(threshold(), 960.0f);
    keeper(1200.0f);
    EXPECT_EQ(threshold(), 1200.0f);
}

TEST_F(CameraKeeperTest, TheHeroAtTheTriggerHeightHandsBackAndALaterBounceChangesNothing)
{
    // Outside a game scene no layer runs the ramp, so the normal values come at once.
    SceneCameraThresholdComponent* component = keeper(470.0f);
    // One point short must not count, while exactly 470 does.
    Entity::getTransform(hero)->getNode()->setPositionY(469.0f);
    component->performDistanceCheck();
    EXPECT_FALSE(component->isDone());
    EXPECT_EQ(threshold(), 960.0f);

    Entity::getTransform(hero)->getNode()->setPositionY(470.0f);
    component->performDistanceCheck();
    EXPECT_TRUE(component->isDone());
    EXPECT_EQ(threshold(), NormalThreshold);

    // The keeper is already done, so this bounce must leave the stiffness at 0.
    Message bounce(Msg_Jumped_On);
    component->handleMessage(bounce);
    EXPECT_EQ(Entity::readFloat(Globals::_properties, Key::CameraK), 0.0f);
}

TEST_F(CameraKeeperTest, ABounceOnTheKeeperFirstRestoresTheThresholdAndStiffensTheSpring)
{
    SceneCameraThresholdComponent* component = keeper(470.0f);
    Message bounce(Msg_Jumped_On);
    // No distance check runs here: the bounce alone ends the hold.
    component->handleMessage(bounce);
    EXPECT_TRUE(component->isDone());
    EXPECT_EQ(threshold(), NormalThreshold);
    EXPECT_FLOAT_EQ(Entity::readFloat(Globals::_properties, Key::CameraK), 80.5682f);
}

} // namespace
} // namespace kz2
