/*
 * Runs the sleepy theme as a small state machine: suit messages lead to enter() and leave(), and
 * the overlay's fade callbacks complete each step, so _state goes from Idle through Entering and
 * Active to Leaving and back to Idle. The star layer and the crack sounds are prepared in awake(),
 * which therefore has to run before the first enter(). The other entry points read _state before
 * acting: the firefly tick wants Active, the menu moon wants Entering or Active, and reskinning
 * wants anything but Idle. Deferred work is guarded by _callbacks or scheduled under this object,
 * so destruct() can call it all off.
 */
#include "Effects/SleepyEffects.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/ExplodingPlatform.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Game/GameOverFadeComponents.h"
#include "Recipes/RopeRecipes.h"
#include "Recipes/SleepyRecipes.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Utils/Hash.h"
#include "Utils/NodeFunctions.h"
#include "Utils/SceneQueries.h"

#include <iterator>

namespace kz2 {
namespace {

constexpr const char* FeatherCracks[] = {"audio-ogg/platform/ot_feather_crack_1.ogg",
    "audio-ogg/platform/ot_feather_crack_2.ogg", "audio-ogg/platform/ot_feather_crack_3.ogg"};
constexpr const char* SkippedStar = "Sprite_1"; // the editor's guide to the layout, not a star
constexpr eng::Vec2 StarLayout {640.0f, 960.0f}; // points of the star scene's own screen
constexpr const char* SnapSound = "audio-ogg/platform/ob_sleepy_bear_trap_snap_v2.ogg";
constexpr const char* TeddyBearSound = "audio-ogg/powerup/po_trampoline_teddy_bear_v2.ogg";
constexpr const char* SpikeOverlay = "platforms/spikes/spike-overlay.png";
constexpr eng::Vec2 SpikeOverlayAnchor {0.0f, 0.5f};
constexpr eng::Vec2 SpikeOverlayPlace {0.0f, 19.0f}; // points in the platform's sprite
constexpr eng::Color3B ExplodingEnd {178, 52, 31};
constexpr const char* MenuMoonRope = "game-over/sprites/moon-rope.png";
constexpr std::uint8_t MoonOpacity = 190;
constexpr eng::Vec2 MoonRopeAbove {100.0f, 30.0f}; // x, and points above the top of the screen
constexpr float MoonFallSeconds = 2.0f; // a cut moon falls this long before it leaves the scene
constexpr float FirefliesFadeSeconds = 0.4f;
constexpr unsigned FirefliesRepeats = 100000;
constexpr int SwarmDraws = 100; // a draw from [0, 100]: a swarm comes at 59 or less
constexpr int SwarmAtMost = 59;
// The paper darkens to a deep night blue, the world's details showing through.
constexpr BackgroundLook Night {2, {51, 105, 131, 190}, 0};

// White is the neutral tint, so the spikes show their picture's own colours. The overlay then
// becomes a child of the platform's sprite and moves with it.
void addPillowSpikes(EntityId platform)
{
    tintSpikes(platform, eng::Color3B::White);
    eng::Sprite* sprite = entitySprite(platform);
    // A platform without a sprite, or a theme without the overlay frame, keeps the white tint and
    // gets nothing more.
    if (!sprite || !resourceHelper::containsSpriteFrameForTheme(SpikeOverlay, false)) {
        return;
    }
    if (eng::Sprite* overlay = resourceHelper::getSpriteForTheme(SpikeOverlay)) {
        // With the anchor at the middle of the left edge, the place (0, 19) is where that edge's
        // midpoint lands, whatever the size of the picture.
        overlay->setAnchorPoint(SpikeOverlayAnchor);
        overlay->setPosition(SpikeOverlayPlace);
        addNodeToLayerWithCameraMask(overlay, sprite, 1);
    }
}

// The Is rows are for entities of the Platform class, the IsNot rows for those of other classes,
// which is where boosters and coins are matched by type. The lambdas capture nothing, so a row can
// only use constants and the entity it is given.
const ReskinRow Reskins[] = {
    {ClassTest::Is, EntityClass::Platform, EntityType::StaticSpikesPlatform, addPillowSpikes},
    {ClassTest::Is, EntityClass::Platform, EntityType::StaticJawsTrapPlatform,
        [](EntityId platform) { setJawsSnapSound(platform, SnapSound); }},
    {ClassTest::Is, EntityClass::Platform, EntityType::ExplodingPlatform,
        [](EntityId platform) {
            if (auto* exploding = Entity::getComponent<ExplodingPlatformComponent>(platform)) {
                exploding->setColors(eng::Color3B::White, ExplodingEnd);
            }
        }},
    {ClassTest::IsNot, EntityClass::Platform, EntityType::Trampoline,
        [](EntityId trampoline) {
            if (auto* bounce = Entity::getComponent<TrampolineBehaviorComponent>(trampoline)) {
                bounce->jumpSoundName = TeddyBearSound;
            }
        }},
    {ClassTest::IsNot, EntityClass::Platform, EntityType::PropellerHat,
        [](EntityId hat) { applyThemedBoosterSounds(hat, SleepyEffects::ThemeKey); }},
    {ClassTest::IsNot, EntityClass::Platform, EntityType::Shield,
        [](EntityId shield) { applyThemedBoosterSounds(shield, SleepyEffects::ThemeKey); }},
    {ClassTest::IsNot, EntityClass::Platform, EntityType::SceneCoin, hideCoinShine},
};

bool duringPlay()
{
    return getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay);
}

void addToScene(EntityId entity)
{
    MsgWithEntity add(Msg_Add_Entity_To_Scene, entity);
    sendMessage(add);
}

void removeFromScene(EntityId entity)
{
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, entity);
    sendMessage(remove);
}

// A rope whose anchor was cut, and the moon it carries, leave the scene once they have fallen.
void dropAfterFall(EntityId rope)
{
    // The wait runs as an action on the rope's own node, so a rope without a node has nothing to
    // run it on.
    eng::Node* node = entityNode(rope);
    if (!node) {
        return;
    }
    node->runAction(
        eng::Sequence::create({eng::DelayTime::create(MoonFallSeconds), eng::CallFunc::create([rope] {
                                   // The rope may have been destroyed during the two seconds of
                                   // falling, so the captured id is checked again before it is
                                   // used.
                                   if (!Entity::isValid(rope)) {
                                       return;
                                   }
                                   for (const EntityId piece : Entity::getChildren(rope)) {
                                       // Each piece is detached before it leaves the scene, and
                                       // the rope itself goes last, when its pieces no longer hang
                                       // on it.
                                       Entity::removeChild(rope, piece);
                                       removeFromScene(piece);
                                   }
                                   removeFromScene(rope);
                               })}));
}

// Recognises the menu's own moon rope by its picture. Frames are compared by pointer, so a sprite
// counts only if it shows the very frame object that the theme lookup returns.
bool showsMenuMoonRope(EntityId entity)
{
    if (kindOf(entity).type != EntityType::SpriteObject) {
        return false;
    }
    const eng::Sprite* sprite = entitySprite(entity);
    const eng::SpriteFrame* shown = sprite ? sprite->getSpriteFrame() : nullptr;
    // The frame is fetched only after the theme is known to contain it, and a sprite showing no
    // frame has already failed the first test.
    return shown && resourceHelper::containsSpriteFrameForTheme(MenuMoonRope, false)
        && shown == resourceHelper::getSpriteFrameForTheme(MenuMoonRope);
}

} // namespace

// The layer is built here but attached nowhere; enter() hands it to the overlay. If the star scene
// cannot be created the layer stays empty, and the theme still runs without stars.
void SleepyEffects::awake()
{
    _featherCrackSounds.assign(std::begin(FeatherCracks), std::end(FeatherCracks));
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    _starsLayer = eng::Layer::create();
    _starsLayer->setContentSize(visible);
    _starsLayer->setAnchorPoint({0.0f, 0.0f});
    // Cascading lets one opacity on the layer fade all its stars together. Each star is set to 255
    // below, so that the layer's value alone decides how bright it is.
    _starsLayer->setCascadeOpacityEnabled(true);
    eng::RefPtr<eng::Node> stars = SceneFileCache::getInstance().createNode(StarsScene);
    if (!stars) {
        return;
    }
    // The stars keep their places in the scene's layout on any screen; the layer spans the screen.
    std::vector<eng::RefPtr<eng::Node>> children(stars->getChildren().begin(), stars->getChildren().end());
    // The loop walks a copy of the child list, because moving a star out would change the list
    // being walked. The references in the copy also keep a star alive while it is between parents.
    for (const eng::RefPtr<eng::Node>& star : children) {
        if (star->getName() == SkippedStar) {
            continue;
        }
        const eng::Vec2 at = star->getPosition();
        // Without cleanup, so that actions already running on a star survive the change of parent.
        star->removeFromParentAndCleanup(false);
        star->setOpacity(255);
        // Each axis is scaled as a share of the layout: on a screen of 800 by 1200, a star at
        // (320, 240) goes to (320 / 640 * 800, 240 / 960 * 1200), which is (400, 300).
        star->setPosition(at.x / StarLayout.x * visible.width, at.y / StarLayout.y * visible.height);
        // The size takes a fixed factor instead, so a star measures the same in points on any
        // screen and is not stretched when the screen's proportions differ from the layout's.
        star->setScale(star->getScaleX() * StarsScale, star->getScaleY() * StarsScale);
        _starsLayer->addChild(star.get());
    }
}

// The callbacks are revoked first, so that no fade or tick reaches this object while the rest is
// taken down.
void SleepyEffects::destruct()
{
    _callbacks.revoke();
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    _overlay.release();
    _starsLayer = nullptr;
}

void SleepyEffects::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Transition_Suit:
        followUsualSuitStep(
            message, ThemeKey, _state, [this](float seconds) { enter(seconds); }, [this] { leave(); });
        break;
    // Falling to the menu cuts the rope but leaves _state alone, so the night itself stays on.
    case Msg_Fall_To_Menu_Started:
        cutMoonRope();
        break;
    case Msg_Game_Finished_Cleanup:
        fadeFirefliesOut();
        break;
    case Msg_Update_Scores_Button:
        if (const auto* button = message.as<MsgUpdateScoresButton>(); button && !duringPlay()
            && (_state == ThemeState::Entering || _state == ThemeState::Active)
            && button->categoryName == ThemeKey) {
            moonForMenuWorld();
        }
        break;
    default:
        break;
    }
}

// _state changes first, so an entity created later in this method already meets a world that is
// not Idle in onEntityCreated().
void SleepyEffects::enter(float seconds)
{
    _state = ThemeState::Entering;
    if (auto* shooter = createComponent<PlayerShootComponent>(Globals::getPlayerEntityId())) {
        shooter->addAudioEffect("projectile/sleepy_shot_1");
        shooter->addAudioEffect("projectile/sleepy_shot_2");
        shooter->awake();
        swapInShooter(Globals::getPlayerEntityId(), shooter);
    }
    // While the overlay still holds the layer, a later entry reuses it. If the background layer
    // cannot be fetched, the overlay stays empty and the next entry tries again.
    if (_overlay.empty()) {
        if (eng::RefPtr<eng::Node> back = fetchLayer(SceneLayerIndex::Background)) {
            _overlay.add(_starsLayer.get(), back.get(), 0, StarsOpacity);
        }
    }
    transitBackground(Night, seconds);
    _overlay.fadeIn(seconds, _callbacks.guard([this] { _state = ThemeState::Active; }));
    // During play the moon comes with the world; in the menus it waits for the score button, which
    // goes through moonForMenuWorld().
    if (duringPlay()) {
        addMoonRope();
    }
    // The first tick comes after five seconds, not at once. The repeats last 100000 * 5 seconds,
    // nearly six days, so in practice it is leave() or destruct() that ends them.
    eng::Director::getInstance()->getScheduler()->schedule(
        this, FirefliesKey, [tick = _callbacks.guard([this] { fireflyTick(); })](float) { tick(); },
        FirefliesSeconds, FirefliesRepeats, FirefliesSeconds);
    startThemeMusic(NightLoop, 1.0f);
}

// The ticks, the music and the rope end at once, but Idle comes only with the end of the fade, so
// entities created until then still get the night look.
void SleepyEffects::leave()
{
    _state = ThemeState::Leaving;
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    _overlay.fadeOut(Globals::SuitTransitionTime, _callbacks.guard([this] { _state = ThemeState::Idle; }));
    stopThemeMusic();
    cutMoonRope();
}

// The tick keeps running in the menus and during the transitions and simply does nothing there.
void SleepyEffects::fireflyTick()
{
    if (_state != ThemeState::Active || !duringPlay()) {
        return;
    }
    // Draws 0 to 59 pass, 60 of the 101 possible, or about 59 ticks in 100. The scene is searched
    // last, only when the draw and the character allow a swarm, and a swarm already there rules
    // out a second.
    if (eng::randomInt(0, SwarmDraws) > SwarmAtMost
        || sdbm(Globals::ActiveCharacter) != constexpr_sdbm(ThemeKey)
        || !findAllEntitiesOfType(EntityType::SleepyFireflies).empty()) {
        return;
    }
    const EntityId swarm = createSleepyFireflies();
    if (Entity::isValid(swarm)) {
        addToScene(swarm);
    }
}

// The delay total is shared by all fade components, so it is reset before each swarm, and the fade
// time is set before awake().
void SleepyEffects::fadeFirefliesOut()
{
    for (const EntityId swarm : findAllEntitiesOfType(EntityType::SleepyFireflies)) {
        GameOverOpacityComponent::resetTotalDelayTime();
        if (auto* fade = createComponent<GameOverOpacityComponent>(swarm)) {
            fade->fadeTime = FirefliesFadeSeconds;
            fade->awake();
        }
    }
}

// At most one rope hangs at a time: while the stored id is valid, another call does nothing, so
// enter() and moonForMenuWorld() can both ask for it.
void SleepyEffects::addMoonRope()
{
    if (Entity::isValid(_moonRopeId)) {
        return;
    }
    _moonRopeId = createHalfMoonOnRope(MoonRopeSegments, MoonRopeSegmentLength);
    if (eng::Node* root = entityNode(_moonRopeId)) {
        // Cascading carries the root's opacity of 190 out of 255, about three quarters, to the
        // pieces below it.
        root->setCascadeOpacityEnabled(true);
        root->setOpacity(MoonOpacity);
        const float height = eng::Director::getInstance()->getVisibleSize().height;
        // On a screen 960 points high the root sits at (100, 990), just out of sight, so the rope
        // seems to come from beyond the top edge.
        root->setPosition(MoonRopeAbove.x, height + MoonRopeAbove.y);
    }
    addToScene(_moonRopeId);
}

// Takes the HalfMoonOnRope piece away and leaves the rest to dropAfterFall(). With no valid rope
// it only clears a stale id, so it can be called whether or not a moon hangs.
void SleepyEffects::cutMoonRope()
{
    if (!Entity::isValid(_moonRopeId)) {
        _moonRopeId = EntityId::invalid();
        return;
    }
    // The member is cleared before the old rope has gone, so addMoonRope() can hang a new one
    // while the old one is still falling.
    const EntityId rope = _moonRopeId;
    _moonRopeId = EntityId::invalid();
    for (const EntityId piece : Entity::getChildren(rope)) {
        if (kindOf(piece).type == EntityType::HalfMoonOnRope) {
            Entity::removeChild(rope, piece);
            removeFromScene(piece);
            // Stopping here also means that the children are not walked any further after one has
            // been removed.
            break;
        }
    }
    dropAfterFall(rope);
}

// The query is filled in by whoever answers the message and read straight afterwards. If the menu
// already shows a moon rope of its own, this world's rope is cut so that two do not hang together;
// otherwise one is added.
void SleepyEffects::moonForMenuWorld()
{
    MsgGetSceneEntities query;
    sendMessage(query);
    for (auto it = query.entities.rbegin(); it != query.entities.rend(); ++it) {
        if (showsMenuMoonRope(*it)) {
            cutMoonRope();
            return;
        }
    }
    addMoonRope();
}

void SleepyEffects::onEntityCreated(EntityId entity)
{
    if (_state != ThemeState::Idle) {
        applyReskinRows(entity, Reskins);
    }
}

// The name arrives as an sdbm hash, and the case labels are hashed at compile time, so two names
// with the same hash would not compile. A name not listed here gives the invalid id.
EntityId SleepyEffects::createObject(std::uint64_t nameHash)
{
    switch (nameHash) {
    case constexpr_sdbm("static"):
        return createStaticPillowPlatform();
    case constexpr_sdbm("moving"):
        return createMovingPillowPlatform();
    case constexpr_sdbm("movingloop"):
        return createMovingLoopPillowPlatformWithDefaultSpeed();
    case constexpr_sdbm("warp"):
        return createWarpPillowPlatform();
    case constexpr_sdbm("invisible"):
        return createInvisiblePillowPlatform(false);
    case constexpr_sdbm("revealed"):
        return createInvisiblePillowPlatform(true);
    // Only the picture is changed here; the snap sound comes from the trap's row in Reskins, which
    // onEntityCreated() applies.
    case constexpr_sdbm("jawstrappl"): {
        const EntityId trap = createStaticJawsTrapPlatform();
        showThemedFrame(trap, "platforms/jawstrap/jawstrap-platform.png");
        return trap;
    }
    case constexpr_sdbm("fade"): {
        const EntityId platform = createDisappearingPlatform();
        Entity::setBoolProperty(platform, Key::HasOwnJumpAudio, true);
        return platform;
    }
    case constexpr_sdbm("broken"): {
        const EntityId platform = createBrokenPlatform();
        // The platform comes from the ordinary recipe and differs only in its break sounds;
        // without the behaviour component it is returned as it is.
        if (auto* broken = Entity::getComponent<BrokenPlatformBehaviorComponent>(platform)) {
            broken->_breakSounds = _featherCrackSounds;
        }
        return platform;
    }
    default:
        return EntityId::invalid();
    }
}

} // namespace kz2
