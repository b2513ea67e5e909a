/*
 * Reads the settings text into a `Settings`, stopping at the first wrong line. `loadSettings`
 * checks the file and hands its bytes to `parseSettings`, which cuts them into lines, strips
 * comments and blanks, and splits each at its '='. `applyLine` then picks the function for the
 * key. Those functions return a reason or nothing, and write to the settings only once the value
 * has passed; `parseSettings` puts the file name and line number before the reason.
 */
#include "Settings.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace kz2::desktop {
namespace {

constexpr int MinWindowSide = 64; // screen points: below this nothing can be seen or clicked
constexpr int MaxWindowSide = 16384; // screen points: past any display and any GL limit
constexpr std::size_t MaxSettingsBytes = 64 * 1024; // a hand-written file is a few lines
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF"; // some editors start a UTF-8 file with it
constexpr unsigned MaxPort = 65535;

std::string_view trim(std::string_view text)
{
    // The '\r' lets files with Windows line ends read the same, as lines are cut at '\n' alone.
    constexpr std::string_view Blanks = " \t\r";
    auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The number must take up the whole text: "540px", "" and "+5" give nothing, and so does a value
// too large for the type. The parse does not depend on the locale, so the decimal sign is a point
// everywhere.
template<class Number> std::optional<Number> parseNumber(std::string_view text)
{
    Number value {};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Returns the reason the value is wrong, or nothing.
std::optional<std::string> applyWindow(Settings& settings, std::string_view value)
{
    auto cross = value.find('x');
    if (cross == std::string_view::npos) {
        return "window must be WIDTHxHEIGHT";
    }
    // Each side is trimmed by itself, so "540 x 960" reads as 540 and 960. A second 'x' lands in
    // the height and fails there.
    auto width = parseNumber<int>(trim(value.substr(0, cross)));
    auto height = parseNumber<int>(trim(value.substr(cross + 1)));
    if (!width || !height) {
        return "window must be WIDTHxHEIGHT";
    }
    if (*width < MinWindowSide || *height < MinWindowSide || *width > MaxWindowSide
        || *height > MaxWindowSide) {
        return fmt::format("window sides must be {} to {}", MinWindowSide, MaxWindowSide);
    }
    settings.windowWidth = *width;
    settings.windowHeight = *height;
    return std::nullopt;
}

std::optional<std::string> applyFullscreen(Settings& settings, std::string_view value)
{
    if (value == "true") {
        settings.fullscreen = true;
    } else if (value == "false") {
        settings.fullscreen = false;
    } else {
        return "fullscreen must be true or false";
    }
    return std::nullopt;
}

std::optional<std::string> applyVolume(Settings& settings, std::string_view value)
{
    auto volume = parseNumber<float>(value);
    // Written as a negated range because "nan" parses as a number and every comparison with it is
    // false; `volume < 0 || volume > 1` would let it through.
    if (!volume || !(*volume >= 0.0f && *volume <= 1.0f)) {
        return "volume must be a number from 0 to 1";
    }
    settings.volume = *volume;
    return std::nullopt;
}

// What is wrong with the host and port of a web address, or nothing: `[user@]host[:port]` between
// the scheme and the path. A missing host or a port that no server can listen on would otherwise
// only show as a game that never reaches its server.
std::optional<std::string> authorityFault(std::string_view address)
{
    constexpr auto npos = std::string_view::npos;
    std::string_view authority = address.substr(address.find("://") + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != npos) {
        authority.remove_prefix(at + 1);
    }
    // A bracketed address holds colons of its own; one left open has no host.
    std::size_t hostEnd = authority.find(':');
    if (authority.starts_with('[')) {
        // For "[::1]:8080" the bracket closes at index 4, so the host is the first 5 characters
        // and ":8080" is left for the port. Without this the host would end at the first colon
        // inside the brackets.
        const std::size_t close = authority.find(']');
        hostEnd = close == npos ? 0 : close + 1;
    }
    const std::string_view host = authority.substr(0, hostEnd);
    if (host.empty() || host == "[]") {
        return "server must be an http:// or https:// address with a host";
    }
    // After the host: nothing, a bare ':' (the scheme's own port) or ':' and a port.
    const std::string_view port
        = hostEnd >= authority.size() ? std::string_view {} : authority.substr(hostEnd);
    if (port.empty() || port == ":") {
        return std::nullopt;
    }
    // Text straight after a closing bracket, as in "[::1]8080", has no ':' and is refused as a bad
    // port. Being unsigned, the parse refuses "-1" as well.
    const auto number = port.front() == ':' ? parseNumber<unsigned>(port.substr(1)) : std::nullopt;
    if (!number || *number == 0 || *number > MaxPort) {
        return fmt::format("server port must be a number from 1 to {}", MaxPort);
    }
    return std::nullopt;
}

std::optional<std::string> applyServer(Settings& settings, std::string_view value)
{
    bool web = value.starts_with("http://") || value.starts_with("https://");
    if (!value.empty() && (!web || value.find_first_of(" \t") != std::string_view::npos)) {
        return "server must be an http:// or https:// address";
    }
    // An empty value has no host to check and is a valid way to ask for no server.
    if (!value.empty()) {
        if (auto fault = authorityFault(value)) {
            return fault;
        }
    }
    settings.serverUrl = value;
    return std::nullopt;
}

std::optional<std::string> applyPage(std::string& page, std::string_view key, std::string_view value)
{
    bool web = value.starts_with("http://") || value.starts_with("https://") || value.starts_with("file://");
    if (!value.empty() && (!web || value.find_first_of(" \t") != std::string_view::npos)) {
        return fmt::format("{} must be an http://, https:// or file:// address", key);
    }
    page = value;
    return std::nullopt;
}

std::optional<std::string> applyLine(Settings& settings, std::string_view key, std::string_view value)
{
    if (key == "window") {
        return applyWindow(settings, value);
    }
    if (key == "fullscreen") {
        return applyFullscreen(settings, value);
    }
    if (key == "volume") {
        return applyVolume(settings, value);
    }
    if (key == "server") {
        return applyServer(settings, value);
    }
    if (key == "signing") {
        settings.signingText = value;
        return std::nullopt;
    }
    if (key == "config-key") {
        settings.configurationKey = value;
        return std::nullopt;
    }
    if (key == "terms") {
        return applyPage(settings.termsPageUrl, key, value);
    }
    if (key == "privacy") {
        return applyPage(settings.privacyPageUrl, key, value);
    }
    if (key == "notice") {
        // Sets the optional even for an empty value, so "notice =" stays distinct from a file
        // without the key.
        settings.noticeLine = std::string(value);
        return std::nullopt;
    }
    return fmt::format("unknown key '{}'", key);
}

// A comment starts at a '#' that begins the line or follows a blank, so that values such as page
// addresses with a '#' fragment or signing texts keep theirs.
std::string_view withoutComment(std::string_view line)
{
    for (std::size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1)) {
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') {
            return line.substr(0, at);
        }
    }
    return line;
}

} // namespace

SettingsResult parseSettings(std::string_view text, std::string_view fileName)
{
    SettingsResult result;
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    // Holds each key met so far, so that a repeated key is an error instead of the later line
    // quietly winning.
    std::set<std::string, std::less<>> seen;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNumber;
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' leaves nothing to read and so ends the loop.
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        line = trim(withoutComment(line));
        if (line.empty()) {
            continue;
        }
        // Returns a copy of `result`, which still holds what earlier lines set; callers must look
        // at `ok()` before using the settings.
        auto fail = [&](std::string_view why) {
            result.error = fmt::format("{}:{}: {}", fileName, lineNumber, why);
            return result;
        };
        // Splits at the first '=' only, so a value may contain more of them, as the query of an
        // address does.
        auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            return fail("expected 'key = value'");
        }
        auto key = trim(line.substr(0, equals));
        if (!seen.emplace(key).second) {
            return fail(fmt::format("'{}' is set twice", key));
        }
        if (auto why = applyLine(result.settings, key, trim(line.substr(equals + 1)))) {
            return fail(*why);
        }
    }
    return result;
}

SettingsResult loadSettings(const std::filesystem::path& file, bool required)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        if (required) {
            return {.error = fmt::format("{}: no such settings file", file.string())};
        }
        return {};
    }
    std::ifstream stream(file, std::ios::binary);
    // Opening a folder for reading can succeed on some systems, so the kind of file is checked as
    // well as the stream.
    if (!std::filesystem::is_regular_file(file, error) || !stream) {
        return {.error = fmt::format("{}: cannot read the settings file", file.string())};
    }
    std::ostringstream text;
    // An empty file makes this insertion set the fail bit of `text`, which does no harm: the
    // string stays empty and parses to the defaults.
    text << stream.rdbuf();
    std::string bytes = std::move(text).str();
    if (bytes.size() > MaxSettingsBytes) {
        return {.error = fmt::format("{}: too large for a settings file", file.string())};
    }
    // Catches binary files and also text saved as UTF-16, where plain letters carry a zero byte.
    if (bytes.find('\0') != std::string::npos) {
        return {.error = fmt::format("{}: not a text file", file.string())};
    }
    return parseSettings(bytes, file.string());
}

} // namespace kz2::desktop
