#pragma once

#include "Core/EntityId.h"
#include "Core/MessageHandler.h"
#include "Core/VectorMap.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string_view>

namespace kz2 {

// Remembers entities by name, and keeps pools of spare entities by name. It never checks or destroys
// the entities: holders test ids with Entity::isValid.
class EntityCache : public MessageHandler {
public:
    static EntityCache& getInstance();

    bool containsEntity(std::string_view name) const;
    EntityId getEntity(std::string_view name) const;
    // An existing entry keeps its first id.
    void addEntity(std::string_view name, EntityId id);
    void removeEntity(std::string_view name);
    // Forgets the named entities; the spare pools stay.
    void clear();

    void addCachedEntity(std::string_view name, EntityId id);
    // Takes the oldest spare of the name, or the invalid id.
    EntityId getCachedEntity(std::string_view name);

private:
    EntityCache() = default;

    vector_map<std::uint64_t, EntityId> _named;
    std::map<std::uint64_t, std::deque<EntityId>> _cached;
};

} // namespace kz2
