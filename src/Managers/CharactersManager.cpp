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

int CharactersManager::getLevelByName(const std::string& name) const
{
    const auto record = Globals::CharacterData.find(name);
    if (record == Globals::CharacterData.end() || record->second.getType() != eng::Value::Type::Map) {
        return 0;
    }
    const eng::ValueMap& fields = record->second.asValueMap();
    const auto level = fields.find("level");
    return level == fields.end() ? 0 : level->second.asInt();
}

} // namespace kz2
