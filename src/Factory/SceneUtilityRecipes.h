#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A sprite object of the world's front layer, showing the frame through the theme folders.
EntityId createSpriteObject(const char* frameName);
// The editor's placeholder sprite, behind the world.
EntityId createCustomSpriteObject();

// Marker lines of designed scenes.
EntityId createSafeAreaEndLine();
EntityId createNoSceneLine();
EntityId createSceneLimitEndLine();
EntityId createEndLine();

// The puff that replaces a monster whose health ran out, where the monster stood; not yet in a scene.
EntityId createMonsterPuffOnZeroHealth(EntityId monster);
// The standard zero-health action: the puff joins the scene, the monster hears `Msg_Zero_Health`
// and everyone hears `Msg_Monster_Killed`.
void createAndAddPuffOnZeroHealth(EntityId monster);

} // namespace kz2
