#include "Components/Platforms/BoostUpPlatform.h"

#include "Components/Player/JumpBehaviorComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include <cmath>

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

constexpr float Gravity = 0.6f; // points a frame a frame
constexpr float NormalJump = 20.57f; // points a frame

TEST(BoostLimitOffset, ARisingHeroIsTakenJustAboveAndAFallingOneOnlyWhenClose)
{
    EXPECT_EQ(boostLimitOffset(false, -30), 80);
    EXPECT_EQ(boostLimitOffset(false, 200), 80);
    EXPECT_EQ(boostLimitOffset(true, 40), 120);
    EXPECT_EQ(boostLimitOffset(true, -10), 120);
    EXPECT_EQ(boostLimitOffset(true, 40.5f), std::nullopt);
    EXPECT_NEAR(boostSpeedForHeight(650, Gravity), 27.93f, 0.01f);
}

class BoostUpPlatformTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        Globals::JumpOffset = NormalJump;
        Globals::GravityOffset = Gravity;
        Globals::ActiveCharacter = "original";
        addFrames({"platforms/custom-platform.png"}, {120, 36});
        platform = makeEntity({300, 400}, EntityClass::Platform, EntityType::StaticBoostUpPlatform);
        createComponent<SpriteComponent>(platform)->loadWithSpriteFrameForTheme(
            "platforms/custom-platform.png");
        nodeOf(platform)->setPosition({300, 400});
        auto* boost = createComponent<BoostUpPlatformBehaviorComponent>(platform);
        // The top chevron first, as the recipe adds them; the behaviour lists them bottom up.
        for (int i = 0; i < 3; ++i) {
            arrows.push_back(eng::Sprite::create());
            nodeOf(platform)->addChild(arrows.back());
        }
        for (int i = 2; i >= 0; --i) {
            boost->addArrow(arrows[static_cast<std::size_t>(i)]);
        }
        stage()->addChild(nodeOf(platform));
        hero = makeEntity({300, 380}, EntityClass::Player, EntityType::Player);
        createComponent<JumpBehaviorComponent>(hero);
        Globals::setPlayerEntityId(hero);
        addToScene(hero);
        addToScene(platform);
    }
    void TearDown() override
    {
        Globals::JumpOffset = 0;
        Globals::GravityOffset = 0;
        Globals::ActiveCharacter.clear();
        ObjectsTest::TearDown();
    }
    void feetThrough(float heroY, float jumpSpeed, std::uint64_t heroShape = shapes::playerFeetShape)
    {
        nodeOf(hero)->setPosition({300, heroY});
        Entity::setFloatProperty(hero, Key::JumpOffset, jumpSpeed);
        Entity::setBoolProperty(hero, Key::PlayerIsFalling, jumpSpeed < 0);
        sendContact(hero, platform, heroShape, shapes::boostUpPlatformShape);
    }
    const JumpOffsetBooster& booster() const
    {
        return Entity::getComponent<JumpBehaviorComponent>(hero)->getBooster();
    }
    bool boosting() const
    {
        return Entity::getComponent<BoostUpPlatformBehaviorComponent>(platform)->isBoosting();
    }

    EntityId platform;
    EntityId hero;
    std::vector<eng::Sprite*> arrows;
};

TEST_F(BoostUpPlatformTest, ARisingHerosFeetAreBoostedOnceAHalfSecond)
{
    feetThrough(380, 12, shapes::playerBodyShape);
    EXPECT_FALSE(booster().active);

    feetThrough(380, 12);
    ASSERT_TRUE(booster().active);
    EXPECT_FLOAT_EQ(booster().limit, 480);
    EXPECT_NEAR(booster().target, 27.93f, 0.01f);

    // A falling hero close over the platform would be caught at +120, but not while it re-arms.
    feetThrough(430, -3);
    EXPECT_FLOAT_EQ(booster().limit, 480);
    stepActions(0.52f);
    EXPECT_FALSE(boosting());
    feetThrough(430, -3);
    EXPECT_FLOAT_EQ(booster().limit, 520);
}

TEST_F(BoostUpPlatformTest, AHeroThatBouncedOnItIsNeverBoosted)
{
    // The hero's landing reaches the platform before the platform's own collision of that contact.
    Message landing(Msg_Jumped_On);
    sendMessage(platform, landing);
    feetThrough(410, NormalJump);
    feetThrough(380, 12);
    EXPECT_FALSE(booster().active);
}

TEST_F(BoostUpPlatformTest, TheChevronsLightFromTheBottomUpThenPause)
{
    const eng::Color3B idle {107, 112, 228};
    for (const eng::Sprite* arrow : arrows) {
        EXPECT_EQ(arrow->getColor(), idle);
    }
    // The frame at which each chevron is brightest in the first cycle, and in the half that follows.
    constexpr int CycleFrames = 34; // 0.56 s
    std::vector<int> brightest(arrows.size(), 0), secondCycle(arrows.size(), 0);
    std::vector<int> peak(arrows.size(), 0), secondPeak(arrows.size(), 0);
    for (int frame = 1; frame <= CycleFrames * 3 / 2; ++frame) {
        stepActions(testing::ReferenceFrame);
        for (std::size_t i = 0; i < arrows.size(); ++i) {
            const int green = arrows[i]->getColor().g;
            const bool first = frame <= CycleFrames;
            int& best = first ? peak[i] : secondPeak[i];
            if (green > best) {
                best = green;
                (first ? brightest[i] : secondCycle[i]) = frame;
            }
        }
    }
    EXPECT_GT(peak[0], 190);
    // Bottom, middle, top one step apart; then the bottom one again after a pause of a step.
    const int step = brightest[1] - brightest[2];
    EXPECT_GE(step, 8);
    EXPECT_EQ(brightest[0] - brightest[1], step);
    EXPECT_EQ(secondCycle[2] - brightest[0], 2 * step);
}

} // namespace
} // namespace kz2
