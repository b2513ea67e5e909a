#pragma once

namespace kz2::sim {

// Makes a fresh save folder look like a player's who is past the first-start cards: consent is
// given and the age is known, so neither the loading scene nor the ads set-up asks anything. Call after the
// writable path is set and before the game starts.
void preparePlayedProfile();

} // namespace kz2::sim
