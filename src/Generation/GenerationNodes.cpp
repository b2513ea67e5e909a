/*
 * Short lookups shared by the generators, for entity nodes, global floats, the visible width and
 * the scene library. Entities without a transform or node are tolerated: reading gives (0, 0) and
 * placing does nothing.
 */
#include "Generation/GenerationNodes.h"

#include "Base/Report.h"
#include "Generation/SceneLibrary.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

namespace kz2 {

eng::Vec2 nodePosition(EntityId id)
{
    const Transform* transform = Entity::getTransform(id);
    // A result of (0, 0) can thus mean a missing node as well as a real position.
    return transform != nullptr && transform->getNode() != nullptr ? transform->getNode()->getPosition()
                                                                   : eng::Vec2 {};
}

void placeNode(EntityId id, eng::Vec2 position)
{
    if (Transform* transform = Entity::getTransform(id);
        transform != nullptr && transform->getNode() != nullptr) {
        transform->getNode()->setPosition(position);
    }
}

float globalFloat(std::uint32_t key)
{
    return Entity::readFloat(Globals::_properties, key);
}

float visibleWidth()
{
    return eng::Director::getInstance()->getVisibleSize().width;
}

SceneLibrary* sceneLibrary()
{
    // Callers must test the result for null.
    SceneLibrary* instance = SceneLibrary::getInstance();
    if (instance == nullptr) {
        eng::reportOnce("res/scenes.plist: the prebuilt scenes were not loaded; the world has no scenes");
    }
    return instance;
}

} // namespace kz2
