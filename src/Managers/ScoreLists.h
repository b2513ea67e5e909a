#pragma once

#include "Files/Value.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace kz2 {

// One run in the player's own lists.
struct Local10HighScore {
    std::string name; // the player's name at the time of the run
    std::int32_t score = 0;
    std::string date; // "2024/03/07"

    bool operator==(const Local10HighScore&) const = default;
};
using Recent10HighScore = Local10HighScore;

// Lists keyed by score level: the best ten, best first, or the last ten, newest first.
using ScoreLists = std::map<std::int32_t, std::vector<Local10HighScore>>;

namespace scorelists {

constexpr std::size_t Length = 10; // entries a list keeps

// The level that scores are kept and sent under: levels 5 and 10 trade places, as the score server
// has always filed them.
std::int32_t scoreLevelOf(std::int32_t playerLevel);

// The local calendar date of `when` as the lists write it.
std::string dateText(std::time_t when);

// Places a new score in a best list. A score equal to earlier ones goes above them; a full list of
// greater scores leaves it out. True when it went in; the list never grows beyond its length.
bool placeInBest(std::vector<Local10HighScore>& best, const Local10HighScore& entry);
// Puts the entry at the front of a recent list, which keeps its length.
void pushRecent(std::vector<Recent10HighScore>& recent, const Recent10HighScore& entry);

// The lists as they are stored: one member per level, keyed by the level's decimal text, holding an
// array of {name, score, date}. Members whose key is not a level of 0 or more, and entries that are
// not complete records, are left out.
ScoreLists readStored(const eng::Value& stored);
eng::ValueMap toStored(const ScoreLists& lists);

} // namespace scorelists
} // namespace kz2
