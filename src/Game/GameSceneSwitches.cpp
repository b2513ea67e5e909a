/*
 * Takes the world around the menus apart and has the world generator build the next one. A theme
 * or leaderboard switch hides and disables the entities that go at once, then runs a timed action
 * sequence on the scene's node that reloads the cached scene nodes and fills the world. That
 * sequence carries one tag, which serves both to tell that a switch is running and to replace it
 * when another starts. The erase uses no sequence: in a single pass it fades or removes each
 * entity by its height and the scene mode.
 */
#include "Game/GameSceneSwitches.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityCache.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/GameOverFadeComponents.h"
#include "Game/GameScene.h"
#include "Game/StartupAnimationComponents.h"
#include "Managers/CharactersManager.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"

namespace kz2 {
namespace {

constexpr float ThemeSwitchSettleSeconds = 0.1f;
constexpr std::int32_t NoClass = 0; // the "class" of entities that take no part in play
constexpr std::int32_t SceneEffectClass = 13;

// The hero, backgrounds, effects and score names stay while the world is erased.
bool isKeptThroughErase(std::int32_t entityClass)
{
    // NoClass is in the list because eraseAnimated gives that class to what it has already dealt
    // with, so a second erase passes over it. staysThroughSwitch has no such entry.
    return entityClass == NoClass || entityClass == EntityClass::Player
        || entityClass == EntityClass::Background || entityClass == SceneEffectClass
        || entityClass == EntityClass::Effect || entityClass == EntityClass::ScoreName;
}

// The hero, backgrounds, effects and score names stay through theme and leaderboard switches.
bool staysThroughSwitch(EntityId id)
{
    // An entity with a valid parent also stays: hideForSwitch gives it no slide, no hidden message
    // and no disabled flag of its own, and handles just the top of each family.
    const std::int32_t entityClass = Entity::getIntegerProperty(id, Key::Class);
    return entityClass == EntityClass::Player || entityClass == EntityClass::Background
        || entityClass == SceneEffectClass || entityClass == EntityClass::Effect
        || entityClass == EntityClass::ScoreName || Entity::isValid(Entity::getParent(id));
}

} // namespace

GameSceneSwitches::GameSceneSwitches(GameScene& scene)
    : _scene(scene)
{
}

bool GameSceneSwitches::running() const
{
    // The sequence is dropped from the node when it ends or is stopped, so finding its tag is
    // enough and no separate flag has to be kept in step.
    return _scene.getSceneNode()->getActionByTag(sceneSwitchActionTag) != nullptr;
}

void GameSceneSwitches::hideForSwitch(bool fadeFieldDecor)
{
    EntityCache::getInstance().clear();
    _scene.evaluateActiveEntities();
    // The loop walks a copy, because creating components and sending messages can run code that
    // changes the scene's own list. An id can die on the way for the same reason, hence the
    // validity test on each.
    const std::vector<EntityId> active = _scene.getActiveEntities();
    for (const EntityId id : active) {
        if (!Entity::isValid(id) || staysThroughSwitch(id)) {
            continue;
        }
        if (fadeFieldDecor && Entity::getIntegerProperty(id, Key::Class) == EntityClass::FieldDecor) {
            auto* fader = createComponent<ObjectFaderComponent>(id);
            fader->fadeIn = false;
            fader->delay = 0.0f;
            // The fade takes half of the transition time and starts without delay, so it is over
            // before the refill, which waits for at least the whole of that time.
            fader->fadeTime = Globals::ThemeTransitionTime * 0.5f;
            fader->awake();
        } else {
            auto* slide = createComponent<StartupMovingComponent>(id);
            slide->moveIn = false;
            slide->awake();
        }
        // The message goes out before IsDisabled is set, so its handlers run ahead of this step's
        // disabling.
        Message hidden(Msg_Entity_Hidden);
        sendMessage(id, hidden);
        Entity::setBoolProperty(id, Key::IsDisabled, true);
    }
    _scene.evaluateActiveEntities();
}

void GameSceneSwitches::runSwitch(std::initializer_list<eng::FiniteTimeAction*> steps)
{
    eng::Node* node = _scene.getSceneNode();
    // A switch started during another cancels the steps still to come, so the world is filled for
    // the latest request and not twice.
    node->stopActionByTag(sceneSwitchActionTag);
    eng::Action* action = eng::Sequence::create(steps);
    action->setTag(sceneSwitchActionTag);
    node->runAction(action);
}

void GameSceneSwitches::switchTheme(const std::string& previousName, const std::string& newName)
{
    const CharactersManager& characters = CharactersManager::getInstance();
    // Moving to a character of a higher level counts as upward; equal levels give false. The flag
    // is worked out now and copied into the delayed step.
    const bool upward = characters.getLevelByName(previousName) < characters.getLevelByName(newName);
    hideForSwitch(true);
    const GameSceneMode modeAtCall = _scene.getSceneMode();
    // The switch's actions run on the scene's node, which stops them before the scene goes.
    GameScene& scene = _scene;
    // With a transition time of T seconds the cached nodes are reloaded at T and the world is
    // filled at T + 0.1. The name is captured by copy, since the caller's string may be gone by
    // then.
    runSwitch({eng::DelayTime::create(Globals::ThemeTransitionTime),
        eng::CallFunc::create([] { SceneFileCache::getInstance().reloadCachedSceneNodes(true); }),
        eng::DelayTime::create(ThemeSwitchSettleSeconds), eng::CallFunc::create([&scene, upward, newName] {
            // The mode is read again here because it can change during the delay. Mode5 goes back
            // to GameOver and Mode2 to MenuStart before the fill; in another mode, such as
            // Gameplay, nothing is filled.
            const GameSceneMode mode = scene.getSceneMode();
            if (mode == GameSceneMode::GameOver || mode == GameSceneMode::Mode5) {
                scene.setSceneMode(GameSceneMode::GameOver);
                scene.worldGenerator().fillWorldForThemeChangeGameOver(scene, upward, newName);
            } else if (mode == GameSceneMode::MenuStart || mode == GameSceneMode::Mode2) {
                scene.setSceneMode(GameSceneMode::MenuStart);
                scene.worldGenerator().fillWorldForThemeChangeDesignedStartup(scene, upward, newName);
            }
        })});
    // Runs at the time of the call, not after the delay, and goes by the mode read before the
    // switch was started.
    if (modeAtCall == GameSceneMode::MenuStart) {
        _scene.worldGenerator().prepare();
    }
}

void GameSceneSwitches::switchToLeaderboard()
{
    hideForSwitch(false);
    GameScene& scene = _scene;
    runSwitch({eng::DelayTime::create(Globals::ThemeTransitionTime), eng::CallFunc::create([&scene] {
                   SceneFileCache::getInstance().reloadCachedSceneNodes(false);
                   // MenuStart and Mode2 lead to Mode2, other modes to Mode5. switchTheme maps
                   // these two back, so the scene returns to the menu or the game-over world it
                   // came from.
                   const GameSceneMode mode = scene.getSceneMode();
                   const bool menu = mode == GameSceneMode::MenuStart || mode == GameSceneMode::Mode2;
                   scene.setSceneMode(menu ? GameSceneMode::Mode2 : GameSceneMode::Mode5);
                   scene.worldGenerator().fillWorldForGameOverWithLeaderboard(scene, 0.0f);
               })});
}

bool GameSceneSwitches::eraseAnimated()
{
    constexpr float RemovalMargin = 20.0f; // points above the view still faded rather than removed
    constexpr float GameOverFadeSeconds = 0.15f;
    const float height = eng::Director::getInstance()->getVisibleSize().height;
    // The delay total belongs to the component class and not to one fade, so it is reset once,
    // before this erase creates its first fade.
    GameOverOpacityComponent::resetTotalDelayTime();
    EntityCache::getInstance().clear();
    _scene.evaluateActiveEntities();
    bool animated = false;
    const std::vector<EntityId> active = _scene.getActiveEntities();
    for (const EntityId id : active) {
        const std::int32_t entityClass = Entity::getIntegerProperty(id, Key::Class);
        if (!Entity::isValid(id) || isKeptThroughErase(entityClass)) {
            continue;
        }
        const Transform* transform = Entity::getTransform(id);
        // With a view 960 points high, an entity at 970 is faded and one at 980 is removed at
        // once, as is an entity that has no transform.
        if (transform && transform->getWorldPosition().y < height + RemovalMargin) {
            // Losing its class takes the entity out of play while it is still fading.
            Entity::setIntegerProperty(id, Key::Class, NoClass);
            const GameSceneMode mode = _scene.getSceneMode();
            animated = animated || mode == GameSceneMode::GameOver;
            if (mode == GameSceneMode::Gameplay || mode == GameSceneMode::GameOver) {
                auto* fade = createComponent<GameOverOpacityComponent>(id);
                // In Gameplay the fade time is zero and the result stays false, so the caller
                // learns of a fade just when GameOver gives it a visible length.
                fade->fadeTime = mode == GameSceneMode::GameOver ? GameOverFadeSeconds : 0.0f;
                fade->awake();
            }
        } else {
            _scene.removeEntityFromScene(id);
        }
    }
    _scene.evaluateActiveEntities();
    return animated;
}

} // namespace kz2
