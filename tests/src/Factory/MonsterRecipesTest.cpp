#include "Factory/MonsterRecipes.h"
#include "Components/Monsters/Health.h"
#include "Components/Monsters/StompReactions.h"
#include "Core/MonoNodeComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/SceneUtilityRecipes.h"
#include "Game/AnimationComponents.h"
#include "Game/SoundComponents.h"
#include "Render/GLProgram.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::RecipeTest;

struct Heard : MessageHandler {
    std::vector<EntityId> added;
    int killed = 0;
    void handleMessage(Message& message) override
    {
        if (message.id == Msg_Add_Entity_To_Scene) {
            added.push_back(message.as<MsgWithEntity>()->entity);
        }
        killed += message.id == Msg_Monster_Killed;
    }
};

TEST_F(RecipeTest, StandingMonstersRideTheirPlatformJustBelowItsTop)
{
    const std::pair<const char*, float> composites[] = {{"greenjumpm", 160}, {"wigglearmm", 140}};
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
        EXPECT_EQ(Entity::getIntegerProperty(monster, Key::HeadBounceShape),
            static_cast<std::int32_t>(bodyShapes(monster)[0]));
        EXPECT_EQ(Entity::getComponent<VisibilityComponent>(platform)->visibilityOffset(), offset);
        const eng::Node* host = Entity::getComponent<SpriteComponent>(platform)->getNode();
        const eng::Node* node = Entity::getTransform(monster)->getNode();
        EXPECT_EQ(node->getParent(), host);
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
    Entity::getTransform(first)->getNode()->setPosition({100, 200});
    createAndAddPuffOnZeroHealth(first);
    createAndAddPuffOnZeroHealth(second);
    center.unregisterHandler(&heard);

    ASSERT_EQ(heard.added.size(), 2u);
    EXPECT_EQ(heard.killed, 2);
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
}

} // namespace
} // namespace kz2
