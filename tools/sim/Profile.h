#pragma once

namespace kz2::sim {

// Makes a fresh save folder look like a player's who is past the first-start cards: the age is
// known, so the ads set-up asks nothing. Call after the writable path is set and before the game
// starts.
void preparePlayedProfile();

} // namespace kz2::sim
