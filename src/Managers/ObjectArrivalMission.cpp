/*
 * Follows the highest point reached in a run and completes the task when less than one whole point
 * is left. Score events raise the reached value, the remaining distance is derived from it, and
 * the description shows a rounded half of that. The banner is posted on activation and dismissed
 * on deactivation or completion.
 */
#include "Managers/ObjectArrivalMission.h"

#include "Core/Entity.h"
#include "Core/GameEvent.h"
#include "Core/Globals.h"
#include "Scene/Node.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float ShownShare = 0.5f; // of the distance left
constexpr float ShownStep = 10.0f; // score points the shown distance is rounded to

// Counts as 0 while there is no hero or the hero has no node, so the score alone is used.
float heroHeight()
{
    const Transform* hero = Entity::getTransform(Globals::getPlayerEntityId());
    return hero != nullptr && hero->getNode() != nullptr ? hero->getNode()->getPositionY() : 0.0f;
}

} // namespace

void ObjectArrivalMission::initWithData(const eng::ValueMap& entry)
{
    GameTask::initWithData(entry);
    _distance = getValueFromValueMap(entry, "distance").asFloat();
    _reached = 0.0f;
    addSuit("any");
}

void ObjectArrivalMission::onSceneEvent(const MsgGameEventMessage& event)
{
    if (!event.is(GameEventCode::ScoreChanged) || !isUsableForCurrentSuit()) {
        return;
    }
    // The maximum keeps progress from falling when the hero drops. It is taken before the state
    // check, so height gained while the task is not active still counts.
    _reached = std::max(_reached, event.first.asFloat() + heroHeight());
    if (!isState(GameTaskState::Active)) {
        return;
    }
    if (getNumUntilCompletion() <= 0) {
        markTaskCompleted();
    } else {
        _descriptionChanged = true;
    }
}

// The fraction is cut off: a distance of 500 with 499.5 reached leaves 0, which completes the
// task.
int ObjectArrivalMission::getNumUntilCompletion() const
{
    return static_cast<int>(std::trunc(_distance - _reached));
}

int ObjectArrivalMission::getReferenceNumOfActions() const
{
    return static_cast<int>(std::trunc(_distance));
}

// With 130 left, half is 65, which rounds to 70; with 9 left the text already shows 0.
std::string ObjectArrivalMission::getDescriptionString() const
{
    const float shown
        = std::round(static_cast<float>(getNumUntilCompletion()) * ShownShare / ShownStep) * ShownStep;
    return describeWith(static_cast<std::int64_t>(shown));
}

void ObjectArrivalMission::onTaskActivated()
{
    postLastingBanner();
}

void ObjectArrivalMission::onTaskDeactivated()
{
    dismissBanner();
}

void ObjectArrivalMission::onTaskCompleted()
{
    dismissBanner();
}

std::string ObjectArrivalMission::getDebugInfo() const
{
    return "Type=ObjectArrivalMission  " + GameTask::getDebugInfo();
}

} // namespace kz2
