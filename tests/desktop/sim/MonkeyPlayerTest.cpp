#include "Players.h"

#include "Core/Vocabulary/GameSceneMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace kz2::sim {
namespace {

constexpr std::int64_t GlideFrames = 30; // one carousel entry at the controller's speed
constexpr std::int64_t AskFrames = 120; // between two asks for a run; a step back comes halfway
constexpr std::int64_t MenuFrames = 36000; // ten minutes on the character screen
constexpr std::uint32_t Seeds = 20;

bool isStepBack(std::int64_t frame)
{
    return frame >= MenuLookFrames && (frame - MenuLookFrames) % AskFrames == AskFrames / 2;
}

// A touch catches the gliding carousel and lets it settle back: the monkey's random taps used to
// hold it on a locked entry, each step back toward the open first one caught, until the run it asked
// for never came. Its hands now stay off while each step back glides, and still play the menu else.
TEST(SimMonkey, LeavesEachStepBackOfTheCarouselToGlideAndPlaysTheMenuOtherwise)
{
    for (std::uint32_t seed = 1; seed <= Seeds; ++seed) {
        auto monkey = makePlayer(PlayerKind::Monkey, seed);
        std::int64_t glideEnds = -1;
        std::int64_t played = 0;
        for (std::int64_t frame = 0; frame < MenuFrames; ++frame) {
            WorldView menu;
            menu.frame = frame;
            menu.interactive = true;
            menu.sceneMode = static_cast<std::int32_t>(GameSceneMode::MenuStart);
            SimInput input;
            monkey->act(menu, input);
            const auto& presses = input.presses();
            if (isStepBack(frame)) {
                ASSERT_NE(
                    std::find(presses.begin(), presses.end(), eng::ControllerKey::DpadLeft), presses.end())
                    << "seed " << seed << ", frame " << frame;
                glideEnds = frame + GlideFrames;
                continue;
            }
            const bool acted = !input.taps().empty() || !input.sticks().empty() || !presses.empty()
                || monkey->wantsBackground();
            const bool startAsked = frame >= MenuLookFrames && (frame - MenuLookFrames) % AskFrames == 0;
            if (acted && !startAsked) {
                ++played;
                ASSERT_GT(frame, glideEnds) << "seed " << seed << ": a step back caught at frame " << frame;
            }
        }
        EXPECT_GT(played, MenuFrames / 100) << "seed " << seed << ": the monkey still plays the menu";
    }
}

} // namespace
} // namespace kz2::sim
