/*
 * Creates forty music notes by name through the entity factory and checks that they share one
 * curve size and one set of animation names, while their speed takes either sign.
 */
#include "Recipes/HeadphonesRecipes.h"

#include "Components/Platforms/EightCurveMovement.h"
#include "Game/AnimationComponents.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string_view>

namespace kz2 {
namespace {

using test::RecipeTest;

TEST_F(RecipeTest, AMusicNoteWigglesAlongASmallCurveEitherWayAndKeepsFlyingBehindTheMenus)
{
    // Keeps one entry for each distinct speed, in ascending order, so two directions of equal size
    // leave two entries with the negative one first: about -0.0236 and 0.0236.
    std::set<float> speeds;
    for (int i = 0; i < 40; ++i) {
        const EntityId note = EntityFactory::createObject(std::string_view("musnote"));
        auto* curve = Entity::getComponent<EightCurveMovementComponent>(note);
        EXPECT_EQ(curve->getWidth(), 10.0f);
        EXPECT_EQ(curve->getHeight(), 5.0f);
        EXPECT_TRUE(curve->_staticMoving);
        speeds.insert(curve->getSpeed());
        auto* wiggle = Entity::getComponent<PlayRandomLoopAnimationComponent>(note);
        EXPECT_EQ(wiggle->timelineFileName, "musicnote");
        EXPECT_EQ(wiggle->animationName, "wiggle");
        EXPECT_EQ(wiggle->randomAnimationName, "ring");
        Entity::destroy(note);
    }
    // Forty notes that all flew one way would be a one-in-a-trillion draw.
    constexpr float Speed = 3.0f * static_cast<float>(M_PI) / 400.0f;
    // Stops the test before the iterators below are dereferenced, which an empty set would not
    // allow.
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_FLOAT_EQ(*speeds.begin(), -Speed);
    EXPECT_FLOAT_EQ(*speeds.rbegin(), Speed);
}

} // namespace
} // namespace kz2
