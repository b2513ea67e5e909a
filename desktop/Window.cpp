/*
 * Opens the game's SDL window with a GLES 2 context and answers for its size and state afterwards.
 * `Window::open` walks the routes to a GL library and, within each, the attribute choices, until
 * one pair gives both a window and a context. Only then does it set vsync, ask for a kept back
 * buffer, and apply full screen and visibility. The `Window` owns both SDL handles and its
 * destructor frees them. Sizes come from the display server where it can be asked, else from SDL.
 */
#include "Window.h"

#include "NativeWindowSize.h"

#include <EGL/egl.h>
#include <SDL.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace kz2::desktop {
namespace {

constexpr float DisplayFill = 0.9f; // fraction of the usable display that a new window takes
constexpr eng::Size WindowAspect {9, 16};
constexpr eng::Size FallbackWindow {450, 800}; // screen points, when the display is unknown
// Screen points: the game's smallest texts, 17 and 18 points of its 640-point width (a copter's
// letter, a carousel level's caption), still have capitals of 8 pixels here, the display font's
// capitals being 0.78 of its size; smaller windows make them unreadable.
constexpr int MinWindowWidth = 396;
// 396 * 16 / 9 is 704, so a window at both minimums still has the shape of `WindowAspect`.
constexpr int MinWindowHeight = 704;
constexpr int MultisampleCount = 4;

// SDL keeps these values globally and reads them when a window and its context are created, so
// they must be set before each attempt; the reset drops what the attempt before left behind.
void setAttributes(const eng::GLContextAttrs& attrs)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisampling ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisampling ? MultisampleCount : 0);
}

// What the game asks for first, then the least that it can draw with (the stencil clips).
std::vector<eng::GLContextAttrs> attributeChoices(const eng::GLContextAttrs& wanted)
{
    eng::GLContextAttrs least {.redBits = 5,
        .greenBits = 6,
        .blueBits = 5,
        .alphaBits = 0,
        .depthBits = 0,
        .stencilBits = 8,
        .multisampling = false};
    return {wanted, least};
}

// One way to reach a GL library. `name` serves for reporting; `forceEgl` makes `open` set the SDL
// hint first.
struct Route {
    std::string name;
    bool forceEgl = false;
};

// Only X11 has two routes: GLX first, then EGL. If the hint already asks for EGL, a GLX entry
// would really run EGL under the wrong name, so it is left out.
std::vector<Route> routes()
{
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "x11") {
        return {{std::string {driver}}};
    }
    if (SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
        return {{"EGL", true}};
    }
    return {{"GLX"}, {"EGL", true}};
}

// Asks EGL to keep the back buffer over swaps; true when the current surface now does. A GLX
// context, or a configuration that cannot keep it, leaves every frame drawn whole.
bool askToKeepPicture()
{
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) {
        return false;
    }
    // The result is not looked at, because the query below tells what the surface really does.
    // `behaviour` starts as destroyed, so a failed query cannot read as kept.
    eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    EGLint behaviour = EGL_BUFFER_DESTROYED;
    return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE
        && behaviour == EGL_BUFFER_PRESERVED;
}

eng::Size initialSize(const WindowConfig& config)
{
    // A configured size counts only when both sides are given, and each is raised to its minimum
    // by itself: 300x900 opens as 396x900.
    if (config.width && config.height) {
        return {static_cast<float>(std::max(*config.width, MinWindowWidth)),
            static_cast<float>(std::max(*config.height, MinWindowHeight))};
    }
    SDL_Rect usable {};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return FallbackWindow;
    }
    return fitWindowToDisplay({static_cast<float>(usable.w), static_cast<float>(usable.h)});
}

} // namespace

// Takes the height first and falls back to the width when that is the tighter side. A usable area
// of 1920x1053 gives a height of 947 and a width of 532. One of 605x1201 would need a width of
// 607, over its limit of 544.5, so it becomes 544x967. The minimums come last and may exceed the
// 0.9 share: 1366x728 gives 368x655, raised to 396x704.
eng::Size fitWindowToDisplay(eng::Size usable)
{
    if (usable.empty()) {
        return FallbackWindow;
    }
    float height = std::floor(usable.height * DisplayFill);
    float width = std::floor(height * WindowAspect.width / WindowAspect.height);
    if (width > usable.width * DisplayFill) {
        width = std::floor(usable.width * DisplayFill);
        height = std::floor(width * WindowAspect.height / WindowAspect.width);
    }
    return {std::max(width, static_cast<float>(MinWindowWidth)),
        std::max(height, static_cast<float>(MinWindowHeight))};
}

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error)
{
    std::unique_ptr<Window> window(new Window());
    eng::Size size = initialSize(config);
    // Hidden at first, so that failed attempts do not flash on the screen and the window appears
    // only once it is ready.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    std::string lastError = "no video driver";
    std::vector<std::string> tried;
    for (const Route& route : routes()) {
        if (route.forceEgl) {
            // Read when the GL library loads, which is at the next window's creation.
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        }
        tried.push_back(route.name);
        // Both attribute choices are tried on one route before the next, so a plainer picture is
        // preferred to changing the GL library.
        for (const auto& attrs : attributeChoices(config.attrs)) {
            setAttributes(attrs);
            window->_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                SDL_WINDOWPOS_CENTERED, static_cast<int>(size.width), static_cast<int>(size.height), flags);
            if (window->_window == nullptr) {
                lastError = SDL_GetError();
                continue;
            }
            window->_context = SDL_GL_CreateContext(window->_window);
            if (window->_context != nullptr) {
                window->_route = route.name;
                break;
            }
            lastError = SDL_GetError();
            // The window's pixel format is fixed when it is created, so the next attributes need a
            // new window. The null keeps the destructor from destroying it twice if no later
            // attempt succeeds.
            SDL_DestroyWindow(window->_window);
            window->_window = nullptr;
        }
        // The `break` above leaves only the attribute loop; this one ends the search over routes.
        if (window->_context != nullptr) {
            break;
        }
    }
    if (window->_context == nullptr) {
        // Names every route tried but only the last failure, as in "no GLES 2 context (tried GLX,
        // EGL): ...".
        error = fmt::format("no GLES 2 context (tried {}): {}", fmt::join(tried, ", "), lastError);
        return nullptr;
    }
    // The swap interval and the EGL query both act on the current context, so this must come
    // before them.
    SDL_GL_MakeCurrent(window->_window, window->_context);
    window->_vsync = SDL_GL_SetSwapInterval(1) == 0;
    window->_keepsPicture = askToKeepPicture();
    SDL_SetWindowMinimumSize(window->_window, MinWindowWidth, MinWindowHeight);
    if (config.fullscreen) {
        window->setFullscreen(true);
    }
    if (!config.hidden) {
        SDL_ShowWindow(window->_window);
    }
    return window;
}

Window::~Window()
{
    // The context goes before the window it was made for. Either may be null when `open` gave up.
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
}

std::uint32_t Window::id() const
{
    return SDL_GetWindowID(_window);
}

// X11 counts window points in pixels, so the server's size serves as both.
eng::Size Window::windowSize() const
{
    if (auto native = nativeWindowSize(_window)) {
        return *native;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// Pixels to draw into, which on a high-density display can outnumber the window's points.
eng::Size Window::drawableSize() const
{
    if (auto native = nativeWindowSize(_window)) {
        return *native;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

bool Window::isFullscreen() const
{
    // The desktop flag includes the bit of plain full screen, so this is true for either kind.
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setFullscreen(bool fullscreen)
{
    SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::isMinimized() const
{
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::swap()
{
    SDL_GL_SwapWindow(_window);
}

} // namespace kz2::desktop
