#pragma once

#include "Options.h"
#include <cstdint>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kz2::sim {

enum class PlayerKind { Idle, Climb, Monkey };

// What the command line asks of a headless game.
struct SimOptions {
    std::uint32_t seed = 1;
    std::int64_t frames = 3600;
    PlayerKind player = PlayerKind::Idle;
    std::optional<std::filesystem::path> dataDir; // none: a temporary profile
    std::optional<std::filesystem::path> assetsDir;
    std::string object; // a registered object kept in the hero's way; empty for none
    std::optional<std::string> character; // a world's category name ("original"); none: the game's default
    // A registered theme key brought into every run by a suit change, so that a theme that no world
    // of the character screen wears is played too; none: the worn suit's own theme.
    std::optional<std::string> theme;
    std::optional<std::filesystem::path> shotsDir; // none: nothing is drawn
    std::int64_t shotEvery = 60; // frames between two pictures
    std::int64_t hashEvery = 0; // frames between two printed state hashes; 0: only the report's
    bool drawShapes = false; // the pictures show the physics shapes over the game
    // Frames (first and last, counted from 1) whose draw calls are listed one by one on stderr.
    std::vector<std::int64_t> listDraws;
    bool listObjects = false;
    bool listWorlds = false;
    bool listThemes = false;
    bool unofferedOnly = false; // with listThemes: only the themes that no offered world wears
};

struct SimOptionsResult : desktop::CommandLineEnd {
    SimOptions options;
};

inline constexpr int SimUsageExitCode = 2;

SimOptionsResult parseSimOptions(std::span<const char* const> arguments);

} // namespace kz2::sim
