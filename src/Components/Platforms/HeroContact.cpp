/*
 * Reads two hero properties and keeps no state; the bounce test is an exact float comparison, so
 * it holds only while the stored speed is the very value of the global.
 */
#include "Components/Platforms/HeroContact.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/PropertyKeys.h"

namespace kz2 {

bool heroIsComingDown(EntityId hero)
{
    return Entity::getBoolProperty(hero, Key::PlayerIsFalling)
        || Entity::getFloatProperty(hero, Key::JumpOffset) == Globals::JumpOffset;
}

} // namespace kz2
