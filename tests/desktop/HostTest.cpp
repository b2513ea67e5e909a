/*
 * Runs a Host with a hidden SDL window against an application that records its lifecycle calls,
 * and checks what SDL events become on the game's side. Most tests pass hand-made events straight
 * to the host, while pads and signals come in through SDL itself; a step then runs the loop once,
 * and the test reads its listeners, the Director or the recorded calls. SDL is started once for
 * the suite, but each test gets a fresh host. The Director and the controller list are shared by
 * the whole process, so what a test adds to them is taken out again.
 */
#include "Host.h"
#include "ControllerHub.h"

#include "Base/Application.h"
#include "Input/Controller.h"
#include "Input/Event.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Input/Touch.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Widgets/TextInput.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <vector>

using namespace kz2::desktop;

namespace {

// Records what the host tells the game.
class RecordingApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override
    {
        // The tests' expected sizes and touch positions follow from this design width of 640.
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        calls.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationFocusChanged(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }

    // Focus and background calls share one list, so a comparison checks their order and number
    // together.
    std::vector<std::string> calls;
};

class HostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The test's window is hidden and never has the focus that pad events otherwise wait for.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // Held for the whole run: unloading the GL driver between windows makes its allocations unreadable to
        // the leak checker.
        ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
    }

    // Creating the host launches the application, so the calls already hold "launch" when a test
    // body begins.
    void SetUp() override
    {
        std::string error;
        host = Host::create({.width = 396, .height = 704, .hidden = true}, app, error);
        ASSERT_TRUE(host) << error;
    }
    void TearDown() override
    {
        host.reset();
        // The next test must start without controllers, because the keyboard test expects an empty
        // list before its first key.
        eng::Controller::forgetAll();
    }

    // Hands the event directly to the host, past SDL's queue, so it has arrived before the next
    // step.
    void send(SDL_Event event)
    {
        event.common.timestamp = SDL_GetTicks();
        host->handleEvent(event);
    }
    void windowEvent(SDL_WindowEventID id)
    {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        send(event);
    }
    // Only the keycode is filled in. The repeat count stays zero, so each call with down set reads
    // as a fresh press.
    void key(SDL_Keycode sym, bool down)
    {
        SDL_Event event {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = sym;
        send(event);
    }
    // SDL_Event is a union in which motion and button events keep their coordinates in different
    // members, so the type decides which are written. The coordinates are window points.
    void mouse(Uint32 type, int x, int y)
    {
        SDL_Event event {};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        send(event);
    }

    // Declared before the host and so destroyed after it, since the host was created with it.
    RecordingApplication app;
    std::unique_ptr<Host> host;
};

} // namespace

TEST_F(HostTest, FrameIsChosenOnceAndLetterboxedIntoTheWindow)
{
    EXPECT_EQ(app.calls, std::vector<std::string> {"launch"});
    // The width is the design's 640 and the height follows the window's shape: 640 * 704 / 396 =
    // 1137.8, rounded to 1138.
    EXPECT_EQ(host->frameSize(), (eng::Size {640, 1138}));
    EXPECT_EQ(eng::Director::getInstance()->getFrameSize(), (eng::Size {640, 1138}));
    EXPECT_EQ(host->letterbox(), (Letterbox {0, 0, 396, 704}));

    SDL_SetWindowSize(host->window().handle(), 500, 704);
    EXPECT_TRUE(host->step());
    // The picture keeps its 396 points of width, and the spare 500 - 396 = 104 is split into 52 on
    // either side.
    EXPECT_EQ(host->letterbox(), (Letterbox {52, 0, 396, 704}));
    EXPECT_EQ(eng::Director::getInstance()->getFrameSize(), (eng::Size {640, 1138}))
        << "never changes after launch";
}

TEST_F(HostTest, AClickIsATapInDesignPoints)
{
    std::vector<std::pair<eng::TouchPhase, eng::Vec2>> touches;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch* touch, eng::Event*) {
        touches.emplace_back(eng::TouchPhase::Began, touch->getLocation());
        return true;
    };
    listener->onTouchEnded = [&](eng::Touch* touch, eng::Event*) {
        touches.emplace_back(eng::TouchPhase::Ended, touch->getLocation());
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);

    // Window points to frame pixels to design points: the middle of the window is the middle of the design.
    mouse(SDL_MOUSEBUTTONDOWN, 198, 352);
    // The pointer drifts by 2 and 1 window points before the release. At 640 / 396 that is about
    // 3.2 and 1.6 design points, so the two touches would differ if the drift were passed on.
    mouse(SDL_MOUSEMOTION, 200, 353);
    mouse(SDL_MOUSEBUTTONUP, 200, 353);
    host->step();
    ASSERT_EQ(touches.size(), 2u);
    // Half of the window's 396 is half of the design's 640, and 352 of 704 is half of the frame's
    // 1138.
    EXPECT_NEAR(touches[0].second.x, 320, 0.5);
    EXPECT_NEAR(touches[0].second.y, 569, 0.5);
    EXPECT_EQ(touches[1].second, touches[0].second) << "no move inside the dead zone";
    // The lambdas hold references to locals of this test, so the listener must not stay in the
    // shared dispatcher.
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(HostTest, KeysReachTheGameAsControllerZero)
{
    std::vector<std::pair<int, bool>> buttons;
    std::vector<std::pair<int, float>> axes;
    auto* listener = eng::EventListenerController::create();
    listener->onKeyDown = [&](eng::Controller* c, int code, eng::Event*) {
        EXPECT_EQ(c->getDeviceId(), 0);
        buttons.emplace_back(code, true);
    };
    listener->onKeyUp = [&](eng::Controller*, int code, eng::Event*) { buttons.emplace_back(code, false); };
    listener->onAxisEvent = [&](eng::Controller* c, int code, eng::Event*) {
        // The event brings only the axis code; its value is read from the controller.
        axes.emplace_back(code, c->getKeyStatus(code).value);
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    EXPECT_TRUE(eng::Controller::getAllController().empty());
    // Space goes down and up before a single step, and both changes must still reach the game.
    key(SDLK_SPACE, true);
    key(SDLK_LEFT, true);
    key(SDLK_SPACE, false);
    host->step();
    ASSERT_EQ(eng::Controller::getAllController().size(), 1u);
    EXPECT_EQ(eng::Controller::getAllController()[0]->getDeviceId(), 0);
    using K = eng::ControllerKey;
    EXPECT_EQ(buttons,
        (std::vector<std::pair<int, bool>> {
            {static_cast<int>(K::ButtonB), true}, {static_cast<int>(K::ButtonB), false}}));
    // The left arrow acts as a stick: it adds no button and shows as a negative X value.
    EXPECT_EQ(axes,
        (std::vector<std::pair<int, float>> {
            {static_cast<int>(K::JoystickLeftX), -ControllerHub::KeyStickDeflection}}));

    // Focus loss lets go of held keys and tells the game; it comes back once.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // A repeated loss is no news, so the calls below hold a single "blur".
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    host->step();
    // No key-up was sent for the left arrow, so this zero comes from the loss of focus.
    EXPECT_EQ(axes.back(), (std::pair<int, float> {static_cast<int>(K::JoystickLeftX), 0.0f}));
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(app.calls, (std::vector<std::string> {"launch", "blur", "focus"}));
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(HostTest, MinimisingAndQuittingGoThroughTheBackgroundHookOnce)
{
    // A baseline, because the Director is one instance for the process and its count need not
    // start at zero.
    auto frames = eng::Director::getInstance()->getTotalFrames();
    host->step();
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), frames + 1);

    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Both events mean that the window is out of sight; together they give one "background".
    windowEvent(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_TRUE(host->isInBackground());
    // The step still returns true, so the main loop goes on and can notice the window's return.
    EXPECT_TRUE(host->step());
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), frames + 1) << "no frames while minimised";
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); // the game already knows
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); // nor is the gain news
    host->step();
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), frames + 2);
    EXPECT_FLOAT_EQ(eng::Director::getInstance()->getDeltaTime(), eng::FrameSeconds)
        << "the pause is not a long frame";

    SDL_Event quit {};
    quit.type = SDL_QUIT;
    send(quit);
    // A second quit runs no hook again: the expected calls end with one "background".
    send(quit);
    EXPECT_FALSE(host->step());
    EXPECT_EQ(app.calls, (std::vector<std::string> {"launch", "background", "foreground", "background"}));
}

namespace {

// Writes every callback into one string, so that order counts too: text as it comes, "<" for a
// deletion, "|" for a submit and "^" for the detaching.
struct RecordingClient final : eng::TextInputClient {
    virtual ~RecordingClient() = default;
    void insertText(std::string_view utf8) override { log += utf8; }
    void deleteBackward() override { log += "<"; }
    void submitText() override { log += "|"; }
    void textInputDetached() override { log += "^"; }
    std::string log;
};

} // namespace

TEST_F(HostTest, AnEditBoxTakesTheKeyboardWhileItEdits)
{
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no stray text while playing";
    RecordingClient client;
    eng::TextInput::attach(&client);
    EXPECT_TRUE(SDL_IsTextInputActive());

    SDL_Event text {};
    text.type = SDL_TEXTINPUT;
    // The text is a d and an é of two UTF-8 bytes; snprintf keeps it within SDL's fixed array and
    // terminates it.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "d\xc3\xa9");
    send(text);
    key(SDLK_d, true); // its text came above; as a key it must not steer
    key(SDLK_d, false);
    key(SDLK_BACKSPACE, true);
    key(SDLK_RETURN, true);
    // Escape ends the editing here, which also detaches the client before it goes out of scope.
    key(SDLK_ESCAPE, true);
    host->step();
    EXPECT_EQ(client.log, "d\xc3\xa9<|^");
    // None of the keys pressed while editing was passed on as pad input, or a controller would
    // exist by now.
    EXPECT_TRUE(eng::Controller::getAllController().empty());
    EXPECT_EQ(eng::TextInput::getClient(), nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());

    key(SDLK_ESCAPE, true);
    host->step();
    EXPECT_EQ(eng::Controller::getAllController().size(), 1u)
        << "after editing, Esc is the pause button again";
}

TEST_F(HostTest, InterruptAndTerminateSignalsQuitThroughTheBackgroundHook)
{
    for (int signal : {SIGINT, SIGTERM}) {
        // Cleared before the old host goes, so the comparison below also shows that destroying a
        // host calls no hook.
        app.calls.clear();
        std::string error;
        // The old host is destroyed first; plain assignment would create the new one while the old
        // one still lived.
        host.reset();
        host = Host::create({.width = 396, .height = 704, .hidden = true}, app, error);
        ASSERT_TRUE(host) << error;
        std::raise(signal);
        // SDL turns the signal into a quit event at its next look at the system's events.
        int steps = 0;
        // Stops as soon as a step reports the quit, and after three steps at most, so a signal
        // that got lost fails the check below instead of hanging the test.
        while (host->step() && ++steps < 3) { }
        EXPECT_TRUE(host->isQuitting()) << signal;
        EXPECT_EQ(app.calls, (std::vector<std::string> {"launch", "background"})) << signal;
    }
}

TEST_F(HostTest, FramesArePacedAtSixtyASecondWithoutVsync)
{
    // Uses up the probing frames first, so the pacer has settled on its mode before the clock
    // starts.
    for (std::size_t i = 0; i < FramePacer::ProbeFrames; ++i) {
        host->step();
    }
    constexpr int Frames = 30;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Frames; ++i) {
        host->step();
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Offscreen swaps never wait, so only the pacer's sleeps can make the frames take this long.
    EXPECT_GE(elapsed.count(), (Frames - 1) / FramePacer::FramesPerSecond);
}

TEST_F(HostTest, APausedGameLeavesItsPictureOnScreenUntilInputOrTheWindowChangesIt)
{
    auto* director = eng::Director::getInstance();
    host->step();
    director->pause();
    // Counts how many of the given steps showed a picture, as the difference in the host's running
    // total.
    const auto shownIn = [&](int steps) {
        const std::uint64_t before = host->framesShown();
        for (int i = 0; i < steps; ++i) {
            host->step();
        }
        return host->framesShown() - before;
    };
    EXPECT_EQ(shownIn(1), 1u) << "the paused picture";
    constexpr int IdleSteps = 30;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(shownIn(IdleSteps), 0u) << "nothing changed";
    const std::chrono::duration<double> idle = std::chrono::steady_clock::now() - start;
    EXPECT_GE(idle.count(), (IdleSteps - 1) / FramePacer::FramesPerSecond) << "the idle loop still sleeps";

    key(SDLK_RETURN, true);
    EXPECT_EQ(shownIn(1), 1u) << "a key is answered in its own frame";
    key(SDLK_RETURN, false);
    // Five steps and still one picture: an input brings a single redraw and does not restart
    // continuous drawing.
    EXPECT_EQ(shownIn(5), 1u);
    mouse(SDL_MOUSEBUTTONDOWN, 180, 320);
    EXPECT_EQ(shownIn(1), 1u) << "and a click";
    mouse(SDL_MOUSEBUTTONUP, 180, 320);
    EXPECT_EQ(shownIn(5), 1u);
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_EQ(shownIn(5), 1u) << "an uncovered window is drawn again";

    director->resume();
    // Once resumed, every step draws again without any input.
    EXPECT_EQ(shownIn(5), 5u);
}

TEST_F(HostTest, APadPluggedInWhilePlayingIsControllerZeroAndCanLeave)
{
    std::vector<std::string> seen;
    auto* listener = eng::EventListenerController::create();
    listener->onConnected
        = [&](eng::Controller* c, eng::Event*) { seen.push_back("on" + std::to_string(c->getDeviceId())); };
    listener->onDisconnected = [&](eng::Controller*, eng::Event*) { seen.push_back("off"); };
    listener->onKeyDown
        = [&](eng::Controller*, int code, eng::Event*) { seen.push_back(std::to_string(code)); };
    listener->onAxisEvent = [&](eng::Controller* c, int code, eng::Event*) {
        seen.push_back(std::to_string(code) + "=" + std::to_string(c->getKeyStatus(code).value));
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    SDL_VirtualJoystickDesc pad {};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Sets one bit for each button and axis, which declares them all present: six axes give (1 <<
    // 6) - 1 = 63.
    pad.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    pad.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    int index = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The host learns of the new pad from SDL's event during this step and opens it.
    host->step();
    // A device index is only a position in SDL's list, so the lookup goes through the instance id.
    // SDL returns null here for a joystick that has not been opened.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr) << "the host opens a pad when it arrives";
    // Setting virtual state raises no event by itself; SDL does that when it next updates its
    // joysticks, within a step.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // The largest axis value, which the game sees as 1.0.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    host->step();
    host->step();
    // The pad leaves with its button and stick still held.
    SDL_JoystickDetachVirtual(index);
    host->step();
    host->step();
    // The stick returns to zero before "off", so the game is not left steering by a pad that has
    // gone. No handler is set for onKeyUp, so a button release would leave no entry.
    EXPECT_EQ(seen, (std::vector<std::string> {"on0", "1000=1.000000", "1004", "1000=0.000000", "off"}));
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}
