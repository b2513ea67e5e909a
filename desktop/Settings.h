#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kz2::desktop {

// The player's settings file: one `key = value` a line; a `#` at the start of a line or after a blank
// starts a comment. Keys:
//   window = 540x960        initial window size in screen points
//   fullscreen = true|false
//   volume = 0.8            0 (silent) to 1
//   server = https://...    score and configuration server; empty for none (then no request is made)
//   signing = TEXT          mixed into each score's signature; never logged
//   config-key = TEXT       deciphers the remote advertising configuration; never logged
//   terms = URL             the terms-of-use page; default: the local page that ships with the game
//   privacy = URL           the privacy page; default: the same local page
//   notice = TEXT           the maker's notice line on the boot screen
struct Settings {
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
    bool fullscreen = false;
    float volume = 1.0f;
    std::string serverUrl;
    std::string signingText;
    std::string configurationKey;
    std::string termsPageUrl;
    std::string privacyPageUrl;
    std::optional<std::string> noticeLine;
};

// `error` is one line naming the file and line when the text is malformed.
struct SettingsResult {
    Settings settings;
    std::string error;
    bool ok() const { return error.empty(); }
};

inline constexpr int SettingsExitCode = 2;

SettingsResult parseSettings(std::string_view text, std::string_view fileName);
// A file that does not exist gives the defaults when `required` is false (the default location);
// a file named on the command line must exist.
SettingsResult loadSettings(const std::filesystem::path& file, bool required);

} // namespace kz2::desktop
