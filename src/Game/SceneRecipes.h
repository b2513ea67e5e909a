#pragma once

#include "Core/EntityId.h"

#include <cstdint>
#include <functional>

namespace kz2 {

// The recipes that the game scene builds its own objects with. The application installs the
// game's recipes at start-up; a recipe that is not installed is reported once and its object skipped.
struct SceneRecipes {
    std::function<EntityId()> createPlayer;
    std::function<EntityId()> createClassicBackground;
    std::function<EntityId()> createSpeedLines;
    std::function<EntityId()> createLogo;
    std::function<EntityId()> createStaticPlatform;
    std::function<EntityId()> createBrokenPlatform;
    std::function<EntityId(std::int32_t firstFrame)> createSceneCoin;
    std::function<EntityId(EntityId host, bool onTop)> createBalloonOnRope;
    std::function<EntityId(std::int32_t kind)> createMiniCopter;
    std::function<void(EntityId player)> createSpringShoes;
    std::function<void(EntityId player)> removeSpringShoes;
    // The monster of the new world that the what's-new picture shows; none until that world is built.
    std::function<EntityId()> createWhatsNewMonster;
};

SceneRecipes& sceneRecipes();
// Reports once for each name that its recipe is not installed; answers the invalid id.
EntityId reportMissingRecipe(const char* name);
// The recipe's object, or the invalid id when the recipe is not installed.
template<class Recipe, class... Args>
EntityId makeFromRecipe(const Recipe& recipe, const char* name, Args... args)
{
    return recipe ? recipe(args...) : reportMissingRecipe(name);
}
// Puts the game's recipes in.
void installGameRecipes();

} // namespace kz2
