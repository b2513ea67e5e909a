/*
 * Tests how frame and sound names are resolved through the current theme, and how the cache of
 * character packages holds and releases what they list. ThemeTest fills the frame cache with names
 * in several theme folders, switches themes and checks which frame, name or package comes back.
 * ResourceCacheTest registers small packages of its own, loads them through the cache and runs the
 * scheduler's queue until nothing is pending. Both rely on global state, such as the active
 * character and the registered packages, which has to be cleared after use.
 */
#include "ResourceTestSupport.h"

#include "Core/Globals.h"
#include "CountedAllocations.h"
#include "Render/GLProgram.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceHooks.h"
#include "Resources/ResourceLibrary.h"

#include <algorithm>

namespace kz2 {
namespace {

using test::ResourceTest;

class ThemeTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        prepareLibraryOverStandInShaders();
        auto* frames = eng::SpriteFrameCache::getInstance();
        // The names are spread so that each lookup step has its own case: shared.png exists for
        // rainy and original, only-headphones.png for one theme alone, and gold-coin.png also
        // without a folder.
        for (const char* name : {"headphones/only-headphones.png", "rainy/shared.png", "original/shared.png",
                 "original/gold-coin.png", "rainy/gold-coin.png", "gold-coin.png"}) {
            frames->addSpriteFrame(eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 1, 1}), name);
        }
    }
    void TearDown() override
    {
        ResourceLibrary::clear();
        ResourceTest::TearDown();
    }
    static eng::SpriteFrame* exact(const char* name)
    {
        return eng::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }
};

TEST_F(ThemeTest, FramesComeFromTheThemeThenTheDefaultArtThenThePreviousTheme)
{
    std::vector<std::string> themes;
    // The listener writes to a local vector, so it has to be taken off again before the test
    // returns.
    ResourceHooks::setThemeListener([&](std::string_view theme) { themes.emplace_back(theme); });
    // Folders left by an earlier test would make the switch below a later one, and the previous
    // theme would then differ.
    resourceHelper::clearThemeFolders();
    resourceHelper::setThemeResourceFolder("headphones");
    EXPECT_EQ(resourceHelper::previousThemeFolder(), "headphones/") << "the first switch sets both";
    resourceHelper::setThemeResourceFolder("rainy");
    EXPECT_EQ(Globals::ActiveTheme, "rainy");
    EXPECT_EQ(Globals::ActiveCharacter, "rainy");

    EXPECT_EQ(resourceHelper::getSpriteFrameForTheme("shared.png"), exact("rainy/shared.png"));
    EXPECT_EQ(resourceHelper::getSpriteNameForTheme("shared.png"), "rainy/shared.png");
    // Neither rainy nor original has this frame, so the search goes on to the previous theme,
    // headphones.
    EXPECT_EQ(resourceHelper::getSpriteFrameForTheme("only-headphones.png"),
        exact("headphones/only-headphones.png"));
    // The flag tells whether the previous theme's folder counts as well.
    EXPECT_FALSE(resourceHelper::containsSpriteFrameForTheme("only-headphones.png", false));
    EXPECT_TRUE(resourceHelper::containsSpriteFrameForTheme("only-headphones.png", true));

    // Now rainy is the previous theme and headphones drops out of the search. The frame shared.png
    // also exists for rainy, but the default art is tried before the previous theme.
    resourceHelper::setThemeResourceFolder("space");
    EXPECT_EQ(resourceHelper::getSpriteFrameForTheme("shared.png"), exact("original/shared.png"));
    expectReports = true;
    EXPECT_EQ(resourceHelper::getSpriteFrameForTheme("only-headphones.png"), nullptr);
    EXPECT_EQ(resourceHelper::getSpriteForTheme("only-headphones.png"), nullptr);
    // The name lookup does not answer null for a frame found nowhere: it returns the name under
    // the previous theme's folder.
    EXPECT_EQ(resourceHelper::getSpriteNameForTheme("only-headphones.png"), "rainy/only-headphones.png");
    EXPECT_EQ(reports.size(), 1u) << "a missing frame is reported once";

    // The theme and the character part ways here: the theme becomes original while the character
    // keeps the name it was given. The listener hears the resolved theme, so its last entry is
    // original, not football.
    resourceHelper::setThemeResourceFolder("football");
    EXPECT_EQ(Globals::ActiveTheme, "original") << "an unregistered character takes the default theme";
    EXPECT_EQ(Globals::ActiveCharacter, "football");
    EXPECT_EQ(themes, (std::vector<std::string> {"headphones", "rainy", "space", "original"}));
    ResourceHooks::setThemeListener({});
}

TEST_F(ThemeTest, TheDelegateResolvesDefaultArtNamesThroughTheTheme)
{
    resourceHelper::setThemeResourceFolder("rainy");
    SpriteDelegate* delegate = enableSceneSpriteReaderDelegate();
    // Only names that start with the default folder are sent through the theme. The bare
    // gold-coin.png is taken literally although rainy has one too, and an unknown name gives null
    // without a report.
    EXPECT_EQ(delegate->getSpriteFrameByName("original/gold-coin.png"), exact("rainy/gold-coin.png"));
    EXPECT_EQ(delegate->getSpriteFrameByName("gold-coin.png"), exact("gold-coin.png"));
    EXPECT_EQ(delegate->getSpriteFrameByName("nothing.png"), nullptr);
    // The frame cache outlives the test, so no delegate may stay behind on it.
    eng::SpriteFrameCache::getInstance()->setDelegate(nullptr);
    EXPECT_EQ(resourceHelper::getAudioFile("object/basketball/ch_ball_blackhole"),
        "audio-ogg/object/basketball/ch_ball_blackhole.ogg");
}

TEST_F(ThemeTest, PlayingAnimationsLookThemedFramesUpWithoutAllocating)
{
    // Timelines look their frames up by name whenever a key changes, so a flapping monster asks
    // many times a second; names this long do not fit a string's own buffer.
    constexpr const char* Wing = "monsters/flapping/wing-frame-long-name-02.png";
    auto* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFrame(
        eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 1, 1}), std::string("rainy/") + Wing);
    resourceHelper::setThemeResourceFolder("rainy");
    frames->setDelegate(enableSceneSpriteReaderDelegate());
    // Built before the count starts, because making this string allocates by itself.
    const std::string defaultName = std::string("original/") + Wing;
    eng::SpriteFrame* themed = exact((std::string("rainy/") + Wing).c_str());
    ASSERT_NE(themed, nullptr);
    // These first lookups also keep any one-time setup out of the count.
    ASSERT_EQ(frames->getSpriteFrameByName(defaultName), themed);
    ASSERT_EQ(resourceHelper::getSpriteFrameForTheme(Wing), themed);

    const std::uint64_t before = countedAllocations();
    // Each round makes one lookup through the delegate and one by theme, so 200 lookups in all
    // must not allocate once.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(frames->getSpriteFrameByName(defaultName), themed);
        EXPECT_EQ(resourceHelper::getSpriteFrameForTheme(Wing), themed);
    }
    EXPECT_EQ(countedAllocations() - before, 0u);
    frames->setDelegate(nullptr);
}

TEST_F(ThemeTest, ASheetLoadsAndUnloadsOutsideAnyPackage)
{
    writeSheet("whatsnew", "whatsnew/a.png", "whatsnew/b.png");
    resourceHelper::unloadSpriteSheetFromCache("whatsnew"); // never loaded: nothing happens
    // The helper takes the bare sheet name and finds the files that writeSheet put under res.
    resourceHelper::loadSpriteSheetToCache("whatsnew");
    eng::SpriteFrame* loaded = exact("whatsnew/a.png");
    ASSERT_NE(loaded, nullptr);
    resourceHelper::loadSpriteSheetToCache("whatsnew");
    EXPECT_EQ(exact("whatsnew/a.png"), loaded) << "an image already cached loads nothing again";
    resourceHelper::unloadSpriteSheetFromCache("whatsnew");
    EXPECT_EQ(exact("whatsnew/a.png"), nullptr);
}

TEST_F(ThemeTest, CharacterDescriptionsAndTheRecipesSoundLists)
{
    EXPECT_NE(eng::GLProgramCache::getInstance()->getGLProgram("flashglow"), nullptr);
    // An unregistered name gets the default description, so callers need no check for a missing
    // character.
    const CharacterSuitDesc unknown = ResourceLibrary::getCharacterDesc("nobody");
    EXPECT_EQ(unknown.name, "original");
    EXPECT_EQ(unknown.theme, "original");
    EXPECT_EQ(unknown.category, "");
    EXPECT_EQ(ResourceLibrary::getCharacterDesc("themeSounds").theme, "sounds");
    MsgTranstionSuit suit;
    suit.setCharacterSuit("rainy");
    EXPECT_EQ(suit.suit.theme, "rainy");

    expectReports = true; // the sounds are not among the fixtures
    // Asks for the package again on each call, because its sound list depends on the active
    // character at that moment.
    const auto themeSounds = [] {
        std::vector<std::string> names;
        const PackagePtr package = ResourceLibrary::getPackageByName("themeSounds");
        for (const auto& sound : package->getResources()) {
            names.push_back(sound.name);
        }
        return names;
    };
    // A world's every suit and its category preload the world's sounds, whatever they are called.
    struct Case {
        const char* character;
        std::size_t sounds;
        const char* world;
    } cases[] = {{"stoneage", 59, "stoneage"}, {"desert", 69, "desert"}, {"football", 24, "football"},
        {"original", 36, "original"}, {"disco", 38, "headphones"}, {"umbrella", 42, "rainy"},
        {"pilot", 43, "aviator"}, {"jetace", 43, "aviator"}};
    // Reads the list as the world's own character first, then as the character under test. For
    // umbrella, both the rainy list and its own must match and hold 42 sounds. Where the two names
    // are equal, as for desert, the comparison cannot fail and the count does the checking.
    for (const Case& c : cases) {
        Globals::ActiveCharacter = c.world;
        const std::vector<std::string> world = themeSounds();
        Globals::ActiveCharacter = c.character;
        EXPECT_EQ(themeSounds().size(), c.sounds) << c.character;
        EXPECT_EQ(themeSounds(), world) << c.character;
    }
    PackagePtr menu = ResourceLibrary::getPackageByName("menuSounds");
    EXPECT_EQ(menu->getResources().size(), 17u)
        << "the classic and space menu worlds' sounds; later worlds add theirs";
    // Fixed positions pin the order of the list, which the total alone would not catch.
    EXPECT_EQ(menu->getResources()[12].name, "audio-ogg/monster/mo_big_green_stomping_loop_v3.ogg");
    EXPECT_EQ(menu->getResources()[14].name, "audio-ogg/monster/mo_pink_alien_keyboard_loop.ogg");
    // The default character's package counts as loaded although nothing has started it.
    EXPECT_TRUE(ResourceLibrary::getPackageByName("original")->isPackageLoaded());
    EXPECT_TRUE(ResourceLibrary::getPackageByName("whatsnew")->getResources().empty());
    // The active character is global; without this, later tests would start with the last one from
    // the table.
    Globals::ActiveCharacter.clear();
}

// Registers red and blue, which share the common sheet and add one of their own, so that removing
// one package shows whether shared content survives. The package original stands in for characters
// that are not registered.
class ResourceCacheTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        writeSheet("common", "common/a.png", "common/b.png");
        writeSheet("red", "red/a.png", "red/b.png");
        writeSheet("blue", "blue/a.png", "blue/b.png");
        for (const char* name : {"red", "blue"}) {
            // The factory runs long after the loop has moved on, so it captures the name pointer
            // by value.
            ResourceLibrary::registerPackage(name,
                [name] {
                    // The name given here does not last: once held, the package goes by the theme
                    // from its description, which the test for red checks.
                    auto package = std::make_unique<ResourcePackage>("recipe");
                    package->addSpriteSheet("common");
                    package->addSpriteSheet(name);
                    return package;
                },
                {name, name, name});
        }
        ResourceLibrary::registerPackage("original",
            [] { return std::make_unique<ResourcePackage>("original"); },
            {"original", "original", "original"});
    }
    // The cache lets its packages go first, while the library that described them and the frame
    // caches are still filled.
    void TearDown() override
    {
        cache.clear();
        ResourceLibrary::clear();
        ResourceTest::TearDown();
    }

    // Loading finishes through functions queued for the main thread, so a plain wait would never
    // end; this loop has to run the queue itself. It gives up after 20 seconds.
    bool pollUntilReady()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (cache.isPackagePending()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            eng::Director::getInstance()->getScheduler()->runQueuedFunctions();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static bool held(const char* frame)
    {
        return eng::SpriteFrameCache::getInstance()->findSpriteFrame(frame) != nullptr;
    }

    ResourceCache& cache = ResourceCache::getInstance();
};

TEST_F(ResourceCacheTest, RemovingAPackageKeepsWhatAnotherHeldPackageStillLists)
{
    EXPECT_FALSE(cache.isPackagePending()) << "nothing held";
    cache.loadPackageForCharacter("red");
    // A second request for a package already held adds nothing: three calls leave two packages.
    cache.loadPackageForCharacter("red");
    cache.loadPackageForCharacter("blue");
    cache.waitForAll();
    EXPECT_TRUE(cache.isPackagePending()) << "waitForAll does not wait";
    ASSERT_TRUE(pollUntilReady());
    ASSERT_EQ(cache.heldPackages().size(), 2u);
    EXPECT_EQ(cache.heldPackages()[0]->getName(), "red") << "held under the character's theme";

    // Unloading skips whatever another held package lists. Red's own frames go, while common stays
    // until blue, its last user, is removed.
    cache.removeAndUnloadPackage("red");
    EXPECT_FALSE(held("red/a.png"));
    EXPECT_TRUE(held("common/a.png")) << "blue still lists it";
    EXPECT_TRUE(held("blue/a.png"));
    cache.removeAndUnloadPackage("red"); // no longer held: nothing happens
    cache.removeAndUnloadPackage("blue");
    EXPECT_FALSE(held("common/a.png"));
    EXPECT_FALSE(held("blue/a.png"));
}

TEST_F(ResourceCacheTest, AnUnregisteredCharacterLoadsTheDefaultCharactersPackage)
{
    cache.loadPackageForCharacter("football");
    ASSERT_EQ(cache.heldPackages().size(), 1u);
    EXPECT_EQ(cache.heldPackages()[0]->getName(), "original");
    // Another unknown name leads to the same default package, which is already held, so the count
    // stays at 1.
    cache.loadPackageForCharacter("someone-else");
    EXPECT_EQ(cache.heldPackages().size(), 1u);
}

TEST_F(ResourceCacheTest, SoundPackagesTakeTurnsAndNeverMakeTheCachePending)
{
    // Counts the factory's runs, which shows whether a switch built a new package or kept the
    // current one.
    int menuBuilt = 0;
    ResourceLibrary::registerPackage("menuSounds",
        [&] {
            ++menuBuilt;
            auto package = std::make_unique<ResourcePackage>("menuSounds");
            package->addUnmangedResource([] { return ResourcePackage::Resource {}; });
            return package;
        },
        {"menuSounds", "sounds", "menuSounds"});
    ResourceLibrary::registerPackage("themeSounds",
        [] { return std::make_unique<ResourcePackage>("themeSounds"); },
        {"themeSounds", "sounds", "themeSounds"});
    cache.switchToMenuSoundResources();
    // Switching to the sounds already in use builds nothing, so the count stays at 1.
    cache.switchToMenuSoundResources();
    EXPECT_EQ(menuBuilt, 1);
    ASSERT_NE(cache.getMenuSoundsPackage(), nullptr);
    EXPECT_FALSE(cache.isPackagePending());
    // Only one of the two sound packages is held at a time. The switch drops the menu package, so
    // going back has to build it anew and the count reaches 2.
    cache.switchToThemeSoundResources();
    EXPECT_EQ(cache.getMenuSoundsPackage(), nullptr);
    EXPECT_NE(cache.getThemeSoundsPackage(), nullptr);
    cache.switchToMenuSoundResources();
    EXPECT_EQ(cache.getThemeSoundsPackage(), nullptr);
    EXPECT_EQ(menuBuilt, 2);
}

} // namespace
} // namespace kz2
