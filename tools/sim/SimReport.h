#pragma once

#include <cstdint>
#include <map>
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

// How often each value came, for the percentiles of a long run: its room grows with the distinct
// values, not with the samples, so that a half hour of frames does not swell the memory it measures.
class Tally {
public:
    void add(std::int64_t value)
    {
        ++_counts[value];
        ++_samples;
    }
    // The same nearest ranks as percentiles() of every sample added.
    Percentiles percentiles() const;

private:
    std::int64_t rank(double fraction) const;

    std::map<std::int64_t, std::int64_t> _counts;
    std::int64_t _samples = 0;
};

// One simulated minute: the median and mean processor time of the logic in its frames in a run (in
// all its frames when it played none), the resident memory at its end, and the world that its last
// run frame wore. Minutes compare only within one world: each costs differently.
struct MinuteCost {
    double logicMicros = 0.0;
    double meanLogicMicros = 0.0;
    bool inRun = false;
    double residentMiB = 0.0;
    std::string world; // empty when the minute played no run
};

// Work that the player waits for: its wall time, and the processor time of all threads meanwhile.
struct WorkMicros {
    std::int64_t wall = 0;
    std::int64_t cpu = 0;
};

// What a headless game measured; its JSON is the program's last line.
struct SimReport {
    std::int64_t frames = 0;
    std::int32_t runs = 0;
    std::int32_t bestScore = 0;
    std::uint64_t stateHash = 0;
    std::int32_t contentReports = 0;
    std::vector<std::string> objects; // registered names created, sorted, once each
    std::vector<std::int64_t> firstSeen; // the frame in which each of `objects` was first created
    std::int64_t runFrames = 0; // frames played in runs, the menus' left out
    // Run frames played before each object kind and each prebuilt scene first came on the screen.
    std::map<std::string, std::int64_t> firstMetObjects;
    std::map<std::string, std::int64_t> firstMetScenes;
    std::int64_t heroAboveViewFrames = 0; // run frames that ended with the hero above the screen
    std::vector<std::int32_t> runCoins; // the coins of each finished run
    Percentiles logicMicros;
    std::optional<Percentiles> logicCpuMicros; // the main thread's processor time
    Percentiles allocations;
    std::optional<std::int64_t> drawCallsMax; // only when drawing
    std::optional<std::int64_t> runDrawCallsMax; // only when frames of a run were drawn
    std::optional<WorkMicros> startup; // launch to the first scene that takes input
    std::vector<WorkMicros> playAgain; // from leaving an ended run's menu to the next run
    std::vector<MinuteCost> minutes;
    double peakRssMiB = 0.0;
    std::string stall; // what never ended; empty when the game kept going
};

// One line of JSON. The hash is written as 16 hex digits in a string: readers keep 53 bits of a number.
std::string toJson(const SimReport& report);

// One line of JSON for the state hash after `frames` frames, as the report writes it.
std::string hashJson(std::int64_t frames, std::uint64_t hash);

// FNV-1a over 64-bit words: the state hash folds only whole numbers, never float bits.
constexpr std::uint64_t HashBasis = 0xcbf29ce484222325ULL;
std::uint64_t foldHash(std::uint64_t hash, std::int64_t value);

} // namespace kz2::sim
