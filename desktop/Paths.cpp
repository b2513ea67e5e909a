/*
 * Works out where the game keeps its saves and settings. The defaults come from `baseDir`, which
 * tries the XDG variable, then the home folder, through the `Environment` passed in. An empty path
 * means that no base was usable, and it is handed on as it is, since joining a name to it would
 * make a relative path.
 */
#include "Paths.h"

#include <cstdlib>

namespace kz2::desktop {
namespace {

constexpr const char* AppFolder = "kz2";

// The base directory spec ignores relative values, so a stray `XDG_DATA_HOME=foo` cannot scatter
// saves into whatever folder the game was started from.
std::filesystem::path baseDir(const Environment& environment, const char* variable, const char* homeRelative)
{
    if (auto value = environment(variable); value && std::filesystem::path(*value).is_absolute()) {
        return *value;
    }
    if (auto home = environment("HOME"); home && std::filesystem::path(*home).is_absolute()) {
        return std::filesystem::path(*home) / homeRelative;
    }
    return {};
}

} // namespace

Environment processEnvironment()
{
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset, so the next choice is tried.
        if (value == nullptr || *value == '\0') {
            return std::nullopt;
        }
        return std::string {value};
    };
}

std::filesystem::path fromWorkingFolder(const std::filesystem::path& path)
{
    std::error_code error;
    // An empty path stays empty instead of becoming the working folder.
    std::filesystem::path absolute = path.empty() ? path : std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

std::filesystem::path defaultDataDir(const Environment& environment)
{
    auto base = baseDir(environment, "XDG_DATA_HOME", ".local/share");
    return base.empty() ? base : base / AppFolder;
}

std::filesystem::path defaultSettingsFile(const Environment& environment)
{
    auto base = baseDir(environment, "XDG_CONFIG_HOME", ".config");
    return base.empty() ? base : base / AppFolder / "settings";
}

} // namespace kz2::desktop
