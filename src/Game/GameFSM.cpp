/*
 * Drives the game from the engine's callbacks. step() turns frame times into the CoreTime globals
 * and then runs the current state, while touch and accelerometer callbacks write one shared tilt
 * reading and queue the touches that begin. The interactive state hands that queue to the current
 * scene. A scene switch starts from _nextScene and takes one of two routes, straight across or by
 * a fade to the transition scene. Both meet in OnEnter_SwitchIn, which frees the old scene before
 * it loads the new one, then poll until loading is done, and announce the new scene as their last
 * state is left.
 */
#include "Game/GameFSM.h"
#include "Game/TransitionScene.h"

#include "Components/Player/JumpModel.h"
#include "Core/Broadcast.h"
#include "Core/Entity.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Game/GameScene.h"
#include "Game/PauseScreen.h"
#include "Game/SceneRecipes.h"
#include "Generation/GeneratorValuesManager.h"
#include "Generation/SceneLookup.h"
#include "Input/Accelerometer.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Input/Touch.h"
#include "Managers/AdsManager.h"
#include "Managers/CharactersManager.h"
#include "Managers/ConfigurationManager.h"
#include "Managers/MiniCoptersManager.h"
#include "Managers/ScoresManager.h"
#include "Managers/WordsManager.h"
#include "Platform/AnalyticsManager.h"
#include "Platform/AudioManager.h"
#include "Platform/PlatformExtension.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Scene/Scheduler.h"
#include "Scene/Transition.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/UserInterfaceManager.h"
#include "Utils/SceneQueries.h"

#include <algorithm>
#include <numeric>

namespace kz2 {
namespace {

constexpr std::size_t ReservedEntities = 250;
constexpr float WideAspect = 1.7777778f; // 16:9, height over width
constexpr float TallestAspect = 2.1666667f; // 19.5:9
// Equals TallestAspect - WideAspect, so the coefficient ends exactly at 1; change the three
// together.
constexpr float AspectSpan = 0.388889f;
// Both heights belong to a width of 640 points: 640 * 2.1666667 here and 640 * 1.7777778 below.
constexpr float TallScreenHeight = 1386.6667f; // points
constexpr float ScreenHeight = 1137.7778f; // points
// MaxDragTilt cuts the tilt off before this distance: 0.9 * 480 = 432 points already give the
// largest value.
constexpr float DragWidth = 480.0f; // points of drag for a full tilt
constexpr float MaxDragTilt = 0.9f;
constexpr std::int32_t AdsOn = 2;
constexpr int TouchListenerPriority = 2;

// The vector, time and x value describe a single reading, so they are cleared together.
void resetTilt()
{
    CoreAccel::accelVector = {0.0f, 0.0f, 0.0f};
    CoreAccel::timeStamp = 0.0;
    CoreAccel::accelX = 0.0;
}

// Chooses which input owns CoreAccel: the sensor when true, finger drags when false. It is read
// from the properties on each call, so a changed setting counts from the next touch or sample.
bool tiltControlEnabled()
{
    return Entity::readBool(Globals::_properties, Key::TiltControlEnabled);
}

} // namespace

// clang-format off
const GameFSM::StateRow GameFSM::States[StateCount] = {
    {InitState, &GameFSM::OnEnter_InitState, nullptr, nullptr},
    {RunInitialSceneState, nullptr, &GameFSM::OnUpdate_RunInitialSceneState, nullptr},
    {LoadDemoAssetsState, nullptr, nullptr, nullptr},
    {WaitForInitialSceneState, nullptr, &GameFSM::OnUpdate_WaitForInitialSceneState, nullptr},
    {MoveToTransitionSceneState, &GameFSM::OnEnter_MoveToTransitionSceneState, &GameFSM::OnUpdate_MoveToTransitionSceneState, nullptr},
    {MoveDirectlyToNextSceneState, &GameFSM::OnEnter_SwitchIn, &GameFSM::OnUpdate_MoveDirectlyToNextSceneState, &GameFSM::OnExit_MoveDirectlyToNextSceneState},
    {WaitForInteractiveSceneToLoadState, &GameFSM::OnEnter_SwitchIn, &GameFSM::OnUpdate_WaitForInteractiveSceneToLoadState, nullptr},
    {MoveToInteractiveSceneState, nullptr, &GameFSM::OnUpdate_MoveToInteractiveSceneState, &GameFSM::OnExit_MoveToInteractiveSceneState},
    {RunInteractiveSceneState, &GameFSM::OnEnter_RunInteractiveSceneState, &GameFSM::OnUpdate_RunInteractiveSceneState, nullptr},
};
// clang-format on

float deviceScreenCoefficient(float width, float height)
{
    // A zero or negative width falls back to 16:9 and so gives 0, as does a frame wider than 16:9.
    // A 1080 x 2160 frame has ratio 2.0 and gives (2.0 - 1.7778) / 0.3889, about 0.57.
    float ratio = width > 0.0f ? height / width : 0.0f;
    ratio = width > 0.0f && ratio >= WideAspect ? std::min(ratio, TallestAspect) : WideAspect;
    return (ratio - WideAspect) / AspectSpan;
}

float dragTilt(float startX, float x)
{
    // A finger 120 points left of its start gives -0.25; one 480 points to the right would give
    // 1.0 and is held to 0.9.
    return std::clamp((x - startX) / DragWidth, -MaxDragTilt, MaxDragTilt);
}

GameFSM::GameFSM()
    : FsmT(InitState)
    , _sceneMaker([](GameSceneMode mode) {
        // The mode is set before the scene is handed over, so it is in place when OnEnter_SwitchIn
        // calls load().
        auto scene = std::make_unique<GameScene>();
        scene->setSetupState(mode);
        return std::unique_ptr<Scene>(std::move(scene));
    })
{
    setGlobalNotificationCenter(&_center);
    _center.registerHandler(this);
    _touchQueue.reserve(ReservedTouches);
    // step() leaves this factor alone while the average frame time is 0, so it needs a usable
    // value from the start.
    CoreTime::averageFrameFactor = 1.0f;
}

GameFSM::~GameFSM()
{
    eng::Director* director = eng::Director::getInstance();
    // The scheduled step and the touch callbacks hold a bare pointer to this object, so both are
    // withdrawn before anything they use is destroyed.
    director->getScheduler()->unscheduleAllForTarget(this);
    if (_touchListener) {
        director->getEventDispatcher()->removeEventListener(_touchListener.get());
    }
    // The overlay may hang under the current scene's node.
    _pauseScreen.reset();
    if (_currentScene) {
        _currentScene->unload();
    }
    _currentScene.reset();
    _nextScene.reset();
    _bootScene.reset();
    _center.unregisterHandler(this);
    // Another machine may have installed its own center since; the global pointer is cleared only
    // if it would be left pointing at this one.
    if (getGlobalNotificationCenter() == &_center) {
        setGlobalNotificationCenter(nullptr);
    }
}

void GameFSM::step(float deltaTime)
{
    CoreTime::deltaTime = deltaTime;
    CoreTime::fpsFactor = deltaTime * CoreTime::FramesPerSecond;
    // A frame of zero length would divide by zero; the factor of the previous frame stays in force
    // instead.
    if (deltaTime > 0.0f) {
        CoreTime::frameFactor = 1.0f / (deltaTime * CoreTime::FramesPerSecond);
    }
    // The new time goes in before the oldest is dropped, so the list is never empty when the
    // average divides by its size.
    _frameTimes.push_back(deltaTime);
    if (_frameTimes.size() > static_cast<std::size_t>(CoreTime::AveragedFrames)) {
        _frameTimes.erase(_frameTimes.begin());
    }
    const double sum = std::accumulate(_frameTimes.begin(), _frameTimes.end(), 0.0);
    const auto average = static_cast<float>(sum / static_cast<double>(_frameTimes.size()));
    CoreTime::averageDeltaTime = average;
    CoreTime::averageFpsFactor = average * CoreTime::FramesPerSecond;
    if (average > 0.0f) {
        CoreTime::averageFrameFactor = 1.0f / (average * CoreTime::FramesPerSecond);
    }
    Update();
}

void GameFSM::OnEnter_InitState()
{
    Entity::reserve(ReservedEntities);
    eng::Director* director = eng::Director::getInstance();
    const eng::Size frame = director->getFrameSize();
    Globals::DeviceScreenCoefficient = deviceScreenCoefficient(frame.width, frame.height);
    // Scales vertical positions by the real window height against the reference height for its
    // screen class; a window exactly as high as its reference gives 1.
    Globals::VerticalPositionMultiplier
        = director->getWinSize().height / (isTallScreenDetected() ? TallScreenHeight : ScreenHeight);
    enableSceneSpriteReaderDelegate();
    resetTilt();
    MsgSetAccelerometerCallback tilt(
        [this](const eng::Acceleration& sample, eng::Event* event) { accelerometerEvent(sample, event); });
    sendMessage(tilt);

    _touchListener = eng::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, so that its moves and its end are delivered to this
    // listener as well.
    _touchListener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        touchBegan(*touch);
        return true;
    };
    _touchListener->onTouchMoved = [this](eng::Touch* touch, eng::Event*) { touchMoved(*touch); };
    _touchListener->onTouchEnded = [this](eng::Touch*, eng::Event*) { touchEnded(); };
    // A cancelled touch ends like a lifted finger; otherwise the last drag tilt would stay in
    // force.
    _touchListener->onTouchCancelled = [this](eng::Touch*, eng::Event*) { touchEnded(); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(
        _touchListener.get(), TouchListenerPriority);

    Globals::AdsEnabled = AdsOn;
    buildTransitionScene();
    EntityFactory::prepareFactory();
    installGameRecipes();
    ResourceLibrary::prepareLibrary();
    ConfigurationManager::getInstance().loadData();
    // Unlike the other managers here, this one can be null and is then skipped.
    if (AnalyticsManager* analytics = AnalyticsManager::getInstance()) {
        analytics->loadData();
    }
    CharactersManager::getInstance().loadData();
    GeneratorValuesManager::getInstance().loadData();
    UserInterfaceManager::getInstance().loadData();
    ScoresManager::getInstance().loadData();
    AdsManager::getInstance().loadData();
    WordsManager::getInstance().loadData();
    MiniCoptersManager::getInstance().loadData();
    configureConstantsForJumpPhysics();
    GotoState(RunInitialSceneState);
}

// Nothing here moves the machine on; the boot scene runs until a message asks for the first scene.
void GameFSM::OnUpdate_RunInitialSceneState()
{
    if (_loadingScene) {
        _loadingScene->update();
    }
}

void GameFSM::OnUpdate_WaitForInitialSceneState()
{
    if (transitionShown()) {
        GotoState(MoveToTransitionSceneState);
    }
}

bool GameFSM::transitionShown() const
{
    return _transitionScene && _transitionScene->isThisSceneTheActiveScene();
}

void GameFSM::buildTransitionScene()
{
    _transitionScene = std::make_unique<TransitionScene>();
}

void GameFSM::OnEnter_MoveToTransitionSceneState()
{
    // Sent while the outgoing scene is still _currentScene, so handleMessage can pass it on before
    // the fade begins.
    broadcast(Msg_Transition_Started);
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(
        TransitionSeconds, static_cast<eng::Scene*>(_transitionScene->getSceneNode())));
}

void GameFSM::OnUpdate_MoveToTransitionSceneState()
{
    if (transitionShown()) {
        GotoState(WaitForInteractiveSceneToLoadState);
    }
}

// Entry of both switching states. Unloading comes before deletion for the old scene and the boot
// scene alike. Afterwards _nextScene is empty, and if it was empty already there is no current
// scene, which is why the polling states test for one.
void GameFSM::OnEnter_SwitchIn()
{
    if (_currentScene) {
        _currentScene->unload();
        _currentScene.reset();
    }
    // May point at the boot scene deleted just below, and both handleMessage and the initial state
    // would still follow it.
    _loadingScene = nullptr;
    if (_bootScene) {
        _bootScene->unload();
        _bootScene.reset();
    }
    _currentScene = std::move(_nextScene);
    if (_currentScene) {
        _currentScene->load();
    }
}

// Needs a current scene, which both callers check along with its being loaded. The scene becomes
// the active one for the globals before the engine shows it.
void GameFSM::showCurrentScene(bool fade)
{
    Globals::setActiveScene(_currentScene.get());
    auto* node = static_cast<eng::Scene*>(_currentScene->getSceneNode());
    eng::Director* director = eng::Director::getInstance();
    // With nothing running there is no scene to replace or fade from, so `fade` has no effect
    // then.
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(node);
    } else if (fade) {
        director->replaceScene(eng::TransitionFade::create(TransitionSeconds, node));
    } else {
        director->replaceScene(node);
    }
}

void GameFSM::OnUpdate_MoveDirectlyToNextSceneState()
{
    if (_currentScene && _currentScene->isLoaded()) {
        showCurrentScene(false);
        GotoState(RunInteractiveSceneState);
    }
}

void GameFSM::OnExit_MoveDirectlyToNextSceneState()
{
    broadcast(Msg_Interactive_Scene_Started);
}

void GameFSM::OnExit_MoveToInteractiveSceneState()
{
    broadcast(Msg_Interactive_Scene_Started);
}

void GameFSM::OnUpdate_WaitForInteractiveSceneToLoadState()
{
    if (_currentScene && _currentScene->isLoaded()) {
        showCurrentScene(true);
        GotoState(MoveToInteractiveSceneState);
    }
}

// The fade in was started on leaving the previous state; play begins once the transition scene is
// no longer the active one.
void GameFSM::OnUpdate_MoveToInteractiveSceneState()
{
    if (!transitionShown()) {
        GotoState(RunInteractiveSceneState);
    }
}

void GameFSM::adoptLoadingScene(std::unique_ptr<Scene> scene)
{
    // Takes ownership only. The scene gets updates and messages through _loadingScene, which
    // Msg_Initial_Scene_Ready sets.
    _bootScene = std::move(scene);
}

void GameFSM::OnEnter_RunInteractiveSceneState()
{
    // Built on the first entry and kept for later scenes; until then pause() has no screen to
    // show.
    if (!_pauseScreen) {
        _pauseScreen = std::make_unique<PauseScreen>();
        _pauseScreen->load();
    }
    UserSettings::getInstance().synchronize();
    Inventory::getInstance().synchronize();
}

void GameFSM::OnUpdate_RunInteractiveSceneState()
{
    // Touches that arrive during a pause stay queued and reach the scene in the first update after
    // it.
    if (!_currentScene || _paused) {
        return;
    }
    CoreTouch::touches = _touchQueue;
    // Emptied before the scene updates, so a tap queued during the update is kept for the next
    // frame rather than lost.
    _touchQueue.clear();
    _currentScene->update();
    SceneFileCache::getInstance().update();
    // Clears the y, z and time that a sensor sample may have left behind; a drag in progress has a
    // nonzero x and is left alone.
    if (CoreAccel::accelVector[0] == 0.0f && !tiltControlEnabled()) {
        resetTilt();
    }
}

void GameFSM::queueTouch(CoreTouchEvent touch)
{
    // Fingers and controller taps both pass here, so the scene's touch list holds beginnings only;
    // moves serve just the drag tilt.
    touch.phase = CoreTouchEvent::Began;
    _touchQueue.push_back(touch);
}

void GameFSM::touchBegan(const eng::Touch& touch)
{
    // The values are copied because the queue is read in a later update, after this callback has
    // returned.
    CoreTouchEvent event;
    event.location = touch.getLocation();
    event.previousLocation = touch.getPreviousLocation();
    event.startLocation = touch.getStartLocation();
    event.delta = touch.getDelta();
    event.locationInView = touch.getLocationInView();
    event.previousLocationInView = touch.getPreviousLocationInView();
    event.startLocationInView = touch.getStartLocationInView();
    queueTouch(event);
}

void GameFSM::touchMoved(const eng::Touch& touch)
{
    if (tiltControlEnabled()) {
        return;
    }
    // Measured from where the finger first landed, not from its last position, so moving back to
    // the start returns the tilt to 0.
    const float x = dragTilt(touch.getStartLocation().x, touch.getLocation().x);
    CoreAccel::accelVector = {x, 0.0f, 0.0f};
    CoreAccel::timeStamp = 0.0;
    CoreAccel::accelX = x;
}

void GameFSM::touchEnded()
{
    // Under tilt control the reading belongs to the sensor, and lifting a finger must not wipe it.
    if (!tiltControlEnabled()) {
        resetTilt();
    }
}

void GameFSM::accelerometerEvent(const eng::Acceleration& sample, eng::Event* /*event*/)
{
    if (!tiltControlEnabled()) {
        return;
    }
    CoreAccel::accelVector
        = {static_cast<float>(sample.x), static_cast<float>(sample.y), static_cast<float>(sample.z)};
    CoreAccel::timeStamp = sample.timestamp;
    CoreAccel::accelX = sample.x;
}

void GameFSM::applicationDidEnterBackground()
{
    AdsManager::getInstance().onAppBackground();
    if (AnalyticsManager* analytics = AnalyticsManager::getInstance()) {
        analytics->onAppBackground();
    }
    // The system may end an app in the background without further notice, so settings and
    // inventory are synchronized now.
    UserSettings::getInstance().synchronize();
    Inventory::getInstance().synchronize();
}

void GameFSM::applicationWillEnterForeground()
{
    AdsManager::getInstance().refreshDataIfNeeded();
    if (AnalyticsManager* analytics = AnalyticsManager::getInstance()) {
        analytics->refreshDataIfNeeded();
    }
    ConfigurationManager::getInstance().acquireRemoteDataIfNeeded();
}

} // namespace kz2
