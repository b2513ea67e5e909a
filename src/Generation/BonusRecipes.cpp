/*
 * Maps a bonus type to the recipe that builds its pick-up for the given host. A type with no case
 * yields an invalid id, which callers must be ready for.
 */
#include "Base/Report.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/BoosterRecipes.h"
#include "Generation/SceneBonusGenerators.h"

#include <set>

namespace kz2 {

EntityId createDefaultBonus(std::int32_t bonusType, EntityId host)
{
    switch (bonusType) {
    case EntityType::Spring:
        return createSpring(host);
    case EntityType::Trampoline:
        return createTrampoline(host);
    case EntityType::LaundryBasket:
        return createLaundryBasket(host);
    case EntityType::Jetpack:
        return createJetpackBonus(host);
    case EntityType::PropellerHat:
        return createPropellerHatBonus(host);
    case EntityType::ShieldBonus:
        return createShieldBonus(host);
    default: {
        static std::set<std::int32_t> reported;
        // insert() succeeds only for a number not seen before, so a type met again and again is
        // reported once per run.
        if (reported.insert(bonusType).second) {
            eng::reportf("world generation: no pick-up recipe for bonus type {}", bonusType);
        }
        return EntityId::invalid();
    }
    }
}

} // namespace kz2
