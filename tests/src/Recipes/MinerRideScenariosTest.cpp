#include "Components/Boosters/MinerBasketRide.h"
#include "Components/Platforms/RopePulley.h"
#include "Components/Player/HeroShapes.h"
#include "Core/Entity.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Recipes/MinerRigRecipes.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

#include "../Components/Boosters/MinerRideWorld.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kz2 {
namespace {

constexpr eng::Vec2 RigAt {300, 300};
// The lift's numbers: its wheel lets the rope down from 500 points above the rig's node, and the rope
// holds the basket 110 points above the basket's node; the hero sits 53 points above that node.
constexpr float RopeTop = 500.0f;
constexpr float RopeOnBasket = 110.0f;
constexpr float Seat = 53.0f;
constexpr float HandOverRope = 160.0f; // points of rope left when the hero is let go
constexpr int Seconds = 60; // frames

// The lift from its own recipe in the real physics world over the built shapes, and a hero whose
// body touches what the hero's body touches.
class MinerRideScenariosTest : public testing::MinerRideWorldTest {
protected:
    void SetUp() override
    {
        MinerRideWorldTest::SetUp();
        // The rope's segments, as the content gives them.
        const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
        eng::TextureCache::getInstance()->addTexture(
            eng::Texture2D::createWithPixels(white.data(), 4, 4, false), RopePulleyComponent::RopeTexture);
        CollisionSystem::_numSteps = 1;
        start();
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        CollisionSystem::_numSteps = 1;
        eng::TextureCache::getInstance()->removeTextureForKey(RopePulleyComponent::RopeTexture);
        MinerRideWorldTest::TearDown();
    }
    void start()
    {
        rig = put(createMinerBasketAttachedToPulley(), RigAt);
        basket = Entity::getChildren(rig).front();
        frame();
        hero = makeHero(basketAt() + eng::Vec2 {0, 40});
        auto* body = createComponent<PhysicsComponent>(hero);
        body->configureForCollisions(heroShapes::PlayerBody, CollisionType::Dynamic, false, false, false);
        Entity::setFloatProperty(hero, Key::JumpOffset, -5);
        Entity::setBoolProperty(hero, Key::PlayerIsFalling, true);
        Entity::setIntegerProperty(hero, Key::MovingDirection, 1);
        addToScene(hero);
    }
    void restart()
    {
        scene.destroyAllEntities();
        forget();
        CollisionSystem::_numSteps = 1;
        start();
    }
    eng::Vec2 basketAt() const { return Entity::getTransform(basket)->getWorldPosition(); }
    MinerBasketLiftingComponent* ride() const
    {
        return Entity::getComponent<MinerBasketLiftingComponent>(hero);
    }
    RopePulleyComponent* lift() const { return Entity::getComponent<RopePulleyComponent>(rig); }
    bool handedBack() const
    {
        return ride() == nullptr && !Entity::getBoolProperty(hero, Key::CollisionsDisabled)
            && !Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::MinerBasket)
            && nodeOf(hero)->getRotation() == 0 && cameraOffset == 0;
    }
    // Frames until the ride is under way.
    int board()
    {
        for (int i = 1; i <= Seconds; ++i) {
            frame();
            if (ride() && ride()->getState() == MinerBasketLiftingComponent::State::Lifting) {
                return i;
            }
        }
        return -1;
    }

    EntityId rig;
    EntityId basket;
    EntityId hero;
};

// The hero falling into the basket is seated and carried up, the world stepping twice a frame while
// the rope winds fast; with 160 points of rope left it is thrown out with a jump of 24, given back its
// collisions, and the basket keeps a landing top. The hero rose from where it boarded to about 160 +
// 110 - 53 points under the wheel.
TEST_F(MinerRideScenariosTest, TheBasketCarriesTheHeroUpAndHandsItAJump)
{
    const float boardedAt = nodeOf(hero)->getPositionY();
    ASSERT_GT(board(), 0) << "the hero's body touched the basket and it boarded";
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_EQ(lift()->getLiftedEntity(), hero);
    bool doubleSteps = false;
    float exitJump = 0;
    int frameCount = 0;
    for (; frameCount < 3 * Seconds && exitJump == 0; ++frameCount) {
        frame();
        doubleSteps = doubleSteps || CollisionSystem::_numSteps == 2;
        if (ride() && ride()->getState() == MinerBasketLiftingComponent::State::Lifting) {
            ASSERT_NEAR(nodeOf(hero)->getPositionY() - basketAt().y, Seat, 6) << frameCount << ": seated";
        }
        const float jump = Entity::getFloatProperty(hero, Key::JumpOffset);
        exitJump = jump == MinerBasketLiftingComponent::ExitJump ? jump : 0;
    }
    ASSERT_EQ(exitJump, MinerBasketLiftingComponent::ExitJump) << "thrown out within 3 s";
    EXPECT_TRUE(doubleSteps);
    const float wheelY = RigAt.y + RopeTop;
    EXPECT_NEAR(nodeOf(hero)->getPositionY(), wheelY - HandOverRope - RopeOnBasket + Seat, 20);
    EXPECT_GT(nodeOf(hero)->getPositionY() - boardedAt, 200);
    frames(2);
    EXPECT_TRUE(handedBack());
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanMove));
    EXPECT_TRUE(Entity::getComponent<MinerBasketBonusComponent>(basket)->hasLandingTop());
    frames(Seconds);
    EXPECT_EQ(lift()->getLiftState(), RopePulleyComponent::Stopped);
    EXPECT_EQ(CollisionSystem::_numSteps, 1);
}

// Whichever way the ride ends in the real world, mid-lift, the hero gets its collisions back and the
// world steps once a frame again; the frames after stay sound.
TEST_F(MinerRideScenariosTest, EveryEndOfTheRideGivesTheHeroBack)
{
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"basket gone", [this] { scene.removeEntityFromScene(basket); }},
        {"rig scrolled away", [this] { scene.removeEntityFromScene(rig); }},
        {"run ended",
            [this] {
                Message lost(Msg_Player_Lost);
                scene.handleMessage(lost);
            }},
    };
    for (const Case& c : cases) {
        restart();
        ASSERT_GT(board(), 0) << c.what;
        frames(10);
        ASSERT_NE(ride(), nullptr) << c.what << ": still riding";
        c.end();
        frames(3);
        EXPECT_TRUE(handedBack()) << c.what;
        EXPECT_EQ(CollisionSystem::_numSteps, 1) << c.what;
        frames(Seconds);
        EXPECT_FALSE(Entity::getBoolProperty(hero, Key::CollisionsDisabled)) << c.what;
    }
}

} // namespace
} // namespace kz2
