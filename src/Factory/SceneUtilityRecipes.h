#pragma once

#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <cstdint>

namespace kz2 {

// A sprite object of the world's front layer, showing the frame through the theme folders.
EntityId createSpriteObject(const char* frameName);
// The editor's placeholder sprite, behind the world.
EntityId createCustomSpriteObject();

// An editor scene shown in the world on the given layer (0 puts it in no layer).
EntityId createSkenoObject(const char* sceneName, std::int32_t layer);
// A strip of torn paper of that size (points) and colour.
EntityId createPaperTear(eng::Size size, eng::Color4F colour);
// A filled rectangle for looking at areas while tuning; `rect` in points.
EntityId createDebugRect(eng::Rect rect, eng::Color4F colour);
// A looping background sound at that volume (0 to 1), faded in and out with its entity.
EntityId createBackgroundMusicEntity(const char* soundName, float volume);
// Keeps the camera still at the start of the tutorial world until the hero climbs to `height`.
EntityId createSceneCameraThresholdKeeperEntity(float height);
// The left-right walker takes nothing extra from designed scenes.
void addExtraValuesForLeftRightWalkComponent(EntityId walker);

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
