#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/RaceLines.h"
#include "Components/Player/RivalJump.h"
#include "Components/Player/RunnerAI.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/RunnerEffects.h"
#include "Factory/EntityFactory.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

#include "ThemeVisit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

namespace kz2 {
namespace {

using themevisit::ThemeRow;
using themevisit::Visit;
using Race = RunnerEffects::Race;

// The race has no fades: it is coming in for as long as a race is counted or run.
ThemeState raceStage(const Effects& theme)
{
    return static_cast<const RunnerEffects&>(theme).race() == Race::Idle ? ThemeState::Idle
                                                                         : ThemeState::Entering;
}

const ThemeRow RaceRow {RunnerEffects::ThemeKey, RunnerEffects::TypeId, raceStage};

constexpr float PlatformBelowHero = 100.0f; // points from the hero's middle down to the platform's
constexpr int LandingFrames = 600;
constexpr float HalfPlatform = 60.0f; // points
constexpr float RivalOnAPlatform = 75.0f; // points from a platform's middle up to a rival's as it lands
constexpr float LandingSlack = 2.0f; // points
constexpr float HeroBehindRival = 250.0f; // points: a dawdling hero stays this far under the lead rival

eng::Vec2 worldOf(EntityId id)
{
    const Transform* transform = Entity::getTransform(id);
    return transform ? transform->getWorldPosition() : eng::Vec2 {};
}

float worldY(EntityId id)
{
    return worldOf(id).y;
}

// A run in the race world, with the hero's climb and its landings in the test's hands.
class RaceRun : public themevisit::ThemeVisit {
protected:
    void enterTheRace()
    {
        test::loadBuiltShapes(); // as the loading scene does, for the hero to land on things
        boot();
        racePackage = themevisit::wearUnwornTheme(RunnerEffects::ThemeKey);
        bringIn(RaceRow);
        ASSERT_NE(visitor(), nullptr);
    }
    const RunnerEffects& race() const { return *static_cast<const RunnerEffects*>(visitor()); }

    // Whether a rival stands on a finish platform, as it does for the frame in which it lands there.
    void watchRivals()
    {
        const std::vector<EntityId> finishes = findAllEntitiesOfType(EntityType::FinishCheckeredPlatform);
        for (RunnerAIBehaviorComponent& rival :
            ComponentAllocator<RunnerAIBehaviorComponent>::getInstances()) {
            const eng::Vec2 at = worldOf(rival.getEntityId());
            for (const EntityId finish : finishes) {
                const eng::Vec2 gap = at - worldOf(finish);
                rivalFinished = rivalFinished
                    || (std::abs(gap.x) < HalfPlatform && std::abs(gap.y - RivalOnAPlatform) < LandingSlack);
            }
            racing += rival.getRace() == RunnerAIBehaviorComponent::Race::Racing ? 1 : 0;
        }
    }
    void play() override
    {
        racing = 0;
        const bool underway = race().race() == Race::Racing || race().race() == Race::FinishScheduled;
        if (dawdle && underway && !belowTheLeadRival()) {
            // Waits in the air, collisions off, for the rivals to draw ahead.
            Entity::setBoolProperty(hero(), Key::CollisionsDisabled, true);
            Entity::setFloatProperty(hero(), Key::JumpOffset, Globals::GravityOffset);
        } else {
            keepClimbing();
        }
        step();
        watchRivals();
    }
    bool belowTheLeadRival() const
    {
        float lead = -1e9f;
        for (RunnerAIBehaviorComponent& rival :
            ComponentAllocator<RunnerAIBehaviorComponent>::getInstances()) {
            lead = std::max(lead, worldY(rival.getEntityId()));
        }
        return worldY(hero()) < lead - HeroBehindRival;
    }
    void climbUntil(Race wanted, const char* what)
    {
        for (int frame = 0; frame < wholegame::MostFrames && race().race() != wanted; ++frame) {
            play();
        }
        ASSERT_EQ(race().race(), wanted) << "waited in vain for " << what;
    }
    // A checkered platform of the course that is still waiting for the hero, once one is placed.
    EntityId waitForChecker(std::int32_t type)
    {
        for (int frame = 0; frame < wholegame::MostFrames; ++frame) {
            for (const RunnerStartLinePlatformComponent& checker :
                ComponentAllocator<RunnerStartLinePlatformComponent>::getInstances()) {
                const EntityId id = checker.getEntityId();
                if (!checker.isTriggered() && Entity::getIntegerProperty(id, Key::Type) == type) {
                    return id;
                }
            }
            play();
        }
        ADD_FAILURE() << "no checkered platform came";
        return {};
    }
    // Lets the hero come down with its collisions on and puts a checkered platform of the course's
    // kind under it as it starts to fall, as the course's own would be if the hero steered to one.
    void landOnA(const char* checker, Race after)
    {
        bool placed = false;
        for (int frame = 0; frame < LandingFrames && race().race() != after; ++frame) {
            Entity::setBoolProperty(hero(), Key::CollisionsDisabled, false);
            if (Entity::getBoolProperty(hero(), Key::PlayerIsFalling) && !placed) {
                const EntityId platform = EntityFactory::createObject(checker);
                const eng::Vec2 place = worldOf(hero()) - eng::Vec2 {0.0f, PlatformBelowHero};
                Entity::getTransform(platform)->getNode()->setPosition(place);
                MsgWithEntity add(Msg_Add_Entity_To_Scene, platform);
                sendMessage(add);
                placed = true;
            }
            step();
            watchRivals();
        }
        ASSERT_EQ(race().race(), after) << "the hero's landing did not tell the race";
    }
    void raceToTheFinish()
    {
        climbUntil(Race::StartScheduled, "the start course");
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(Entity::isValid(waitForChecker(EntityType::StartCheckeredPlatform)));
        landOnA("scheck", Race::Racing);
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(heard.count(Msg_Race_Start), 1);
        play();
        EXPECT_GE(racing, 1) << "the rivals set off";
        climbUntil(Race::FinishScheduled, "the finish course");
    }

    PackagePtr racePackage;
    bool dawdle = false;
    bool rivalFinished = false;
    int racing = 0;
};

TEST_F(RaceRun, AHeroThatReachesTheFinishFirstWinsTheRace)
{
    enterTheRace();
    raceToTheFinish();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Entity::isValid(waitForChecker(EntityType::FinishCheckeredPlatform)));
    landOnA("fcheck", Race::CountingToStart);
    EXPECT_FALSE(rivalFinished) << "a rival was on the finish before the hero";
    EXPECT_EQ(heard.count(Msg_Race_Finished), 1);
}

TEST_F(RaceRun, AHeroThatDawdlesBehindTheRivalsLosesTheRace)
{
    enterTheRace();
    dawdle = true;
    raceToTheFinish();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Entity::isValid(waitForChecker(EntityType::FinishCheckeredPlatform)));
    for (int frame = 0; frame < wholegame::MostFrames && !rivalFinished; ++frame) {
        play();
    }
    EXPECT_TRUE(rivalFinished) << "no rival reached the finish";
    dawdle = false;
    landOnA("fcheck", Race::CountingToStart);
    EXPECT_EQ(heard.count(Msg_Race_Finished), 1);
}

TEST_F(RaceRun, ACourseJumpedPastCallsTheRaceOffAndCountsTheNext)
{
    enterTheRace();
    climbUntil(Race::StartScheduled, "the start course");
    ASSERT_FALSE(HasFatalFailure());
    const EntityId checker = waitForChecker(EntityType::StartCheckeredPlatform);
    ASSERT_TRUE(Entity::isValid(checker));
    // The hero flies through the course and on, its collisions off.
    climbUntil(Race::CountingToStart, "the race to give up the missed start");
    EXPECT_EQ(heard.count(Msg_Race_Stop), 1);
    EXPECT_EQ(heard.count(Msg_Race_Start), 0);
}

class RaceVisit : public themevisit::ThemeVisits {
protected:
    void afterBoot() override { racePackage = themevisit::wearUnwornTheme(RunnerEffects::ThemeKey); }
    PackagePtr racePackage;
};

TEST_P(RaceVisit, TheRaceComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(RaceRow, GetParam());
}

const std::vector<Visit>& raceVisits()
{
    using themevisit::InFrames;
    static const std::vector<Visit> all = {
        {"AwayWhileItCounts", {{ThemeState::Entering, 20, false}}},
        {"AwayAfterAClimb", {{ThemeState::Entering, InFrames, false}}},
        {"BackAfterItWentThenAway",
            {{ThemeState::Entering, InFrames, false}, {ThemeState::Idle, 30, true},
                {ThemeState::Entering, 60, false}}},
    };
    return all;
}

std::string visitName(const ::testing::TestParamInfo<Visit>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Visits, RaceVisit, ::testing::ValuesIn(raceVisits()), visitName);

} // namespace
} // namespace kz2
