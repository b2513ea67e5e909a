#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace CLI {
class App;
class ParseError;
} // namespace CLI

namespace kz2::desktop {

// How reading a command line ends. `run` false means the program stops with `exitCode` after
// printing `text` (help and version go to standard output, a mistake to standard error as one line).
struct CommandLineEnd {
    bool run = true;
    int exitCode = 0;
    std::string text;
};

using DescribeMistake = std::string (*)(const CLI::ParseError& error);

// Parses the arguments after the program's name into `app`'s options. Help and the version flag
// stop with their text (`versionText` for the version); a mistake stops with `usageExitCode` and
// the program's name before what `describe` makes of it.
CommandLineEnd parseCommandLine(CLI::App& app, std::span<const char* const> arguments,
    std::string_view versionText, int usageExitCode, DescribeMistake describe);

// What the command line asks for, with every path made full from the working folder. Unset paths
// fall back to the settings file or the defaults of the user's directories.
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
