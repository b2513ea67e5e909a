// What input and text cost the main thread each frame: touches on a busy scene, a stream of
// stick movements, and a score label that changes every frame.
#include "Input/Controller.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Render/Renderer.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Text/FontLibrary.h"
#include "Text/Label.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int Branches = 40; // layers under the scene, each with a touch listener like a button
constexpr int LeavesPerBranch = 50; // plain nodes under each layer: 2,000 in all
constexpr int AxisEventsPerFrame = 30; // two sticks moving, as a pad reports them
constexpr int ControllerHandle = 7;
constexpr float Frame = 1.0f / 60.0f;
const std::string FallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string GameFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// Builds the scene, makes it the running one and steps the main loop once, so the work of entering
// the scene falls before the timed loop.
eng::Scene* busyScene()
{
    auto* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    for (int branch = 0; branch < Branches; ++branch) {
        eng::Node* layer = eng::Node::create();
        // Layers take z orders 0 to 2 and leaves -2 to 2, so there are many ties, and 20 of the 50
        // leaves in a layer have a negative order.
        scene->addChild(layer, branch % 3);
        for (int leaf = 0; leaf < LeavesPerBranch; ++leaf) {
            layer->addChild(eng::Node::create(), leaf % 5 - 2);
        }
        auto* listener = eng::EventListenerTouchOneByOne::create();
        // Refusing the touch leaves it unclaimed, so it goes on to the other listeners instead of
        // stopping at the first.
        listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return false; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    }
    director->runWithScene(scene);
    director->mainLoop(Frame);
    return scene;
}

void touchOnBusyScene(benchmark::State& state)
{
    eng::RefPtr<eng::Scene> scene = busyScene();
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        // Began and Ended are sent as a pair with the same touch id, so no touch stays down from
        // one iteration to the next.
        dispatcher->dispatchTouches(eng::TouchPhase::Began, {{0, {100, 100}}});
        dispatcher->dispatchTouches(eng::TouchPhase::Ended, {{0, {100, 100}}});
    }
    // The dispatcher is reached through the shared director, so listeners are removed and the
    // director ended before the next benchmark builds its own scene.
    dispatcher->removeAllEventListeners();
    eng::Director::getInstance()->end();
}
BENCHMARK(touchOnBusyScene);

void stickStreamOnBusyScene(benchmark::State& state)
{
    eng::RefPtr<eng::Scene> scene = busyScene();
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    auto* steering = eng::EventListenerController::create();
    float last = 0;
    // The callback holds a reference to the local last, so the listener must be removed before
    // this function returns.
    steering->onAxisEvent
        = [&](eng::Controller* c, int axis, eng::Event*) { last = c->getKeyStatus(axis).value; };
    dispatcher->addEventListenerWithSceneGraphPriority(steering, scene);
    // The connection is queued and dispatched ahead of the loop, so the timed frames carry axis
    // movements alone.
    dispatcher->queueControllerConnected(ControllerHandle);
    dispatcher->dispatchQueuedInput();
    for (auto _ : state) {
        for (int i = 0; i < AxisEventsPerFrame; ++i) {
            // Values climb from 0 to 29/30 and then start again at 0, so each event differs from
            // the one before it.
            dispatcher->queueControllerAxis(ControllerHandle,
                static_cast<int>(eng::ControllerKey::JoystickLeftX),
                static_cast<float>(i) / AxisEventsPerFrame);
        }
        dispatcher->dispatchQueuedInput();
        benchmark::DoNotOptimize(last);
    }
    dispatcher->removeAllEventListeners();
    // Known controllers are kept outside this function; clearing them keeps this handle from
    // reaching a later benchmark.
    eng::Controller::forgetAll();
    eng::Director::getInstance()->end();
}
BENCHMARK(stickStreamOnBusyScene);

void scoreLabelEveryFrame(benchmark::State& state)
{
    eng::FontLibrary::getInstance().setFallbackFonts({FallbackFont});
    eng::RefPtr<eng::Label> score = eng::Label::createWithTTF("0", GameFont, 44);
    score->enableOutline({0, 0, 0, 255}, 2);
    // The base renderer is used in place of the GL one, so no window or context is set up here.
    eng::Renderer headless;
    int value = 0;
    for (auto _ : state) {
        value += 7;
        score->setString(std::to_string(value));
        // Visiting straight after the change brings work that the label puts off until drawing
        // into the timed frame.
        score->visit(headless);
    }
}
BENCHMARK(scoreLabelEveryFrame);

} // namespace
