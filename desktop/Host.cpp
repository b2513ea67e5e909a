/*
 * Runs the game inside an SDL window: each step handles the waiting events, then draws and paces
 * one frame. Mouse touches are queued on the dispatcher as they arrive, while keys and pads
 * collect in the controller hub until drawFrame passes them on ahead of the main loop. The frame
 * size is fixed at construction; relayout follows the drawable size and refits the letterbox,
 * which both the renderer and the mouse mapping use. In the background drawing stops but events
 * are still handled, and the clocks restart on the way back.
 */
#include "Host.h"

#include "Base/Application.h"
#include "Input/Controller.h"
#include "Input/EventDispatcher.h"
#include "Render/GLRenderer.h"
#include "Scene/Director.h"

#include <SDL.h>

#include <thread>

namespace kz2::desktop {
namespace {

constexpr int BackgroundWaitMs = 250; // how long a minimised window sleeps between looks at its events
constexpr int MergedControllerHandle = 0; // the host's one controller, see ControllerHub
constexpr float BarRed = 0x33 / 255.0f; // the ink colour, darker than any paper
constexpr float BarGreen = 0x20 / 255.0f;
constexpr float BarBlue = 0x3f / 255.0f;
constexpr eng::Size DesignSize {640, 960}; // points; the game sets the same when it launches

using Kind = ControllerEvent::Kind;

// Cancelled leaves the switch and shares the last return, so a value outside the enum would also
// end the touch instead of running off the function.
eng::TouchPhase phaseOf(TouchEvent::Phase phase)
{
    switch (phase) {
    case TouchEvent::Phase::Began:
        return eng::TouchPhase::Began;
    case TouchEvent::Phase::Moved:
        return eng::TouchPhase::Moved;
    case TouchEvent::Phase::Ended:
        return eng::TouchPhase::Ended;
    case TouchEvent::Phase::Cancelled:
        break;
    }
    return eng::TouchPhase::Cancelled;
}

} // namespace

// Each frame that the director draws begins with the bars, then takes the game's area of the
// window as the renderer's screen; a frame that draws nothing touches no pixel.
struct Host::Graphics final : eng::GLRenderer {
    // drawFrame sets both fields ahead of each main loop, because beginFrame takes no arguments
    // and has to read them from here.
    eng::Size drawable;
    Letterbox box;

    void beginFrame() override
    {
        // The order counts: the bar colour goes over the whole drawable before the viewport
        // narrows to the game's area, and the base class begins its frame last, with that area
        // already set.
        setViewportPixels(static_cast<int>(drawable.width), static_cast<int>(drawable.height));
        clear({BarRed, BarGreen, BarBlue, 1.0f});
        setDesignSize(eng::Director::getInstance()->getVisibleSize());
        // The box counts y from the top and the GL viewport from the bottom, hence viewportBottom.
        setViewportPixels(box.x, viewportBottom(box, drawable), box.width, box.height);
        GLRenderer::beginFrame();
    }
};

std::unique_ptr<Host> Host::create(const WindowConfig& config, eng::Application& app, std::string& error)
{
    auto window = Window::open(config, error);
    if (!window) {
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. It gives the director its frame
    // size and renderer, which must be in place before the game launches; if the game refuses,
    // returning null destroys the host and its destructor takes them back.
    std::unique_ptr<Host> host(new Host(app, std::move(window)));
    if (!app.applicationDidFinishLaunching()) {
        error = "the game did not start";
        return nullptr;
    }
    return host;
}

// The pacer reads _window, which works because the header declares _window before _pacer and
// members are initialised in that order. The parameter has been moved from by then, so the body
// must use _window too.
Host::Host(eng::Application& app, std::unique_ptr<Window> window)
    : _app(app)
    , _window(std::move(window))
    , _graphics(std::make_unique<Graphics>())
    , _pacer(_window->vsyncAccepted(), FramePacer::Clock::now())
    , _lastFrame(FramePacer::Clock::now())
    , _frameLog(FrameLog::fromEnvironment())
{
    // The keyboard and the pads reach the game through this host alone.
    eng::Controller::setBuiltInDiscoveryEnabled(false);
    _drawableSize = _window->drawableSize();
    // The game sizes render textures from the frame, so it is chosen once, here.
    _frameSize = chooseFrameSize(
        _drawableSize, chooseFrameAspect(_drawableSize, FrameAspect, TallestFrameAspect), DesignSize);
    // The frame can be larger than the window, since it is grown to cover the design size; the box
    // is that frame scaled to fit and centred.
    _letterbox = fitLetterbox(_drawableSize, _frameSize);
    auto* director = eng::Director::getInstance();
    director->setFrameSize(_frameSize);
    director->setRenderer(_graphics.get());
    _graphics->setKeepsPicture(_window->keepsPicture());
    // SDL starts with text input on; typed text is wanted only while an edit box edits.
    SDL_StopTextInput();
    eng::TextInput::setInputMethod(&_textInput);
}

void Host::WindowTextInput::startTextInput()
{
    SDL_StartTextInput();
}

void Host::WindowTextInput::stopTextInput()
{
    SDL_StopTextInput();
}

// Members are destroyed only after this body, so the director ends while its renderer and window
// still exist. Both pointers handed out by the constructor are cleared here, or they would dangle.
// The graphics, declared later, then go before the window.
Host::~Host()
{
    auto* director = eng::Director::getInstance();
    eng::TextInput::setInputMethod(nullptr);
    director->end();
    director->setRenderer(nullptr);
}

// A quit counts as success; failures to start are reported by create instead.
int Host::run()
{
    while (step()) { }
    return 0;
}

bool Host::step()
{
    SDL_Event event;
    // In the background this wait replaces the frame's sleep, so the loop does not spin. It takes
    // at most one event, and the loop below empties the rest of the queue.
    if (_background && !_quitting && SDL_WaitEventTimeout(&event, BackgroundWaitMs) != 0) {
        handleEvent(event);
    }
    // Checked before each poll, so events behind a quit stay unhandled, and no frame is drawn
    // after the background hook has run.
    while (!_quitting && SDL_PollEvent(&event) != 0) {
        handleEvent(event);
    }
    if (_quitting) {
        return false;
    }
    // Read after the events: a window restored in this step draws at once, and one minimised in
    // this step does not draw.
    if (!_background) {
        drawFrame();
    }
    return true;
}

// The size and the controller events are brought up to date first, so that this frame already uses
// them.
void Host::drawFrame()
{
    relayout();
    queueControllerEvents();
    auto start = FramePacer::Clock::now();
    if (_frameLog) {
        _frameLog->frameBegins(start);
    }
    _graphics->drawable = _drawableSize;
    _graphics->box = _letterbox;
    auto* director = eng::Director::getInstance();
    // Time runs from start to start and so includes the last frame's sleep: 4 ms of work in a 16.7
    // ms frame reports about 0.0167 s.
    director->mainLoop(static_cast<float>(measuredSeconds(_lastFrame, start)));
    _lastFrame = start;
    // A paused game whose picture did not change leaves the last one on screen.
    const bool drawn = director->drewLastFrame();
    if (drawn) {
        _window->swap();
        ++_framesShown;
    }
    // Taken after the swap, so a wait for the display's refresh is part of the measured interval.
    // A frame without a swap says nothing about the display and goes to frameSkipped instead.
    auto end = FramePacer::Clock::now();
    auto wake = drawn ? _pacer.frameDone(end) : _pacer.frameSkipped(end);
    if (_frameLog) {
        _frameLog->frameDone(end, _pacer.mode(), drawn);
    }
    std::this_thread::sleep_until(wake);
}

// Compares sizes each frame rather than relying on a resize event. Only the box changes, as the
// frame keeps its first size; the box is refitted before the game hears of the new size.
void Host::relayout()
{
    eng::Size drawable = _window->drawableSize();
    if (drawable == _drawableSize) {
        return;
    }
    _drawableSize = drawable;
    _letterbox = fitLetterbox(_drawableSize, _frameSize);
    eng::Director::getInstance()->setNeedsRedraw();
    _app.applicationScreenSizeChanged(static_cast<int>(drawable.width), static_cast<int>(drawable.height));
}

void Host::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        quit();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event);
        break;
    case SDL_TEXTINPUT:
        eng::TextInput::commitText(event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        handleMouse(event);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        handleController(event);
        break;
    default:
        break;
    }
}

void Host::handleWindowEvent(const SDL_Event& event)
{
    // Uncovered, resized, shown again or told of the focus: the window's pixels or the game's state
    // may have changed without the game's input.
    eng::Director::getInstance()->setNeedsRedraw();
    _graphics->redrawWhole();
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        quit();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A key or button let go over another window could otherwise stay held in the game, so
        // both are ended here.
        _controllers.releaseKeyboard();
        if (auto touch = _mouse.cancel()) {
            queueTouch(*touch);
        }
        // The flag keeps a second loss in a row from being told twice. When the window is already
        // in the background, the game has had that hook instead.
        if (!_toldFocusLost && !_background) {
            _toldFocusLost = true;
            _app.applicationFocusChanged(false);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Only a loss that the game heard of is undone: one lost in the background was not.
        if (_toldFocusLost && !_background) {
            _toldFocusLost = false;
            _app.applicationFocusChanged(true);
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Shown and maximised also arrive for a window that was not hidden; enterForeground then
        // returns at once.
        enterForeground();
        break;
    default:
        break;
    }
}

void Host::handleKey(const SDL_Event& event)
{
    SDL_Keycode key = event.key.keysym.sym;
    bool down = event.type == SDL_KEYDOWN;
    // F11 is taken before the edit box and the controllers see it, so it works while typing and
    // reaches neither. Repeats are skipped, or holding it would flip the window back and forth.
    if (key == SDLK_F11) {
        if (down && event.key.repeat == 0) {
            _window->setFullscreen(!_window->isFullscreen());
        }
        return;
    }
    // Only presses can be taken by the edit box. Releases pass on to the hub, so a key held when
    // editing began is still let go there.
    if (down && editText(event)) {
        return;
    }
    if (down) {
        _controllers.keyDown(key, event.key.repeat != 0);
    } else {
        _controllers.keyUp(key);
    }
}

bool Host::editText(const SDL_Event& event)
{
    eng::TextInputClient* client = eng::TextInput::getClient();
    if (client == nullptr) {
        return false;
    }
    switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE:
        eng::TextInput::deleteBackward();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // A held Return counts once, while a held Backspace goes on deleting.
        if (event.key.repeat == 0) {
            eng::TextInput::pressReturn();
        }
        break;
    case SDLK_ESCAPE:
        // Closed from outside, as a phone's back key closes its keyboard.
        eng::TextInput::detach(client);
        // Uses the pointer fetched at the top, since after the detach it may no longer be the
        // current client.
        client->textInputDetached();
        break;
    default:
        // Letters arrive as text; none of them steers while typing.
        break;
    }
    return true;
}

// Only the press is tested against the box, so a drag that began in the game can cross the bars
// and still end. Other buttons leave `touch` empty and queue nothing.
void Host::handleMouse(const SDL_Event& event)
{
    std::optional<TouchEvent> touch;
    if (event.type == SDL_MOUSEMOTION) {
        touch = _mouse.move({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
    } else if (event.button.button == SDL_BUTTON_LEFT) {
        eng::Vec2 at {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        // This pixel serves the box test alone; _mouse is given window points, which queueTouch
        // converts.
        eng::Vec2 pixel = windowToDrawable(at, _window->windowSize(), _window->drawableSize());
        if (event.type == SDL_MOUSEBUTTONUP) {
            touch = _mouse.release(at);
        } else if (contains(_letterbox, pixel)) {
            // A press on the bars is outside the game's screen.
            touch = _mouse.press(at);
        }
    }
    if (touch) {
        queueTouch(*touch);
    }
}

void Host::handleController(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For this event `which` is a device index; in the other controller events it is an
        // instance id. The hub is therefore given the id read from the opened pad.
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            _controllers.padAdded(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        _controllers.padRemoved(event.cdevice.which);
        // Balances the open above. The lookup gives null for a pad that was never opened, and then
        // there is nothing to close.
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
            SDL_GameControllerClose(pad);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        _controllers.padButton(event.cbutton.which,
            static_cast<SDL_GameControllerButton>(event.cbutton.button),
            event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        _controllers.padAxis(
            event.caxis.which, static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value);
        break;
    default:
        break;
    }
}

// Goes from window points to drawable pixels to frame pixels. With a 960x540 window, a 1920x1080
// drawable, a 608x1080 box at x 656 and a 640x1137 frame, the point (480, 270) becomes pixel (960,
// 540) and then (320, 568.5).
void Host::queueTouch(const TouchEvent& touch)
{
    eng::Vec2 pixel = windowToDrawable(touch.position, _window->windowSize(), _window->drawableSize());
    eng::Vec2 framePixel = drawableToFrame(_letterbox, _frameSize, pixel);
    eng::Director::getInstance()->getEventDispatcher()->queueTouches(phaseOf(touch.phase), {{0, framePixel}});
}

// Empties the hub in the order its events came, so a press and release within one frame both reach
// the game. Buttons have no travel here and report 1 or 0 as their value.
void Host::queueControllerEvents()
{
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    for (const ControllerEvent& event : _controllers.takeEvents()) {
        int code = static_cast<int>(event.code);
        switch (event.kind) {
        case Kind::Connected:
            dispatcher->queueControllerConnected(MergedControllerHandle);
            break;
        case Kind::Disconnected:
            dispatcher->queueControllerDisconnected(MergedControllerHandle);
            break;
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            dispatcher->queueControllerButton(MergedControllerHandle, code, event.kind == Kind::ButtonDown,
                event.kind == Kind::ButtonDown ? 1.0f : 0.0f);
            break;
        case Kind::Axis:
            dispatcher->queueControllerAxis(MergedControllerHandle, code, event.value);
            break;
        }
    }
}

// Minimised and hidden can both arrive for one change, and quit calls this too; the flag lets the
// hook run once for each stay in the background.
void Host::enterBackground()
{
    if (_background) {
        return;
    }
    _background = true;
    _controllers.releaseKeyboard();
    // Done here because no drawFrame follows to pass the releases on, and they should be queued
    // before the game is told.
    queueControllerEvents();
    if (auto touch = _mouse.cancel()) {
        queueTouch(*touch);
    }
    _app.applicationDidEnterBackground();
}

void Host::enterForeground()
{
    if (!_background) {
        return;
    }
    _background = false;
    _app.applicationWillEnterForeground();
    // Without these resets the whole time spent hidden would count as one long frame and as a
    // missed deadline.
    auto now = FramePacer::Clock::now();
    eng::Director::getInstance()->resetDeltaTime();
    _pacer.restart(now);
    _lastFrame = now;
}

// A quit from a minimised window does not run the hook again, as enterBackground returns early.
// Nothing clears the flag, so later steps return false.
void Host::quit()
{
    if (_quitting) {
        return;
    }
    // Closing, SIGINT and SIGTERM all pass through the background hook: it writes the saves.
    enterBackground();
    _quitting = true;
}

} // namespace kz2::desktop
