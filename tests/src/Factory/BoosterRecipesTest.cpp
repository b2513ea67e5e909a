/*
 * Builds pick-ups, worn boosters, a plush, a crate, coins and score labels through their recipe
 * functions and checks what each leaves behind. A recipe for something on a platform takes the
 * host's id, places the new entity in the host sprite's coordinates and, for most of them, writes
 * marks such as HasBonusObject and OffsetHeight on the host. So the tests read both sides: the new
 * entity for its place and components, the host or hero for the properties. Random places and
 * kinds are covered by repeating the build.
 */
#include "Factory/BoosterRecipes.h"
#include "Components/Boosters/BoosterBonuses.h"
#include "Components/Boosters/PropellerHat.h"
#include "Components/Boosters/SecretCrate.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/CollectibleRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::RecipeTest;

// What one pick-up recipe must produce. The spread is a half-open band: on a host 120 wide, a
// spread of 30 allows x from 30 up to but not including 90.
struct PickUpRow {
    EntityId (*create)(EntityId host);
    std::int32_t type;
    float spread; // points either side of the host's centre
    float y; // points in the host sprite
    float offsetHeight;
};

TEST_F(RecipeTest, PickUpsStandInTheirBandAndMarkTheirHost)
{
    const PickUpRow rows[] = {
        {createJetpackBonus, EntityType::JetpackBonus, 30, 31, 20},
        {createPropellerHatBonus, EntityType::PropellerHatBonus, 40, 29, 20},
        {createShieldBonus, EntityType::ShieldBonus, 40, 36, 80},
        {createSpringShoesBonus, EntityType::SpringShoesBonus, 40, 29, 20},
    };
    for (const PickUpRow& row : rows) {
        SCOPED_TRACE(row.type);
        // The x is random, so one build could land in the band by luck; each build gets a fresh
        // host, so no marks carry over.
        for (int i = 0; i < 20; ++i) {
            const EntityId host = createStaticPlatform();
            const EntityId pickUp = row.create(host);
            EXPECT_EQ(Entity::getParent(pickUp), host);
            EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), row.type);
            EXPECT_EQ(Entity::getFloatProperty(host, Key::OffsetHeight), row.offsetHeight);
            const float centre
                = Entity::getComponent<SpriteComponent>(host)->getNode()->getContentSize().width / 2;
            const eng::Vec2 at = Entity::getTransform(pickUp)->getNode()->getPosition();
            EXPECT_GE(at.x, centre - row.spread);
            EXPECT_LT(at.x, centre + row.spread);
            EXPECT_EQ(at.y, row.y);
        }
    }
}

// A platform that leaves the screen lets its pick-up fall; each one must then leave as well.
TEST_F(RecipeTest, EveryPickUpThatFallsFromItsPlatformLeavesBelowTheScreen)
{
    const eng::Rect screen {0, 0, 640, 960};
    for (EntityId (*create)(EntityId) :
        {createJetpackBonus, createPropellerHatBonus, createShieldBonus, createSpringShoesBonus}) {
        const EntityId pickUp = create(createStaticPlatform());
        SCOPED_TRACE(Entity::getIntegerProperty(pickUp, Key::Type));
        const auto* visibility = Entity::getComponent<VisibilityComponent>(pickUp);
        // Without this component nothing could tell that the pick-up has left, so the test stops
        // here before it is dereferenced.
        ASSERT_NE(visibility, nullptr);
        // At y = 10 the pick-up is still at the lower edge of the screen and must stay; at y =
        // -200 it is well below and must count as gone.
        EXPECT_FALSE(isOffScreen(*visibility, {320, 10}, screen));
        EXPECT_TRUE(isOffScreen(*visibility, {320, -200}, screen));
    }
}

TEST_F(RecipeTest, ASecondPickUpOnAHostLeavesItsOwnMarks)
{
    const EntityId host = createStaticPlatform();
    createShieldBonus(host);
    // The later recipe overwrites both marks. The shield had set a height of 80 and the jetpack
    // replaces it with 20, so the heights are neither added nor compared for the larger one.
    createJetpackBonus(host);
    EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), EntityType::JetpackBonus);
    EXPECT_EQ(Entity::getFloatProperty(host, Key::OffsetHeight), 20.0f);
}

TEST_F(RecipeTest, WornBoostersAddTheirBitToWhatTheHeroHolds)
{
    const EntityId hero = Entity::create();
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::PropellerHat | PowerUpBit::Shield);
    const EntityId jetpack = createJetpack(hero);
    // 13 is 8 + 4 + 1, so the hat and shield bits are still set beside the one that the jetpack
    // adds. Plain assignment would have dropped the first two.
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp), 13);
    EXPECT_EQ(Entity::getParent(jetpack), hero);

    const EntityId bare = Entity::create();
    // A hero that was never given the property counts as holding nothing, so only the shield's bit
    // results.
    createShield(bare);
    EXPECT_EQ(Entity::getIntegerProperty(bare, Key::HasPowerUp), PowerUpBit::Shield);
}

TEST_F(RecipeTest, TheHatPickUpRemembersWhichHatItShows)
{
    for (int i = 0; i < 10; ++i) {
        const EntityId pickUp = createPropellerHatBonus(createStaticPlatform());
        const std::int32_t kind = Entity::getIntegerProperty(pickUp, Key::PropellerType);
        // The kind is picked at random from 1 and 2 and stored on the pick-up itself, not on its
        // host.
        EXPECT_TRUE(kind == 1 || kind == 2) << kind;
        EXPECT_NE(Entity::getComponent<PropellerHatBonusComponent>(pickUp), nullptr);
    }
}

TEST_F(RecipeTest, ThePlushAndTheCrateKeepClearOfTheirHostsEnds)
{
    for (int i = 0; i < 20; ++i) {
        const EntityId host = createStaticPlatform();
        const eng::Size size = Entity::getComponent<SpriteComponent>(host)->getNode()->getContentSize();
        const EntityId plush = createZombiePlush(host);
        const eng::Vec2 plushAt = Entity::getTransform(plush)->getNode()->getPosition();
        // Both ends of the plush's range are allowed, and it keeps 30 points from either end of
        // the host. The crate below keeps 60, so the host must be at least 120 wide for its range
        // to exist.
        EXPECT_GE(plushAt.x, 30);
        EXPECT_LE(plushAt.x, size.width - 30);
        // The height depends on the host: a sprite 50 high would put the plush at y = 90. The
        // crate's y is a fixed 68 instead.
        EXPECT_FLOAT_EQ(plushAt.y, 1.8f * size.height);
        EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), EntityType::ZombiePlush);
        EXPECT_EQ(Entity::getFloatProperty(host, Key::OffsetHeight), 0.0f);

        const EntityId crate = createSecretCrateOnPlatform(host, [](EntityId) { return EntityId {}; });
        const eng::Vec2 crateAt = Entity::getTransform(crate)->getNode()->getPosition();
        EXPECT_GE(crateAt.x, 60);
        EXPECT_LE(crateAt.x, size.width - 60);
        EXPECT_FLOAT_EQ(crateAt.y, 68);
        EXPECT_EQ(Entity::getParent(crate), host);
        // An integer property holds a signed 32-bit value, so only the low 32 bits of the shape's
        // name are compared, both as unsigned; otherwise a name with its top bit set would read
        // back as negative.
        EXPECT_EQ(static_cast<std::uint32_t>(Entity::getIntegerProperty(crate, Key::CrateBounceShape)),
            static_cast<std::uint32_t>(shapes::secretCrateShape));
        EXPECT_TRUE(isSecretCrateLocked(crate));
    }
}

TEST_F(RecipeTest, ACoinOnAPlatformRidesItAndRaisesItsHost)
{
    const EntityId host = createStaticPlatform();
    const EntityId coin = createSceneCoinOnPlatform(host, 0, 30);
    const eng::Node* hostNode = Entity::getComponent<SpriteComponent>(host)->getNode();
    // With a sideways offset of 0 the coin stands over the host's anchor point, 30 points above
    // the top of its sprite.
    EXPECT_EQ(Entity::getTransform(coin)->getNode()->getPosition(),
        (eng::Vec2 {hostNode->getAnchorPointInPoints().x, hostNode->getContentSize().height + 30}));
    EXPECT_EQ(Entity::getFloatProperty(host, Key::OffsetHeight), 40.0f);
    // Asks whether the key exists at all, since reading the property could not tell a missing mark
    // from a stored zero.
    EXPECT_FALSE(Entity::getPropertyBag(host).contains(Key::HasBonusObject));
    // The coin is carried along by its host, so it has no scrolling component of its own.
    EXPECT_EQ(Entity::getComponent<ScrollableComponent>(coin), nullptr);
}

TEST_F(RecipeTest, AScoreLabelThatTheFontCannotDrawLeavesNothingBuilt)
{
    // Counted before the attempt, so that any entity left over from a half-built label would show
    // as a higher count afterwards.
    const std::size_t before = Entity::liveCount();
    const EntityId refused
        = createHighScoreLabel("\xF0\x9F\x98\x80", {0, 0, 0}, {0, 0, 0, 255}, {0, 0, 0, 255}, true);
    EXPECT_EQ(refused, EntityId::invalid());
    EXPECT_EQ(Entity::liveCount(), before);
    // The same call with digits succeeds, which shows that the text was the cause of the refusal
    // and not the colours or the flag.
    EXPECT_TRUE(
        Entity::isValid(createHighScoreLabel("1500", {0, 0, 0}, {0, 0, 0, 255}, {0, 0, 0, 255}, true)));
}

} // namespace
} // namespace kz2
