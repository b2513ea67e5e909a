/*
 * Maps the names that task data may use for platforms and monsters to numeric ids, and two
 * wildcard ids to a theme icon. Each table is built on the first call of its method and handed out
 * by const reference, so callers share one copy that lasts until the program's static objects are
 * destroyed.
 */
#include "Core/GameEvent.h"
#include "Managers/GameTask.h"

namespace kz2 {
namespace {

// Shares the number of the event wildcard, so one value means "any" for events, platforms and
// monsters alike.
constexpr std::int32_t AnyId = static_cast<std::int32_t>(GameEventCode::Any);
constexpr std::int32_t SecondAnyId = -1002; // the icon table's second wildcard

} // namespace

// Keys are matched letter for letter, so renaming one cuts off the data that uses it.
const std::map<std::string, std::int32_t>& GameTask::availablePlatformIds()
{
    // No platform has the id 9.
    static const std::map<std::string, std::int32_t> table {
        {"Any", AnyId},
        {"PlatformStandard", 0},
        {"PlatformHMove", 1},
        {"PlatformBroke", 2},
        {"PlatformDisapear", 3},
        {"PlatformVMove", 4},
        {"PlatformExplodeType1", 5},
        {"PlatformExplodeType2", 6},
        {"PlatformWithArrows", 7},
        {"PlatformFastDragging", 8},
        {"PlatformSlowDragging", 10},
    };
    return table;
}

// Keyed by id, unlike the two name tables. An id other than the two wildcards has no entry, so
// look it up with `find`; `at` would throw.
const std::map<std::int32_t, std::string>& GameTask::availableThemeIcons()
{
    static const std::map<std::int32_t, std::string> table {
        {AnyId, "hero-left"},
        {SecondAnyId, "hero-left"},
    };
    return table;
}

// The numbered ids are unique within a theme, not across themes: 6 is both Halloween.Wolfman and
// Winter.Tree. The theme wildcards share one id, so Ninja.Any cannot be told from Any.Any once
// translated; code that needs the theme must keep the name.
const std::map<std::string, std::int32_t>& GameTask::availableMonsterIds()
{
    static const std::map<std::string, std::int32_t> table {
        // Every theme's monsters at once.
        {"Any.Any", AnyId},
        {"Original.Any", AnyId},
        {"Ninja.Any", AnyId},
        {"Halloween.Any", AnyId},
        {"Winter.Any", AnyId},
        {"Space.Any", AnyId},
        {"Soccer.Any", AnyId},
        {"Underwater.Any", AnyId},
        {"Jungle.Any", AnyId},
        {"Bunny.Any", AnyId},
        {"Ice.Any", AnyId},
        {"Ghost.Any", AnyId},
        {"Pirate.Any", AnyId},
        // The football teams.
        {"Soccer.Brasil", 11},
        {"Soccer.Spain", 12},
        {"Soccer.Netherlands", 13},
        {"Soccer.Mexico", 14},
        {"Soccer.Germany", 15},
        {"Soccer.England", 16},
        {"Soccer.France", 17},
        {"Soccer.Israel", 18},
        {"Soccer.Portugal", 19},
        {"Soccer.UnitedStates", 20},
        {"Soccer.Switzerland", 21},
        {"Soccer.Greece", 22},
        {"Soccer.Chile", 23},
        {"Soccer.Italy", 24},
        {"Soccer.Ireland", 25},
        {"Soccer.Colombia", 26},
        {"Soccer.Croatia", 27},
        {"Soccer.Australia", 28},
        {"Soccer.Uruguay", 29},
        {"Soccer.Denmark", 30},
        {"Soccer.Argentina", 31},
        {"Soccer.Turkey", 32},
        {"Soccer.Nigeria", 33},
        {"Soccer.Russia", 34},
        {"Soccer.Honduras", 35},
        {"Soccer.Sweden", 36},
        {"Soccer.CzechRepublic", 37},
        {"Soccer.Scotland", 38},
        {"Soccer.Norway", 39},
        {"Soccer.Hungary", 40},
        {"Soccer.NewZealand", 41},
        {"Soccer.Japan", 42},
        {"Soccer.RefereeCrab", 0},
        {"Soccer.RefereeStrippedHead", 2},
        {"Soccer.RefereeMosquito", 3},
        {"Soccer.RefereeWithFlag", 5},
        {"Halloween.Wolfman", 6},
        {"Halloween.Frankenstein", 7},
        {"Underwater.PufferFish", 1},
        {"Winter.Snowman", 4},
        {"Winter.Tree", 6},
        {"Winter.Reindeer", 46},
        {"Winter.SnowFlake", 1},
        {"Winter.YetiWhite", 9},
        {"Winter.YetiGray", 7},
    };
    return table;
}

} // namespace kz2
