#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <vector>

namespace eng {
class Node;
class SpriteFrame;
} // namespace eng

namespace kz2 {

// How an entity is tested for having left the screen: the height of its top above its position
// and, when `useAABBRect` is set, a rectangle relative to its position.
class VisibilityComponent : public ComponentType<VisibilityComponent, "VisibilityComponent"> {
public:
    // Recipes set this after configuring the rectangle.
    bool useAABBRect = false;

    // The box and anchor of the named physics shape; an unknown shape gives an empty box.
    void setVisibilityOffsetUsingShape(std::uint64_t shapeHash);
    void setVisibilityOffsetUsingSpriteFrame(const eng::SpriteFrame* frame);
    void setAABBRect(const eng::Rect& rect);
    // A thin column of the given height above the position, anchored at its lower-left corner.
    void setVisibilityOffset(float offset);
    // Sets the anchor only; nothing is recomputed.
    void setAnchorPoint(eng::Vec2 anchor) { _anchorPoint = anchor; }
    // Holds the node; its offset is its position in its parent when `local`, else the world
    // position of its anchor point.
    void setReferenceNode(eng::Node* node, bool local);

    float visibilityOffset() const { return _visibilityOffset; }
    const eng::Rect& getAABBRect() const { return _aabbRect; }
    eng::Vec2 getAnchorPoint() const { return _anchorPoint; }
    eng::Vec2 getReferenceNodeOffset() const { return _referenceNodeOffset; }
    eng::Node* getReferenceNode() const { return _referenceNode.get(); }

    void destruct() override;

private:
    float topAbove(float height) const { return height * (1.0f - _anchorPoint.y); }

    float _visibilityOffset = 0.0f;
    eng::Rect _aabbRect;
    eng::Vec2 _referenceNodeOffset;
    eng::Vec2 _anchorPoint {0.5f, 0.5f};
    eng::RefPtr<eng::Node> _referenceNode;
};

static_assert(VisibilityComponent::TypeId == 0x1bbc0b2bu);

// Asks for the removal of entities that have left the bottom of the screen, or whose rectangle
// lies wholly outside it.
class VisibilitySystem : public MessageHandler {
public:
    static constexpr std::size_t ReservedRemovals = 50;

    VisibilitySystem() { _leaving.reserve(ReservedRemovals); }

    // Broadcasts one `Msg_Remove_Entity_From_Scene` per off-screen component, in storage order.
    void removeObjectsNoLongerVisible();
    void handleMessage(Message&) override { }

private:
    std::vector<EntityId> _leaving;
};

// Whether a component at world position `position` is off the visible rectangle.
bool isOffScreen(const VisibilityComponent& visibility, eng::Vec2 position, const eng::Rect& visible);

} // namespace kz2
