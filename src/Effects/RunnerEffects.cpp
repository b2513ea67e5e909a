#include "Effects/RunnerEffects.h"

#include "Base/Random.h"
#include "Components/Platforms/RaceLines.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Effects/ThemeSteps.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/SceneLookup.h"

namespace kz2 {
namespace {

constexpr float LeastStartClimb = 1000.0f; // points of climb before a start course, at least
constexpr float StartClimbSpread = 4000.0f; // points added at most to that

void broadcast(std::int32_t messageId)
{
    Message message(messageId);
    sendMessage(message);
}

} // namespace

void RunnerEffects::handleMessage(Message& message)
{
    const SuitCall call = readSuitCall(message, ThemeKey);
    if (call == SuitCall::OwnKey && _race == Race::Idle) {
        countToNextStart();
    } else if (call != SuitCall::NotASuitChange) {
        // Any other suit, or its own again during a race, ends the race; the next one waits for the key.
        if (_race != Race::Idle) {
            broadcast(Msg_Race_Stop);
        }
        // A course not placed yet would come into the next world with rivals that no race starts.
        if (Globals::NextScene == _scheduledScene) {
            Globals::NextScene = Globals::NoNextScene;
        }
        _scheduledScene = Globals::NoNextScene;
        _race = Race::Idle;
    } else if (message.id == Msg_Race_Start_Line_Reached) {
        lineReached();
    } else if (message.id == Msg_Generation_State) {
        noteSceneStarted(message);
    }
}

void RunnerEffects::countToNextStart()
{
    _race = Race::CountingToStart;
    _startDistance = LeastStartClimb + StartClimbSpread * eng::randomReal(0.0f, 1.0f);
}

void RunnerEffects::lineReached()
{
    if (_race == Race::StartScheduled) {
        _race = Race::Racing;
        broadcast(Msg_Race_Start);
    } else if (_race == Race::FinishScheduled) {
        countToNextStart();
        broadcast(Msg_Race_Finished);
    }
}

void RunnerEffects::schedule(const char* sceneName, Race next)
{
    Globals::NextScene = getSceneIndexByName(sceneName);
    _scheduledScene = Globals::NextScene;
    _race = next;
    _courseSeen = false;
    _coursePlaced = false;
}

void RunnerEffects::noteSceneStarted(Message& message)
{
    const auto* generator = message.as<MsgWithInt>();
    // The generator takes the forced scene and starts laying it out in one step; a scene started
    // while the ask still stands is another one.
    if (generator && generator->value == ClassicWorldGenerator::SceneEmission
        && Globals::NextScene != _scheduledScene) {
        _coursePlaced = true;
    }
}

void RunnerEffects::askForCourse() const
{
    // The generator drops a forced scene that it cannot fit under a stretch of the world held for
    // something else; a course so dropped would leave the race and its rivals waiting for the rest
    // of the run, so it is asked for until it is laid out.
    if (!_coursePlaced && Globals::NextScene == Globals::NoNextScene) {
        Globals::NextScene = _scheduledScene;
    }
}

void RunnerEffects::moveWithOffset(float offset)
{
    if (_race == Race::CountingToStart) {
        _startDistance -= offset;
        if (_startDistance <= 0.0f) {
            _finishDistance = FinishClimb;
            schedule(StartScene, Race::StartScheduled);
        }
    } else if (_race == Race::Racing) {
        _finishDistance -= offset;
        if (_finishDistance <= 0.0f) {
            schedule(FinishScene, Race::FinishScheduled);
        }
    } else if (_race == Race::StartScheduled || _race == Race::FinishScheduled) {
        askForCourse();
        watchCourse();
    }
}

bool RunnerEffects::coursePassed()
{
    bool waiting = false;
    for (const RunnerStartLinePlatformComponent& checker :
        ComponentAllocator<RunnerStartLinePlatformComponent>::getInstances()) {
        waiting = waiting || !checker.isTriggered();
    }
    const bool passed = _courseSeen && !waiting;
    _courseSeen = _courseSeen || waiting;
    return passed;
}

void RunnerEffects::watchCourse()
{
    if (!coursePassed()) {
        return;
    }
    // The hero went past every checkered platform of the course without landing on one: a start so
    // missed calls the race off, a finish so missed ends it, and either way the next one is counted.
    const bool wasStart = _race == Race::StartScheduled;
    countToNextStart();
    broadcast(wasStart ? Msg_Race_Stop : Msg_Race_Finished);
}

} // namespace kz2
