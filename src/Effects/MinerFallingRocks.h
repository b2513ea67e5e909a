#pragma once

#include "Core/EntityId.h"
#include "Core/Message.h"
#include "Effects/ThemeSteps.h"
#include "Math/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kz2 {

// The mine's ceiling giving way: now and then the screen rumbles, or shakes and then rumbles, and
// bursts of rocks drop from just above the screen, one rock a frame; a blast pushes the falling rocks
// near it away. It also keeps the list of every falling rock in the scene, whoever dropped it.
class MinerFallingRocks {
public:
    static constexpr const char* ScheduleKey = "rocksSchedule";
    static constexpr float TickSeconds = 5.0f; // between two chances of a rock event
    static constexpr unsigned TickRepeats = 100000;
    static constexpr float PushReach = 150.0f; // points from a blast within which rocks are pushed
    static constexpr eng::Vec2 PushImpulse {15.0f, 20.0f}; // along the way from the blast, per axis
    static constexpr const char* RumbleSound = "audio-ogg/object/ot_mine_shake_falling_rocks.ogg";
    static constexpr float RumbleVolume = 0.4f;
    static constexpr const char* ShakeSound = "audio-ogg/object/ot_mine_screenshake_explosion.ogg";
    static constexpr float RumbleDelay = 0.7f; // seconds from a shake to its rumble
    // Rocks come to rest on the ledges and leave only as the screen climbs past them: while the hero
    // stays at one height they would pile up without end, each one a body for every physics step.
    // Half again the largest event's rocks; a climbing run never holds that many.
    static constexpr std::size_t MostRocksInScene = 60;

    MinerFallingRocks() = default;
    MinerFallingRocks(const MinerFallingRocks&) = delete;
    MinerFallingRocks& operator=(const MinerFallingRocks&) = delete;

    // The schedule's tick: a chance of a rock event while the world is in and a run is on.
    void tick(ThemeState state);
    // Rumbles at once, or shakes both cameras first and rumbles a little later; a camera already
    // shaking drops the whole event.
    void shakeBeforeFallingRocks();
    // Once a frame: starts a burst or drops one rock of the current one; a scene that holds the most
    // rocks ends the event instead.
    void generateRocks(ThemeState state);
    // Keeps the list of rocks and pushes them on a blast; other messages pass.
    void handleMessage(const Message& message);
    void forgetRocks() { _fallingRocks.clear(); }
    // Delayed rumbles that are still queued do nothing after this.
    void release() { _callbacks.revoke(); }

    std::int32_t rocksInBurst() const { return _rocksInBurst; }
    std::int32_t burstsToDrop() const { return _burstsToDrop; }
    eng::Vec2 burstPosition() const { return _burstPosition; }
    const std::vector<EntityId>& fallingRocks() const { return _fallingRocks; }

private:
    void rumble();
    void dropRock();
    void startBurst();
    void pushRocks(EntityId blast);

    std::int32_t _rocksInBurst = 0;
    std::int32_t _burstsToDrop = 0;
    eng::Vec2 _burstPosition;
    std::vector<EntityId> _fallingRocks;
    ThemeCallbacks _callbacks;
};

} // namespace kz2
