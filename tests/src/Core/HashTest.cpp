/*
 * Pins the name hash to fixed values and checks how the entity cache keeps named and spare
 * entities. The hash exists as a compile-time and a run-time function, and both must agree, since
 * keys fixed in the code are compared with names read while running.
 */
#include "Utils/Hash.h"
#include "Core/EntityCache.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

TEST(HashTest, MatchesTheKnownValuesAtCompileAndRunTime)
{
    struct Case {
        const char* text;
        std::uint32_t hash;
    };
    // Characters are added as signed values: the byte 0xE9 counts as -23, which wraps to
    // 0xffffffe9.
    constexpr Case cases[] = {
        {"", 0u},
        {"a", 0x61u},
        {"abc", 0x31221762u},
        {"type", 0x92d04206u},
        {"Component", 0xc3da94fdu},
        {"\xE9", 0xffffffe9u},
        {"MonoNodeComponent", 0xc3350a38u},
        {"ScrollableComponent", 0xff387fb6u},
        {"BehaviorComponent", 0xc87a172bu},
        {"playerFeetShape", 0x71457772u},
    };
    static_assert(constexpr_sdbm("Component") == 0xc3da94fdu);
    for (const Case& c : cases) {
        EXPECT_EQ(constexpr_sdbm(c.text), c.hash) << c.text;
        EXPECT_EQ(sdbm(std::string(c.text)), c.hash) << c.text;
    }
    // Hashing stops at the first zero byte, even when the string goes on after it.
    EXPECT_EQ(sdbm(std::string("ab\0cd", 5)), sdbm("ab"));
    // The second argument is the number of characters to skip; skipping past the end gives 0, as
    // for an empty text.
    EXPECT_EQ(sdbm("xyabc", 2), sdbm("abc"));
    EXPECT_EQ(constexpr_sdbm("xyabc", 2), sdbm("abc"));
    EXPECT_EQ(sdbm("ab", 5), 0u);
}

TEST(EntityCacheTest, KeepsTheFirstNameAndHandsOutSparesOldestFirst)
{
    EntityCache& cache = EntityCache::getInstance();
    cache.addEntity("lamp", EntityId {1, 10});
    // A name that is taken keeps its first entity, so this second lamp is ignored.
    cache.addEntity("lamp", EntityId {2, 20});
    EXPECT_EQ(cache.getEntity("lamp"), (EntityId {1, 10}));
    cache.removeEntity("lamp");
    EXPECT_FALSE(cache.containsEntity("lamp"));
    EXPECT_EQ(cache.getEntity("lamp"), EntityId::invalid());

    cache.addCachedEntity("coin", EntityId {3, 30});
    cache.addCachedEntity("coin", EntityId {4, 40});
    // Clearing leaves the spares alone: both coins are still handed out afterwards, each only
    // once.
    cache.clear();
    EXPECT_EQ(cache.getCachedEntity("coin"), (EntityId {3, 30}));
    EXPECT_EQ(cache.getCachedEntity("coin"), (EntityId {4, 40}));
    EXPECT_EQ(cache.getCachedEntity("coin"), EntityId::invalid());
    EXPECT_EQ(cache.getCachedEntity("never"), EntityId::invalid());
}

} // namespace
} // namespace kz2
