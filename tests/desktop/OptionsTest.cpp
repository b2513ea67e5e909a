/*
 * Runs parseOptions on made-up command lines and checks the three outcomes: options to run with, a
 * text that ends the program with success, or a one-line mistake with the usage exit code.
 */
#include "Options.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kz2::desktop;

namespace {

OptionsResult parse(std::vector<const char*> words)
{
    // The parser expects the program's name as the first word, as in argv. The list is taken by
    // value, so the cases below keep theirs unchanged.
    words.insert(words.begin(), "kz2");
    return parseOptions(words);
}

} // namespace

TEST(Options, NothingGivenRunsWithDefaults)
{
    auto result = parse({});
    EXPECT_TRUE(result.run);
    EXPECT_FALSE(result.options.dataDir || result.options.assetsDir || result.options.settingsFile);
    EXPECT_FALSE(result.options.fullscreen);
}

TEST(Options, TakesEveryOptionInEitherSpelling)
{
    // A value may follow as its own word or after an equals sign, and a space inside a word
    // doesn't split it.
    auto result = parse({"--data-dir", "/tmp/saves", "--assets=/opt/kz2/assets", "--settings", "my settings",
        "--fullscreen"});
    ASSERT_TRUE(result.run) << result.text;
    EXPECT_EQ(result.options.dataDir, "/tmp/saves");
    EXPECT_EQ(result.options.assetsDir, "/opt/kz2/assets");
    EXPECT_EQ(result.options.settingsFile, std::filesystem::current_path() / "my settings")
        << "a relative path is taken from where the program started";
    EXPECT_TRUE(result.options.fullscreen);
}

TEST(Options, HelpAndVersionStopWithSuccess)
{
    auto help = parse({"--help"});
    EXPECT_FALSE(help.run);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--data-dir", "--assets", "--settings", "--fullscreen", "--version"}) {
        EXPECT_NE(help.text.find(option), std::string::npos) << option;
    }
    auto version = parse({"--version"});
    EXPECT_FALSE(version.run);
    EXPECT_EQ(version.exitCode, 0);
    // Finding the text at position 0 means that it starts with "kz2 ".
    EXPECT_EQ(version.text.rfind("kz2 ", 0), 0u) << version.text;
}

TEST(Options, MistakesGiveOneLineAndTheUsageCode)
{
    struct Case {
        std::vector<const char*> words;
        const char* mentions;
    };
    // In order: an unknown option, a stray word, an option without its value and a value given to
    // a plain switch.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"level7"}, "level7"},
        {{"--data-dir"}, "--data-dir"},
        {{"--fullscreen=maybe"}, "fullscreen"},
    };
    for (const auto& c : cases) {
        auto result = parse(c.words);
        EXPECT_FALSE(result.run) << c.mentions;
        EXPECT_EQ(result.exitCode, UsageExitCode) << c.mentions;
        EXPECT_NE(result.text.find(c.mentions), std::string::npos) << result.text;
        // This must come before the newline check: for an empty text, size() - 1 wraps round to
        // npos, which is also what find returns, and the comparison would pass.
        ASSERT_FALSE(result.text.empty());
        EXPECT_EQ(result.text.find('\n'), result.text.size() - 1) << result.text;
    }
}
