#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <cstdint>

namespace kz2 {

enum class NutBeaverState : std::int32_t { Idle = 0, Holding = 1, Dropping = 2, Laughing = 3 };

// The woodland's nut beaver holds its acorns until the hero comes near below it; then it opens its
// arms, lets them fall and tumble as loose pieces, and laughs.
class NutBeaverMonsterBehaviorComponent
    : public ComponentType<NutBeaverMonsterBehaviorComponent, "NutBeaverMonsterBehaviorComponent"> {
public:
    using State = NutBeaverState;

    static constexpr const char* SceneName = "nutsbeaver";
    static constexpr const char* ArmsOpenSound = "audio-ogg/beaver-arms-open.ogg";
    static constexpr const char* LaughSound = "audio-ogg/beaver-laugh.ogg";
    static constexpr float DropDistance = 450.0f; // points above the hero at which it lets go
    static constexpr float AcornGravityScale = 6.0f; // times the world's gravity
    static constexpr float AcornSpinRange = 0.698132f; // radians per second, centred on 0 (40 degrees)
    static constexpr float AcornDriftRange = 16.0f; // metres per second sideways, centred on 0

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void checkProximityToPlayer();
    void dropNuts();
    void rebaseNuts() const;

    State getState() const { return _state; }

private:
    void armsOpened();

    State _state = State::Idle;
    eng::RefPtr<eng::Node> _rootNode;
    eng::RefPtr<eng::Timeline> _timeline;
};

} // namespace kz2
