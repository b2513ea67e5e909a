/*
 * Maps character names to package recipes and suit descriptions, and holds the packages in use.
 * prepareLibrary fills the two static maps; ResourceCache then resolves a character to its theme,
 * builds the package through the registered recipe and keeps it under that name. Menu and theme
 * sounds live in two separate slots that the switch functions swap. setThemeResourceFolder ties
 * the theme folder, the globals and the listener together, and should run before the theme sounds
 * are built.
 */
#include "Resources/ResourceLibrary.h"

#include "Base/Report.h"
#include "Core/Globals.h"
#include "Render/GLProgram.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceHooks.h"

#include <algorithm>

namespace kz2 {
namespace {

const std::string DefaultCharacter = "original";
constexpr const char* GlowProgramKey = "flashglow";
constexpr const char* GlowVertexShader = "res/shaders/basic.vsh";
constexpr const char* GlowFragmentShader = "res/shaders/flashglow.fsh";

void buildGlowProgram()
{
    if (eng::GLProgram* program = eng::GLProgram::createWithFilenames(GlowVertexShader, GlowFragmentShader)) {
        eng::GLProgramCache::getInstance()->addGLProgram(program, GlowProgramKey);
    }
}

} // namespace

void MsgTranstionSuit::setCharacterSuit(const std::string& characterName)
{
    suit = ResourceLibrary::getCharacterDesc(characterName);
}

std::map<std::string, ResourceLibrary::PackageFactory>& ResourceLibrary::packageFactories()
{
    static std::map<std::string, PackageFactory> factories;
    return factories;
}

std::map<std::string, CharacterSuitDesc>& ResourceLibrary::characterDescs()
{
    static std::map<std::string, CharacterSuitDesc> descs;
    return descs;
}

// Writes both maps under one key, so a name with a recipe also has a description. Registering a
// key again replaces both.
void ResourceLibrary::registerPackage(const std::string& key, PackageFactory factory, CharacterSuitDesc desc)
{
    packageFactories()[key] = std::move(factory);
    characterDescs()[key] = std::move(desc);
}

void ResourceLibrary::prepareLibrary()
{
    buildGlowProgram();
    registerCharacters();
}

void ResourceLibrary::registerCharacters()
{
    struct Row {
        const char* key;
        PackagePtr (*recipe)();
        const char* theme;
    };
    // The characters are their own theme and category; the sound packages share the theme "sounds".
    const Row rows[] = {
        {"original", createOriginalResourcePackage, "original"},
        {"headphones", createHeadphonesResourcePackage, "headphones"},
        {"rainy", createRainyResourcePackage, "rainy"},
        {"sleepy", createSleepyResourcePackage, "sleepy"},
        {"basketball", createBasketballResourcePackage, "basketball"},
        {"aviator", createAviatorResourcePackage, "aviator"},
        {"stoneage", createStoneAgeResourcePackage, "stoneage"},
        {"space", createSpaceResourcePackage, "space"},
        {"miner", createMinerResourcePackage, "miner"},
        {"desert", createDesertResourcePackage, "desert"},
        {"whatsnew", createWhatsNewResourcePackage, "whatsnew"},
        {"themeSounds", createThemeSoundsResourcePackage, "sounds"},
        {"menuSounds", createMenuSoundsResourcePackage, "sounds"},
    };
    for (const Row& row : rows) {
        registerPackage(row.key, row.recipe, {row.key, row.theme, row.key});
    }
    // A world's further suits load its package and belong to its theme and category.
    const Row suits[] = {
        {"disco", createHeadphonesResourcePackage, "headphones"},
        {"umbrella", createRainyResourcePackage, "rainy"},
    };
    for (const Row& row : suits) {
        // "disco" is stored with its own name, but with "headphones" as theme and category.
        registerPackage(row.key, row.recipe, {row.key, row.theme, row.theme});
    }
    // The flying world's suits keep the category "pilot": a character called "aviator" reads back as
    // another one, so no suit of that world may take its theme's name.
    constexpr const char* PilotCategory = "pilot";
    for (const char* suit : {"pilot", "jetace"}) {
        registerPackage(suit, createAviatorResourcePackage, {suit, "aviator", PilotCategory});
    }
}

PackagePtr ResourceLibrary::getPackageByName(const std::string& packageName)
{
    auto found = packageFactories().find(packageName);
    if (found == packageFactories().end()) {
        eng::reportf("{}: no resource package of that name", packageName);
        return nullptr;
    }
    // Each call runs the recipe again, so two requests give two separate packages.
    return found->second();
}

bool ResourceLibrary::isPackageExist(const std::string& packageName)
{
    return packageFactories().contains(packageName);
}

CharacterSuitDesc ResourceLibrary::getCharacterDesc(const std::string& characterName)
{
    auto found = characterDescs().find(characterName);
    if (found == characterDescs().end()) {
        // An unknown name is answered with the default name and theme instead of an error; callers
        // that must tell the difference ask isPackageExist.
        return {DefaultCharacter, DefaultCharacter, {}};
    }
    return found->second;
}

void ResourceLibrary::clear()
{
    packageFactories().clear();
    characterDescs().clear();
}

ResourceCache& ResourceCache::getInstance()
{
    static ResourceCache instance;
    return instance;
}

void ResourceCache::loadPackageForCharacter(const std::string& characterName)
{
    const CharacterSuitDesc desc = ResourceLibrary::getCharacterDesc(characterName);
    // Compared by theme, not by character: after "pilot", a request for "jetace" finds "aviator"
    // held and loads nothing.
    const bool held = std::any_of(packages.begin(), packages.end(),
        [&](const PackagePtr& package) { return package->getName() == desc.theme; });
    if (held) {
        return;
    }
    // The description's package, not the character's: an unregistered character has no recipe of
    // its own and resolves to the default character's.
    PackagePtr package = ResourceLibrary::getPackageByName(desc.theme);
    if (!package) {
        return;
    }
    package->setName(desc.theme);
    packages.push_back(std::move(package));
}

bool ResourceCache::isPackagePending()
{
    // With no packages held, all_of is true and nothing is pending. The two sound packages are not
    // counted.
    return !std::all_of(packages.begin(), packages.end(),
        [](const PackagePtr& package) { return package->isPackageLoaded(); });
}

void ResourceCache::removeAndUnloadPackage(const std::string& packageName)
{
    auto found = std::find_if(packages.begin(), packages.end(),
        [&](const PackagePtr& package) { return package->getName() == packageName; });
    if (found == packages.end()) {
        return;
    }
    PackagePtr removed = std::move(*found);
    // The move left a null pointer in the list, and unloadDifference would dereference it, so the
    // slot must go first.
    packages.erase(found);
    unloadDifference(*removed);
}

// Runs difference() against the held packages of other names before unloading, so the order of
// these two steps matters.
void ResourceCache::unloadDifference(ResourcePackage& package)
{
    for (const PackagePtr& other : packages) {
        if (other.get() != &package && other->getName() != package.getName()) {
            package.difference(*other);
        }
    }
    package.unload();
}

// Unlike loadPackageForCharacter, this keeps the key as the name and does not check for one
// already held: "disco" is held as "disco".
void ResourceCache::loadPackageByName(const std::string& packageName)
{
    if (PackagePtr package = ResourceLibrary::getPackageByName(packageName)) {
        package->setName(packageName);
        packages.push_back(std::move(package));
    }
}

void ResourceCache::switchToMenuSoundResources()
{
    if (themeSoundsPackage) {
        themeSoundsPackage->unload();
        themeSoundsPackage.reset();
    }
    // The menu package has fixed contents, so one already held is kept.
    if (menuSoundsPackage) {
        return;
    }
    menuSoundsPackage = ResourceLibrary::getPackageByName("menuSounds");
    if (menuSoundsPackage) {
        menuSoundsPackage->wait();
    }
}

void ResourceCache::switchToThemeSoundResources()
{
    if (menuSoundsPackage) {
        menuSoundsPackage->unload();
        menuSoundsPackage.reset();
    }
    // Built anew on each call, because its contents follow the character active at that moment.
    themeSoundsPackage = ResourceLibrary::getPackageByName("themeSounds");
    if (themeSoundsPackage) {
        themeSoundsPackage->wait();
    }
}

void ResourceCache::clear()
{
    packages.clear();
    themeSoundsPackage.reset();
    menuSoundsPackage.reset();
}

namespace resourceHelper {

// The listener is told last, so it finds the folder and both globals already changed. For "pilot"
// the folder is "aviator/" and ActiveTheme "aviator", while ActiveCharacter stays "pilot".
void setThemeResourceFolder(const std::string& characterName)
{
    const CharacterSuitDesc desc = ResourceLibrary::getCharacterDesc(characterName);
    setThemeFolder(desc.theme);
    Globals::ActiveTheme = desc.theme;
    Globals::ActiveCharacter = characterName;
    ResourceHooks::themeChanged(desc.theme);
}

bool isCharacterCompatibleWithResourceFolder(const std::string& characterName)
{
    // With "aviator/" current, both "pilot" and "jetace" match. An unregistered name is judged by
    // the default theme, so it matches only "original/".
    return ResourceLibrary::getCharacterDesc(characterName).theme + "/" == currentThemeFolder();
}

} // namespace resourceHelper

} // namespace kz2
