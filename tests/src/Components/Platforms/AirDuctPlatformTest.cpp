#include "Components/Platforms/AirDuctPlatform.h"

#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

constexpr float NormalJump = 20.57f; // points a frame

TEST(AirDuctPush, IsFullAtTheMouthAndFadesUpAndToTheSides)
{
    EXPECT_FLOAT_EQ(airDuctLiftStrength(360), 1.75f);
    EXPECT_FLOAT_EQ(airDuctLiftStrength(480), 1);
    EXPECT_FLOAT_EQ(airDuctLiftStrength(160), 3);
    struct Case {
        float dx, dy, expected;
    };
    const Case cases[] = {
        {0, 0, 1.75f},
        {0, 180, 0.875f},
        {0, 360, 0},
        {0, 400, 0},
        // 250 points to the side the column reaches half as high.
        {250, 90, 0.875f},
        {-250, 180, 0},
        // Below the mouth the push is stronger than at it.
        {0, -36, 1.925f},
        // Where the column has no reach left nothing is pushed, not even below the mouth.
        {500, 0, 0},
        {500, -20, 0},
        {600, -50, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(airDuctPush(360, 1.75f, c.dx, c.dy), c.expected, 1e-5f) << c.dx << " " << c.dy;
    }
    EXPECT_EQ(airDuctPush(0, 4, 0, 0), 0);
}

class AirDuctPlatformTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        Globals::JumpOffset = NormalJump;
        addFrames({"platforms/custom-platform.png"}, {120, 36});
        duct = makeEntity({300, 400}, EntityClass::Platform, EntityType::StaticAirDuctPlatform);
        createComponent<SpriteComponent>(duct)->loadWithSpriteFrameForTheme("platforms/custom-platform.png");
        nodeOf(duct)->setPosition({300, 400});
        createComponent<AirDuctPlatformBehaviorComponent>(duct);
        stage()->addChild(nodeOf(duct));
        addToScene(duct);
        rider = makeEntity({300, 490}, EntityClass::Player, EntityType::Player);
    }
    void TearDown() override
    {
        Globals::JumpOffset = 0;
        ObjectsTest::TearDown();
    }
    float contact(float speed, std::uint64_t ductShape = shapes::airDuctShape)
    {
        Entity::setFloatProperty(rider, Key::JumpOffset, speed);
        sendContact(rider, duct, shapes::playerBodyShape, ductShape);
        return Entity::getFloatProperty(rider, Key::JumpOffset);
    }

    EntityId duct;
    EntityId rider;
};

TEST_F(AirDuctPlatformTest, TheColumnLiftsSlowRidersOnEachContact)
{
    EXPECT_FLOAT_EQ(contact(5), 5 + 1.75f * 0.75f);
    EXPECT_FLOAT_EQ(contact(-8), -8 + 1.75f * 0.75f);
    // Faster than half a bounce the air lets it through.
    EXPECT_FLOAT_EQ(contact(10.5f), 10.5f);
    // The platform's top is not the column.
    EXPECT_FLOAT_EQ(contact(5, shapes::platformTopShape), 5);
}

TEST_F(AirDuctPlatformTest, ADuctLowOnTheScreenHidesWhenTheRunEnds)
{
    const std::pair<float, bool> cases[] = {{7.5f, false}, {8, true}, {400, true}};
    for (const auto& [y, visible] : cases) {
        nodeOf(duct)->setVisible(true);
        nodeOf(duct)->setPosition({300, y});
        Message ended(Msg_Fall_To_Menu_Started);
        sendMessage(duct, ended);
        EXPECT_EQ(nodeOf(duct)->isVisible(), visible) << y;
    }
}

} // namespace
} // namespace kz2
