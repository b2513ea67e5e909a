/*
 * Runs the shared Director frame by frame and checks its frame times, view geometry, order of
 * work, drawing while paused and scene swaps. Probes append to a log or raise a counter, so a
 * frame's work can be compared as a list or a number. A scene passed to runWithScene or
 * replaceScene takes over at the next draw, so the tests run a frame before they rely on it. A
 * renderer is set where passes are counted or drawing is logged, and the other tests run without
 * one.
 */
#include "SceneTestSupport.h"

#include "Actions/ActionManager.h"
#include "Input/EventListener.h"
#include "Scene/Scheduler.h"

#include <cmath>
#include <functional>
#include <limits>

namespace eng::test {
namespace {

TEST(DeltaTime, IsNormalisedForAnAverageOfFrameTimes)
{
    struct Case {
        float measured; // seconds
        float reported; // seconds
    };
    // Times close to a sixtieth of a second, here 0.0155 to 0.0175, snap to FrameSeconds, and
    // 0.025 or 0.01 pass unchanged. Slow frames such as 0.2 are cut to LongestFrameSeconds, but a
    // gap of 0.3 or more counts as a break and reports one plain frame, as do zero, negative and
    // non-finite times.
    const Case cases[] = {
        {1.0f / 60, FrameSeconds},
        {1.0f / 59.94f, FrameSeconds},
        {0.0175f, FrameSeconds},
        {0.0155f, FrameSeconds},
        {0.025f, 0.025f},
        {0.01f, 0.01f},
        {0.05f, LongestFrameSeconds},
        {0.2f, LongestFrameSeconds},
        {0.3f, FrameSeconds},
        {2.5f, FrameSeconds},
        {0, FrameSeconds},
        {-0.02f, FrameSeconds},
        {std::numeric_limits<float>::quiet_NaN(), FrameSeconds},
        {std::numeric_limits<float>::infinity(), FrameSeconds},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalizeDeltaTime(c.measured), c.reported) << "measured " << c.measured;
    }
}

TEST(ViewGeometry, FixedWidthFollowsTallFramesAndBarsWideOnes)
{
    struct Case {
        Size frame;
        Rect viewport;
        float scale;
        Size visible;
    };
    const Size design {640, 960};
    // At 1080x2340 the width sets the scale: 1080 / 640 = 1.6875, which shows 2340 / 1.6875 =
    // 1386.67 points of height. At 1280x720 the width would give 2 and show just 360 points, so
    // the height sets it: 720 / 960 = 0.75. The view is then 640 * 0.75 = 480 pixels wide, with a
    // bar of (1280 - 480) / 2 = 400 on each side.
    const Case cases[] = {
        {{640, 960}, {0, 0, 640, 960}, 1, {640, 960}},
        {{1080, 2340}, {0, 0, 1080, 2340}, 1.6875f, {640, 1386.6667f}},
        {{320, 480}, {0, 0, 320, 480}, 0.5f, {640, 960}},
        {{1280, 720}, {400, 0, 480, 720}, 0.75f, {640, 960}},
    };
    for (const auto& c : cases) {
        ViewGeometry view = fitFixedWidth(c.frame, design);
        EXPECT_EQ(view.viewport, c.viewport) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(view.scale, c.scale);
        EXPECT_NEAR(view.visibleSize.width, c.visible.width, 1e-3);
        EXPECT_NEAR(view.visibleSize.height, c.visible.height, 1e-3);
    }
}

TEST_F(DirectorTest, ConvertToGLInvertsTheDrawingTransformThroughTheBars)
{
    auto* director = Director::getInstance();
    director->setFrameSize({1280, 720});
    // The top-left corner of the design sits 400 pixels in, at the window's top.
    Vec2 topLeft = director->convertToGL({400, 0});
    EXPECT_NEAR(topLeft.x, 0, 1e-4);
    EXPECT_NEAR(topLeft.y, 960, 1e-4);
    // The bar comes off before scaling: (640 - 400) / 0.75 = 320. Window y runs down and design y
    // runs up, so y is (720 - 360) / 0.75 = 480.
    Vec2 centre = director->convertToGL({640, 360});
    EXPECT_NEAR(centre.x, 320, 1e-4);
    EXPECT_NEAR(centre.y, 480, 1e-4);
    // The same transform, forwards, lands a design point on the window pixel it came from.
    Vec2 framePixel = director->getDesignToFrameTransform().apply(centre);
    EXPECT_NEAR(framePixel.x, 640, 1e-4);
    // The transform yields y measured from the bottom of the frame, so it is flipped before it is
    // compared with the window pixel.
    EXPECT_NEAR(720 - framePixel.y, 360, 1e-4);

    director->setFrameSize({1080, 2340});
    EXPECT_NEAR(director->getVisibleSize().height, 1386.6667f, 1e-3);
    EXPECT_EQ(director->getVisibleOrigin(), Vec2());
}

TEST_F(DirectorTest, FrameRunsActionsUpdatesTimersQueueSwapDrawAndPoolInOrder)
{
    auto* director = Director::getInstance();
    RecordingRenderer renderer;
    director->setRenderer(&renderer);

    auto* first = Scene::create();
    director->runWithScene(first);
    frames(2);

    auto* node = DrawProbe::create("draw", &log);
    first->addChild(node);
    node->runAction(ProbeAction::create([&] { log.push_back("action"); }));
    // The scheduler uses the addresses of these two as targets, not their values. They are
    // registered in the reverse of their priorities, so the order in the log cannot come from the
    // order of registration.
    int late = 0;
    int early = 0;
    director->getScheduler()->scheduleUpdate(&late, 0, [&](float) { log.push_back("update 0"); });
    director->getScheduler()->scheduleUpdate(&early, -50, [&](float) { log.push_back("update -50"); });
    node->schedule([&](float) { log.push_back("timer"); }, "t");
    frames(1); // starts the action's and the timer's clocks
    // Drops what the warm-up frame logged, so the list below is the work of exactly one frame.
    log.clear();

    auto* second = Scene::create();
    second->addChild(DrawProbe::create("second", &log));
    // The swap is asked for in the middle of a frame, after the timers, yet the same frame already
    // draws the second scene: the log ends with "second@1" and holds no "draw" from the first.
    director->getScheduler()->performFunctionInMainThread([&] {
        log.push_back("queue");
        director->replaceScene(second);
        EXPECT_EQ(director->getRunningScene(), first) << "the swap waits for the draw";
    });
    // An object made during the frame lives until the pool drains after drawing.
    auto* temporary = Node::create();
    // The extra reference keeps the node alive past the drain, so that its count can be read. A
    // count of 1 afterwards shows that the pool has let go.
    temporary->retain();
    frames(1);
    EXPECT_EQ(
        log, (std::vector<std::string> {"action", "update -50", "update 0", "timer", "queue", "second@1"}));
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_EQ(temporary->referenceCount(), 1u);
    temporary->release();
    // The targets are addresses of local variables, so they have to leave the scheduler before the
    // test returns.
    director->getScheduler()->unscheduleAllForTarget(&late);
    director->getScheduler()->unscheduleAllForTarget(&early);
}

TEST_F(DirectorTest, ReportsOneFrameAfterAResetAResumeAndAtTheStart)
{
    auto* director = Director::getInstance();
    director->resetDeltaTime();
    director->mainLoop(0.5f);
    EXPECT_EQ(director->getDeltaTime(), FrameSeconds);
    // This value lies outside the band that snaps to FrameSeconds, so it shows that a reset
    // affects one frame and no more.
    director->mainLoop(0.03f);
    EXPECT_EQ(director->getDeltaTime(), 0.03f);
    director->resetDeltaTime();
    director->mainLoop(3.0f);
    EXPECT_EQ(director->getDeltaTime(), FrameSeconds);

    director->pause();
    director->mainLoop(0.04f);
    director->resume();
    // A running frame of 0.04 seconds would not report FrameSeconds, so the value here comes from
    // resuming.
    director->mainLoop(0.04f);
    EXPECT_EQ(director->getDeltaTime(), FrameSeconds) << "the frame after a pause";

    // Back from the background: no frame ran meanwhile, and the first one back is a plain frame.
    director->mainLoop(0.04f);
    std::uint64_t framesBefore = director->getTotalFrames();
    director->stopAnimation();
    // While the animation is stopped the call does no frame at all, so the total stays as it was.
    director->mainLoop(0.04f);
    EXPECT_EQ(director->getTotalFrames(), framesBefore);
    director->startAnimation();
    director->mainLoop(30.0f);
    EXPECT_EQ(director->getDeltaTime(), FrameSeconds);
}

TEST_F(DirectorTest, PauseStopsActionsAndTimersAndDrawsOnlyWhatMayHaveChanged)
{
    auto* director = Director::getInstance();
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    auto* scene = Scene::create();
    director->runWithScene(scene);
    frames(1);

    int steps = 0;
    int ticks = 0;
    int queued = 0;
    scene->runAction(ProbeAction::create([&] { ++steps; }));
    scene->schedule([&](float) { ++ticks; }, "tick");
    // Two frames, because an action and a timer use their first frame to start their clocks.
    frames(2);
    ASSERT_GT(steps, 0);
    ASSERT_GT(ticks, 0);

    director->pause();
    const int stepsBefore = steps;
    const int ticksBefore = ticks;
    auto* dispatcher = director->getEventDispatcher();
    // The rows run in order within one pause, and each inherits the state the last one left. The
    // first does nothing because pause was called just above, and the "nothing" after it shows
    // that the pause paid for a single draw.
    const struct {
        const char* cause;
        std::function<void()> happen;
        std::size_t draws; // in the three frames after it
    } cases[] = {
        {"the pause", [] {}, 1},
        {"nothing", [] {}, 0},
        {"a queued call", [&] { director->getScheduler()->performFunctionInMainThread([&] { ++queued; }); },
            1},
        {"a call for the next frame",
            [&] { director->getScheduler()->performFunctionInNextFrame([&] { ++queued; }); }, 1},
        {"a tap",
            [&] {
                // Both halves of the tap wait in the queue and are handled in the same frame, so
                // they cost one draw together.
                dispatcher->queueTouches(TouchPhase::Began, {{0, {10, 10}}});
                dispatcher->queueTouches(TouchPhase::Ended, {{0, {10, 10}}});
            },
            1},
        {"the host's word", [&] { director->setNeedsRedraw(); }, 1},
        {"nothing again", [] {}, 0},
    };
    for (const auto& c : cases) {
        c.happen();
        renderer.passes.clear();
        frames(3);
        EXPECT_EQ(renderer.passes.size(), c.draws) << c.cause;
        EXPECT_EQ(director->drewLastFrame(), false) << c.cause;
    }
    EXPECT_EQ(steps, stepsBefore);
    EXPECT_EQ(ticks, ticksBefore);
    // Both queued calls ran although actions and timers stood still.
    EXPECT_EQ(queued, 2);

    director->resume();
    renderer.passes.clear();
    frames(3);
    EXPECT_EQ(renderer.passes.size(), 3u) << "every frame draws once it runs";
    EXPECT_TRUE(director->drewLastFrame());
    EXPECT_GT(steps, stepsBefore);
    EXPECT_GT(ticks, ticksBefore);

    director->pause();
    // Uses up the draw that the pause itself asks for, so the one pass counted below belongs to
    // the new scene.
    frames(1);
    director->replaceScene(Scene::create());
    renderer.passes.clear();
    frames(3);
    EXPECT_EQ(renderer.passes.size(), 1u) << "a scene swapped in while paused is shown";
    EXPECT_NE(director->getRunningScene(), scene);
}

TEST_F(DirectorTest, ADrawAskedForFromATouchRunsAtOnceWhilePaused)
{
    auto* director = Director::getInstance();
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    director->runWithScene(Scene::create());
    frames(1);
    director->pause();

    auto* listener = EventListenerTouchOneByOne::create();
    std::size_t passesInCallback = 0;
    listener->onTouchBegan = [&](Touch*, Event*) {
        // Counted inside the callback, so a draw put off until later in the frame would leave the
        // difference at 0.
        std::size_t before = renderer.passes.size();
        director->drawScene();
        passesInCallback = renderer.passes.size() - before;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    renderer.passes.clear();
    director->getEventDispatcher()->queueTouches(TouchPhase::Began, {{0, {10, 10}}});
    frames(1);
    EXPECT_EQ(passesInCallback, 1u);
    EXPECT_EQ(renderer.passes.size(), 2u) << "the asked-for draw, then the frame's own";
    director->getEventDispatcher()->queueTouches(TouchPhase::Ended, {{0, {10, 10}}});
    frames(1);
    // The callback refers to local variables of this test, so the listener must be gone before
    // they are.
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(DirectorTest, ScenesSwapAtTheNextDrawAndCanBeShownAgain)
{
    auto* director = Director::getInstance();
    // The test holds both scenes itself, so a scene that was replaced stays alive and can be shown
    // again.
    RefPtr<LifeProbe> a = LifeProbe::create(&log, "a");
    RefPtr<LifeProbe> b = LifeProbe::create(&log, "b");

    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), a.get());

    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene(), a.get());
    EXPECT_EQ(director->getNextScene(), b.get());
    frames(1);
    director->replaceScene(a);
    frames(1);
    // The old scene exits before the new one enters, and a scene shown for the second time enters
    // just as it did the first time.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "a enter", "a entered", "a exit", "b enter", "b entered", "b exit", "a enter", "a entered"}));
    // Headless, the scene's actions still run: its timers and actions do not need a renderer.
    EXPECT_TRUE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(b->referenceCount(), 1u) << "a replaced scene is held by nothing but its owner";
}

} // namespace
} // namespace eng::test
