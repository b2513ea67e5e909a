/*
 * Builds monsters through their recipes and checks how they are put together, what their deaths
 * send out and how the three-headed one wakes. A composite name returns the platform, and the
 * monster is reached as its child. The RecipeTest cases look at freshly built objects, while
 * MonsterStageTest adds a running stage and play(), which advances actions in steps of 1/60
 * second, for behaviour that takes time. Messages go through the fixture's center, where Heard
 * collects them.
 */
#include "Factory/MonsterRecipes.h"
#include "Actions/ActionManager.h"
#include "Components/Monsters/Health.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/ThreeHeadedMonster.h"
#include "Components/Monsters/Ufo.h"
#include "Components/Monsters/Walkers.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/SceneUtilityRecipes.h"
#include "Game/AnimationComponents.h"
#include "Game/SoundComponents.h"
#include "Render/GLProgram.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Scene.h"
#include "kz2/ShapeNames.h"

#include "RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::RecipeTest;

// Keeps the announced entities in order of arrival and counts the kills. The center is given its
// address and outlives it, so a test has to unregister it before it goes out of scope.
struct Heard : MessageHandler {
    std::vector<EntityId> added;
    int killed = 0;
    void handleMessage(Message& message) override
    {
        if (message.id == Msg_Add_Entity_To_Scene) {
            added.push_back(message.as<MsgWithEntity>()->entity);
        }
        // The comparison adds 1 or 0, so other messages leave the count alone.
        killed += message.id == Msg_Monster_Killed;
    }
};

TEST_F(RecipeTest, StandingMonstersRideTheirPlatformJustBelowItsTop)
{
    const std::pair<const char*, float> composites[] = {{"greenjumpm", 160}, {"wigglearmm", 140}};
    // Order counts here: componentTypes lists the parts as they were attached, so swapping two
    // attachments in a recipe fails the comparison even though the set of parts is the same.
    const std::vector<std::uint32_t> parts
        = {MonoNodeComponent::TypeId, VisibilityComponent::TypeId, PlayLoopAnimationComponent::TypeId,
            HeadBounceBehaviorComponent::TypeId, AudioNearbyComponent::TypeId, AudioLoopComponent::TypeId,
            ProjectileDamageComponent::TypeId, HealthComponent::TypeId, PhysicsComponent::TypeId};
    for (const auto& [name, offset] : composites) {
        SCOPED_TRACE(name);
        const EntityId platform = EntityFactory::createObject(std::string_view(name));
        ASSERT_EQ(Entity::getChildren(platform).size(), 1u);
        const EntityId monster = Entity::getChildren(platform)[0];
        EXPECT_EQ(componentTypes(monster), parts);
        // The shape named for head bounces has to be the one the monster's first body really
        // carries. The 64-bit hash is narrowed because the property holds a 32-bit integer.
        EXPECT_EQ(Entity::getIntegerProperty(monster, Key::HeadBounceShape),
            static_cast<std::int32_t>(bodyShapes(monster)[0]));
        EXPECT_EQ(Entity::getComponent<VisibilityComponent>(platform)->visibilityOffset(), offset);
        const eng::Node* host = Entity::getComponent<SpriteComponent>(platform)->getNode();
        const eng::Node* node = Entity::getTransform(monster)->getNode();
        EXPECT_EQ(node->getParent(), host);
        // Centred on the host's anchor and 6 points under its top edge: a host 36 points tall
        // would put the monster at y = 30.
        EXPECT_EQ(node->getPosition(),
            (eng::Vec2 {host->getAnchorPointInPoints().x, host->getContentSize().height - 6}));
    }
}

TEST_F(RecipeTest, TwoMonstersDyingInOneFrameLeaveTwoPuffsAndTwoKills)
{
    Heard heard;
    center.registerHandler(&heard);
    const EntityId first = createClassicBlueMonster();
    const EntityId second = createClassicKnuckleDraggerMonster();
    // Moved off the origin so that the last check can tell a puff placed at the monster from one
    // left at a default position.
    Entity::getTransform(first)->getNode()->setPosition({100, 200});
    createAndAddPuffOnZeroHealth(first);
    createAndAddPuffOnZeroHealth(second);
    // Done before the first ASSERT, which can leave the test early and destroy heard while the
    // center still had its address.
    center.unregisterHandler(&heard);

    ASSERT_EQ(heard.added.size(), 2u);
    EXPECT_EQ(heard.killed, 2);
    // Two different ids show that the second death made its own puff and did not reuse the first
    // one.
    EXPECT_NE(heard.added[0], heard.added[1]);
    for (const EntityId puff : heard.added) {
        EXPECT_EQ(Entity::getIntegerProperty(puff, Key::Type), EntityType::MonsterPuff);
        EXPECT_EQ(Entity::getIntegerProperty(puff, Key::Class), EntityClass::Effect);
        EXPECT_EQ(Entity::getComponent<PlayOnceAnimationComponent>(puff)->animationName, "play");
    }
    // The blue monster has no reference node: its puff stands where it stood, plus the offset.
    const auto* visibility = Entity::getComponent<VisibilityComponent>(first);
    EXPECT_EQ(Entity::getTransform(heard.added[0])->getNode()->getPosition(),
        (eng::Vec2 {100, 200}) + visibility->getReferenceNodeOffset());
}

TEST_F(RecipeTest, TheStandAloneThreeHeadedMonsterScrollsOnItsOwnAndIsStatic)
{
    const EntityId onPlatform = EntityFactory::createObject(std::string_view("threeheadm"));
    const EntityId sleeper = Entity::getChildren(onPlatform)[0];
    // As the platform's child it is carried along and has no scrolling part of its own; the
    // stand-alone one below has no host to carry it, so it needs one.
    EXPECT_EQ(Entity::getComponent<ScrollableComponent>(sleeper), nullptr);
    EXPECT_FALSE(Entity::getBoolProperty(sleeper, Key::IsStatic));

    const EntityId alone = EntityFactory::createObject(std::string_view("theadm-static"));
    EXPECT_NE(Entity::getComponent<ScrollableComponent>(alone), nullptr);
    EXPECT_TRUE(Entity::getBoolProperty(alone, Key::IsStatic));
}

TEST_F(RecipeTest, TheUfoIsStompedOnItsSaucerNeverItsBeam)
{
    const EntityId ufo = createClassicUfoObject();
    EXPECT_EQ(Entity::getIntegerProperty(ufo, Key::HeadBounceShape),
        static_cast<std::int32_t>(shapes::ufoCollision));
    EXPECT_NE(Entity::getComponent<UfoBehaviorComponent>(ufo), nullptr);
}

TEST_F(RecipeTest, TheMonsterKidSitsOnItsPlatformsTopAndCannotBeKilled)
{
    const EntityId platform = EntityFactory::createObject(std::string_view("kidmon"));
    ASSERT_EQ(Entity::getChildren(platform).size(), 1u);
    const EntityId kid = Entity::getChildren(platform)[0];
    EXPECT_EQ(Entity::getIntegerProperty(kid, Key::Type), EntityType::MonsterKidCreature);
    EXPECT_EQ(Entity::getIntegerProperty(kid, Key::Class), EntityClass::PlatformCritter);
    const eng::Node* host = Entity::getComponent<SpriteComponent>(platform)->getNode();
    const eng::Node* node = Entity::getTransform(kid)->getNode();
    EXPECT_EQ(node->getParent(), host);
    // Here the offset is upward, 34 points above the host's top edge, where the standing monsters
    // are 6 below it: a 36-point host would put the kid at y = 70.
    EXPECT_EQ(node->getPosition(),
        (eng::Vec2 {host->getAnchorPointInPoints().x, host->getContentSize().height + 34}));
    // It has the part that deals with projectiles, but no HealthComponent whose health could run
    // out.
    EXPECT_NE(Entity::getComponent<ProjectileDamageComponent>(kid), nullptr);
    EXPECT_EQ(Entity::getComponent<HealthComponent>(kid), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u); // it waves now and then
}

// The recipes' monsters on a running stage, where their actions and timelines play.
class MonsterStageTest : public test::RecipeStageTest {
protected:
    // The result is used unchecked by the tests, so the entity passed in has to be one of the
    // three-headed monsters, not the platform that carries it.
    static ClassicThreeHeadedMonsterComponent* behaviour(EntityId monster)
    {
        return Entity::getComponent<ClassicThreeHeadedMonsterComponent>(monster);
    }
};

TEST_F(MonsterStageTest, TheThreeHeadedMonsterWakesWhenTheHeroComesWithin400PointsAndStandsTaller)
{
    const EntityId platform = EntityFactory::createObject(std::string_view("threeheadm"));
    stage()->addChild(Entity::getTransform(platform)->getNode());
    Entity::getTransform(platform)->getNode()->setPosition(320, 700);
    const EntityId monster = Entity::getChildren(platform)[0];
    const EntityId hero = Entity::create();
    // checkProximityToPlayer finds the hero through this global id. RecipeStageTest resets it in
    // TearDown, so it does not leak into later tests.
    Globals::setPlayerEntityId(hero);
    behaviour(monster)->awake();
    EXPECT_EQ(behaviour(monster)->getState(), ClassicThreeHeadedMonsterComponent::State::Sleeping);

    const float monsterY = Entity::getTransform(monster)->getWorldPosition().y;
    // The limit is exclusive: at exactly 400 points the monster sleeps on, and at 399 the next
    // check wakes it.
    Entity::getTransform(hero)->getNode()->setPositionY(monsterY - 400);
    behaviour(monster)->checkProximityToPlayer();
    EXPECT_EQ(behaviour(monster)->getState(), ClassicThreeHeadedMonsterComponent::State::Sleeping);
    Entity::getTransform(hero)->getNode()->setPositionY(monsterY - 399);
    behaviour(monster)->checkProximityToPlayer();
    EXPECT_EQ(behaviour(monster)->getState(), ClassicThreeHeadedMonsterComponent::State::Waking);
    // While waking it still has the sleeping shape. By the time it is Awake the body has the
    // taller one, and HeadBounceShape has to change with it, or it would name a shape the body no
    // longer carries.
    EXPECT_EQ(bodyShapes(monster), std::vector<std::uint64_t> {shapes::threeHeadedMonsterShape});

    // About 60 steps of 1/60 second, enough for the waking to finish.
    play(1.0f);
    EXPECT_EQ(behaviour(monster)->getState(), ClassicThreeHeadedMonsterComponent::State::Awake);
    EXPECT_EQ(bodyShapes(monster), std::vector<std::uint64_t> {shapes::threeHeadedMonsterAwakeShape});
    EXPECT_EQ(Entity::getIntegerProperty(monster, Key::HeadBounceShape),
        static_cast<std::int32_t>(shapes::threeHeadedMonsterAwakeShape));
    // The action is looked up by the timeline's tag, which is what justifies the cast. Waking has
    // to end in the clip named "loop", started at that clip's first frame and repeating.
    const auto* timeline = static_cast<eng::Timeline*>(
        Entity::getTransform(monster)->getNode()->getActionByTag(eng::TimelineActionTag));
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(timeline->getStartFrame(), timeline->getAnimationInfo("loop")->startIndex);
}

TEST_F(MonsterStageTest, TheStandAloneThreeHeadedMonsterWakesAtOnceWithoutLookingForTheHero)
{
    const EntityId monster = EntityFactory::createObject(std::string_view("theadm-static"));
    stage()->addChild(Entity::getTransform(monster)->getNode());
    behaviour(monster)->awake(); // no hero at all: it never looks
    // Idle instead of Sleeping: this kind does not wait for checkProximityToPlayer, and playing on
    // is enough to bring it to Awake.
    EXPECT_EQ(behaviour(monster)->getState(), ClassicThreeHeadedMonsterComponent::State::Idle);
    play(1.0f);
    EXPECT_EQ(behaviour(monster)->getState(), ClassicThreeHeadedMonsterComponent::State::Awake);
    EXPECT_EQ(bodyShapes(monster), std::vector<std::uint64_t> {shapes::threeHeadedMonsterAwakeShape});
}

TEST_F(MonsterStageTest, TheBlueToothMonsterBobsThreeTimesABlink)
{
    const EntityId monster = EntityFactory::createObject(std::string_view("bluetoothm"));
    auto* walker
        = Entity::getComponent<LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent>(monster);
    ASSERT_NE(walker, nullptr);
    // Three full turns of 360 over 144 frames make 7.5 a frame, and 1.1 times that is the 8.25
    // expected below.
    walker->awake();
    // One 144-frame clip, three bobs a clip, at 1.1 times the timeline's speed.
    EXPECT_FLOAT_EQ(walker->getWobbleSpeed(), 1.1f * 3 * 360 / 144);
}

} // namespace
} // namespace kz2
