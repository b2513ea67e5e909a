#pragma once

#include <cstdint>
#include <vector>

namespace kz2::test {

struct RegistryRow {
    const char* name;
    std::int32_t type;
    std::int32_t entityClass;
    std::int32_t layer;
    std::vector<std::uint32_t> components;
    std::vector<std::uint64_t> bodies;
    // Set for a recipe whose parts depend on its draws: the shared random engine's seed before it.
    std::uint32_t seed = 0;
};

// A row for every registered name: what the recipe of that name builds.
const std::vector<RegistryRow>& registryRows();

} // namespace kz2::test
