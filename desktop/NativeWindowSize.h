#pragma once

#include "Math/Geometry.h"

#include <optional>

struct SDL_Window;

namespace kz2::desktop {

// The window's size in pixels as its display server has it, where SDL can be asked the server's own
// window (X11); nullopt elsewhere. SDL reports the size that it last asked for: full screen on an X
// server without a window manager is asked of nobody, so the window keeps its size while SDL
// reports the screen's.
std::optional<eng::Size> nativeWindowSize(SDL_Window* window);

} // namespace kz2::desktop
