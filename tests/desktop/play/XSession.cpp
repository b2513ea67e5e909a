/*
 * Judges the colours of a finished screenshot and asks a window on an X display to close. The two
 * public functions share no state: colourfulNear works on the pixels it is given, while
 * closeTopWindow opens its own connection, looks for a window through mappedTopWindow, sends one
 * event and closes the connection again. A true result means that the request was sent, not that
 * the window has gone.
 */
#include "XSession.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace kz2::playtest {
namespace {

constexpr int ColourfulSpread = 90; // of 255 between a pixel's strongest and weakest channel

bool colourful(testing::Rgb pixel)
{
    // Greys have a spread of 0; (200, 120, 100) has 100 and counts, (200, 150, 120) has 80 and
    // does not.
    return std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b}) >= ColourfulSpread;
}

Window mappedTopWindow(Display* display)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes(display, children[i], &attributes) != 0
                && attributes.map_state == IsViewable && attributes.c_class == InputOutput) {
                found = children[i];
            }
        }
        XFree(children);
    }
    return found;
}

} // namespace

bool colourfulNear(const testing::ScreenShot& shot, int x, int y, int radius)
{
    int strong = 0;
    int all = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            // Pixels outside the shot count here too, so a box over the edge needs as many strong
            // ones as a box inside: 5 of 9 at radius 1.
            ++all;
            if (px >= 0 && py >= 0 && px < shot.width && py < shot.height) {
                strong += colourful(shot.at(px, py)) ? 1 : 0;
            }
        }
    }
    return 2 * strong > all;
}

bool closeTopWindow(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        return false;
    }
    const Window window = mappedTopWindow(display);
    bool sent = false;
    if (window != 0) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
        XFlush(display);
    }
    XCloseDisplay(display);
    return sent;
}

} // namespace kz2::playtest
