/*
 * Keeps game entities in one shared vector of records and carries out the operations on them.
 * Creation takes a free index from a heap and stamps that record with a fresh id; later calls hand
 * the id to record(), which finds the record again or reports it gone. Destruction releases the
 * components first, then wipes the record and gives its index back. A record pointer has to be
 * looked up again after anything that can grow the pool, including a component release.
 */
#include "Core/Entity.h"

#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <algorithm>
#include <functional>

namespace kz2 {
namespace {

constexpr std::size_t FirstPoolSize = 4; // records made by the first creation
// The factor is the new size over the old, so create() adds size * 2 records: 4 grow to 12, then
// 12 to 36.
constexpr std::size_t PoolGrowthFactor = 3; // a full pool triples

struct EntityPool {
    std::vector<Entity> records;
    std::vector<std::uint32_t> freeIndices; // a min-heap: the lowest free index is taken first
    // Incremented before use, so the first entity gets 1. Destroying or clearing entities does not
    // reset it, which keeps successive users of one index apart.
    std::uint32_t lastUniqueId = 0;
    PropertyBag scratchBag;
};

EntityPool& entityPool()
{
    static EntityPool pool;
    return pool;
}

const ComponentList& emptyComponentList()
{
    static const ComponentList empty {};
    return empty;
}

} // namespace

Transform::Transform()
    : _node(eng::Node::create())
{
}
// Copies share one node, since only the pointer is copied; copy() below instead keeps both nodes
// and carries over the position.
Transform::Transform(const Transform& other) = default;
Transform::Transform(Transform&& other) noexcept = default;
Transform& Transform::operator=(const Transform& other) = default;
Transform& Transform::operator=(Transform&& other) noexcept = default;
Transform::~Transform() = default;

void Transform::setNode(eng::Node* node)
{
    if (!node) {
        return;
    }
    if (_node) {
        node->setPosition(_node->getPosition());
    }
    _node = node;
}

void Transform::copy(const Transform& other)
{
    if (_node && other._node) {
        _node->setPosition(other._node->getPosition());
    }
}

void Transform::makeIdentity()
{
    if (_node) {
        _node->setPosition(eng::Vec2 {0, 0});
    }
}

eng::Vec2 Transform::getWorldPosition() const
{
    return _node ? _node->convertToWorldSpace(_node->getAnchorPointInPoints()) : eng::Vec2 {};
}

// Takes a snapshot by value, so later moves of the node do not reach it. A transform without a
// node leaves the earlier snapshot in place.
void CompactTransform::copy(const Transform& transform)
{
    if (const eng::Node* node = transform.getNode()) {
        _nodeToWorld = node->getNodeToWorldTransform();
        _anchorInPoints = node->getAnchorPointInPoints();
        _position = node->getPosition();
    }
}

// Maps the stored anchor point through the stored matrix. setPosition() changes neither of them,
// so it does not alter this result.
eng::Vec2 CompactTransform::getWorldPosition() const
{
    return _nodeToWorld.apply(_anchorInPoints);
}

PropertyBag* PropertyBagPtr::get() const
{
    auto& pool = entityPool();
    // Only the range is checked, not the unique id: the handle reaches whichever entity now
    // occupies the index, or a free record.
    if (_index >= pool.records.size()) {
        pool.scratchBag.clear();
        return &pool.scratchBag;
    }
    return &pool.records[_index]._properties;
}

Transform* TransformPtr::get() const
{
    auto& pool = entityPool();
    return _index < pool.records.size() ? &pool.records[_index]._transform : nullptr;
}

// A free record carries the invalid id {0, Unset}, so comparing ids alone would accept that id for
// a free record 0; isSet() rules it out first. The full comparison catches reuse: after {2, 7} is
// destroyed and index 2 is handed out as {2, 9}, {2, 7} gives null. The pointer holds only until
// the pool next grows.
Entity* Entity::record(EntityId id)
{
    auto& pool = entityPool();
    if (!id.isSet() || id.index >= pool.records.size()) {
        return nullptr;
    }
    Entity& entry = pool.records[id.index];
    return entry._id == id ? &entry : nullptr;
}

bool Entity::isValid(EntityId id)
{
    return record(id) != nullptr;
}

void Entity::grow(std::size_t count)
{
    auto& pool = entityPool();
    const std::size_t first = pool.records.size();
    // May reallocate and move the records. Reserving both vectors together also lets destroy()
    // push an index without allocating, as free indices cannot outnumber records.
    pool.records.reserve(first + count);
    pool.freeIndices.reserve(first + count);
    for (std::size_t i = 0; i < count; ++i) {
        pool.records.emplace_back();
        pool.freeIndices.push_back(static_cast<std::uint32_t>(first + i));
        std::push_heap(pool.freeIndices.begin(), pool.freeIndices.end(), std::greater<> {});
    }
}

// Adds count records to those present rather than raising the pool to that size: with 12 records,
// reserve(10) gives 22.
void Entity::reserve(std::size_t count)
{
    grow(count);
}

EntityId Entity::create()
{
    auto& pool = entityPool();
    if (pool.freeIndices.empty()) {
        const std::size_t size = pool.records.size();
        grow(size == 0 ? FirstPoolSize : size * (PoolGrowthFactor - 1));
    }
    // With the same greater<> ordering as the pushes, pop_heap moves the lowest index to the back,
    // where it can be read and removed. With 5, 2 and 9 free, index 2 is taken.
    std::pop_heap(pool.freeIndices.begin(), pool.freeIndices.end(), std::greater<> {});
    const std::uint32_t index = pool.freeIndices.back();
    pool.freeIndices.pop_back();

    const EntityId id {index, ++pool.lastUniqueId};
    Entity& entry = pool.records[index];
    entry._id = id;
    entry._transform.makeIdentity();
    return id;
}

// Puts the record back to the state of an unused one, swapping the old node for a new empty one.
// Links in other records are left alone, so a parent's list or a child's _parent can still hold
// the old id, which record() then rejects.
void Entity::resetToFree()
{
    _properties.clear();
    _components = {};
    _children = {};
    _transform = Transform();
    _previous = CompactTransform();
    _id = EntityId::invalid();
    _parent = EntityId::invalid();
}

void Entity::destroy(EntityId id)
{
    Entity* entry = record(id);
    if (!entry) {
        return;
    }
    // Releasing may create or destroy entities and so move the records: work on a copy of the list.
    const ComponentList components = entry->_components;
    for (const ComponentId& component : components) {
        if (Component* live = component.resolve()) {
            live->release();
        }
    }
    // The pointer from before the loop may dangle, so look the record up again. If the entity is
    // already gone, its index is already in the heap, and a second push would let two entities
    // share one record.
    entry = record(id);
    if (!entry) {
        return; // a component's destruct() destroyed its own entity
    }
    entry->resetToFree();
    auto& pool = entityPool();
    pool.freeIndices.push_back(id.index);
    std::push_heap(pool.freeIndices.begin(), pool.freeIndices.end(), std::greater<> {});
}

void Entity::clear()
{
    auto& pool = entityPool();
    // The size is read on each pass and the id is copied out, because releasing components can
    // create entities and move the records under an iterator or reference.
    for (std::size_t i = 0; i < pool.records.size(); ++i) {
        const EntityId id = pool.records[i]._id;
        if (id.isSet()) {
            destroy(id);
        }
    }
}

void Entity::preserveTransform()
{
    for (Entity& entry : entityPool().records) {
        entry._previous.copy(entry._transform);
    }
}

// Answers with the first match in list order, skipping ids that no longer resolve, so of two
// components answering the same type the earlier one wins.
Component* Entity::getComponent(EntityId id, std::uint32_t typeId)
{
    Entity* entry = record(id);
    if (!entry) {
        return nullptr;
    }
    for (const ComponentId& component : entry->_components) {
        if (Component* live = component.resolve()) {
            if (live->QueryInterface(typeId)) {
                return live;
            }
        }
    }
    return nullptr;
}

std::vector<Component*> Entity::getComponents(EntityId id, std::uint32_t typeId)
{
    std::vector<Component*> found;
    if (Entity* entry = record(id)) {
        for (const ComponentId& component : entry->_components) {
            Component* live = component.resolve();
            if (live && live->QueryInterface(typeId)) {
                found.push_back(live);
            }
        }
    }
    return found;
}

ComponentList Entity::getComponentIds(EntityId id, std::uint32_t typeId)
{
    ComponentList found;
    if (Entity* entry = record(id)) {
        for (const ComponentId& component : entry->_components) {
            Component* live = component.resolve();
            if (live && live->QueryInterface(typeId)) {
                found.push_back(live->getComponentId());
            }
        }
    }
    return found;
}

void Entity::addComponent(EntityId id, const ComponentId& component)
{
    if (Entity* entry = record(id)) {
        entry->_components.push_back(component);
    }
}

void Entity::removeComponent(EntityId id, const ComponentId& component)
{
    Entity* entry = record(id);
    if (!entry) {
        return;
    }
    auto& list = entry->_components;
    auto found
        = std::find_if(list.begin(), list.end(), [&](const ComponentId& c) { return c.sameAs(component); });
    if (found == list.end()) {
        return;
    }
    // Copy the id out before erasing: found points into the list, and erase shifts the later ids
    // down over that slot.
    const ComponentId target = *found;
    list.erase(found);
    // Erase first: the release may move the records.
    if (Component* live = target.resolve()) {
        live->release();
    }
}

void Entity::removeFirstAnswering(EntityId id, std::uint32_t typeId)
{
    if (Component* live = getComponent(id, typeId)) {
        removeComponent(id, live->getComponentId());
    }
}

void Entity::removeAllComponents(EntityId id)
{
    Entity* entry = record(id);
    if (!entry) {
        return;
    }
    // Siblings stay listed while each one is released; components added meanwhile stay attached.
    const ComponentList components = entry->_components;
    for (const ComponentId& component : components) {
        if (Component* live = component.resolve()) {
            live->release();
        }
    }
    // Only ids from the snapshot are taken out, one entry each. An id may be missing because its
    // release already removed it, hence the search.
    if ((entry = record(id))) {
        auto& list = entry->_components;
        for (const ComponentId& component : components) {
            auto found = std::find_if(
                list.begin(), list.end(), [&](const ComponentId& c) { return c.sameAs(component); });
            if (found != list.end()) {
                list.erase(found);
            }
        }
    }
}

// For a live entity this refers into the record itself, so copy the list before releasing
// components or creating entities.
const ComponentList& Entity::getComponentSet(EntityId id)
{
    Entity* entry = record(id);
    return entry ? entry->_components : emptyComponentList();
}

Transform* Entity::getTransform(EntityId id)
{
    Entity* entry = record(id);
    return entry ? &entry->_transform : nullptr;
}

CompactTransform* Entity::getPreviousTransform(EntityId id)
{
    Entity* entry = record(id);
    return entry ? &entry->_previous : nullptr;
}

PropertyBag& Entity::getPropertyBag(EntityId id)
{
    if (Entity* entry = record(id)) {
        return entry->_properties;
    }
    auto& scratch = entityPool().scratchBag;
    scratch.clear();
    return scratch;
}

std::int32_t Entity::readInteger(const PropertyBag& bag, std::uint32_t key)
{
    auto found = bag.find(key);
    return found == bag.end() ? 0 : found->second.asInt();
}

float Entity::readFloat(const PropertyBag& bag, std::uint32_t key)
{
    auto found = bag.find(key);
    return found == bag.end() ? 0.0f : found->second.asFloat();
}

bool Entity::readBool(const PropertyBag& bag, std::uint32_t key)
{
    auto found = bag.find(key);
    return found != bag.end() && found->second.asBool();
}

std::int32_t Entity::getIntegerProperty(EntityId id, std::uint32_t key)
{
    const Entity* entry = record(id);
    return entry ? readInteger(entry->_properties, key) : 0;
}

float Entity::getFloatProperty(EntityId id, std::uint32_t key)
{
    const Entity* entry = record(id);
    return entry ? readFloat(entry->_properties, key) : 0.0f;
}

bool Entity::getBoolProperty(EntityId id, std::uint32_t key)
{
    const Entity* entry = record(id);
    return entry && readBool(entry->_properties, key);
}

// Requires every bit of flag, not just one: a value of 6 has flag 2 (6 & 2 is 2) but not flag 3 (6
// & 3 is 2). A flag of 0 is answered true even for a missing entity or key.
bool Entity::hasFlagIntegerProperty(EntityId id, std::uint32_t key, std::int32_t flag)
{
    const Entity* entry = record(id);
    if (!entry || !entry->_properties.contains(key)) {
        return flag == 0;
    }
    return (readInteger(entry->_properties, key) & flag) == flag;
}

void Entity::setIntegerProperty(EntityId id, std::uint32_t key, std::int32_t value)
{
    if (Entity* entry = record(id)) {
        entry->_properties[key].setInt(value);
    }
}

void Entity::setFloatProperty(EntityId id, std::uint32_t key, float value)
{
    if (Entity* entry = record(id)) {
        entry->_properties[key].setFloat(value);
    }
}

void Entity::setBoolProperty(EntityId id, std::uint32_t key, bool value)
{
    if (Entity* entry = record(id)) {
        entry->_properties[key].setBool(value);
    }
}

void Entity::addChild(EntityId parent, EntityId child)
{
    Entity* parentEntry = record(parent);
    Entity* childEntry = record(child);
    if (!parentEntry || !childEntry) {
        return;
    }
    auto& children = parentEntry->_children;
    if (std::find(children.begin(), children.end(), child) != children.end()) {
        return;
    }
    childEntry->_parent = parent;
    children.push_back(child);
}

void Entity::removeChild(EntityId parent, EntityId child)
{
    Entity* parentEntry = record(parent);
    if (!parentEntry) {
        return;
    }
    auto& children = parentEntry->_children;
    auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end()) {
        return;
    }
    // The entry goes whether or not the child still lives, so the id of a destroyed child can be
    // taken off the list too.
    children.erase(found);
    if (Entity* childEntry = record(child)) {
        childEntry->_parent = EntityId::invalid();
    }
}

void Entity::removeFromParent(EntityId child)
{
    Entity* childEntry = record(child);
    // An unset or stale parent id ends the call with nothing changed; past this test the second
    // lookup cannot return null.
    if (!childEntry || !record(childEntry->_parent)) {
        return;
    }
    auto& children = record(childEntry->_parent)->_children;
    auto found = std::find(children.begin(), children.end(), child);
    if (found != children.end()) {
        children.erase(found);
    }
    childEntry->_parent = EntityId::invalid();
}

EntityId Entity::getParent(EntityId id)
{
    const Entity* entry = record(id);
    return entry ? entry->_parent : EntityId::invalid();
}

bool Entity::isChildOfEntity(EntityId parent, EntityId child)
{
    const Entity* entry = record(parent);
    return entry
        && std::find(entry->_children.begin(), entry->_children.end(), child) != entry->_children.end();
}

// Returns a copy, so the caller may add or remove children, or create entities, while looping over
// the result.
ChildList Entity::getChildren(EntityId id)
{
    const Entity* entry = record(id);
    return entry ? entry->_children : ChildList {};
}

std::size_t Entity::poolSize()
{
    return entityPool().records.size();
}

std::size_t Entity::liveCount()
{
    auto& pool = entityPool();
    return pool.records.size() - pool.freeIndices.size();
}

EntityRef* EntityRef::create(EntityId id)
{
    return eng::createAutoreleased<EntityRef>(id);
}

bool EntitySortByHeight::operator()(EntityId a, EntityId b) const
{
    const Transform* first = Entity::getTransform(a);
    const Transform* second = Entity::getTransform(b);
    // A stale id or a missing node counts as height 0, so such entities still have a fixed place
    // in the order.
    const float firstY = first && first->getNode() ? first->getNode()->getPositionY() : 0.0f;
    const float secondY = second && second->getNode() ? second->getNode()->getPositionY() : 0.0f;
    return firstY < secondY;
}

namespace AI {

std::int32_t getEntityType(EntityId id)
{
    // 0 stands for no proxy, whether the property is missing or stored as 0: proxy 5 with own type
    // 2 gives 5, proxy 0 gives 2.
    const std::int32_t proxy = Entity::getIntegerProperty(id, Key::ProxyForType);
    return proxy != 0 ? proxy : Entity::getIntegerProperty(id, Key::Type);
}

std::int32_t getEntityClass(EntityId id)
{
    const std::int32_t proxy = Entity::getIntegerProperty(id, Key::ProxyForClass);
    return proxy != 0 ? proxy : Entity::getIntegerProperty(id, Key::Class);
}

float getScreenHeight()
{
    return eng::Director::getInstance()->getVisibleSize().height;
}

} // namespace AI

// The two handles keep only the index, while _owner keeps the full id. Once the owner is
// destroyed, property calls made through _owner turn neutral, but _properties and _transform still
// reach whatever record is at that index.
void Component::construct(EntityId owner, const ComponentId& id)
{
    _owner = owner;
    _id = id;
    _transform = TransformPtr(owner.index);
    _properties = PropertyBagPtr(owner.index);
}

bool Component::getBoolProperty(std::uint32_t key) const
{
    return Entity::getBoolProperty(_owner, key);
}

void Component::setBoolProperty(std::uint32_t key, bool value)
{
    Entity::setBoolProperty(_owner, key, value);
}

bool Component::hasFlagIntegerProperty(std::uint32_t key, std::int32_t flag) const
{
    return Entity::hasFlagIntegerProperty(_owner, key, flag);
}

void Component::release()
{
    // The factory may destroy this object: pass copies.
    const ComponentId id = _id;
    id.factory->releaseViaFactory(_owner, id);
}

} // namespace kz2
