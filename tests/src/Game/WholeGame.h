#pragma once

#include "../BuiltContent.h"
#include "Base/Report.h"
#include "Core/MessageHandler.h"
#include "Game/GameFSM.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kz2 {
class CharacterSelectionScreenController;
class GameScene;
} // namespace kz2

namespace kz2::wholegame {

inline constexpr float FrameSeconds = 1.0f / 60.0f;
inline constexpr int MostFrames = 3600; // a minute of game time for anything the flow waits for
inline constexpr int PlayedFrames = 600; // of a run in the opened world
inline constexpr int SettleFrames = 240; // for the last world change and its fades to end
inline constexpr auto SoundsSettle = std::chrono::seconds(3); // of wall time, for short sounds to end

// Counts what the game broadcasts without growing with it, so that it weighs nothing in the heap.
struct Heard : MessageHandler {
    std::map<std::int32_t, int> counts;
    std::vector<std::string> unlockedSkus;
    std::string lastSuitTheme;
    int suitChanges = 0;
    void handleMessage(Message& message) override;
    int count(std::int32_t id) const;
};

// What the game holds at a moment, apart from the dealt world, whose objects differ from one deal to
// the next: whatever a world change leaves behind grows one of these.
struct Holdings {
    std::size_t nodes = 0;
    std::size_t callbacks = 0;
    std::size_t sounds = 0;
    std::size_t entities = 0;
    std::size_t themes = 0;
    // Released textures that the texture cache keeps for a later load, within its bound: without
    // drawing each holds only its size, not its pixels.
    std::size_t keptTextures = 0;
    std::int64_t heapBytes = 0;
};

// The whole game with its own recipes and the shipped content, on the director's clock; any content
// report fails the test.
class WholeGame : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the game as the loading scene leaves it, and waits for the first run.
    void boot();
    void shutDown();
    // A frame, after the loads that the last one began, so that each run goes the same way.
    static void step();
    void runUntil(const std::function<bool()>& done, const char* what);
    static void runFor(int frames);

    GameScene* scene() const;
    static CharacterSelectionScreenController* carousel();
    // The theme that the scene's world wears now, by its class's id; 0 for none.
    std::uint32_t activeThemeId() const;
    static std::uint32_t themeIdOf(const std::string& key);

    void collectCoins(int coins);
    // Drops the hero below the screen and waits for the menu to come back.
    void endRun();
    // The hero bounces on its own for a while, unless it falls first; then the run ends.
    void playRun();
    // A tap to play on the carousel, which takes the menu away and starts the next run.
    void nextRun();

    Holdings holdings() const;
    // After the last fades and the short sounds have ended.
    Holdings settledHoldings();

    std::unique_ptr<GameFSM> machine;
    Heard heard;
    std::size_t restingSounds = 0; // the loops that play while the game rests

private:
    test::ContentSearchPath _content;
    eng::ReportSink _previousSink;
};

} // namespace kz2::wholegame
