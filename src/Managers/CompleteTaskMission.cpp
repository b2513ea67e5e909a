/*
 * Matches task-completed events by name against the target read from the entry and completes the
 * mission at the required count. Progress is worked out from the count on demand, with a saved
 * floor that survives a game reset.
 */
#include "Managers/CompleteTaskMission.h"

#include "Core/GameEvent.h"
#include "Utils/StringUtils.h"

#include <algorithm>

namespace kz2 {

std::string CompleteTaskMission::completionNameOf(const std::string& taskIdText)
{
    if (taskIdText == "Any.Any") {
        return "any";
    }
    if (taskIdText == "basketball.hitHoop") {
        return "basketballScored";
    }
    return {};
}

void CompleteTaskMission::initWithData(const eng::ValueMap& entry)
{
    GameTask::initWithData(entry);
    const eng::ValueMap& data = tasks::dataOf(entry);
    _requiredActions = getValueFromValueMap(data, "required-actions").asInt();
    const std::string target = getValueFromValueMap(data, "task-id").asString();
    const std::vector<std::string> parts = tasks::splitDroppingEmpty(target, ".");
    // "basketball.hitHoop" gives the suit "basketball" and the target "basketballScored". An id
    // without exactly two parts adds no suit and sets no target.
    if (parts.size() == 2) {
        addSuit(tasks::lowerAscii(parts[0]));
        _targetTaskName = completionNameOf(target);
    }
    _keepBetweenGames = !getValueFromValueMap(data, "reset-between-games").asBool();
    _state = GameTaskState::Pending;
    _completions = 0;
}

void CompleteTaskMission::onSceneEvent(const MsgGameEventMessage& event)
{
    if (event.is(GameEventCode::TaskCompleted) && isUsableForCurrentSuit()) {
        if (event.first.asString() != _targetTaskName) {
            return;
        }
        ++_completions;
        // The count has already gone up, so completions made before activation are included once
        // the mission is active.
        if (!isState(GameTaskState::Active)) {
            return;
        }
        if (_completions >= _requiredActions) {
            markTaskCompleted();
        } else {
            _descriptionChanged = true;
        }
    } else if (event.is(GameEventCode::GameReset) && isState(GameTaskState::Active) && !_keepBetweenGames) {
        // The progress must be saved before the count is cleared, since it is computed from that
        // count.
        _savedProgress = progress();
        _completions = 0;
    }
}

float CompleteTaskMission::progress() const
{
    if (isState(GameTaskState::Completed)) {
        return 1.0f;
    }
    if (!isState(GameTaskState::Active) || _requiredActions <= 0) {
        return 0.0f;
    }
    // After a reset at 2 of 5 the saved value is 0.4; one new completion gives 0.2, so 0.4 is
    // still shown.
    return std::max(_savedProgress, static_cast<float>(_completions) / static_cast<float>(_requiredActions));
}

void CompleteTaskMission::setProgress(float progress)
{
    // Only a full value has an effect; partial progress is ignored.
    if (progress == 1.0f) {
        markTaskCompleted();
    }
}

std::string CompleteTaskMission::getDescriptionString() const
{
    return describeWith(getNumUntilCompletion());
}

void CompleteTaskMission::onTaskActivated()
{
    postLastingBanner();
}

void CompleteTaskMission::onTaskDeactivated()
{
    dismissBanner();
}

void CompleteTaskMission::onTaskCompleted()
{
    dismissBanner();
}

std::string CompleteTaskMission::getDebugInfo() const
{
    return "Type=CompleteTask  " + GameTask::getDebugInfo();
}

} // namespace kz2
