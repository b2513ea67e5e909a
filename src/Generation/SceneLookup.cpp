/*
 * Answers questions about the prebuilt scenes and the editor's saved ones: lookup by name, a
 * random pick by theme and classification, and sorted lists of names. loadPrebuiltScenes comes
 * first; it fills the scene library, Globals::PrebuiltScenes and two hash indexes, which the
 * lookups and picks then read. The indexes hold positions in "scenes", so they fit only the map
 * they were built from; after replacing that map, call clearSceneIndexes and then
 * prepareSceneIndexes. Scene pointers returned here point into the global map and last only as
 * long as its contents.
 */
#include "Generation/SceneLookup.h"

#include "Base/Report.h"
#include "Core/CharacterRecords.h"
#include "Core/Globals.h"
#include "Files/FileUtils.h"
#include "Generation/SceneLibrary.h"
#include "Scene/Director.h"
#include "Utils/Hash.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <unordered_map>

namespace kz2 {
namespace {

constexpr const char* ScenesFile = "res/scenes.plist";
constexpr const char* BigSuffix = "big";
constexpr const char* SmallSuffix = "small";
constexpr float TallScreenRatio = 2.0f; // height over width
constexpr std::size_t SuffixedKeyParts = 2;
constexpr const char* EditorKey = "editor";
constexpr const char* DefaultTheme = "original";

std::unordered_map<std::uint64_t, std::int32_t>& sceneIndexByName()
{
    static std::unordered_map<std::uint64_t, std::int32_t> s_sceneIndexByName;
    return s_sceneIndexByName;
}

std::unordered_multimap<std::uint64_t, std::int32_t>& sceneIndexesByTheme()
{
    static std::unordered_multimap<std::uint64_t, std::int32_t> s_sceneIndexesByTheme;
    return s_sceneIndexesByTheme;
}

// Raises only the letters a to z, whatever the locale, and leaves other bytes alone, so multi-byte
// UTF-8 characters stay whole. "ice_2" becomes "ICE_2".
std::string displayName(const std::string& name)
{
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
        [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return upper;
}

// A catalogue key names one file in the scenes folder; anything that could leave it is refused.
bool isPlainFileName(std::string_view name)
{
    // Two dots are refused anywhere in the name: "my.scene" passes, "a..b" does not.
    return !name.empty() && name.find('/') == std::string_view::npos
        && name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// Null both when the key is missing and when its value is not a list, so callers have a single
// case to test.
const eng::ValueVector* prebuiltScenes()
{
    auto found = Globals::PrebuiltScenes.find(SceneLibrary::ScenesKey);
    return found == Globals::PrebuiltScenes.end() || found->second.getType() != eng::Value::Type::Vector
        ? nullptr
        : &found->second.asValueVector();
}

// A missing field reads as an empty string; callers that must tell the two apart test contains()
// first.
std::string stringField(const eng::ValueMap& scene, const char* key)
{
    auto found = scene.find(key);
    return found == scene.end() ? std::string() : found->second.asString();
}

// Compares with Globals::ActiveCharacter, not with the theme a caller asks for. A scene whose
// "exclusive" is missing or not a list counts as exclusive to nobody.
bool isExclusiveToActiveCharacter(const eng::ValueMap& scene)
{
    auto exclusive = scene.find("exclusive");
    if (exclusive == scene.end() || exclusive->second.getType() != eng::Value::Type::Vector) {
        return false;
    }
    const auto& names = exclusive->second.asValueVector();
    return std::any_of(names.begin(), names.end(),
        [](const eng::Value& name) { return name.asString() == Globals::ActiveCharacter; });
}

} // namespace

std::string scenesSuffixForSize(float width, float height)
{
    // 1080 by 2340 gives about 2.17, so "big"; 1080 by 1920 gives about 1.78, so "small". A ratio
    // of exactly 2 is "small", and so is a width of zero, which is tested before the division.
    return width > 0.0f && height / width > TallScreenRatio ? BigSuffix : SmallSuffix;
}

std::string getScenesSuffixByScreenSize()
{
    // The director must already know the window size, so scenes can be loaded only after the
    // window is set up.
    const auto size = eng::Director::getInstance()->getWinSize();
    return scenesSuffixForSize(size.width, size.height);
}

bool isTallScreenDetected()
{
    return getScenesSuffixByScreenSize() == BigSuffix;
}

void loadPrebuiltScenes()
{
    auto file = eng::FileUtils::getInstance().getValueMapFromFile(ScenesFile);
    const auto suffix = getScenesSuffixByScreenSize();
    // Must run before the move below, which takes the values out of `file`.
    SceneLibrary::initLibrary(file, suffix);
    // The library keeps its own copy; this one takes the parsed scenes over rather than copying
    // every object of every deck once more.
    Globals::PrebuiltScenes = {std::make_move_iterator(file.begin()), std::make_move_iterator(file.end())};
    // Reads Globals::PrebuiltScenes, so it has to follow the assignment above. The same suffix
    // goes to the library and to the indexes, which keeps their choice of scenes in step.
    prepareSceneIndexes(suffix);
}

void clearSceneIndexes()
{
    sceneIndexByName().clear();
    sceneIndexesByTheme().clear();
}

void prepareSceneIndexes(const std::string& suffix)
{
    // The name index alone tells whether the work is done; if no scene had a name, the next call
    // builds both again.
    if (!sceneIndexByName().empty()) {
        return;
    }
    auto found = Globals::PrebuiltScenes.find(SceneLibrary::ScenesKey);
    if (found == Globals::PrebuiltScenes.end()) {
        return;
    }
    // Both are filled aside and moved in at the end, so the shared indexes change only once the
    // whole list has been read.
    std::unordered_map<std::uint64_t, std::int32_t> byName;
    std::unordered_multimap<std::uint64_t, std::int32_t> byTheme;
    const auto& scenes = found->second.asValueVector();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto& scene = scenes[i].asValueMap();
        const auto position = static_cast<std::int32_t>(i);
        if (auto classification = scene.find("classification"); classification != scene.end()) {
            const auto parts = splitStringToStringVector(classification->second.asString(), "|");
            // With suffix "small", a scene classed "hard|big" enters neither index, while "hard"
            // and "hard|small" enter both.
            if (parts.size() == SuffixedKeyParts && parts[1] != suffix) {
                continue;
            }
        }
        if (auto name = scene.find("name"); name != scene.end()) {
            // When several scenes that pass the suffix test share a name, the last one wins. The
            // theme index below keeps them all.
            byName[sdbm(name->second.asString())] = position;
        }
        if (auto theme = scene.find("theme"); theme != scene.end()) {
            byTheme.emplace(sdbm(theme->second.asString()), position);
        }
    }
    sceneIndexByName() = std::move(byName);
    sceneIndexesByTheme() = std::move(byTheme);
}

std::int32_t getSceneIndexByName(std::string_view name)
{
    const auto& index = sceneIndexByName();
    auto found = index.find(sdbm(name));
    // Also -1 while the indexes have not been built.
    return found == index.end() ? -1 : found->second;
}

std::string getCategoryNameBySuitName(const std::string& suitName)
{
    const eng::ValueMap* record = characterRecord(suitName);
    // A suit without a record and a record without a category both fall back to the suit name, so
    // callers get a usable name either way.
    if (record == nullptr) {
        return suitName;
    }
    auto category = record->find("category");
    return category == record->end() ? suitName : category->second.asString();
}

SceneList getEditorScenesForSelectedCharacter(const std::string& name)
{
    auto& files = eng::FileUtils::getInstance();
    const auto folder = files.getWritablePath() + "scenes/";
    SceneList list;
    for (const auto& [key, unused] : files.getValueMapFromFile(folder + "scene_catalog.plist")) {
        // The key becomes part of a path below, so the test has to come before any use of it.
        if (!isPlainFileName(key)) {
            eng::reportf("{}scene_catalog.plist: \"{}\" is not a scene file name", folder, key);
            continue;
        }
        // Without a theme to match, the catalogue alone is enough and no scene file is opened.
        if (name.empty()) {
            list.emplace_back(displayName(key), key);
            continue;
        }
        // The theme is stored only in the scene's own file, so filtering reads one file per
        // catalogue key. A file without a theme is left out.
        const auto scene = files.getValueMapFromFile(folder + key + ".plist");
        auto theme = scene.find("theme");
        if (theme != scene.end() && theme->second.asString() == name) {
            list.emplace_back(displayName(key), key);
        }
    }
    std::sort(list.begin(), list.end());
    return list;
}

const eng::Value* getSceneByName(std::string_view name)
{
    const eng::ValueVector* scenes = prebuiltScenes();
    const std::int32_t index = getSceneIndexByName(name);
    // The index was built earlier, so it is checked against the list as it is now.
    if (scenes == nullptr || index < 0 || static_cast<std::size_t>(index) >= scenes->size()) {
        return nullptr;
    }
    return &(*scenes)[static_cast<std::size_t>(index)];
}

const eng::Value* selectRandomSceneForClassification(
    const std::string& theme, const std::string& classification)
{
    const eng::ValueVector* scenes = prebuiltScenes();
    if (scenes == nullptr) {
        return nullptr;
    }
    std::vector<std::size_t> candidates;
    const auto [first, last] = sceneIndexesByTheme().equal_range(sdbm(theme));
    for (auto it = first; it != last; ++it) {
        const auto position = static_cast<std::size_t>(it->second);
        // The whole text is compared, so a scene classed "easy|small" does not answer "easy".
        if (position < scenes->size()
            && stringField((*scenes)[position].asValueMap(), "classification") == classification) {
            candidates.push_back(position);
        }
    }
    // Leaves before the draw: size() - 1 would wrap around on an empty list, and a failed search
    // does not advance Globals::Randomizer.
    if (candidates.empty()) {
        return nullptr;
    }
    const auto pick
        = std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(Globals::Randomizer);
    return &(*scenes)[candidates[pick]];
}

const eng::Value* selectRandomEasySceneForTheme(const std::string& theme, bool fallBack)
{
    const eng::Value* scene = selectRandomSceneForClassification(theme, "easy");
    // The failed first search drew nothing, so the fallback still costs at most one pick. The
    // result is null if the default theme has no easy scene either.
    return scene == nullptr && fallBack ? selectRandomSceneForClassification(DefaultTheme, "easy") : scene;
}

const eng::Value* selectRandomHardSceneForTheme(const std::string& theme, bool fallBack)
{
    const eng::Value* scene = selectRandomSceneForClassification(theme, "hard");
    // Falls back in the same way as the easy pick, but among hard scenes.
    return scene == nullptr && fallBack ? selectRandomSceneForClassification(DefaultTheme, "hard") : scene;
}

SceneList getPrebuiltScenesForSelectedCharacter(const std::string& name, bool includeEditor)
{
    const eng::ValueVector* scenes = prebuiltScenes();
    SceneList list;
    if (scenes == nullptr) {
        return list;
    }
    const std::string theme = name.empty() ? Globals::ActiveCharacter : name;
    const std::string suffix = getScenesSuffixByScreenSize();
    for (const auto& [key, indexes] : Globals::PrebuiltScenes) {
        // "scenes" holds the scenes themselves; the other lists hold positions in it.
        if (key == SceneLibrary::ScenesKey || (key == EditorKey && !includeEditor)
            || indexes.getType() != eng::Value::Type::Vector) {
            continue;
        }
        const auto parts = splitStringToStringVector(key, "|");
        // Follows the library's rule: on a "small" screen "easy|big" is skipped, while "easy" and
        // "easy|small" are read.
        if (parts.size() == SuffixedKeyParts && parts[1] != suffix) {
            continue;
        }
        for (const eng::Value& index : indexes.asValueVector()) {
            const int position = index.asInt();
            // A list that points past the scenes names nothing.
            if (position < 0 || static_cast<std::size_t>(position) >= scenes->size()) {
                continue;
            }
            const auto& scene = (*scenes)[static_cast<std::size_t>(position)].asValueMap();
            // Exclusivity is judged for the active character even when `name` asks for another
            // theme.
            if (!scene.contains("name") || !scene.contains("theme") || isExclusiveToActiveCharacter(scene)) {
                continue;
            }
            if (stringField(scene, "theme") == theme) {
                const std::string sceneName = stringField(scene, "name");
                // Nothing removes duplicates, so a scene on two accepted lists appears twice.
                list.emplace_back(displayName(sceneName), sceneName);
            }
        }
    }
    std::sort(list.begin(), list.end());
    return list;
}

SceneList getAllPrebuiltScenes()
{
    SceneList list;
    if (const eng::ValueVector* scenes = prebuiltScenes()) {
        for (const eng::Value& entry : *scenes) {
            const auto& scene = entry.asValueMap();
            // Reads "scenes" directly, so category lists, screen suffix and exclusivity play no
            // part here.
            if (scene.contains("name") && scene.contains("theme")) {
                const std::string sceneName = stringField(scene, "name");
                list.emplace_back(displayName(sceneName), sceneName);
            }
        }
    }
    // Pairs sort by display name first and by scene name where those are equal.
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace kz2
