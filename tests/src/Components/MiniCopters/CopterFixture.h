#pragma once

#include "Components/Boosters/SceneCollectibles.h"
#include "Components/MiniCopters/MiniCopter.h"
#include "Components/MiniCopters/MiniCopterCollectibles.h"
#include "Components/MiniCopters/MiniCopterRoot.h"
#include "Core/GenerationMessages.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/MiniCopterRecipes.h"
#include "Managers/MiniCoptersManager.h"
#include "Resources/ResourceHelper.h"

#include "../ObjectsFixture.h"

#include <vector>

namespace kz2::testing {

// The built copter art, scenes and shapes; a hero; and a scene that takes the entities that
// broadcasts add and remove, as the game scene does.
class CopterTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // The shape cache is shared between tests, so it is emptied before the built shapes are
        // loaded into it.
        physics::PhysicsShapeCache::getInstance().reset();
        test::loadBuiltShapes();
        test::loadBuiltSheet();
        resourceHelper::clearThemeFolders();
        resourceHelper::setThemeFolder("original");
        MiniCoptersManager::getInstance().reset();
        hero = makeEntity({320, 100}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        // Installed last, so nothing broadcast earlier in SetUp is recorded.
        broadcasts.answer = [this](Message& message) { actLikeTheGameScene(message); };
    }
    void TearDown() override
    {
        // Detached first, so that broadcasts sent during the rest of the teardown no longer reach
        // the scene or the vectors.
        broadcasts.answer = nullptr;
        MiniCoptersManager::getInstance().reset();
        ObjectsTest::TearDown();
        resourceHelper::clearThemeFolders();
    }

    void actLikeTheGameScene(Message& message)
    {
        const auto* entity = message.as<MsgWithEntity>();
        if (message.id == Msg_Add_Entity_To_Scene && entity) {
            // Recorded before the scene acts, so the vector keeps the order of the broadcasts,
            // repeats included.
            added.push_back(entity->entity);
            scene.addEntityToScene(entity->entity);
        } else if (message.id == Msg_Remove_Entity_From_Scene && entity) {
            removed.push_back(entity->entity);
            scene.removeEntityFromScene(entity->entity);
        } else if (message.id == Msg_Evaluate_Active_Entities) {
            // Applies the queued additions and removals, which can release an entity while its own
            // message handler is still running.
            scene.evaluateActiveEntities();
        } else if (message.id == Msg_Add_Copter_Safe_Area) {
            safeAreas.push_back(*message.as<MsgSafeArea>());
        } else if (const auto* item = message.as<MsgItemCollected>()) {
            collected.push_back(*item);
        }
    }

    // A copter attached to nothing, awake in the scene and drawn on the running stage.
    EntityId loneCopter(eng::Vec2 at, std::int32_t kind = 1)
    {
        const EntityId copter = createMiniCopter(kind);
        // Placed before it joins the scene, so the copter is already at its spot when it wakes.
        nodeOf(copter)->setPosition(at);
        addToScene(copter);
        stage()->addChild(nodeOf(copter));
        return copter;
    }
    static MiniCopterComponent* copterOf(EntityId id)
    {
        return Entity::getComponent<MiniCopterComponent>(id);
    }
    static MiniCopterRootComponent* rootOf(EntityId id)
    {
        return Entity::getComponent<MiniCopterRootComponent>(id);
    }
    int removalsOf(EntityId id) const
    {
        // Returns a count rather than a yes or no, so a removal sent twice shows up as 2.
        return static_cast<int>(std::count(removed.begin(), removed.end(), id));
    }
    // The coins added since the mark, in the order they were made.
    std::vector<EntityId> coinsSince(std::size_t mark) const
    {
        std::vector<EntityId> coins;
        for (std::size_t i = mark; i < added.size(); ++i) {
            // Roots and copters are broadcast through the same message, so only entities of the
            // coin type are kept.
            if (Entity::getIntegerProperty(added[i], Key::Type) == EntityType::SceneCoin) {
                coins.push_back(added[i]);
            }
        }
        return coins;
    }
    MsgOnCollision contactWith(
        EntityId own, EntityId other, std::uint64_t otherShape, std::uint64_t ownShape = 0)
    {
        CollisionEvent event;
        // The receiver is always entityA here. The shapes matter to handlers that tell body from
        // feet or sensor from solid; ownShape stays 0 where a test does not depend on it.
        event.entityA = own;
        event.entityB = other;
        event.shapeA = ownShape;
        event.shapeB = otherShape;
        return MsgOnCollision(event, own);
    }

    EntityId hero;
    std::vector<EntityId> added;
    std::vector<EntityId> removed;
    std::vector<MsgSafeArea> safeAreas;
    std::vector<MsgItemCollected> collected;
};

} // namespace kz2::testing
