#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kz2::desktop {

// Reads one environment variable; tests pass their own.
using Environment = std::function<std::optional<std::string>(const char* name)>;
Environment processEnvironment();

// A path of the command line taken from the folder that the program was started in. Everything
// afterwards joins names to full paths only: the engine looks a relative name up among the content,
// so a relative save folder would read a player's saves as missing. Stays as given when the
// working folder cannot be told.
std::filesystem::path fromWorkingFolder(const std::filesystem::path& path);

// `$XDG_DATA_HOME/kz2`, else `$HOME/.local/share/kz2`. Empty when neither is usable.
std::filesystem::path defaultDataDir(const Environment& environment);
// `$XDG_CONFIG_HOME/kz2/settings`, else `$HOME/.config/kz2/settings`. Empty when neither is usable.
std::filesystem::path defaultSettingsFile(const Environment& environment);

} // namespace kz2::desktop
