#pragma once

#include "Base/Report.h"
#include "Core/Entity.h"
#include "Core/EntityId.h"
#include "Core/Globals.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <string>

namespace kz2 {

class SceneLibrary;

// Where an entity's node stands, (0, 0) without one.
eng::Vec2 nodePosition(EntityId id);
void placeNode(EntityId id, eng::Vec2 position);
// A float of the game's global property bag.
float globalFloat(std::uint32_t key);
float visibleWidth();
// A fault met every frame is reported once.
using eng::reportOnce;
// The compiled prebuilt scenes; null, reported once, before they were loaded.
SceneLibrary* sceneLibrary();

} // namespace kz2
