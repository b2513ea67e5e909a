/*
 * Turns game events into progress on a task by adding to a count kept under the task's id in the
 * shared saved progress. `initWithData` sets the rules, `onSceneEvent` moves the count, and
 * `progress` turns it into a share. The share reached before a reset is held in the task itself,
 * not among the saved counts.
 */
#include "Managers/CustomActionTask.h"

#include "Managers/GameEventsManager.h"
#include "Storage/SerializedData.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

std::map<std::string, int>& savedCounts()
{
    return GameEventsManager::getInstance()->getMissionsData()->values;
}

} // namespace

void CustomActionTask::initWithData(const eng::ValueMap& entry)
{
    GameTask::initWithData(entry);
    const eng::ValueMap& data = tasks::dataOf(entry);
    _requiredActions = getValueFromValueMap(data, "required-actions").asInt();
    parseEventsString(getValueFromValueMap(data, "allowed-events"));
    // An absent key reads as the empty text, which counts as true: the count restarts each game.
    _keepBetweenGames = !getValueFromValueMap(data, "reset-between-games").asBool();
    _isConsecutive = data.contains("consecutive") && data.at("consecutive").asBool();
    _state = GameTaskState::Pending;
}

std::int32_t CustomActionTask::storedCount() const
{
    const auto& counts = savedCounts();
    // Looked up without `[]`, so that reading adds no entry for a task that has counted nothing.
    const auto found = counts.find(_taskId);
    return found == counts.end() ? 0 : found->second;
}

void CustomActionTask::storeCount(std::int32_t count)
{
    savedCounts()[_taskId] = count;
}

void CustomActionTask::onSceneEvent(const MsgGameEventMessage& event)
{
    if (checkForEventPass(event.code) && isUsableForCurrentSuit()) {
        // Counted while not active too; only an active task completes.
        const std::int32_t count = storedCount() + 1;
        storeCount(count);
        if (isState(GameTaskState::Active) && count >= _requiredActions) {
            markTaskCompleted();
        }
    } else if (event.is(GameEventCode::BouncePlatform)) {
        if (_isConsecutive && isState(GameTaskState::Active)) {
            storeCount(0);
        }
    } else if (event.is(GameEventCode::GameReset)) {
        if (isState(GameTaskState::Active) && !_keepBetweenGames) {
            // Read before the count is cleared, or the share would be lost. With 6 of 10 counted,
            // 0.6 is kept, and the next game shows 0.6 until its seventh counted event makes it
            // 0.7.
            _savedProgress = progress();
            storeCount(0);
        }
    }
}

float CustomActionTask::progress() const
{
    if (isState(GameTaskState::Completed)) {
        return 1.0f;
    }
    // The second test also keeps the division below from a zero divisor.
    if (!isState(GameTaskState::Active) || _requiredActions <= 0) {
        return 0.0f;
    }
    return std::max(_savedProgress, static_cast<float>(storedCount()) / static_cast<float>(_requiredActions));
}

void CustomActionTask::setProgress(float progress)
{
    // Rounds to the nearest count, halves upward: 0.5 of 3 actions is 1.5 and is stored as 2.
    storeCount(static_cast<std::int32_t>(std::lround(static_cast<float>(_requiredActions) * progress)));
    if (progress == 1.0f) {
        markTaskCompleted();
    }
}

int CustomActionTask::getNumUntilCompletion() const
{
    return _requiredActions - storedCount();
}

std::string CustomActionTask::getDescriptionString() const
{
    return describeWith(getNumUntilCompletion());
}

void CustomActionMission::onTaskActivated()
{
    postBanner(getDescriptionString());
}

void CustomActionMission::onTaskCompleted()
{
    postBanner(getDescriptionString());
}

void AchievementTask::onTaskCompleted()
{
    postBanner(_descriptionText);
}

} // namespace kz2
