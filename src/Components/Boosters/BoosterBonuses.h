#pragma once

#include "Core/Component.h"

#include <cstdint>
#include <functional>

namespace kz2 {

// Builds a worn booster on the hero and answers its entity (invalid when it could not).
using BoosterRecipe = std::function<EntityId(EntityId hero)>;

// The pick-ups that stand on platforms. Touched by the hero, a pick-up builds its booster through the
// recipe that its own recipe gave it, hands the booster to the scene and leaves; it reacts once.
class JetpackBonusComponent : public ComponentType<JetpackBonusComponent, "JetpackBonusComponent"> {
public:
    void setBoosterRecipe(BoosterRecipe recipe) { _recipe = std::move(recipe); }
    void handleMessage(Message& message) override;
    bool isTaken() const { return taken; }

private:
    bool taken = false;
    BoosterRecipe _recipe;
};

// The propeller hat's pick-up; its recipe passes the hat variant (the `propellerType` of the bonus).
class PropellerHatBonusComponent
    : public ComponentType<PropellerHatBonusComponent, "PropellerHatBonusComponent"> {
public:
    using HatRecipe = std::function<EntityId(EntityId hero, std::int32_t propellerType)>;

    void setBoosterRecipe(HatRecipe recipe) { _recipe = std::move(recipe); }
    void handleMessage(Message& message) override;
    bool isTaken() const { return taken; }

private:
    bool taken = false;
    HatRecipe _recipe;
};

// The shield's pick-up. A jetpack or propeller hat in flight, whose hero's own collisions are off,
// collects it through `wearShield`.
class ShieldBonusComponent : public ComponentType<ShieldBonusComponent, "ShieldBonusComponent"> {
public:
    void setBoosterRecipe(BoosterRecipe recipe) { _recipe = std::move(recipe); }
    void handleMessage(Message& message) override;
    void wearShield();
    bool isTaken() const { return taken; }

private:
    bool taken = false;
    BoosterRecipe _recipe;
};

} // namespace kz2
