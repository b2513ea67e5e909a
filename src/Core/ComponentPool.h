#pragma once

#include "Core/Component.h"
#include "Core/Entity.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace kz2 {

template<class T> class ComponentRange;

// The pool of one component type: contiguous storage that the per-frame passes walk, a slot table of
// serials, and a last-released-first-reused free list. Storage moves only when it is walked
// (`getInstances`) or reserved: an allocation that finds it full makes the object on the heap, and the
// next walk moves such objects in, growing the storage to 1.3 times the slot count.
template<class T> class ComponentAllocator {
public:
    static constexpr std::int32_t Released = -1;

    // A default T in a free slot; its id has the null factory until it is bound.
    static T* alloc();
    // The component the id names, or null when the slot now carries another serial.
    static T* get(const ComponentId& id);
    static Component* getter(const ComponentId& id) { return get(id); }
    // The live components, in slot order; moves heap objects into the storage first.
    static ComponentRange<T> getInstances();
    static void reserve(std::size_t count);

    static std::size_t slotCount() { return pool().serials.size(); }
    static std::size_t capacity() { return pool().capacity; }
    static std::size_t heapObjects() { return pool().serials.size() - pool().inStorage; }

private:
    template<class U> friend class ComponentFactory;
    friend class ComponentRange<T>;

    struct Pool {
        T* storage = nullptr;
        std::size_t capacity = 0;
        std::size_t inStorage = 0; // slots [0, inStorage) live in the storage, the rest on the heap
        std::vector<std::int32_t> serials;
        std::int32_t* storageSerials = nullptr; // copy of serials for the storage, which walks read
        std::vector<T*> objects;
        std::vector<std::int32_t> freeLinks;
        std::int32_t freeHead = Released;
        std::int32_t lastSerial = 1;
        int walks = 0; // passes in progress; storage never moves under one
    };

    // Pools are never torn down: they last until the process ends, and what live components hold
    // stays reachable until then instead of being released after the engine has gone.
    static Pool& pool()
    {
        alignas(Pool) static unsigned char place[sizeof(Pool)];
        static Pool* const instance = std::construct_at(reinterpret_cast<Pool*>(place));
        return *instance;
    }
    static ComponentId makeId(std::int32_t slot, std::int32_t serial)
    {
        return ComponentId {&ComponentId::nullFactory, &getter, slot, serial};
    }
    static void free(const ComponentId& id);
    static void relocate(std::size_t newCapacity);
};

// Walks the live components of a type. Components made during a walk, in a reused slot or beyond the
// end fixed at its start, are first visited by the next walk; released ones are skipped from then on.
template<class T> class ComponentRange {
public:
    using Allocator = ComponentAllocator<T>;

    class iterator {
    public:
        iterator(T* storage, const std::int32_t* serials, std::size_t index, std::size_t end,
            std::int32_t lastSerial)
            : _storage(storage)
            , _serials(serials)
            , _index(index)
            , _end(end)
            , _lastSerial(static_cast<std::uint32_t>(lastSerial))
        {
            skipReleased();
        }
        T& operator*() const { return _storage[_index]; }
        T* operator->() const { return _storage + _index; }
        iterator& operator++()
        {
            ++_index;
            skipReleased();
            return *this;
        }
        bool operator==(const iterator& other) const { return _index == other._index; }

    private:
        // Released entries (serial -1, the largest unsigned value) and entries whose serial is newer
        // than the walk both fail the one comparison.
        void skipReleased()
        {
            while (_index<_end&& static_cast<std::uint32_t>(_serials[_index])> _lastSerial) {
                ++_index;
            }
        }
        // Both stay put during a walk: storage moves only when no walk is in progress.
        T* _storage;
        const std::int32_t* _serials;
        std::size_t _index;
        std::size_t _end;
        std::uint32_t _lastSerial;
    };

    explicit ComponentRange(typename Allocator::Pool& pool)
        : _pool(pool)
        , _end(pool.inStorage)
        , _lastSerial(pool.lastSerial)
    {
        ++_pool.walks;
    }
    ~ComponentRange() { --_pool.walks; }
    ComponentRange(const ComponentRange&) = delete;
    ComponentRange& operator=(const ComponentRange&) = delete;

    iterator begin() const { return iterator(_pool.storage, _pool.storageSerials, 0, _end, _lastSerial); }

    // The same walk as a plain loop, which compilers keep tight.
    template<class Function> void forEach(Function&& function) const
    {
        T* const storage = _pool.storage;
        const std::int32_t* const serials = _pool.storageSerials;
        const auto lastSerial = static_cast<std::uint32_t>(_lastSerial);
        for (std::size_t i = 0; i < _end; ++i) {
            if (static_cast<std::uint32_t>(serials[i]) <= lastSerial) {
                function(storage[i]);
            }
        }
    }
    iterator end() const { return iterator(_pool.storage, _pool.storageSerials, _end, _end, _lastSerial); }

private:
    typename Allocator::Pool& _pool;
    std::size_t _end;
    std::int32_t _lastSerial;
};

// Binds new components of type T to entities and ends their lives.
template<class T> class ComponentFactory final : public ComponentFactoryBase {
public:
    constexpr ComponentFactory() = default;

    static ComponentFactory _factoryInstance;

    // Allocates, binds, initialises and attaches a T, in that order.
    static T* alloc(EntityId entity);
    void releaseViaFactory(EntityId owner, const ComponentId& id) override;
};

template<class T> inline constinit ComponentFactory<T> ComponentFactory<T>::_factoryInstance;

// Allocates a component of type T for the entity: `auto* lamp = createComponent<LampComponent>(id);`
template<class T> T* createComponent(EntityId entity)
{
    return ComponentFactory<T>::alloc(entity);
}

// A callback that finds its component again by id when it runs, and does nothing once the component
// is gone: pools move components, so callbacks never hold `this`.
template<class T, class R, class C, class... Args>
std::function<void(Args...)> componentCallback(const T& component, R (C::*method)(Args...))
{
    static_assert(std::is_base_of_v<C, T>);
    return [id = component.getComponentId(), method](Args... args) {
        if (T* live = ComponentAllocator<T>::get(id)) {
            (live->*method)(args...);
        }
    };
}

template<class T> T* ComponentAllocator<T>::alloc()
{
    Pool& p = pool();
    std::int32_t slot;
    if (p.freeHead != Released) {
        slot = p.freeHead;
        p.freeHead = p.freeLinks[static_cast<std::size_t>(slot)];
    } else {
        slot = static_cast<std::int32_t>(p.serials.size());
        T* place
            = p.serials.size() < p.capacity ? p.storage + p.serials.size() : std::allocator<T>().allocate(1);
        if (p.serials.size() < p.capacity) {
            ++p.inStorage;
        }
        p.serials.push_back(Released);
        p.objects.push_back(place);
        p.freeLinks.push_back(Released);
    }
    const auto index = static_cast<std::size_t>(slot);
    T* object = std::construct_at(p.objects[index]);
    p.serials[index] = ++p.lastSerial;
    if (index < p.inStorage) {
        p.storageSerials[index] = p.serials[index];
    }
    p.freeLinks[index] = Released;
    object->_id = makeId(slot, p.serials[index]);
    return object;
}

template<class T> T* ComponentAllocator<T>::get(const ComponentId& id)
{
    Pool& p = pool();
    if (id.getter != &getter || id.serial == Released || id.slot < 0
        || static_cast<std::size_t>(id.slot) >= p.serials.size()) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(id.slot);
    return p.serials[index] == id.serial ? p.objects[index] : nullptr;
}

template<class T> ComponentRange<T> ComponentAllocator<T>::getInstances()
{
    Pool& p = pool();
    if (p.inStorage < p.serials.size() && p.walks == 0) {
        constexpr std::size_t GrowthNumerator = 13; // the storage grows to 1.3 times the slot count
        constexpr std::size_t GrowthDenominator = 10;
        relocate(std::max(p.capacity, p.serials.size() * GrowthNumerator / GrowthDenominator));
    }
    return ComponentRange<T>(p);
}

template<class T> void ComponentAllocator<T>::reserve(std::size_t count)
{
    Pool& p = pool();
    if (p.walks == 0 && (count > p.capacity || p.inStorage < p.serials.size())) {
        relocate(std::max({count, p.capacity, p.serials.size()}));
    }
}

template<class T> void ComponentAllocator<T>::relocate(std::size_t newCapacity)
{
    Pool& p = pool();
    T* grown = std::allocator<T>().allocate(newCapacity);
    for (std::size_t slot = 0; slot < p.serials.size(); ++slot) {
        T* from = p.objects[slot];
        if (p.serials[slot] != Released) {
            std::construct_at(grown + slot, std::move(*from));
            std::destroy_at(from);
        }
        if (slot >= p.inStorage) {
            std::allocator<T>().deallocate(from, 1);
        }
        p.objects[slot] = grown + slot;
    }
    auto* grownSerials = std::allocator<std::int32_t>().allocate(newCapacity);
    std::copy(p.serials.begin(), p.serials.end(), grownSerials);
    std::fill(grownSerials + p.serials.size(), grownSerials + newCapacity, Released);
    if (p.storage) {
        std::allocator<T>().deallocate(p.storage, p.capacity);
        std::allocator<std::int32_t>().deallocate(p.storageSerials, p.capacity);
    }
    p.storage = grown;
    p.storageSerials = grownSerials;
    p.capacity = newCapacity;
    p.inStorage = p.serials.size();
}

template<class T> void ComponentAllocator<T>::free(const ComponentId& id)
{
    Pool& p = pool();
    const auto index = static_cast<std::size_t>(id.slot);
    std::destroy_at(p.objects[index]);
    p.serials[index] = Released;
    if (index < p.inStorage) {
        p.storageSerials[index] = Released;
    }
    p.freeLinks[index] = p.freeHead;
    p.freeHead = id.slot;
}

template<class T> T* ComponentFactory<T>::alloc(EntityId entity)
{
    T* component = ComponentAllocator<T>::alloc();
    ComponentId id = component->_id;
    id.factory = &_factoryInstance;
    component->construct(entity, id);
    component->init();
    // init() may create entities or components, but storage of T only moves when it is walked.
    Entity::addComponent(entity, id);
    return component;
}

template<class T> void ComponentFactory<T>::releaseViaFactory(EntityId /*owner*/, const ComponentId& id)
{
    // The id may be the component's own, which does not outlive it.
    const ComponentId target = id;
    T* component = ComponentAllocator<T>::get(target);
    if (!component || component->_releasing) {
        return;
    }
    component->_releasing = true;
    component->destruct();
    ComponentAllocator<T>::free(target);
}

} // namespace kz2
