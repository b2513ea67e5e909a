#pragma once

#include "Core/Entity.h"
#include "Core/EntityId.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/System.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"

#include "ObjectsFixture.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kz2::testing {

// The contacts of one physics step as the game scene hands them out: in its order, each to both of
// its entities, none to an entity whose collisions are off; then forgotten.
inline void deliverContacts(std::vector<CollisionEvent>& events)
{
    orderCollisionEvents(events);
    for (const CollisionEvent& event : events) {
        if (Entity::getBoolProperty(event.entityA, Key::CollisionsDisabled)
            || Entity::getBoolProperty(event.entityB, Key::CollisionsDisabled)) {
            continue;
        }
        MsgOnCollision toA(event, event.entityA);
        sendMessage(event.entityA, toA);
        MsgOnCollision toB(event, event.entityB);
        sendMessage(event.entityB, toB);
    }
    events.clear();
}

// A world's objects from their own recipes in a real physics world, placed on the stage and played
// frame by frame as the game scene plays them, with its scroll standing still.
class SceneObjectsTest : public ObjectsTest {
protected:
    // The entity's node and those of its children on the stage, where the layers would hold them.
    void show(EntityId id)
    {
        if (eng::Node* node = nodeOf(id); node && !node->getParent()) {
            stage()->addChild(node);
        }
        for (const EntityId child : Entity::getChildren(id)) {
            show(child);
        }
    }
    // The game scene's side of the messages that bring entities in and take them out: one brought
    // in is shown and joins the scene, one taken out leaves it. Answers whether it was one of them.
    bool followSceneMembership(const Message& message)
    {
        const auto* entity = message.as<MsgWithEntity>();
        if (!entity) {
            return false;
        }
        if (message.id == Msg_Add_Entity_To_Scene) {
            show(entity->entity);
            scene.addEntityToScene(entity->entity);
            joined.push_back(entity->entity);
            return true;
        }
        if (message.id == Msg_Remove_Entity_From_Scene) {
            ++removals[entity->entity];
            scene.removeEntityFromScene(entity->entity);
            return true;
        }
        return false;
    }
    std::vector<EntityId> joined; // what came into the scene by message, in order
    std::map<EntityId, int, EntityIdLess> removals; // how often each entity was taken out

    EntityId put(EntityId id, eng::Vec2 at)
    {
        nodeOf(id)->setPosition(at);
        show(id);
        addToScene(id);
        return id;
    }
    // The frame's entities, behaviours, physics step and contacts; a test's frame adds its actions,
    // timers and touches.
    void stepScene()
    {
        scene.evaluateActiveEntities();
        Entity::preserveTransform();
        CollisionSystem::preserveTransforms();
        System::performComponentBehaviors();
        world.evaluateCollisions(events);
        deliverContacts(events);
    }
    // One frame as the game scene plays it with the scroll standing still: the scene's step, the
    // actions, and the frame's touches spent.
    void playFrame()
    {
        stepScene();
        stepActions(ReferenceFrame);
        CoreTouch::touches.clear();
    }
    // Frames of `step` until `done`, at most `limit`; how many it took, or -1.
    static int runFramesUntil(const std::function<void()>& step, const std::function<bool()>& done, int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (done()) {
                return i;
            }
        }
        return -1;
    }
    // Content that a test leaves out on purpose may be missing; anything else kept by `keepReports`
    // is a fault.
    void expectOnlyMissingArt() const
    {
        for (const std::string& report : reports) {
            EXPECT_TRUE(isMissingArt(report)) << report;
        }
    }
    static bool isMissingArt(std::string_view text)
    {
        return text.find("no such sprite frame") != std::string_view::npos
            || text.find("no such scene file") != std::string_view::npos;
    }

    CollisionSystem world;
    std::vector<CollisionEvent> events;
};

} // namespace kz2::testing
