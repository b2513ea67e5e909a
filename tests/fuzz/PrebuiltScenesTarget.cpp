// The prebuilt scenes file: the property list that the world generator deals its scenes from.
#include "FuzzSupport.h"

#include "Files/PropertyList.h"
#include "Generation/SceneLibrary.h"
#include "Utils/Hash.h"

namespace {

constexpr int DealsPerDeck = 8;
constexpr const char* Suffix = "big";

// Draws 8 times whatever the deck's size, so a deck of 3 is asked for more scenes than it has and
// must still give one. Only a deck that counts zero may give null.
void deal(kz2::SceneSelector deck)
{
    for (int i = 0; i < DealsPerDeck; ++i) {
        const eng::ValueMap* scene = deck.getNextScene();
        kz2::fuzz::require(deck.getCount() == 0 || scene != nullptr, "a deck with scenes deals one");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kz2::fuzz::quietReports();
    std::string error;
    const eng::Value file = eng::parsePropertyList(kz2::fuzz::asText(data, size), error);
    kz2::SceneLibrary library;
    // The parse error is not looked at, so input that failed to parse goes through the library
    // too.
    library.compileLibrary(file.asValueMap(), Suffix);

    // Every theme and category that the file names, as the generator would ask for them.
    std::vector<std::uint64_t> themes;
    for (const auto& scene : file.asValueMap().count(kz2::SceneLibrary::ScenesKey)
            ? file.asValueMap().at(kz2::SceneLibrary::ScenesKey).asValueVector()
            : eng::ValueVector()) {
        // A scene without a theme adds the hash of an empty string, which keeps one entry for each
        // scene. The size less one is therefore this scene's index, 0 for the first.
        themes.push_back(kz2::sdbm(
            scene.asValueMap().count("theme") ? scene.asValueMap().at("theme").asString() : std::string()));
        library.getSceneByIndex(static_cast<std::int64_t>(themes.size()) - 1);
    }
    for (const auto& [key, list] : file.asValueMap()) {
        // A key such as "cave|big" gives "cave"; without a bar, find returns npos and the whole
        // key is taken.
        const std::uint64_t category = kz2::sdbm(key.substr(0, key.find('|')));
        deal(library.getSceneSelectorForCategory(category));
        for (const std::uint64_t theme : themes) {
            deal(library.getSceneSelectorForCategoryAndCharacter(category, theme));
        }
        deal(library.getSceneSelectorForCategoryAndCharacters(category, themes, 0));
    }
    return 0;
}
