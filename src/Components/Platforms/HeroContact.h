#pragma once

#include "Core/EntityId.h"
#include "Core/Physics/CollisionSystem.h"
#include "kz2/ShapeNames.h"

#include <cstdint>

namespace kz2 {

// Whether a collision is the hero coming down: it falls, or it has just bounced off something in the
// same collision pass (a bounce sets the jump speed to exactly a normal bounce's and clears the fall).
bool heroIsComingDown(EntityId hero);

// A contact that the precise test found touching or overlapping.
inline bool isTouchingContact(const MsgOnCollision& collision)
{
    const std::int32_t toi = collision.event.toiState;
    return toi == ToiState_Overlapped || toi == ToiState_Touching;
}

// The hero's feet touching the platform.
inline bool isFeetContact(const MsgOnCollision& collision)
{
    return isTouchingContact(collision) && collision.otherShape == shapes::playerFeetShape;
}

} // namespace kz2
