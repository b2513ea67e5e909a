#include "Game/SceneRecipes.h"

#include "Factory/AttachmentRecipes.h"
#include "Factory/CollectibleRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/DecorationRecipes.h"

#include "Base/Report.h"

#include <set>
#include <string>

namespace kz2 {

SceneRecipes& sceneRecipes()
{
    static SceneRecipes recipes;
    return recipes;
}

EntityId reportMissingRecipe(const char* name)
{
    static std::set<std::string> reported;
    if (reported.insert(name).second) {
        eng::reportf("game scene: no recipe installed for {}", name);
    }
    return EntityId {};
}

void installGameRecipes()
{
    SceneRecipes& recipes = sceneRecipes();
    recipes.createPlayer = createPlayer;
    recipes.createClassicBackground = createClassicBackground;
    recipes.createStaticPlatform = createStaticPlatform;
    recipes.createBrokenPlatform = createBrokenPlatform;
    recipes.createSpeedLines = createSpeedLines;
    recipes.createLogo = createLogo;
    recipes.createSceneCoin = [](std::int32_t firstFrame) { return createSceneCoin(firstFrame); };
}

} // namespace kz2
