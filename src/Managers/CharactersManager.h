#pragma once

#include <string>

namespace kz2 {

// The characters the player can wear. This build knows the current one: the active character, or
// "original" before one is chosen.
class CharactersManager {
public:
    static CharactersManager& getInstance();

    void loadData() { }
    std::string getCurrentCharacterName() const;
    // The category (resource package) of the current character.
    std::string getCurrentCharacterCategoryName() const;
    // The "level" of the character's record; 0 without a record or a level.
    int getLevelByName(const std::string& name) const;
};

} // namespace kz2
