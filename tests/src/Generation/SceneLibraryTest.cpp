/*
 * Checks how compiled scene lists become shuffled decks, and how scenes are looked up by name,
 * theme, character and screen. SceneLibraryTest compiles one seven-scene catalogue for a small
 * screen, and its tests draw decks from it while a report sink collects messages about bad data.
 * SceneLookupTest builds on that fixture but works on Globals::PrebuiltScenes, so it swaps the
 * same catalogue into the global and clears the name indexes around each test. The remaining tests
 * stand alone; the editor one reads plist files from a temporary folder.
 */
#include "Generation/SceneLibrary.h"

#include "Base/Report.h"
#include "Core/Globals.h"
#include "Files/FileUtils.h"
#include "Generation/SceneLookup.h"
#include "Scene/Director.h"
#include "Utils/Hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace kz2 {
namespace {

// Extra is taken by value, so name and theme go into a private copy and replace whatever it held
// under those keys. A null theme leaves the key out, which is how the themeless scene is made.
eng::Value scene(const char* name, const char* theme, eng::ValueMap extra = {})
{
    extra["name"] = name;
    if (theme != nullptr) {
        extra["theme"] = theme;
    }
    return extra;
}

eng::Value indexes(std::initializer_list<int> list)
{
    eng::ValueVector values;
    for (int index : list) {
        values.emplace_back(index);
    }
    return values;
}

// Scenes 0..6: two plain "original" ones, one that space excludes, one with two copies, a space one,
// one without a theme, and one only for small screens.
eng::ValueMap sceneFile()
{
    // Positions are part of the data: lists refer to scenes by index and tests expect fixed
    // numbers. Even a scene added at the end would take index 7, which one test needs to be
    // missing and another needs for its repeated name. A library compiled for "small" joins easy
    // and easy|small into 0, 1, 2, 3, 4, 6. Index 9 in gameover lies past the last scene, 6, so
    // each compile has one thing to report.
    return {
        {"scenes",
            eng::ValueVector {scene("orig_a", "original"), scene("orig_b", "original"),
                scene("no_space", "original", {{"exclusive", eng::ValueVector {eng::Value("space")}}}),
                scene("copied", "original", {{"probabilityCopies", 2}}), scene("space_a", "space"),
                scene("themeless", nullptr),
                scene("small_only", "original", {{"classification", "hard|small"}})}},
        {"easy", indexes({0, 1, 2, 3, 4})},
        {"easy|big", indexes({1})},
        {"easy|small", indexes({6})},
        {"hard", indexes({5})},
        {"gameover", indexes({0, 9})},
    };
}

class SceneLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink goes in before the compile, because the report about scene 9 is raised there
        // and a test counts it.
        previousSink = eng::setReportSink([this](std::string_view text) { reports.emplace_back(text); });
        Globals::Randomizer.reset(11u);
        library.compileLibrary(sceneFile(), "small");
    }
    // The sink's lambda holds this fixture's address, so it must be replaced before the fixture is
    // destroyed.
    void TearDown() override { eng::setReportSink(previousSink); }

    // Deals as many scenes as the deck counts, which is one full pass on a fresh deck, and tallies
    // them by name so that the shuffled order doesn't matter. A null entry fails the test but is
    // skipped, so the rest is still counted.
    static std::map<std::string, int> pass(SceneSelector& deck)
    {
        std::map<std::string, int> counts;
        for (std::size_t i = 0; i < deck.getCount(); ++i) {
            const auto* entry = deck.getNextScene();
            EXPECT_NE(entry, nullptr);
            if (entry != nullptr) {
                ++counts[entry->at("name").asString()];
            }
        }
        return counts;
    }

    SceneLibrary library;
    std::vector<std::string> reports;
    eng::ReportSink previousSink;
};

TEST_F(SceneLibraryTest, DecksByThemeDropExcludedScenesAndAddCopies)
{
    const auto original = sdbm("original");
    const auto space = sdbm("space");
    // The deck holds 7 entries for 5 scenes, as "copied" asks for 2 extra copies and is dealt 1 +
    // 2 = 3 times. Scene 2 stays in, since its exclusion names space and not original.
    auto originalDeck = library.getSceneSelectorForCategoryAndCharacter(SceneCategory::Easy, original);
    EXPECT_EQ(pass(originalDeck),
        (std::map<std::string, int> {
            {"orig_a", 1}, {"orig_b", 1}, {"no_space", 1}, {"copied", 3}, {"small_only", 1}}))
        << "the bare list and the small-screen list together, without the big-screen one";

    // Naming space twice must not deal space_a twice. The last argument is the character whose
    // exclusions apply, so no_space drops out although its theme is in the list.
    auto spaceDeck = library.getSceneSelectorForCategoryAndCharacters(
        SceneCategory::Easy, {space, original, space}, space);
    EXPECT_EQ(pass(spaceDeck),
        (std::map<std::string, int> {
            {"orig_a", 1}, {"orig_b", 1}, {"copied", 3}, {"space_a", 1}, {"small_only", 1}}));

    auto allDeck = library.getSceneSelectorForCategory(SceneCategory::Easy);
    EXPECT_EQ(allDeck.getCount(), 6u) << "no exclusions and no copies";
    EXPECT_EQ(library.getSceneSelectorForCategory(SceneCategory::Hard).getCount(), 0u) << "themeless only";
    // A category with no list in the file still yields a deck, one that deals null.
    EXPECT_EQ(library.getSceneSelectorForCategory(SceneCategory::Tutorial).getNextScene(), nullptr);
}

TEST_F(SceneLibraryTest, EveryPassDealsEachEntryOnceAndAddedScenesJoinTheNextPass)
{
    auto deck = library.getSceneSelectorForCategory(SceneCategory::Easy);
    std::vector<int> first;
    std::vector<int> second;
    // Each loop takes one pass of 6. Sorting hides the shuffle, so equal lists show that the
    // second pass starts again from the full set.
    for (std::size_t i = 0; i < deck.getCount(); ++i) {
        first.push_back(deck.getNextSceneIndex());
    }
    for (std::size_t i = 0; i < deck.getCount(); ++i) {
        second.push_back(deck.getNextSceneIndex());
    }
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, (std::vector<int> {0, 1, 2, 3, 4, 6}));
    EXPECT_EQ(first, second);

    // Scene 9 was dropped by the compile, which leaves index 0 alone, and a deck of one deals it
    // again on every pass.
    SceneSelector single(library.getSceneSelectorForCategory(SceneCategory::GameOver));
    EXPECT_EQ(single.getNextSceneIndex(), 0);
    EXPECT_EQ(single.getNextSceneIndex(), 0);
    // The one-scene passes are used up at this point, so the next two deals form a new pass over 0
    // and 4, in either order.
    single.addScenes({4});
    single.shuffle();
    std::vector<int> dealt {single.getNextSceneIndex(), single.getNextSceneIndex()};
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, (std::vector<int> {0, 4}));
}

TEST_F(SceneLibraryTest, ADeckOfGivenScenesLosesARemovedOneAndKeepsDealingTheRest)
{
    auto deck = library.getSceneSelectorForIndexes({0, 1, 4});
    ASSERT_EQ(deck.getCount(), 3u);
    // The shuffle decides which scene comes first, so the expected rest is worked out from it: if
    // 1 is dealt first, 0 and 4 must follow.
    const int first = deck.getNextSceneIndex();
    deck.removeScene(first); // dealt already: the deal goes on with the other two
    deck.removeScene(5); // not in the deck
    EXPECT_EQ(deck.getCount(), 2u);
    std::vector<int> rest {deck.getNextSceneIndex(), deck.getNextSceneIndex()};
    std::sort(rest.begin(), rest.end());
    std::vector<int> expected {0, 1, 4};
    expected.erase(std::find(expected.begin(), expected.end(), first));
    EXPECT_EQ(rest, expected);
    // Removing the last two entries empties the deck, and the index call then answers -1 where
    // getNextScene answers null.
    deck.removeScene(rest[0]);
    deck.removeScene(rest[1]);
    EXPECT_EQ(deck.getNextSceneIndex(), -1);
}

TEST_F(SceneLibraryTest, BadIndexesAndMissingScenesAreReportedAndSkipped)
{
    ASSERT_EQ(reports.size(), 1u) << "the game-over list names scene 9";
    EXPECT_NE(reports[0].find("res/scenes.plist"), std::string::npos);
    EXPECT_EQ(library.getSceneSelectorForCategory(SceneCategory::GameOver).getCount(), 1u);
    // Valid indexes run from 0 to 6, so 7 is the first past the end. Both misses add a report,
    // which brings the total from 1 to 3; the empty file below makes it 4.
    EXPECT_EQ(library.getSceneByIndex(7), nullptr);
    EXPECT_EQ(library.getSceneByIndex(-1), nullptr);
    ASSERT_NE(library.getSceneByIndex(4), nullptr);
    EXPECT_EQ(library.getSceneByIndex(4)->at("name").asString(), "space_a");

    SceneLibrary empty;
    empty.compileLibrary({}, "small");
    EXPECT_EQ(reports.size(), 4u) << "two bad lookups and a file without scenes";
    EXPECT_EQ(empty.getSceneSelectorForCategory(SceneCategory::Easy).getNextScene(), nullptr);
}

TEST_F(SceneLibraryTest, ExtraCopiesOutOfAllProportionAreCutAndReported)
{
    constexpr int MaxCopies = 100;
    // The two values lie on either side of the allowed 0 to 100. 2'000'000'000 is cut to 100, so
    // the scene is dealt 101 times; -5 is raised to 0, so only the scene itself is dealt, once.
    // Uncut, the first value would keep pass dealing two billion times.
    for (const int asked : {2'000'000'000, -5}) {
        SCOPED_TRACE(asked);
        reports.clear();
        eng::ValueMap file = sceneFile();
        // Scene 3 is "copied". Compiling again replaces what SetUp compiled, otherwise its earlier
        // entries would add to the tally.
        file["scenes"].asValueVector()[3].asValueMap()["probabilityCopies"] = asked;
        library.compileLibrary(file, "small");
        auto deck = library.getSceneSelectorForCategoryAndCharacter(SceneCategory::Easy, sdbm("original"));
        EXPECT_EQ(pass(deck)["copied"], 1 + std::clamp(asked, 0, MaxCopies));
        // The file also lists a scene that does not exist, which has a report of its own.
        const auto told = std::count_if(reports.begin(), reports.end(), [asked](const std::string& text) {
            return text.find(std::to_string(asked) + " extra copies") != std::string::npos;
        });
        EXPECT_EQ(told, 1);
    }
}

TEST_F(SceneLibraryTest, TheSameSeedDealsTheSameOrder)
{
    // Twelve deals cover two passes of 6, so the shuffle of the second pass has to repeat too. The
    // seed is set before the deck is made, which puts any draws during its creation under the same
    // seed.
    auto deal = [this] {
        Globals::Randomizer.reset(5u);
        auto deck = library.getSceneSelectorForCategory(SceneCategory::Easy);
        std::vector<int> order;
        for (int i = 0; i < 12; ++i) {
            order.push_back(deck.getNextSceneIndex());
        }
        return order;
    };
    EXPECT_EQ(deal(), deal());
}

class SceneLookupTest : public SceneLibraryTest {
protected:
    void SetUp() override
    {
        SceneLibraryTest::SetUp();
        savedScenes = Globals::PrebuiltScenes;
        // Kept in a local because begin and end must come from one map; two calls of sceneFile()
        // would give iterators of two different temporaries.
        const auto file = sceneFile();
        Globals::PrebuiltScenes = {file.begin(), file.end()};
        auto& list = Globals::PrebuiltScenes["scenes"].asValueVector();
        list.push_back(scene("orig_a", "original")); // a repeated name: the later scene wins
        // Indexes built from an earlier set of scenes would answer with positions that no longer
        // fit.
        clearSceneIndexes();
    }
    void TearDown() override
    {
        // The name indexes describe this test's scenes, so they are dropped along with them. The
        // base comes last and gives back the sink.
        clearSceneIndexes();
        Globals::PrebuiltScenes = savedScenes;
        SceneLibraryTest::TearDown();
    }

    std::unordered_map<std::string, eng::Value> savedScenes;
};

TEST_F(SceneLookupTest, NamesAreIndexedForTheirScreenAndTheLastOfANameWins)
{
    // Scenes 0 and 7 share the name orig_a, so the answer is 7. Scene 6 is classified hard|small
    // and is found only after the indexes are cleared and prepared for the small screen.
    prepareSceneIndexes("big");
    EXPECT_EQ(getSceneIndexByName("orig_a"), 7);
    EXPECT_EQ(getSceneIndexByName("space_a"), 4);
    EXPECT_EQ(getSceneIndexByName("small_only"), -1) << "classified for the other screen";
    EXPECT_EQ(getSceneIndexByName("nothing"), -1);
    clearSceneIndexes();
    prepareSceneIndexes("small");
    EXPECT_EQ(getSceneIndexByName("small_only"), 6);
}

TEST_F(SceneLookupTest, RandomPicksMatchTheClassificationExactlyAndFallBackToTheOriginalTheme)
{
    auto& list = Globals::PrebuiltScenes["scenes"].asValueVector();
    // These take indexes 8 to 11 and are added before prepareSceneIndexes, so that it sees them.
    list.push_back(scene("orig_easy", "original", {{"classification", "easy"}}));
    list.push_back(scene("orig_easy2", "original", {{"classification", "easy"}}));
    list.push_back(scene("space_small_easy", "space", {{"classification", "easy|small"}}));
    list.push_back(scene("space_hard", "space", {{"classification", "hard"}}));
    prepareSceneIndexes("small");
    std::map<std::string, int> picked;
    // The space theme has only an easy|small scene, which is not equal to easy, so each pick falls
    // back to the two original ones. An even choice gives about 100 each with a spread of about 7,
    // so a bound of 60 leaves ample room for chance.
    for (int i = 0; i < 200; ++i) {
        const eng::Value* easy = selectRandomEasySceneForTheme("space", true);
        ASSERT_NE(easy, nullptr);
        ++picked[easy->asValueMap().at("name").asString()];
    }
    EXPECT_EQ(picked.size(), 2u) << "a suffixed classification is no bare easy";
    EXPECT_GT(picked["orig_easy"], 60);
    EXPECT_GT(picked["orig_easy2"], 60);
    EXPECT_EQ(selectRandomEasySceneForTheme("space", false), nullptr);
    EXPECT_EQ(
        selectRandomHardSceneForTheme("space", false)->asValueMap().at("name").asString(), "space_hard");
    // The one hard scene of this theme is small_only, classified hard|small, and the fallback
    // leads to the same theme, so nothing is found.
    EXPECT_EQ(selectRandomHardSceneForTheme("original", true), nullptr);
    EXPECT_EQ(getSceneByName("space_a")->asValueMap().at("theme").asString(), "space");
    EXPECT_EQ(getSceneByName("nothing"), nullptr);
}

TEST_F(SceneLookupTest, SceneListsOfACharacterFollowTheScreensListsAndLeaveOutItsExclusions)
{
    const std::string saved = Globals::ActiveCharacter;
    Globals::ActiveCharacter = "space";
    Globals::PrebuiltScenes["editor"] = indexes({1, 4});
    Globals::PrebuiltScenes["broken"] = indexes({0, 40}); // an index past the scenes names nothing
    // 960 is not above twice 640, so the lists and scenes for "small" apply.
    eng::Director::getInstance()->setFrameSize({640, 960});
    eng::Director::getInstance()->setDesignResolutionSize({640, 960}); // a small screen
    // There is one entry per listing: scene 0 comes from easy, gameover and broken, while scene 7
    // is in no list. orig_b appears once, because the false flag leaves the editor list out and
    // easy|big belongs to the other screen. Extra copies play no part.
    const SceneList original = getPrebuiltScenesForSelectedCharacter("original", false);
    EXPECT_EQ(original,
        (SceneList {{"COPIED", "copied"}, {"ORIG_A", "orig_a"}, {"ORIG_A", "orig_a"}, {"ORIG_A", "orig_a"},
            {"ORIG_B", "orig_b"}, {"SMALL_ONLY", "small_only"}}))
        << "\"no_space\" is exclusive to the active character; scene 0 is listed three times";
    // The true flag lets the editor list in, so space_a comes once from easy and once from there.
    EXPECT_EQ(getPrebuiltScenesForSelectedCharacter("", true),
        (SceneList {{"SPACE_A", "space_a"}, {"SPACE_A", "space_a"}}));
    // Goes by the scenes and not by the lists: eight scenes less the themeless one make 7, and
    // no_space is among them.
    const SceneList all = getAllPrebuiltScenes();
    EXPECT_EQ(all.size(), 7u) << "every named scene with a theme, the repeated name too";
    EXPECT_EQ(all.front(), (std::pair<std::string, std::string> {"COPIED", "copied"}));
    Globals::ActiveCharacter = saved;
}

TEST(SceneLookupFunctionsTest, ScreenSuffixAndSuitCategories)
{
    EXPECT_EQ(scenesSuffixForSize(640, 1386), "big");
    EXPECT_EQ(scenesSuffixForSize(640, 1280), "small") << "strictly above twice the width";
    // Zero width is a case of its own: 1280 is above twice 0, yet the answer is "small".
    EXPECT_EQ(scenesSuffixForSize(0, 1280), "small");

    const auto saved = Globals::CharacterData;
    Globals::CharacterData
        = {{"rainy", eng::ValueMap {{"category", "weather"}}}, {"plain", eng::ValueMap {}}};
    // A suit without a category, or one not in the data at all, counts as its own category.
    EXPECT_EQ(getCategoryNameBySuitName("rainy"), "weather");
    EXPECT_EQ(getCategoryNameBySuitName("plain"), "plain");
    EXPECT_EQ(getCategoryNameBySuitName("unknown"), "unknown");
    Globals::CharacterData = saved;
}

TEST(EditorScenesTest, CatalogueKeysThatLeaveTheScenesFolderAreRefused)
{
    std::vector<std::string> reports;
    auto previousSink = eng::setReportSink([&](std::string_view text) { reports.emplace_back(text); });
    auto& files = eng::FileUtils::getInstance();
    const auto savedWritable = files.getWritablePath();
    std::random_device seed;
    const auto folder = std::filesystem::temp_directory_path() / ("kz2-editor-" + std::to_string(seed()));
    files.setWritablePath(folder.string());
    std::filesystem::create_directories(folder / "scenes");
    // A key names a plist in the scenes folder, as tower does scenes/tower.plist. The three keys
    // with a slash or backslash are refused with a report each and appear in neither result.
    const eng::ValueMap catalogue {{"tower", 1}, {"bridge", 1}, {"../secret", 1}, {"a\\b", 1}, {"x/y", 1}};
    files.writeValueMapToFile(catalogue, (folder / "scenes/scene_catalog.plist").string());
    files.writeValueMapToFile({{"theme", "space"}}, (folder / "scenes/tower.plist").string());
    files.writeValueMapToFile({{"theme", "original"}}, (folder / "scenes/bridge.plist").string());

    EXPECT_EQ(
        getEditorScenesForSelectedCharacter(""), (SceneList {{"BRIDGE", "bridge"}, {"TOWER", "tower"}}));
    EXPECT_EQ(getEditorScenesForSelectedCharacter("space"), (SceneList {{"TOWER", "tower"}}));
    EXPECT_EQ(reports.size(), 6u) << "three bad keys, in each of the two reads";

    files.setWritablePath(savedWritable);
    std::filesystem::remove_all(folder);
    // The sink writes into the local reports, so it has to be replaced before that vector goes out
    // of scope.
    eng::setReportSink(previousSink);
}

} // namespace
} // namespace kz2
