// The player's settings file of the desktop program.
#include "FuzzSupport.h"

#include "Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kz2::fuzz::quietReports();
    const auto result = kz2::desktop::parseSettings(kz2::fuzz::asText(data, size), "settings");
    // A file is either accepted, with its values in range and both window sides or neither, or
    // refused with an error on one line.
    if (result.ok()) {
        const float volume = result.settings.volume;
        // A volume that is not a number fails both comparisons, so it stops the run too.
        kz2::fuzz::require(volume >= 0.0f && volume <= 1.0f, "the volume is in its range");
        kz2::fuzz::require(
            result.settings.windowWidth.has_value() == result.settings.windowHeight.has_value(),
            "a window size has both sides");
    } else {
        kz2::fuzz::require(result.error.find('\n') == std::string::npos, "the error is one line");
    }
    return 0;
}
