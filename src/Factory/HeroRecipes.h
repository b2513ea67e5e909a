#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The hero: its node tree for the suit's sprites, its input, jump, look, shooting and landing
// components, its three bodies (feet, the band above them, body) and its trail. Returned outside any
// scene; the game scene places it and adds it.
EntityId createPlayer();
// A display copy with the same node tree and only its look and landing rules: no input, jump,
// shooting, bodies or trail.
EntityId createStaticPlayer();
// Makes `rival` a computer-driven copy of the hero: the hero's node tree and look, the rival's jump and
// landing rules, and the hero's feet and body shapes, which land only on platform tops.
void createZibbetAI(EntityId rival);
// A head collider that rides on the hero as its child entity, for the themes whose helmet things
// land on. Added to the scene by its caller.
EntityId createPlayerHelmet(EntityId hero);

} // namespace kz2
