/*
 * Keeps the player's best and recent runs and converts the lists to and from their stored form.
 * Stored data is filtered on reading, entry by entry, but is neither sorted nor trimmed;
 * placeInBest relies on its list being in descending order already.
 */
#include "Managers/ScoreLists.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace kz2::scorelists {
namespace {

constexpr std::int32_t SwappedLow = 5;
constexpr std::int32_t SwappedHigh = 10;
constexpr int FirstCalendarYear = 1900; // of `std::tm`
constexpr int FirstMonth = 1; // of the written date; `std::tm` counts from 0

std::optional<std::int32_t> levelOfKey(const std::string& key)
{
    std::int32_t level = 0;
    const char* end = key.data() + key.size();
    // The whole key has to be digits: "7" is accepted, while "7a", an empty key and "-1" are not.
    const auto [stop, error] = std::from_chars(key.data(), end, level);
    if (error != std::errc {} || stop != end || level < 0) {
        return std::nullopt;
    }
    return level;
}

// A stored entry that lacks a member, or holds one of another type, is not a run of the player's.
std::optional<Local10HighScore> entryOf(const eng::Value& stored)
{
    if (stored.getType() != eng::Value::Type::Map) {
        return std::nullopt;
    }
    const eng::ValueMap& record = stored.asValueMap();
    auto member = [&record](const char* key, eng::Value::Type type) -> const eng::Value* {
        const auto found = record.find(key);
        return found != record.end() && found->second.getType() == type ? &found->second : nullptr;
    };
    const eng::Value* name = member("name", eng::Value::Type::String);
    const eng::Value* score = member("score", eng::Value::Type::Integer);
    const eng::Value* date = member("date", eng::Value::Type::String);
    if (name == nullptr || score == nullptr || date == nullptr) {
        return std::nullopt;
    }
    return Local10HighScore {name->asString(), score->asInt(), date->asString()};
}

} // namespace

// The swap is its own inverse: 5 gives 10, 10 gives 5, and applying it twice returns the first
// level. Other levels pass through unchanged.
std::int32_t scoreLevelOf(std::int32_t playerLevel)
{
    if (playerLevel == SwappedLow) {
        return SwappedHigh;
    }
    return playerLevel == SwappedHigh ? SwappedLow : playerLevel;
}

std::string dateText(std::time_t when)
{
    std::tm local {};
    localtime_r(&when, &local);
    char text[32];
    // For 7 March 2024 the fields hold 124, 2 and 7, which gives "2024/03/07".
    std::snprintf(text, sizeof(text), "%d/%02d/%02d", local.tm_year + FirstCalendarYear,
        local.tm_mon + FirstMonth, local.tm_mday);
    return text;
}

bool placeInBest(std::vector<Local10HighScore>& best, const Local10HighScore& entry)
{
    // This covers an empty list and a lowest score that still finds room at the end. Everything
    // else is settled by the loop.
    if (best.empty() || (best.back().score > entry.score && best.size() < Length)) {
        best.push_back(entry);
        return true;
    }
    for (auto it = best.begin(); it != best.end(); ++it) {
        // The first score not above the new one marks the place, so 70 put into 90, 70, 50 lands
        // before the old 70. In a full list the last entry then drops out, even if it equals the
        // new score.
        if (it->score <= entry.score) {
            best.insert(it, entry);
            if (best.size() > Length) {
                best.pop_back();
            }
            return true;
        }
    }
    return false;
}

void pushRecent(std::vector<Recent10HighScore>& recent, const Recent10HighScore& entry)
{
    recent.insert(recent.begin(), entry);
    // One entry goes in and at most one comes out, so a list within its length stays within it.
    if (recent.size() > Length) {
        recent.pop_back();
    }
}

ScoreLists readStored(const eng::Value& stored)
{
    ScoreLists lists;
    if (stored.getType() != eng::Value::Type::Map) {
        return lists;
    }
    for (const auto& [key, value] : stored.asValueMap()) {
        const auto level = levelOfKey(key);
        if (!level || value.getType() != eng::Value::Type::Vector) {
            continue;
        }
        // The list is made before its entries are checked, so a level whose entries are all
        // unusable still appears, with an empty list.
        std::vector<Local10HighScore>& list = lists[*level];
        for (const eng::Value& element : value.asValueVector()) {
            if (auto entry = entryOf(element)) {
                list.push_back(std::move(*entry));
            }
        }
    }
    return lists;
}

// The member names and value types have to match what entryOf demands, or the runs would be
// dropped at the next read.
eng::ValueMap toStored(const ScoreLists& lists)
{
    eng::ValueMap stored;
    for (const auto& [level, list] : lists) {
        eng::ValueVector entries;
        for (const Local10HighScore& entry : list) {
            entries.emplace_back(
                eng::ValueMap {{"name", entry.name}, {"score", entry.score}, {"date", entry.date}});
        }
        stored.emplace(std::to_string(level), std::move(entries));
    }
    return stored;
}

} // namespace kz2::scorelists
