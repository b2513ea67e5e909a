#include "Game/SceneRecipes.h"

#include "Factory/AttachmentRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"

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
}

} // namespace kz2
