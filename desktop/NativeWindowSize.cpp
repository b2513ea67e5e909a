#include "NativeWindowSize.h"

// Its own file: the X11 headers that SDL's window information brings define words such as `Window`
// and `None` that the rest of the host must not meet.
#include <SDL.h>
#include <SDL_syswm.h>

namespace kz2::desktop {

std::optional<eng::Size> nativeWindowSize(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE
        || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0
        || attributes.width <= 0 || attributes.height <= 0) {
        return std::nullopt;
    }
    return eng::Size {static_cast<float>(attributes.width), static_cast<float>(attributes.height)};
#else
    (void)window;
    return std::nullopt;
#endif
}

} // namespace kz2::desktop
