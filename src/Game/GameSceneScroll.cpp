/*
 * Turns the camera's offset for a frame into movement of the world, the background and the hero,
 * and into score; once the hero drops off the bottom it runs the fall instead. Each call of step
 * takes one path: wait in the menu world, start the fall, go on falling, or scroll normally. A
 * negative offset moves the world down as the hero climbs. During the fall _fallToMenu gives the
 * hero's height and a world offset that is applied with its sign turned. The PlayerDidFall
 * property, set when the fall starts, keeps later frames on the falling path.
 */
#include "Game/GameSceneScroll.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/BackgroundScroller.h"
#include "Game/BackgroundSpeedLinesComponent.h"
#include "Game/GameScene.h"
#include "Game/SceneRecipes.h"
#include "Managers/GameEventsManager.h"
#include "Managers/ScoresManager.h"
#include "Platform/AudioManager.h"
#include "Scene/Director.h"
#include "UI/UserInterfaceManager.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float FallStartHeight = 10.0f; // points of screen y below which a run ends
constexpr float MenuWaitHeight = 100.0f; // points the hero climbs before the menu world scrolls
constexpr float ImpactDelaySeconds = 0.1f;
// _fallImpactSound holds this or the next mark until the sound is played, and then the value that
// playEffect returned.
constexpr int ImpactNotYet = -2;
constexpr int ImpactScheduled = -1;
constexpr const char* FallWhistleSound = "audio-ogg/fall_slide_whistle_v2.ogg";
constexpr const char* FallImpactSound = "audio-ogg/fall_impact_v3.ogg";

} // namespace

GameSceneScroll::GameSceneScroll(GameScene& scene)
    : _scene(scene)
    , _fallImpactSound(ImpactNotYet)
{
}

float GameSceneScroll::step(float cameraOffset)
{
    const EntityId player = _scene.getPlayerId();
    eng::Node* hero = entityNode(player);
    const float heroY = hero ? hero->getPositionY() : 0.0f;
    const bool didFall = Entity::getBoolProperty(player, Key::PlayerDidFall);
    // While this wait lasts, neither scrolling nor the test for a fall is reached. The frame that
    // ends it still returns here: at 99 the wait goes on, at 100 the flag clears, and the next
    // call is the first to scroll.
    if (_menuStartWait) {
        _menuStartWait = heroY < MenuWaitHeight;
        return cameraOffset;
    }
    // All three conditions matter: didFall lets the fall start only once, and PlayerCanMove, which
    // gameDidFinish clears, stops it from starting after the run has ended.
    if (heroY < FallStartHeight && !didFall && Entity::getBoolProperty(player, Key::PlayerCanMove)) {
        return startFallToMenu(heroY);
    }
    if (didFall) {
        return fallFrame(cameraOffset);
    }
    return normalStep(cameraOffset, heroY);
}

float GameSceneScroll::normalStep(float offset, float heroY)
{
    const EntityId player = _scene.getPlayerId();
    // Only downward movement of the world counts as climbed distance; an offset of -5 adds 5.
    if (offset < 0.0f) {
        _scrolled -= offset;
    }
    // The hero's height on the screen plus the distance scrolled is the height reached. With no
    // offset, a hero at 200 after 1000 scrolled gives 1200 times the coefficient. The maximum
    // keeps the score from sinking when he drops.
    _score = std::max(_score, (heroY + _scrolled) * Globals::ScoreCoefficient);
    _scrollingSystem.moveWithOffset(offset);
    _scene.worldGenerator().moveWithOffset(offset);
    moveBackground(offset);
    if (eng::Node* hero = entityNode(player)) {
        hero->setPositionY(hero->getPositionY() + offset);
        CompactTransform* previous = Entity::getPreviousTransform(player);
        eng::Vec2 previousPosition = previous ? previous->getPosition() : hero->getPosition();
        // The previous position is shifted along with the hero, so that the difference between the
        // two stays the hero's own movement without the scroll.
        previousPosition.y += offset;
        if (previous) {
            previous->setPosition(previousPosition);
        }
        const float height = Entity::getFloatProperty(player, Key::PlayerGlobalHeight);
        // Adds this movement to the global height. With the hero at 300, the previous position at
        // 290 and an offset of -5, they become 295 and 285, and the height grows by 10.
        Entity::setFloatProperty(
            player, Key::PlayerGlobalHeight, height + (hero->getPositionY() - previousPosition.y));
    }
    reportScore(offset);
    return offset;
}

void GameSceneScroll::moveBackground(float offset)
{
    // The scroller is looked up by its id on each call, and nothing moves if it is not found.
    if (auto* scroller = static_cast<BackgroundScrollerComponent*>(_scene.backgroundScrollerId().resolve())) {
        scroller->moveWithOffset(offset);
    }
}

void GameSceneScroll::reportScore(float offset)
{
    const GameSceneMode mode = _scene.getSceneMode();
    if (mode == GameSceneMode::GameOver || mode == GameSceneMode::Mode5) {
        return;
    }
    // The interface and the scores manager get the whole-number score on every normal step in the
    // modes let through above, changed or not. The event below goes out only when the world moved
    // down, and carries the score with its fraction.
    MsgWithInt changed(Msg_Score_Changed, static_cast<std::int32_t>(_score));
    UserInterfaceManager::getInstance().handleMessage(changed);
    ScoresManager::getInstance().handleMessage(changed);
    if (offset < 0.0f) {
        MsgGameEventMessage event(GameEventCode::ScoreChanged, eng::Value(_score));
        GameEventsManager::getInstance()->handleMessage(event);
    }
}

float GameSceneScroll::startFallToMenu(float heroY)
{
    const EntityId player = _scene.getPlayerId();
    // From the next frame on this sends step to fallFrame. With collisions off, the platforms he
    // passes no longer stop him.
    Entity::setBoolProperty(player, Key::PlayerDidFall, true);
    Entity::setBoolProperty(player, Key::CollisionsDisabled, true);
    Entity::setBoolProperty(player, Key::PlayerCanShoot, false);
    const float visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    const ClassicFallToMenuBehavior::Output out
        = _fallToMenu.init(heroY, Entity::getFloatProperty(player, Key::JumpOffset), visibleHeight);

    CompactTransform* previous = Entity::getPreviousTransform(player);
    // Has to be read before the previous transform is overwritten below, as the falling offset at
    // the end is measured from it.
    const float previousY = previous ? previous->getPosition().y : heroY;
    if (eng::Node* hero = entityNode(player)) {
        if (previous) {
            previous->setPosition(hero->getPosition());
        }
        hero->setPositionY(out.heroY);
    }
    _scrollingSystem.moveWithOffset(-out.worldOffset);
    _scene.stopGameplaySpecificSounds();
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(FallWhistleSound);
    }
    MsgWithFloat started(Msg_Fall_To_Menu_Started, out.worldOffset);
    sendMessage(started);
    // The fall as it would look in a still world: the world's offset plus the hero's change on the
    // screen. With a world offset of 20, a new height of 5 and a previous one of 12, it is 20 + (5
    // - 12) = 13.
    Entity::setFloatProperty(player, Key::PlayerFallingOffset, out.worldOffset + (out.heroY - previousY));

    const EntityId lines = makeFromRecipe(sceneRecipes().createSpeedLines, "the speed lines");
    if (auto* component = Entity::getComponent<BackgroundSpeedLinesComponent>(lines)) {
        // Kept as an id, which fallFrame resolves anew each frame and tests for null before use.
        _speedLinesId = component->getComponentId();
    }
    if (Entity::isValid(lines)) {
        _scene.addEntityToScene(lines);
    }
    return -out.worldOffset;
}

float GameSceneScroll::fallFrame(float cameraOffset)
{
    ClassicFallToMenuBehavior::Output out;
    auto* lines = static_cast<BackgroundSpeedLinesComponent*>(_speedLinesId.resolve());
    const GameSceneMode mode = _scene.getSceneMode();
    // A true result means the fall has no further movement to apply, so out is not used on this
    // path. During gameplay the loss is sent; when it is handled the mode turns to GameOver, and
    // the following frames only keep the lines moving.
    if (_fallToMenu.update(CoreTime::averageDeltaTime, out)) {
        if (mode == GameSceneMode::GameOver && lines) {
            lines->moveWithLastOffset();
        } else if (mode == GameSceneMode::Gameplay) {
            if (lines) {
                lines->breakBottomLines();
            }
            Message lost(Msg_Player_Lost);
            sendMessage(lost);
        }
        return cameraOffset;
    }
    const EntityId player = _scene.getPlayerId();
    eng::Node* hero = entityNode(player);
    // Taken before the hero is moved, so it serves both as his previous position and as the start
    // of this frame's falling offset.
    const float nodeYBefore = hero ? hero->getPositionY() : out.heroY;
    if (hero) {
        if (CompactTransform* previous = Entity::getPreviousTransform(player)) {
            previous->setPosition({previous->getPosition().x, nodeYBefore});
        }
        hero->setPositionY(out.heroY);
    }
    _scrollingSystem.moveWithOffset(-out.worldOffset);
    moveBackground(-out.worldOffset);
    if (lines) {
        lines->moveWithOffset(-out.worldOffset);
    }
    Entity::setFloatProperty(player, Key::PlayerFallingOffset, out.worldOffset + (out.heroY - nodeYBefore));
    // Asked for once he is below the bottom edge of the screen; the mark keeps the frames after
    // that from asking again.
    if (out.heroY < 0.0f && _fallImpactSound == ImpactNotYet) {
        scheduleImpactSound();
    }
    return -out.worldOffset;
}

void GameSceneScroll::scheduleImpactSound()
{
    // Set at once and not when the sound plays, or every frame within the 0.1 second delay would
    // schedule another one.
    _fallImpactSound = ImpactScheduled;
    // The scene owns this step and stops its node's actions before it goes.
    _scene.getSceneNode()->runAction(eng::Sequence::create({eng::DelayTime::create(ImpactDelaySeconds),
        eng::CallFunc::create([this] {
            AudioManager* audio = AudioManager::getInstance();
            // Without an audio manager the mark stays at ImpactScheduled, so the sound is not
            // tried again.
            _fallImpactSound = audio ? static_cast<int>(audio->playEffect(FallImpactSound)) : ImpactScheduled;
        })}));
}

} // namespace kz2
