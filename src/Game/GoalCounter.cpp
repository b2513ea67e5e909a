/*
 * Counts goals and posts the first four as live notifications such as "2/4"; the fourth also
 * starts a timer that sends the gold message.
 */
#include "Game/GoalCounter.h"

#include "Core/CommonPayloads.h"
#include "Core/NotificationCenter.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "UI/UserInterfaceManager.h"
#include <fmt/format.h>

#include <cstdint>

namespace kz2 {
namespace {

constexpr const char* GoalIcon = "football/football-goal-icon.png";
constexpr const char* GoalAwardKey = "award50";
constexpr int GoalsForAward = 4;
constexpr std::int32_t GoalAwardGold = 50;
constexpr float GoalAwardSeconds = 1.0f;

} // namespace

void GoalCounter::goalScored(const void* timerTarget)
{
    // The count goes on rising past four, so the equality test below holds once in a counter's
    // life and the award cannot repeat.
    ++_goalCount;
    if (_goalCount > GoalsForAward) {
        return;
    }
    UserInterfaceManager::getInstance().postLiveNotification(
        {GoalIcon, fmt::format("{}/{}", _goalCount, GoalsForAward), {}, 0});
    if (_goalCount == GoalsForAward) {
        // No repeats and a one second delay: the timer fires once, a second after the goal.
        eng::Director::getInstance()->getScheduler()->schedule(
            timerTarget, GoalAwardKey,
            [](float) {
                MsgWithInt gold(Msg_Add_Gold, GoalAwardGold);
                sendMessage(gold);
            },
            0.0f, 0, GoalAwardSeconds);
    }
}

} // namespace kz2
