#include "Base/Application.h"

#include "Base/Report.h"

#include <SDL.h>

#include <string>

namespace eng {

bool Application::openURL(std::string_view url)
{
    // The address comes from settings; anything but a web page (a file, a program) is refused.
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    if (!web) {
        reportf("refused to open \"{}\": not a web address", url);
        return false;
    }
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

} // namespace eng
