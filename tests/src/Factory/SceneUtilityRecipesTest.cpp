/*
 * Runs scene recipes and reads the finished entities back: integer properties for type, class and
 * layer, components for the trigger height and the physics body, child nodes for placement. Each
 * test builds its own entities inside the shared fixture. The ASSERT checks stop a test before a
 * null body or a missing child would be read.
 */
#include "Factory/SceneUtilityRecipes.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Game/SceneCameraThresholdComponent.h"
#include "Recipes/DecorationRecipes.h"
#include "Recipes/SharedSteps.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::RecipeTest;

TEST_F(RecipeTest, TypesClassesAndLayersOfTheSmallRecipes)
{
    struct Row {
        const char* what;
        EntityId id;
        std::int32_t type, entityClass, layer;
    };
    // The recipes run while this table is being filled, so all five entities exist side by side
    // before the first check.
    const Row rows[] = {
        {"skeno on no layer", createSkenoObject("monsterpuff", EntityLayer::None), EntityType::SpriteObject,
            EntityClass::SceneObject, EntityLayer::None},
        {"keeper", createSceneCameraThresholdKeeperEntity(300), EntityType::SceneCameraThresholdKeeper,
            EntityClass::Effect, EntityLayer::Background},
        {"end line", createEndLine(), EntityType::EndLine, EntityClass::SceneObject, EntityLayer::Background},
        {"logo", createLogo(), EntityType::Logo, EntityClass::Background, EntityLayer::Items},
        {"sprite object", createSpriteObject("platforms/static-platform.png"), EntityType::SpriteObject,
            EntityClass::SceneObject, EntityLayer::WorldFront},
    };
    for (const Row& row : rows) {
        // Names the row in a failure, since the same three checks serve each recipe.
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Entity::getIntegerProperty(row.id, Key::Type), row.type);
        EXPECT_EQ(Entity::getIntegerProperty(row.id, Key::Class), row.entityClass);
        EXPECT_EQ(Entity::getIntegerProperty(row.id, Key::Layer), row.layer);
    }
    // Index 1 is the keeper, so this line depends on the order of the table.
    EXPECT_EQ(Entity::getComponent<SceneCameraThresholdComponent>(rows[1].id)->triggerHeight, 300.0f);
}

TEST_F(RecipeTest, APhysicsPieceTumblesUnderEightTimesTheGravity)
{
    const EntityId piece
        = createScenePhysicsPiece("platforms/broken-left-platform.png", "platform-collision");
    const auto* body = Entity::getComponent<PhysicsComponent>(piece);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getShapeHash(), shapes::platformShape);
    ASSERT_NE(body->getBody(), nullptr);
    EXPECT_EQ(body->getBody()->GetGravityScale(), 8.0f);
    // Free rotation is what lets the piece tumble; with it fixed the body would only fall.
    EXPECT_FALSE(body->getBody()->IsFixedRotation());
    EXPECT_EQ(Entity::getIntegerProperty(piece, Key::Type), EntityType::ScenePhysicsPiece);
}

TEST_F(RecipeTest, AMonsterInAStaticPlatformStandsCentredFiftyPointsAboveIt)
{
    // The plus turns the captureless lambda into a plain function pointer.
    const EntityId host
        = createMonsterInStaticPlatform(+[] { return createSpriteObject("monsters/blue-monster.png"); });
    ASSERT_EQ(Entity::getChildren(host).size(), 1u);
    const eng::Node* hostNode = Entity::getComponent<SpriteComponent>(host)->getNode();
    // The expected place follows the host's content size: a host 100 wide and 40 high would put
    // the monster at (50, 90).
    EXPECT_EQ(Entity::getTransform(Entity::getChildren(host)[0])->getNode()->getPosition(),
        (eng::Vec2 {hostNode->getContentSize().width / 2, hostNode->getContentSize().height + 50}));
    EXPECT_FALSE(Entity::getPropertyBag(host).contains(Key::OffsetHeight));
}

} // namespace
} // namespace kz2
