/*
 * Prints the names of objects, worlds and themes to standard output and finds a character by its
 * world's category. The listings fill the entity factory before they read any names, and those of
 * worlds and themes register the characters as well. Both of these and the search share one copy
 * of the characters data.
 */
#include "Listings.h"

#include "ThemeVisit.h"

#include "Factory/EntityFactory.h"
#include "Files/FileUtils.h"
#include "Managers/CharactersManager.h"
#include "Resources/ResourceLibrary.h"
#include "UI/Carousel.h"

#include <fmt/format.h>

#include <cstdio>
#include <vector>

namespace kz2::sim {

int listObjects()
{
    EntityFactory::prepareFactory();
    for (const std::string& name : EntityFactory::registeredNames()) {
        std::fputs((name + "\n").c_str(), stdout);
    }
    return 0;
}

const eng::ValueMap& charactersData()
{
    // The file is read on the first call, and the returned reference stays good until the program
    // exits.
    static const eng::ValueMap characters
        = eng::FileUtils::getInstance().getValueMapFromFile(CharactersManager::CharactersFile);
    return characters;
}

int listWorlds()
{
    // A world is offered through its suits' theme, which the character packages name.
    EntityFactory::prepareFactory();
    ResourceLibrary::registerCharacters();
    for (const std::string& world :
        offeredWorlds(charactersData(), CharacterSelectionScreenController::offersWorld)) {
        std::fputs((world + "\n").c_str(), stdout);
    }
    return 0;
}

int listThemes(bool unofferedOnly)
{
    EntityFactory::prepareFactory();
    ResourceLibrary::registerCharacters();
    for (const std::string& key : themeKeys(charactersData(), unofferedOnly)) {
        std::fputs((key + "\n").c_str(), stdout);
    }
    return 0;
}

// `error` is written only when nothing is found; on success it keeps what the caller had in it.
std::optional<Character> findWearing(const std::string& category, std::string& error)
{
    if (auto found = characterOfCategory(charactersData(), category)) {
        return found;
    }
    const std::vector<std::string> known = categoryNames(charactersData());
    // The inner format turns the joined view into a string, as both branches of the conditional
    // need one type.
    error = fmt::format("no character's world is called \"{}\"; the worlds are: {}", category,
        known.empty() ? std::string("none") : fmt::format("{}", fmt::join(known, ", ")));
    return std::nullopt;
}

} // namespace kz2::sim
