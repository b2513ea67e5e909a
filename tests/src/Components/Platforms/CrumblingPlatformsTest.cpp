#include "Components/Platforms/CrumblingPlatforms.h"

#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Recipes/SpacePlatformRecipes.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Storage/EncryptedValueMap.h"
#include "kz2/ShapeNames.h"

#include "../SpaceObjectsFixture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

namespace kz2 {
namespace {

using testing::SpaceObjectsTest;

constexpr eng::Vec2 PlatformAt {300, 400};
constexpr int CrumbleDelayFrames = 10; // 0.15 s, and the first frame of an action takes no time
// 0.63 s after the landing it is gone: not at 0.6 s, by 0.7 s (each action's first frame takes no time).
constexpr int SoonerFrames = 36;
constexpr int GoneFrames = 42;

class SpacePlatformsTest : public SpaceObjectsTest {
protected:
    void SetUp() override
    {
        SpaceObjectsTest::SetUp();
        addFrames(
            {"cheese-platform/cheese-platform.png", "crumbling-platform/crumbling-platform.png"}, {120, 36});
    }
    void addCheeseFrames()
    {
        for (int n = 1; n <= CheesePlatformBehaviorComponent::CrumbleFrames; ++n) {
            addFrames({fmt::format("cheese-platform/{:02}.png", n).c_str()}, {120, 120});
        }
    }
    void addRockFrames()
    {
        addFrames({"crumbling-platform/rock1.png", "crumbling-platform/rock2.png",
                      "crumbling-platform/rock3.png", "crumbling-platform/rock4.png"},
            {120, 36});
    }
    static void land(EntityId platform)
    {
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
    }
    static eng::SpriteFrame* frameNamed(const char* name)
    {
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(std::string("original/") + name);
    }
};

// The first landing lets everything through at once and fades what stands on the cheese; 0.15 s later
// it drops into its taller crumbling frames, and it is gone 0.63 s after the landing. Landing again
// meanwhile changes nothing.
TEST_F(SpacePlatformsTest, CheeseGivesWayUnderTheFirstLandingAndIsGoneAfterItsCrumbling)
{
    addCheeseFrames();
    const EntityId cheese = put(createSpaceCheesePlatformEntity(), PlatformAt);
    eng::RefPtr<eng::Sprite> sprite(entitySprite(cheese));
    ASSERT_NE(sprite, nullptr);
    eng::RefPtr<eng::Node> item(eng::Node::create());
    sprite->addChild(item.get());

    land(cheese);
    EXPECT_TRUE(passesThrough(cheese, shapes::platformTopShape));
    EXPECT_TRUE(passesThrough(cheese, shapes::platformShape));
    frames(CrumbleDelayFrames - 1);
    EXPECT_LT(item->getOpacity(), 64) << "what stood on it fades";
    EXPECT_EQ(sprite->getSpriteFrame(), frameNamed("cheese-platform/cheese-platform.png"))
        << "while it is whole";
    land(cheese);
    frame();
    EXPECT_EQ(item->getOpacity(), 0);
    // The landing's dip is a few points; the crumbling frames hang far lower.
    EXPECT_LT(sprite->getPositionY(), PlatformAt.y - CheesePlatformBehaviorComponent::CrumbleDrop / 2);
    EXPECT_EQ(sprite->getSpriteFrame(), frameNamed("cheese-platform/01.png"));
    frames(SoonerFrames - CrumbleDelayFrames);
    EXPECT_EQ(timesRemoved(cheese), 0);
    frames(GoneFrames - SoonerFrames);
    EXPECT_EQ(sprite->getSpriteFrame(), frameNamed("cheese-platform/16.png"));
    EXPECT_EQ(timesRemoved(cheese), 1);
}

// A rock platform bursts into its four rocks where it stood and leaves at once. The rocks fall by their
// own accelerations (the third one tumbling), scaled down for the floating kind, and drift sideways.
TEST_F(SpacePlatformsTest, RockPlatformsBurstIntoFourFallingRocksUnderALanding)
{
    addRockFrames();
    struct Case {
        const char* name;
        EntityId (*recipe)();
        float gravityScale;
    };
    const Case cases[] = {
        {"crumbling", createSpaceCrumblingPlatformEntity, 1.0f},
        {"floating", createSpaceBrokenPlatformEntity, 0.2f},
    };
    constexpr float Falls[] = {-0.24f, -0.28f, -0.32f, -0.26f}; // points per frame squared
    constexpr int FallFrames = 20;
    int breaks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntityId platform = put(c.recipe(), PlatformAt);
        added.clear();
        land(platform);
        EXPECT_EQ(timesRemoved(platform), 1);
        EXPECT_EQ(
            UserSettings::getInstance().getIntegerForKey(BrokenPlatformBehaviorComponent::AchievementKey),
            ++breaks);
        ASSERT_EQ(added.size(), 4u);
        frames(FallFrames);
        for (std::size_t i = 0; i < 4; ++i) {
            const EntityId rock = added[i];
            EXPECT_EQ(
                Entity::getIntegerProperty(rock, Key::Type), EntityType::SpaceCrumblingPlatformRockPiece);
            const eng::Sprite* sprite = entitySprite(rock);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getSpriteFrame(),
                frameNamed(fmt::format("crumbling-platform/rock{}.png", i + 1).c_str()));
            const float drop = Falls[i] * c.gravityScale * FallFrames * FallFrames / 2.0f;
            EXPECT_NEAR(sprite->getPositionY(), PlatformAt.y + drop, 0.01f) << "rock " << i + 1;
            EXPECT_LT(std::fabs(sprite->getPositionX() - PlatformAt.x),
                CrumblingPlatformBehaviorComponent::MaxDrift * FallFrames * FallFrames / 2.0f);
            EXPECT_EQ(sprite->getRotation() != 0.0f, i == 2) << "only the third rock tumbles";
        }
        land(platform);
        EXPECT_EQ(timesRemoved(platform), 1) << "a broken platform breaks once";
    }
}

// Besides a landing, a loose scene object or a zipline breaks it; a monster or the hero touching it
// does not.
TEST_F(SpacePlatformsTest, RockPlatformBreaksOnALooseObjectOrAZiplineOnly)
{
    addRockFrames();
    struct Case {
        const char* name;
        std::int32_t entityClass;
        std::int32_t type;
        bool breaks;
    };
    const Case cases[] = {
        {"scene object", EntityClass::SceneObject, 0, true},
        {"zipline", 0, EntityType::SkyhookZipline, true},
        {"monster", EntityClass::Monster, 0, false},
        {"hero", EntityClass::Player, EntityType::Player, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntityId platform = put(createSpaceCrumblingPlatformEntity(), PlatformAt);
        const EntityId other = makeEntity({300, 420}, c.entityClass, c.type);
        sendContact(other, platform, 0, shapes::platformShape);
        EXPECT_EQ(timesRemoved(platform), c.breaks ? 1 : 0);
    }
}

// In a world without rock art the platform stays whole and counts nothing; it breaks at a later
// landing once the art is there.
TEST_F(SpacePlatformsTest, RockPlatformWithoutRockArtStaysReadyForTheNextLanding)
{
    const EntityId platform = put(createSpaceCrumblingPlatformEntity(), PlatformAt);
    land(platform);
    EXPECT_EQ(timesRemoved(platform), 0);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(
        UserSettings::getInstance().getIntegerForKey(BrokenPlatformBehaviorComponent::AchievementKey), 0);
    addRockFrames();
    land(platform);
    EXPECT_EQ(timesRemoved(platform), 1);
    EXPECT_EQ(added.size(), 4u);
}

} // namespace
} // namespace kz2
