/*
 * Checks how tuning values are chosen, converted, saved and reloaded, all through the one shared
 * GeneratorValuesManager. Tests load tables from maps or files, pick a theme, then read numbers by
 * key, since the answer depends on both the loaded tables and the current theme. Reports are
 * collected beside the reads, so a test can tell a quiet fallback from a lookup that complained.
 * Because the manager outlives each test, the fixture reloads known tables and a known theme
 * afterwards.
 */
#include "Generation/GeneratorValuesManager.h"

#include "Base/Report.h"
#include "Core/TuningHook.h"
#include "Files/FileUtils.h"
#include "Resources/ResourceHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace kz2 {
namespace {

eng::Value entry(eng::Value fallback)
{
    return eng::ValueMap {{"default", std::move(fallback)}};
}

// When both numbers are present, a read takes "paramValue" first: entry(3, 30) reads 30 until
// tuning for the theme drops the 30, and then it reads 3.
eng::Value entry(eng::Value fallback, eng::Value param)
{
    return eng::ValueMap {{"default", std::move(fallback)}, {"paramValue", std::move(param)}};
}

class GeneratorValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink holds a pointer to this fixture, so it must be replaced before the fixture is
        // destroyed. Each text is copied into a string, as a view need not outlive the call.
        previousSink = eng::setReportSink([this](std::string_view text) { reports.emplace_back(text); });
    }
    void TearDown() override
    {
        // Runs while the collecting sink is still in place, so anything this reload reports lands
        // in the fixture's list and not in the restored sink.
        manager.loadFromMaps(values(), {}, "fixture");
        manager.setCurrentTheme("original");
        eng::setReportSink(previousSink);
    }

    static eng::ValueMap values()
    {
        // Numbers differ between tables so that a result names its source: "shared" reads 1 from
        // generic but 99 from allthemes, and "overridden" reads 2 from generic but 7 from space.
        // The empty "original" table is there on purpose, so a load has no missing theme table to
        // report.
        return {
            {"generic",
                eng::ValueMap {{"shared", entry(1)}, {"overridden", entry(2)}, {"withParam", entry(3, 30)}}},
            {"allthemes", eng::ValueMap {{"scroll", entry(0.5)}, {"shared", entry(99)}}},
            {"original", eng::ValueMap {}},
            {"space", eng::ValueMap {{"overridden", entry(7)}, {"spaceOnly", entry(8, 80)}}},
        };
    }

    GeneratorValuesManager& manager = GeneratorValuesManager::getInstance();
    std::vector<std::string> reports;
    eng::ReportSink previousSink;
};

TEST_F(GeneratorValuesTest, ThemesReadTheirOwnEntriesOverGenericAndFallBackToAllThemes)
{
    manager.loadFromMaps(values(), {}, "fixture");
    struct Case {
        const char* theme;
        const char* key;
        float value;
    };
    const Case cases[] = {
        {"space", "overridden", 7}, {"original", "overridden", 2}, {"space", "shared", 1},
        {"original", "shared", 1}, // generic is merged into the theme and wins over "allthemes"
        {"space", "scroll", 0.5f}, {"original", "scroll", 0.5f}, {"space", "spaceOnly", 80},
        {"original", "withParam", 30}, {"unknown", "overridden", 2}, // an unknown theme reads "original"
    };
    // Themes alternate without a reload, so a switch must not alter what another theme reads.
    for (const auto& c : cases) {
        manager.setCurrentTheme(c.theme);
        EXPECT_FLOAT_EQ(manager.getValueForKey(c.key), c.value) << c.theme << " " << c.key;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(GeneratorValuesTest, TunedNumbersReplaceEveryParamValueOfTheirThemeOnly)
{
    // Tuned entries are bare numbers or numeric text, not dictionaries with a "default". Tuning
    // one key of space is enough to drop the "paramValue" of the others there, even one inherited
    // from generic: "withParam" falls from 30 to 3.
    const eng::ValueMap tuned {
        {"space", eng::ValueMap {{"overridden", 70}, {"notInTable", 5}}},
        {"allthemes", eng::ValueMap {{"scroll", "0.25"}}},
    };
    manager.loadFromMaps(values(), tuned, "fixture");
    manager.setCurrentTheme("space");
    EXPECT_FLOAT_EQ(manager.getValueForKey("overridden"), 70);
    EXPECT_FLOAT_EQ(manager.getValueForKey("spaceOnly"), 8) << "its paramValue gives way to the default";
    EXPECT_FLOAT_EQ(manager.getValueForKey("withParam"), 3);
    EXPECT_FLOAT_EQ(manager.getValueForKey("scroll"), 0.25f);
    manager.setCurrentTheme("original");
    EXPECT_FLOAT_EQ(manager.getValueForKey("withParam"), 30) << "an untuned theme keeps its paramValue";
    // The key was tuned for space alone, so it must not leak into another theme.
    EXPECT_FLOAT_EQ(manager.getValueForKey("notInTable"), 0);
}

TEST_F(GeneratorValuesTest, EntriesConvertLenientlyAndOddOnesReadZero)
{
    // A list does not convert to a number, so it reads zero even though its only element is 4.
    const eng::Value list = eng::ValueVector {eng::Value(4)};
    EXPECT_FLOAT_EQ(getValueFromMap(entry("2.5")), 2.5f);
    EXPECT_FLOAT_EQ(getValueFromMap(entry(true)), 1);
    EXPECT_FLOAT_EQ(getValueFromMap(entry(0.48)), 0.48f);
    EXPECT_FLOAT_EQ(getValueFromMap(entry(list)), 0);
    EXPECT_FLOAT_EQ(getValueFromMap(eng::ValueMap {{"paramValue", 6}}), 6);
    EXPECT_FLOAT_EQ(getValueFromMap(eng::ValueMap {}), 0);
    EXPECT_FLOAT_EQ(getValueFromMap(eng::Value(5)), 0) << "not a dictionary";
}

TEST_F(GeneratorValuesTest, MissingTablesAndKeysAreReportedOnceAndReadZero)
{
    manager.loadFromMaps({{"generic", eng::ValueMap {{"a", entry(1)}}}}, {}, "broken.plist");
    // Stops the test on a mismatch, because the next line indexes the first report.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("broken.plist"), std::string::npos);
    manager.setCurrentTheme("original");
    EXPECT_FLOAT_EQ(manager.getValueForKey("a"), 1) << "a missing theme table is empty, over generic";
    EXPECT_FLOAT_EQ(manager.getValueForKey("nowhere"), 0);
    EXPECT_FLOAT_EQ(manager.getValueForKey("nowhere"), 0);
    // Two reads of the same absent key add one report to the two from loading, giving three.
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(GeneratorValuesTest, LoadsFromFilesAndServesTheHookAndTheThemeListener)
{
    std::random_device seed;
    // The random suffix keeps runs that share the temporary directory out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("kz2-values-" + std::to_string(seed()));
    std::filesystem::create_directories(folder / "valuestuning");
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before loadData reads the file.
    std::ofstream(folder / "valuestuning/values.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>generic</key><dict><key>gap</key><dict><key>default</key><real>0.48</real></dict></dict>"
           "<key>allthemes</key><dict><key>rate</key><dict><key>default</key><integer>3</integer></dict>"
           "</dict><key>original</key><dict/><key>space</key><dict><key>gap</key><dict><key>default</key>"
           "<integer>2</integer></dict></dict></dict></plist>";
    std::ofstream(folder / "tunedvalues.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>space</key><dict><key>gap</key>"
           "<real>4.5</real></dict></dict></plist>";
    auto& files = eng::FileUtils::getInstance();
    const auto savedPaths = files.getSearchPaths();
    files.addSearchPath(folder.string() + "/", true);

    // Both files are found through the search path added above, so that path has to be in place
    // first.
    manager.loadData();
    ResourceHooks::themeChanged("original");
    EXPECT_FLOAT_EQ(TuningHook::valueForKey("gap"), 0.48f);
    EXPECT_FLOAT_EQ(TuningHook::valueForKey("rate"), 3);
    ResourceHooks::themeChanged("space");
    EXPECT_EQ(manager.getCurrentTheme(), "space");
    // The space table says 2 and the tuned file 4.5; the tuned number wins.
    EXPECT_FLOAT_EQ(TuningHook::valueForKey("gap"), 4.5f);
    EXPECT_TRUE(reports.empty());

    // Search paths are shared by the whole process, so they are put back before the folder they
    // name is deleted.
    files.setSearchPaths(savedPaths);
    std::filesystem::remove_all(folder);
}

TEST_F(GeneratorValuesTest, WrittenTuningReachesTheThemeAndSharedKeysAndIsReadBackAtTheNextStart)
{
    std::random_device seed;
    const auto folder = std::filesystem::temp_directory_path() / ("kz2-tuned-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    manager.loadFromMaps(values(), {}, "fixture");
    manager.setCurrentTheme("space");
    // The folder must be set before the update, which writes the tuned file into it; afterwards
    // the shared manager is pointed back at the writable path.
    manager.setTunedValuesFolder(folder.string() + "/");
    manager.updateThemeValues({{"overridden", eng::Value(5)}, {"scroll", eng::Value(0.75f)}});
    manager.setTunedValuesFolder(eng::FileUtils::getInstance().getWritablePath());

    const auto reads = [this] {
        return std::vector<float> {manager.getValueForKey("overridden"), manager.getValueForKey("spaceOnly"),
            manager.getValueForKey("scroll")};
    };
    // The tuned theme loses its other "paramValue"s, as a tuned file does at start.
    const std::vector<float> tuned {5, 8, 0.75f};
    // Exact float comparison holds here because 5, 8 and 0.75 have exact binary forms.
    EXPECT_EQ(reads(), tuned);
    const eng::ValueMap shown = manager.getThemeValues();
    // The listing differs from a lookup: getValueForKey gives generic's 1 for this key, while the
    // listing shows 99.
    EXPECT_FLOAT_EQ(getValueFromMap(shown.at("shared")), 99) << "a key in both tables shows the shared entry";
    EXPECT_TRUE(shown.contains("spaceOnly"));

    const eng::ValueMap saved
        = eng::FileUtils::getInstance().getValueMapFromFile((folder / "tunedvalues.plist").string());
    // Of the two updated keys only "scroll" lives in allthemes, so it alone is saved there.
    EXPECT_EQ(saved.at("allthemes").asValueMap().size(), 1u);
    // Feeding the saved map back as tuning stands in for a restart, and must give the same three
    // numbers.
    manager.loadFromMaps(values(), saved, "fixture");
    manager.setCurrentTheme("space");
    EXPECT_EQ(reads(), tuned);
    EXPECT_TRUE(reports.empty());
    std::filesystem::remove_all(folder);
}

TEST_F(GeneratorValuesTest, ExtraValuesShowOnlyWhileTheyHoldAnOverride)
{
    // Extra values also live in the shared manager, so the test starts by emptying them.
    manager.clearExtraValues();
    manager.addExtraValue("bounce", entry(1).asValueMap());
    EXPECT_TRUE(manager.getExtraValue("bounce").empty());
    EXPECT_TRUE(manager.getExtraValue("unknown").empty());
    manager.updateExtraValues({{"bounce", eng::Value("3")}});
    EXPECT_EQ(manager.getExtraValue("bounce").at("paramValue").asString(), "3") << "kept as it came";
    // An update replaces the whole set of overrides: leaving "bounce" out removes the one it had.
    manager.updateExtraValues({});
    EXPECT_TRUE(manager.getExtraValue("bounce").empty());
    manager.updateExtraValues({{"bounce", eng::Value(2)}});
    manager.clearExtraValues();
    EXPECT_TRUE(manager.getExtraValue("bounce").empty());
}

} // namespace
} // namespace kz2
