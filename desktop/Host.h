#pragma once

#include "ControllerHub.h"
#include "FrameLog.h"
#include "FramePacer.h"
#include "Letterbox.h"
#include "MouseTouch.h"
#include "Window.h"

#include "Widgets/TextInput.h"

#include <cstdint>
#include <memory>
#include <string>

union SDL_Event;

namespace eng {
class Application;
} // namespace eng

namespace kz2::desktop {

// The window, the frame loop and the input mapping around the game's application object.
// `run` loops until the player quits; tests call `step` and `handleEvent` themselves.
class Host {
public:
    // The shapes between which the game's screens are laid out; other windows get bars.
    static constexpr eng::Size FrameAspect {9, 16};
    static constexpr eng::Size TallestFrameAspect {9, 19.5f};

    // Null with a one-line `error` when there is no window or GL context, or the game refuses to start.
    static std::unique_ptr<Host> create(
        const WindowConfig& window, eng::Application& app, std::string& error);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    int run();
    // Handles the waiting events, then steps one frame unless in the background (where it sleeps
    // until something happens). False once the player has quit.
    bool step();
    void handleEvent(const SDL_Event& event);

    bool isInBackground() const { return _background; }
    bool isQuitting() const { return _quitting; }
    // Frames drawn and swapped onto the window since it opened.
    std::uint64_t framesShown() const { return _framesShown; }
    eng::Size frameSize() const { return _frameSize; }
    const Letterbox& letterbox() const { return _letterbox; }
    Window& window() { return *_window; }

private:
    Host(eng::Application& app, std::unique_ptr<Window> window);

    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    // True when an edit box has the keyboard and took the key.
    bool editText(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void handleController(const SDL_Event& event);
    void enterBackground();
    void enterForeground();
    void quit();
    void relayout();
    void queueTouch(const TouchEvent& touch);
    void queueControllerEvents();
    void drawFrame();

    // Edit boxes type through the window's text input, which is on only while one edits.
    class WindowTextInput : public eng::InputMethod {
    public:
        void startTextInput() override;
        void stopTextInput() override;
    };

    eng::Application& _app;
    WindowTextInput _textInput;
    std::unique_ptr<Window> _window;
    struct Graphics;
    std::unique_ptr<Graphics> _graphics;
    ControllerHub _controllers;
    MouseTouch _mouse;
    FramePacer _pacer;
    FramePacer::Clock::time_point _lastFrame;
    std::unique_ptr<FrameLog> _frameLog;
    eng::Size _frameSize;
    eng::Size _drawableSize;
    Letterbox _letterbox;
    std::uint64_t _framesShown = 0;
    bool _background = false;
    bool _toldFocusLost = false;
    bool _quitting = false;
};

} // namespace kz2::desktop
