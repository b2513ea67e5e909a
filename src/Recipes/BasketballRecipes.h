#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A static platform marked as a step of a designed course; the scene that places it gives its index.
EntityId createSequencedStaticPlatform();

// A hoop's rim and net: the rim that balls knock against and the sensors down through the net that
// score them. The net hangs `netOffset` points under the entity's node.
EntityId createBasketballRimAndNet(const char* netFrame, float netOffset);
// A backboard whose rim and net follow it; variants 1 to 3 hang the rim higher than the others.
EntityId createBasketballHoop(int variant);
EntityId createSceneBasketballHoop();
// Platforms carrying a rim and net on a hook; the moving one's platform turns red at its first score.
EntityId createBasketballHoopWithStaticPlatform();
EntityId createBasketballHoopWithMovingPlatform();
// The court drawn behind a designed scene, centred on the screen.
EntityId createSceneBasketballField();

// A court forward of the named editor scene (its animations have the same name).
EntityId createBasketballForwardAI(const char* sceneName);
// Static platforms with a forward standing on them; the green and the orange one also hear the
// balls that reach their heads.
EntityId createBasketballForwardAITypeOnStaticPlatform(const char* sceneName);
EntityId createBasketballForwardAIOnStaticPlatform();
EntityId createBasketballOrangeForwardAIOnStaticPlatform();

// The court runner: waits on its platform, then races up the numbered course platforms of its scene.
EntityId createBasketballRunnerAI();
EntityId createBasketballRunnerAIOnStaticPlatform();

} // namespace kz2
