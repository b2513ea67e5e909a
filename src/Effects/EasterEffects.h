#pragma once

#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"

#include <cstdint>

namespace kz2 {

// The bunny's spring: the paper turns a meadow green, the hero lobs eggs, and some of the plain and
// sliding platforms come under clumps of leaves that may hide an egg. Its own key again sends it away,
// and brings it back while it goes.
class EasterEffects : public EffectsType<EasterEffects, "EasterEffects"> {
public:
    static constexpr const char* ThemeKey = "bunny";
    static constexpr int SubstituteDraws = 100; // each draw is uniform in [0, 100]
    static constexpr int LeavesAtMost = 44; // a first draw up to this one puts leaves in place
    static constexpr int EggBelow = 35; // a second draw below this one hides an egg under them
    static constexpr float LeavesMovingSpeed = 2.0f; // points a frame
    static constexpr int LeavingActionTag = 3201;

    void destruct() override;
    void handleMessage(Message& message) override;
    EntityId createObject(std::uint64_t nameHash) override;

    ThemeState state() const { return _state; }

private:
    void enter(float seconds);
    void leave();

    ThemeState _state = ThemeState::Idle;
    ThemeCallbacks _callbacks;
};

static_assert(EasterEffects::TypeId == 0x3ef3e018u);

} // namespace kz2
