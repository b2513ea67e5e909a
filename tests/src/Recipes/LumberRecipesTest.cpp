#include "Recipes/LumberRecipes.h"

#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::RecipeStageTest;

TEST_F(RecipeStageTest, TheAxeIsAThrownShotThatSpinsHalfATurnEveryPointFifteenSeconds)
{
    const EntityId axe = createAxeProjectile();
    EXPECT_EQ(Entity::getIntegerProperty(axe, Key::Type), EntityType::Projectile);
    EXPECT_EQ(Entity::getIntegerProperty(axe, Key::Class), EntityClass::Projectile);
    EXPECT_EQ(Entity::getIntegerProperty(axe, Key::Layer), EntityLayer::Projectiles);
    EXPECT_EQ(bodyShapes(axe), (std::vector<std::uint64_t> {shapes::axeCollision}));
    EXPECT_NE(Entity::getComponent<AppliedGravityProjectileBehaviorComponent>(axe), nullptr);
    const auto* visibility = Entity::getComponent<VisibilityComponent>(axe);
    ASSERT_NE(visibility, nullptr);
    EXPECT_TRUE(visibility->useAABBRect);

    eng::Node* node = Entity::getComponent<SpriteComponent>(axe)->getNode();
    stage()->addChild(node);
    play(0.15f);
    const float turned = node->getRotation();
    EXPECT_GT(turned, 0.0f);
    play(0.6f);
    EXPECT_NEAR(node->getRotation() - turned, 720.0f, 1.0f);
}

} // namespace
} // namespace kz2
