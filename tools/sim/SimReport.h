#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kz2::sim {

struct Percentiles {
    std::int64_t p50 = 0;
    std::int64_t p99 = 0;
};

// Nearest-rank percentiles of the samples; zeros for none.
Percentiles percentiles(std::vector<std::int64_t> samples);

// What a headless game measured; its JSON is the program's last line.
struct SimReport {
    std::int64_t frames = 0;
    std::int32_t runs = 0;
    std::int32_t bestScore = 0;
    std::uint64_t stateHash = 0;
    std::int32_t contentReports = 0;
    std::vector<std::string> objects; // registered names created, sorted, once each
    std::vector<std::int64_t> firstSeen; // the frame in which each of `objects` was first created
    std::vector<std::int32_t> runCoins; // the coins of each finished run
    Percentiles logicMicros;
    Percentiles allocations;
    std::optional<std::int64_t> drawCallsMax; // only when drawing
    double peakRssMiB = 0.0;
    std::string stall; // what never ended; empty when the game kept going
};

// One line of JSON. The hash is written as 16 hex digits in a string: readers keep 53 bits of a number.
std::string toJson(const SimReport& report);

// FNV-1a over 64-bit words: the state hash folds only whole numbers, never float bits.
constexpr std::uint64_t HashBasis = 0xcbf29ce484222325ULL;
std::uint64_t foldHash(std::uint64_t hash, std::int64_t value);

} // namespace kz2::sim
