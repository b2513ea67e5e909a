/*
 * Runs a fade as a scene of its own: onEnter blocks touches, enters the incoming scene and starts
 * per-frame updates, and update turns the elapsed time into the overlay's opacity. When progress
 * reaches 1, finish exits the outgoing scene and hands the stage to the incoming one through the
 * director. If the transition leaves the stage earlier, onExit takes down both scenes instead.
 * Either ending sets _finished and turns touches back on.
 */
#include "Scene/Transition.h"

#include "Input/EventDispatcher.h"
#include "Render/LayerColor.h"
#include "Render/Renderer.h"
#include "Scene/Director.h"

#include <algorithm>

namespace eng {
namespace {

constexpr float OpaqueAlpha = 255;
constexpr float HalfWay = 0.5f; // share of the fade at which the incoming scene shows

} // namespace

TransitionFade* TransitionFade::create(float seconds, Scene* incoming, Color3B color)
{
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(seconds, incoming, color)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionFade::initWithDuration(float seconds, Scene* incoming, Color3B color)
{
    if (!incoming || !Scene::init()) {
        return false;
    }
    _duration = std::max(seconds, 0.0f);
    _inScene = incoming;
    // The scene on screen now is the one that fades out.
    Scene* running = Director::getInstance()->getRunningScene();
    if (running != incoming) {
        _outScene = running;
    }
    _overlay = LayerColor::create({color.r, color.g, color.b, 0});
    return true;
}

// A duration of 0 counts as complete, which avoids a division by zero and lets the first update
// finish the fade.
float TransitionFade::progress() const
{
    return _duration > 0 ? std::clamp(_elapsed / _duration, 0.0f, 1.0f) : 1.0f;
}

void TransitionFade::onEnter()
{
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setTouchesEnabled(false);
    if (!_inScene->isRunning()) {
        _inScene->onEnter();
    }
    scheduleUpdate();
}

void TransitionFade::update(float dt)
{
    if (_finished) {
        return;
    }
    _elapsed += dt;
    float t = progress();
    // Rises, then falls: t 0.25 gives 0.5 (opacity 127), t 0.5 gives 1, and t 0.75 gives 0.5
    // again.
    float towardsColour = t < HalfWay ? t / HalfWay : (1 - t) / HalfWay;
    _overlay->setOpacity(static_cast<std::uint8_t>(std::clamp(towardsColour, 0.0f, 1.0f) * OpaqueAlpha));
    if (t >= 1) {
        finish();
    }
}

void TransitionFade::finish()
{
    // Set first, so that a later onExit returns early and does not exit the incoming scene that
    // has just taken over.
    _finished = true;
    unscheduleUpdate();
    _inScene->onEnterTransitionDidFinish();
    // Dropped here, not when this transition dies: the game recycles a scene once nothing else holds it.
    if (RefPtr<Scene> outgoing = std::move(_outScene)) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    endInputBlock();
    Director::getInstance()->replaceScene(_inScene.get());
}

void TransitionFade::endInputBlock()
{
    Director::getInstance()->getEventDispatcher()->setTouchesEnabled(true);
}

void TransitionFade::onExit()
{
    Scene::onExit();
    if (_finished) {
        return;
    }
    // Replaced before the fade ended: neither scene stays on stage behind it.
    _finished = true;
    // _outScene is null when there was no other running scene; a scene that is not running has
    // nothing to exit.
    for (Scene* scene : {_inScene.get(), _outScene.get()}) {
        if (scene && scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
            scene->cleanup();
        }
    }
    _outScene = nullptr;
    endInputBlock();
}

void TransitionFade::render(Renderer& renderer, bool /*defaultCameraOnly*/)
{
    // With no outgoing scene, the first half draws the overlay alone.
    Scene* shown = progress() < HalfWay ? _outScene.get() : _inScene.get();
    if (shown) {
        shown->render(renderer, true);
    }
    renderer.beginCameraPass(static_cast<std::uint16_t>(CameraFlag::Default), AffineTransform::identity());
    _overlay->visit(renderer);
    renderer.endCameraPass();
}

} // namespace eng
