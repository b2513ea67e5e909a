/*
 * Turns a parsed scenes file into theme lists per category, exclusion lists and copy counts, and
 * deals shuffled decks from them. One shared library is built by initLibrary; its getters gather
 * positions in "scenes" and pass them to a SceneSelector, which shuffles and deals them. A
 * selector points at the library's own map, so it must not be used after releaseLibrary. Building
 * a deck and finishing a pass both draw from Globals::Randomizer, so the order in which decks are
 * built and dealt is part of what a seed reproduces.
 */
#include "Generation/SceneLibrary.h"

#include "Base/Report.h"
#include "Core/Globals.h"
#include "Utils/Hash.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <random>

namespace kz2 {
namespace {

constexpr const char* ScenesFile = "res/scenes.plist";
constexpr std::size_t SuffixedKeyParts = 2;
// Extra copies make a scene come that many times more often in a pass; a deck grows by them on every
// deal, so a number out of all proportion would take all memory.
constexpr std::int32_t MaxProbabilityCopies = 100;

std::unique_ptr<SceneLibrary>& libraryInstance()
{
    static std::unique_ptr<SceneLibrary> instance;
    return instance;
}

// A missing key gives the vector of the shared Null value, so callers get a reference either way
// and need no null test.
const eng::ValueVector& scenesOf(const eng::ValueMap& file)
{
    auto found = file.find(SceneLibrary::ScenesKey);
    return found == file.end() ? eng::Value::Null.asValueVector() : found->second.asValueVector();
}

std::int32_t copiesOf(const eng::Value& value, std::int32_t index)
{
    const std::int32_t asked = value.asInt();
    // Asking for 250 gives 100 and asking for -3 gives 0; both are reported. The result is later
    // cast to an unsigned count, so it must not be negative.
    const std::int32_t copies = std::clamp(asked, 0, MaxProbabilityCopies);
    if (copies != asked) {
        eng::reportf("{}: scene {} asks for {} extra copies; it gets {}", ScenesFile, index, asked, copies);
    }
    return copies;
}

} // namespace

SceneSelector::SceneSelector(const eng::ValueMap& scenesMap, SceneIndexes indexes)
    : _sceneIndexes(std::move(indexes))
    , _scenesMap(&scenesMap)
{
    shuffle();
}

void SceneSelector::shuffle()
{
    // Forward Fisher-Yates: each position takes a uniformly drawn entry of the rest.
    for (std::size_t k = 0; k + 1 < _sceneIndexes.size(); ++k) {
        // With five entries, k = 0 gives rest = 4 and a draw from 0 to 4; zero leaves the entry in
        // place. The loop tests k + 1 < size, so an empty deck never reaches this subtraction.
        const auto rest = _sceneIndexes.size() - 1 - k;
        const auto j = std::uniform_int_distribution<std::size_t>(0, rest)(Globals::Randomizer);
        if (j != 0) {
            std::swap(_sceneIndexes[k], _sceneIndexes[k + j]);
        }
    }
    _nextIndex = 0;
}

void SceneSelector::addScenes(const SceneIndexes& indexes)
{
    // The position in the deal is kept, so without a shuffle the new entries would all come at the
    // end of the current pass.
    _sceneIndexes.insert(_sceneIndexes.end(), indexes.begin(), indexes.end());
}

void SceneSelector::removeScene(std::int32_t index)
{
    auto found = std::find(_sceneIndexes.begin(), _sceneIndexes.end(), index);
    if (found == _sceneIndexes.end()) {
        return;
    }
    // An entry already dealt shifts the rest one place left. In {4, 7, 9} with _nextIndex 2,
    // removing 4 leaves {7, 9} and _nextIndex 1, so 9 is still next.
    if (static_cast<std::size_t>(found - _sceneIndexes.begin()) < _nextIndex) {
        --_nextIndex;
    }
    _sceneIndexes.erase(found);
    // Taking out the last entry while it was next leaves the position one past the end, so it
    // returns to the front.
    if (_nextIndex >= _sceneIndexes.size()) {
        _nextIndex = 0;
    }
}

std::int32_t SceneSelector::getNextSceneIndex()
{
    if (_sceneIndexes.empty()) {
        return -1;
    }
    const auto index = _sceneIndexes[std::min(_nextIndex, _sceneIndexes.size() - 1)];
    // The index was read first because the shuffle reorders the deck. The reshuffle comes with the
    // last deal of a pass, not with the next request, and may put the same scene first again.
    if (++_nextIndex >= _sceneIndexes.size()) {
        shuffle();
    }
    return index;
}

const eng::ValueMap* SceneSelector::getNextScene()
{
    const auto index = getNextSceneIndex();
    // A default-constructed selector has no map; it can deal indexes added to it, but no scenes.
    if (index < 0 || _scenesMap == nullptr) {
        return nullptr;
    }
    const auto& scenes = scenesOf(*_scenesMap);
    // The library kept only indexes inside "scenes", so this holds for every deck it built.
    return static_cast<std::size_t>(index) < scenes.size() ? &scenes[index].asValueMap() : nullptr;
}

void SceneLibrary::initLibrary(const eng::ValueMap& scenesFile, std::string_view suffix)
{
    auto& instance = libraryInstance();
    if (!instance) {
        instance = std::make_unique<SceneLibrary>();
        instance->compileLibrary(scenesFile, suffix);
    }
}

SceneLibrary* SceneLibrary::getInstance()
{
    return libraryInstance().get();
}

void SceneLibrary::releaseLibrary()
{
    // Selectors and scene pointers obtained from the library must be dropped before this.
    libraryInstance().reset();
}

const eng::ValueVector& SceneLibrary::scenes() const
{
    return scenesOf(_scenesMap);
}

// Sorts the indexes of each list under its category. With suffix "small", the keys "easy" and
// "easy|small" both fill "easy", while "easy|big" is skipped.
void SceneLibrary::compileLibrary(const eng::ValueMap& scenesFile, std::string_view suffix)
{
    // Copied first, because `all` and every selector refer to this copy and not to the argument.
    _scenesMap = scenesFile;
    _categoryScenes.clear();
    _exclusiveScenes.clear();
    _probabilityCopies.clear();
    const auto& all = scenes();
    if (all.empty()) {
        eng::reportf("{}: no \"scenes\"; every deck is empty", ScenesFile);
    }
    for (const auto& [key, list] : _scenesMap) {
        if (key == ScenesKey) {
            continue;
        }
        const auto parts = splitStringToStringVector(key, "|");
        if (parts.size() == SuffixedKeyParts && parts[1] != suffix) {
            continue;
        }
        const auto category = sdbm(parts.size() == SuffixedKeyParts ? parts[0] : key);
        for (const auto& value : list.asValueVector()) {
            const auto index = value.asInt();
            // Checked here once, so the lists compiled below hold only positions that exist in
            // "scenes".
            if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
                eng::reportf("{}: \"{}\" lists scene {}, which does not exist", ScenesFile, key, index);
                continue;
            }
            const auto& scene = all[index].asValueMap();
            auto theme = scene.find("theme");
            // A scene without a theme enters no category, and its exclusions and copies are not
            // read from this listing.
            if (theme == scene.end()) {
                continue;
            }
            _categoryScenes[category].emplace(sdbm(theme->second.asString()), index);
            if (auto exclusive = scene.find("exclusive"); exclusive != scene.end()) {
                for (const auto& name : exclusive->second.asValueVector()) {
                    // A scene listed in two categories is added twice, which does no harm, as only
                    // membership is tested.
                    _exclusiveScenes[sdbm(name.asString())].push_back(index);
                }
            }
            if (auto copies = scene.find("probabilityCopies"); copies != scene.end()) {
                // Assigned rather than summed, so being listed in several categories does not
                // multiply the copies.
                _probabilityCopies[index] = copiesOf(copies->second, index);
            }
        }
    }
}

const eng::ValueMap* SceneLibrary::getSceneByIndex(std::int64_t index) const
{
    const auto& all = scenes();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
        eng::reportf("{}: no scene {}", ScenesFile, index);
        return nullptr;
    }
    return &all[index].asValueMap();
}

SceneSelector SceneLibrary::getSceneSelectorForCategory(std::uint64_t category) const
{
    // An empty deck still resolves through the library, so scenes added to it later can be dealt.
    auto found = _categoryScenes.find(category);
    if (found == _categoryScenes.end()) {
        return SceneSelector(_scenesMap, {});
    }
    SceneIndexes indexes;
    // The multimap is walked in order of theme hash, so the deck has a fixed order before its
    // shuffle and one seed gives one result.
    for (const auto& [theme, index] : found->second) {
        indexes.push_back(index);
    }
    return SceneSelector(_scenesMap, std::move(indexes));
}

SceneSelector SceneLibrary::getSceneSelectorForCategoryAndCharacter(
    std::uint64_t category, std::uint64_t name) const
{
    // The name serves both as the theme wanted and as the one whose exclusive scenes are dropped.
    return getSceneSelectorForCategoryAndCharacters(category, {name}, name);
}

SceneSelector SceneLibrary::getSceneSelectorForIndexes(SceneIndexes indexes) const
{
    return SceneSelector(_scenesMap, std::move(indexes));
}

SceneSelector SceneLibrary::getSceneSelectorForCategoryAndCharacters(
    std::uint64_t category, std::vector<std::uint64_t> names, std::uint64_t excluded) const
{
    auto found = _categoryScenes.find(category);
    if (found == _categoryScenes.end()) {
        return SceneSelector(_scenesMap, {});
    }
    // A name given twice would add its scenes twice and double their share of the deck. Sorting
    // also makes the result independent of the order of the names.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    SceneIndexes indexes;
    for (auto name : names) {
        auto [first, last] = found->second.equal_range(name);
        for (auto it = first; it != last; ++it) {
            indexes.push_back(it->second);
        }
    }
    // Exclusions go first, so no copies are made of scenes that drop out. Both steps precede the
    // selector, whose constructor shuffles the finished list.
    processExclusives(indexes, {excluded});
    processProbabilityCopies(indexes);
    return SceneSelector(_scenesMap, std::move(indexes));
}

void SceneLibrary::processExclusives(SceneIndexes& indexes, const std::vector<std::uint64_t>& names) const
{
    SceneIndexes excluded;
    for (auto name : names) {
        if (auto found = _exclusiveScenes.find(name); found != _exclusiveScenes.end()) {
            excluded.insert(excluded.end(), found->second.begin(), found->second.end());
        }
    }
    std::erase_if(indexes, [&](std::int32_t index) {
        return std::find(excluded.begin(), excluded.end(), index) != excluded.end();
    });
}

void SceneLibrary::processProbabilityCopies(SceneIndexes& indexes) const
{
    // Gathered apart, since appending to `indexes` inside the loop could invalidate its iterators.
    // With {4, 7} and two copies for 7, the result is {4, 7, 7, 7}, so 7 comes three times a pass.
    SceneIndexes copies;
    for (auto index : indexes) {
        if (auto found = _probabilityCopies.find(index); found != _probabilityCopies.end()) {
            copies.insert(copies.end(), static_cast<std::size_t>(found->second), index);
        }
    }
    indexes.insert(indexes.end(), copies.begin(), copies.end());
}

} // namespace kz2
