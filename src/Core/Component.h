#pragma once

#include "Core/EntityHandles.h"
#include "Core/EntityId.h"
#include "Core/MessageHandler.h"
#include "Utils/Hash.h"

#include <cstdint>

namespace kz2 {

// Objects that answer for type ids: a component answers for its own class and every component class
// it derives from.
class RTTIObject {
public:
    virtual ~RTTIObject() = default;
    virtual RTTIObject* QueryInterface(std::uint32_t typeId) = 0;
    virtual std::uint32_t getTypeId() const = 0;

protected:
    RTTIObject() = default;
    RTTIObject(const RTTIObject&) = default;
    RTTIObject(RTTIObject&&) = default;
    RTTIObject& operator=(const RTTIObject&) = default;
    RTTIObject& operator=(RTTIObject&&) = default;
};

class Component;
struct ComponentId;

// What ends a component's life: the pool of its type.
class ComponentFactoryBase {
public:
    constexpr ComponentFactoryBase() = default;
    virtual ~ComponentFactoryBase() = default;
    ComponentFactoryBase(const ComponentFactoryBase&) = delete;
    ComponentFactoryBase& operator=(const ComponentFactoryBase&) = delete;

    virtual void releaseViaFactory(EntityId owner, const ComponentId& id) = 0;
};

// The factory of ids whose component was never bound: releasing through it does nothing.
class NullComponentFactory final : public ComponentFactoryBase {
public:
    constexpr NullComponentFactory() = default;
    void releaseViaFactory(EntityId, const ComponentId&) override { }
};

// Type-erased handle of a component: the factory that releases it, the getter that resolves it, its
// slot in the pool of its type and the serial of the allocation (-1 once released). The getter answers
// null once the slot carries another serial, so a stale id is harmless.
struct ComponentId {
    using Getter = Component* (*)(const ComponentId&);

    static inline NullComponentFactory nullFactory;

    ComponentFactoryBase* factory = &nullFactory;
    Getter getter = nullptr;
    std::int32_t slot = 0;
    std::int32_t serial = -1;

    Component* resolve() const { return getter ? getter(*this) : nullptr; }

    // The same allocation of the same pool.
    bool sameAs(const ComponentId& other) const
    {
        return slot == other.slot && serial == other.serial && factory == other.factory;
    }
};

// Base of every component. Pools move their components, so a component holds only what it owns and
// reaches its entity through index handles; callbacks carry its ComponentId, never `this`.
// Per-frame methods are ordinary members that the passes call per type, not virtual ones.
class Component : public MessageHandler, public RTTIObject {
public:
    static constexpr std::uint32_t TypeId = constexpr_sdbm("Component");

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    Component(Component&&) = default;
    Component& operator=(Component&&) = default;
    ~Component() override = default;

    std::uint32_t getTypeId() const override { return TypeId; }
    Component* QueryInterface(std::uint32_t typeId) override { return typeId == TypeId ? this : nullptr; }

    // After binding, before the component is attached to its entity.
    virtual void init() { }
    // When the scene activates the entity.
    virtual void awake() { }
    // Frees what the component holds (nodes, sounds, bodies, child entities) before it is destroyed.
    virtual void destruct() { }
    // Ends the component's life through the pool that made it.
    virtual void release();
    virtual void evaluateCustomAction() { }

    // Binds a new component to its entity.
    void construct(EntityId owner, const ComponentId& id);

    // Properties of the component's own entity.
    bool getBoolProperty(std::uint32_t key) const;
    void setBoolProperty(std::uint32_t key, bool value);
    bool hasFlagIntegerProperty(std::uint32_t key, std::int32_t flag) const;

    EntityId getEntityId() const { return _owner; }
    const ComponentId& getComponentId() const { return _id; }
    TransformPtr& getTransformPtr() { return _transform; }
    PropertyBagPtr& getPropertyBagPtr() { return _properties; }
    bool isActive() const { return _active; }
    void setActive(bool active) { _active = active; }
    std::uint8_t getUserFlag() const { return _userFlag; }
    void setUserFlag(std::uint8_t flag) { _userFlag = flag; }

protected:
    ComponentId _id;
    TransformPtr _transform;
    PropertyBagPtr _properties;
    EntityId _owner;
    bool _active = true;
    std::uint8_t _userFlag = 0;

private:
    template<class T> friend class ComponentFactory;
    template<class T> friend class ComponentAllocator;
    bool _releasing = false; // guards against a second release from inside destruct()
};

// Gives a component class its type id (the hash of its name) and its QueryInterface in one line:
//     class LampComponent : public ComponentType<LampComponent, "LampComponent", BehaviorComponent> { ... };
// The few classes that others know by another id name it last, from the vocabulary's `FixedTypeId`.
template<std::size_t N> struct TypeName {
    char text[N] {};
    constexpr TypeName(const char (&name)[N])
    {
        for (std::size_t i = 0; i < N; ++i) {
            text[i] = name[i];
        }
    }
};

template<class Self, TypeName Name, class Base = Component, std::uint32_t Id = constexpr_sdbm(Name.text)>
class ComponentType : public Base {
public:
    static constexpr std::uint32_t TypeId = Id;

    std::uint32_t getTypeId() const override { return TypeId; }
    Component* QueryInterface(std::uint32_t typeId) override
    {
        return typeId == TypeId ? this : Base::QueryInterface(typeId);
    }
};

// Base of components with a per-frame behaviour or a scroll hook; the passes call those per type.
class BehaviorComponent : public ComponentType<BehaviorComponent, "BehaviorComponent"> { };

} // namespace kz2
