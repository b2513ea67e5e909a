/*
 * Sends touches, controller input and custom events through the director's EventDispatcher and
 * compares the callbacks that ran with an expected log. The dispatch calls deliver before they
 * return, while the queue calls hold their input until the next mainLoop. The fixture runs a scene
 * for one frame first, since listeners tied to nodes hear nothing until their node is in the
 * running scene. Director, dispatcher and controller list outlive a single test, so TearDown has
 * to put them back.
 */
#include "Input/EventDispatcher.h"
#include "Base/Report.h"
#include "Input/Controller.h"
#include "Input/Event.h"
#include "Input/EventListener.h"
#include "Input/Touch.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using namespace eng;

namespace {

constexpr float Frame = 1.0f / 60.0f;

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before anything else, so a report during setup fails the test as well. A test that
        // expects reports has to put in its own sink for that time.
        _previousSink = setReportSink([](std::string_view text) { ADD_FAILURE() << "report: " << text; });
        director = Director::getInstance();
        dispatcher = director->getEventDispatcher();
        scene = Scene::create();
        director->runWithScene(scene);
        // The scene starts running in this frame. Without it the listeners attached to its nodes
        // would stay paused.
        director->mainLoop(Frame);
    }
    void TearDown() override
    {
        // Callbacks hold the fixture and local variables of the tests, so no listener may stay
        // behind for the next test.
        dispatcher->removeAllEventListeners();
        dispatcher->setTouchesEnabled(true);
        // Connected controllers would otherwise keep their device ids, and the next test could not
        // count on its first pad getting 0.
        Controller::forgetAll();
        director->end();
        // The director's own default geometry, for the tests that come after.
        director->setDesignResolutionSize({640, 960});
        director->setFrameSize({640, 960});
        setReportSink(_previousSink);
    }

    Node* addNode(Node* parent, int localZ = 0)
    {
        Node* node = Node::create();
        parent->addChild(node, localZ);
        return node;
    }

    // A listener that logs its name on each callback and claims touches when asked.
    EventListenerTouchOneByOne* logger(const std::string& name, bool claim = false, bool swallow = false)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name and the claim are captured by value, because they are parameters that end with
        // this call while the callback lives on.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return listener;
    }

    // A listener that does not claim the touch logs just its beginning from a tap, and one that
    // claims it logs the end too.
    void tap(int id = 0, Vec2 at = {10, 10})
    {
        dispatcher->dispatchTouches(TouchPhase::Began, {{id, at}});
        dispatcher->dispatchTouches(TouchPhase::Ended, {{id, at}});
    }

    Director* director = nullptr;
    EventDispatcher* dispatcher = nullptr;
    RefPtr<Scene> scene;
    std::vector<std::string> log;

private:
    ReportSink _previousSink;
};

using Log = std::vector<std::string>;

TEST_F(EventDispatcherTest, OrdersFixedNegativeThenSceneFrontToBackThenFixedPositive)
{
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 1);
    Node* behindBack = addNode(back, -1); // drawn before its parent
    Node* overBack = addNode(back, 5); // still below `front`: drawn inside `back`
    Node* lifted = addNode(scene, -3); // first in the tree but on top by global z
    lifted->setGlobalZOrder(2);
    // A widget's inner children draw with its children, each before the children of its side.
    Node* innerBehind = Node::create();
    Node* innerOver = Node::create();
    back->addProtectedChild(innerBehind, -1);
    back->addProtectedChild(innerOver, 9);
    // Registered in a mixed order on purpose: the expected log can come only from priorities and
    // the tree, not from the order of these calls.
    dispatcher->addEventListenerWithFixedPriority(logger("+3"), 3);
    dispatcher->addEventListenerWithFixedPriority(logger("-1"), -1);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("back"), back);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("front"), front);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("behindBack"), behindBack);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("overBack"), overBack);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("lifted"), lifted);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("innerBehind"), innerBehind);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("innerOver"), innerOver);
    dispatcher->addEventListenerWithFixedPriority(logger("+1"), 1);
    dispatcher->addEventListenerWithFixedPriority(logger("-5"), -5);

    // No listener claims or swallows the touch, so its beginning visits all of them and the log
    // shows the whole order.
    dispatcher->dispatchTouches(TouchPhase::Began, {{0, {1, 1}}});

    // Read backwards, the scene's part is its drawing order: innerBehind, behindBack, back,
    // innerOver, overBack, front, lifted. overBack has local z 5 and innerOver 9, yet overBack is
    // on top, because inner children are drawn before the ordinary children of their side.
    EXPECT_EQ(log,
        (Log {"-5:began", "-1:began", "lifted:began", "front:began", "overBack:began", "innerOver:began",
            "back:began", "behindBack:began", "innerBehind:began", "+1:began", "+3:began"}));
}

TEST_F(EventDispatcherTest, OnlyClaimersHearTheRestOfATouchAndSwallowingStopsIt)
{
    Node* front = addNode(scene, 2);
    Node* middle = addNode(scene, 1);
    // The front node claims without swallowing, so the touch goes on to the middle one. That one
    // swallows it, and "late" hears nothing although it would claim too.
    dispatcher->addEventListenerWithSceneGraphPriority(logger("front", true, false), front);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("middle", true, true), middle);
    dispatcher->addEventListenerWithFixedPriority(logger("late", true), 1);
    dispatcher->addEventListenerWithFixedPriority(logger("early"), -1);

    dispatcher->dispatchTouches(TouchPhase::Began, {{4, {1, 1}}});
    dispatcher->dispatchTouches(TouchPhase::Moved, {{4, {2, 2}}});
    dispatcher->dispatchTouches(TouchPhase::Ended, {{4, {3, 3}}});
    // The touch is over: a stray move of its id reaches nobody.
    dispatcher->dispatchTouches(TouchPhase::Moved, {{4, {4, 4}}});

    // "early" stands first in line but does not claim, so it has no entry after the beginning.
    EXPECT_EQ(log,
        (Log {"early:began", "front:began", "middle:began", "front:moved", "middle:moved", "front:ended",
            "middle:ended"}));
}

TEST_F(EventDispatcherTest, TouchCarriesStartPreviousAndCurrentLocation)
{
    std::vector<std::array<Vec2, 3>> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        // Copied out during the callback, since the next move changes what the Touch reports.
        seen.push_back({t->getStartLocation(), t->getPreviousLocation(), t->getLocation()});
    };
    dispatcher->addEventListenerWithFixedPriority(listener, -1);

    dispatcher->dispatchTouches(TouchPhase::Began, {{1, {10, 20}}});
    dispatcher->dispatchTouches(TouchPhase::Moved, {{1, {15, 25}}});
    dispatcher->dispatchTouches(TouchPhase::Moved, {{1, {30, 5}}});

    ASSERT_EQ(seen.size(), 2u);
    // The path is 10,20 to 15,25 to 30,5. At the second move the start is unchanged, the previous
    // location is where the first move ended, and the current one is new.
    EXPECT_EQ(seen[1][0], (Vec2 {10, 20}));
    EXPECT_EQ(seen[1][1], (Vec2 {15, 25}));
    EXPECT_EQ(seen[1][2], (Vec2 {30, 5}));
}

TEST_F(EventDispatcherTest, ListenerRemovedOrDisabledDuringDispatchGetsNothingMore)
{
    auto* first = logger("first", true);
    auto* removed = logger("removed", true);
    auto* disabled = logger("disabled", true);
    Node* doomed = addNode(scene);
    // Replaces the logging callback for the beginning alone. The others from logger remain, which
    // is why "first:ended" still appears.
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first:began");
        dispatcher->removeEventListener(removed);
        disabled->setEnabled(false);
        // Its node dies here, and its listener with it.
        doomed->removeFromParent();
        return true;
    };
    dispatcher->addEventListenerWithFixedPriority(first, -3);
    dispatcher->addEventListenerWithFixedPriority(removed, -2);
    dispatcher->addEventListenerWithFixedPriority(disabled, -1);
    // All three victims come after "first" in the order, so each drops out while the dispatch is
    // running and before its own turn.
    dispatcher->addEventListenerWithSceneGraphPriority(logger("doomed", true), doomed);

    tap();

    EXPECT_EQ(log, (Log {"first:began", "first:ended"}));
    EXPECT_FALSE(dispatcher->hasEventListener(removed));
    // Disabling skips a listener but leaves it registered, unlike removal.
    EXPECT_TRUE(dispatcher->hasEventListener(disabled));
}

TEST_F(EventDispatcherTest, CallbacksMayClearTheDispatcherOrEndTheirOwnTouch)
{
    auto* ender = logger("ender", true);
    ender->onTouchBegan = [&](Touch* t, Event*) {
        log.push_back("ender:began");
        // A touch that ends inside its own beginning, as a simulated tap does.
        dispatcher->dispatchTouches(TouchPhase::Ended, {{t->getId(), {}}});
        // The claim is made by returning, and by then the touch has ended. The nested end
        // therefore found no claimer, and the log has no "ender:ended".
        return true;
    };
    auto* clearer = logger("clearer", true);
    clearer->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("clearer:began");
        // Empties the dispatcher while it is still delivering. "late" is next in line and must not
        // be reached, and the claim returned below brings no end either.
        dispatcher->removeAllEventListeners();
        return true;
    };
    dispatcher->addEventListenerWithFixedPriority(ender, -2);
    dispatcher->addEventListenerWithFixedPriority(clearer, -1);
    dispatcher->addEventListenerWithFixedPriority(logger("late", true), 1);

    tap();

    EXPECT_EQ(log, (Log {"ender:began", "clearer:began"}));
    EXPECT_FALSE(dispatcher->hasEventListener(ender));
}

TEST_F(EventDispatcherTest, ListenerRemovedAndAddedAgainDuringDispatchIsRegisteredOnce)
{
    auto* toggled = logger("toggled", true);
    auto* toggler = logger("toggler");
    toggler->onTouchBegan = [&](Touch*, Event*) {
        // Changes the priority from 1 to 2 while the touch is on its way to this listener, so it
        // is both taken out and added during one dispatch.
        dispatcher->removeEventListener(toggled);
        dispatcher->addEventListenerWithFixedPriority(toggled, 2);
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(toggler, -1);
    dispatcher->addEventListenerWithFixedPriority(toggled, 1);

    tap(); // taken out and put back before its turn: it is registered when its turn comes
    dispatcher->removeEventListener(toggler);
    // Runs without the toggler. Had the listener been registered twice, its beginning would appear
    // twice here.
    tap();

    EXPECT_TRUE(dispatcher->hasEventListener(toggled));
    EXPECT_EQ(log, (Log {"toggled:began", "toggled:ended", "toggled:began", "toggled:ended"}));
}

TEST_F(EventDispatcherTest, ClaimerDisabledMidTouchHearsNoEnd)
{
    auto* claimer = logger("claimer", true);
    dispatcher->addEventListenerWithFixedPriority(claimer, 1);
    dispatcher->dispatchTouches(TouchPhase::Began, {{0, {}}});
    claimer->setEnabled(false);
    dispatcher->dispatchTouches(TouchPhase::Ended, {{0, {}}});
    // The touch is not turned into a cancel either: logger would have logged "claimer:cancelled".
    EXPECT_EQ(log, (Log {"claimer:began"}));
}

TEST_F(EventDispatcherTest, InvisibleAncestorHidesTouchesButTransparencyDoesNot)
{
    Node* hiddenParent = addNode(scene);
    Node* child = addNode(hiddenParent);
    Node* clear = addNode(scene);
    hiddenParent->setVisible(false);
    clear->setOpacity(0);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("child"), child);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("clear"), clear);

    // The child is itself visible and is skipped because of its parent, while the node with zero
    // opacity still gets the touch.
    tap();
    hiddenParent->setVisible(true);
    tap();

    // In the second tap "clear" comes first because its node was added to the scene after
    // hiddenParent and so lies in front of it.
    EXPECT_EQ(log, (Log {"clear:began", "clear:began", "child:began"}));
}

TEST_F(EventDispatcherTest, ListenersOfNodesOutsideTheSceneArePaused)
{
    // No parent holds this node while the first tap runs, so the test keeps a reference to it.
    RefPtr<Node> detached = Node::create();
    Node* layer = addNode(scene);
    Node* inner = addNode(layer);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("detached"), detached);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("layer"), layer);
    dispatcher->addEventListenerWithSceneGraphPriority(logger("inner"), inner);

    tap(); // detached waits for the scene
    scene->addChild(detached);
    // The second argument takes the nodes below along, so "inner" falls silent together with
    // "layer".
    dispatcher->pauseEventListenersForTarget(layer, true);
    tap(); // only detached, now in the scene
    dispatcher->resumeEventListenersForTarget(layer, true);
    layer->removeFromParentAndCleanup(false); // left the scene with its listeners paused
    tap();

    // The first two entries are from the first tap, where the child lies over its parent. The
    // second and third taps give one entry each, for different reasons: first the layer is paused,
    // then it is outside the scene.
    EXPECT_EQ(log, (Log {"inner:began", "layer:began", "detached:began", "detached:began"}));
}

TEST_F(EventDispatcherTest, TouchesAreSwallowedWhileDisabled)
{
    dispatcher->addEventListenerWithFixedPriority(logger("l", true), -1);
    dispatcher->setTouchesEnabled(false);
    // Both halves of this tap are dropped and nothing is kept for later, so the log holds the
    // second tap alone.
    tap();
    dispatcher->setTouchesEnabled(true);
    tap();
    EXPECT_EQ(log, (Log {"l:began", "l:ended"}));
}

TEST_F(EventDispatcherTest, AllAtOnceListenersGetWhatOneByOneListenersLeft)
{
    auto* swallower = EventListenerTouchOneByOne::create();
    swallower->setSwallowTouches(true);
    // Claims id 1 and lets the rest pass, which decides touch by touch what is left for the other
    // kind of listener.
    swallower->onTouchBegan = [](Touch* t, Event*) { return t->getId() == 1; };
    auto* all = EventListenerTouchAllAtOnce::create();
    std::vector<int> ids;
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) {
            ids.push_back(t->getId());
        }
    };
    dispatcher->addEventListenerWithFixedPriority(all, 1);
    dispatcher->addEventListenerWithFixedPriority(swallower, -1);
    dispatcher->dispatchTouches(TouchPhase::Began, {{1, {}}, {2, {}}, {3, {}}});
    // The three touches began in one dispatch. The swallowed one is taken out of the list, and the
    // others keep their order.
    EXPECT_EQ(ids, (std::vector<int> {2, 3}));
}

TEST_F(EventDispatcherTest, QueuedTouchesFromAnotherThreadArriveInDesignPointsAtTheNextFrame)
{
    director->setDesignResolutionSize({640, 960});
    director->setFrameSize({320, 480});
    std::vector<Vec2> began;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        began.push_back(t->getLocation());
        began.push_back(t->getStartLocationInView());
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(listener, -1);

    std::thread host([&] { dispatcher->queueTouches(TouchPhase::Began, {{0, {80, 120}}}); });
    // Joining first means the queue holds the touch for certain. The check that follows then shows
    // that queueing ran no callback on the host's thread.
    host.join();
    EXPECT_TRUE(began.empty());
    director->mainLoop(Frame);

    ASSERT_EQ(began.size(), 2u);
    EXPECT_EQ(began[0], director->convertToGL({80, 120}));
    // The frame is half the design size, so the scale is 0.5: x is 80 / 0.5 = 160, and y, flipped,
    // is (480 - 120) / 0.5 = 720. The location in view stays in window pixels.
    EXPECT_EQ(began[0], (Vec2 {160, 720}));
    EXPECT_EQ(began[1], (Vec2 {80, 120}));
}

TEST_F(EventDispatcherTest, RefusesSecondRegistrationAndPriorityZero)
{
    std::vector<std::string> reports;
    // The fixture's sink would turn the two expected reports into failures, so they are collected
    // here and the old sink is put back before the tap.
    auto previous = setReportSink([&](std::string_view text) { reports.emplace_back(text); });
    auto* listener = logger("once");
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    dispatcher->addEventListenerWithFixedPriority(listener, 2);
    dispatcher->addEventListenerWithFixedPriority(logger("zero"), 0);
    setReportSink(previous);

    tap();
    EXPECT_EQ(reports.size(), 2u);
    // The first registration, at priority 1, stays in force. The refused second one adds no
    // further call.
    EXPECT_EQ(log, (Log {"once:began"}));
}

// --- controllers and custom events ------------------------------------------------------------

struct ControllerLog {
    // One line per callback: what happened, the device id, then the key or axis code, with 0 for
    // connecting and disconnecting.
    std::vector<std::string> entries;

    // The callbacks point back to this object, so no controller event may be delivered once it is
    // gone.
    EventListenerController* listener()
    {
        auto* l = EventListenerController::create();
        l->onConnected = [this](Controller* c, Event*) { add("connected", c, 0); };
        l->onDisconnected = [this](Controller* c, Event*) { add("disconnected", c, 0); };
        l->onKeyDown = [this](Controller* c, int key, Event*) { add("down", c, key); };
        l->onKeyUp = [this](Controller* c, int key, Event*) { add("up", c, key); };
        l->onAxisEvent = [this](Controller* c, int axis, Event*) { add("axis", c, axis); };
        return l;
    }
    void add(const char* what, Controller* c, int code)
    {
        entries.push_back(
            std::string(what) + " " + std::to_string(c->getDeviceId()) + " " + std::to_string(code));
    }
};

TEST_F(EventDispatcherTest, ControllersGetSmallDeviceIdsAndKeepTheirKeyState)
{
    ControllerLog events;
    dispatcher->addEventListenerWithSceneGraphPriority(events.listener(), scene);
    constexpr int PadA = 17; // host handles are not device ids
    constexpr int PadB = 42;
    constexpr int B = static_cast<int>(ControllerKey::ButtonB);
    constexpr int RightX = static_cast<int>(ControllerKey::JoystickRightX);

    dispatcher->queueControllerConnected(PadA);
    dispatcher->queueControllerConnected(PadB);
    dispatcher->queueControllerButton(PadB, B, true, 1);
    // Beyond the full range of an axis: the stored value is expected to be 1, not 1.5.
    dispatcher->queueControllerAxis(PadA, RightX, 1.5f);
    // One frame handles the queued events in the order they were queued, so both pads are
    // connected by the time their input is applied.
    director->mainLoop(Frame);

    ASSERT_EQ(Controller::getAllController().size(), 2u);
    // Ids follow the order of connecting, so PadA has 0 and PadB has 1.
    Controller* b = Controller::getControllerByDeviceId(1);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->getKeyStatus(B).isPressed);
    EXPECT_EQ(Controller::getControllerByDeviceId(0)->getKeyStatus(RightX).value, 1.0f);
    EXPECT_FALSE(b->getKeyStatus(9999).isPressed);

    dispatcher->queueControllerDisconnected(PadA);
    dispatcher->queueControllerConnected(99); // takes the freed id 0
    dispatcher->queueControllerButton(PadB, B, false, 0);
    dispatcher->queueControllerButton(PadA, B, true, 1); // gone: ignored
    director->mainLoop(Frame);

    // The last button press queued for PadA leaves no entry, because its handle was disconnected
    // earlier in the same queue.
    EXPECT_EQ(events.entries,
        (std::vector<std::string> {"connected 0 0", "connected 1 0", "down 1 1005", "axis 0 1002",
            "disconnected 0 0", "connected 0 0", "up 1 1005"}));
    EXPECT_EQ(Controller::getControllerByDeviceId(0)->getKeyStatus(RightX).value, 0.0f) << "a new pad";
}

// A card over a menu takes the keys it answers: the menu's listener behind it hears none of them.
TEST_F(EventDispatcherTest, AControllerEventStoppedByOneListenerReachesNoLaterOne)
{
    ControllerLog behind;
    ControllerLog front;
    Node* card = Node::create();
    scene->addChild(card);
    dispatcher->addEventListenerWithSceneGraphPriority(behind.listener(), scene);
    // Only the callback for a key going down is replaced. Key up still uses the one that logs and
    // lets the event go on.
    auto* taker = front.listener();
    taker->onKeyDown = [&](Controller* c, int key, Event* event) {
        front.add("down", c, key);
        event->stopPropagation();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(taker, card);
    constexpr int Start = static_cast<int>(ControllerKey::ButtonStart);

    dispatcher->queueControllerConnected(1);
    dispatcher->queueControllerButton(1, Start, true, 1);
    dispatcher->queueControllerButton(1, Start, false, 0);
    director->mainLoop(Frame);

    EXPECT_EQ(front.entries, (std::vector<std::string> {"connected 0 0", "down 0 1021", "up 0 1021"}));
    // Stopping applies to a single event: the key going down is missing here, while the connection
    // before it and the release after it arrive.
    EXPECT_EQ(behind.entries, (std::vector<std::string> {"connected 0 0", "up 0 1021"}));
}

TEST_F(EventDispatcherTest, CustomEventsReachListenersOfTheirNameOnly)
{
    int value = 7;
    std::vector<int> seen;
    auto* listener = EventListenerCustom::create(
        "frame shown", [&](EventCustom* e) { seen.push_back(*static_cast<int*>(e->getUserData())); });
    auto* other = EventListenerCustom::create("other", [&](EventCustom*) { seen.push_back(-1); });
    dispatcher->addEventListenerWithFixedPriority(listener, -1);
    dispatcher->addEventListenerWithFixedPriority(other, -1);
    // Delivery finishes within this call, so a pointer to a local variable is enough. Both
    // listeners share one priority, so the name alone decides that the -1 is not added.
    dispatcher->dispatchCustomEvent("frame shown", &value);
    EXPECT_EQ(seen, (std::vector<int> {7}));
}

// A virtual pad stands in for a real one: SDL maps it as a game controller.
TEST_F(EventDispatcherTest, DiscoveryFindsAttachedPadsAndTranslatesTheirInput)
{
    constexpr int Axes = SDL_CONTROLLER_AXIS_MAX;
    constexpr int Buttons = SDL_CONTROLLER_BUTTON_MAX;
    // A virtual joystick can be attached once SDL's joystick subsystem is running, so the test
    // starts it itself before discovery does anything.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, Axes, Buttons, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test's own handle, used to set the pad's input and closed again at the end.
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);

    ControllerLog events;
    dispatcher->addEventListenerWithSceneGraphPriority(events.listener(), scene);
    Controller::startDiscoveryController();
    ASSERT_EQ(Controller::getAllController().size(), 1u); // known at once, before any frame

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
    // Values set on a virtual joystick take effect at SDL's next joystick update, which pumping
    // the events brings about.
    SDL_PumpEvents();
    director->mainLoop(Frame);

    Controller* controller = Controller::getAllController().front();
    EXPECT_TRUE(controller->getKeyStatus(static_cast<int>(ControllerKey::ButtonA)).isPressed);
    // Pushed up, so positive.
    EXPECT_EQ(controller->getKeyStatus(static_cast<int>(ControllerKey::JoystickLeftY)).value, 1.0f);
    // SDL sends a pad's changes in its own order; the pad connects once however often SDL announces it.
    std::sort(events.entries.begin() + 1, events.entries.end());
    // The sort leaves the first entry in place, so the connection really has to come before any
    // input. A second announcement passed on as a second connection would make the list too long.
    EXPECT_EQ(events.entries, (std::vector<std::string> {"connected 0 0", "axis 0 1001", "down 0 1004"}));

    // Taken down in the reverse order of setting up: discovery, handle, virtual device,
    // subsystems. SDL counts subsystem starts, so the flags match those of the start above.
    Controller::stopDiscoveryController();
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
}

} // namespace
