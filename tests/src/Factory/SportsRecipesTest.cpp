/*
 * Checks the tackle monster line in two ways: what the recipe builds, and what one step of its
 * behaviour does at the margin. The line is a parent entity whose three children are the monsters,
 * and their nodes hang under its node. The first test makes it by its registered name, the second
 * by calling the recipe directly.
 */
#include "Factory/SportsRecipes.h"

#include "Components/Monsters/FootballLineup.h"
#include "Components/Monsters/Health.h"
#include "Components/Monsters/StompReactions.h"
#include "Core/Globals.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Game/SoundComponents.h"
#include "Render/GLProgram.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::RecipeTest;

TEST_F(RecipeTest, TheLineCarriesThreeStillTackleMonstersAlongItsFootAndScrollsForThem)
{
    const EntityId line = EntityFactory::createObject(std::string_view("lineup"));
    // The line itself bears neither type nor class; those sit on its members, checked below.
    EXPECT_FALSE(Entity::getPropertyBag(line).contains(Key::Type));
    EXPECT_FALSE(Entity::getPropertyBag(line).contains(Key::Class));
    EXPECT_EQ(Entity::getIntegerProperty(line, Key::Layer), EntityLayer::Monsters);
    EXPECT_NE(Entity::getComponent<ScrollableComponent>(line), nullptr);
    EXPECT_EQ(Entity::getComponent<VisibilityComponent>(line)->visibilityOffset(), 2.0f);
    const eng::Node* node = Entity::getTransform(line)->getNode();
    EXPECT_EQ(node->getContentSize(), (eng::Size {300, 128}));
    EXPECT_EQ(node->getAnchorPoint(), (eng::Vec2 {0.5f, 0.5f}));

    // The comparison is of whole vectors, so the order of the components counts as well as their
    // presence.
    const std::vector<std::uint32_t> parts = {SpriteComponent::TypeId, PhysicsComponent::TypeId,
        HealthComponent::TypeId, HeadBounceBehaviorComponent::TypeId, AudioNearbyComponent::TypeId,
        ProjectileDamageComponent::TypeId, VisibilityComponent::TypeId};
    const auto members = Entity::getChildren(line);
    // Stops here on another count, because the loop indexes the three entries of xs by member.
    ASSERT_EQ(members.size(), 3u);
    // Centres of three equal slots across the 300 wide line: each slot is 100, so 50, 150 and 250.
    const float xs[] = {50, 150, 250};
    for (std::size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Entity::getIntegerProperty(members[i], Key::Type), EntityType::TackleMonster);
        EXPECT_EQ(Entity::getIntegerProperty(members[i], Key::Class), EntityClass::Monster);
        EXPECT_EQ(componentTypes(members[i]), parts);
        EXPECT_EQ(Entity::getIntegerProperty(members[i], Key::HeadBounceShape),
            static_cast<std::int32_t>(shapes::tackleMonsterCollision));
        const eng::Node* art = Entity::getTransform(members[i])->getNode();
        EXPECT_EQ(art->getParent(), node);
        EXPECT_EQ(art->getPosition(), (eng::Vec2 {xs[i], 0}));
    }
}

TEST_F(RecipeTest, EveryMemberTurnsWithTheLineAtTheMargin)
{
    // Starts the clock afresh and gives it one frame of a sixtieth of a second, so time left by
    // another test cannot affect the step.
    CoreTime::reset();
    CoreTime::update(1.0f / 60);
    const EntityId line = createTackleMonsterLineup();
    Entity::getTransform(line)->getNode()->setPosition(495, 400);
    Entity::getComponent<FootballLineupBehaviorComponent>(line)->performBehavior();
    EXPECT_FLOAT_EQ(Entity::getTransform(line)->getNode()->getPosition().x, 493);
    for (const EntityId member : Entity::getChildren(line)) {
        EXPECT_TRUE(Entity::getComponent<SpriteComponent>(member)->getSprite()->isFlippedX());
    }
}

} // namespace
} // namespace kz2
