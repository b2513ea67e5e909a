#include "Components/Platforms/BunnyLeavesPlatform.h"

#include "Components/Boosters/PlushAndEgg.h"
#include "Core/CommonPayloads.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/BunnyRecipes.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/LiveNotifications.h"
#include "Widgets/Text.h"
#include "kz2/ShapeNames.h"

#include "../../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz2 {
namespace {

// What the egg's collection tells the rest of the game: banners and gold.
struct Rewards : MessageHandler {
    std::vector<std::string> banners;
    int gold = 0;
    void handleMessage(Message& message) override
    {
        if (const auto* post = message.as<MsgPostLiveNotification>(); post && post->banner) {
            const auto* text
                = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("NotificationText", post->banner.get()));
            banners.push_back(text ? std::string(text->getString()) : std::string());
        } else if (const auto* add = message.as<MsgWithInt>(); add && message.id == Msg_Add_Gold) {
            gold += add->value;
        }
    }
};

class BunnyLeavesTest : public test::RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/bunny-objects.plist"));
        center.registerHandler(&rewards);
    }
    void TearDown() override
    {
        center.unregisterHandler(&rewards);
        RecipeStageTest::TearDown();
    }
    // The platform as it enters the scene: on the stage, its components woken.
    EntityId enter(EntityId platform)
    {
        stage()->addChild(Entity::getTransform(platform)->getNode());
        for (const ComponentId& component : Entity::getComponentSet(platform)) {
            if (Component* live = component.resolve()) {
                live->awake();
            }
        }
        return platform;
    }
    static BunnyLeavesPlatformBehaviorComponent& leavesOf(EntityId platform)
    {
        return *Entity::getComponent<BunnyLeavesPlatformBehaviorComponent>(platform);
    }
    static void land(EntityId platform)
    {
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
    }
    static void setCollected(int eggs)
    {
        UserSettings::getInstance().setIntegerForKey(EasterEggComponent::CounterKey, eggs);
    }
    static int collected()
    {
        return UserSettings::getInstance().getIntegerForKey(EasterEggComponent::CounterKey, 0);
    }

    Rewards rewards;
};

TEST_F(BunnyLeavesTest, AnEggLiesUnderItsLeavesOnTheSameBoardInEveryTheme)
{
    resourceHelper::setThemeFolder("bunny");
    const EntityId platform = createBunnyLeavesPlatformWithEgg();
    EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::BunnyLeavesPlatform);
    EXPECT_EQ(
        bodyShapes(platform), (std::vector<std::uint64_t> {shapes::platformTopShape, shapes::platformShape}));
    const BunnyEggType egg = leavesOf(platform).eggType();
    ASSERT_GE(egg, BunnyEggType::First);
    ASSERT_LE(egg, BunnyEggType::Last);

    eng::Sprite* board = Entity::getComponent<SpriteComponent>(platform)->getSprite();
    ASSERT_NE(board->getSpriteFrame(), nullptr);
    EXPECT_EQ(board->getSpriteFrame(),
        eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("bunny/invisible-platform.png"));
    // The leaves are the egg scene's child, so they draw over the egg.
    eng::Node* eggScene = findFirstNodeWithName(bunnyEggScene(egg).c_str(), board);
    ASSERT_NE(eggScene, nullptr);
    EXPECT_EQ(eggScene->getParent(), board);
    eng::Node* leaves
        = findFirstNodeWithName(BunnyLeavesPlatformBehaviorComponent::LeavesWithEggScene, board);
    ASSERT_NE(leaves, nullptr);
    EXPECT_EQ(leaves->getParent(), eggScene);

    const EntityId bare = createBunnyLeavesMovingPlatform(false, 2.0f);
    EXPECT_EQ(Entity::getIntegerProperty(bare, Key::Type), EntityType::BunnyLeavesMovingPlatform);
    EXPECT_EQ(leavesOf(bare).eggType(), BunnyEggType::None);
    EXPECT_NE(findFirstNodeWithName(BunnyLeavesPlatformBehaviorComponent::LeavesScene,
                  Entity::getComponent<SpriteComponent>(bare)->getSprite()),
        nullptr);
}

TEST_F(BunnyLeavesTest, LandingShakesTheLeavesOnceAShakeAndPopsTheEggOnlyAtTheFirst)
{
    const EntityId platform = enter(createBunnyLeavesPlatform(true));
    BunnyLeavesPlatformBehaviorComponent& leaves = leavesOf(platform);
    ASSERT_NE(leaves.leavesTimeline(), nullptr);
    ASSERT_NE(leaves.eggTimeline(), nullptr);
    EXPECT_FALSE(leaves.eggTimeline()->isPlaying());

    land(platform);
    EXPECT_TRUE(leaves.leavesTimeline()->isPlaying());
    EXPECT_TRUE(leaves.eggReleased());
    EXPECT_TRUE(leaves.eggTimeline()->isPlaying());
    EXPECT_EQ(leaves.eggTimeline()->getStartFrame(), BunnyLeavesPlatformBehaviorComponent::EggPopFrame);
    play(0.1f);
    const int shakeFrame = leaves.leavesTimeline()->getCurrentFrame();
    land(platform);
    EXPECT_GE(leaves.leavesTimeline()->getCurrentFrame(), shakeFrame)
        << "a landing during a shake changes nothing";

    play(1.0f);
    EXPECT_FALSE(leaves.leavesTimeline()->isPlaying());
    EXPECT_FALSE(leaves.eggTimeline()->isPlaying());
    land(platform);
    EXPECT_TRUE(leaves.leavesTimeline()->isPlaying()) << "a still clump shakes again";
    EXPECT_FALSE(leaves.eggTimeline()->isPlaying()) << "the egg is gone";
}

struct EggRewardCase {
    int before;
    std::vector<std::string> banners;
    int gold;
};

TEST_F(BunnyLeavesTest, AnEggCountsOnceAndEveryFifthShowsTheTotalAndEveryTenthGivesGold)
{
    const EggRewardCase cases[] = {
        {0, {"+1"}, 0},
        {4, {"+1", "eggs 5"}, 0},
        {9, {"+1", "eggs 10"}, 1},
        {18, {"+1"}, 0},
        {19, {"+1", "eggs 20"}, 1},
    };
    for (const EggRewardCase& c : cases) {
        SCOPED_TRACE(c.before);
        setCollected(c.before);
        rewards = {};
        const EntityId platform = enter(createBunnyLeavesPlatform(true));
        land(platform);
        play(1.0f);
        EXPECT_EQ(collected(), c.before + 1);
        EXPECT_EQ(rewards.banners, c.banners);
        EXPECT_EQ(rewards.gold, c.gold);
    }
}

TEST_F(BunnyLeavesTest, AnEggSceneWithASecondFrameEventStillPaysOneEgg)
{
    setCollected(3);
    const EntityId platform = enter(createBunnyLeavesPlatform(true));
    eng::Timeline* egg = leavesOf(platform).eggTimeline();
    ASSERT_NE(egg, nullptr);
    egg->addFrameEvent({egg->getDuration() - 1, "again", ""});
    land(platform);
    play(1.0f);
    EXPECT_EQ(collected(), 4);
    EXPECT_EQ(rewards.banners, (std::vector<std::string> {"+1"}));
}

TEST_F(BunnyLeavesTest, AMissingEggSceneIsReportedAndTheLeavesStillShake)
{
    expectReports = true;
    setCollected(0);
    const EntityId platform = createBunnyLeavesPlatform(false);
    leavesOf(platform).setEggType(static_cast<BunnyEggType>(7));
    enter(platform);
    EXPECT_EQ(leavesOf(platform).eggTimeline(), nullptr);
    EXPECT_FALSE(reports.empty());
    land(platform);
    play(1.0f);
    EXPECT_EQ(collected(), 0);
    EXPECT_FALSE(leavesOf(platform).eggReleased()) << "no egg to pop";
}

} // namespace
} // namespace kz2
