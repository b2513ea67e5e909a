/*
 * Feeds settings text to the parser and files to the loader, and checks the values that come back
 * or the error that names the file and line. The default paths are worked out from an environment
 * passed in as a function, so those tests neither read nor change the variables of the real
 * process.
 */
#include "Settings.h"
#include "Paths.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace kz2::desktop;

// The text mixes leading blanks, spaces around the x, no spaces around the equals sign, a trailing
// comment and one line that ends in CRLF. None of these may leak into a value: "450 x 800" gives
// 450 and 800.
TEST(Settings, ReadsEveryKeyAroundCommentsAndBlanks)
{
    auto result = parseSettings("# mine\n\n  window = 450 x 800  \nfullscreen=true # big\r\nvolume = 0.25\n"
                                "server = https://scores.example/kz2\n",
        "settings");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.settings.windowWidth, 450);
    EXPECT_EQ(result.settings.windowHeight, 800);
    EXPECT_TRUE(result.settings.fullscreen);
    EXPECT_FLOAT_EQ(result.settings.volume, 0.25f);
    EXPECT_EQ(result.settings.serverUrl, "https://scores.example/kz2");
}

TEST(Settings, TakesEveryServerAddressAndAFileThatStartsWithAByteOrderMark)
{
    // These cover a bare host, a bracketed IPv6 host, the highest port, a user part, a colon with
    // no port after it and a query with no path. Each must come back exactly as written, not
    // normalised.
    for (const char* server : {"https://scores.example", "http://127.0.0.1:8080/kz2/", "http://[::1]:65535",
             "https://player@scores.example:443/kz2?x=1#top", "http://localhost:/",
             "http://scores.example?x"}) {
        auto result = parseSettings(fmt::format("server = {}\n", server), "my.conf");
        EXPECT_TRUE(result.ok()) << server << " gave " << result.error;
        EXPECT_EQ(result.settings.serverUrl, server);
    }
    // The three marker bytes stand directly before the first key, so unless they are skipped the
    // key would not match "window".
    auto marked = parseSettings("\xEF\xBB\xBFwindow = 400x700\n", "my.conf");
    EXPECT_TRUE(marked.ok()) << marked.error;
    EXPECT_EQ(marked.settings.windowWidth, 400);
}

TEST(Settings, EmptyTextGivesDefaults)
{
    auto result = parseSettings("", "settings");
    ASSERT_TRUE(result.ok());
    // Without a window line the width tests false, while the volume falls back to full rather than
    // to zero.
    EXPECT_FALSE(result.settings.windowWidth);
    EXPECT_FALSE(result.settings.fullscreen);
    EXPECT_FLOAT_EQ(result.settings.volume, 1.0f);
    EXPECT_TRUE(result.settings.serverUrl.empty());
}

TEST(Settings, MalformedLinesNameFileAndLine)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"volume = 1\nwindow 400x700\n", "my.conf:2: expected 'key = value'"},
        {"colour = red\n", "my.conf:1: unknown key 'colour'"},
        {"window = 400\n", "my.conf:1: window must be WIDTHxHEIGHT"},
        {"window = 10x700\n", "my.conf:1: window sides must be"},
        {"window = 400x700x3\n", "my.conf:1: window must be WIDTHxHEIGHT"},
        {"fullscreen = yes\n", "my.conf:1: fullscreen must be true or false"},
        {"volume = 1.5\n", "my.conf:1: volume must be"},
        {"volume = nan\n", "my.conf:1: volume must be"},
        {"volume = 0.5dB\n", "my.conf:1: volume must be"},
        {"server = file:///etc/passwd\n", "my.conf:1: server must be"},
        {"server = http://\n", "my.conf:1: server must be an http:// or https:// address with a host"},
        {"server = https://:8080/kz2\n",
            "my.conf:1: server must be an http:// or https:// address with a host"},
        {"server = http://[::1/\n", "my.conf:1: server must be an http:// or https:// address with a host"},
        {"server = http://127.0.0.1:99999\n", "my.conf:1: server port must be a number from 1 to 65535"},
        {"server = http://scores.example:0/\n", "my.conf:1: server port must be"},
        {"server = http://scores.example:80x\n", "my.conf:1: server port must be"},
        {"terms = javascript:alert(1)\n", "my.conf:1: terms must be"},
        {"privacy = https://a.example/ x\n", "my.conf:1: privacy must be"},
        {"volume = 1\n\nvolume = 0\n", "my.conf:3: 'volume' is set twice"},
    };
    for (const auto& c : cases) {
        auto result = parseSettings(c.text, "my.conf");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It also fails for text that parses without error, since an empty message has no
        // such prefix.
        EXPECT_EQ(result.error.rfind(c.expected, 0), 0u) << c.text << " gave " << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

TEST(Settings, FilesOnDisk)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("kz2-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto file = folder / "settings";

    // The second argument says whether the file has to exist: the same missing path is fine with
    // false and an error with true. A directory in place of the file is a different error, since
    // it exists but cannot be read as text.
    EXPECT_TRUE(loadSettings(file, false).ok()) << "the default file may be missing";
    auto missing = loadSettings(file, true);
    EXPECT_NE(missing.error.find("no such settings file"), std::string::npos) << missing.error;
    EXPECT_NE(loadSettings(folder, true).error.find("cannot read"), std::string::npos);

    std::ofstream(file) << "volume = 0.5\n";
    auto good = loadSettings(file, true);
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_FLOAT_EQ(good.settings.volume, 0.5f);

    // The length is given because the text holds a NUL, at which a plain C string would end: 10
    // characters of "volume = 0" and two control bytes make 12. Passing false excuses only a
    // missing file, not one with bad content.
    std::ofstream(file, std::ios::binary) << std::string("volume = 0\0\x7f", 12);
    EXPECT_NE(loadSettings(file, false).error.find("not a text file"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(Paths, FollowTheUsersDirectories)
{
    // The map is captured by copy, since the argument is a temporary that is gone by the time the
    // returned function is called. An unset name gives nullopt.
    auto environment = [](const std::map<std::string, std::string>& values) -> Environment {
        return [values](const char* name) -> std::optional<std::string> {
            auto found = values.find(name);
            return found == values.end() ? std::nullopt : std::optional {found->second};
        };
    };
    auto xdg
        = environment({{"XDG_DATA_HOME", "/x/data"}, {"XDG_CONFIG_HOME", "/x/config"}, {"HOME", "/home/p"}});
    EXPECT_EQ(defaultDataDir(xdg), "/x/data/kz2");
    EXPECT_EQ(defaultSettingsFile(xdg), "/x/config/kz2/settings");

    // A relative XDG_DATA_HOME is passed over as if it were unset, so both paths here are built
    // from HOME.
    auto home = environment({{"HOME", "/home/p"}, {"XDG_DATA_HOME", "relative/data"}});
    EXPECT_EQ(defaultDataDir(home), "/home/p/.local/share/kz2");
    EXPECT_EQ(defaultSettingsFile(home), "/home/p/.config/kz2/settings");

    // With nothing to build on, the result is an empty path, which a caller has to tell apart from
    // a real one.
    auto none = environment({});
    EXPECT_TRUE(defaultDataDir(none).empty());
    EXPECT_TRUE(defaultSettingsFile(none).empty());
}

TEST(Settings, AHashInsideAValueIsPartOfIt)
{
    // A hash inside a word stays in the value, while one after a blank starts a comment and the
    // blanks before it go too: "ab#cd  # the shared text" gives "ab#cd". A line that begins with a
    // hash sets nothing.
    auto result = parseSettings("signing = ab#cd  # the shared text\nterms = https://a.example/page#terms\n"
                                "# privacy = https://b.example\n",
        "settings");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.settings.signingText, "ab#cd");
    EXPECT_EQ(result.settings.termsPageUrl, "https://a.example/page#terms");
    EXPECT_TRUE(result.settings.privacyPageUrl.empty());
}

TEST(Settings, ReadsTheOnlineKeysAndNeverEchoesASecret)
{
    // The privacy page may be a file address, a scheme that the server key refuses.
    auto result = parseSettings("signing = s1gn-text\nconfig-key = k3y\nterms = https://a.example/terms\n"
                                "privacy = file:///opt/kz2/privacy.html\nnotice = made with care\n",
        "settings");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.settings.signingText, "s1gn-text");
    EXPECT_EQ(result.settings.configurationKey, "k3y");
    EXPECT_EQ(result.settings.termsPageUrl, "https://a.example/terms");
    EXPECT_EQ(result.settings.privacyPageUrl, "file:///opt/kz2/privacy.html");
    EXPECT_EQ(result.settings.noticeLine, "made with care");

    // A repeated key is an error, and its message may quote neither the first value nor the
    // second. The searched pieces do not occur in the key names, so a message that names the key
    // still passes.
    for (const char* text :
        {"signing = s1gn-text\nsigning = other\n", "config-key = k3y\nconfig-key = k4y\n"}) {
        auto twice = parseSettings(text, "settings");
        EXPECT_FALSE(twice.ok());
        for (const char* secret : {"s1gn", "other", "k3y", "k4y"}) {
            EXPECT_EQ(twice.error.find(secret), std::string::npos) << twice.error;
        }
    }
}
