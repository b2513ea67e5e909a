#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <cstdint>

namespace kz2 {

enum class ThreeHeadedMonsterState : std::int32_t { Idle = 0, Sleeping = 1, Waking = 2, Awake = 3 };

// The three-headed monster sleeps on its platform until the hero comes near, then wakes, stays
// awake and takes the body of its awake pose. The stand-alone monster of the scene library wakes
// at once.
class ClassicThreeHeadedMonsterComponent
    : public ComponentType<ClassicThreeHeadedMonsterComponent, "ClassicThreeHeadedMonsterComponent"> {
public:
    using State = ThreeHeadedMonsterState;

    static constexpr float WakeDistance = 400.0f; // points above the hero at which it wakes
    static constexpr std::uint8_t StaticMark = 1; // the user flag of the scene library's variant

    void awake() override;
    void destruct() override;
    void checkProximityToPlayer();

    State getState() const { return state; }

private:
    void wakeUp();
    void wakeEnded();
    void takeAwakeBody();

    State state = State::Idle;
    eng::RefPtr<eng::Node> rootNode;
    eng::RefPtr<eng::Timeline> timeline;
};

} // namespace kz2
