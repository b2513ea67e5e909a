/*
 * Checks how the program decides where its data, content and settings live, and what it reports
 * when it can't start. The fixture builds a small build tree and config folder under the system's
 * temp folder, then hands planLaunch a made-up environment, so the results don't depend on the
 * user's own variables. Its tests add or remove files there before planning and then look at the
 * plan's folders, error line and exit code. The last two tests need no files: they cover the video
 * driver check and the step from a plan to the game's launch settings.
 */
#include "Launch.h"
#include "InstallLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace kz2::desktop;

namespace {

class LaunchPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folders.
        // Tests within one process share the name, so TearDown has to remove the tree before the
        // next one starts.
        root = std::filesystem::temp_directory_path() / ("kz2-launch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "build/bin");
        // The res folder is what makes assets count as content; a folder without it is refused.
        std::filesystem::create_directories(root / "build/assets/res");
        std::filesystem::create_directories(root / "config/kz2");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    Environment environment() const
    {
        // XDG_DATA_HOME is left out, so the data folder falls back to .local/share under HOME.
        std::map<std::string, std::string> values {
            {"HOME", (root / "home").string()}, {"XDG_CONFIG_HOME", (root / "config").string()}};
        // The map is captured by value because the returned function outlives this call.
        return [values](const char* name) -> std::optional<std::string> {
            auto found = values.find(name);
            return found == values.end() ? std::nullopt : std::optional {found->second};
        };
    }
    LaunchPlan plan(const Options& options) const
    {
        return planLaunch(options, environment(), root / "build/bin");
    }

    std::filesystem::path root;
};

} // namespace

TEST_F(LaunchPlanTest, DefaultsComeFromTheUsersFoldersAndTheBuild)
{
    auto result = plan({});
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.dataDir, root / "home/.local/share/kz2");
    EXPECT_EQ(result.assetsDir, root / "build/assets");
    EXPECT_FALSE(result.fullscreen);
}

TEST_F(LaunchPlanTest, AnInstalledProgramFindsTheContentUnderItsOwnPrefix)
{
    const auto bin = root / "prefix/bin";
    const auto installed = (bin / InstalledContentFromProgram).lexically_normal();
    // Paths compare folder by folder: reaching root.end() means the normalised path still starts
    // with root, so the folders created below stay inside the tree that TearDown removes.
    ASSERT_EQ(std::mismatch(root.begin(), root.end(), installed.begin()).first, root.end())
        << installed << " lies outside the install tree";
    std::filesystem::create_directories(bin);
    auto nowhere = planLaunch({}, environment(), bin);
    EXPECT_EQ(nowhere.exitCode, RuntimeExitCode);
    // With no content anywhere, the error has to name both places that were tried.
    for (const auto& place : {root / "prefix/assets", installed}) {
        EXPECT_NE(nowhere.error.find(place.string()), std::string::npos) << nowhere.error;
    }

    std::filesystem::create_directories(installed / "res");
    auto found = planLaunch({}, environment(), bin);
    ASSERT_TRUE(found.error.empty()) << found.error;
    EXPECT_EQ(found.assetsDir, installed);
}

TEST_F(LaunchPlanTest, OptionsWinOverTheSettingsFile)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // plan() reads it.
    std::ofstream(root / "config/kz2/settings") << "fullscreen = true\nwindow = 300x500\n";
    auto fromFile = plan({});
    ASSERT_TRUE(fromFile.error.empty()) << fromFile.error;
    EXPECT_TRUE(fromFile.fullscreen);
    EXPECT_EQ(fromFile.settings.windowWidth, 300);

    std::ofstream(root / "other") << "volume = 0.5\n";
    // The default settings file still says 300x500 here, so an empty windowWidth shows it was
    // passed over. Fullscreen now comes from the option alone, as the other file sets only the
    // volume.
    auto chosen = plan({.dataDir = root / "saves", .settingsFile = root / "other", .fullscreen = true});
    ASSERT_TRUE(chosen.error.empty()) << chosen.error;
    EXPECT_EQ(chosen.dataDir, root / "saves");
    EXPECT_TRUE(chosen.fullscreen);
    EXPECT_FALSE(chosen.settings.windowWidth) << "only the named file is read";
    EXPECT_FLOAT_EQ(chosen.settings.volume, 0.5f);
}

TEST_F(LaunchPlanTest, EachProblemIsOneLineAndItsExitCode)
{
    std::ofstream(root / "config/kz2/settings") << "volume = loud\n";
    auto malformed = plan({});
    EXPECT_EQ(malformed.exitCode, SettingsExitCode);
    EXPECT_NE(malformed.error.find("settings:1: volume"), std::string::npos) << malformed.error;

    // A settings file named by option must exist, while the default one may be absent, as in the
    // first test.
    auto missingSettings = plan({.settingsFile = root / "nowhere"});
    EXPECT_EQ(missingSettings.exitCode, SettingsExitCode);

    // The malformed file has to go first, so that missing content is the only problem left.
    std::filesystem::remove(root / "config/kz2/settings");
    std::filesystem::create_directories(root / "empty");
    // "nothing" is never created and "empty" has no res inside; both give the same error.
    for (const char* folder : {"nothing", "empty"}) {
        auto noContent = plan({.assetsDir = root / folder});
        EXPECT_EQ(noContent.exitCode, RuntimeExitCode);
        EXPECT_NE(noContent.error.find("no game content"), std::string::npos) << noContent.error;
    }

    auto noHome = planLaunch(
        {}, [](const char*) { return std::optional<std::string> {}; }, root / "build/bin");
    EXPECT_EQ(noHome.exitCode, RuntimeExitCode);
    EXPECT_NE(noHome.error.find("--data-dir"), std::string::npos) << noHome.error;
}

TEST(Launch, AnInvisibleVideoDriverCountsOnlyWhenAskedFor)
{
    // The driver is copied into the returned function, since the argument may be a temporary that
    // is gone when the function runs.
    auto asking = [](const std::optional<std::string>& driver) -> Environment {
        return [driver](const char* name) {
            return std::string_view(name) == "SDL_VIDEODRIVER" ? driver : std::nullopt;
        };
    };
    EXPECT_TRUE(headlessWithoutAsking("x11", asking(std::nullopt)).empty());
    EXPECT_TRUE(headlessWithoutAsking("wayland", asking(std::nullopt)).empty());
    EXPECT_TRUE(headlessWithoutAsking("offscreen", asking("offscreen")).empty());
    EXPECT_NE(headlessWithoutAsking("offscreen", asking(std::nullopt)).find("no display"), std::string::npos);
    // Having the variable set isn't enough: asking for x11 and getting dummy is still reported.
    EXPECT_FALSE(headlessWithoutAsking("dummy", asking("x11")).empty());
}

TEST(Launch, TheLinksDefaultToTheShippedDataPageAndNoServerIsMadeUp)
{
    LaunchPlan plan;
    plan.assetsDir = "/games/kz2/assets";
    kz2::LaunchSettings bare = launchSettingsOf(plan);
    EXPECT_EQ(bare.online.termsPageUrl, "file:///games/kz2/assets/pages/your-data.html");
    EXPECT_EQ(bare.online.privacyPageUrl, bare.online.termsPageUrl);
    EXPECT_EQ(bare.loading.privacyPageUrl, bare.online.termsPageUrl);
    EXPECT_FALSE(bare.online.hasServer());
    EXPECT_TRUE(bare.online.signingText.empty());
    EXPECT_TRUE(bare.online.configurationKey.empty());
    EXPECT_FALSE(bare.loading.noticeLine.empty());

    plan.settings.serverUrl = "https://scores.example/kz2";
    plan.settings.privacyPageUrl = "https://scores.example/privacy";
    plan.settings.noticeLine = "by us";
    kz2::LaunchSettings given = launchSettingsOf(plan);
    EXPECT_EQ(given.online.serverUrl, "https://scores.example/kz2");
    EXPECT_EQ(given.online.privacyPageUrl, "https://scores.example/privacy");
    EXPECT_EQ(given.loading.privacyPageUrl, "https://scores.example/privacy");
    // A privacy page from the settings replaces the link in both places that show it, but the
    // terms link stays on the shipped page.
    EXPECT_EQ(given.online.termsPageUrl, "file:///games/kz2/assets/pages/your-data.html");
    EXPECT_EQ(given.loading.noticeLine, "by us");
}
