/*
 * Runs the life of a scene's entities and passes messages to their components. Additions and
 * removals only enter queues; evaluateActiveEntities() applies them, and update() calls it.
 * handleMessage() walks a snapshot of the active list, so handlers may change the list or send
 * further messages during a delivery.
 */
#include "Core/Scene.h"

#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Scene/Node.h"

#include <algorithm>

namespace kz2 {

eng::Node* MsgButtonClicked::senderNode() const
{
    return dynamic_cast<eng::Node*>(sender);
}

Scene::Scene()
{
    _activeEntities.reserve(ReservedActiveEntities);
}

Scene::~Scene() = default;

void Scene::update()
{
    evaluateActiveEntities();
}

void Scene::setSceneNode(eng::Node* node)
{
    _sceneNode = node;
}

// The recursion goes through the virtual method, so an override sees each descendant too.
void Scene::addEntityToScene(EntityId id)
{
    _pendingAdditions.push_back(id);
    for (EntityId child : Entity::getChildren(id)) {
        addEntityToScene(child);
    }
}

void Scene::removeEntityFromScene(EntityId id)
{
    _pendingRemovals.push_back(id);
}

void Scene::onButtonClickEvent(eng::Ref* sender)
{
    MsgButtonClicked message(sender);
    handleMessage(message);
}

void Scene::evaluateActiveEntities()
{
    // Taken out first: entities queued while this runs wait for the next call.
    Queue added;
    for (EntityId id : _pendingAdditions) {
        // An entity destroyed while it waited is dropped here.
        if (Entity::isValid(id)) {
            added.push_back(id);
        }
    }
    _pendingAdditions = {};
    for (EntityId id : added) {
        const ComponentList components = Entity::getComponentSet(id);
        for (const ComponentId& component : components) {
            // Resolved one by one, because an earlier awake() may have released a later component.
            if (Component* live = component.resolve()) {
                live->awake();
            }
        }
    }
    // The whole batch is awake and listed before the first announcement, so a handler finds all
    // the newcomers active.
    _activeEntities.insert(_activeEntities.end(), added.begin(), added.end());
    for (EntityId id : added) {
        MsgWithEntity announcement(Msg_Entity_Added_To_Scene, id);
        sendMessage(announcement);
    }

    Queue removed = std::move(_pendingRemovals);
    _pendingRemovals = {};
    for (EntityId id : removed) {
        auto found = std::find(_activeEntities.begin(), _activeEntities.end(), id);
        if (found != _activeEntities.end()) {
            _activeEntities.erase(found);
        }
        // Destroyed even when it was not in the active list.
        Entity::destroy(id);
    }
}

void Scene::destroyAllEntities()
{
    // Flushes the queue first, so that waiting additions become active and are destroyed with the
    // rest by the second call.
    evaluateActiveEntities();
    const std::vector<EntityId> active = _activeEntities;
    for (EntityId id : active) {
        removeEntityFromScene(id);
    }
    evaluateActiveEntities();
}

void Scene::handleMessage(Message& message)
{
    if (_deliverySnapshots.size() <= _deliveryDepth) {
        _deliverySnapshots.emplace_back();
    }
    // Indexed, not referenced: a nested delivery may grow the list of snapshots.
    const std::size_t level = _deliveryDepth++;
    // Depth picks the buffer: a message sent by a handler at level 0 fills level 1 and leaves the
    // outer walk intact.
    _deliverySnapshots[level].assign(_activeEntities.begin(), _activeEntities.end());
    for (std::size_t i = 0; i < _deliverySnapshots[level].size(); ++i) {
        const ComponentList components = Entity::getComponentSet(_deliverySnapshots[level][i]);
        for (const ComponentId& component : components) {
            if (Component* live = component.resolve()) {
                live->handleMessage(message);
            }
        }
    }
    --_deliveryDepth;
}

} // namespace kz2
