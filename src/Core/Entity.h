#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityHandles.h"
#include "Core/EntityId.h"
#include "Core/FixedVector.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <vector>

namespace eng {
class Node;
}

namespace kz2 {

using ComponentList = fixed_vector<ComponentId, 16>;
using ChildList = fixed_vector<EntityId, 3>;

// Holds the one engine node through which an entity is drawn and placed, always retained.
class Transform {
public:
    Transform(); // makes an empty node
    Transform(const Transform& other);
    Transform(Transform&& other) noexcept;
    Transform& operator=(const Transform& other);
    Transform& operator=(Transform&& other) noexcept;
    ~Transform();

    eng::Node* getNode() const { return _node.get(); }
    // A null node changes nothing; otherwise the new node takes the held node's position first.
    void setNode(eng::Node* node);
    void copy(const Transform& other);
    void makeIdentity();
    // The world position of the node's anchor point.
    eng::Vec2 getWorldPosition() const;

private:
    eng::RefPtr<eng::Node> _node;
};

// Last frame's placement of an entity's node, copied before the behaviours run.
class CompactTransform {
public:
    void copy(const Transform& transform);
    eng::Vec2 getWorldPosition() const;
    eng::Vec2 getPosition() const { return _position; }
    void setPosition(eng::Vec2 position) { _position = position; }
    const eng::AffineTransform& getNodeToWorldTransform() const { return _nodeToWorld; }
    eng::Vec2 getAnchorPointInPoints() const { return _anchorInPoints; }

private:
    eng::AffineTransform _nodeToWorld = eng::AffineTransform::identity();
    eng::Vec2 _position;
    eng::Vec2 _anchorInPoints;
};

// A game object: one record of the process-wide pool, addressed by EntityId. Records move when the
// pool grows, so nothing keeps a pointer into one across a call that can create an entity; code keeps
// ids, PropertyBagPtr or TransformPtr. Every operation checks that the record still carries the id:
// a stale or invalid id is a no-op or a neutral answer.
class Entity {
public:
    static void reserve(std::size_t count);
    static EntityId create();
    static void destroy(EntityId id);
    // Set, inside the pool, and carried by the record at its index.
    static bool isValid(EntityId id);
    // Destroys every live entity.
    static void clear();
    // Copies every record's node placement into its previous transform.
    static void preserveTransform();

    static Component* getComponent(EntityId id, std::uint32_t typeId);
    template<class T> static T* getComponent(EntityId id)
    {
        // The component answered for T's id, so it is a T.
        return static_cast<T*>(getComponent(id, T::TypeId));
    }
    static std::vector<Component*> getComponents(EntityId id, std::uint32_t typeId);
    static ComponentList getComponentIds(EntityId id, std::uint32_t typeId);
    static void addComponent(EntityId id, const ComponentId& component);
    static void removeComponent(EntityId id, const ComponentId& component);
    template<class T> static void removeComponent(EntityId id) { removeFirstAnswering(id, T::TypeId); }
    static void removeAllComponents(EntityId id);
    static const ComponentList& getComponentSet(EntityId id);

    static Transform* getTransform(EntityId id);
    static CompactTransform* getPreviousTransform(EntityId id);

    // For an invalid id, a scratch bag that belongs to no record and is emptied on every call, so
    // writes through one stale id are never read through another.
    static PropertyBag& getPropertyBag(EntityId id);
    static std::int32_t getIntegerProperty(EntityId id, std::uint32_t key);
    static float getFloatProperty(EntityId id, std::uint32_t key);
    static bool getBoolProperty(EntityId id, std::uint32_t key);
    static bool hasFlagIntegerProperty(EntityId id, std::uint32_t key, std::int32_t flag);
    static void setIntegerProperty(EntityId id, std::uint32_t key, std::int32_t value);
    static void setFloatProperty(EntityId id, std::uint32_t key, float value);
    static void setBoolProperty(EntityId id, std::uint32_t key, bool value);

    static void addChild(EntityId parent, EntityId child);
    static void removeChild(EntityId parent, EntityId child);
    static void removeFromParent(EntityId child);
    static EntityId getParent(EntityId id);
    static bool isChildOfEntity(EntityId parent, EntityId child);
    static ChildList getChildren(EntityId id);

    // Pool figures for tests and benchmarks.
    static std::size_t poolSize();
    static std::size_t liveCount();

    // Property-bag reads and writes of the game's global bag follow the same rules.
    static std::int32_t readInteger(const PropertyBag& bag, std::uint32_t key);
    static float readFloat(const PropertyBag& bag, std::uint32_t key);
    static bool readBool(const PropertyBag& bag, std::uint32_t key);

private:
    friend class PropertyBagPtr;
    friend class TransformPtr;

    static Entity* record(EntityId id);
    static void removeFirstAnswering(EntityId id, std::uint32_t typeId);
    static void grow(std::size_t count);
    void resetToFree();

    PropertyBag _properties;
    ComponentList _components;
    EntityId _id;
    EntityId _parent;
    Transform _transform;
    CompactTransform _previous;
    ChildList _children;
};

// Lets an engine node name its entity.
class EntityRef : public eng::Ref {
public:
    static EntityRef* create(EntityId id);
    bool init(EntityId id)
    {
        _id = id;
        return true;
    }
    EntityId getEntityId() const { return _id; }

private:
    EntityId _id;
};

// Orders entities by the height of their nodes, lowest first.
struct EntitySortByHeight {
    bool operator()(EntityId a, EntityId b) const;
};

namespace AI {
// The type or class an entity stands in for, else its own, else 0.
std::int32_t getEntityType(EntityId id);
std::int32_t getEntityClass(EntityId id);
float getScreenHeight();
} // namespace AI

} // namespace kz2
