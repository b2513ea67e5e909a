#pragma once

#include "Profile.h"

#include "Files/Value.h"

#include <optional>
#include <string>

namespace kz2::sim {

// The game's characters data, read once.
const eng::ValueMap& charactersData();

// The registered object names, one a line.
int listObjects();
// The names that `--character` takes and the character screen shows, one a line.
int listWorlds();
// The names that `--theme` takes, one a line.
int listThemes(bool unofferedOnly);

// The world's first character, or a usage error that lists the worlds there are.
std::optional<Character> findWearing(const std::string& category, std::string& error);

} // namespace kz2::sim
