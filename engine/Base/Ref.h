#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

// Intrusive reference count. An object starts with a count of 1 owned by its creator; `create`
// functions hand that count to the autorelease pool, which drops it once a frame after drawing.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++_referenceCount; }
    void release();
    Ref* autorelease();
    unsigned referenceCount() const { return _referenceCount; }

    // Objects alive right now; tests use it to find leaks.
    static std::int64_t liveObjects();

protected:
    Ref();
    virtual ~Ref();

private:
    unsigned _referenceCount = 1;
};

// Owning handle: retains what it holds and releases it when reassigned or destroyed.
template<class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) { }
    RefPtr(T* object)
        : _object(object)
    {
        retainHeld();
    }
    RefPtr(const RefPtr& other)
        : _object(other._object)
    {
        retainHeld();
    }
    RefPtr(RefPtr&& other) noexcept
        : _object(std::exchange(other._object, nullptr))
    {
    }
    template<class U>
    RefPtr(const RefPtr<U>& other)
        : _object(other.get())
    {
        retainHeld();
    }
    ~RefPtr() { releaseHeld(); }

    RefPtr& operator=(const RefPtr& other) { return reset(other._object); }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            releaseHeld();
            _object = std::exchange(other._object, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) { return reset(object); }
    RefPtr& operator=(std::nullptr_t) { return reset(nullptr); }

    RefPtr& reset(T* object = nullptr)
    {
        if (object != _object) {
            // Retain first: releasing the old object may free the new one if it owns it.
            if (object) {
                object->retain();
            }
            releaseHeld();
            _object = object;
        }
        return *this;
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    operator T*() const { return _object; }

private:
    void retainHeld()
    {
        if (_object) {
            _object->retain();
        }
    }
    void releaseHeld()
    {
        if (auto* object = std::exchange(_object, nullptr)) {
            object->release();
        }
    }

    T* _object = nullptr;
};

// The objects whose creation count is handed back once a frame, after drawing.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object) { _objects.push_back(object); }
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

// Creates an autoreleased object, or null when `init` fails: the pattern of every `create`.
template<class T, class... Args> T* createAutoreleased(Args&&... args)
{
    auto* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// `createAutoreleased` for objects whose initialisers have names of their own: null when `init`
// fails (the object is then destroyed once).
template<class T, class Init> T* createWith(Init&& init)
{
    auto* object = new T();
    if (!init(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace eng
