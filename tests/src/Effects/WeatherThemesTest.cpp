/*
 * Plays the rainy and the blizzard theme through coming in, staying and leaving, with suit changes
 * sent at awkward moments. A test sends a change with suit(), lets frames() hand the theme its
 * climb and step the actions, and then reads back the theme's state, the opacity and parents of
 * its nodes, and the wind on the hero. LayeredScene supplies the front and back layers, and
 * Listener gives the same answers to broadcasts while it keeps their ids. A theme is woken before
 * its first suit change and destructed before the stage is torn down.
 */
#include "Effects/BlizzardEffects.h"
#include "Effects/RainyEffects.h"

#include "Audio/AudioEngine.h"
#include "Base/Random.h"
#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/SpikesPlatform.h"
#include "Components/Platforms/WaterSurfaces.h"
#include "Components/Player/PlayerInputComponents.h"
#include "Core/CommonPayloads.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Render/Sprite.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SpriteComponent.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

constexpr float Frame = 1.0f / 60; // seconds

// A change that comes while the scene loads is sent as not animated, one during play as animated;
// the two flags are never set together here.
MsgTranstionSuit suitOf(const std::string& theme, bool sceneLoading = false)
{
    MsgTranstionSuit message = test::suitChange(theme);
    message.sceneLoading = sceneLoading;
    message.animated = !sceneLoading;
    return message;
}

// A game scene as the themes see it: its front and back layers on a running stage, answered both to
// straight questions and to broadcasts, and the broadcasts kept.
class LayeredScene : public Scene {
public:
    void handleMessage(Message& message) override
    {
        if (auto* query = message.id == Msg_Get_Layer_Node ? message.as<MsgGetNode>() : nullptr) {
            query->node = layer(query->index);
        }
        Scene::handleMessage(message);
    }
    // Both ways of asking end here, so a theme gets the same node whichever it uses. Other indexes
    // give null.
    eng::Node* layer(std::int32_t index) const
    {
        if (index == static_cast<std::int32_t>(SceneLayerIndex::WorldFront)) {
            return front;
        }
        return index == static_cast<std::int32_t>(SceneLayerIndex::Background) ? back : nullptr;
    }
    void update() override { }
    void load() override { }
    void unload() override { }
    bool isLoaded() override { return true; }

    eng::Node* front = nullptr;
    eng::Node* back = nullptr;
};

class Listener : public MessageHandler {
public:
    explicit Listener(LayeredScene& scene)
        : _scene(scene)
    {
    }
    void handleMessage(Message& message) override
    {
        // The id is kept whether or not the message is answered, so count() covers everything
        // heard since SetUp registered the listener.
        ids.push_back(message.id);
        if (auto* query = message.id == Msg_Get_Layer_Node ? message.as<MsgGetNode>() : nullptr) {
            query->node = _scene.layer(query->index);
        }
    }
    int count(std::int32_t id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }

    std::vector<std::int32_t> ids;

private:
    LayeredScene& _scene;
};

class WeatherThemeTest : public test::RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        // One second is 60 frames of the length set below. The tests play 62 or so to be past the
        // end of a fade and its callback.
        Globals::SuitTransitionTime = 1.0f;
        CoreTime::deltaTime = Frame;
        CoreTime::fpsFactor = 1;
        eng::Node* root = stage();
        scene.front = eng::Node::create();
        scene.back = eng::Node::create();
        root->addChild(scene.back);
        root->addChild(scene.front);
        Globals::setActiveScene(&scene);
        center.registerHandler(&listener);
        hero = Entity::create();
        Globals::setPlayerEntityId(hero);
    }
    void TearDown() override
    {
        center.unregisterHandler(&listener);
        Globals::setActiveScene(nullptr);
        // The splash switch is static and outlives the theme, so a test that stopped early would
        // otherwise leave it on for the next one.
        RaindropSplashBehaviorComponent::setSplashEnabled(false);
        RecipeStageTest::TearDown();
    }
    // Frames of play: the theme hears the climb, then the actions step.
    static void frames(Effects& theme, int count, float climb = 0)
    {
        // The climb is handed over anew on each frame: 30 frames with a climb of 5 make 150 in
        // all.
        for (int i = 0; i < count; ++i) {
            theme.moveWithOffset(climb);
            play(Frame);
        }
    }
    static void suit(Effects& theme, const std::string& key, bool sceneLoading = false)
    {
        MsgTranstionSuit message = suitOf(key, sceneLoading);
        theme.handleMessage(message);
    }
    static std::uint8_t opacityOf(const ParticleSystemQuadCustom* rain) { return rain->getOpacity(); }

    // Declared before the listener, which holds a reference to it; members are built in this order
    // and destroyed in reverse.
    LayeredScene scene;
    Listener listener {scene};
    EntityId hero;
};

using RainyState = ThemeState;

TEST_F(WeatherThemeTest, TheRainFadesInWithItsLoopThenSplashesStartAndItFallsWithTheClimb)
{
    RainyEffects rainy;
    rainy.awake();
    EXPECT_FALSE(RaindropSplashBehaviorComponent::isSplashEnabled());
    suit(rainy, "rainy");
    EXPECT_EQ(rainy.state(), RainyState::Entering);
    EXPECT_EQ(listener.count(Msg_Add_Entity_To_Scene), 1) << "the rain's loop joins the scene";
    ParticleSystemQuadCustom* rain = rainy.rain();
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->getParent(), rainy.rainLayer());
    EXPECT_EQ(rainy.rainLayer()->getParent(), scene.front);
    EXPECT_EQ(rain->getOpacity(), 0);

    suit(rainy, "rainy");
    EXPECT_EQ(listener.count(Msg_Add_Entity_To_Scene), 1)
        << "its key again while it comes in changes nothing";
    frames(rainy, 30, 5);
    // 30 of the fade's 60 frames give 255 / 2 = 127.5, and the margin of 2 takes up the rounding.
    EXPECT_NEAR(opacityOf(rain), 127, 2) << "half way through the fade";
    EXPECT_FALSE(RaindropSplashBehaviorComponent::isSplashEnabled());
    frames(rainy, 32);
    EXPECT_EQ(rainy.state(), RainyState::Active);
    EXPECT_EQ(opacityOf(rain), 255);
    EXPECT_TRUE(RaindropSplashBehaviorComponent::isSplashEnabled());

    // Half a second of emission, so that there is a particle to measure.
    rain->update(0.5f);
    ASSERT_GT(rain->getParticleCount(), 0);
    const float before = rain->particleY(0);
    // No frame is played between the two readings, so the difference is the climb's 12 alone and
    // not the drops' own fall.
    rainy.moveWithOffset(12);
    EXPECT_FLOAT_EQ(rain->particleY(0), before - 12);
    // A negative climb is dropped, not applied in reverse: the drop stays at before - 12 and does
    // not return to before.
    rainy.moveWithOffset(-12);
    EXPECT_FLOAT_EQ(rain->particleY(0), before - 12) << "the rain never climbs back";
    rainy.destruct();
}

TEST_F(WeatherThemeTest, ARunThatOpensInTheRainHasItsRainAtOnce)
{
    RainyEffects rainy;
    rainy.awake();
    // Loading with the scene, the rain needs a single step of the actions to be Active at full
    // opacity, where a change during play takes about 60.
    suit(rainy, "rainy", true);
    // The scene's actions step before it hands the theme its climb.
    play(Frame);
    EXPECT_EQ(rainy.state(), RainyState::Active);
    EXPECT_EQ(opacityOf(rainy.rain()), 255);
    EXPECT_TRUE(RaindropSplashBehaviorComponent::isSplashEnabled());
    rainy.destruct();
}

TEST_F(WeatherThemeTest, LeavingWhileTheRainComesInFadesItOutAtOnceAndTakesItAway)
{
    RainyEffects rainy;
    rainy.awake();
    suit(rainy, "rainy");
    frames(rainy, 20);
    suit(rainy, "original");
    EXPECT_EQ(rainy.state(), RainyState::Leaving);
    EXPECT_EQ(listener.count(Msg_Stop_Background_Music), 1);
    EXPECT_FALSE(RaindropSplashBehaviorComponent::isSplashEnabled());
    // The fade-out runs its whole course from the moment of leaving.
    frames(rainy, 30);
    // The rain had reached about 85 when it was sent away (20 of 60 frames). Half a fade later it
    // is near 127, so the fade-out counts down from 255 and not from where the rain stood, which
    // would give about 42.
    EXPECT_NEAR(opacityOf(rainy.rain()), 127, 2);
    // 20 + 30 + 33 = 83 frames since the rain began, well past the 60 after which its fade-in
    // would have switched the splashes on.
    frames(rainy, 33);
    EXPECT_EQ(rainy.state(), RainyState::Idle);
    EXPECT_EQ(rainy.rain(), nullptr);
    // The layer outlives the rain: it is off the scene, but the theme still holds it.
    EXPECT_EQ(rainy.rainLayer()->getParent(), nullptr);
    EXPECT_FALSE(RaindropSplashBehaviorComponent::isSplashEnabled()) << "the late fade-in call is gone";
    rainy.destruct();
}

TEST_F(WeatherThemeTest, ComingBackWhileTheRainGoesKeepsTheSameRainAndFadesItInFromNothing)
{
    RainyEffects rainy;
    rainy.awake();
    suit(rainy, "rainy");
    frames(rainy, 70);
    // Kept to show that coming back takes up the same particle system and does not build a second
    // one.
    ParticleSystemQuadCustom* rain = rainy.rain();
    suit(rainy, "original");
    frames(rainy, 30);
    suit(rainy, "rainy");
    EXPECT_EQ(rainy.state(), RainyState::Entering);
    EXPECT_EQ(rainy.rain(), rain);
    frames(rainy, 1);
    // One frame of a fade from nothing gives 255 / 60, about 4. A fade that carried on from the
    // half-gone rain would stand near 127.
    EXPECT_LE(opacityOf(rain), 5);
    // The replaced fade-out had 30 frames left, so within these 61 its end callback would have
    // removed the rain.
    frames(rainy, 61);
    EXPECT_EQ(rainy.state(), RainyState::Active) << "the stopped fade-out never ends the rain";
    EXPECT_EQ(rainy.rain(), rain);
    EXPECT_EQ(rain->getParent(), rainy.rainLayer());
    rainy.destruct();
}

TEST_F(WeatherThemeTest, PlatformsEnteringTheRainSplashInPlaceOfTheirDustAndTrampolinesBecomePuddles)
{
    RainyEffects rainy;
    rainy.awake();
    const EntityId dry = createStaticPlatform();
    rainy.onEntityCreated(dry);
    EXPECT_NE(Entity::getComponent<PlayerJumpContactDustComponent>(dry), nullptr) << "no rain yet";
    EXPECT_EQ(Entity::getComponent<RaindropSplashBehaviorComponent>(dry), nullptr);

    suit(rainy, "rainy");
    const EntityId wet = createStaticPlatform();
    // The theme is still Entering here: rain changes platforms from the suit change on, while the
    // blizzard waits with its snow until it is fully in.
    rainy.onEntityCreated(wet);
    EXPECT_EQ(Entity::getComponent<PlayerJumpContactDustComponent>(wet), nullptr);
    const auto* splash = Entity::getComponent<RaindropSplashBehaviorComponent>(wet);
    ASSERT_NE(splash, nullptr);
    EXPECT_NE(splash->splashSprite(), nullptr) << "woken as it was attached";

    // As in a scene, the platform's components wake before the theme sees it.
    const EntityId spikes = createStaticSpikesPlatform();
    Entity::getComponent<SpikesPlatformBehaviorComponent>(spikes)->awake();
    rainy.onEntityCreated(spikes);
    const eng::Sprite* spikesLook = Entity::getComponent<SpriteComponent>(spikes)->getSprite();
    EXPECT_EQ(spikesLook->getColor(), (eng::Color3B {98, 171, 183}));

    const EntityId host = createStaticPlatform();
    // Actions step only on nodes of a running scene; without this the splash would never finish
    // and leave.
    stage()->addChild(Entity::getTransform(host)->getNode());
    const EntityId trampoline = createTrampoline(host);
    auto* bounce = Entity::getComponent<TrampolineBehaviorComponent>(trampoline);
    ASSERT_NE(bounce, nullptr);
    bounce->awake();
    rainy.onEntityCreated(trampoline);
    bounce->playJumpOn();
    eng::Sprite* look = Entity::getComponent<SpriteComponent>(trampoline)->getSprite();
    // The splash hangs on the trampoline's own sprite, so its position is in that sprite's
    // coordinates and it moves along with it.
    const auto splashes = look->getChildren();
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes.front()->getPosition(), (eng::Vec2 {39, 29}));
    EXPECT_EQ(splashes.front()->getScale(), 0.75f);
    EXPECT_EQ(splashes.front()->getLocalZOrder(), 100);
    play(0.4f);
    EXPECT_EQ(look->getChildrenCount(), 0u) << "the splash leaves once played";
    rainy.destruct();
}

using BlizzardState = BlizzardEffects::State;

class BlizzardTest : public WeatherThemeTest {
protected:
    void SetUp() override
    {
        WeatherThemeTest::SetUp();
        // Seeded before the theme wakes, so the random numbers drawn from then on come in the same
        // order in each run.
        eng::seedRandomEngine(5);
        blizzard.awake();
    }
    void TearDown() override
    {
        // The storm goes first, because the base TearDown takes away the scene and the stage that
        // its layers hang on.
        blizzard.destruct();
        WeatherThemeTest::TearDown();
    }
    // Frames until the storm has died down and the theme is idle; -1 when it takes longer than `limit`.
    int framesUntilCalm(int limit)
    {
        for (int frame = 0; frame < limit; ++frame) {
            // Looked at before the frame is played, so a theme that is already idle gives 0, and
            // the result is at most limit - 1. The wind is compared after the frame, which
            // includes the one that ends the storm.
            if (blizzard.state() == BlizzardState::Idle) {
                return frame;
            }
            frames(blizzard, 1);
            EXPECT_EQ(Entity::getFloatProperty(hero, Key::HorzForce), blizzard.storm().getWindForce())
                << "the wind blows on the hero until the end";
        }
        return -1;
    }
    int heroForces() const
    {
        // Counted, not just looked up, so that a second push added when the storm comes back would
        // show as 2.
        return static_cast<int>(Entity::getComponents(hero, HorizontalForceComponent::TypeId).size());
    }

    BlizzardEffects blizzard;
};

TEST_F(BlizzardTest, TheStormComesInOverAPaleTintAndPushesTheHeroWithItsWind)
{
    suit(blizzard, "blizzard");
    EXPECT_EQ(blizzard.state(), BlizzardState::Entering);
    EXPECT_EQ(heroForces(), 1);
    EXPECT_EQ(blizzard.stormLayer()->getParent(), scene.front);
    EXPECT_EQ(blizzard.tintLayer()->getParent(), scene.back);
    frames(blizzard, 62, 4);
    EXPECT_EQ(blizzard.state(), BlizzardState::Active);
    // The tint stops at 75 of 255 and lets the background show through, while the storm's layer
    // goes to full opacity in the same time.
    EXPECT_EQ(blizzard.tintLayer()->getOpacity(), 75);
    EXPECT_EQ(blizzard.stormLayer()->getOpacity(), 255);
    EXPECT_EQ(Entity::getFloatProperty(hero, Key::HorzForce), blizzard.storm().getWindForce());

    // Its own key again sends it away; the wind stays until the storm has died down.
    suit(blizzard, "blizzard");
    EXPECT_EQ(blizzard.state(), BlizzardState::Leaving);
    // 20000 frames are about 333 seconds of play. The number is a bound that ends the loop, not
    // the time a storm is expected to take.
    const int calm = framesUntilCalm(20000);
    ASSERT_GE(calm, 0);
    EXPECT_EQ(heroForces(), 0);
    EXPECT_EQ(blizzard.stormLayer()->getParent(), nullptr);
    EXPECT_EQ(blizzard.tintLayer()->getParent(), nullptr);
    EXPECT_EQ(blizzard.storm().getSoundId(), eng::AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(BlizzardTest, AnotherWorldChosenWhileTheStormComesInSendsItAwayForGood)
{
    suit(blizzard, "blizzard");
    frames(blizzard, 20);
    suit(blizzard, "original");
    EXPECT_EQ(blizzard.state(), BlizzardState::Leaving);
    ASSERT_GE(framesUntilCalm(20000), 0);
    // Twice the length of a fade, so the fade-in cut off at frame 20 would have had time to end
    // and set the state to Active.
    frames(blizzard, 120);
    EXPECT_EQ(blizzard.state(), BlizzardState::Idle) << "the stopped fade-in never marks it in again";
    EXPECT_EQ(blizzard.stormLayer()->getParent(), nullptr);
    EXPECT_EQ(heroForces(), 0);
}

TEST_F(BlizzardTest, ItsKeyWhileTheStormGoesBringsItBackWithOneWindAndItsSoundEveryTime)
{
    suit(blizzard, "blizzard");
    frames(blizzard, 62);
    suit(blizzard, "original");
    // Ten frames into leaving, the wind still blows and the hero still carries its force
    // component, so coming back has to keep that one.
    frames(blizzard, 10);
    suit(blizzard, "blizzard");
    EXPECT_EQ(blizzard.state(), BlizzardState::Entering);
    EXPECT_EQ(heroForces(), 1) << "one push, however often it comes back";
    frames(blizzard, 62);
    EXPECT_EQ(blizzard.state(), BlizzardState::Active);
    EXPECT_EQ(blizzard.stormLayer()->getParent(), scene.front);

    // Gone for good, then chosen again: the new storm is heard.
    suit(blizzard, "original");
    ASSERT_GE(framesUntilCalm(20000), 0);
    suit(blizzard, "blizzard");
    // The id turns invalid when the storm dies down, so a valid one shows that the sound was
    // started anew.
    EXPECT_NE(blizzard.storm().getSoundId(), eng::AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(blizzard.stormLayer()->getOpacity(), 0) << "from calm the storm fades in from nothing";
}

TEST_F(BlizzardTest, PlatformsGetSnowOnceTheStormIsInOrAtOnceWhenTheSceneLoadsWithIt)
{
    suit(blizzard, "blizzard");
    const EntityId early = createStaticPlatform();
    blizzard.onEntityCreated(early);
    // Snow on most platforms here is a swapped sprite frame, so the frame's name tells a snowed
    // one from a plain one. Gold is the exception and is told by its number of child nodes.
    const auto frameOf = [](EntityId id) {
        return Entity::getComponent<SpriteComponent>(id)->getSprite()->getSpriteFrame()->getName();
    };
    EXPECT_EQ(frameOf(early), "original/platforms/static-platform.png") << "no snow while it comes in";
    suit(blizzard, "original");
    ASSERT_GE(framesUntilCalm(20000), 0);

    suit(blizzard, "blizzard", true);
    // Unlike plain Entering, this state already puts snow on platforms, so those created while the
    // scene loads do not start bare.
    EXPECT_EQ(blizzard.state(), BlizzardState::EnteringWhileLoading);
    const EntityId still = createStaticPlatform();
    blizzard.onEntityCreated(still);
    // Only the start of the name is compared, which leaves open the variant of snow the platform
    // gets.
    EXPECT_TRUE(frameOf(still).starts_with("original/platforms/static-snow-")) << frameOf(still);
    const EntityId moving = createMovingPlatformWithDefaultSpeed();
    blizzard.onEntityCreated(moving);
    EXPECT_TRUE(frameOf(moving).starts_with("original/platforms/moving-snow-")) << frameOf(moving);
    const EntityId gold = createGoldPlatform();
    const std::string goldLook = frameOf(gold);
    // Taken beforehand, as the sprite may have children of its own; the cap must add exactly one
    // to them.
    const std::size_t goldParts
        = Entity::getComponent<SpriteComponent>(gold)->getSprite()->getChildrenCount();
    blizzard.onEntityCreated(gold);
    EXPECT_EQ(frameOf(gold), goldLook);
    EXPECT_EQ(Entity::getComponent<SpriteComponent>(gold)->getSprite()->getChildrenCount(), goldParts + 1)
        << "the gold platform keeps its look under a cap of snow";

    // A broken platform's halves, in either order.
    for (const bool swapped : {false, true}) {
        const EntityId broken = createBrokenPlatform();
        ChildList halves = Entity::getChildren(broken);
        ASSERT_EQ(halves.size(), 2u);
        if (swapped) {
            // Taking the first half off and adding it again puts it last, which swaps the two. The
            // list is then read anew to hold the new order.
            Entity::removeChild(broken, halves[0]);
            Entity::addChild(broken, halves[0]);
            halves = Entity::getChildren(broken);
        }
        blizzard.onEntityCreated(broken);
        for (const EntityId half : halves) {
            // The side follows from the half's type and not from its place in the list, so the
            // swapped round would catch a theme that went by order.
            const bool right
                = Entity::getIntegerProperty(half, Key::Type) == EntityType::BrokenPlatformPiece2;
            EXPECT_EQ(frameOf(half),
                right ? "original/platforms/snow-broken-right-platform.png"
                      : "original/platforms/snow-broken-left-platform.png")
                << swapped;
        }
    }
}

} // namespace
} // namespace kz2
