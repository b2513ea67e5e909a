#pragma once

#include "Core/EntityId.h"

#include <cstdint>

namespace kz2 {

// The creator that the world generator asks before the object registry: the game scene, which asks
// the active theme. An invalid answer means "no substitute", and the default object is made.
class EntityFactoryInterface {
public:
    virtual ~EntityFactoryInterface() = default;
    // An object by the sdbm hash of its registry name.
    virtual EntityId createObject(std::uint64_t nameHash) = 0;
    // A pick-up of the bonus type (an EntityType value) placed on the host.
    virtual EntityId applyBonusObject(std::uint64_t bonusType, EntityId host) = 0;

protected:
    EntityFactoryInterface() = default;
    EntityFactoryInterface(const EntityFactoryInterface&) = default;
    EntityFactoryInterface& operator=(const EntityFactoryInterface&) = default;
};

} // namespace kz2
