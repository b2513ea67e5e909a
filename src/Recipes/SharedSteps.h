#pragma once

#include "Core/EntityId.h"
#include "Core/Vocabulary/EntityKinds.h"

#include <cstdint>

namespace eng {
class Node;
class Sprite;
} // namespace eng

namespace kz2 {

class Recipe;

// Health with the standard end: at zero the monster fades out, its puff takes its place and the
// kill is announced. No points: the first hit kills.
void standardMonsterHealth(Recipe& monster, std::int32_t points = 0, bool hitShader = false);
// Hero shots hurt the monster, and it says so.
void monsterShotDamage(Recipe& monster);

// A loose piece that tumbles under strong gravity; the caller places it and sets it moving.
EntityId createScenePhysicsPiece(
    eng::Sprite* sprite, const char* shapeName, std::int32_t type = EntityType::ScenePhysicsPiece);
// The same from a frame looked up through the theme folders; a missing frame gives an empty sprite.
EntityId createScenePhysicsPiece(
    const char* frameName, const char* shapeName, std::int32_t type = EntityType::ScenePhysicsPiece);

// The first node of that name below `scene` (depth first); a scene that lacks it is reported once,
// and null comes back so that the caller can do without.
eng::Node* requiredSceneNode(eng::Node* scene, const char* sceneName, const char* nodeName);

// A new static platform with the monster standing centred above its top, riding with it; returns
// the platform.
EntityId createMonsterInStaticPlatform(EntityId (*createMonster)());

} // namespace kz2
