/*
 * Checks a platform that the hero charges by rising through it and spends by landing on it. The
 * fixture puts both in the scene, then plays the two halves as a contact between the hero's feet
 * and the platform's top and as a landing message. The charge is seen through isCharged and the
 * sprite's colour, the bounce through the hero's current jump offset. Time passes only when a test
 * steps the actions, so a landing right after the contact meets a nearly full charge.
 */
#include "Components/Platforms/PushUpPlatform.h"

#include "Components/Player/JumpBehaviorComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

constexpr float NormalJump = 20; // points a frame

TEST(ChargedJumpOffset, FallsFromHalfAgainToNormalAsTheChargeFades)
{
    // The bonus shrinks in step with the charge left: at 0.5 it is 20 * (1 + 0.5 * 0.5) = 25. A
    // charge slightly below zero is not clamped and gives 19.9.
    const std::pair<float, float> cases[] = {{1, 30}, {0.5f, 25}, {0, 20}, {-0.01f, 19.9f}};
    for (const auto& [left, expected] : cases) {
        EXPECT_FLOAT_EQ(chargedJumpOffset(NormalJump, left, 1.5f), expected) << left;
    }
}

class PushUpPlatformTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        Globals::JumpOffset = NormalJump;
        addFrames({"platforms/custom-platform.png"}, {120, 36});
        platform = makeEntity({300, 400}, EntityClass::Platform, EntityType::StaticPushUpPlatform);
        createComponent<SpriteComponent>(platform)->loadWithSpriteFrameForTheme(
            "platforms/custom-platform.png");
        // The sprite replaces the entity's node, so the place is given again.
        nodeOf(platform)->setPosition({300, 400});
        createComponent<PushUpPlatformBehaviorComponent>(platform);
        stage()->addChild(nodeOf(platform));
        addToScene(platform);
        hero = makeEntity({300, 380}, EntityClass::Player, EntityType::Player);
        createComponent<JumpBehaviorComponent>(hero);
        Globals::setPlayerEntityId(hero);
        // 12 is less than the normal 20, which makes the hero count as rising, so the next feet
        // contact can charge the platform.
        Entity::setFloatProperty(hero, Key::JumpOffset, 12);
    }
    void TearDown() override
    {
        // The jump offset is a global that outlives the fixture, so it is put back to 0 for the
        // tests that follow.
        Globals::JumpOffset = 0;
        ObjectsTest::TearDown();
    }
    void passThrough(std::uint64_t heroShape = shapes::playerFeetShape, std::int32_t toi = ToiState_Touching)
    {
        sendContact(hero, platform, heroShape, shapes::platformTopShape, toi);
    }
    void land() const
    {
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
    }
    bool charged() const
    {
        return Entity::getComponent<PushUpPlatformBehaviorComponent>(platform)->isCharged();
    }
    float heroJump() const
    {
        return Entity::getComponent<JumpBehaviorComponent>(hero)->getCurrentJumpOffset();
    }
    eng::Color3B color() const
    {
        return Entity::getComponent<SpriteComponent>(platform)->getSprite()->getColor();
    }

    EntityId platform;
    EntityId hero;
};

TEST_F(PushUpPlatformTest, OnlyTheRisingHerosFeetCharge)
{
    // Each of these three contacts breaks one condition: the wrong hero shape, a contact that has
    // separated, and a hero still at the full 20.
    passThrough(shapes::playerBodyShape);
    passThrough(shapes::playerFeetShape, ToiState_Separated);
    Entity::setFloatProperty(hero, Key::JumpOffset, NormalJump);
    passThrough();
    EXPECT_FALSE(charged());

    Entity::setFloatProperty(hero, Key::JumpOffset, 12);
    passThrough();
    EXPECT_TRUE(charged());
    EXPECT_EQ(color(), (eng::Color3B {255, 255, 28}));
}

TEST_F(PushUpPlatformTest, ALandingOnAFreshChargeBouncesHalfAgainAndDipsDeeper)
{
    passThrough();
    land();

    // A full charge gives 1.5 * 20 = 30; the tolerance leaves room for a charge that has just
    // begun to fade.
    EXPECT_NEAR(heroJump(), 1.5f * NormalJump, 0.05f);
    EXPECT_FALSE(charged());
    // By 1.9 seconds the dip is over and the platform must be back at its height of 400.
    stepActions(1.9f);
    EXPECT_NEAR(nodeOf(platform)->getPosition().y, 400, 1e-3);

    // Once landed on, it never charges again.
    Entity::setFloatProperty(hero, Key::JumpOffset, 12);
    passThrough();
    EXPECT_FALSE(charged());
}

TEST_F(PushUpPlatformTest, AnUnusedChargeFadesBackToOrangeAndCanBeTakenAgain)
{
    passThrough();
    // No landing comes within these 1.6 seconds, so the charge runs out by itself.
    stepActions(1.6f);
    EXPECT_FALSE(charged());
    EXPECT_EQ(color(), (eng::Color3B {222, 128, 23}));

    // Only a landing ends the charging for good; a charge that faded unused may be taken again.
    passThrough();
    EXPECT_TRUE(charged());
}

} // namespace
} // namespace kz2
