/*
 * Covers two kinds of black hole, from the parts their recipes add to how they react to a touch.
 * The first test only reads the entities; the other two deliver collision messages to the hole
 * themselves, because nothing here routes contacts to it. For the lid the contact is made up by
 * hand, while the hero's capture uses contacts found by a real collision world.
 */
#include "Recipes/BlackHoleRecipes.h"

#include "Components/Monsters/BlackHole.h"
#include "Core/ComponentPool.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::RecipeStageTest;
using test::RecipeTest;

// Returns one flag for each physics body, in component order, so the result lines up with the list
// from bodyShapes(). Ids that no longer resolve are skipped, and the type id is checked before the
// static_cast, which checks nothing itself.
std::vector<bool> sensors(EntityId id)
{
    std::vector<bool> flags;
    for (const ComponentId& component : Entity::getComponentSet(id)) {
        Component* live = component.resolve();
        if (live && live->getTypeId() == PhysicsComponent::TypeId) {
            flags.push_back(static_cast<PhysicsComponent*>(live)->isSensor());
        }
    }
    return flags;
}

TEST_F(RecipeTest, TheClassicHoleCatchesByItsCoreAndSwirlThePlumbersByItsMouthAlone)
{
    struct Case {
        const char* name;
        std::int32_t type;
        std::uint32_t behaviour;
        std::vector<std::uint64_t> shapes;
        std::vector<bool> sensors;
    };
    const Case cases[] = {
        {"hole", EntityType::BlackHole, BlackHoleBehaviorComponent::TypeId,
            {shapes::blackHoleShape, shapes::blackHoleSensorShape}, {false, true}},
        {"blackHP", EntityType::BlackHolePlumber, BlackHolePlumberComponent::TypeId,
            {shapes::blackHolePlumberShape}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntityId hole = EntityFactory::createObject(std::string_view(c.name));
        EXPECT_EQ(Entity::getIntegerProperty(hole, Key::Type), c.type);
        EXPECT_EQ(Entity::getIntegerProperty(hole, Key::Class), EntityClass::BlackHole);
        EXPECT_EQ(Entity::getIntegerProperty(hole, Key::Layer), EntityLayer::Platforms);
        EXPECT_EQ(bodyShapes(hole), c.shapes);
        EXPECT_EQ(sensors(hole), c.sensors);
        // The expected list is put together from the row: the sprite, one physics component for
        // each shape, then the behaviour and the two shared parts. The hole with two shapes comes
        // to six entries and the plumber with one shape to five.
        std::vector<std::uint32_t> parts {SpriteComponent::TypeId};
        parts.insert(parts.end(), c.shapes.size(), PhysicsComponent::TypeId);
        parts.insert(parts.end(), {c.behaviour, ScrollableComponent::TypeId, VisibilityComponent::TypeId});
        EXPECT_EQ(componentTypes(hole), parts);
    }
}

TEST_F(RecipeStageTest, ThePlumbersLidHangsOpenFromItsHingeAndShutsOverTheMouthAtTheFirstTouch)
{
    const EntityId hole = createBlackHolePlumber();
    eng::Node* sprite = Entity::getComponent<SpriteComponent>(hole)->getNode();
    stage()->addChild(sprite);
    eng::Node* lid = findFirstNodeWithName(BlackHolePlumberComponent::LidName, sprite);
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->getParent(), sprite);
    // Open is 90 degrees and shut is 0, which the last checks rely on.
    EXPECT_EQ(lid->getRotation(), 90.0f);
    EXPECT_EQ(lid->getPosition(), (eng::Vec2 {12, 72}));
    // A node turns about its anchor, so an anchor at about 15 percent of the width puts the hinge
    // near one end of the lid instead of its middle.
    EXPECT_NEAR(lid->getAnchorPoint().x, 0.155f, 1e-6f);

    // Any touch shuts it, a coin's as well as the hero's.
    const EntityId coin = Entity::create();
    Entity::setIntegerProperty(coin, Key::Type, EntityType::SceneCoin);
    // The contact needs no bodies or world: the event just names both entities, and the message is
    // addressed to the hole.
    CollisionEvent event;
    event.entityA = coin;
    event.entityB = hole;
    MsgOnCollision contact(event, hole);
    sendMessage(hole, contact);
    // The lid shuts over time, so half a second is played before its angle is read.
    play(0.5f);
    EXPECT_EQ(lid->getRotation(), 0.0f);
    EXPECT_TRUE(Entity::getComponent<BlackHolePlumberComponent>(hole)->lidClosed());
}

// The hero's body near a hole in a real world: only its core, never the wide swirl, takes the hero.
TEST_F(RecipeStageTest, AHeroWhoseBodyTouchesTheCoreIsCaughtAndOneInTheSwirlIsNot)
{
    // Reach is the sum of the two radii, 33 + 28 = 61. At 50 the circles overlap by 11 points, and
    // at 80 they are 19 points apart.
    for (const float distance : {50.0f, 80.0f}) {
        SCOPED_TRACE(distance);
        CollisionSystem world;
        // The world is made current before the hole and the hero are built, so that their bodies
        // belong to it and not to the one of the round before.
        world.makeCurrent();
        const EntityId hole = createBlackHole();
        eng::Node* holeNode = Entity::getTransform(hole)->getNode();
        holeNode->setPosition(320, 500);
        stage()->addChild(holeNode);
        const EntityId hero = Entity::create();
        Entity::setIntegerProperty(hero, Key::Type, EntityType::Player);
        Entity::setIntegerProperty(hero, Key::Class, EntityClass::Player);
        auto* sprite = createComponent<SpriteComponent>(hero);
        sprite->getNode()->setPosition(320 + distance, 500);
        stage()->addChild(sprite->getNode());
        createComponent<PhysicsComponent>(hero)->configureForCollisions(
            shapes::playerBodyShape, CollisionType::Dynamic, false, false, false);

        std::vector<CollisionEvent> events;
        world.evaluateCollisions(events, 1.0f / 60);
        // Whatever the single step reports goes to the hole unfiltered. Telling a touch of the
        // core from one of the swirl is thus left to the hole's own behaviour.
        for (const CollisionEvent& event : events) {
            MsgOnCollision contact(event, hole);
            sendMessage(hole, contact);
        }
        // The body is a circle of 33 points, the core one of 28.
        EXPECT_EQ(Entity::getComponent<BlackHoleBehaviorComponent>(hole)->hasCapturedHero(), distance < 61);
        EXPECT_EQ(Entity::getBoolProperty(hero, Key::CollisionsDisabled), distance < 61);
        // The entities are cleared while this round's world still exists, since it is destroyed at
        // the end of the loop body. This also keeps the first hero and hole out of the second
        // round.
        Entity::clear();
    }
}

} // namespace
} // namespace kz2
