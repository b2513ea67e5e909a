#pragma once

#include "Base/Ref.h"
#include "Core/Fsm.h"
#include "Core/Globals.h"
#include "Core/MessageHandler.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/GameSceneMode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {
struct Acceleration;
class Event;
class EventListenerTouchOneByOne;
class Scene;
class Touch;
} // namespace eng

namespace kz2 {

class PauseScreen;
class Scene;
class TransitionScene;

// The application's state machine: turns the engine's frame, touch and tilt callbacks into the
// game's frame time, touches and tilt, runs the start-up work, swaps scenes directly or through a
// black transition, pauses and resumes, and passes every broadcast on to the current scene.
class GameFSM : public FsmT<GameFSM>, public MessageHandler {
public:
    // The ids are the rows of `States`; nothing asks for the demo-assets or initial-wait states,
    // which keep their rows so that the ids keep their values.
    enum StateIndex : std::int32_t {
        InitState,
        RunInitialSceneState,
        LoadDemoAssetsState,
        WaitForInitialSceneState,
        MoveToTransitionSceneState,
        MoveDirectlyToNextSceneState,
        WaitForInteractiveSceneToLoadState,
        MoveToInteractiveSceneState,
        RunInteractiveSceneState,
        StateCount
    };
    static const StateRow States[StateCount];
    static constexpr int UpdatePriority = -50;
    static constexpr std::size_t ReservedTouches = 25;
    static constexpr float TransitionSeconds = 0.5f;

    // Makes the scenes that the machine switches to; tests put their own in.
    using SceneMaker = std::function<std::unique_ptr<Scene>(GameSceneMode mode)>;

    GameFSM();
    ~GameFSM() override;
    GameFSM(const GameFSM&) = delete;
    GameFSM& operator=(const GameFSM&) = delete;

    void handleMessage(Message& message) override;
    // One frame: the frame time and its averages, then the current state.
    void step(float deltaTime);
    void accelerometerEvent(const eng::Acceleration& sample, eng::Event* event);
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    void touchBegan(const eng::Touch& touch);
    void touchMoved(const eng::Touch& touch);
    void touchEnded();

    void setSceneMaker(SceneMaker maker) { _sceneMaker = std::move(maker); }
    // The first scene, which the machine deletes when it switches to the next one.
    void adoptLoadingScene(std::unique_ptr<Scene> scene);
    PauseScreen* getPauseScreen() const { return _pauseScreen.get(); }
    Scene* getCurrentScene() const { return _currentScene.get(); }
    Scene* getNextScene() const { return _nextScene.get(); }
    bool isPaused() const { return _paused; }
    bool isPauseScreenShown() const { return _pauseScreenShown; }
    const std::vector<CoreTouchEvent>& queuedTouches() const { return _touchQueue; }
    NotificationCenter& center() { return _center; }

    void OnEnter_InitState();
    void OnUpdate_RunInitialSceneState();
    void OnUpdate_WaitForInitialSceneState();
    void OnEnter_MoveToTransitionSceneState();
    void OnUpdate_MoveToTransitionSceneState();
    void OnEnter_SwitchIn();
    void OnUpdate_MoveDirectlyToNextSceneState();
    void OnExit_MoveDirectlyToNextSceneState();
    void OnUpdate_WaitForInteractiveSceneToLoadState();
    void OnUpdate_MoveToInteractiveSceneState();
    void OnExit_MoveToInteractiveSceneState();
    void OnEnter_RunInteractiveSceneState();
    void OnUpdate_RunInteractiveSceneState();

private:
    void actOnSceneMessage(Message& message);
    bool actOnAdMessage(Message& message);
    void pause();
    void resumeFromPause();
    void resume();
    void openScene(GameSceneMode mode, std::int32_t state);
    void initialSceneReady(Scene* loading);
    void queueTouch(CoreTouchEvent touch);
    bool transitionShown() const;
    void buildTransitionScene();
    void showCurrentScene(bool fade);

    NotificationCenter _center;
    std::unique_ptr<Scene> _currentScene;
    std::unique_ptr<Scene> _nextScene;
    Scene* _loadingScene = nullptr; // the scene that announced itself first
    std::unique_ptr<Scene> _bootScene; // the loading scene, when the machine owns it
    std::unique_ptr<PauseScreen> _pauseScreen;
    bool _paused = false;
    bool _pauseScreenShown = false;
    bool _adShowing = false;
    bool _returnToMenuAfterAd = false;
    bool _started = false;
    std::unique_ptr<TransitionScene> _transitionScene;
    eng::RefPtr<eng::EventListenerTouchOneByOne> _touchListener;
    std::vector<CoreTouchEvent> _touchQueue;
    std::vector<float> _frameTimes;
    SceneMaker _sceneMaker;
};

// Screen coefficient of a frame (0 for 16:9, 1 for 19.5:9 and taller).
float deviceScreenCoefficient(float width, float height);
// The drag that stands in for the tilt, from where the finger started to where it is.
float dragTilt(float startX, float x);

} // namespace kz2
