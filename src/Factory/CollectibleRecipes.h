#pragma once

#include "Core/EntityId.h"

#include "Math/Geometry.h"

namespace eng {
class Node;
}

#include <cstdint>
#include <functional>
#include <string>

namespace kz2 {

// Coins: level points, taken on contact with the hero.
EntityId createSceneCoin();
// A coin whose shine starts at that fraction of its cycle, or at that frame of it.
EntityId createSceneCoin(float startCycleCoefficient);
EntityId createSceneCoin(std::int32_t startCycleIndex);
EntityId createSceneSingleCoin();
// A coin riding on the host, `height` points above its top and up to `spread` points off its anchor.
EntityId createSceneCoinOnPlatform(EntityId host, float spread, float height);

// Gems, letters and the chasing star: taken through their chasing component, the star after fleeing
// four to seven times.
EntityId createSceneGem();
EntityId createSceneLetter(const std::string& letter);
// A static platform carrying a letter of the current word (none when no letter is wanted).
EntityId createSceneLetterRandomOnStaticPlatform();
EntityId createChasingStar();
// The star 40 points above the host's top, riding on it; answers the star.
EntityId createChasingStar(EntityId host);
EntityId createChasingStarOnStaticPlatform();
// Where the letters of platforms come from; none is set until the word collections are.
void setSceneLetterSource(std::function<std::string()> source);

// A plush toy on the host that vanishes at the hero's touch; on a new static platform, the platform.
EntityId createZombiePlush(EntityId host);
EntityId createStaticPlatformWithZombiePlush();
// A crate on the host that holds what `reward` makes from the host once the crate is opened.
EntityId createSecretCrateOnPlatform(EntityId host, std::function<EntityId(EntityId host)> reward);

// The lines that rush past while the hero falls into the menu.
EntityId createSpeedLines();
EntityId createSpeedLine(float scale);

// The tilt hint of the tutorial world.
EntityId createTutorialTiltAnimation();

// A best-score label in the world; the invalid id, with nothing left built, for a text that the
// game's font cannot draw.
EntityId createHighScoreLabel(const std::string& text, eng::Color3B lineColour, eng::Color4B textColour,
    eng::Color4B shadowColour, bool visible);
// The designed scenes' placeholder label: empty and hidden.
EntityId createEditorScoreLabel();
// A black label whose font follows the text: the game's own when it has every character, else the
// system font with a grey shadow. Its visibility is left as the scene gives it.
EntityId createHighScoreLabelTest(const std::string& text);
// A black line of text in the world.
EntityId createSceneTextObject(const std::string& text);

// The list of best scores that the score service fills.
EntityId createSceneLeaderboard();
// The player's mark on the online leaderboard in the menu world, with its name entry.
EntityId createScoreMarkWithTouch();
// Name entry around the node, a name text of a leaderboard row.
EntityId createScoreNameWithTouch(eng::Node* node);
// An entity that holds the node, an area of best scores.
EntityId createHighScoresArea(eng::Node* node);

// Markers of designed scenes that only carry a type.
EntityId createEditorClassicGenerator();
EntityId createEditorBasketballSceneGenerator();
EntityId createEditorMoverAbove();
EntityId createEditorMoverUnder();

} // namespace kz2
