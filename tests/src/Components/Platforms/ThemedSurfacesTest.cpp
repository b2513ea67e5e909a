/*
 * Checks three platform behaviours that answer Msg_Jumped_On by changing how the platform looks: a
 * disco flash, a lamp that switches on and a pillow that squashes. Each test puts a sprite on the
 * stage, adds the behaviour, calls awake and then alternates landings with stepActions, because
 * colours, opacity and frames change through actions. Running effects are recognised by their
 * action tag on the sprite. Settings that awake depends on are made before it is called.
 */
#include "Components/Platforms/DiscoPlatform.h"
#include "Components/Platforms/LightPlatform.h"
#include "Components/Platforms/PillowPlatform.h"

#include "Actions/Animate.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SpriteComponent.h"

#include "../ObjectsFixture.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

using testing::ObjectsTest;
using testing::ReferenceFrame;

class ThemedSurfacesTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        addFrames({"platforms/static-platform.png", "platforms/custom-platform.png", "light/lamp.png",
                      "light/lamp-on.png", "light/glow.png", "light/glow-on.png"},
            {120, 36});
        for (int number = 1; number <= 24; ++number) {
            // The names are kept in a member so that the strings behind the c_str pointers live as
            // long as the fixture. The number is padded to two digits, as in pillow-01.
            addFrames({pillowFrames.emplace_back(fmt::format("platforms/pillow/pillow-{:02d}.png", number))
                              .c_str()},
                {120, 36});
        }
    }
    // A platform with its art on the stage, so that its actions play.
    EntityId platform()
    {
        const EntityId id = makeEntity({300, 400}, EntityClass::Platform, EntityType::StaticPlatform);
        createComponent<SpriteComponent>(id)->loadWithSpriteFrameForTheme("platforms/static-platform.png");
        // Without a place on the stage the sprite's actions would not advance when the tests step
        // them.
        stage()->addChild(nodeOf(id));
        return id;
    }
    static eng::Sprite* spriteOf(EntityId id)
    {
        return Entity::getComponent<SpriteComponent>(id)->getSprite();
    }
    static void land(EntityId id)
    {
        Message landing(Msg_Jumped_On);
        sendMessage(id, landing);
    }
    static eng::SpriteFrame* frame(const char* name)
    {
        // Frames are registered by their bare name but cached under the original theme's prefix,
        // so a lookup has to add it.
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(std::string("original/") + name);
    }

    std::vector<std::string> pillowFrames;
};

TEST_F(ThemedSurfacesTest, DiscoPlatformsTakeTheFlashColoursInTurnOnTheDanceFloor)
{
    // The counter is shared by all disco platforms and may already have moved, so the test reads
    // where it stands instead of assuming 0. Reading does not advance it; waking a platform does.
    // If it stands at 2, the four platforms take styles 2, 0, 1 and 2, and the next is (2 + 4) % 3
    // = 0.
    const std::int32_t first = DiscoPlatformBehaviorComponent::nextStyle();
    for (int i = 0; i < 4; ++i) {
        const EntityId id = platform();
        auto* disco = createComponent<DiscoPlatformBehaviorComponent>(id);
        disco->awake();
        EXPECT_EQ(disco->getFlashColor(), DiscoPlatformBehaviorComponent::styleColour(first + i)) << i;
        EXPECT_EQ(spriteOf(id)->getColor(), (eng::Color3B {106, 184, 19}));
        EXPECT_EQ(spriteOf(id)->getSpriteFrame(), frame("platforms/custom-platform.png"));
    }
    EXPECT_EQ(DiscoPlatformBehaviorComponent::styleColour(0), (eng::Color3B {215, 255, 215}));
    EXPECT_EQ(DiscoPlatformBehaviorComponent::styleColour(1), (eng::Color3B {203, 235, 134}));
    EXPECT_EQ(DiscoPlatformBehaviorComponent::styleColour(2), (eng::Color3B {186, 223, 166}));
    EXPECT_EQ(DiscoPlatformBehaviorComponent::nextStyle(), (first + 4) % 3);
}

TEST_F(ThemedSurfacesTest, ADiscoPlatformFlashesOnItsOwnAndAtOnceWhenLandedOn)
{
    const EntityId id = platform();
    auto* disco = createComponent<DiscoPlatformBehaviorComponent>(id);
    disco->awake();
    const eng::Color3B rest = disco->getStartColor();
    const eng::Color3B flash = disco->getFlashColor();
    eng::Sprite* sprite = spriteOf(id);
    ASSERT_NE(sprite->getActionByTag(DiscoPlatformBehaviorComponent::discoActionTag), nullptr) << "waiting";

    // Left alone it flashes within its longest wait.
    bool flashed = false;
    // The wait is random, so the loop looks after each single frame; one long step could pass over
    // the whole flash and find the platform at rest again.
    for (float t = 0; t < 3.1f && !flashed; t += ReferenceFrame) {
        stepActions(ReferenceFrame);
        flashed = sprite->getColor() == flash;
    }
    EXPECT_TRUE(flashed);
    // A flash, single or triple, is over within its longest length.
    const auto restsWithin = [&](float seconds) {
        for (float t = 0; t < seconds && sprite->getColor() != rest; t += ReferenceFrame) {
            stepActions(ReferenceFrame);
        }
        return sprite->getColor() == rest;
    };
    EXPECT_TRUE(restsWithin(1.25f));

    // A landing cuts the wait short: lit a tint later, resting and waiting again once the flash is over.
    land(id);
    stepActions(0.06f);
    EXPECT_EQ(sprite->getColor(), flash);
    EXPECT_TRUE(restsWithin(1.25f));
    EXPECT_NE(sprite->getActionByTag(DiscoPlatformBehaviorComponent::discoActionTag), nullptr);

    // Gone from its entity, its pending steps do nothing.
    disco->destruct();
    // The landing still reaches the entity, but the component has been destructed and must not
    // start a new flash or wait.
    land(id);
    EXPECT_EQ(sprite->getActionByTag(DiscoPlatformBehaviorComponent::discoActionTag), nullptr);
}

TEST_F(ThemedSurfacesTest, ADiscoPlatformWithoutArtOrLeftToLandingsStaysStillUntilLandedOn)
{
    const EntityId bare = makeEntity({300, 400}, EntityClass::Platform, EntityType::StaticPlatform);
    // This entity has no sprite, so waking and landing pass simply by coming through without one.
    createComponent<DiscoPlatformBehaviorComponent>(bare)->awake();
    land(bare);

    const EntityId id = platform();
    auto* disco = createComponent<DiscoPlatformBehaviorComponent>(id);
    // These settings come before awake. With the automatic mode off, awake schedules no waiting
    // action, the platform keeps its own art instead of the custom frame, and the assigned colour
    // is the one a flash returns to.
    disco->enableAutomaticType(false);
    disco->setInitialSpriteToUse();
    disco->assignStartColor({10, 20, 30});
    disco->awake();
    EXPECT_EQ(spriteOf(id)->getSpriteFrame(), frame("platforms/static-platform.png"));
    EXPECT_EQ(spriteOf(id)->getActionByTag(DiscoPlatformBehaviorComponent::discoActionTag), nullptr);
    land(id);
    stepActions(0.06f);
    EXPECT_EQ(spriteOf(id)->getColor(), disco->getFlashColor());
    // Longer than the 1.25 s allowed for the longest flash, so the platform must be back at its
    // start colour, with no new wait scheduled.
    stepActions(1.3f);
    EXPECT_EQ(spriteOf(id)->getColor(), (eng::Color3B {10, 20, 30}));
    EXPECT_EQ(spriteOf(id)->getActionByTag(DiscoPlatformBehaviorComponent::discoActionTag), nullptr);
}

TEST_F(ThemedSurfacesTest, TheLampGlowsFromTheStartAndTheFirstLandingSwitchesItOnForGood)
{
    const EntityId id = platform();
    auto* lamp = eng::Sprite::createWithSpriteFrame(frame("light/lamp.png"));
    auto* glow = eng::Sprite::createWithSpriteFrame(frame("light/glow.png"));
    spriteOf(id)->addChild(lamp);
    spriteOf(id)->addChild(glow);
    auto* light = createComponent<LightPlatformBehaviorComponent>(id);
    light->setPlatformSprite(lamp);
    light->setGlowSprite(glow);
    light->setLightOnSpriteFrame(frame("light/lamp-on.png"));
    light->setGlowOnSpriteFrame(frame("light/glow-on.png"));
    light->awake();
    // The glow falls from 255 to 155 in one second and climbs back in the next. The margin of 2
    // allows for rounding in the fade.
    stepActions(1.0f);
    EXPECT_NEAR(glow->getOpacity(), 155, 2);
    stepActions(1.0f);
    EXPECT_NEAR(glow->getOpacity(), 255, 2);

    land(id);
    EXPECT_TRUE(light->isLightEnabled());
    EXPECT_EQ(lamp->getSpriteFrame(), frame("light/lamp-on.png"));
    EXPECT_EQ(glow->getSpriteFrame(), frame("light/glow-on.png"));
    // Later landings change nothing.
    lamp->setSpriteFrame(frame("light/lamp.png"));
    land(id);
    EXPECT_EQ(lamp->getSpriteFrame(), frame("light/lamp.png"));
    // The glow stood at 255 when the platform was landed on, so reaching 155 one second later
    // shows that the landing neither stopped nor restarted the pulse.
    stepActions(1.0f);
    EXPECT_NEAR(glow->getOpacity(), 155, 2) << "the glow pulses on";
}

TEST_F(ThemedSurfacesTest, APillowSquashesOncePerLandingAndIgnoresLandingsWhileItSquashes)
{
    const EntityId id = platform();
    auto* pillow = createComponent<PillowPlatformComponent>(id);
    pillow->awake();
    ASSERT_TRUE(pillow->hasAnimation());
    eng::Sprite* sprite = spriteOf(id);

    land(id);
    eng::Action* squash = sprite->getActionByTag(PillowPlatformComponent::pillowAnimationTag);
    ASSERT_NE(squash, nullptr);
    // Twenty-four frames are counted as 23 steps of 1/60 s, about 0.383 s. The landing at 0.2 s
    // therefore falls inside the squash, and the check at 0.4 s comes just after its end.
    EXPECT_NEAR(static_cast<eng::Animate*>(squash)->getDuration(), 23.0f / 60.0f, 1e-4f);
    stepActions(0.2f);
    land(id);
    // Comparing the action pointers tells a squash that was left running from one that was
    // replaced by an equal new one.
    EXPECT_EQ(sprite->getActionByTag(PillowPlatformComponent::pillowAnimationTag), squash)
        << "still the first";
    stepActions(0.2f);
    EXPECT_EQ(sprite->getActionByTag(PillowPlatformComponent::pillowAnimationTag), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("platforms/pillow/pillow-24.png"));
    land(id);
    EXPECT_NE(sprite->getActionByTag(PillowPlatformComponent::pillowAnimationTag), nullptr);
}

} // namespace
} // namespace kz2
