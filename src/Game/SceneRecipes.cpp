/*
 * Fills two shared tables of callables, the scene recipes and the scene object makers, so that
 * code in need of an object calls a slot and not a factory. installGameRecipes fills both, and
 * must run before a recipe is used: an empty slot ends in reportMissingRecipe and the invalid id.
 * Installing creates no objects, because the managers are looked up only when a maker is called.
 */
#include "Game/SceneRecipes.h"

#include "Components/Boosters/ChasingObjects.h"
#include "Core/Entity.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/BoosterRecipes.h"
#include "Factory/CollectibleRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/MiniCopterRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Generation/SceneObjectMakers.h"
#include "Managers/GemsManager.h"
#include "Managers/MiniCoptersManager.h"
#include "Managers/WordsManager.h"
#include "Recipes/AviatorRecipes.h"
#include "Recipes/BalloonRecipes.h"
#include "Recipes/DecorationRecipes.h"

#include "Base/Report.h"

#include <set>
#include <string>

namespace kz2 {
namespace {

// A formation's copters take the slot pattern of their count: one to three.
std::optional<CopterFormation> formationOf(const MiniCopterDef* made)
{
    // A null def and a def whose root was not set both mean no formation, so a caller that gets a
    // value can rely on its root.
    if (made == nullptr || !made->root.isSet()) {
        return std::nullopt;
    }
    // Height of the last path point, or 0 for an empty path, where back() would be undefined.
    // Points at y 100, 250 and 400 give 400.
    const float lastY = made->points.empty() ? 0.0f : made->points.back().y;
    return CopterFormation {made->root, made->copterCount, lastY};
}

std::vector<WantedLetter> wantedLettersOfTheWord()
{
    std::vector<WantedLetter> wanted;
    for (const LetterDef& def : WordsManager::getInstance().getWantedLettersDefs()) {
        wanted.push_back({def.letter, def.weight, def.hideChance});
    }
    return wanted;
}

// The gem sets start with the first gem generator that asks for them, after the character records.
std::vector<GemDef> wantedGemsOfTheSet()
{
    GemsManager& gems = GemsManager::getInstance();
    if (!gems.isLoaded()) {
        gems.loadData();
    }
    return gems.getWantedGemDefs();
}

void installSceneObjectMakers()
{
    SceneObjectMakers& makers = sceneObjectMakers();
    makers.wantedLetters = wantedLettersOfTheWord;
    makers.wantedGems = wantedGemsOfTheSet;
    makers.templateFormation = [](eng::Vec2 position) {
        return formationOf(MiniCoptersManager::getInstance().generateMiniCopter(position));
    };
    makers.simpleFormation = [](eng::Vec2 position, std::int32_t pathIndex, float speed, std::int32_t slots) {
        return formationOf(
            MiniCoptersManager::getInstance().generateSimpleMiniCopters(position, pathIndex, speed, slots));
    };
    makers.cloudFog = createCloudFog;
    makers.sceneGem = [] { return createSceneGem(); };
    makers.sceneLetter = [](const std::string& letter) { return createSceneLetter(letter); };
    makers.chasingStar = [](EntityId host) { return createChasingStar(host); };
    makers.chaseEscapes = [](EntityId item, std::int32_t fewest, std::int32_t most) {
        // An item without the chasing component is left as it is.
        if (auto* chase = Entity::getComponent<ChasingObjectBehaviorComponent>(item)) {
            chase->setProjectedChasesRange(fewest, most);
        }
    };
}

} // namespace

// Built on the first call and shared by all callers, so a recipe installed here is seen
// everywhere.
SceneRecipes& sceneRecipes()
{
    static SceneRecipes recipes;
    return recipes;
}

EntityId reportMissingRecipe(const char* name)
{
    // insert tells whether the name is new, so a recipe asked for every frame is reported once in
    // the life of the program. The name becomes a std::string and must not be null.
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
    recipes.createSpringShoes = createSpringShoes;
    recipes.removeSpringShoes = removeSpringShoes;
    recipes.createSceneCoin = [](std::int32_t firstFrame) { return createSceneCoin(firstFrame); };
    recipes.createMiniCopter = createMiniCopter;
    recipes.createBalloonOnRope = createBalloonOnRope;
    // The letter is drawn each time the source is called, not once at installation.
    setBalloonLetterSource([] { return WordsManager::getInstance().randomizeLetter().letter; });
    installSceneObjectMakers();
}

} // namespace kz2
