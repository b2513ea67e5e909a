/*
 * Turns measurements into the JSON lines of a headless game and holds the arithmetic behind them.
 * Samples are reduced to nearest-rank percentiles, either from a full list or from a Tally's
 * counts, and state values are folded one by one into a running hash. toJson() builds the report
 * by joining text pieces, so each piece has to agree with its neighbours on who writes the comma.
 */
#include "SimReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kz2::sim {
namespace {

constexpr std::uint64_t FnvPrime = 0x100000001b3ULL;
constexpr int ByteBits = 8;
constexpr int WordBytes = 8;

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string percentilesJson(const Percentiles& values)
{
    return fmt::format("{{\"p50\":{},\"p99\":{}}}", values.p50, values.p99);
}

std::string workJson(const WorkMicros& work)
{
    return fmt::format("{{\"wall\":{},\"cpu\":{}}}", work.wall, work.cpu);
}

} // namespace

Percentiles percentiles(std::vector<std::int64_t> samples)
{
    if (samples.empty()) {
        return {};
    }
    std::sort(samples.begin(), samples.end());
    auto rank = [&](double fraction) {
        // Ranks count from 1: for 10 samples p50 is rank 5 (index 4), and p99 is ceil(9.9) = 10
        // (index 9). The clamp keeps the index inside the list.
        const auto index
            = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
        return samples[std::clamp<std::size_t>(index, 1, samples.size()) - 1];
    };
    return {rank(0.5), rank(0.99)};
}

Percentiles Tally::percentiles() const
{
    if (_samples == 0) {
        return {};
    }
    return {rank(0.5), rank(0.99)};
}

std::int64_t Tally::rank(double fraction) const
{
    const auto wanted = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(std::ceil(fraction * static_cast<double>(_samples))), 1, _samples);
    std::int64_t seen = 0;
    // The map runs in ascending order, so the running count equals the rank reached. With 3 seen
    // twice, 5 once and 9 once, p50 wants rank 2 and gives 3; p99 wants rank 4 and gives 9.
    for (const auto& [value, count] : _counts) {
        seen += count;
        if (seen >= wanted) {
            return value;
        }
    }
    // The counts add up to _samples, so the loop returns first; percentiles() has already answered
    // for an empty tally.
    return _counts.rbegin()->first;
}

std::uint64_t foldHash(std::uint64_t hash, std::int64_t value)
{
    auto bits = static_cast<std::uint64_t>(value);
    // Shifting takes the lowest byte first whatever the machine's byte order, so equal values fold
    // alike everywhere. The order of folded values matters too: swapping two generally changes the
    // hash.
    for (int i = 0; i < WordBytes; ++i) {
        hash ^= (bits >> (i * ByteBits)) & 0xffU;
        hash *= FnvPrime;
    }
    return hash;
}

std::string hashJson(std::int64_t frames, std::uint64_t hash)
{
    return fmt::format("{{\"frames\":{},\"stateHash\":\"{:016x}\"}}", frames, hash);
}

namespace {

// The measures that only some runs take, each with its comma.
std::string measuresJson(const SimReport& report)
{
    // Every piece added here ends with a comma, which is valid only because toJson() always writes
    // peakRssMiB afterwards.
    std::string json;
    if (report.logicCpuMicros) {
        json += fmt::format("\"logicCpuMicros\":{},", percentilesJson(*report.logicCpuMicros));
    }
    if (report.drawCallsMax) {
        json += fmt::format("\"drawCalls\":{{\"max\":{}", *report.drawCallsMax);
        // runMax sits inside the drawCalls object, so it appears only when the overall maximum is
        // set too.
        if (report.runDrawCallsMax) {
            json += fmt::format(",\"runMax\":{}", *report.runDrawCallsMax);
        }
        json += "},";
    }
    if (report.startup) {
        json += fmt::format("\"startupMicros\":{},", workJson(*report.startup));
    }
    if (!report.playAgain.empty()) {
        json += "\"playAgainMicros\":[";
        for (std::size_t i = 0; i < report.playAgain.size(); ++i) {
            json += (i == 0 ? "" : ",") + workJson(report.playAgain[i]);
        }
        json += "],";
    }
    if (!report.minutes.empty()) {
        json += "\"minutes\":[";
        for (std::size_t i = 0; i < report.minutes.size(); ++i) {
            const MinuteCost& minute = report.minutes[i];
            json += fmt::format(
                "{}{{\"logicMicros\":{:.1f},\"meanLogicMicros\":{:.1f},\"inRun\":{},\"residentMiB\":{:.1f}",
                i == 0 ? "" : ",", minute.logicMicros, minute.meanLogicMicros, minute.inRun,
                minute.residentMiB);
            // Adds the world only when there is one, then closes the object opened in the format
            // above.
            json += (minute.world.empty() ? std::string() : ",\"world\":" + quoted(minute.world)) + "}";
        }
        json += "],";
    }
    return json;
}

} // namespace

std::string toJson(const SimReport& report)
{
    std::string objects;
    std::string firstSeen;
    for (std::size_t i = 0; i < report.objects.size(); ++i) {
        const std::string name = quoted(report.objects[i]);
        objects += (i == 0 ? "" : ",") + name;
        // firstSeen pairs with objects by index; names beyond its end are listed without a frame.
        if (i < report.firstSeen.size()) {
            firstSeen += fmt::format("{}{}:{}", i == 0 ? "" : ",", name, report.firstSeen[i]);
        }
    }
    auto frames = [](const std::map<std::string, std::int64_t>& firsts) {
        std::string text;
        for (const auto& [name, frame] : firsts) {
            // No entry is ever empty text, so an empty string marks the first one, which takes no
            // comma.
            text += fmt::format("{}{}:{}", text.empty() ? "" : ",", quoted(name), frame);
        }
        return text;
    };
    // In the format, doubled braces print one brace, so {{{}}} is a value wrapped in a JSON
    // object.
    std::string json
        = fmt::format("{{\"frames\":{},\"runs\":{},\"bestScore\":{},\"stateHash\":\"{:016x}\","
                      "\"contentReports\":{},\"objects\":[{}],\"firstSeen\":{{{}}},"
                      "\"firstMet\":{{\"objects\":{{{}}},\"scenes\":{{{}}}}},\"heroAboveViewFrames\":{},"
                      "\"runFrames\":{},\"coins\":[{}],\"logicMicros\":{},\"allocations\":{},",
            report.frames, report.runs, report.bestScore, report.stateHash, report.contentReports, objects,
            firstSeen, frames(report.firstMetObjects), frames(report.firstMetScenes),
            report.heroAboveViewFrames, report.runFrames, fmt::join(report.runCoins, ","),
            percentilesJson(report.logicMicros), percentilesJson(report.allocations));
    json += measuresJson(report);
    json += fmt::format("\"peakRssMiB\":{:.1f}", report.peakRssMiB);
    // The stall brings its own leading comma, as peakRssMiB ends without one.
    if (!report.stall.empty()) {
        json += ",\"stall\":" + quoted(report.stall);
    }
    return json + "}";
}

} // namespace kz2::sim
