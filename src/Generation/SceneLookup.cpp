#include "Generation/SceneLookup.h"

#include "Base/Report.h"
#include "Core/Globals.h"
#include "Files/FileUtils.h"
#include "Generation/SceneLibrary.h"
#include "Scene/Director.h"
#include "Utils/Hash.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <unordered_map>

namespace kz2 {
namespace {

constexpr const char* ScenesFile = "res/scenes.plist";
constexpr const char* BigSuffix = "big";
constexpr const char* SmallSuffix = "small";
constexpr float TallScreenRatio = 2.0f; // height over width
constexpr std::size_t SuffixedKeyParts = 2;

std::unordered_map<std::uint64_t, std::int32_t>& sceneIndexByName()
{
    static std::unordered_map<std::uint64_t, std::int32_t> index;
    return index;
}

std::unordered_multimap<std::uint64_t, std::int32_t>& sceneIndexesByTheme()
{
    static std::unordered_multimap<std::uint64_t, std::int32_t> index;
    return index;
}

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
    return !name.empty() && name.find('/') == std::string_view::npos
        && name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

} // namespace

std::string scenesSuffixForSize(float width, float height)
{
    return width > 0.0f && height / width > TallScreenRatio ? BigSuffix : SmallSuffix;
}

std::string getScenesSuffixByScreenSize()
{
    const auto size = eng::Director::getInstance()->getWinSize();
    return scenesSuffixForSize(size.width, size.height);
}

bool isTallScreenDetected()
{
    return getScenesSuffixByScreenSize() == BigSuffix;
}

void loadPrebuiltScenes()
{
    const auto file = eng::FileUtils::getInstance().getValueMapFromFile(ScenesFile);
    const auto suffix = getScenesSuffixByScreenSize();
    SceneLibrary::initLibrary(file, suffix);
    Globals::PrebuiltScenes = {file.begin(), file.end()};
    prepareSceneIndexes(suffix);
}

void clearSceneIndexes()
{
    sceneIndexByName().clear();
    sceneIndexesByTheme().clear();
}

void prepareSceneIndexes(const std::string& suffix)
{
    if (!sceneIndexByName().empty()) {
        return;
    }
    auto found = Globals::PrebuiltScenes.find(SceneLibrary::ScenesKey);
    if (found == Globals::PrebuiltScenes.end()) {
        return;
    }
    std::unordered_map<std::uint64_t, std::int32_t> byName;
    std::unordered_multimap<std::uint64_t, std::int32_t> byTheme;
    const auto& scenes = found->second.asValueVector();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto& scene = scenes[i].asValueMap();
        const auto position = static_cast<std::int32_t>(i);
        if (auto classification = scene.find("classification"); classification != scene.end()) {
            const auto parts = splitStringToStringVector(classification->second.asString(), "|");
            if (parts.size() == SuffixedKeyParts && parts[1] != suffix) {
                continue;
            }
        }
        if (auto name = scene.find("name"); name != scene.end()) {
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
    return found == index.end() ? -1 : found->second;
}

std::string getCategoryNameBySuitName(const std::string& suitName)
{
    auto found = Globals::CharacterData.find(suitName);
    if (found == Globals::CharacterData.end()) {
        return suitName;
    }
    const auto& record = found->second.asValueMap();
    auto category = record.find("category");
    return category == record.end() ? suitName : category->second.asString();
}

SceneList getEditorScenesForSelectedCharacter(const std::string& name)
{
    auto& files = eng::FileUtils::getInstance();
    const auto folder = files.getWritablePath() + "scenes/";
    SceneList list;
    for (const auto& [key, unused] : files.getValueMapFromFile(folder + "scene_catalog.plist")) {
        if (!isPlainFileName(key)) {
            eng::reportf("{}scene_catalog.plist: \"{}\" is not a scene file name", folder, key);
            continue;
        }
        if (name.empty()) {
            list.emplace_back(displayName(key), key);
            continue;
        }
        const auto scene = files.getValueMapFromFile(folder + key + ".plist");
        auto theme = scene.find("theme");
        if (theme != scene.end() && theme->second.asString() == name) {
            list.emplace_back(displayName(key), key);
        }
    }
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace kz2
