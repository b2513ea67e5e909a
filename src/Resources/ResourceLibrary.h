#pragma once

#include "Core/Message.h"
#include "Resources/ResourcePackage.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kz2 {

// A character: its name, its theme (its resource folder and the name its package is held under) and
// its category.
struct CharacterSuitDesc {
    std::string name;
    std::string theme;
    std::string category;
};

// Announces a change of suit.
struct MsgTranstionSuit : Payload<MsgTranstionSuit, "MsgTranstionSuit"> {
    CharacterSuitDesc suit;
    bool animated = true;
    bool sceneLoading = false;

    MsgTranstionSuit()
        : Payload(Msg_Transition_Suit)
    {
    }
    void setCharacterSuit(const std::string& characterName);
};

using PackagePtr = std::unique_ptr<ResourcePackage>;

// The recipes of the packages and the descriptions of the characters, by name.
class ResourceLibrary {
public:
    using PackageFactory = std::function<PackagePtr()>;

    // Fills both registries and builds the shaders that the packages share; run once at start-up.
    static void prepareLibrary();
    // Only the registries: what a world is made of, without a GL context.
    static void registerCharacters();
    static void registerPackage(const std::string& key, PackageFactory factory, CharacterSuitDesc desc);
    // A new package whose loads are queued; null (reported) for a name without a recipe.
    static PackagePtr getPackageByName(const std::string& packageName);
    static bool isPackageExist(const std::string& packageName);
    // The "original" character for a name that is not registered.
    static CharacterSuitDesc getCharacterDesc(const std::string& characterName);
    // Forgets every registration (tests).
    static void clear();

private:
    static std::map<std::string, PackageFactory>& packageFactories();
    static std::map<std::string, CharacterSuitDesc>& characterDescs();
};

// Holds the packages in use: those of the characters needed now and one of the two sound packages.
class ResourceCache {
public:
    static ResourceCache& getInstance();

    void loadPackageForCharacter(const std::string& characterName);
    bool isPackagePending();
    // Returns at once: callers poll `isPackagePending` instead.
    void waitForAll() { }
    void removeAndUnloadPackage(const std::string& packageName);
    void unloadDifference(ResourcePackage& package);
    void loadPackageByName(const std::string& packageName);

    // Both block until the new sound package has loaded.
    void switchToMenuSoundResources();
    void switchToThemeSoundResources();

    const std::vector<PackagePtr>& heldPackages() const { return packages; }
    const ResourcePackage* getThemeSoundsPackage() const { return themeSoundsPackage.get(); }
    const ResourcePackage* getMenuSoundsPackage() const { return menuSoundsPackage.get(); }
    // Drops every held package without unloading (tests).
    void clear();

private:
    ResourceCache() = default;

    std::vector<PackagePtr> packages;
    PackagePtr themeSoundsPackage;
    PackagePtr menuSoundsPackage;
};

// The recipes: each returns a new package named after itself with its loads queued.
PackagePtr createOriginalResourcePackage();
PackagePtr createHeadphonesResourcePackage();
PackagePtr createRainyResourcePackage();
PackagePtr createSleepyResourcePackage();
PackagePtr createBasketballResourcePackage();
PackagePtr createBunnyResourcePackage();
// The package of a theme that no character wears, for the tools and tests that bring it in; null for
// any other key.
PackagePtr createUnwornThemePackage(std::string_view theme);
PackagePtr createAviatorResourcePackage();
PackagePtr createStoneAgeResourcePackage();
PackagePtr createSpaceResourcePackage();
PackagePtr createMinerResourcePackage();
// Themes that no character wears: their packages are made but not registered.
PackagePtr createFootballResourcePackage();
PackagePtr createSouthBeachResourcePackage();
PackagePtr createMadScientistResourcePackage();
PackagePtr createRunnerResourcePackage();
PackagePtr createLumberResourcePackage();
PackagePtr createFiremanResourcePackage();
PackagePtr createPirateResourcePackage();
PackagePtr createBuilderResourcePackage();
PackagePtr createTondrelResourcePackage();
// The plumber has no theme: its objects stand in every world from the start-up's sheets, and its
// package is made but loaded by nothing.
PackagePtr createPlumberResourcePackage();
PackagePtr createDesertResourcePackage();
PackagePtr createDiverResourcePackage();
PackagePtr createPunkResourcePackage();
PackagePtr createMechResourcePackage();
PackagePtr createClimberResourcePackage();
PackagePtr createBlizzardResourcePackage();
PackagePtr createWhatsNewResourcePackage();
// Follows Globals::ActiveCharacter at the moment it runs.
PackagePtr createThemeSoundsResourcePackage();
PackagePtr createMenuSoundsResourcePackage();

} // namespace kz2
