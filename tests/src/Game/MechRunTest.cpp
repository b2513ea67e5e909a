#include "Components/Boosters/MechSuit.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/MechEffects.h"
#include "Game/GameScene.h"
#include "Recipes/MechRecipes.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"

#include "ThemeVisit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace kz2 {
namespace {

using themevisit::ThemeRow;
using themevisit::Visit;

bool wearsTheSuit()
{
    return Entity::hasFlagIntegerProperty(
        Globals::getPlayerEntityId(), Key::HasPowerUp, PowerUpBit::MechSuit);
}

// Whether any of the yard's machines, or the suit dropped at a ride's end, is still in the run.
bool yardObjectsLeft(GameScene& scene)
{
    constexpr std::int32_t YardTypes[]
        = {EntityType::ShootingPlatform, EntityType::ShootingPlatformProjectile, EntityType::MechGrayMonster,
            EntityType::MechGreenMonster, EntityType::MechBonus, EntityType::FallingMechSuit};
    for (const EntityId entity : scene.getActiveEntities()) {
        const std::int32_t type = Entity::getIntegerProperty(entity, Key::Type);
        if (std::find(std::begin(YardTypes), std::end(YardTypes), type) != std::end(YardTypes)) {
            return true;
        }
    }
    return false;
}

// The yard has no stages of its own: it counts as coming in while it is the running theme, for as
// long as the hero still rides the suit it met there, which outlasts the theme, and until the last of
// its machines, whose timers wait on the hero, has left the run.
ThemeState yardStage(const Effects& theme)
{
    auto* scene = static_cast<GameScene*>(Globals::getActiveScene());
    if (!scene) {
        return ThemeState::Idle;
    }
    const bool running = scene->effectsSystem().getActiveEffect() == &theme;
    return running || wearsTheSuit() || yardObjectsLeft(*scene) ? ThemeState::Entering : ThemeState::Idle;
}

const ThemeRow Yard {MechEffects::ThemeKey, MechEffects::TypeId, yardStage};

// A run in which the hero climbs into the suit as soon as the yard comes, and rides it to its end:
// the suit lands on a platform of the run each time it starts to come down.
class YardVisit : public themevisit::ThemeVisits {
protected:
    void afterBoot() override
    {
        yardPackage = themevisit::wearUnwornTheme(MechEffects::ThemeKey);
        ASSERT_NE(yardPackage, nullptr);
    }
    void play() override
    {
        const EntityId id = hero();
        const bool yardIsOn = activeThemeId() == MechEffects::TypeId;
        if (yardIsOn && !rode && !wearsTheSuit()) {
            createMechPlayer(id);
            rode = true;
        }
        rode = rode && yardIsOn;
        if (wearsTheSuit() && Entity::getBoolProperty(id, Key::PlayerCanMove)
            && Entity::getFloatProperty(id, Key::JumpOffset) < 0) {
            landOnAPlatform(id);
        }
        ThemeVisit::play();
    }
    void landOnAPlatform(EntityId id) const
    {
        for (const EntityId entity : scene()->getActiveEntities()) {
            if (Entity::getIntegerProperty(entity, Key::Class) == EntityClass::Platform) {
                MsgWithEntity landed(Msg_Jumped_On, entity);
                sendMessage(id, landed);
                return;
            }
        }
    }

    PackagePtr yardPackage;
    bool rode = false;
};

TEST_P(YardVisit, TheYardAndAWholeRideComeAndGoAndLeaveNothingBehind)
{
    visitAndCount(Yard, GetParam());
}

std::string visitName(const ::testing::TestParamInfo<Visit>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Visits, YardVisit, ::testing::ValuesIn(themevisit::toggleVisits()), visitName);

} // namespace
} // namespace kz2
