#pragma once

#include "Components/Boosters/BoosterBonuses.h"
#include "Core/Component.h"
#include "Math/Geometry.h"

#include <cstdint>

namespace kz2 {

// The magnet's pick-up: the hero, wearing nothing but perhaps a shield, takes it once.
class MagnetBonusComponent : public ComponentType<MagnetBonusComponent, "MagnetBonusComponent"> {
public:
    void setBoosterRecipe(BoosterRecipe recipe) { _recipe = std::move(recipe); }
    void setPlatformsToPull(std::int32_t count) { platformsToPull = count; }
    void setPullOnlyAtStart(std::int32_t onlyAtStart) { pullOnlyAtStart = onlyAtStart; }
    std::int32_t getPlatformsToPull() const { return platformsToPull; }
    bool isTaken() const { return taken; }
    void handleMessage(Message& message) override;

private:
    bool taken = false;
    std::int32_t pullOnlyAtStart = 0;
    std::int32_t platformsToPull = 5;
    BoosterRecipe _recipe;
};

// Lines platforms up in a column above the one the pick-up stood on: those already in the scene
// slide over at the start, those the world adds later are put there at once, until the count is spent
// or the hero falls.
class MagnetComponent : public ComponentType<MagnetComponent, "MagnetComponent", BehaviorComponent> {
public:
    // The column's x, and the height above which platforms are pulled.
    void configure(std::int32_t onlyAtStart, std::int32_t count, eng::Vec2 columnPosition)
    {
        pullOnlyAtStart = onlyAtStart;
        platformsToPull = count;
        column = columnPosition;
    }
    void awake() override;
    void performBehavior();
    void moveWithOffset(float offset) { column.y += offset; }
    void removeMagnet();

    std::int32_t getPlatformsToPull() const { return platformsToPull; }
    eng::Vec2 getColumn() const { return column; }
    bool isRemoved() const { return removed; }

private:
    std::int32_t pullOnlyAtStart = 0;
    std::int32_t platformsToPull = 5;
    bool removed = false;
    eng::Vec2 column;
    EntityId hero;
    EntityId lastPulled;
};

} // namespace kz2
