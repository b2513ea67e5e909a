#pragma once

#include <string_view>

namespace eng {

// The drawing surface that the host asks for when it makes the context.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    bool multisampling = false;
};

// The game's side of the host: one object for the life of the process. The host makes the window
// and the director's frame, then calls these; it stops stepping frames while in the background.
class Application {
public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // The object made last, or null before one is made.
    static Application* getInstance();

    // False stops the host.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationScreenSizeChanged(int /*widthPixels*/, int /*heightPixels*/) { }
    // The window lost or regained the keyboard focus while in the foreground: a run pauses, as a
    // phone's does when something covers it.
    virtual void applicationFocusChanged(bool /*focused*/) { }

    // Opens a web page in the system browser; only http and https addresses are opened. False when
    // the address was refused or no browser answered.
    static bool openURL(std::string_view url);

protected:
    Application();
};

} // namespace eng
