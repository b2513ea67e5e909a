#include "Managers/CharactersManager.h"

#include "Core/Globals.h"
#include "Resources/ResourceLibrary.h"

namespace kz2 {
namespace {

constexpr const char* DefaultCharacter = "original";

} // namespace

CharactersManager& CharactersManager::getInstance()
{
    static CharactersManager manager;
    return manager;
}

std::string CharactersManager::getCurrentCharacterName() const
{
    return Globals::ActiveCharacter.empty() ? std::string(DefaultCharacter) : Globals::ActiveCharacter;
}

std::string CharactersManager::getCurrentCharacterCategoryName() const
{
    return ResourceLibrary::getCharacterDesc(getCurrentCharacterName()).category;
}

} // namespace kz2
