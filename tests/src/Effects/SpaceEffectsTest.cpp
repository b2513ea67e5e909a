/*
 * Tests the space theme through the effects system: its stars, laser, meteors and cars, the
 * changes it makes to objects, and the arrival that follows a pad's teleport. Suit changes move it
 * between idle, entering, active and leaving, and played time completes the fades. The scene
 * double records what is added and removed and keeps the safe area and camera requests, which must
 * be back at zero once an arrival ends. An arrival advances on two calls, the world's movement and
 * the entry of a new entity, so the tests set the hero's jump or a platform's place first and then
 * make one of these calls.
 */
#include "Effects/SpaceEffects.h"

#include "Base/Random.h"
#include "Components/Boosters/PropellerHat.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/TeleportLight.h"
#include "Components/Player/LaserShoot.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Effects/EffectsSystem.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/BoosterRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Game/GameOverFadeComponents.h"
#include "Generation/GeneratorValuesManager.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Utils/Hash.h"
#include "Utils/SceneQueries.h"

#include "../Components/ObjectsFixture.h"
#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using TeleportState = TeleportArrival::TeleportState;

// The game scene as space meets it: what the theme adds also goes on the stage and into the scene,
// and it keeps count of the safe areas and the camera offset it is asked for.
struct SpaceScene : test::ThemeScene {
    // In play from the start; tests of the menus switch the mode themselves.
    SpaceScene() { mode = static_cast<std::int32_t>(GameSceneMode::Gameplay); }
    eng::Node* stage = nullptr;
    testing::ObjectsScene* entities = nullptr;
    int safeAreas = 0; // pushed and not yet popped
    std::int32_t cameraOffset = 0;
    // Answers the safe area and camera messages itself and passes the others on to the base scene,
    // which the fixture relies on for its own records.
    void handleMessage(Message& message) override
    {
        if (message.id == Msg_Push_Safe_Area) {
            ++safeAreas;
        } else if (message.id == Msg_Pop_Safe_Area) {
            // Every pop must match a push: 0 means the world is open again, and a pop too many
            // would show as -1.
            --safeAreas;
        } else if (const auto* offset
            = message.id == Msg_Set_Camera_Offset ? message.as<MsgWithInt>() : nullptr) {
            // Holds only the last offset asked for, so a test sees 100 during a teleport and 0
            // after it.
            cameraOffset = offset->value;
        } else {
            ThemeScene::handleMessage(message);
        }
    }
    void add(EntityId entity) override
    {
        ThemeScene::add(entity);
        // Nodes that already have a parent keep it; only loose ones are put on the stage.
        if (eng::Node* node = Entity::getTransform(entity)->getNode(); node && !node->getParent()) {
            stage->addChild(node);
        }
        // Entered and evaluated at once, so that a search for cars straight after a tick finds the
        // new one.
        entities->addEntityToScene(entity);
        entities->evaluateActiveEntities();
    }
    // Counts over everything added since the test began, so tests compare totals before and after
    // a stretch of ticks.
    int addedOfType(std::int32_t type) const
    {
        return static_cast<int>(std::count_if(added.begin(), added.end(),
            [type](EntityId id) { return Entity::getIntegerProperty(id, Key::Type) == type; }));
    }
};

class SpaceTest : public test::ThemeStageTest<SpaceScene> {
protected:
    void beforeTheHero() override
    {
        // Registered under the theme's key before any suit change, so that the effects system can
        // make the theme when the key comes.
        EntityFactory::addEffectsToMap(SpaceEffects::ThemeKey, createEffect<SpaceEffects>);
        resourceHelper::setThemeFolder(SpaceEffects::ThemeKey);
        resourceHelper::loadSpriteSheetToCache(SpaceEffects::ThemeKey);
        GeneratorValuesManager::getInstance().loadData();
        // Remembered because one test changes the manager's current theme; the manager is shared,
        // so TearDown puts this one back.
        tuningTheme = GeneratorValuesManager::getInstance().getCurrentTheme();
        Globals::ActiveCharacter = SpaceEffects::ThemeKey;
        // The climb is global and decides whether cars pass, so each test starts from 0 and leaves
        // 0 behind.
        Globals::MainScreenUpOffset = 0.0f;
        Globals::setActiveScene(&entities);
        scene.stage = stage();
        scene.entities = &entities;
    }
    void TearDown() override
    {
        // The themes are released while their entities and scene still stand, then the entities
        // while their scene is still active.
        themes.reset();
        entities.destroyAllEntities();
        Globals::setActiveScene(nullptr);
        Globals::ActiveCharacter.clear();
        Globals::MainScreenUpOffset = 0.0f;
        GeneratorValuesManager::getInstance().setCurrentTheme(tuningTheme);
        ThemeStageTest::TearDown();
    }
    void switchTo(const std::string& theme)
    {
        MsgTranstionSuit message = test::suitChange(theme);
        themes->handleMessage(message);
    }
    // The cast is unchecked; enterSpace confirms the type, and a test that sets the pointer itself
    // must have chosen the space key.
    SpaceEffects& space() const { return *static_cast<SpaceEffects*>(held); }
    // The assertions return from this helper only, not from the calling test, though a failure
    // still fails that test.
    void enterSpace()
    {
        switchTo(SpaceEffects::ThemeKey);
        held = themes->getActiveEffect();
        ASSERT_NE(held, nullptr);
        ASSERT_EQ(held->getTypeId(), SpaceEffects::TypeId);
    }
    void broadcast(std::int32_t id)
    {
        Message message(id);
        themes->handleMessage(message);
    }
    // As the scene brings an entity in: woken, then shown to the theme.
    EntityId enter(EntityId entity)
    {
        // Waking comes before the theme sees the entity, so the theme changes components that are
        // already set up. An id that no longer resolves is skipped.
        for (const ComponentId& component : Entity::getComponentSet(entity)) {
            if (Component* live = component.resolve()) {
                live->awake();
            }
        }
        held->onEntityCreated(entity);
        return entity;
    }
    bool scheduled(const char* key) const
    {
        // Timers are looked up by their target and key together, so this asks about the held
        // theme's own ticks only.
        return eng::Director::getInstance()->getScheduler()->isScheduled(held, key);
    }
    const TeleportArrival& arrival() const { return space().arrival(); }
    // A pad's teleport as every held theme hears it; whether one took it.
    bool teleport(EntityId who)
    {
        // The themes answer by setting a flag in the message itself, which is why it is read back
        // after the call.
        MsgTeleport message(who);
        themes->handleMessage(message);
        return message.taken;
    }
    static void placeAt(EntityId entity, eng::Vec2 at)
    {
        Entity::getTransform(entity)->getNode()->setPosition(at);
    }
    // Gives 0 unless the hero has exactly one shooter, so a seed shooter left beside the laser
    // fails the comparison. The search by the base type finds the laser as well, and the
    // component's own type id then tells the two apart.
    std::uint32_t shooterType() const
    {
        const auto shooters = Entity::getComponents(hero, PlayerShootComponent::TypeId);
        return shooters.size() == 1 ? shooters[0]->getTypeId() : 0;
    }

    std::string tuningTheme;
    testing::ObjectsScene entities;
    Effects* held = nullptr;
    // Declared after the entity scene, so it would also be destroyed before it.
    std::unique_ptr<EffectsSystem> themes = std::make_unique<EffectsSystem>();
};

TEST_F(SpaceTest, StarsComeOutWithTheLaserAndGoWithItWhenAnotherWorldIsChosen)
{
    enterSpace();
    EXPECT_EQ(space().state(), ThemeState::Entering);
    ScrollableBackgroundNode* stars = space().starsBackground();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getParent(), scene.backLayer.get());
    EXPECT_GT(stars->getChildrenCount(), 10u);
    EXPECT_FLOAT_EQ(stars->scrollDownFactor, space().starsScrollCoefficient());
    EXPECT_GT(space().starsScrollCoefficient(), 0.0f) << "the tuning table gives the stars their drift";
    ASSERT_EQ(shooterType(), LaserShootComponent::TypeId);
    const auto* laser = Entity::getComponent<LaserShootComponent>(hero);
    EXPECT_FLOAT_EQ(laser->getSpeed(), SpaceEffects::ShotSpeed);
    EXPECT_EQ(laser->getAudioEffects(), std::vector<std::string> {SpaceEffects::ShotSound});
    // The theme tints the cached nodes themselves, not a copy, so the colour would stay on in the
    // next world if leaving did not turn it white again.
    for (const eng::RefPtr<eng::Node>& puff :
        SceneFileCache::getInstance().getCachedSceneNodes("monsterpuff")) {
        EXPECT_EQ(puff->getColor(), SpaceEffects::PuffColour);
    }
    play(1.1f);
    EXPECT_EQ(space().state(), ThemeState::Active);
    EXPECT_EQ(stars->getOpacity(), SpaceEffects::StarsOpacity);

    switchTo("original");
    EXPECT_EQ(space().state(), ThemeState::Leaving);
    EXPECT_EQ(scene.musicStops, 1);
    // The shooter and the puffs change back as soon as the other suit is chosen, while the stars
    // stay on their layer until the fade is over.
    EXPECT_EQ(shooterType(), PlayerShootComponent::TypeId) << "the seed shooter is back";
    for (const eng::RefPtr<eng::Node>& puff :
        SceneFileCache::getInstance().getCachedSceneNodes("monsterpuff")) {
        EXPECT_EQ(puff->getColor(), eng::Color3B::White);
    }
    // Only after the fade are the stars taken off the back layer.
    play(1.1f);
    EXPECT_EQ(space().state(), ThemeState::Idle);
    EXPECT_EQ(stars->getParent(), nullptr);
}

TEST_F(SpaceTest, ItsOwnKeyAgainSendsItAwayAndItComesBackWhileLeaving)
{
    enterSpace();
    play(1.1f);
    switchTo(SpaceEffects::ThemeKey);
    EXPECT_EQ(space().state(), ThemeState::Leaving);
    EXPECT_EQ(shooterType(), PlayerShootComponent::TypeId);
    // Stops partway through the fade out, so the theme is called back while still leaving.
    play(0.5f);
    switchTo(SpaceEffects::ThemeKey);
    EXPECT_EQ(space().state(), ThemeState::Entering);
    EXPECT_EQ(shooterType(), LaserShootComponent::TypeId);
    // Now 1.6 seconds have passed since the leaving began. A full fade out ends within 1.1, so if
    // the old one were still running it would have made the theme idle and removed the stars by
    // now.
    play(1.1f);
    EXPECT_EQ(space().state(), ThemeState::Active) << "the fade out that was cut short sets nothing";
    EXPECT_EQ(space().starsBackground()->getParent(), scene.backLayer.get());
    EXPECT_EQ(space().starsBackground()->getOpacity(), SpaceEffects::StarsOpacity);
}

TEST_F(SpaceTest, MeteorsAndCarsComeOnTheirTicksOnlyWhileItIsInAndStopWhenItLeaves)
{
    // The meteors come by chance; a fixed seed makes the counts below repeatable.
    eng::seedRandomEngine(3);
    enterSpace();
    // Both timers run from the moment the theme enters, so each tick has to check the state for
    // itself, as the next call shows.
    EXPECT_TRUE(scheduled(SpaceEffects::MeteorKey));
    EXPECT_TRUE(scheduled(SpaceEffects::CarKey));
    space().meteorTick();
    EXPECT_EQ(scene.addedOfType(EntityType::SpaceMeteor), 0) << "not while entering";
    play(1.1f);
    // At about one in two, twenty ticks bring some ten meteors; the bounds accept 4 to 16.
    for (int tick = 0; tick < 20; ++tick) {
        space().meteorTick();
    }
    const int meteors = scene.addedOfType(EntityType::SpaceMeteor);
    EXPECT_GT(meteors, 3) << "about one tick in two";
    EXPECT_LT(meteors, 17);

    scene.mode = static_cast<std::int32_t>(GameSceneMode::MenuStart);
    for (int tick = 0; tick < 20; ++tick) {
        space().meteorTick();
    }
    EXPECT_EQ(scene.addedOfType(EntityType::SpaceMeteor), meteors) << "no meteors behind the menus";
    // Behind the menus a car may come although the climb is still 0. The second tick finds the
    // first car alive and adds none.
    space().backgroundObjectTick();
    space().backgroundObjectTick();
    EXPECT_EQ(findAllEntitiesOfType(EntityType::SpaceCar).size(), 1u) << "one car at a time";

    // Back in play before leaving, so the mode cannot be what stops the ticks.
    scene.mode = static_cast<std::int32_t>(GameSceneMode::Gameplay);
    switchTo("original");
    EXPECT_FALSE(scheduled(SpaceEffects::MeteorKey));
    EXPECT_FALSE(scheduled(SpaceEffects::CarKey));
    const std::vector<EntityId> cars = findAllEntitiesOfType(EntityType::SpaceCar);
    ASSERT_EQ(cars.size(), 1u);
    // The car is not removed at once: it gets a fading component and is handed back to the scene
    // when the fade ends, within the 0.6 seconds played below.
    EXPECT_NE(Entity::getComponent<GameOverOpacityComponent>(cars[0]), nullptr) << "the car fades away";
    play(0.6f);
    EXPECT_NE(std::find(scene.removed.begin(), scene.removed.end(), cars[0]), scene.removed.end());
}

TEST_F(SpaceTest, CarsPassInPlayOnlyHighUpAndInTheSpaceCharactersWorld)
{
    eng::seedRandomEngine(5);
    enterSpace();
    play(1.1f);
    // Returns how many cars are in the scene after the ticks, not how many these ticks added.
    const auto ticks = [this](int count) {
        for (int tick = 0; tick < count; ++tick) {
            space().backgroundObjectTick();
        }
        return findAllEntitiesOfType(EntityType::SpaceCar).size();
    };
    // The limit itself is still too low: at exactly 1400 no car comes.
    Globals::MainScreenUpOffset = 1400.0f;
    EXPECT_EQ(ticks(20), 0u) << "not below 1,400 points of climb";
    Globals::ActiveCharacter = "mad-scientist";
    // High enough for cars, so only the other character can be what keeps them away.
    Globals::MainScreenUpOffset = 5000.0f;
    EXPECT_EQ(ticks(20), 0u) << "only in the space character's world";
    Globals::ActiveCharacter = SpaceEffects::ThemeKey;
    // Both conditions hold now, and twenty ticks still leave a single car because the first one
    // blocks the rest.
    EXPECT_EQ(ticks(20), 1u);
}

TEST_F(SpaceTest, PlatformsAndBoostersTakeSpaceColoursAndSoundsAndNobodyRaisesDust)
{
    enterSpace();
    const EntityId spikes = enter(createStaticSpikesPlatform());
    EXPECT_EQ(
        Entity::getComponent<SpriteComponent>(spikes)->getSprite()->getColor(), SpaceEffects::SpikesColour);
    // The flag says that the platform brings its own jump sound.
    EXPECT_TRUE(Entity::getBoolProperty(enter(createDisappearingPlatform()), Key::HasOwnJumpAudio));
    // The floating platform reads the world's drift.
    GeneratorValuesManager::getInstance().setCurrentTheme(SpaceEffects::ThemeKey);
    // Checked for its dust component before the theme sees it, so that its absence afterwards is
    // the theme's doing.
    const EntityId floating = createSpaceStaticPlatform();
    ASSERT_NE(Entity::getComponent<PlayerJumpContactDustComponent>(floating), nullptr);
    enter(floating);
    EXPECT_EQ(Entity::getComponent<PlayerJumpContactDustComponent>(floating), nullptr);
    const EntityId hat = enter(createPropellerHat(hero, 1));
    EXPECT_EQ(Entity::getComponent<PropellerHatComponent>(hat)->getAudioNames()[1],
        "audio-ogg/powerup/propellerhat_space_loop.ogg");

    // The same recipe is shown to the same theme once it is idle, and this time the dust has to
    // stay.
    switchTo("original");
    play(1.1f);
    EXPECT_NE(
        Entity::getComponent<PlayerJumpContactDustComponent>(enter(createSpaceStaticPlatform())), nullptr)
        << "an idle theme changes nothing";
}

TEST_F(SpaceTest, ItStandsCheeseRockAndThrusterCyclopsInForTheGeneratorsObjects)
{
    enterSpace();
    struct Case {
        const char* name;
        std::int32_t type;
    };
    for (const Case& c : {Case {"fade", EntityType::DisappearingPlatform},
             Case {"flycyclopm", EntityType::SpaceThrustersFlyingCyclopMonster},
             Case {"broken", EntityType::BrokenPlatform}}) {
        EXPECT_EQ(Entity::getIntegerProperty(space().createObject(constexpr_sdbm(c.name)), Key::Type), c.type)
            << c.name;
    }
    const EntityId rock = space().createObject(constexpr_sdbm("broken"));
    // The rock carries the moving platform's behaviour but at speed 0, so it stands still.
    const auto* still = Entity::getComponent<MovingPlatformBehaviorComponent>(rock);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getMovingSpeed(), 0.0f);
    EXPECT_FALSE(Entity::isValid(space().createObject(constexpr_sdbm("static"))));
}

TEST_F(SpaceTest, AfterARunTheStarsCoastToRestFromTheirLastStep)
{
    enterSpace();
    play(1.1f);
    ScrollableBackgroundNode* stars = space().starsBackground();
    ASSERT_GT(stars->getChildrenCount(), 0u);
    // One star is enough to follow, since the whole background scrolls together.
    eng::Node* star = stars->getChildren().front();
    // The world moving by 10 scrolls the stars by -10; this last step is the speed they coast
    // from.
    themes->moveWithOffset(10.0f);
    EXPECT_FLOAT_EQ(space().lastScroll(), -10.0f);
    const float before = star->getPositionY();
    broadcast(Msg_Game_Finished_Cleanup);
    // The coasting lasts longer than 0.3 seconds and is over by 0.6. The star must have moved
    // after the first stretch and must keep its height through the last half second.
    play(0.3f);
    EXPECT_NE(star->getPositionY(), before) << "still drifting";
    play(0.3f);
    const float rest = star->getPositionY();
    play(0.5f);
    EXPECT_FLOAT_EQ(star->getPositionY(), rest) << "and then at rest";
}

// The hero as a pad leaves it: going up fast, out of play.
void launchFromPad(EntityId hero)
{
    // Out of play the hero cannot collide, move or shoot until the arrival gives these back.
    teleport::takeHeroOutOfPlay(hero);
    Entity::setFloatProperty(hero, Key::JumpOffset, teleport::LaunchJump);
}

TEST_F(SpaceTest, APadsTeleportEndsOnTheNextPlainPlatformOnceItHasComeDownToHalfTheScreen)
{
    enterSpace();
    play(1.1f);
    // The hero is launched first, because the arrival judges the rise by its jump offset.
    launchFromPad(hero);
    EXPECT_TRUE(teleport(hero));
    EXPECT_FALSE(teleport(hero)) << "a second teleport on the way changes nothing";
    // One push for two teleport messages: the refused one must not reserve the world again, as
    // only one pop follows.
    EXPECT_EQ(scene.safeAreas, 1);
    EXPECT_EQ(scene.cameraOffset, 100);
    // The jump offset still has its launch value, so the arrival keeps waiting for the rise to
    // slow down.
    themes->moveWithOffset(10.0f);
    EXPECT_EQ(arrival().teleportState(), TeleportState::ShotUp) << "still rising fast";
    // A jump offset of 30 is slow enough: the next movement step starts the wait for a platform.
    Entity::setFloatProperty(hero, Key::JumpOffset, 30.0f);
    themes->moveWithOffset(10.0f);
    ASSERT_EQ(arrival().teleportState(), TeleportState::AwaitingPortal);

    // Set low on purpose, so that the arrival has to raise it again; otherwise the hero would
    // start to fall before a portal came.
    Entity::setFloatProperty(hero, Key::JumpOffset, 5.0f);
    enter(createStaticPlatformWithSpring());
    EXPECT_EQ(arrival().teleportState(), TeleportState::AwaitingPortal) << "a spring's platform is no portal";
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), teleport::ArrivalJump)
        << "the rise is kept going";
    const EntityId platform = createStaticPlatform();
    // Placed well above half the screen, so that it becomes the portal but does not yet finish the
    // arrival.
    placeAt(platform, {200, 900});
    scene.add(platform);
    enter(platform);
    ASSERT_EQ(arrival().teleportState(), TeleportState::PortalPlaced);
    const EntityId portal = arrival().portalId();
    EXPECT_EQ(Entity::getIntegerProperty(portal, Key::Type), EntityType::TelePortalPlatform);
    // This platform only prompts another look at the portal, which at 900 is still above the half
    // height of 480.
    enter(createStaticPlatform());
    EXPECT_EQ(arrival().teleportState(), TeleportState::PortalPlaced) << "above half the screen";

    // Now below 480, so the next entity to come in ends the arrival.
    placeAt(portal, {200, 400});
    enter(createStaticPlatform());
    EXPECT_EQ(arrival().teleportState(), TeleportState::None);
    EXPECT_EQ(scene.safeAreas, 0);
    EXPECT_EQ(scene.cameraOffset, 0);
    // The hero takes its x from the portal, 200, but its y is half the screen, 480, and not the
    // portal's 400.
    const eng::Vec2 at = Entity::getTransform(hero)->getWorldPosition();
    EXPECT_NEAR(at.x, 200, 0.5f);
    EXPECT_NEAR(at.y, 480, 0.5f);
    // The state is already None, but the hero is given back only when the light has passed, within
    // the second played next.
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::CollisionsDisabled)) << "under the light";
    play(1.0f);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanMove));
}

TEST_F(SpaceTest, APortalThatScrolledAwayBeforeTheArrivalGivesWayToTheNextPlainPlatform)
{
    enterSpace();
    play(1.1f);
    launchFromPad(hero);
    ASSERT_TRUE(teleport(hero));
    Entity::setFloatProperty(hero, Key::JumpOffset, 20.0f);
    themes->moveWithOffset(10.0f);
    // Becomes the portal at 900, too high for the hero to arrive before it is taken away.
    const EntityId first = createStaticPlatform();
    placeAt(first, {200, 900});
    scene.add(first);
    enter(first);
    ASSERT_EQ(arrival().portalId(), first);
    // Takes the portal away as scrolling would; the evaluation carries the removal out now, so its
    // id stops being valid.
    entities.removeEntityFromScene(first);
    entities.evaluateActiveEntities();
    ASSERT_FALSE(Entity::isValid(first));

    // A platform with a spring cannot be a portal, so its entry shows just one thing: the arrival
    // notices the loss and goes back to waiting.
    enter(createStaticPlatformWithSpring());
    EXPECT_EQ(arrival().teleportState(), TeleportState::AwaitingPortal);
    EXPECT_EQ(scene.safeAreas, 1) << "the world stays reserved for the next portal";
    const EntityId second = createStaticPlatform();
    // Already below half the screen, so the next entry after its own completes the arrival.
    placeAt(second, {300, 400});
    scene.add(second);
    enter(second);
    enter(createStaticPlatform());
    EXPECT_EQ(arrival().teleportState(), TeleportState::None);
    // The lost portal stood at x 200, so 300 shows that the hero came out at the second one.
    EXPECT_NEAR(Entity::getTransform(hero)->getWorldPosition().x, 300, 0.5f);
    play(1.0f);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
}

TEST_F(SpaceTest, OnlyTheWorldsThemeWhileItIsOnTakesATeleport)
{
    // Held but never brought in: space is idle.
    switchTo(SpaceEffects::ThemeKey);
    // Taken while space is the active theme and kept, because the system goes on holding it after
    // the next suit change.
    held = themes->getActiveEffect();
    switchTo("original");
    // Lets the fade out finish, since a theme that is leaving is not yet idle.
    play(1.1f);
    ASSERT_EQ(space().state(), ThemeState::Idle);
    EXPECT_FALSE(teleport(hero)) << "another world's theme";
    EXPECT_EQ(scene.safeAreas, 0);

    // Here space is still the world's chosen theme but switched off by its own key, so the refusal
    // must come from its state and not from the choice of world.
    switchTo(SpaceEffects::ThemeKey);
    play(1.1f);
    switchTo(SpaceEffects::ThemeKey); // its own key again sends it away
    play(1.1f);
    ASSERT_EQ(space().state(), ThemeState::Idle);
    EXPECT_FALSE(teleport(hero)) << "an idle space theme would never finish an arrival";
    // A refused teleport must not reserve the world, because no arrival would follow to open it
    // again.
    EXPECT_EQ(scene.safeAreas, 0);
    EXPECT_EQ(arrival().teleportState(), TeleportState::None);
}

TEST_F(SpaceTest, LeavingOnTheWayUpGivesTheHeroBackAndOpensTheWorld)
{
    // The two ways out: another world's key, and the theme's own key sent again.
    for (const char* next : {"original", SpaceEffects::ThemeKey}) {
        enterSpace();
        play(1.1f);
        launchFromPad(hero);
        ASSERT_TRUE(teleport(hero)) << next;
        switchTo(next);
        // The arrival is dropped at once on the suit change, without waiting for the fade, and
        // undoes what the teleport did: the safe area, the camera offset of 100 and the hero's
        // lost control.
        EXPECT_EQ(arrival().teleportState(), TeleportState::None) << next;
        EXPECT_EQ(scene.safeAreas, 0) << next;
        EXPECT_EQ(scene.cameraOffset, 0) << next;
        EXPECT_FALSE(Entity::getBoolProperty(hero, Key::CollisionsDisabled)) << next;
        EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanMove)) << next;
        // Finishes the fade out, so the next pass enters from idle and not from the middle of
        // leaving.
        play(1.1f);
    }
}

} // namespace
} // namespace kz2
