#pragma once

#include "Files/Value.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kz2::sim {

// A character that the player wears: its record's name, the item that makes it owned and its world.
struct Character {
    std::string name;
    std::string sku;
    std::string category;
};

// The category names of the game's characters data, sorted, once each.
std::vector<std::string> categoryNames(const eng::ValueMap& characters);

// The worlds for which `offered` holds, in the order of their lowest levels, once each; worlds of
// no level are left out.
std::vector<std::string> offeredWorlds(
    const eng::ValueMap& characters, const std::function<bool(const std::string&)>& offered);

// The first character of a world: the record of `category` with the lowest level; none when no
// record has that category.
std::optional<Character> characterOfCategory(const eng::ValueMap& characters, const std::string& category);
// The character of that record name; none without such a record.
std::optional<Character> characterNamed(const eng::ValueMap& characters, const std::string& name);

// Makes a fresh save folder look like a player's who is past the first-start cards and the first
// games' tutorial world: consent is given, the age is known and enough games are played, so neither
// the loading scene nor the ads set-up asks anything and a run plays the real world. Call after the
// writable path is set and before the game starts.
void preparePlayedProfile();

// Gives the player the character, as a bought or unlocked one is kept, and selects it and its world.
void wearCharacter(const Character& character);

} // namespace kz2::sim
