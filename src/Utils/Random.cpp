/*
 * Draws random values, nearly all of them from the engine's shared random engine, and turns text
 * into hash strings. DeterministicRandomHelper and the fast generator keep their own state and
 * touch the shared engine only when they are filled, the helper just in its constructor.
 */
#include "Utils/Random.h"

#include "Base/Random.h"
#include "Utils/Hash.h"

#include <array>
#include <charconv>

namespace kz2 {

namespace {

constexpr int DecimalDigitLimit = 10;
constexpr int UuidDigitCount = 32;
constexpr std::array<int, 4> UuidDashAfterDigit = {8, 12, 16, 20};
constexpr int UuidDigitDrawMax = 2147483647;
constexpr int HexBase = 16;
constexpr int SignumDrawMax = 100;
constexpr int SignumPositiveBelow = 50;
constexpr std::uint32_t DefaultMersenneSeed = 5489;
constexpr int HalfWordBits = 32;
constexpr double TwoToThe32 = 4294967296.0;

// The fast generator: 250 words XOR-ed with the word 103 places further on.
constexpr std::size_t FastWordCount = 250;
constexpr std::size_t FastTap = 103;
constexpr std::size_t FastLowestDrawnWord = 31;
constexpr std::size_t FastOddWord = 29;
// The range of the C library's `rand`, which these words have always held.
constexpr int FastDrawMax = 2147483647;

std::array<std::int64_t, FastWordCount> fastWords {};
std::size_t fastIndex = 0;

std::int64_t fastDraw()
{
    return eng::randomInt(0, FastDrawMax);
}

} // namespace

char toHex(int value)
{
    return value < DecimalDigitLimit ? static_cast<char>('0' + value)
                                     : static_cast<char>('A' + (value - DecimalDigitLimit));
}

std::string hexHash(std::string_view text)
{
    return std::to_string(sdbm(text));
}

std::string hexHash(std::uint64_t value)
{
    return hexHash(std::to_string(value));
}

std::string generateUUID()
{
    std::string uuid;
    for (int digit = 0; digit < UuidDigitCount; ++digit) {
        // The table counts digits already written, so a dash goes in before the digits with index
        // 8, 12, 16 and 20.
        for (int dash : UuidDashAfterDigit) {
            if (digit == dash) {
                uuid += '-';
            }
        }
        // The draw has 2^31 possible values, a multiple of 16, so the remainder favours no digit.
        uuid += toHex(eng::randomInt(0, UuidDigitDrawMax) % HexBase);
    }
    return uuid;
}

DeterministicRandomHelper::DeterministicRandomHelper()
    : _engine(DefaultMersenneSeed)
{
    auto& shared = eng::randomEngine();
    // Two statements fix which draw becomes the high half; within one expression the order of the
    // calls would be open.
    const std::uint64_t high = shared();
    const std::uint64_t low = shared();
    reset((high << HalfWordBits) | low);
}

void DeterministicRandomHelper::reset(std::uint64_t seed)
{
    std::seed_seq sequence {
        static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> HalfWordBits)};
    _engine.seed(sequence);
}

void DeterministicRandomHelper::reset(std::string_view seed)
{
    std::uint64_t value = 0;
    // Reads without needing a terminator: "17abc" gives 17. A number too large for 64 bits leaves
    // value at 0, as does a leading sign or space.
    std::from_chars(seed.data(), seed.data() + seed.size(), value);
    reset(value);
}

float DeterministicRandomHelper::random_real(float min, float max)
{
    // The division is done in double, which holds each 32-bit draw exactly. A draw of 2147483648
    // gives 0.5, so from 2 to 6 the answer is 4.
    return min + (max - min) * static_cast<float>(static_cast<double>(_engine()) / TwoToThe32);
}

void fast_rand_init()
{
    for (std::size_t i = FastWordCount - 1; i >= FastLowestDrawnWord; --i) {
        fastWords[i] = fastDraw();
    }
    fastWords[FastOddWord] = fastDraw() | 1;
    for (std::size_t i = FastOddWord - 1; i >= 1; --i) {
        fastWords[i] = fastDraw() & ~std::int64_t {1};
    }
    // The value is dropped, but the draw moves the shared engine on; without it, everything drawn
    // from there later would change.
    fastDraw();
    fastWords[0] = 0;
    fastIndex = 0;
}

std::int64_t fast_rand()
{
    const std::size_t j = fastIndex;
    const std::size_t k = (j + FastTap) % FastWordCount;
    // The new word replaces the old and feeds later calls. At index 200 the partner is (200 + 103)
    // % 250 = 53. Before fast_rand_init all words are 0, and so is each answer.
    fastWords[j] ^= fastWords[k];
    fastIndex = j + 1 == FastWordCount ? 0 : j + 1;
    return fastWords[j];
}

float getRandomSignum()
{
    return eng::randomInt(0, SignumDrawMax) < SignumPositiveBelow ? 1.0f : -1.0f;
}

std::string getRandomFromArray(const std::vector<std::string>& texts)
{
    if (texts.empty()) {
        return {};
    }
    return texts[static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(texts.size()) - 1))];
}

} // namespace kz2
