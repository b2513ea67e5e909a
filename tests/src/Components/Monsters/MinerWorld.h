/*
 * Gives the mine's monster tests a fixture that stands in for the running game scene. Creatures
 * broadcast messages, and one handler answers them by filling in the query or by changing the
 * scene and noting the entity in a list that tests read. Each frame steps the scene first and the
 * actions second. Setup and teardown mirror each other, since shapes, scenes, the active world and
 * the jump offset are shared beyond a single test.
 */
#pragma once

#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/System.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Utils/SceneQueries.h"

#include "../../Recipes/MinerSceneFixtures.h"
#include "../ObjectsFixture.h"
#include "../SceneObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz2::testing {

// The mine's creatures from their recipes and stand-in scenes, frame by frame in a real physics
// world as the game scene plays a run: it answers the two shake cameras, takes in what creatures add
// and lets go of what they detach.
class MinerWorldTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        keepReports();
        test::loadBuiltShapes();
        world.makeCurrent();
        addMinerScenes();
        for (auto& camera : cameras) {
            camera = eng::Node::create();
            stage()->addChild(camera.get());
        }
        broadcasts.answer = [this](Message& message) { answer(message); };
    }
    void TearDown() override
    {
        // Missing sprite frames are the one kind of report put up with here; a report about
        // anything else fails the test.
        for (const std::string& report : reports) {
            EXPECT_NE(report.find("no such sprite frame"), std::string::npos) << report;
        }
        // Entities go first, while their scenes are still registered and their physics world is
        // still the active one.
        scene.destroyAllEntities();
        removeMinerScenes();
        setActivePhysicsWorld(nullptr);
        Globals::JumpOffset = 0;
        SceneObjectsTest::TearDown();
    }
    void answer(Message& message)
    {
        // The payload type alone is not enough: adding and detaching both carry MsgWithEntity, so
        // the id is checked before the cast.
        if (auto* query = message.id == Msg_Get_Shake_Node ? message.as<MsgGetNode>() : nullptr) {
            query->node = cameras[query->index].get();
        } else if (auto* state = message.as<MsgGameState>()) {
            state->mode = static_cast<std::int32_t>(GameSceneMode::Gameplay);
        } else if (const auto* added
            = message.id == Msg_Add_Entity_To_Scene ? message.as<MsgWithEntity>() : nullptr) {
            show(added->entity);
            scene.addEntityToScene(added->entity);
            added_.push_back(added->entity);
        } else if (message.id == Msg_Explosion) {
            // As the game scene does, to every component of every entity in play.
            scene.handleMessage(message);
        } else if (const auto* let
            = message.id == Msg_Detach_Entity ? message.as<MsgWithEntity>() : nullptr) {
            detached.push_back(let->entity);
            // The world position has to be read before the node leaves its parent, whose transform
            // is part of it. It is then used as a stage position, so a miner at 48 in a basket at
            // 500 stays at 548.
            const eng::Vec2 at = Entity::getTransform(let->entity)->getWorldPosition();
            Entity::removeFromParent(let->entity);
            eng::Node* node = nodeOf(let->entity);
            // Passing false keeps the node's running actions alive through the change of parent.
            node->removeFromParentAndCleanup(false);
            node->setPosition(at);
            stage()->addChild(node);
        }
    }
    void frame()
    {
        stepScene();
        // Actions come after the scene step, so one started by a behaviour gets its first step in
        // the same frame.
        stepActions(ReferenceFrame);
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    EntityId makeHero(eng::Vec2 at)
    {
        const EntityId hero = makeEntity(at, EntityClass::Player, EntityType::Player);
        stage()->addChild(nodeOf(hero));
        Globals::setPlayerEntityId(hero);
        return hero;
    }
    // Gives the first child of class Monster, or an invalid id when the host carries none.
    static EntityId creatureOn(EntityId host)
    {
        for (const EntityId child : Entity::getChildren(host)) {
            if (Entity::getIntegerProperty(child, Key::Class) == EntityClass::Monster) {
                return child;
            }
        }
        return EntityId::invalid();
    }
    bool shaking(int camera) const { return cameras[camera]->getActionByTag(scareShakeActionTag) != nullptr; }
    std::vector<EntityId> addedOfType(std::int32_t type) const
    {
        std::vector<EntityId> found;
        for (const EntityId id : added_) {
            if (Entity::getIntegerProperty(id, Key::Type) == type) {
                found.push_back(id);
            }
        }
        return found;
    }

    eng::RefPtr<eng::Node> cameras[2];
    // Entities that creatures asked to add, in order. Those a test puts in play itself do not pass
    // through the message and are absent.
    std::vector<EntityId> added_;
    std::vector<EntityId> detached;
};

} // namespace kz2::testing
