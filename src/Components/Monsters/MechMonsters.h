#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"
#include "Utils/Hash.h"

#include <cstdint>

namespace kz2 {

enum class MechGrayState : std::int32_t { Idle = 0, Closed = 1, Opening = 2, Open = 3 };

// The gray mech sits closed on its platform and opens up, with a sound, once the hero comes near
// below it. Its body, stomp and shot reactions stay the same whatever its state.
class MechGrayMonsterComponent : public ComponentType<MechGrayMonsterComponent, "MechGrayMonsterComponent"> {
public:
    using State = MechGrayState;

    static constexpr const char* SceneName = "mechgraymonster";
    static constexpr float OpenDistance = 350.0f; // points above the hero at which it opens

    void awake() override;
    void destruct() override;
    void checkProximityToPlayer();

    State getState() const { return state; }

private:
    void opened();

    State state = State::Idle;
    eng::RefPtr<eng::Node> rootNode;
    eng::RefPtr<eng::Timeline> timeline;
};

// The green mech only loops its idle clip. Its recipe uses the generic looping animation instead,
// so this class is kept for scenes that name it.
class MechGreenMonsterComponent
    : public ComponentType<MechGreenMonsterComponent, "MechGreenMonsterComponent"> {
public:
    static constexpr const char* SceneName = "mechgreenmonster";

    void awake() override;
    void destruct() override;

    std::int32_t getState() const { return state; }

private:
    std::int32_t state = 0;
    eng::RefPtr<eng::Node> rootNode;
    eng::RefPtr<eng::Timeline> timeline;
};

static_assert(MechGrayMonsterComponent::TypeId == constexpr_sdbm("MechGrayMonsterComponent"));

} // namespace kz2
