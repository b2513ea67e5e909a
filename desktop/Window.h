#pragma once

#include "Base/Application.h"
#include "Math/Geometry.h"

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace kz2::desktop {

struct WindowConfig {
    std::string title = "KZ2";
    std::optional<int> width; // screen points; unset fits a 9:16 window to the display
    std::optional<int> height;
    bool fullscreen = false;
    bool hidden = false; // tests draw without showing anything
    eng::GLContextAttrs attrs;
};

// The game's window and its GLES2 context. Some X servers refuse the GLX route for GLES (Xvfb
// fails with GLXBadFBConfig) while EGL works, so the routes are tried in turn.
class Window {
public:
    // Null with `error` set (one line) when no window or GL context could be made.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return _window; }
    std::uint32_t id() const;
    // Both as the window really is, which is not always what SDL reports (see NativeWindowSize.h).
    eng::Size windowSize() const; // screen points
    eng::Size drawableSize() const; // pixels
    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);
    bool isMinimized() const;
    bool vsyncAccepted() const { return _vsync; }
    // The back buffer keeps its pixels over a swap, so a frame may draw only what changed.
    bool keepsPicture() const { return _keepsPicture; }
    // Which route gave the context, for the log.
    const std::string& route() const { return _route; }
    void swap();

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    bool _keepsPicture = false;
    std::string _route;
};

// A 9:16 window that fits in the usable part of the display with a margin: screen points.
eng::Size fitWindowToDisplay(eng::Size usable);

} // namespace kz2::desktop
