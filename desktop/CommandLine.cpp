/*
 * Runs a CLI11 parse and turns its help, version and error exceptions into a returned result with
 * an exit code and text; nothing is printed here.
 */
#include "CommandLine.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

#include <fmt/format.h>

#include <vector>

namespace kz2::desktop {

CommandLineEnd parseCommandLine(CLI::App& app, std::span<const char* const> arguments,
    std::string_view versionText, int usageExitCode, DescribeMistake describe)
{
    // A parse of a vector takes the arguments last first.
    std::vector<std::string> reversed;
    // Stops above index 0, the program's name, so an empty span adds nothing.
    for (std::size_t i = arguments.size(); i > 1; --i) {
        reversed.emplace_back(arguments[i - 1] != nullptr ? arguments[i - 1] : "");
    }
    // Help and version requests derive from ParseError, so they must be caught before it.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {false, 0, app.help()};
    } catch (const CLI::CallForVersion&) {
        return {false, 0, fmt::format("{} {}\n", app.get_name(), versionText)};
    } catch (const CLI::ParseError& error) {
        return {false, usageExitCode, fmt::format("{}: {}\n", app.get_name(), describe(error))};
    }
    return {};
}

} // namespace kz2::desktop
