/*
 * Maps names to entity ids through one shared instance, keyed by the sdbm hash of the name rather
 * than its text. One table holds a single id per name; the other holds a queue of spares, which
 * leave in the order they were added.
 */
#include "Core/EntityCache.h"

#include "Utils/Hash.h"

namespace kz2 {

EntityCache& EntityCache::getInstance()
{
    static EntityCache cache;
    return cache;
}

bool EntityCache::containsEntity(std::string_view name) const
{
    return _named.contains(sdbm(name));
}

EntityId EntityCache::getEntity(std::string_view name) const
{
    auto found = _named.find(sdbm(name));
    return found == _named.end() ? EntityId::invalid() : found->second;
}

void EntityCache::addEntity(std::string_view name, EntityId id)
{
    _named.insert(sdbm(name), id);
}

void EntityCache::removeEntity(std::string_view name)
{
    _named.erase(sdbm(name));
}

void EntityCache::clear()
{
    _named.clear();
}

void EntityCache::addCachedEntity(std::string_view name, EntityId id)
{
    _cached[sdbm(name)].push_back(id);
}

EntityId EntityCache::getCachedEntity(std::string_view name)
{
    auto found = _cached.find(sdbm(name));
    // An emptied queue keeps its map entry, so both cases are tested.
    if (found == _cached.end() || found->second.empty()) {
        return EntityId::invalid();
    }
    const EntityId oldest = found->second.front();
    found->second.pop_front();
    return oldest;
}

} // namespace kz2
