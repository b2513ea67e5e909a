#include "ThemeVisit.h"

#include "Profile.h"

#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Factory/EntityFactory.h"
#include "Managers/CharactersManager.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "UI/Carousel.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <set>

namespace kz2::sim {

void ThemeVisit::afterFrame(std::int32_t runs)
{
    if (!_theme || runs <= _themedRuns) {
        return;
    }
    _themedRuns = runs;
    MsgTranstionSuit suit;
    suit.setCharacterSuit(CharactersManager::getInstance().getCurrentCharacterName());
    suit.suit.theme = *_theme;
    putOnUnwornTheme();
    if (_unworn) {
        suit.suit.name = *_theme;
    }
    // As the scene announces the suit it loads in: no change animation, and the theme comes in as it
    // does when a run begins in its world.
    suit.animated = false;
    suit.sceneLoading = true;
    sendMessage(suit);
}

void ThemeVisit::putOnUnwornTheme()
{
    if (!_unwornPackage) {
        _unwornPackage = createUnwornThemePackage(*_theme);
        if (!_unwornPackage) {
            return;
        }
        // Loaded before the suit changes, so that the hero and the world find the theme's frames.
        constexpr std::chrono::seconds LoadPatience {60};
        ResourcePackage::finishLoads(LoadPatience);
        _unwornPackage->isPackageLoaded();
        _unworn = true;
    }
    // Each run's scene puts the worn character's folder back.
    resourceHelper::setThemeFolder(*_theme);
    Globals::ActiveTheme = *_theme;
}

std::string refuseTheme(const std::string& key)
{
    EntityFactory::prepareFactory();
    if (EntityFactory::hasEffects(key)) {
        return {};
    }
    return fmt::format("no theme is registered as \"{}\"; the themes are: {}", key,
        fmt::join(EntityFactory::registeredThemes(), ", "));
}

std::vector<std::string> themeKeys(const eng::ValueMap& characters, bool unofferedOnly)
{
    std::vector<std::string> keys = EntityFactory::registeredThemes();
    if (!unofferedOnly) {
        return keys;
    }
    std::set<std::string> worn;
    for (const std::string& world :
        offeredWorlds(characters, CharacterSelectionScreenController::offersWorld)) {
        worn.insert(CharacterSelectionScreenController::themeOfWorld(world));
    }
    std::erase_if(keys, [&worn](const std::string& key) { return worn.contains(key); });
    return keys;
}

} // namespace kz2::sim
