#include "Game/SceneRecipes.h"

#include "Factory/AttachmentRecipes.h"
#include "Factory/CollectibleRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/DecorationRecipes.h"

namespace kz2 {

SceneRecipes& sceneRecipes()
{
    static SceneRecipes recipes;
    return recipes;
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
