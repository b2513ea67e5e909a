/*
 * Checks the hash text, the seeded generator, the UUID format, the fast shift register and the
 * random picks. Where a sequence is compared, the engine's source or the helper is seeded again
 * with the same number, so equal draws prove that nothing else feeds the result.
 */
#include "Utils/Random.h"

#include "Base/Random.h"
#include "Utils/Hash.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

namespace kz2 {
namespace {

TEST(HexHashTest, IsTheDecimalTextOfTheNameHash)
{
    EXPECT_EQ(hexHash("Component"), std::to_string(0xc3da94fdu));
    // A number hashes as its decimal text does.
    EXPECT_EQ(hexHash(std::uint64_t {1234}), hexHash("1234"));
}

std::vector<std::uint32_t> draws(DeterministicRandomHelper& random, int count)
{
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random());
    }
    return values;
}

TEST(DeterministicRandomHelperTest, OneSeedGivesOneSequenceAndBothHalvesCount)
{
    constexpr int Count = 16;
    DeterministicRandomHelper a;
    DeterministicRandomHelper b;
    a.reset(std::uint64_t {42});
    b.reset(std::uint64_t {42});
    EXPECT_EQ(draws(a, Count), draws(b, Count));

    a.reset(std::uint64_t {0});
    // The low 32 bits of this seed are zero, just like those of seed 0, so the sequences can
    // differ only if the upper half counts.
    b.reset(std::uint64_t {1} << 32);
    EXPECT_NE(draws(a, Count), draws(b, Count));

    // A text seed is read up to its first non-digit, and one without leading digits counts as 0.
    a.reset("123 and more");
    b.reset(std::uint64_t {123});
    EXPECT_EQ(draws(a, Count), draws(b, Count));
    a.reset("none");
    b.reset(std::uint64_t {0});
    EXPECT_EQ(draws(a, Count), draws(b, Count));

    for (int i = 0; i < Count; ++i) {
        const float value = a.random_real(2.0f, 3.0f);
        EXPECT_GE(value, 2.0f);
        // The upper end is allowed, as rounding to float can land on it.
        EXPECT_LE(value, 3.0f);
    }
}

TEST(DeterministicRandomHelperTest, DefaultSeedComesFromTheEngineSeam)
{
    constexpr int Count = 8;
    eng::seedRandomEngine(7);
    DeterministicRandomHelper a;
    // The source is seeded again because making the first helper draws from it.
    eng::seedRandomEngine(7);
    DeterministicRandomHelper b;
    EXPECT_EQ(draws(a, Count), draws(b, Count));
}

TEST(GenerateUuidTest, HasDashesInPlaceAndUpperCaseHexElsewhere)
{
    for (int round = 0; round < 20; ++round) {
        const std::string uuid = generateUUID();
        ASSERT_EQ(uuid.size(), 36u);
        for (std::size_t i = 0; i < uuid.size(); ++i) {
            // These places split the 36 characters into groups of 8, 4, 4, 4 and 12.
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                EXPECT_EQ(uuid[i], '-') << uuid;
            } else {
                EXPECT_TRUE(
                    std::isdigit(static_cast<unsigned char>(uuid[i])) || (uuid[i] >= 'A' && uuid[i] <= 'F'))
                    << uuid;
            }
        }
    }
}

TEST(FastRandTest, FollowsItsShiftRegisterAcrossTheWrap)
{
    constexpr std::size_t Words = 250;
    constexpr std::size_t Lag = 147;
    constexpr int SourceMax = 2147483647;
    // The words are drawn from the last down, so word 103 (250 - 147) is the 147th draw after the seed.
    eng::seedRandomEngine(3);
    std::int64_t wordLag = 0;
    for (std::size_t draw = 0; draw < Lag; ++draw) {
        wordLag = eng::randomInt(0, SourceMax);
    }
    eng::seedRandomEngine(3);
    fast_rand_init();
    std::vector<std::int64_t> values;
    // Three times the register's length, so the values run past its end and back to its start more
    // than once.
    for (std::size_t i = 0; i < 3 * Words; ++i) {
        values.push_back(fast_rand());
    }
    // Word 0 starts at 0, so the first value is the untouched word 103: that draw of the source.
    EXPECT_EQ(values[0], wordLag);
    // Starts at 250, the first place with a value 250 steps back. There the rule reads values[250]
    // = values[0] ^ values[103], as 250 - 147 is 103.
    for (std::size_t t = Words; t < values.size(); ++t) {
        ASSERT_EQ(values[t], values[t - Words] ^ values[t - Lag]) << t;
    }

    // After 750 draws a new init must put the position back too, and not just refill the words.
    eng::seedRandomEngine(3);
    fast_rand_init();
    EXPECT_EQ(fast_rand(), values[0]);
}

TEST(RandomChoiceTest, SignumAndArrayPickStayInRange)
{
    EXPECT_EQ(getRandomFromArray({}), "");
    const std::vector<std::string> texts = {"a", "b", "c"};
    int positive = 0;
    for (int i = 0; i < 200; ++i) {
        const float sign = getRandomSignum();
        EXPECT_TRUE(sign == 1.0f || sign == -1.0f);
        positive += sign > 0 ? 1 : 0;
        const std::string pick = getRandomFromArray(texts);
        EXPECT_TRUE(pick == "a" || pick == "b" || pick == "c");
    }
    // Both signs have to turn up within the 200 draws; a function stuck on one would pass the
    // range check above.
    EXPECT_GT(positive, 0);
    EXPECT_LT(positive, 200);
}

} // namespace
} // namespace kz2
