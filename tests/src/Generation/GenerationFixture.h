#pragma once

#include "../Factory/RecipeFixture.h"
#include "BareScene.h"

#include "Base/Random.h"
#include "Components/Player/JumpModel.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/GenerationNodes.h"
#include "Generation/GeneratorValuesManager.h"
#include "Generation/SceneLibrary.h"
#include "Scene/Node.h"
#include "Utils/Random.h"

#include <random>
#include <string>
#include <vector>

namespace kz2::test {

// The built content, the registry, the tuning table and one generator that hears the messages that
// it broadcasts, as the game scene hands them on.
class GenerationTest : public RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        savedCharacter = Globals::ActiveCharacter;
        Globals::ActiveCharacter = "original";
        Globals::_properties.clear();
        configureConstantsForJumpPhysics();
        auto& values = GeneratorValuesManager::getInstance();
        values.loadData();
        values.setCurrentTheme("original");
        SceneLibrary::releaseLibrary();
        // The generator draws from the game's one random sequence: each test starts it where a
        // fresh program does, so that no earlier test's draws decide what this one generates.
        eng::seedRandomEngine(std::mt19937::default_seed);
        Globals::Randomizer = DeterministicRandomHelper();
        center.registerHandler(&generator);
    }

    void TearDown() override
    {
        center.unregisterHandler(&generator);
        scene.destroyAllEntities();
        SceneLibrary::releaseLibrary();
        Globals::ActiveCharacter = savedCharacter;
        Globals::NextScene = Globals::NoNextScene;
        RecipeTest::TearDown();
    }

    static float jumpHeight() { return globalFloat(Key::MaxJumpDistance); }
    static std::int32_t typeOf(EntityId id) { return Entity::getIntegerProperty(id, Key::Type); }
    static bool isPlatform(EntityId id)
    {
        return Entity::getIntegerProperty(id, Key::Class) == EntityClass::Platform;
    }

    // One generation step as the game scene takes it: generate, then activate what was added.
    EntityId step()
    {
        const EntityId made = generator.generate(scene);
        scene.evaluateActiveEntities();
        return made;
    }

    // Scrolls the world down by `distance` points, as the camera does when the hero climbs.
    void scroll(float distance)
    {
        for (EntityId id : scene.getActiveEntities()) {
            if (!Entity::isValid(Entity::getParent(id))) {
                placeNode(id, nodePosition(id) - eng::Vec2 {0.0f, distance});
            }
        }
        generator.moveWithOffset(-distance);
    }

    BareScene scene;
    ClassicWorldGenerator generator;
    std::string savedCharacter;
};

} // namespace kz2::test
