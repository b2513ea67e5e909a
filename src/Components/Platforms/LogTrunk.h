#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"

#include <vector>

namespace kz2 {

struct MsgOnCollision;

// A woodland log, round or a trunk: it knocks once each time something starts touching it, knocks
// out a hero it falls on fast, and a buffalo that touches it rolls the round log or shoves a
// resting trunk away from itself.
class LogTrunkComponent : public ComponentType<LogTrunkComponent, "LogTrunkComponent"> {
public:
    static constexpr const char* ContactSound = "audio-ogg/lumber-contact.ogg";
    static constexpr float KnockOutFallSpeed = -15.0f; // metres per second, downward
    static constexpr float RollSpin = 5.0f; // angular impulse a buffalo gives a round log
    static constexpr float ShoveSpeed = 2.0f; // metres per second a buffalo gives a trunk
    static constexpr float RestingSpeed = 1.0f; // metres per second below which a trunk can be shoved

    void handleMessage(Message& message) override;

    // The log's rolling body, written by its recipe; a log without it ignores every contact.
    ComponentId _bodyComponent;
    float _mass = 0.0f; // kilograms, read at the first shove
    std::vector<EntityId> _touchingEntities;

private:
    void countContact(const MsgOnCollision& collision);
    void pushedBy(const MsgOnCollision& collision);
};

} // namespace kz2
