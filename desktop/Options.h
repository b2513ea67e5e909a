#pragma once

#include "CommandLine.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace kz2::desktop {

// What the command line asks for. Unset paths fall back to the settings file or the defaults
// of the user's directories.
struct Options {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<std::filesystem::path> settingsFile;
    bool fullscreen = false;
};

struct OptionsResult : CommandLineEnd {
    Options options;
};

inline constexpr int UsageExitCode = 2;

OptionsResult parseOptions(std::span<const char* const> arguments);

} // namespace kz2::desktop
