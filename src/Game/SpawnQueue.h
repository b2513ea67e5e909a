#pragma once

#include "Core/EntityId.h"
#include "Core/SceneMessages.h"

#include <vector>

namespace kz2 {

// The objects that the game scene was asked to make later, made one a frame in the order queued.
class SpawnQueue {
public:
    void append(const std::vector<PendingEntity>& requests);
    // Waiting requests scroll with the world.
    void moveWithOffset(float offset);
    bool empty() const { return _requests.empty(); }
    const std::vector<PendingEntity>& pending() const { return _requests; }
    // Makes the oldest request; the invalid id when its recipe or its host is missing. Not for an
    // empty queue.
    EntityId makeOldest();

private:
    std::vector<PendingEntity> _requests;
};

} // namespace kz2
