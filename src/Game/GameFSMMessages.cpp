/*
 * Decides what the machine does with broadcasts and then passes them on. Ad messages are tried
 * first, scene and pause messages after them; the managers and the scene then receive the message
 * either way. Opening a scene only prepares _nextScene and requests a state, and the state
 * functions do the switch. Pausing rests on three shared flags: whether the game is paused,
 * whether the pause screen is up, and whether an ad is showing, the last two deciding which
 * message may end the pause.
 */
#include "Game/GameFSM.h"

#include "Core/Broadcast.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Game/PauseScreen.h"
#include "Game/WhatsNewScene.h"
#include "Managers/AdsManager.h"
#include "Managers/ConfigurationManager.h"
#include "Platform/AudioManager.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

constexpr float FirstFrameSeconds = 1.0f / 60.0f;
constexpr float ReturnAfterAdSeconds = 0.5f;

void setEffectsPaused(bool paused)
{
    // Without an audio manager there is nothing to pause, and the call does nothing.
    if (AudioManager* audio = AudioManager::getInstance()) {
        if (paused) {
            audio->pauseAllEffects();
        } else {
            audio->resumeAllEffects();
        }
    }
}

} // namespace

void GameFSM::handleMessage(Message& message)
{
    if (!actOnAdMessage(message)) {
        actOnSceneMessage(message);
    }
    // The ad bookkeeping counts runs and ads from the broadcasts that pass here.
    AdsManager::getInstance().handleMessage(message);
    ConfigurationManager::getInstance().handleMessage(message);
    // Looked up after the machine has acted, so the message goes to whichever scene is current by
    // then. The loading scene gets messages only while there is no current scene.
    if (_currentScene) {
        _currentScene->handleMessage(message);
    } else if (_loadingScene) {
        _loadingScene->handleMessage(message);
    }
}

void GameFSM::actOnSceneMessage(Message& message)
{
    switch (message.id) {
    case Msg_Initial_Scene_Ready:
        // A message with this id but another payload type is ignored, here and in the other cases
        // that read a payload.
        if (const auto* ready = message.as<MsgWithScene>()) {
            initialSceneReady(ready->scene);
        }
        break;
    case Msg_Pause:
        pause();
        break;
    case Msg_Resume_From_Pause:
        resumeFromPause();
        break;
    case Msg_Resume:
        resume();
        break;
    case Msg_New_Game_Scene:
        openScene(GameSceneMode::Gameplay, MoveToTransitionSceneState);
        break;
    case Msg_Open_Game_Scene:
        if (const auto* open = message.as<MsgWithInt>()) {
            openScene(static_cast<GameSceneMode>(open->value), MoveDirectlyToNextSceneState);
        }
        break;
    case Msg_Controller_Tap:
        if (const auto* tap = message.as<MsgControllerTap>()) {
            // Only the location is filled in; the other fields keep their defaults, and
            // queueTouch() sets the phase.
            CoreTouchEvent touch;
            touch.location = tap->location;
            queueTouch(touch);
        }
        break;
    default:
        break;
    }
}

// The ads' start-up and each ad's coming and going, which pause the game around it; false for any
// other message.
bool GameFSM::actOnAdMessage(Message& message)
{
    switch (message.id) {
    case Msg_Device_Performance_Known:
        // With ads off the completion is announced at once, so the boot reaches its first scene
        // through the same case below.
        broadcast(Globals::AdsEnabled != 0 ? Msg_Start_Ads_Initialization : Msg_Ads_Initialization_Completed);
        break;
    case Msg_Ad_Appointed:
        _returnToMenuAfterAd = true;
        break;
    case Msg_Ad_WillAppear:
        broadcast(Msg_Pause);
        _adShowing = true;
        break;
    case Msg_Ad_DidDisappear:
    case Msg_Ad_Failed:
        // Cleared before the broadcast, because resume() refuses to act while an ad is showing.
        _adShowing = false;
        broadcast(Msg_Resume);
        if (_returnToMenuAfterAd) {
            // Cleared before sending, so one appointed ad leads to one return to the menu even if
            // its end is reported twice.
            _returnToMenuAfterAd = false;
            MsgWithFloat menu(Msg_Return_To_Menu, ReturnAfterAdSeconds);
            sendMessage(menu);
        }
        break;
    case Msg_Ads_Initialization_Completed:
        // Only the boot opens the first scene; a late or repeated answer must not throw a run away.
        if (!_started && WhatsNewScene::isPendingToShowWhatsNew()) {
            // This path does not go through openScene(), so it has to mark the start itself.
            _started = true;
            _nextScene = std::make_unique<WhatsNewScene>();
            GotoState(MoveDirectlyToNextSceneState);
        } else if (!_started) {
            MsgWithInt open(Msg_Open_Game_Scene, static_cast<std::int32_t>(GameSceneMode::MenuStart));
            sendMessage(open);
        }
        break;
    default:
        return false;
    }
    return true;
}

void GameFSM::initialSceneReady(Scene* loading)
{
    _loadingScene = loading;
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(
        this, UpdatePriority, [this](float deltaTime) { step(deltaTime); });
    // Runs one step at once with a nominal frame time instead of waiting for the engine's next
    // frame.
    step(FirstFrameSeconds);
}

void GameFSM::openScene(GameSceneMode mode, std::int32_t state)
{
    // From here on a completed ads start-up no longer opens the menu over this scene.
    _started = true;
    // A request that replaces one not yet switched in frees the earlier scene.
    _nextScene = _sceneMaker(mode);
    GotoState(state);
}

void GameFSM::pause()
{
    // Pauses are not counted: a second request changes nothing, and a single resume ends them all.
    if (_paused || (!_currentScene && !_loadingScene)) {
        return;
    }
    _paused = true;
    eng::Director::getInstance()->pause();
    if (getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay)
        && GetCurrentState() == RunInteractiveSceneState && _pauseScreen && _currentScene) {
        // Set for running gameplay only. If an ad interrupts a run, the Msg_Resume at its end
        // therefore leaves the game paused until Msg_Resume_From_Pause; in a menu the same message
        // resumes it.
        _pauseScreenShown = true;
        broadcast(Msg_Pause_Screen_Shown);
        _pauseScreen->addToScene(_currentScene->getSceneNode(), PauseScreen::CaptureCameraMask);
        // The director is already paused, so the frame with the pause screen is drawn explicitly.
        eng::Director::getInstance()->drawScene();
    }
    setEffectsPaused(true);
}

void GameFSM::resumeFromPause()
{
    // Pauses outside gameplay never show the pause screen and are ended by resume().
    if (!_paused || getSceneMode() != static_cast<std::int32_t>(GameSceneMode::Gameplay)) {
        return;
    }
    eng::Director::getInstance()->resume();
    if (_pauseScreen) {
        _pauseScreen->removeFromParent();
    }
    setEffectsPaused(false);
    _paused = false;
    _pauseScreenShown = false;
}

void GameFSM::resume()
{
    // While the pause screen is shown, only the player's resume button ends the pause.
    if (!_paused || _adShowing || _pauseScreenShown) {
        return;
    }
    eng::Director::getInstance()->resume();
    setEffectsPaused(false);
    _paused = false;
}

} // namespace kz2
