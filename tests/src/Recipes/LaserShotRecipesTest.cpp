/*
 * Builds one space bolt and checks its kind and body, then its movement, then the box that decides
 * when it is off the screen.
 */
#include "Recipes/LaserShotRecipes.h"

#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/Globals.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::RecipeTest;

TEST_F(RecipeTest, TheSpaceBoltFliesStraightAndGoesOnceItHasLeftTheScreenAtAnySide)
{
    const EntityId bolt = createSpaceProjectile();
    EXPECT_EQ(Entity::getIntegerProperty(bolt, Key::Type), EntityType::Projectile);
    EXPECT_EQ(Entity::getIntegerProperty(bolt, Key::Class), EntityClass::Projectile);
    EXPECT_EQ(Entity::getIntegerProperty(bolt, Key::Layer), EntityLayer::Projectiles);
    EXPECT_EQ(bodyShapes(bolt), (std::vector<std::uint64_t> {shapes::spaceLaserCollision}));
    // Pins the number itself, so a changed constant fails here even if the body still agrees with
    // it.
    EXPECT_EQ(shapes::spaceLaserCollision, 0x6b89696cu);

    auto* motion = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(bolt);
    ASSERT_NE(motion, nullptr);
    eng::Node* node = Entity::getTransform(bolt)->getNode();
    node->setPosition(320, 400);
    motion->setTrajectory({20, 24});
    // Makes each call below one full frame: five steps of {20, 24} add {100, 120} to the start at
    // {320, 400}.
    CoreTime::fpsFactor = 1.0f;
    for (int i = 0; i < 5; ++i) {
        motion->performBehavior();
    }
    EXPECT_EQ(node->getPosition(), (eng::Vec2 {420, 520}));

    const auto* visibility = Entity::getComponent<VisibilityComponent>(bolt);
    ASSERT_NE(visibility, nullptr);
    ASSERT_TRUE(visibility->useAABBRect);
    const eng::Rect screen {0, 0, 640, 960};
    struct Case {
        eng::Vec2 at;
        bool gone;
    };
    // The bolt's extent counts, not just its centre: at x 635 it still overlaps the 640 wide
    // screen, while at 700, -60 or y 1010 it is wholly outside.
    for (const Case& c : {Case {{320, 400}, false}, Case {{700, 400}, true}, Case {{-60, 400}, true},
             Case {{320, 1010}, true}, Case {{635, 400}, false}}) {
        EXPECT_EQ(isOffScreen(*visibility, c.at, screen), c.gone) << c.at.x << ", " << c.at.y;
    }
}

} // namespace
} // namespace kz2
