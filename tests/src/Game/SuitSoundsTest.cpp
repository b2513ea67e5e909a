#include "Core/Globals.h"
#include "Factory/EntityFactory.h"
#include "Files/FileUtils.h"
#include "Managers/CharactersManager.h"
#include "Resources/ResourceLibrary.h"
#include "Storage/EncryptedValueMap.h"

#include "WholeGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz2 {
namespace {

// Every shipped suit whose world this build registers, by name. With none (no built content, or
// content that ships no such suit) one empty name stands in, so that the case shows as skipped or
// failed instead of never being made.
std::vector<std::string> shippedSuits()
{
    const char* content = test::builtContentFolder();
    if (content == nullptr) {
        return {std::string()};
    }
    const eng::ValueMap records = eng::FileUtils::getInstance().getValueMapFromFile(
        std::string(content) + "/" + CharactersManager::CharactersFile);
    // The registries are empty before the first check and are left so.
    EntityFactory::prepareFactory();
    ResourceLibrary::registerCharacters();
    std::vector<std::string> suits;
    for (const auto& [name, value] : records) {
        if (value.getType() == eng::Value::Type::Map
            && EntityFactory::hasEffects(ResourceLibrary::getCharacterDesc(name).theme)) {
            suits.push_back(name);
        }
    }
    EntityFactory::clear();
    ResourceLibrary::clear();
    if (suits.empty()) {
        suits.emplace_back();
    }
    return suits;
}

std::vector<std::string> soundsOf(const ResourcePackage& package)
{
    std::vector<std::string> names;
    for (const ResourcePackage::Resource& sound : package.getResources()) {
        names.push_back(sound.name);
    }
    return names;
}

class EverySuit : public wholegame::WholeGame, public ::testing::WithParamInterface<std::string> { };

// A run preloads the sounds of its world, whichever of the world's suits it wears and whatever the
// suit or its category is called.
TEST_P(EverySuit, ARunInTheSuitPreloadsTheSoundsOfItsWorld)
{
    const std::string& suit = GetParam();
    ASSERT_FALSE(suit.empty()) << "the built content ships no suit of a registered world";
    UserSettings::getInstance().setStringForKey(CharactersManager::SelectedCharacterKey, suit);
    UserSettings::getInstance().synchronize();
    boot();
    const std::string world = ResourceLibrary::getCharacterDesc(suit).theme;
    ASSERT_EQ(Globals::ActiveTheme, world);
    const ResourcePackage* held = ResourceCache::getInstance().getThemeSoundsPackage();
    ASSERT_NE(held, nullptr);

    const std::string running = Globals::ActiveCharacter;
    Globals::ActiveCharacter = world;
    const PackagePtr worlds = ResourceLibrary::getPackageByName("themeSounds");
    Globals::ActiveCharacter = running;
    EXPECT_EQ(soundsOf(*held), soundsOf(*worlds)) << "the run holds " << running << "'s sounds";
}

INSTANTIATE_TEST_SUITE_P(Suits, EverySuit, ::testing::ValuesIn(shippedSuits()),
    [](const ::testing::TestParamInfo<std::string>& row) {
        return row.param.empty() ? std::string("NoSuit") : row.param;
    });

} // namespace
} // namespace kz2
