/*
 * Runs the space theme: suit messages bring it in and out through enter() and leave(), _state
 * follows the overlay's fades, and two scheduled ticks send meteors and cars by while it is
 * Active. The camera moves the star field through moveWithOffset(), which also remembers the last
 * step so that coastStars() can run it down when a game ends. Messages, camera moves and new
 * entities are passed on to _arrival too, whose teleport is abandoned when the world leaves.
 * awake() has to come first, because enter() only attaches the star field built there.
 */
#include "Effects/SpaceEffects.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ExplodingPlatform.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Player/LaserShoot.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/GameOverFadeComponents.h"
#include "Generation/GeneratorValuesManager.h"
#include "Recipes/LaserShotRecipes.h"
#include "Recipes/SpaceMonsterRecipes.h"
#include "Recipes/SpaceObjectRecipes.h"
#include "Recipes/SpacePlatformRecipes.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scheduler.h"
#include "Utils/Hash.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

// At five seconds a tick this lasts nearly six days, so the ticks end by being unscheduled and not
// by running out.
constexpr unsigned TickRepeats = 100000;
constexpr int MeteorDraws = 50; // a draw from [-50, 50]: a meteor comes below 0
constexpr float CarsFromClimb = 1400.0f; // points of climb before cars pass during play
constexpr int CarDraws = 100; // a draw from [0, 100]: a car comes at 49 or less
constexpr int CarAtMost = 49;
constexpr int SaucerBelow = 25; // of a draw from [0, 100]: one car in four is a saucer
constexpr float CarDepthInPlay = 180.0f; // points below the top of the screen
constexpr float CarDepthInMenus = 190.0f; // and up to this much more, by chance
constexpr float CarDepthSpread = 100.0f;
constexpr float CarFadeSeconds = 0.4f;
// The paper darkens to a deep night teal under the stars.
constexpr BackgroundLook DeepSpace {2, {50, 103, 133, 204}, 0};

bool duringPlay()
{
    return getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay);
}

void addToScene(EntityId entity)
{
    MsgWithEntity add(Msg_Add_Entity_To_Scene, entity);
    sendMessage(add);
}

// The rows hold no instance: colours and sounds come from the class's static constants. Is rows
// match inside the Platform class, IsNot rows outside it.
const ReskinRow Reskins[] = {
    {ClassTest::Is, EntityClass::Platform, EntityType::StaticSpikesPlatform,
        [](EntityId platform) { tintSpikes(platform, SpaceEffects::SpikesColour); }},
    {ClassTest::Is, EntityClass::Platform, EntityType::DisappearingPlatform,
        [](EntityId platform) { Entity::setBoolProperty(platform, Key::HasOwnJumpAudio, true); }},
    {ClassTest::Is, EntityClass::Platform, EntityType::ExplodingPlatform,
        [](EntityId platform) {
            if (auto* exploding = Entity::getComponent<ExplodingPlatformComponent>(platform)) {
                exploding->setColors(SpaceEffects::ExplodingStart, SpaceEffects::ExplodingEnd);
            }
        }},
    {ClassTest::IsNot, EntityClass::Platform, EntityType::PropellerHat,
        [](EntityId hat) { applyThemedBoosterSounds(hat, SpaceEffects::ThemeKey); }},
    {ClassTest::IsNot, EntityClass::Platform, EntityType::Shield,
        [](EntityId shield) { applyThemedBoosterSounds(shield, SpaceEffects::ThemeKey); }},
    {ClassTest::IsNot, EntityClass::Platform, EntityType::SceneCoin, hideCoinShine},
};

} // namespace

// The arrival and the scroll coefficient are set before the star scene is tried. If the scene
// cannot be created, only _starsBackground stays null, and the methods that use it test for that.
void SpaceEffects::awake()
{
    _arrival.awake();
    _starsScrollCoefficient = GeneratorValuesManager::getInstance().getValueForKey(StarsScrollKey);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::RefPtr<eng::Node> stars = SceneFileCache::getInstance().createNode(StarsScene);
    if (!stars) {
        return;
    }
    stars->setContentSize(visible);
    stars->setCascadeColorEnabled(true);
    stars->setOpacity(StarsOpacity);
    _starsBackground = ScrollableBackgroundNode::create(stars.get(), StarsScale);
    _starsBackground->setNodeSize(visible);
    _starsBackground->scrollDownFactor = _starsScrollCoefficient;
    // The overlay fades this outer node, and cascading carries the fade on to the star scene
    // inside it.
    _starsBackground->setCascadeOpacityEnabled(true);
}

void SpaceEffects::destruct()
{
    _arrival.destruct();
    _callbacks.revoke();
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    _overlay.release();
    _starsBackground = nullptr;
}

// The arrival sees each message before the switch does, so a suit message reaches it with _state
// as it was before the step.
void SpaceEffects::handleMessage(Message& message)
{
    // An idle world is shown no platforms, so it would never bring the hero down.
    _arrival.handleMessage(message, _state != ThemeState::Idle);
    switch (message.id) {
    case Msg_Transition_Suit:
        followUsualSuitStep(
            message, ThemeKey, _state, [this](float seconds) { enter(seconds); }, [this] { leave(); },
            OwnKeyAgain::Leaves);
        break;
    // The run is over but the world stays on: the stars coast, the cars fade and _state is left
    // alone.
    case Msg_Game_Finished_Cleanup:
        coastStars();
        removeCarObjects();
        break;
    case Msg_Update_Scores_Button:
        if (const auto* button = message.as<MsgUpdateScoresButton>(); button && !duringPlay()
            && (_state == ThemeState::Entering || _state == ThemeState::Active)
            && button->categoryName == ThemeKey) {
            // No draw is made here, unlike in the tick: a car comes at once unless one is already
            // there.
            generateCarObject();
        }
        break;
    default:
        break;
    }
}

void SpaceEffects::enter(float seconds)
{
    const EntityId hero = Globals::getPlayerEntityId();
    // The factory, the sound and the speed are set before awake(), and the laser takes the old
    // shooter's place only once it is ready.
    if (auto* laser = createComponent<LaserShootComponent>(hero)) {
        laser->setProjectileFactoryFunction(createSpaceProjectile);
        laser->addAudioEffect(ShotSound);
        laser->setSpeed(ShotSpeed);
        laser->awake();
        swapInShooter(hero, laser);
    }
    _state = ThemeState::Entering;
    // The star field is attached once and reused while the overlay holds it. Without a background
    // layer the overlay stays empty, and the next entry tries again.
    if (_overlay.empty() && _starsBackground) {
        if (eng::RefPtr<eng::Node> back = fetchLayer(SceneLayerIndex::Background)) {
            _overlay.add(_starsBackground.get(), back.get(), 0, StarsOpacity);
        }
    }
    transitBackground(DeepSpace, seconds);
    // The world may have been sent away before this fade ends. _state is then Leaving, and a late
    // call must not turn it to Active.
    _overlay.fadeIn(seconds, _callbacks.guard([this] {
        if (_state == ThemeState::Entering) {
            _state = ThemeState::Active;
        }
    }));
    // Both ticks have the same target and timing, and their separate keys keep them apart as two
    // timers. Unscheduling everything for this target stops both.
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    scheduler->schedule(
        this, MeteorKey, [tick = _callbacks.guard([this] { meteorTick(); })](float) { tick(); }, TickSeconds,
        TickRepeats, TickSeconds);
    scheduler->schedule(
        this, CarKey, [tick = _callbacks.guard([this] { backgroundObjectTick(); })](float) { tick(); },
        TickSeconds, TickRepeats, TickSeconds);
    tintPuffs(PuffColour);
}

void SpaceEffects::leave()
{
    // Its own key again sends it away too, and an idle world would leave the hero up there.
    _arrival.abandon();
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    _state = ThemeState::Leaving;
    // If the world is entered again before the fade ends, _state is no longer Leaving and this
    // call does nothing. Otherwise the arrival is abandoned a second time, because a teleport can
    // still begin while the world is leaving.
    _overlay.fadeOut(Globals::SuitTransitionTime, _callbacks.guard([this] {
        if (_state == ThemeState::Leaving) {
            _state = ThemeState::Idle;
            _arrival.abandon();
        }
    }));
    // The shooter and the puffs go back at once, without waiting for the stars to fade.
    handBackShooter<LaserShootComponent>(Globals::getPlayerEntityId());
    tintPuffs(eng::Color3B::White);
    stopThemeMusic();
    removeCarObjects();
}

// Colours the nodes held by the scene cache, so the colour stays with them until the next call.
// That is why leave() has to put white, the neutral tint, back.
void SpaceEffects::tintPuffs(eng::Color3B colour) const
{
    for (const eng::RefPtr<eng::Node>& puff :
        SceneFileCache::getInstance().getCachedSceneNodes("monsterpuff")) {
        puff->setColor(colour);
    }
}

// The stars come to rest from their last step rather than stopping dead.
void SpaceEffects::coastStars()
{
    if (!_starsBackground) {
        return;
    }
    // The step itself is animated from _lastScroll to zero, slowly at first and faster towards the
    // end. From a last step of -8, half the time gives an eased progress of 0.5 cubed, or 0.125,
    // and a step of -7. The lambda holds its own reference to the stars, so they outlive a
    // destruct() that comes before the end.
    _starsBackground->runAction(eng::EaseCubicIn::create(eng::ActionFloat::create(CoastSeconds, _lastScroll,
        0.0f, [stars = eng::RefPtr<ScrollableBackgroundNode>(_starsBackground)](float step) {
            stars->scrollBy(step);
        })));
}

// The stars move against the camera: a climb of 12 scrolls them by -12. _state is not looked at,
// so the field follows the camera even while the world is idle or fading.
void SpaceEffects::moveWithOffset(float offset)
{
    _lastScroll = -offset;
    if (_starsBackground) {
        _starsBackground->scrollBy(-offset);
    }
    _arrival.moveWithOffset();
}

void SpaceEffects::meteorTick()
{
    if (_state != ThemeState::Active) {
        return;
    }
    // Of the 101 possible draws 50 are negative, so just under half of the ticks during play bring
    // a meteor.
    if (eng::randomInt(-MeteorDraws, MeteorDraws) < 0 && duringPlay()) {
        const EntityId meteor = createSpaceMeteorEntity();
        if (Entity::isValid(meteor)) {
            addToScene(meteor);
        }
    }
}

void SpaceEffects::backgroundObjectTick()
{
    // The hero's character can change while this world is still Active, and from then on no new
    // car is sent.
    if (_state != ThemeState::Active || sdbm(Globals::ActiveCharacter) != constexpr_sdbm(ThemeKey)) {
        return;
    }
    const auto mode = static_cast<GameSceneMode>(getSceneMode());
    // The menus keep a car going; in play one comes now and then, once the climb is high enough.
    const bool inMenu = mode == GameSceneMode::MenuStart || mode == GameSceneMode::GameOver;
    // The menus need no draw. In play the climb has to pass 1400 points first, and then 50 draws
    // of 101 succeed; any other mode gets no car.
    if (inMenu
        || (mode == GameSceneMode::Gameplay && Globals::MainScreenUpOffset > CarsFromClimb
            && eng::randomInt(0, CarDraws) <= CarAtMost)) {
        generateCarObject();
    }
}

void SpaceEffects::generateCarObject()
{
    // At most one car exists at a time, and one that is fading out still counts until it has gone.
    if (!findAllEntitiesOfType(EntityType::SpaceCar).empty()) {
        return;
    }
    const bool saucer = eng::randomInt(0, CarDraws) < SaucerBelow;
    // The random part belongs to the menus alone: there the depth runs from 190 to 290 points, so
    // a draw of 0.5 gives 240, while in play it is fixed at 180.
    const float depth
        = duringPlay() ? CarDepthInPlay : CarDepthInMenus + CarDepthSpread * eng::randomReal(0.0f, 1.0f);
    const EntityId car = createSpaceCarEntity(saucer, depth);
    if (Entity::isValid(car)) {
        addToScene(car);
    }
}

// Cars are found by type, so no list of them is kept here. The delay total is shared by the fade
// components and is reset before each car.
void SpaceEffects::removeCarObjects()
{
    for (const EntityId car : findAllEntitiesOfType(EntityType::SpaceCar)) {
        GameOverOpacityComponent::resetTotalDelayTime();
        if (auto* fade = createComponent<GameOverOpacityComponent>(car)) {
            fade->fadeTime = CarFadeSeconds;
            fade->awake();
        }
    }
}

// The order is the rows, then the dust, then the arrival, so the arrival is given an entity that
// already has its space look.
void SpaceEffects::onEntityCreated(EntityId entity)
{
    if (_state == ThemeState::Idle) {
        return;
    }
    applyReskinRows(entity, Reskins);
    // Nobody raises dust in space.
    if (kindOf(entity).entityClass == EntityClass::Platform) {
        Entity::removeComponent<PlayerJumpContactDustComponent>(entity);
    }
    _arrival.onEntityCreated(entity);
}

EntityId SpaceEffects::createObject(std::uint64_t nameHash)
{
    switch (nameHash) {
    case constexpr_sdbm("fade"):
        return createSpaceCheesePlatformEntity();
    case constexpr_sdbm("flycyclopm"):
        return createSpaceThrustersFlyingCyclopMonster();
    case constexpr_sdbm("broken"): {
        const EntityId platform = createSpaceCrumblingPlatformEntity();
        // The moving behaviour is set to zero speed, so the platform carries the component but
        // stays in its place.
        if (auto* moving = createComponent<MovingPlatformBehaviorComponent>(platform)) {
            moving->setMovingSpeed(0.0f);
        }
        return platform;
    }
    default:
        return EntityId::invalid();
    }
}

} // namespace kz2
