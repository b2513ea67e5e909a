/*
 * Decides when entities have left the screen and asks for their removal. The setters record a box
 * and a vertical reach from a shape, a sprite frame or plain numbers; isOffScreen() tests these at
 * the entity's position, and the system's pass collects the failures and sends the removal
 * messages.
 */
#include "Core/VisibilityComponent.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

namespace kz2 {

void VisibilityComponent::setVisibilityOffsetUsingShape(std::uint64_t shapeHash)
{
    const physics::PhysicsShapeCache& cache = physics::PhysicsShapeCache::getInstance();
    _aabbRect = cache.aabbForShape(shapeHash);
    _anchorPoint = cache.anchorPointForShape(shapeHash);
    _visibilityOffset = topAbove(_aabbRect.size.height);
}

// A null frame keeps the earlier box and offset; the anchor point is not touched in either case.
void VisibilityComponent::setVisibilityOffsetUsingSpriteFrame(const eng::SpriteFrame* frame)
{
    if (!frame) {
        return;
    }
    // The drawn part of the frame, placed around the centre of the untrimmed image.
    const eng::Size size = frame->getRect().size;
    const eng::Vec2 offset = frame->getOffset();
    // A 40 by 20 frame with offset (5, 0) gives the box (-15, -10, 40, 20).
    _aabbRect = eng::Rect(offset.x - size.width / 2, offset.y - size.height / 2, size.width, size.height);
    _visibilityOffset = topAbove(size.height);
}

void VisibilityComponent::setAABBRect(const eng::Rect& rect)
{
    _aabbRect = rect;
    _visibilityOffset = topAbove(rect.size.height);
}

void VisibilityComponent::setVisibilityOffset(float offset)
{
    _visibilityOffset = offset;
    _aabbRect = eng::Rect(0, 0, 1, offset);
    _anchorPoint = eng::Vec2 {0, 0};
}

void VisibilityComponent::setReferenceNode(eng::Node* node, bool local)
{
    _referenceNode = node;
    if (!node) {
        _referenceNodeOffset = eng::Vec2 {};
        return;
    }
    // Read once, here: later movement of the node does not change the offset.
    _referenceNodeOffset = local ? node->getPosition() : node->convertToWorldSpaceAR(eng::Vec2 {});
}

void VisibilityComponent::destruct()
{
    _referenceNode = nullptr;
}

// The vertical test comes first and is enough by itself: with a reach of 50, a base at y = -50
// sums to 0 and is off screen, while -40 leaves 10 and passes. The box test against the visible
// area applies only when useAABBRect is set.
bool isOffScreen(const VisibilityComponent& visibility, eng::Vec2 position, const eng::Rect& visible)
{
    const eng::Vec2 base = position + visibility.getReferenceNodeOffset();
    if (base.y + visibility.visibilityOffset() <= 0) {
        return true;
    }
    if (!visibility.useAABBRect) {
        return false;
    }
    const eng::Rect& box = visibility.getAABBRect();
    return !eng::Rect(base + box.origin, box.size).intersects(visible);
}

void VisibilitySystem::removeObjectsNoLongerVisible()
{
    const eng::Director* director = eng::Director::getInstance();
    const eng::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    ComponentAllocator<VisibilityComponent>::getInstances().forEach([&](VisibilityComponent& visibility) {
        const Transform* transform = visibility.getTransformPtr().get();
        // An entity without a transform is tested as if it stood at the origin.
        const eng::Vec2 position = transform ? transform->getWorldPosition() : eng::Vec2 {};
        if (isOffScreen(visibility, position, visible)) {
            _leaving.push_back(visibility.getEntityId());
        }
    });
    // Removal reaches the scene, whose handlers may release components: the walk has ended first.
    for (const EntityId id : _leaving) {
        MsgWithEntity removal(Msg_Remove_Entity_From_Scene, id);
        sendMessage(removal);
    }
    _leaving.clear();
}

} // namespace kz2
