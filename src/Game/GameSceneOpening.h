#pragma once

namespace kz2 {

class Scene;

// The first moments of the game scene's worlds.

// A new player's first runs climb the start tutorial's world.
bool inStartTutorial();
// Asks the platform for the next interstitial while ads are on.
void loadInterstitialIfEnabled();
// The start screen's logo holds, then fades and rises away and leaves the scene.
void showLogo(Scene& scene);
// The menu and then the score card come in shortly after the menu world.
void sendDelayedReturnToMenu();

} // namespace kz2
