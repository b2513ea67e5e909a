#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Core/FixedVector.h"

namespace kz2 {

// A row of tackle monsters that walks sideways as one between the side margins, every member
// facing the way the row walks. Members shot away drop out; the rest walk on.
class FootballLineupBehaviorComponent : public ComponentType<FootballLineupBehaviorComponent,
                                            "FootballLineupBehaviorComponent", BehaviorComponent> {
public:
    static constexpr std::size_t MaxMembers = 3;

    void addTackleMonster(EntityId member);
    void performBehavior();

    float getSpeed() const { return speed; }

private:
    float speed = 2.0f; // half-scale points per reference frame; positive walks right
    float margin = 72.0f; // half-scale points kept free at each side
    fixed_vector<EntityId, MaxMembers> tackleMonsters;
};

} // namespace kz2
