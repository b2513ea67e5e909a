#include "Components/Player/RunnerAI.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/JumpModel.h"
#include "Components/Player/RivalJump.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

constexpr float OffScreenBelow = -50.0f; // node y under which a rival whose race is over goes
constexpr float CloseToFinish = 400.0f; // points above or below: a finish this near is always taken
constexpr float NextBestDrop = 400.0f; // points under the best platform to search for the next best
constexpr float SearchWidth = 640.0f; // points either side: the whole screen
constexpr int BestChances = 24; // of a draw from [0, 100]: at most this takes the best platform
constexpr int ChanceDraws = 100;

} // namespace

void RunnerAIBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Race_Start) {
        _race = Race::Racing;
    } else if (message.id == Msg_Race_Finished || message.id == Msg_Race_Stop) {
        _race = Race::Over;
    } else if (message.id == Msg_AI_Landed) {
        if (const auto* landed = message.as<MsgAILanded>()) {
            evaluateNextAction(landed->target, landed->landing);
        }
    }
}

void RunnerAIBehaviorComponent::evaluateNextAction(EntityId landedOn, eng::Vec2 landing)
{
    switch (_race) {
    case Race::Waiting:
        jumpAgain();
        break;
    case Race::Over: {
        // Its platform goes only once it is below the screen; a rival that looked for another would
        // follow the world up for the rest of the run.
        const bool platformGone = !Entity::isValid(landedOn);
        if (!platformGone) {
            jumpAgain();
        }
        const eng::Node* node = entityNode(_owner);
        if (platformGone || (node && node->getPosition().y < OffScreenBelow)) {
            leave();
        }
        break;
    }
    case Race::Removed:
        break;
    case Race::Racing:
        raceOn(landedOn, landing);
        break;
    }
}

void RunnerAIBehaviorComponent::raceOn(EntityId landedOn, eng::Vec2 landing)
{
    const float jump = Globals::JumpOffset;
    const float gravity = Globals::GravityOffset;
    const eng::Node* stand = entityNode(landedOn);
    const eng::Vec2 from = stand ? stand->getPosition() : landing;
    EntityId best;
    bool close = false;
    // Reachability is judged on the first finish platform: the finish is one row.
    const std::vector<EntityId> finishes = findAllEntitiesOfType(EntityType::FinishCheckeredPlatform);
    const eng::Node* firstFinish = finishes.empty() ? nullptr : entityNode(finishes.front());
    if (firstFinish && isLocationReachable(from, firstFinish->getPosition(), jump, gravity)) {
        best = finishes[static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(finishes.size()) - 1))];
        const eng::Node* chosen = entityNode(best);
        const float rise = chosen ? chosen->getPosition().y - from.y : 0.0f;
        close = rise * rise <= CloseToFinish * CloseToFinish;
    } else if (!findFarthestReachablePlatformAboveLocation(landing, jump, gravity, best, SearchWidth)) {
        jumpAgain();
        return;
    }
    EntityId next;
    const eng::Node* bestNode = entityNode(best);
    const bool hasNext = bestNode
        && findFarthestReachablePlatformAboveLocation(
            bestNode->getPosition() - eng::Vec2 {0.0f, NextBestDrop}, jump, gravity, next, SearchWidth);
    if (close || !hasNext || eng::randomInt(0, ChanceDraws) <= BestChances) {
        jumpTo(best);
    } else {
        jumpTo(next);
    }
}

void RunnerAIBehaviorComponent::leave()
{
    _race = Race::Removed;
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, _owner);
    sendMessage(remove);
}

void RunnerAIBehaviorComponent::jumpAgain() const
{
    Message again(Msg_AI_Jump_Next);
    sendMessage(_owner, again);
}

void RunnerAIBehaviorComponent::jumpTo(EntityId platform) const
{
    MsgWithEntity target(Msg_AI_Set_Platform, platform);
    sendMessage(_owner, target);
}

} // namespace kz2
