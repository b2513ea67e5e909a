/*
 * Takes the messages that reach the game scene and acts on them, passes them on or fills in their
 * replies. handleMessage serves the base scene first, then the scene's own handling, then the
 * subsystems the scene owns. The scene's own handling tries the entity, switch and run groups in
 * turn, where a true result ends the search, and then a switch of its own that ends in the
 * queries. Queries answer by writing into the message, so the sender reads the result from the
 * object it sent.
 */
#include "Game/GameScene.h"

#include "Core/Broadcast.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/SceneRecipes.h"
#include "Platform/AudioManager.h"
#include "Platform/PlatformMessages.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Scene.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

constexpr const char* PlatformsTransitionSound = "audio-ogg/ui/ui_platforms_transition_v2.ogg";

// Stays silent when there is no audio manager.
void playEffect(const char* file)
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(file);
    }
}

// In these two modes a requested theme is switched at once and the change to the leaderboard has a
// sound.
bool isMenuOrGameOver(GameSceneMode mode)
{
    return mode == GameSceneMode::MenuStart || mode == GameSceneMode::GameOver;
}

} // namespace

// The subsystems get the message even when the scene has already dealt with it, and they see it
// after the scene has changed its own state.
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
    // A group is asked only if the ones before it returned false, and a message claimed by a group
    // never gets to the switch below. A case added there for a message that a group already claims
    // would not run.
    if (handleEntityMessage(message) || handleSwitchMessage(message) || handleRunMessage(message)) {
        return;
    }
    switch (message.id) {
    case Msg_Hide_Main_Menu:
        Globals::_properties[Key::TiltControlEnabled].setBool(true);
        break;
    case Msg_Restart_Game:
        broadcast(Msg_New_Game_Scene);
        break;
    case Msg_Show_End_Game:
        _runEnd.showEndGame();
        break;
    case Msg_Return_To_Menu:
        ResourceCache::getInstance().switchToMenuSoundResources();
        break;
    case Msg_Delayed:
        // The envelope is only put on the list here, not delivered; one with no message inside is
        // dropped.
        if (const auto* envelope = message.as<MsgDelayed>(); envelope && envelope->message) {
            _delayedMessages.push_back(*envelope);
        }
        break;
    case Msg_Run_Function:
        // The function is tested first because a message may arrive with none set.
        if (const auto* run = message.as<MsgWithFunction>(); run && run->function) {
            run->function();
        }
        break;
    case Msg_Interactive_Scene_Started:
        _layers.setInteractiveCameraMasks();
        break;
    case Msg_Transition_Started:
        // Puts the scene node and its children back under the default camera, which undoes the
        // split made by setInteractiveCameraMasks.
        getSceneNode()->setCameraMask(static_cast<std::uint16_t>(eng::CameraFlag::Default), true);
        break;
    default:
        handleQuery(message);
        break;
    }
}

// A run's events: the hero lost or caught, his spring shoes, a goal, a sound source nearby; false
// for any other message.
bool GameScene::handleRunMessage(Message& message)
{
    switch (message.id) {
    case Msg_Nearby_Sound_Source:
        if (const auto* source = message.as<MsgNearbySoundSource>()) {
            _nearbyLoops.sourceChanged(source->entityClass, source->delta, getSceneNode());
        }
        break;
    case Msg_Player_Lost:
        // The mode check keeps a repeated loss from ending the run again once the mode has left
        // Gameplay.
        if (_sceneMode == GameSceneMode::Gameplay) {
            gameDidFinish();
            postGameFinishProcedure();
        }
        // Sent in whatever mode the scene is; during gameplay the hero's entity hears of the loss
        // only after the two finishing steps above.
        sendMessage(_playerId, message);
        break;
    case Msg_Give_Spring_Shoes:
        // The recipes are optional hooks: with none set the message counts as handled and nothing
        // happens.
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
        stopGameplaySpecificSounds();
        break;
    case Msg_Goal_Scored:
        // The scene owns the award's timer, so that a scene that goes takes it along.
        _goalCounter.goalScored(this);
        break;
    default:
        return false;
    }
    return true;
}

bool GameScene::handleEntityMessage(Message& message)
{
    const auto* withEntity = message.as<MsgWithEntity>();
    // Messages that carry no entity give a default id here, which does no harm as the cases that
    // need none do not look at it.
    const EntityId entity = withEntity ? withEntity->entity : EntityId {};
    switch (message.id) {
    case Msg_Entity_Added_To_Scene:
        // The active theme learns of the entity before its node is put into a layer.
        if (Effects* theme = _effectsSystem.getActiveEffect()) {
            theme->onEntityCreated(entity);
        }
        addNodeToLayer(entity);
        return true;
    case Msg_Detach_Entity:
        _layers.detachEntity(entity);
        return true;
    case Msg_Rebase_Children:
        rebaseChildren(entity);
        return true;
    case Msg_Remove_Entity_From_Scene:
        removeEntityFromScene(entity);
        return true;
    case Msg_Add_Entity_To_Scene:
        addEntityToScene(entity);
        return true;
    case Msg_Add_Node_To_Scene:
        if (const auto* add = message.as<MsgAddNodeToScene>(); add && add->node) {
            // The z order in the message counts only with useZOrder set; otherwise the node goes
            // in at 0.
            getSceneNode()->addChild(add->node.get(), add->useZOrder ? add->zOrder : 0);
        }
        return true;
    case Msg_Evaluate_Active_Entities:
        evaluateActiveEntities();
        return true;
    case Msg_Queue_Scene_Objects:
        if (const auto* queued = message.as<MsgQueueSceneObjects>()) {
            _spawnQueue.append(queued->requests);
        }
        return true;
    default:
        return false;
    }
}

// Returns true for the messages it knows even when it ignores them because a switch is running, so
// a dropped request is not offered to the later handlers.
bool GameScene::handleSwitchMessage(Message& message)
{
    switch (message.id) {
    case Msg_Scene_Theme_Switch:
        if (const auto* names = message.as<MsgSceneThemeSwitch>()) {
            themeSwitchRequested(*names);
        }
        return true;
    case Msg_Scores_PrepareToSwitch:
        // The scores type comes from the platform side.
        if (const auto* type = message.as<MsgPlatformInt>(); type && !_switches.running()) {
            // The platform's value is sent on as an ordinary scene message, which the
            // Msg_Switch_Scores_Type case below answers. That case checks for a running switch
            // again, since the message can also arrive by itself.
            MsgWithInt switchType(Msg_Switch_Scores_Type, type->value);
            sendMessage(switchType);
        }
        return true;
    case Msg_Leaderboard_Requested:
        if (!_switches.running()) {
            broadcast(Msg_Leaderboard_Shown);
        }
        return true;
    case Msg_Switch_Scores_Type:
        if (!_switches.running()) {
            // Read before the switch starts, so the sound depends on the mode in which the request
            // came, even if the switch changes it.
            const bool menuOrGameOver = isMenuOrGameOver(_sceneMode);
            _switches.switchToLeaderboard();
            if (menuOrGameOver) {
                playEffect(PlatformsTransitionSound);
            }
        }
        return true;
    case Msg_Leaderboard_Shown:
        if (!_switches.running()) {
            // Names no previous theme and gives the theme that is already active as the new one.
            _switches.switchTheme({}, Globals::ActiveTheme);
            playEffect(PlatformsTransitionSound);
        }
        return true;
    case Msg_Erase_Scene:
    case Msg_Erase_Scene_Query:
        // Both messages erase the scene, and the reply tells whether this is animated. The erase
        // happens inside this check, so a sender has to use MsgWithBoolReply, as GameSceneRunEnd
        // does.
        if (auto* reply = message.as<MsgWithBoolReply>()) {
            reply->reply = _switches.eraseAnimated();
        }
        return true;
    case Msg_Fill_World_For_Game_Over: {
        constexpr float FillAfterFadeSeconds = 0.5f;
        // The erase must come before the fill because its result sets the wait: 0.5 seconds when
        // it is animated, none when it is not.
        const bool animated = _switches.eraseAnimated();
        _worldGenerator.fillWorldForGameOver(*this, animated ? FillAfterFadeSeconds : 0.0f);
        return true;
    }
    default:
        return false;
    }
}

// The start of a switch is announced in every mode, but outside the menu and the game-over mode
// the names are not used and scores are requested instead.
void GameScene::themeSwitchRequested(const MsgSceneThemeSwitch& names)
{
    broadcast(Msg_Theme_Switch_Started);
    if (isMenuOrGameOver(_sceneMode)) {
        _switches.switchTheme(names.previousName, names.newName);
    } else {
        broadcast(Msg_Request_Scores);
    }
}

// Last stop for a message that nothing else in the scene claimed. A query of an unexpected type is
// left as it came, without an error.
void GameScene::handleQuery(Message& message)
{
    switch (message.id) {
    case Msg_Get_Layer_Node:
        if (auto* query = message.as<MsgGetNode>()) {
            // The index arrives as a plain integer, so it is checked before the cast. With -1, or
            // one more than Topmost, the query's node stays untouched.
            if (query->index >= 0 && query->index <= static_cast<std::int32_t>(SceneLayerIndex::Topmost)) {
                query->node = getLayerNode(static_cast<SceneLayerIndex>(query->index));
            }
        }
        break;
    case Msg_Get_Shake_Node:
        if (auto* query = message.as<MsgGetNode>()) {
            // A null is not written back, so a node that the sender put into the query beforehand
            // survives an unknown index.
            if (eng::Node* node = _layers.shakeNode(query->index)) {
                query->node = node;
            }
        }
        break;
    case Msg_Get_Cached_Particles:
        if (auto* query = message.as<MsgGetCachedParticles>()) {
            // Adds to the sender's list of systems, so the sender provides that list.
            _cachedParticles.appendTo(query->name, query->systems);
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
            // The reply is an id and not a pointer; the receiver resolves it when it needs the
            // component.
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

} // namespace kz2
