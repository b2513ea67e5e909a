/*
 * Drives the background speed lines on an entity whose node tree the fixture builds by hand, then
 * reads positions and opacity back. The component moves the entity's root node, while the single
 * lines hang in a group below it. Tests add their lines first and then call `lines()`, which
 * creates the component and wakes it. Reports go into a vector so that a test can count them.
 */
#include "Base/Report.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Game/BackgroundSpeedLinesComponent.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz2 {
namespace {

constexpr float VisibleHeight = 960.0f; // points

class SpeedLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previousSink = eng::setReportSink([this](std::string_view text) { reports.emplace_back(text); });
        eng::Director::getInstance()->setFrameSize({640, 960});
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        entity = Entity::create();
        root = Entity::getTransform(entity)->getNode();
        group = eng::Node::create();
        root->addChild(group);
    }
    void TearDown() override
    {
        // This global outlives the fixture, so a "basketball" left here would reach the next test.
        Globals::ActiveCharacter.clear();
        Entity::clear();
        // The sink captures `this`, so it must be replaced before the fixture is destroyed.
        eng::setReportSink(_previousSink);
    }
    // A line of the given height whose centre stands at `centreY` on the screen once the lines are placed.
    eng::Node* line(float centreY, float height)
    {
        eng::Node* node = eng::Node::create();
        node->setContentSize({10.0f, height});
        // Takes off half the height and the StartY that the root gains on awake. For centreY 1 and
        // height 40 the line's lower edge ends at -19 on the screen, its centre at 1.
        node->setPosition({0.0f, centreY - height * 0.5f - BackgroundSpeedLinesComponent::StartY});
        group->addChild(node);
        return node;
    }
    BackgroundSpeedLinesComponent* lines()
    {
        auto* component = createComponent<BackgroundSpeedLinesComponent>(entity);
        component->awake();
        return component;
    }

    EntityId entity;
    eng::Node* root = nullptr;
    eng::Node* group = nullptr;
    std::vector<std::string> reports;

private:
    eng::ReportSink _previousSink;
};

TEST_F(SpeedLinesTest, LinesTravelAgainstTheScrollAndThoseBelowTheScreenBreakOff)
{
    eng::Node* low = line(0.0f, 40.0f); // its centre exactly at the bottom edge
    eng::Node* high = line(1.0f, 40.0f);
    BackgroundSpeedLinesComponent* component = lines();
    EXPECT_EQ(root->getPositionY(), BackgroundSpeedLinesComponent::StartY);
    EXPECT_EQ(reports.size(), 1u) << "the lines without a timeline are reported";

    component->moveWithOffset(100.0f);
    EXPECT_FLOAT_EQ(root->getPositionY(), BackgroundSpeedLinesComponent::StartY - 42.0f);
    component->moveWithOffset(0.0f);
    // The scroll moved the root by 42 points; putting it back makes the two lines stand at centres
    // 0 and 1 when the break is judged.
    root->setPositionY(BackgroundSpeedLinesComponent::StartY);
    component->breakBottomLines();
    EXPECT_EQ(low->getOpacity(), 0);
    EXPECT_EQ(high->getOpacity(), 255);
    EXPECT_FLOAT_EQ(component->stopHeight(), BackgroundSpeedLinesComponent::StartY + VisibleHeight);
}

TEST_F(SpeedLinesTest, DriftingLinesStopAtTheirHeightAndBasketballHidesThem)
{
    Globals::ActiveCharacter = "basketball";
    BackgroundSpeedLinesComponent* component = lines();
    EXPECT_EQ(root->getOpacity(), 0);
    component->moveWithOffset(100.0f); // the lines drift 42 points up a frame afterwards
    component->breakBottomLines();
    int frames = 0;
    // The cap of 100 frames ends the loop if the lines never stop.
    while (!component->isStopped() && frames < 100) {
        component->moveWithLastOffset();
        ++frames;
    }
    EXPECT_TRUE(component->isStopped());
    // 22 frames cover 924 points, short of 960; the 23rd reaches 966.
    EXPECT_EQ(frames, 23); // ceil(960 / 42)
    const float stoppedAt = root->getPositionY();
    component->moveWithLastOffset();
    EXPECT_EQ(root->getPositionY(), stoppedAt);
}

} // namespace
} // namespace kz2
