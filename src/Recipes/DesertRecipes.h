#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The desert's objects. The sand platform gives way under the first landing; lamps and mini
// scorpions stand on one and ride it as its child.
EntityId createSandyDisappearingPlatformEntity();
// A warp platform in one of three sandy looks; it carries no sand top.
EntityId createSandyWarpStaticPlatformEntity();
// The scorpion genie, placed directly or let out by its spawner mark.
EntityId createGenieMonster();
EntityId createGenieLamp(EntityId host);
EntityId createGenieLampOnPlatform();
// The genie out of a lamp, facing the other way when `mirrored`.
EntityId createGenieLampMonster(bool mirrored);
EntityId createGenieLampMonsterSparkle();
// The burst shown on the hero at each change of a spell.
EntityId createGenieLampMonsterSpellCharacterChangeEffect();
// The unseen mark that lets out a scorpion genie.
EntityId createDesertScorpion();
EntityId createDesertMiniScorpion(EntityId host);
EntityId createDesertMiniScorpionOnPlatform();
// A spot where the scorpion genie of the same scene shows itself again.
EntityId createGenieLandmark();
EntityId createDesertGreenMonster();

} // namespace kz2
