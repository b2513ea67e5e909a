/*
 * Sends landing messages to platforms and checks what each landing sets off. The two effect
 * platforms must message the hero on each landing, so the fixture registers a hero whose component
 * counts what arrives. The music platform must play its note and float its note sprite away just
 * once, which the tests read from the recorded broadcasts and the note's own node.
 */
#include "Components/Platforms/LandingMessagePlatforms.h"

#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/PlatformRecipes.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

class HeroMessages : public ComponentType<HeroMessages, "HeroMessages"> {
public:
    void handleMessage(Message& message) override
    {
        // Each comparison adds 0 or 1, so a message with another id leaves both counts alone.
        electrocuted += message.id == Msg_Electrocute_Player;
        helmetLit += message.id == Msg_Helmet_Light;
    }
    int electrocuted = 0;
    int helmetLit = 0;
};

class LandingMessagePlatformsTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        hero = makeEntity({300, 500}, 0, EntityType::Player);
        createComponent<HeroMessages>(hero);
        // The tests hand the platforms no hero, so the hero's id is published here, before the
        // first landing.
        Globals::setPlayerEntityId(hero);
    }
    HeroMessages& heard() const { return *Entity::getComponent<HeroMessages>(hero); }
    static void land(EntityId platform, int times)
    {
        for (int i = 0; i < times; ++i) {
            Message landing(Msg_Jumped_On);
            sendMessage(platform, landing);
        }
    }

    EntityId hero;
};

TEST_F(LandingMessagePlatformsTest, EveryBounceTellsTheHeroItsOwnEffectAndNothingElseDoes)
{
    const EntityId electric = makeEntity({300, 400}, EntityClass::Platform, EntityType::ElectricPlatform);
    createComponent<ElectricPlatformComponent>(electric);
    const EntityId lighting = makeEntity({300, 600}, EntityClass::Platform, EntityType::LightingPlatform);
    createComponent<HelmetLightingPlatformComponent>(lighting);

    land(electric, 3);
    land(lighting, 2);
    // A message that is not a landing goes to both platforms; the counts must stay at 3 and 2.
    Message other(Msg_Stomped);
    sendMessage(electric, other);
    sendMessage(lighting, other);

    EXPECT_EQ(heard().electrocuted, 3);
    EXPECT_EQ(heard().helmetLit, 2);
}

TEST_F(LandingMessagePlatformsTest, TheMusicPlatformPlaysOneNoteAndFloatsItsNoteAwayOnce)
{
    constexpr eng::Size PlatformSize {120, 36}; // points
    addFrames({"platforms/beige.png"}, PlatformSize);
    addFrames({"platforms/note-black.png"}, {30, 40});
    const EntityId platform = createTondrelPlatform();
    stage()->addChild(nodeOf(platform));
    eng::Node* note = Entity::getComponent<SpriteComponent>(platform)->getSprite()->getChildren().front();
    // Read before the landings, because the float is measured from this resting place.
    const eng::Vec2 rest = note->getPosition();

    land(platform, 2);
    stepActions(1.0f);

    EXPECT_EQ(broadcasts.count(Msg_Play_Note), 1);
    EXPECT_TRUE(Entity::getComponent<TondrelPlatformBehaviorComponent>(platform)->notePlayed());
    // With a platform 36 points high the note ends 36 + 7 = 43 points above its rest. Two landings
    // still give one float, not 86 points.
    EXPECT_FLOAT_EQ(note->getPosition().y, rest.y + PlatformSize.height + 7);
    EXPECT_EQ(note->getOpacity(), 0);

    land(platform, 1);
    EXPECT_EQ(broadcasts.count(Msg_Play_Note), 1);
}

TEST_F(LandingMessagePlatformsTest, AMusicPlatformWithoutASpriteNodeStaysFresh)
{
    const EntityId platform = makeEntity({300, 400}, EntityClass::Platform, EntityType::TondrelPlatform);
    auto* music = createComponent<TondrelPlatformBehaviorComponent>(platform);

    // With no sprite component on the platform, the landings must not use up the note: notePlayed
    // stays false and nothing is broadcast.
    land(platform, 2);

    EXPECT_FALSE(music->notePlayed());
    EXPECT_EQ(broadcasts.count(Msg_Play_Note), 0);
}

} // namespace
} // namespace kz2
