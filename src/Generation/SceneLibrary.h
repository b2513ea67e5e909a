#pragma once

#include "Files/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kz2 {

using SceneIndexes = std::vector<std::int32_t>;

// The sdbm hashes of the categories that the world generator deals from.
namespace SceneCategory {
inline constexpr std::uint64_t Easy = 0x36bab97e;
inline constexpr std::uint64_t Hard = 0x652d8a55;
inline constexpr std::uint64_t Designed = 0x5b573883;
inline constexpr std::uint64_t GameOver = 0x5a0151fa;
inline constexpr std::uint64_t Scores = 0xb145f17f;
inline constexpr std::uint64_t Tutorial = 0xaf3a3342;
} // namespace SceneCategory

// A deck of prebuilt scenes: shuffled when built, dealt one at a time and shuffled again once dealt
// out, so every entry comes once a pass. Shuffles draw from Globals::Randomizer, so one seed deals
// the same scenes.
class SceneSelector {
public:
    SceneSelector() = default;
    SceneSelector(const eng::ValueMap& scenesMap, SceneIndexes indexes);

    void shuffle();
    std::size_t getCount() const { return _sceneIndexes.size(); }
    // Appends without shuffling; callers shuffle next.
    void addScenes(const SceneIndexes& indexes);
    // Takes the first entry of that index out; the deal goes on with the entry after it.
    void removeScene(std::int32_t index);
    // The next scene entry, or null for an empty deck.
    const eng::ValueMap* getNextScene();
    // The next index, or -1 for an empty deck.
    std::int32_t getNextSceneIndex();

private:
    SceneIndexes _sceneIndexes;
    std::size_t _nextIndex = 0;
    const eng::ValueMap* _scenesMap = nullptr;
};

// The prebuilt scenes file compiled into category lists per theme, with exclusions and extra copies.
class SceneLibrary {
public:
    static constexpr const char* ScenesKey = "scenes";

    // Only the first call counts; run once by the start-up loading.
    static void initLibrary(const eng::ValueMap& scenesFile, std::string_view suffix);
    // The compiled library, or null before initLibrary.
    static SceneLibrary* getInstance();
    // Forgets the library (tests).
    static void releaseLibrary();

    void compileLibrary(const eng::ValueMap& scenesFile, std::string_view suffix);

    // The entry at that position of "scenes"; null, reported, outside it.
    const eng::ValueMap* getSceneByIndex(std::int64_t index) const;
    // Every scene of the category, whatever its theme, without exclusions or copies.
    SceneSelector getSceneSelectorForCategory(std::uint64_t category) const;
    SceneSelector getSceneSelectorForCategoryAndCharacter(std::uint64_t category, std::uint64_t name) const;
    // A deck of exactly those scenes.
    SceneSelector getSceneSelectorForIndexes(SceneIndexes indexes) const;
    // The category's scenes of those themes, less those that exclude `excluded`, with their copies.
    SceneSelector getSceneSelectorForCategoryAndCharacters(
        std::uint64_t category, std::vector<std::uint64_t> names, std::uint64_t excluded) const;

    void processExclusives(SceneIndexes& indexes, const std::vector<std::uint64_t>& names) const;
    void processProbabilityCopies(SceneIndexes& indexes) const;

private:
    const eng::ValueVector& scenes() const;

    eng::ValueMap _scenesMap;
    std::map<std::uint64_t, std::multimap<std::uint64_t, std::int32_t>> _categoryScenes;
    std::map<std::uint64_t, SceneIndexes> _exclusiveScenes;
    std::map<std::int32_t, std::int32_t> _probabilityCopies;
};

} // namespace kz2
