#include "Effects/ClimberEffects.h"

#include "Base/Random.h"
#include "Components/Boosters/Skyhook.h"
#include "Components/Platforms/MountainPlatforms.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/EffectsSystem.h"
#include "Factory/PlatformRecipes.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Utils/Hash.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

constexpr int Requests = 1000;
constexpr const char* MineObjects = "miner-objects";

// The mountains with their own sheet loaded and searched first, as they are while they are in, and
// the mine's objects, which hold the loose rocks, as the start-up loads them.
class ClimberTest : public test::RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        resourceHelper::setThemeFolder(ClimberEffects::ThemeKey);
        resourceHelper::loadSpriteSheetToCache(ClimberEffects::ThemeKey);
        resourceHelper::loadSpriteSheetToCache(MineObjects);
        eng::seedRandomEngine(11);
    }
    void TearDown() override
    {
        EXPECT_TRUE(reports.empty()) << "the mountains' art is all there: "
                                     << (reports.empty() ? "" : reports.front());
        resourceHelper::unloadSpriteSheetFromCache(MineObjects);
        resourceHelper::unloadSpriteSheetFromCache(ClimberEffects::ThemeKey);
        RecipeStageTest::TearDown();
    }
    static bool shows(EntityId platform, const char* frame)
    {
        const auto* sprite = Entity::getComponent<SpriteComponent>(platform);
        return sprite
            && sprite->getSprite()->getSpriteFrame() == resourceHelper::getSpriteFrameForTheme(frame);
    }
    static bool showsAnotherStaticLook(EntityId platform)
    {
        return shows(platform, "platforms/static-platform-2.png")
            || shows(platform, "platforms/static-platform-3.png");
    }

    ClimberEffects theme;
};

// Of plain platforms a fifth crumble, two fifths carry loose rocks and two fifths stay classic; a
// fifth of those that do not crumble show the second or third look. The bounds lie three deviations
// out.
TEST_F(ClimberTest, PlainPlatformsComeAsLedgesWithRocksCrumblingOrClassic)
{
    int crumbling = 0, stones = 0, classic = 0, otherLook = 0;
    for (int i = 0; i < Requests; ++i) {
        const EntityId made = theme.createObject(sdbm("static"));
        ASSERT_TRUE(Entity::isValid(made));
        EXPECT_EQ(Entity::getIntegerProperty(made, Key::Type), EntityType::StaticPlatform);
        const auto* shaker = Entity::getComponent<MakeChildrenFallOnContactComponent>(made);
        if (shows(made, "platforms/crumble-1.png")) {
            ++crumbling;
            ASSERT_NE(shaker, nullptr);
            EXPECT_FLOAT_EQ(shaker->getFallProbability(), 0.8f);
        } else {
            ++(shaker ? stones : classic);
            if (shaker) {
                EXPECT_FLOAT_EQ(shaker->getFallProbability(), 0.7f);
            }
            otherLook += showsAnotherStaticLook(made) ? 1 : 0;
        }
        Entity::destroy(made);
    }
    EXPECT_NEAR(crumbling, Requests / 5.0, 38);
    EXPECT_NEAR(stones, Requests * 2 / 5.0, 47);
    EXPECT_NEAR(classic, Requests * 2 / 5.0, 47);
    EXPECT_NEAR(otherLook, (stones + classic) / 5.0, 36);
}

// A draw in [-1, 1) below 0.2 picks the second look: six sliding platforms in ten.
TEST_F(ClimberTest, SlidingPlatformsShowTheSecondLookSixTimesInTen)
{
    int otherLook = 0;
    for (int i = 0; i < Requests; ++i) {
        const EntityId made = theme.createObject(sdbm("moving"));
        ASSERT_TRUE(Entity::isValid(made));
        EXPECT_EQ(Entity::getIntegerProperty(made, Key::Type), EntityType::MovingPlatform);
        otherLook += shows(made, "platforms/moving-platform-2.png") ? 1 : 0;
        Entity::destroy(made);
    }
    EXPECT_NEAR(otherLook, Requests * 6 / 10.0, 47);
    EXPECT_FALSE(Entity::isValid(theme.createObject(sdbm("broken"))));
}

// Every propeller hat is a backpack aimed at the highest safe platform; other boosters are left to
// the generator.
TEST_F(ClimberTest, APropellerHatBecomesASkyhookAimedAtTheTopPlatform)
{
    const EntityId host = createStaticPlatform();
    EXPECT_FALSE(Entity::isValid(theme.applyBonusObject(EntityType::Jetpack, host)));
    const EntityId pickUp = theme.applyBonusObject(EntityType::PropellerHat, host);
    ASSERT_TRUE(Entity::isValid(pickUp));
    EXPECT_EQ(Entity::getIntegerProperty(pickUp, Key::Type), EntityType::SkyhookBonus);
    const auto* bonus = Entity::getComponent<SkyhookBonusComponent>(pickUp);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getStrategy(), SkyhookBonusComponent::TopMostPlatform);
    EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), EntityType::SkyhookBonus);
}

// The scene's themes bring the mountains in by their key; they answer to the base theme id and
// build plain platforms from then on.
TEST_F(ClimberTest, TheSuitMessageBringsTheMountainsInUnderTheBaseId)
{
    EffectsSystem themes;
    MsgTranstionSuit in = test::suitChange(ClimberEffects::ThemeKey);
    themes.handleMessage(in);
    ASSERT_NE(themes.getActiveEffect(), nullptr);
    EXPECT_EQ(themes.getActiveEffect()->getTypeId(), Effects::TypeId);
    EXPECT_TRUE(Entity::isValid(themes.getActiveEffect()->createObject(sdbm("static"))));
}

} // namespace
} // namespace kz2
