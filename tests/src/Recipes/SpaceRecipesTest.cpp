#include "Recipes/SpacePlatformRecipes.h"

#include "Components/Platforms/FallBehavior.h"
#include "Core/Globals.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

using test::RecipeTest;
using Types = std::vector<std::uint32_t>;

// The rock falls as whatever sprite the breaking platform hands it, from where it is put, by the
// fall it is given: nothing of the stand-in sprite or a body gets in the way.
TEST_F(RecipeTest, RockPieceFallsAsTheSpriteItIsHanded)
{
    const EntityId piece = createSpaceCrumblingPlatformRockPieceEntity();
    EXPECT_EQ(Entity::getIntegerProperty(piece, Key::Type), EntityType::SpaceCrumblingPlatformRockPiece);
    EXPECT_EQ(Entity::getIntegerProperty(piece, Key::Class), EntityClass::SceneObject);
    EXPECT_EQ(Entity::getIntegerProperty(piece, Key::Layer), EntityLayer::Platforms);
    EXPECT_EQ(componentTypes(piece),
        (Types {SpriteComponent::TypeId, ScrollableComponent::TypeId, FallBehaviorComponent::TypeId,
            VisibilityComponent::TypeId}));
    EXPECT_TRUE(bodyShapes(piece).empty());

    eng::RefPtr<eng::Sprite> rock(eng::Sprite::create());
    Entity::getComponent<MonoNodeComponent>(piece)->setNode(rock.get(), false);
    rock->setPosition({200, 300});
    auto* fall = Entity::getComponent<FallBehaviorComponent>(piece);
    constexpr float Down = -0.24f; // points per frame squared
    constexpr float Drift = 0.5f;
    fall->configure(Down, Drift, 0.3f);
    fall->makeFall();
    CoreTime::deltaTime = 1.0f / 60;
    CoreTime::fpsFactor = 1.0f;
    fall->performBehavior();
    fall->performBehavior();
    // Two frames from rest: half of a times two squared.
    EXPECT_NEAR(rock->getPositionY(), 300 + Down * 2, 1e-3f);
    EXPECT_GT(rock->getPositionX(), 200);
    EXPECT_NEAR(rock->getRotation(), 0.6f, 1e-3f);
    CoreTime::reset();
}

} // namespace
} // namespace kz2
