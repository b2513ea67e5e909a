#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace kz2 {

// A flat list of key and value pairs in insertion order, searched from the front: the fastest map
// for the few dozen entries of a property bag or a name cache.
template<class Key, class Value> class vector_map {
public:
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    iterator find(const Key& key)
    {
        return std::find_if(
            _entries.begin(), _entries.end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const Key& key) const
    {
        return std::find_if(
            _entries.begin(), _entries.end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const Key& key) const { return find(key) != end(); }

    // The value under the key, appended value-initialised when missing.
    Value& operator[](const Key& key)
    {
        auto found = find(key);
        if (found != end()) {
            return found->second;
        }
        return _entries.emplace_back(key, Value {}).second;
    }

    // Records the value unless the key is there already; returns whether it was added.
    bool insert(const Key& key, Value value)
    {
        if (contains(key)) {
            return false;
        }
        _entries.emplace_back(key, std::move(value));
        return true;
    }

    // Erases the key's entry, keeping the order of the others.
    bool erase(const Key& key)
    {
        auto found = find(key);
        if (found == end()) {
            return false;
        }
        _entries.erase(found);
        return true;
    }

    // Empties the map and keeps its storage for the next user of a pooled record.
    void clear() { _entries.clear(); }
    void reserve(std::size_t count) { _entries.reserve(count); }

private:
    std::vector<value_type> _entries;
};

} // namespace kz2
