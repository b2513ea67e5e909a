/*
 * Checks platforms that disappear or appear when landed on: a fading one, invisible ones that
 * reveal each other in turn, and a gold one that pays a coin. A small recording component on each
 * platform notes the collision switches sent to it, which shows when the platform is solid as well
 * as how it looks. Invisible platforms work through the scene, so they are added to it before a
 * landing; fades need stepActions to move on.
 */
#include "Components/Platforms/VanishingPlatforms.h"

#include "Components/Platforms/GoldPlatform.h"
#include "Core/CommonPayloads.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/PlatformRecipes.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;
using testing::ReferenceFrame;

// What a platform tells its own bodies.
class CollisionSwitches : public ComponentType<CollisionSwitches, "CollisionSwitches"> {
public:
    void handleMessage(Message& message) override
    {
        // Messages are stored in the order they arrive, so a test can tell disable then enable
        // from the reverse and notice a repeated one.
        if (message.id == Msg_Disable_Collisions || message.id == Msg_Enable_Collisions) {
            seen.push_back(message.id);
        }
    }
    std::vector<std::int32_t> seen;
};

class VanishingPlatformsTest : public ObjectsTest {
protected:
    static constexpr eng::Size PlatformSize {120, 36}; // points

    void SetUp() override
    {
        ObjectsTest::SetUp();
        addFrames({"platforms/static-platform.png", "platforms/coin-platform.png"}, PlatformSize);
        addFrames({"gold-coin.png"}, {44, 46});
    }
    // A platform with its art on the stage, so that its actions play.
    EntityId platformAt(float y, std::int32_t type)
    {
        const EntityId platform = makeEntity({300, y}, EntityClass::Platform, type);
        createComponent<SpriteComponent>(platform)->loadWithSpriteFrameForTheme(
            "platforms/static-platform.png");
        // The sprite replaces the entity's node, so the place is given again.
        nodeOf(platform)->setPosition({300, y});
        createComponent<CollisionSwitches>(platform);
        stage()->addChild(nodeOf(platform));
        return platform;
    }
    EntityId invisibleAt(float y, bool revealed)
    {
        const EntityId platform = platformAt(y, EntityType::InvisiblePlatform);
        auto* invisible = createComponent<InvisiblePlatformComponent>(platform);
        if (revealed) {
            // The request is made before the platform enters the scene, since it takes effect as
            // the platform awakes.
            invisible->makeRevealOnAwake();
        }
        return platform;
    }
    static void land(EntityId platform, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            Message landing(Msg_Jumped_On);
            sendMessage(platform, landing);
        }
    }
    static const std::vector<std::int32_t>& switches(EntityId platform)
    {
        // The reference points into a pooled component, so it is read at once and not kept while
        // further components are created.
        return Entity::getComponent<CollisionSwitches>(platform)->seen;
    }
    static bool revealed(EntityId platform) { return Entity::getBoolProperty(platform, Key::IsRevealed); }
};

TEST_F(VanishingPlatformsTest, AFadingPlatformCarriesTheHeroOnceThenFadesAndLetsThrough)
{
    const EntityId platform = platformAt(400, EntityType::DisappearingPlatform);
    auto* fading = createComponent<DisappearingPlatformComponent>(platform);

    // Two landings in a row must give a single disable message: the second finds the platform
    // already fading.
    land(platform, 2);
    stepActions(0.6f);

    EXPECT_TRUE(fading->hasVanished());
    EXPECT_EQ(switches(platform), std::vector<std::int32_t> {Msg_Disable_Collisions});
    EXPECT_EQ(nodeOf(platform)->getOpacity(), 0);
}

TEST_F(VanishingPlatformsTest, AFadingPlatformWithoutArtIgnoresTheLanding)
{
    const EntityId platform = makeEntity({300, 400}, EntityClass::Platform, EntityType::DisappearingPlatform);
    createComponent<CollisionSwitches>(platform);
    auto* fading = createComponent<DisappearingPlatformComponent>(platform);

    land(platform);

    // There is no sprite to fade, so the platform neither vanishes nor stops being solid.
    EXPECT_FALSE(fading->hasVanished());
    EXPECT_TRUE(switches(platform).empty());
}

TEST_F(VanishingPlatformsTest, ALandingRevealsTheFirstHiddenPlatformAboveInSceneOrder)
{
    const EntityId first = invisibleAt(100, true);
    const EntityId higher = invisibleAt(500, false);
    const EntityId nearer = invisibleAt(300, false);
    const EntityId below = invisibleAt(50, false);
    // The order of adding decides the outcome. From the platform at 100, both 500 and 300 lie
    // above, and 500 is revealed because it was added earlier, although 300 is closer. The one at
    // 50 lies below and does not qualify.
    for (const EntityId platform : {first, higher, nearer, below}) {
        addToScene(platform);
    }
    using Switches = std::vector<std::int32_t>;
    EXPECT_TRUE(revealed(first));
    EXPECT_FALSE(revealed(higher));
    EXPECT_EQ(nodeOf(higher)->getOpacity(), 0);
    // Waking as an invisible platform switches collisions off, and the reveal switches them on
    // again. The landing later adds one more disable, sent at once and not at the end of the fade.
    EXPECT_EQ(switches(first), (Switches {Msg_Disable_Collisions, Msg_Enable_Collisions}));

    stepActions(0.2f);
    land(first);
    EXPECT_EQ(
        switches(first), (Switches {Msg_Disable_Collisions, Msg_Enable_Collisions, Msg_Disable_Collisions}));
    EXPECT_TRUE(revealed(higher));
    EXPECT_FALSE(revealed(nearer));
    EXPECT_FALSE(revealed(below));
    EXPECT_EQ(switches(higher), (Switches {Msg_Disable_Collisions, Msg_Enable_Collisions}));

    // Half the vanish time it keeps blinking, then it fades out in the other half.
    stepActions(ReferenceFrame);
    EXPECT_GE(nodeOf(first)->getOpacity(), 75);
    stepActions(0.1f);
    EXPECT_EQ(nodeOf(first)->getOpacity(), 0);
    EXPECT_GT(nodeOf(higher)->getOpacity(), 0);

    // A vanished platform is never revealed again.
    Message reveal(Msg_Reveal_Platform);
    sendMessage(first, reveal);
    stepActions(0.2f);
    EXPECT_EQ(nodeOf(first)->getOpacity(), 0);
    // Still the three messages from before: a reveal after vanishing must not make an unseen
    // platform solid again.
    EXPECT_EQ(switches(first).size(), 3u);
}

TEST_F(VanishingPlatformsTest, TheTopmostInvisiblePlatformRevealsNothing)
{
    const EntityId top = invisibleAt(600, true);
    const EntityId lower = invisibleAt(200, false);
    addToScene(top);
    addToScene(lower);

    // The other hidden platform is at 200, below the one landed on, so there is no candidate.
    land(top);

    EXPECT_FALSE(revealed(lower));
}

TEST_F(VanishingPlatformsTest, AGoldPlatformPaysOnceAndFloatsItsCoinAway)
{
    const EntityId platform = platformAt(400, EntityType::StaticPlatform);
    transformIntoGoldPlatform(platform);
    addToScene(platform);
    eng::Sprite* sprite = Entity::getComponent<SpriteComponent>(platform)->getSprite();
    eng::Node* cover = sprite->getChildByTag(GoldPlatformBehaviorComponent::CoverTag);
    ASSERT_NE(cover, nullptr);
    std::vector<std::int32_t> paid;
    broadcasts.answer = [&paid](Message& message) {
        // The cast gives null for a message of another type, so the amount is read only from a
        // message that carries an integer.
        if (const auto* gold = message.as<MsgWithInt>(); gold && message.id == Msg_Add_Gold) {
            paid.push_back(gold->value);
        }
    };

    land(platform, 3);
    stepActions(0.5f);

    EXPECT_EQ(paid, std::vector<std::int32_t> {1});
    // The gold is a separate cover on top of the sprite. It fades out alone and leaves the
    // platform's own art fully opaque.
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(cover->getOpacity(), 0);
    ASSERT_EQ(sprite->getChildrenCount(), 2u);
    const eng::Node* coin = sprite->getChildren().back();
    // One and a half platform heights plus 5 is 36 * 1.5 + 5 = 59 points. The coin was added after
    // the cover, so it is the last child, and it stays a child after fading out.
    EXPECT_FLOAT_EQ(coin->getPosition().y, PlatformSize.height * 1.5f + 5);
    EXPECT_EQ(coin->getOpacity(), 0);
}

} // namespace
} // namespace kz2
