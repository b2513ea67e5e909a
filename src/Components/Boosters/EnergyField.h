#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Timeline/Timeline.h"

#include <cstdint>
#include <vector>

namespace kz2 {

// A short burst around the hero, played once from its editor scene: every monster or UFO it touches
// is struck once, and the field leaves when its animation ends.
class EnergyFieldComponent
    : public ComponentType<EnergyFieldComponent, "EnergyFieldComponent", BehaviorComponent> {
public:
    enum class State : std::int32_t {
        Waiting = 0,
        Bursting = 1,
    };

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void removeEnergyField();
    // Where the field sits on the hero, by the active character's art.
    static eng::Vec2 getThemeSpecificPosition();

    State getState() const { return state; }
    const std::vector<EntityId>& getHitMonsters() const { return hitMonsters; }

private:
    eng::Node* fieldNode() const;

    State state = State::Waiting;
    EntityId hero;
    ComponentId nodeComponent;
    std::vector<EntityId> hitMonsters;
    int savedZOrder = 0;
    eng::RefPtr<eng::Timeline> timeline;
};

} // namespace kz2
