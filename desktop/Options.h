#pragma once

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

// `run` false means the program stops with `exitCode` after printing `text` (help and version go
// to standard output, errors to standard error as one line).
struct OptionsResult {
    Options options;
    bool run = true;
    int exitCode = 0;
    std::string text;
};

inline constexpr int UsageExitCode = 2;

OptionsResult parseOptions(std::span<const char* const> arguments);

} // namespace kz2::desktop
