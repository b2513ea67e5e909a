#pragma once

#include "../XvfbDisplay.h"

#include <string>

namespace kz2::playtest {

// Whether most pixels of the box around (x, y) are strongly coloured: the game's buttons are, its
// paper, greys, dimmed backgrounds and the icons on its buttons are not.
bool colourfulNear(const testing::ScreenShot& shot, int x, int y, int radius);

// Asks the display's top-level window to close, as a window manager's close button does; false when
// there is no window to ask.
bool closeTopWindow(const std::string& displayName);

} // namespace kz2::playtest
