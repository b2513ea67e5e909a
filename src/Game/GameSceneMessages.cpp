#include "Game/GameScene.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/FallBehavior.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityCache.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/ScrollableComponent.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/AudioFade.h"
#include "Game/AdDecision.h"
#include "Game/GameOverFadeComponents.h"
#include "Game/SceneRecipes.h"
#include "Game/StartupAnimationComponents.h"
#include "Managers/AdsManager.h"
#include "Managers/CharactersManager.h"
#include "Managers/ConfigurationManager.h"
#include "Platform/AnalyticsManager.h"
#include "Platform/AudioManager.h"
#include "Platform/PlatformMessages.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Scene/Scheduler.h"
#include "UI/UserInterfaceManager.h"
#include "Utils/SceneQueries.h"
#include <fmt/format.h>

#include <cmath>

namespace kz2 {
namespace {

constexpr const char* MonstersLoopSound = "audio-ogg/monsters-nearby.ogg";
constexpr const char* UfoLoopSound = "audio-ogg/ufo.ogg";
constexpr const char* GameOverWorldSound = "audio-ogg/ui/ui_platforms_transition_in_v2.ogg";
constexpr const char* PlatformsTransitionSound = "audio-ogg/ui/ui_platforms_transition_v2.ogg";
constexpr const char* GoalIcon = "football/football-goal-icon.png";
constexpr const char* GoalAwardKey = "award50";
constexpr int GoalsForAward = 4;
constexpr std::int32_t GoalAwardGold = 50;
constexpr float GoalAwardSeconds = 1.0f;
constexpr float ThemeSwitchSettleSeconds = 0.1f;
constexpr float LoopFadeSeconds = 0.5f;
constexpr float RatingPromptSeconds = 0.5f;
constexpr float MenuAfterRatingSeconds = 0.25f;
constexpr float MenuSeconds = 0.1f;
constexpr float AdAfterVanishSeconds = 0.25f; // the killer took the hero off the screen
constexpr float AdSeconds = 0.35f;
constexpr std::int32_t InterstitialAd = 1;
constexpr std::int32_t NoClass = 0; // the "class" of entities that take no part in play
constexpr std::int32_t InterstitialBit = 1;
constexpr float FramesPerSecond = 60.0f;

// The hero, backgrounds, effects and score names stay while the world is erased.
bool isKeptThroughErase(std::int32_t entityClass)
{
    constexpr std::int32_t SceneEffectClass = 13;
    return entityClass == NoClass || entityClass == EntityClass::Player
        || entityClass == EntityClass::Background || entityClass == SceneEffectClass
        || entityClass == EntityClass::Effect || entityClass == EntityClass::ScoreName;
}

bool killerTakesTheHeroAway(std::int32_t killerType)
{
    return killerType == EntityType::Ufo || killerType == EntityType::BlackHoleMonster
        || killerType == EntityType::SleepyPillowMonster;
}

void broadcast(std::int32_t id)
{
    Message message(id);
    sendMessage(message);
}

void playEffect(const char* file)
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(file);
    }
}

// The hero, backgrounds, effects and score names stay through theme and leaderboard switches.
bool staysThroughSwitch(EntityId id)
{
    const std::int32_t entityClass = Entity::getIntegerProperty(id, Key::Class);
    constexpr std::int32_t SceneEffectClass = 13;
    return entityClass == EntityClass::Player || entityClass == EntityClass::Background
        || entityClass == SceneEffectClass || entityClass == EntityClass::Effect
        || entityClass == EntityClass::ScoreName || Entity::isValid(Entity::getParent(id));
}

} // namespace

void GameScene::handleMessage(Message& message)
{
    Scene::handleMessage(message);
    handleSceneMessage(message);
    _worldGenerator.handleMessage(message);
    _effectsSystem.handleMessage(message);
    _aiProxySystem.handleMessage(message);
    _overlayLightingSystem.handleMessage(message);
    _cameraController.handleMessage(message);
}

void GameScene::handleSceneMessage(Message& message)
{
    const auto* withEntity = message.as<MsgWithEntity>();
    const EntityId entity = withEntity ? withEntity->entity : EntityId {};
    switch (message.id) {
    case Msg_Entity_Added_To_Scene:
        if (Effects* theme = _effectsSystem.getActiveEffect()) {
            theme->onEntityCreated(entity);
        }
        addNodeToLayer(entity);
        break;
    case Msg_Detach_Entity:
        detachEntity(entity);
        break;
    case Msg_Rebase_Children:
        rebaseChildren(entity);
        break;
    case Msg_Remove_Entity_From_Scene:
        removeEntityFromScene(entity);
        break;
    case Msg_Add_Entity_To_Scene:
        addEntityToScene(entity);
        break;
    case Msg_Add_Node_To_Scene:
        if (const auto* add = message.as<MsgAddNodeToScene>(); add && add->node) {
            getSceneNode()->addChild(add->node.get(), add->useZOrder ? add->zOrder : 0);
        }
        break;
    case Msg_Evaluate_Active_Entities:
        evaluateActiveEntities();
        break;
    case Msg_Queue_Scene_Objects:
        if (const auto* queued = message.as<MsgQueueSceneObjects>()) {
            _spawnRequests.insert(_spawnRequests.end(), queued->requests.begin(), queued->requests.end());
        }
        break;
    case Msg_Hide_Main_Menu:
        Globals::_properties[Key::TiltControlEnabled].setBool(true);
        break;
    case Msg_Restart_Game:
        broadcast(Msg_New_Game_Scene);
        break;
    case Msg_Nearby_Sound_Source:
        if (const auto* source = message.as<MsgNearbySoundSource>()) {
            if (source->entityClass == EntityClass::Monster) {
                nearbySoundSource(_monstersLoop, MonstersLoopSound, source->delta);
            } else if (source->entityClass == EntityClass::Ufo) {
                nearbySoundSource(_ufoLoop, UfoLoopSound, source->delta);
            }
        }
        break;
    case Msg_Player_Lost:
        if (_sceneMode == GameSceneMode::Gameplay) {
            gameDidFinish();
            postGameFinishProcedure();
        }
        sendMessage(_playerId, message);
        break;
    case Msg_Show_End_Game:
        showEndGame();
        break;
    case Msg_Return_To_Menu:
        ResourceCache::getInstance().switchToMenuSoundResources();
        break;
    case Msg_Delayed:
        if (const auto* envelope = message.as<MsgDelayed>(); envelope && envelope->message) {
            _delayedMessages.push_back(*envelope);
        }
        break;
    case Msg_Run_Function:
        if (const auto* run = message.as<MsgWithFunction>(); run && run->function) {
            run->function();
        }
        break;
    case Msg_Give_Spring_Shoes:
        if (sceneRecipes().createSpringShoes) {
            sceneRecipes().createSpringShoes(_playerId);
        }
        break;
    case Msg_Remove_Spring_Shoes:
        if (sceneRecipes().removeSpringShoes) {
            sceneRecipes().removeSpringShoes(_playerId);
        }
        break;
    case Msg_Player_Caught:
        stopNearbyLoops();
        break;
    case Msg_Interactive_Scene_Started:
        setInteractiveCameraMasks();
        break;
    case Msg_Transition_Started:
        getSceneNode()->setCameraMask(static_cast<std::uint16_t>(eng::CameraFlag::Default), true);
        break;
    case Msg_Goal_Scored:
        goalScored();
        break;
    case Msg_Scene_Theme_Switch:
        if (const auto* names = message.as<MsgSceneThemeSwitch>()) {
            broadcast(Msg_Theme_Switch_Started);
            if (_sceneMode == GameSceneMode::MenuStart || _sceneMode == GameSceneMode::GameOver) {
                switchThemeInEntities(names->previousName, names->newName);
            } else {
                broadcast(Msg_Request_Scores);
            }
        }
        break;
    case Msg_Scores_PrepareToSwitch:
        // The scores type comes from the platform side.
        if (const auto* type = message.as<MsgPlatformInt>(); type && !switchRunning()) {
            MsgWithInt switchType(Msg_Switch_Scores_Type, type->value);
            sendMessage(switchType);
        }
        break;
    case Msg_Leaderboard_Requested:
        if (!switchRunning()) {
            broadcast(Msg_Leaderboard_Shown);
        }
        break;
    case Msg_Switch_Scores_Type:
        if (!switchRunning()) {
            const bool menuOrGameOver
                = _sceneMode == GameSceneMode::MenuStart || _sceneMode == GameSceneMode::GameOver;
            switchToLeaderboardInEntities();
            if (menuOrGameOver) {
                playEffect(PlatformsTransitionSound);
            }
        }
        break;
    case Msg_Leaderboard_Shown:
        if (!switchRunning()) {
            switchThemeInEntities({}, Globals::ActiveTheme);
            playEffect(PlatformsTransitionSound);
        }
        break;
    case Msg_Erase_Scene:
    case Msg_Erase_Scene_Query:
        if (auto* reply = message.as<MsgWithBoolReply>()) {
            reply->reply = eraseSceneAnimated();
        }
        break;
    case Msg_Fill_World_For_Game_Over: {
        constexpr float FillAfterFadeSeconds = 0.5f;
        const bool animated = eraseSceneAnimated();
        _worldGenerator.fillWorldForGameOver(*this, animated ? FillAfterFadeSeconds : 0.0f);
        break;
    }
    default:
        handleQuery(message);
        break;
    }
}

void GameScene::handleQuery(Message& message)
{
    switch (message.id) {
    case Msg_Get_Layer_Node:
        if (auto* query = message.as<MsgGetNode>()) {
            if (query->index >= 0 && query->index <= static_cast<std::int32_t>(SceneLayerIndex::Topmost)) {
                query->node = getLayerNode(static_cast<SceneLayerIndex>(query->index));
            }
        }
        break;
    case Msg_Get_Shake_Node:
        if (auto* query = message.as<MsgGetNode>()) {
            if (query->index == 0) {
                query->node = _worldCamera.get();
            } else if (query->index == 1) {
                query->node = _interfaceCamera.get();
            }
        }
        break;
    case Msg_Get_Cached_Particles:
        if (auto* query = message.as<MsgGetCachedParticles>()) {
            if (auto found = _cachedParticles.find(query->name); found != _cachedParticles.end()) {
                query->systems.insert(query->systems.end(), found->second.begin(), found->second.end());
            }
        }
        break;
    case Msg_Get_Last_Entity:
        // An empty scene leaves the reply invalid rather than reading past the list.
        if (auto* query = message.as<MsgGetLastEntity>(); query && !getActiveEntities().empty()) {
            query->entity = getActiveEntities().back();
        }
        break;
    case Msg_Get_Scene_Entities:
        if (auto* query = message.as<MsgGetSceneEntities>()) {
            query->entities = getActiveEntities();
        }
        break;
    case Msg_Get_Background_Scroller:
        if (auto* query = message.as<MsgGetComponent>()) {
            query->component = _backgroundScrollerId;
        }
        break;
    case Msg_Get_Game_State:
        if (auto* query = message.as<MsgGameState>()) {
            query->mode = static_cast<std::int32_t>(_sceneMode);
        }
        break;
    default:
        break;
    }
}

void GameScene::detachEntity(EntityId id)
{
    Entity::removeFromParent(id);
    if (auto* mono = Entity::getComponent<MonoNodeComponent>(id); mono && mono->getNode()) {
        eng::Node* node = mono->getNode();
        const eng::Vec2 world = Entity::getTransform(id)->getWorldPosition();
        node->removeFromParentAndCleanup(false);
        node->setPosition(world);
    }
    if (Entity::getComponent<ScrollableComponent>(id) == nullptr) {
        if (auto* scrollable = createComponent<ScrollableComponent>(id)) {
            scrollable->awake();
        }
    }
    addNodeToLayer(id);
}

void GameScene::rebaseChildren(EntityId id)
{
    for (const EntityId child : Entity::getChildren(id)) {
        auto* mono = Entity::getComponent<MonoNodeComponent>(child);
        eng::Node* node = mono ? mono->getNode() : nullptr;
        eng::Node* parent = node ? node->getParent() : nullptr;
        if (parent == nullptr) {
            continue;
        }
        const eng::Vec2 world = parent->convertToWorldSpace(node->getPosition());
        const float rotation = parent->getRotation();
        node->removeFromParentAndCleanup(false);
        node->setPosition(world);
        node->setRotation(rotation);
        if (_sceneMode == GameSceneMode::Gameplay
            && Entity::getComponent<ScrollableComponent>(child) == nullptr) {
            if (auto* scrollable = createComponent<ScrollableComponent>(child)) {
                scrollable->awake();
            }
        }
        addNodeToLayer(child);
    }
}

void GameScene::nearbySoundSource(NearbyLoop& loop, const char* file, int delta)
{
    loop.count += delta;
    if (loop.count >= 1) {
        if (loop.soundId == AudioManager::INVALID_SOUND_ID) {
            if (AudioManager* audio = AudioManager::getInstance()) {
                loop.soundId = audio->playEffect(file, true);
            }
        }
        return;
    }
    if (loop.soundId != AudioManager::INVALID_SOUND_ID) {
        fadeOutLoop(loop);
    }
}

void GameScene::fadeOutLoop(NearbyLoop& loop)
{
    loop.count = 0;
    if (loop.soundId == AudioManager::INVALID_SOUND_ID) {
        return;
    }
    // The fade runs on the scene node so that it pauses with the scene.
    getSceneNode()->runAction(AudioFade::create(LoopFadeSeconds, 0.0f, loop.soundId, true));
    loop.soundId = AudioManager::INVALID_SOUND_ID;
}

void GameScene::stopNearbyLoops()
{
    fadeOutLoop(_monstersLoop);
    fadeOutLoop(_ufoLoop);
}

void GameScene::setInteractiveCameraMasks()
{
    const auto mask = [](eng::Node* node, eng::CameraFlag flag) {
        node->setCameraMask(static_cast<std::uint16_t>(flag), true);
    };
    mask(_layers.background.get(), eng::CameraFlag::User1);
    mask(_layers.backOverlay.get(), eng::CameraFlag::User1);
    mask(_layers.world.get(), eng::CameraFlag::User2);
    mask(_layers.overFade.get(), eng::CameraFlag::User3);
    mask(_layers.fade.get(), eng::CameraFlag::User3);
    mask(_layers.topmost.get(), eng::CameraFlag::User3);
}

void GameScene::showEndGame()
{
    if (_sceneMode != GameSceneMode::GameOver) {
        return;
    }
    if (!_endCardsShown) {
        _endCardsShown = true;
        broadcast(Msg_End_Game_Shown);
        broadcast(Msg_Show_End_Game_Cards);
    }
    if (!_gameOverWorldRequested) {
        _gameOverWorldRequested = true;
        broadcast(Msg_Fill_World_For_Game_Over);
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->playEffect(GameOverWorldSound);
        }
    }
}

void GameScene::gameDidFinish()
{
    Entity::setBoolProperty(_playerId, Key::PlayerCanMove, false);
    Entity::setBoolProperty(_playerId, Key::PlayerCanShoot, false);
    _sceneMode = GameSceneMode::GameOver;
    const auto score = static_cast<std::int32_t>(_score);
    Globals::Score = score;
    Globals::HighScore = std::max(Globals::HighScore, score);
    MsgWithInt finished(Msg_Game_Finished, score);
    sendMessage(finished);
    if (_statistics.frameCount >= 1) {
        const float averageFactor = _statistics.fpsFactorSum / static_cast<float>(_statistics.frameCount);
        MsgGameStats stats(score, static_cast<std::int32_t>(averageFactor * FramesPerSecond + 0.5f),
            static_cast<std::int32_t>(_statistics.frameTimeSum + 0.5f));
        sendMessage(stats);
    }
    broadcast(Msg_Game_Finished_Cleanup);
}

void GameScene::postGameFinishProcedure()
{
    UserInterfaceManager& interface = UserInterfaceManager::getInstance();
    if (interface.isRatingPopupPending()) {
        getSceneNode()->runAction(
            eng::Sequence::create({eng::DelayTime::create(RatingPromptSeconds), eng::CallFunc::create([] {
                                       UserInterfaceManager::getInstance().showRatingPopup();
                                       MsgWithFloat menu(Msg_Return_To_Menu, MenuAfterRatingSeconds);
                                       sendMessage(menu);
                                   })}));
        return;
    }
    if (isAdAppointed()) {
        MsgAdStatus status;
        sendMessage(status);
        if ((status.adTypesAvailable & InterstitialBit) != 0) {
            float delay = AdSeconds;
            if (killerTakesTheHeroAway(Entity::getIntegerProperty(_playerId, Key::KillerType))) {
                delay = AdAfterVanishSeconds;
                MsgWithBoolReply erase(Msg_Erase_Scene);
                sendMessage(erase);
            }
            getSceneNode()->runAction(
                eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([] {
                                           MsgShowAd show(InterstitialAd);
                                           sendMessage(show);
                                       })}));
            broadcast(Msg_Ad_Appointed);
            return;
        }
        if ((status.adTypesLoading & InterstitialBit) == 0) {
            MsgPlatformInt load(Msg_Load_Ad, InterstitialAd);
            sendMessage(load);
        }
    }
    MsgWithFloat menu(Msg_Return_To_Menu, MenuSeconds);
    sendMessage(menu);
}

bool GameScene::isAdAppointed() const
{
    const AdsManager& ads = AdsManager::getInstance();
    AdCounters counters;
    counters.adsEnabled = Globals::AdsEnabled != 0;
    counters.adEverPresented = ads.adEverPresented();
    counters.adShownThisSeance = ads.adHasBeenShown();
    counters.adsThisSeance = ads.adsThisSeance();
    counters.runsSinceLastAd = ads.runsSinceLastAd();
    counters.secondsSinceLastAd = ads.getAdsFreeSeconds();
    if (const AnalyticsManager* analytics = AnalyticsManager::getInstance()) {
        counters.runsThisSeance = analytics->getNumberOfPlayedSessionsInCurrentSeance();
        counters.runsInTotal = analytics->getNumberOfTotalPlayedSessions();
        counters.secondsThisSeance = analytics->getSecondsFromAppActivating();
        counters.totalPlaySeconds = analytics->getTotalPlayTime();
    }
    std::string why;
    const bool due = isAdDue(ConfigurationManager::getInstance().getAdSchedule(), counters, &why);
    native_log("%s", why.c_str());
    return due;
}

bool GameScene::eraseSceneAnimated()
{
    constexpr float RemovalMargin = 20.0f; // points above the view still faded rather than removed
    constexpr float GameOverFadeSeconds = 0.15f;
    const float height = eng::Director::getInstance()->getVisibleSize().height;
    GameOverOpacityComponent::resetTotalDelayTime();
    EntityCache::getInstance().clear();
    evaluateActiveEntities();
    bool animated = false;
    const std::vector<EntityId> active = getActiveEntities();
    for (const EntityId id : active) {
        const std::int32_t entityClass = Entity::getIntegerProperty(id, Key::Class);
        if (!Entity::isValid(id) || isKeptThroughErase(entityClass)) {
            continue;
        }
        const Transform* transform = Entity::getTransform(id);
        if (transform && transform->getWorldPosition().y < height + RemovalMargin) {
            Entity::setIntegerProperty(id, Key::Class, NoClass);
            animated = animated || _sceneMode == GameSceneMode::GameOver;
            if (_sceneMode == GameSceneMode::Gameplay || _sceneMode == GameSceneMode::GameOver) {
                auto* fade = createComponent<GameOverOpacityComponent>(id);
                fade->fadeTime = _sceneMode == GameSceneMode::GameOver ? GameOverFadeSeconds : 0.0f;
                fade->awake();
            }
        } else {
            removeEntityFromScene(id);
        }
    }
    evaluateActiveEntities();
    return animated;
}

void GameScene::goalScored()
{
    ++_goalCount;
    if (_goalCount > GoalsForAward) {
        return;
    }
    UserInterfaceManager::getInstance().postLiveNotification(
        {GoalIcon, fmt::format("{}/{}", _goalCount, GoalsForAward), {}, 0});
    if (_goalCount == GoalsForAward) {
        eng::Director::getInstance()->getScheduler()->schedule(
            this, GoalAwardKey,
            [](float) {
                MsgWithInt gold(Msg_Add_Gold, GoalAwardGold);
                sendMessage(gold);
            },
            0.0f, 0, GoalAwardSeconds);
    }
}

bool GameScene::switchRunning() const
{
    return getSceneNode()->getActionByTag(sceneSwitchActionTag) != nullptr;
}

void GameScene::hideForSwitch(bool fadeFieldDecor)
{
    EntityCache::getInstance().clear();
    evaluateActiveEntities();
    const std::vector<EntityId> active = getActiveEntities();
    for (const EntityId id : active) {
        if (!Entity::isValid(id) || staysThroughSwitch(id)) {
            continue;
        }
        if (fadeFieldDecor && Entity::getIntegerProperty(id, Key::Class) == EntityClass::FieldDecor) {
            auto* fader = createComponent<ObjectFaderComponent>(id);
            fader->fadeIn = false;
            fader->delay = 0.0f;
            fader->fadeTime = Globals::ThemeTransitionTime * 0.5f;
            fader->awake();
        } else {
            auto* slide = createComponent<StartupMovingComponent>(id);
            slide->moveIn = false;
            slide->awake();
        }
        Message hidden(Msg_Entity_Hidden);
        sendMessage(id, hidden);
        Entity::setBoolProperty(id, Key::IsDisabled, true);
    }
    evaluateActiveEntities();
}

void GameScene::runSwitch(std::initializer_list<eng::FiniteTimeAction*> steps)
{
    eng::Node* node = getSceneNode();
    node->stopActionByTag(sceneSwitchActionTag);
    eng::Action* action = eng::Sequence::create(steps);
    action->setTag(sceneSwitchActionTag);
    node->runAction(action);
}

void GameScene::switchThemeInEntities(const std::string& previousName, const std::string& newName)
{
    const CharactersManager& characters = CharactersManager::getInstance();
    const bool upward = characters.getLevelByName(previousName) < characters.getLevelByName(newName);
    hideForSwitch(true);
    const GameSceneMode modeAtCall = _sceneMode;
    runSwitch({eng::DelayTime::create(Globals::ThemeTransitionTime),
        eng::CallFunc::create([] { SceneFileCache::getInstance().reloadCachedSceneNodes(true); }),
        eng::DelayTime::create(ThemeSwitchSettleSeconds), eng::CallFunc::create([this, upward, newName] {
            if (_sceneMode == GameSceneMode::GameOver || _sceneMode == GameSceneMode::Mode5) {
                _sceneMode = GameSceneMode::GameOver;
                _worldGenerator.fillWorldForThemeChangeGameOver(*this, upward, newName);
            } else if (_sceneMode == GameSceneMode::MenuStart || _sceneMode == GameSceneMode::Mode2) {
                _sceneMode = GameSceneMode::MenuStart;
                _worldGenerator.fillWorldForThemeChangeDesignedStartup(*this, upward, newName);
            }
        })});
    if (modeAtCall == GameSceneMode::MenuStart) {
        _worldGenerator.prepare();
    }
}

void GameScene::switchToLeaderboardInEntities()
{
    hideForSwitch(false);
    runSwitch({eng::DelayTime::create(Globals::ThemeTransitionTime), eng::CallFunc::create([this] {
                   SceneFileCache::getInstance().reloadCachedSceneNodes(false);
                   const bool menu
                       = _sceneMode == GameSceneMode::MenuStart || _sceneMode == GameSceneMode::Mode2;
                   _sceneMode = menu ? GameSceneMode::Mode2 : GameSceneMode::Mode5;
                   _worldGenerator.fillWorldForGameOverWithLeaderboard(*this, 0.0f);
               })});
}

} // namespace kz2
