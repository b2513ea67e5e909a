#pragma once

#include "Components/Platforms/BrokenPlatform.h"
#include "Core/CommonPayloads.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Storage/EncryptedValueMap.h"

#include "../BuiltContent.h"
#include "SceneObjects.h"

#include <box2d/box2d.h>

#include <vector>

namespace kz2::testing {

// Space's objects from their own recipes in a real physics world, frame by frame; the scene adds
// and removes what they ask for, and two camera nodes answer the shake queries.
class SpaceObjectsTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        test::loadBuiltShapes();
        world.makeCurrent();
        UserSettings::getInstance().setIntegerForKey(BrokenPlatformBehaviorComponent::AchievementKey, 0);
        broadcasts.answer = [this](Message& message) {
            const auto* entity = message.as<MsgWithEntity>();
            if (entity && message.id == Msg_Add_Entity_To_Scene) {
                show(entity->entity);
                scene.addEntityToScene(entity->entity);
                added.push_back(entity->entity);
                addedTypes.push_back(Entity::getIntegerProperty(entity->entity, Key::Type));
            } else if (entity && message.id == Msg_Remove_Entity_From_Scene) {
                removed.push_back(entity->entity);
                scene.removeEntityFromScene(entity->entity);
            } else if (auto* query = message.as<MsgGetNode>(); query && message.id == Msg_Get_Shake_Node) {
                query->node = query->index >= 0 && query->index < 2 ? cameras[query->index].get() : nullptr;
            }
        };
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        SceneObjectsTest::TearDown();
    }

    // One frame as the game scene runs it, with the scroll standing still.
    void frame()
    {
        stepScene();
        stepActions(ReferenceFrame);
        scene.evaluateActiveEntities();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    int timesRemoved(EntityId id) const
    {
        int n = 0;
        for (const EntityId gone : removed) {
            n += gone == id ? 1 : 0;
        }
        return n;
    }
    // Whether every fixture of the entity's bodies lets everything through.
    static bool passesThrough(EntityId id, std::uint64_t shape)
    {
        for (const ComponentId& component : Entity::getComponentIds(id, PhysicsComponent::TypeId)) {
            auto* body = static_cast<PhysicsComponent*>(component.resolve());
            if (!body || body->getShapeHash() != shape || !body->getBody()) {
                continue;
            }
            for (const b2Fixture* fixture = body->getBody()->GetFixtureList(); fixture;
                 fixture = fixture->GetNext()) {
                if (!isPassThrough(fixture)) {
                    return false;
                }
            }
            return true;
        }
        return false;
    }

    std::vector<EntityId> added;
    std::vector<std::int32_t> addedTypes; // as they were added: the removed ones are gone
    std::vector<EntityId> removed;
    eng::RefPtr<eng::Node> cameras[2] {eng::Node::create(), eng::Node::create()};
};

} // namespace kz2::testing
