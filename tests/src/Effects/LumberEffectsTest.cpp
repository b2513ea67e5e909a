/*
 * Sends suit changes straight to a LumberEffects theme and checks that the axe thrower and the
 * arm's physics body come and go together on the hero. The helpers read the hero and the theme
 * anew at each call, so they show the state after the latest message.
 */
#include "Effects/LumberEffects.h"

#include "Components/Player/ParabolaShoot.h"
#include "Core/Physics/PhysicsComponent.h"
#include "EngineExt/NodeHelpers.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

class LumberEffectsTest : public test::ThemeStageTest<> {
protected:
    void switchTo(const std::string& theme)
    {
        MsgTranstionSuit message = test::suitChange(theme);
        lumber.handleMessage(message);
    }
    // The thrower has to be the single shooter; a default left beside it would make two.
    bool throwsAxes() const
    {
        return Entity::getComponent<ParabolaShootComponent>(hero) != nullptr
            && Entity::getComponents(hero, PlayerShootComponent::TypeId).size() == 1;
    }
    const PhysicsComponent* arm() const
    {
        // An arm that is gone resolves to null, and the cast keeps it null.
        return static_cast<const PhysicsComponent*>(lumber.armBody().resolve());
    }

    LumberEffects lumber;
};

// Its key puts the axe thrower and the arm's body on the hero; every suit change after that, its own
// key too, takes both off again, and an idle theme ignores other worlds.
TEST_F(LumberEffectsTest, ItsKeyPutsOnTheAxeAndTheArmAndAnySuitChangeTakesThemOff)
{
    switchTo("original");
    EXPECT_EQ(lumber.state(), ThemeState::Idle);
    EXPECT_FALSE(throwsAxes());
    // The second round also shows that the theme can be put on again after leaving.
    for (const char* leaving : {LumberEffects::ThemeKey, "original"}) {
        switchTo(LumberEffects::ThemeKey);
        EXPECT_EQ(lumber.state(), ThemeState::Active);
        EXPECT_TRUE(throwsAxes());
        ASSERT_NE(arm(), nullptr);
        EXPECT_EQ(arm()->getShapeHash(), shapes::lumberArmShape);
        EXPECT_EQ(arm()->getNode(), findFirstNodeWithName(LumberEffects::ArmNode, hero));
        EXPECT_NE(arm()->getNode(), nullptr);

        // Copied before leaving, so the check below asks whether that very body is gone, whatever
        // id the theme holds by then.
        const ComponentId body = lumber.armBody();
        switchTo(leaving);
        EXPECT_EQ(lumber.state(), ThemeState::Idle) << leaving;
        EXPECT_FALSE(throwsAxes()) << leaving;
        EXPECT_NE(Entity::getComponent<PlayerShootComponent>(hero), nullptr) << "the default is back";
        EXPECT_EQ(body.resolve(), nullptr) << leaving;
    }
}

} // namespace
} // namespace kz2
