#pragma once

#include "Core/EntityId.h"
#include "Effects/ThemeSteps.h"
#include "Resources/ResourceLibrary.h"

#include "WholeGame.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace kz2 {
class Effects;
} // namespace kz2

namespace kz2::themevisit {

inline constexpr int RunSettleFrames = 120; // for the run to get going before the theme comes
inline constexpr int InFrames = 420; // seven seconds of play with the theme in
// Bytes more held after the visit than before it: the dealt world, whose nodes the heap holds too,
// differs by some tens of KiB from one stretch of climb to the next.
inline constexpr std::int64_t HeapGrowthLimit = 128 * 1024;

// A theme that the menu does not offer, brought into a run of the classic world by a suit change.
struct ThemeRow {
    const char* key;
    std::uint32_t typeId;
    // Where the theme stands, in the kit's terms; a theme's own stages map onto these.
    ThemeState (*stageOf)(const Effects& theme);
};

// After the theme has reached `reached`, `frames` more of play, then a suit change: back to the theme
// when `backToTheTheme`, else to the classic world.
struct Step {
    ThemeState reached;
    int frames;
    bool backToTheTheme;
};

struct Visit {
    const char* name;
    std::vector<Step> steps;
};

// Sent away while it comes in, once it is in, again while it goes, and brought back while it goes.
const std::vector<Visit>& visits();
// For a theme that comes in and goes at once, with no stage between: sent away once in, and sent
// away by its own key, brought back and sent away again.
const std::vector<Visit>& instantVisits();
// For a theme with no fades, in from its suit message to the next one: sent away at once, once in,
// while it is out, and brought back while it is out.
const std::vector<Visit>& toggleVisits();

// The theme's own sheet, scenes and sounds, loaded as the tools load a theme that no character wears,
// and its folder searched first; null, with a failure, when the theme has no package.
PackagePtr wearUnwornTheme(const char* theme);

inline void PrintTo(const Visit& visit, std::ostream* out)
{
    *out << visit.name;
}

// What the run holds at rest, apart from the dealt world.
struct Rest {
    wholegame::Holdings held;
    std::size_t heroComponents = 0;
};

// A run of the classic world that a theme visits and leaves; whatever the visit leaves behind fails.
class ThemeVisit : public wholegame::WholeGame {
protected:
    // Boots and plays, lets the theme visit briefly, then brings it in and sends it away as `visit`
    // says, waits for it to go idle, and checks that layers, timers, sounds, entities, the hero's
    // components and the heap are as after the brief visit. The theme stays, idle, for the scene's life.
    void visitAndCount(const ThemeRow& row, const Visit& visit);
    // The same with `first` as the brief visit, for a theme that the usual one does not fit.
    void visitAndCount(const ThemeRow& row, const Visit& visit, const Visit& first);
    // Brings the theme in, goes through the visit's steps and waits for the theme to be idle.
    void goThrough(const ThemeRow& row, const Visit& visit);

    // The suit that the run wears, in the world of `theme`, as the character screen announces it.
    static void changeSuit(const char* theme);
    EntityId hero() const;
    // The visiting theme, null until it came.
    Effects* visitor() const { return _visitor; }
    ThemeState stage() const;
    // The hero jumps again at the top of each jump, so that the world climbs, and nothing that it meets
    // ends the run.
    void keepClimbing() const;
    // A frame of the run; a test that watches the theme at work plays its own.
    virtual void play();
    void playUntil(ThemeState stage, const char* what);
    // After each step of a visit, before its suit change.
    virtual void afterStep(const Step&) { }
    // Once the game has booted, before the theme's first visit: a theme that no character wears
    // loads its own art here.
    virtual void afterBoot() { }
    Rest runAtRest();
    // The nodes in the layers that themes put their own into, apart from the world's entities.
    std::size_t layerNodes() const;
    void bringIn(const ThemeRow& row);

private:
    const ThemeRow* _row = nullptr;
    Effects* _visitor = nullptr;
};

// A parameterised visit: a row per theme, each played through every visit.
class ThemeVisits : public ThemeVisit, public ::testing::WithParamInterface<Visit> { };

} // namespace kz2::themevisit
