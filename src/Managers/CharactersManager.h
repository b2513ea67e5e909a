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
};

} // namespace kz2
