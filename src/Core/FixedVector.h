/*
 * Stores a growable array whose _data points either at the buffer inside the object or at one heap
 * block; comparing it with that buffer tells which. Appending, copying and inserting grow through
 * reserve(), which moves the elements over and frees the old block. Elements are built and
 * destroyed by hand, so only the first _size slots hold live objects. Growth invalidates pointers
 * and iterators, and so does moving the vector while its elements are in place.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

namespace kz2 {

// A vector that keeps its first N elements inside itself and moves to the heap beyond them, so short
// lists (an entity's components and children, a scene's queues) are copied onto the stack for free.
template<class T, std::size_t N> class fixed_vector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    fixed_vector() noexcept { }
    fixed_vector(std::initializer_list<T> items)
    {
        reserve(items.size());
        for (const T& item : items) {
            push_back(item);
        }
    }
    fixed_vector(const fixed_vector& other)
    {
        reserve(other._size);
        for (const T& item : other) {
            push_back(item);
        }
    }
    fixed_vector(fixed_vector&& other) noexcept { takeFrom(other); }
    ~fixed_vector() { freeAll(); }

    fixed_vector& operator=(const fixed_vector& other)
    {
        if (this != &other) {
            clear();
            reserve(other._size);
            for (const T& item : other) {
                push_back(item);
            }
        }
        return *this;
    }
    fixed_vector& operator=(fixed_vector&& other) noexcept
    {
        if (this != &other) {
            freeAll();
            takeFrom(other);
        }
        return *this;
    }

    static constexpr size_type inPlaceCapacity() { return N; }
    size_type size() const { return _size; }
    size_type capacity() const { return _capacity; }
    bool empty() const { return _size == 0; }
    bool onHeap() const { return _data != inPlace(); }

    T* data() { return _data; }
    const T* data() const { return _data; }
    iterator begin() { return _data; }
    iterator end() { return _data + _size; }
    const_iterator begin() const { return _data; }
    const_iterator end() const { return _data + _size; }
    T& operator[](size_type i) { return _data[i]; }
    const T& operator[](size_type i) const { return _data[i]; }
    T& front() { return _data[0]; }
    const T& front() const { return _data[0]; }
    T& back() { return _data[_size - 1]; }
    const T& back() const { return _data[_size - 1]; }

    void reserve(size_type wanted)
    {
        if (wanted <= _capacity) {
            return;
        }
        T* grown = std::allocator<T>().allocate(wanted);
        for (size_type i = 0; i < _size; ++i) {
            std::construct_at(grown + i, std::move(_data[i]));
            std::destroy_at(_data + i);
        }
        // releaseHeap() reads the old _data and _capacity, so it has to run before they are
        // overwritten.
        releaseHeap();
        _data = grown;
        _capacity = wanted;
    }

    template<class... Args> T& emplace_back(Args&&... args)
    {
        if (_size == _capacity) {
            // The argument may live in this vector, so build the element before moving the others.
            T item(std::forward<Args>(args)...);
            // Doubles from the current capacity, which a copy may have set exactly: a copy of 20
            // elements with N = 16 has room for 20 and next grows to 40.
            reserve(_capacity * 2);
            return *std::construct_at(_data + _size++, std::move(item));
        }
        return *std::construct_at(_data + _size++, std::forward<Args>(args)...);
    }
    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }
    void pop_back() { std::destroy_at(_data + --_size); }

    iterator erase(const_iterator position)
    {
        auto* at = const_cast<T*>(position);
        // Shifts the tail down and destroys the spare last slot: erasing b from a, b, c, d leaves
        // a, c, d. The position must point at an element, not at end().
        std::move(at + 1, end(), at);
        pop_back();
        return at;
    }
    iterator insert(const_iterator position, T item)
    {
        // Kept as an index because the append may move the storage and leave position dangling.
        // The rotate then brings the new last element into place: x put at 1 in a, b, c goes from
        // a, b, c, x to a, x, b, c.
        const auto index = static_cast<size_type>(position - _data);
        emplace_back(std::move(item));
        std::rotate(_data + index, _data + _size - 1, _data + _size);
        return _data + index;
    }

    // Destroys the elements and keeps the storage.
    void clear()
    {
        std::destroy(begin(), end());
        _size = 0;
    }

    friend bool operator==(const fixed_vector& a, const fixed_vector& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    T* inPlace() { return std::launder(reinterpret_cast<T*>(_inPlace)); }
    const T* inPlace() const { return std::launder(reinterpret_cast<const T*>(_inPlace)); }

    void releaseHeap()
    {
        if (onHeap()) {
            std::allocator<T>().deallocate(_data, _capacity);
        }
    }
    void freeAll()
    {
        clear();
        releaseHeap();
        _data = inPlace();
        _capacity = N;
    }
    // Expects this vector to be empty and on its own buffer, as the member initialisers or
    // freeAll() leave it. A heap block changes hands by pointer; in-place elements must be moved
    // one by one, since their buffer is part of the other object. Either way other ends up empty
    // and usable.
    void takeFrom(fixed_vector& other) noexcept
    {
        if (other.onHeap()) {
            _data = std::exchange(other._data, other.inPlace());
            _capacity = std::exchange(other._capacity, N);
            _size = std::exchange(other._size, 0);
            return;
        }
        for (size_type i = 0; i < other._size; ++i) {
            std::construct_at(_data + i, std::move(other._data[i]));
        }
        _size = other._size;
        other.clear();
    }

    alignas(T) unsigned char _inPlace[sizeof(T) * N]; // NOLINT(bugprone-sizeof-expression): pointers included
    T* _data = inPlace();
    size_type _size = 0;
    size_type _capacity = N;
};

} // namespace kz2
