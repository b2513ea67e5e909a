#pragma once

#include "Effects/Effects.h"

#include <cstdint>

namespace kz2 {

// The mountains: plain platforms come as mountain ledges, some with loose rocks and some crumbling,
// sliding ones now and then in the second look, and every propeller hat is a skyhook backpack that
// reels the hero up to the highest safe ledge. No stages of its own: it is asked only while it is in,
// and it answers to the base theme id.
class ClimberEffects : public Effects {
public:
    static constexpr const char* ThemeKey = "climber";
    static constexpr float CrumbleChance = 0.2f; // of a plain platform
    static constexpr double RocksChance = 0.5; // of the plain platforms that do not crumble
    static constexpr float OtherLookChance = 0.2f; // of those, shown in the second or third look
    static constexpr float MovingOtherLookBelow = 0.2f; // a draw in [-1, 1) under it: the second look

    EntityId createObject(std::uint64_t nameHash) override;
    EntityId applyBonusObject(std::uint64_t bonusType, EntityId host) override;

private:
    EntityId substituteMoving();
    EntityId substituteStatic();
};

static_assert(ClimberEffects::TypeId == Effects::TypeId);

} // namespace kz2
