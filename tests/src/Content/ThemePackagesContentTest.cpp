// The packages of the themes that no character wears name only what the built content holds: each
// loads from it without a single report, its textures land in the cache and its sounds are there.
#include "../BuiltContent.h"

#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kz2::test {
namespace {

// Runs against the built content. SetUp stops at the skip when there is none, and gtest still
// calls TearDown after a skipped SetUp.
class ThemePackagesContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        content.emplace();
        if (!content->found()) {
            GTEST_SKIP() << "the built content is needed";
        }
        // The sink captures this fixture, so it must not stay installed beyond the test; the one
        // it replaces is kept to be put back.
        previousSink = eng::setReportSink([this](std::string_view text) { reports.emplace_back(text); });
    }
    void TearDown() override
    {
        // After a skip no sink was installed and previousSink was never filled, so there is
        // nothing to put back.
        if (content->found()) {
            eng::setReportSink(previousSink);
        }
        // Both caches are singletons that live on between tests. Left filled, they could answer a
        // later test's lookup with a texture that its own package never loaded.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
        content.reset();
    }

    std::optional<ContentSearchPath> content;
    eng::ReportSink previousSink;
    std::vector<std::string> reports;
};

// Pairs the name that a package must report with the function that makes it.
struct Recipe {
    const char* package;
    PackagePtr (*make)();
};

constexpr Recipe UnwornRecipes[] = {
    {"blizzard", createBlizzardResourcePackage},
    {"bunny", createBunnyResourcePackage},
    {"builder", createBuilderResourcePackage},
    {"climber", createClimberResourcePackage},
    {"diver", createDiverResourcePackage},
    {"fireman", createFiremanResourcePackage},
    {"football", createFootballResourcePackage},
    {"lumber", createLumberResourcePackage},
    {"mad-scientist", createMadScientistResourcePackage},
    {"mech", createMechResourcePackage},
    {"pirate", createPirateResourcePackage},
    {"plumber", createPlumberResourcePackage},
    {"punk", createPunkResourcePackage},
    {"runner", createRunnerResourcePackage},
    {"southbeach", createSouthBeachResourcePackage},
    {"tondrel", createTondrelResourcePackage},
};

TEST_F(ThemePackagesContent, EachLoadsWhatItNamesWithoutAReport)
{
    for (const Recipe& recipe : UnwornRecipes) {
        SCOPED_TRACE(recipe.package);
        // Cleared for each recipe, so a report is charged to the package that caused it.
        reports.clear();
        PackagePtr package = recipe.make();
        EXPECT_EQ(package->getName(), recipe.package);
        // Loading may still be under way when the package is made, so its state and the reports
        // are read only after this.
        finishLoads();
        EXPECT_TRUE(package->isPackageLoaded());
        // Comparing with an empty list, rather than asking for emptiness, makes a failure print
        // the reports themselves.
        EXPECT_EQ(reports, std::vector<std::string> {});
        for (const ResourcePackage::Resource& resource : package->getResources()) {
            if (resource.kind == ResourceKind::Texture) {
                EXPECT_NE(eng::TextureCache::getInstance()->getTextureForKey(resource.name), nullptr)
                    << resource.name;
            } else if (resource.kind == ResourceKind::Audio) {
                // A sound is only looked up, not decoded: an empty path means that the file was
                // not found.
                EXPECT_FALSE(eng::FileUtils::getInstance().fullPathForFilename(resource.name).empty())
                    << resource.name;
            }
        }
        package->unload();
    }
}

TEST_F(ThemePackagesContent, TheStormBringsItsFlakeAndItsHowl)
{
    PackagePtr package = createBlizzardResourcePackage();
    finishLoads();
    ASSERT_TRUE(package->isPackageLoaded());
    std::vector<std::string> names;
    for (const ResourcePackage::Resource& resource : package->getResources()) {
        names.push_back(resource.name);
    }
    // Sorted so that the check does not depend on the order in which the package lists its
    // resources.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> {"audio-ogg/blizzard.ogg", "res/snow.png"}));
    package->unload();
    // The package object is still alive here, so it is the unload and not its destruction that
    // must have emptied the cache entry.
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey("res/snow.png"), nullptr)
        << "unloading lets the flake go";
}

} // namespace
} // namespace kz2::test
