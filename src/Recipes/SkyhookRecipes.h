#pragma once

#include "Core/EntityId.h"

namespace eng {
class Node;
}

namespace kz2 {

// The node tree of the hero into which the backpack is strapped and in which its parts are found.
eng::Node* skyhookWearerTree(EntityId hero);

// Straps the backpack onto the hero, aimed at the target platform, and launches it.
void createSkyhook(EntityId hero, EntityId target);
// Detaches the hook from the backpack into an entity of its own that flies to the target; invalid,
// and nothing changed, when the hero carries no backpack.
EntityId createSkyhookZipline(EntityId hero, EntityId target);
// Takes the skyhook off the hero and answers the backpack that falls away: invalid when the hero
// carried none, though the hero is freed of the skyhook either way.
EntityId removeSkyhook(EntityId hero);

// The backpack pick-up standing on its host; returns the pick-up.
EntityId createSkyhookBonusObject(EntityId host);
// A new static platform carrying the backpack pick-up; returns the platform.
EntityId createStaticPlatformWithSkyhookBonusObject();

} // namespace kz2
