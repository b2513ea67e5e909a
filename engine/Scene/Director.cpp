#include "Scene/Director.h"

#include "Actions/ActionManager.h"
#include "Input/EventDispatcher.h"
#include "Render/Renderer.h"
#include "Scene/Scene.h"
#include "Scene/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// A measured frame within this share of 1/60 s is display jitter, not a slower frame.
constexpr float FrameJitterShare = 0.2f;
// No drawn frame takes this long: the clock ran across a blocking load or a stop of the process.
constexpr float StallSeconds = 0.25f;
constexpr Size DefaultDesignSize {640, 960}; // points

} // namespace

float normalizeDeltaTime(float measuredSeconds)
{
    if (!std::isfinite(measuredSeconds) || measuredSeconds <= 0 || measuredSeconds > StallSeconds) {
        return FrameSeconds;
    }
    if (std::fabs(measuredSeconds - FrameSeconds) <= FrameSeconds * FrameJitterShare) {
        return FrameSeconds;
    }
    return std::min(measuredSeconds, LongestFrameSeconds);
}

ViewGeometry fitFixedWidth(Size framePixels, Size design)
{
    ViewGeometry view;
    if (framePixels.empty() || design.empty()) {
        view.viewport = {0, 0, std::max(framePixels.width, 0.0f), std::max(framePixels.height, 0.0f)};
        view.visibleSize = design;
        return view;
    }
    float designAspect = design.height / design.width;
    float frameAspect = framePixels.height / framePixels.width;
    if (frameAspect < designAspect) {
        // Too wide: the whole design height fits, centred between bars.
        view.scale = framePixels.height / design.height;
        float width = design.width * view.scale;
        view.viewport = {(framePixels.width - width) / 2, 0, width, framePixels.height};
        view.visibleSize = design;
    } else {
        view.scale = framePixels.width / design.width;
        view.viewport = {0, 0, framePixels.width, framePixels.height};
        view.visibleSize = {design.width, framePixels.height / view.scale};
    }
    return view;
}

struct Director::State {
    Scheduler scheduler;
    ActionManager actionManager;
    EventDispatcher eventDispatcher;
    Renderer* renderer = nullptr;

    RefPtr<Scene> runningScene;
    RefPtr<Scene> nextScene;

    bool paused = false;
    bool animating = true;
    bool resetDelta = true;
    Color4F clearColor {0, 0, 0, 1};
    float deltaTime = FrameSeconds;
    std::uint64_t totalFrames = 0;
    bool redrawWanted = true;
    bool drewLastFrame = false;

    Size design = DefaultDesignSize;
    Size frame = DefaultDesignSize;
    ViewGeometry view = fitFixedWidth(DefaultDesignSize, DefaultDesignSize);

    void swapScenes();
    void draw();
};

Director* Director::getInstance()
{
    // Never destroyed: statics that hold nodes outlive it at process exit.
    static auto* director = new Director();
    return director;
}

Director::Director()
    : _state(std::make_unique<State>())
{
}

Director::~Director() = default;

Scheduler* Director::getScheduler() const
{
    return &_state->scheduler;
}

ActionManager* Director::getActionManager() const
{
    return &_state->actionManager;
}

EventDispatcher* Director::getEventDispatcher() const
{
    return &_state->eventDispatcher;
}

Renderer* Director::getRenderer() const
{
    return _state->renderer;
}

void Director::setRenderer(Renderer* renderer)
{
    _state->renderer = renderer;
}

void Director::runWithScene(Scene* scene)
{
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (scene) {
        _state->nextScene = scene;
        _state->redrawWanted = true;
    }
}

Scene* Director::getRunningScene() const
{
    return _state->runningScene.get();
}

Scene* Director::getNextScene() const
{
    return _state->nextScene.get();
}

void Director::State::swapScenes()
{
    if (!nextScene) {
        return;
    }
    RefPtr<Scene> incoming = std::move(nextScene);
    RefPtr<Scene> outgoing = runningScene;
    if (incoming == outgoing) {
        return;
    }
    // A transition exits the scene it fades out itself, at its end, and enters the scene it fades
    // in at its start: that one is running already when the transition hands over.
    // A scene that leaves is cleaned up: its actions and timers stop (actions hold their nodes),
    // and it may be shown again later.
    if (outgoing && !incoming->isTransition() && outgoing->isRunning()) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    runningScene = incoming;
    if (!incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
}

void Director::pause()
{
    _state->paused = true;
    _state->redrawWanted = true;
    _state->scheduler.setTimersEnabled(false);
}

void Director::resume()
{
    if (!_state->paused) {
        return;
    }
    _state->paused = false;
    _state->redrawWanted = true;
    _state->scheduler.setTimersEnabled(true);
    resetDeltaTime();
}

bool Director::isPaused() const
{
    return _state->paused;
}

void Director::setFrameSize(Size pixels)
{
    _state->frame = pixels;
    _state->view = fitFixedWidth(_state->frame, _state->design);
    _state->redrawWanted = true;
}

void Director::setDesignResolutionSize(Size design)
{
    _state->design = design;
    _state->view = fitFixedWidth(_state->frame, _state->design);
    _state->redrawWanted = true;
}

Size Director::getFrameSize() const
{
    return _state->frame;
}

Size Director::getWinSize() const
{
    return _state->view.visibleSize;
}

Size Director::getVisibleSize() const
{
    return _state->view.visibleSize;
}

Vec2 Director::getVisibleOrigin() const
{
    return {};
}

AffineTransform Director::getDesignToFrameTransform() const
{
    const ViewGeometry& view = _state->view;
    return {view.scale, 0, 0, view.scale, view.viewport.origin.x, view.viewport.origin.y};
}

Rect Director::getViewport() const
{
    return _state->view.viewport;
}

Vec2 Director::convertToGL(Vec2 framePixel) const
{
    Vec2 yUp {framePixel.x, _state->frame.height - framePixel.y};
    return getDesignToFrameTransform().inverse().apply(yUp);
}

void Director::mainLoop(float measuredSeconds)
{
    auto& state = *_state;
    if (!state.animating) {
        state.drewLastFrame = false;
        return;
    }
    state.deltaTime = state.resetDelta ? FrameSeconds : normalizeDeltaTime(measuredSeconds);
    state.resetDelta = false;
    const std::size_t delivered = state.eventDispatcher.dispatchQueuedInput();
    if (!state.paused) {
        state.actionManager.update(state.deltaTime);
    }
    const std::size_t queuedCalls = state.scheduler.update(state.deltaTime);
    // Paused, the actions, updates and timers stand still: the picture can change only through
    // what this frame delivered or what was asked for since the last draw.
    state.drewLastFrame
        = !state.paused || delivered > 0 || queuedCalls > 0 || state.nextScene || state.redrawWanted;
    if (state.drewLastFrame) {
        state.redrawWanted = false;
        state.draw();
    }
    AutoreleasePool::instance().drain();
    ++state.totalFrames;
}

void Director::resetDeltaTime()
{
    _state->resetDelta = true;
}

float Director::getDeltaTime() const
{
    return _state->deltaTime;
}

std::uint64_t Director::getTotalFrames() const
{
    return _state->totalFrames;
}

void Director::drawScene()
{
    _state->redrawWanted = true;
    _state->draw();
}

void Director::State::draw()
{
    swapScenes();
    if (renderer && runningScene) {
        // Held for the draw: a draw callback may replace the scene.
        RefPtr<Scene> scene = runningScene;
        renderer->beginFrame();
        scene->render(*renderer);
        renderer->endFrame();
    }
}

void Director::setNeedsRedraw()
{
    _state->redrawWanted = true;
}

bool Director::drewLastFrame() const
{
    return _state->drewLastFrame;
}

void Director::setClearColor(Color4F color)
{
    _state->clearColor = color;
}

Color4F Director::getClearColor() const
{
    return _state->clearColor;
}

void Director::stopAnimation()
{
    _state->animating = false;
}

void Director::startAnimation()
{
    if (!_state->animating) {
        _state->animating = true;
        _state->redrawWanted = true;
        resetDeltaTime();
    }
}

void Director::end()
{
    auto& state = *_state;
    state.nextScene = nullptr;
    if (RefPtr<Scene> scene = std::move(state.runningScene)) {
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
    AutoreleasePool::instance().drain();
}

} // namespace eng
