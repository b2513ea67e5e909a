#include "Recipes/BasketballRecipes.h"

#include "Components/Platforms/SequencedPlatform.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"

namespace kz2 {

EntityId createSequencedStaticPlatform()
{
    Recipe platform(createStaticPlatform());
    platform.attach<SequencedPlatformComponent>();
    return platform.id();
}

} // namespace kz2
