/*
 * Holds the active scene and the player's entity id, and turns each frame's duration into speed
 * factors, plain and averaged over a ring of recent frames.
 */
#include "Core/Globals.h"

#include <numeric>

namespace kz2 {
namespace {

Scene* activeScene = nullptr;
EntityId playerEntity = EntityId::invalid();

struct FrameHistory {
    std::array<float, CoreTime::AveragedFrames> deltas {};
    int count = 0;
    int next = 0;
};

FrameHistory frameHistory;

} // namespace

Scene* Globals::getActiveScene()
{
    return activeScene;
}

void Globals::setActiveScene(Scene* scene)
{
    activeScene = scene;
}

EntityId Globals::getPlayerEntityId()
{
    return playerEntity;
}

void Globals::setPlayerEntityId(EntityId id)
{
    playerEntity = id;
}

void CoreTime::update(float secondsSinceLastFrame)
{
    deltaTime = secondsSinceLastFrame;
    fpsFactor = deltaTime * FramesPerSecond;
    // A zero-length frame keeps the last frameFactor instead of dividing by zero. A frame of 1/30
    // s gives fpsFactor 2 and frameFactor 0.5.
    if (deltaTime > 0.0f) {
        frameFactor = 1.0f / fpsFactor;
    }
    frameHistory.deltas[static_cast<std::size_t>(frameHistory.next)] = deltaTime;
    frameHistory.next = (frameHistory.next + 1) % AveragedFrames;
    frameHistory.count = std::min(frameHistory.count + 1, AveragedFrames);

    // Until the ring is full only its first count entries hold frames; after that the order of the
    // entries does not matter to the sum.
    const float sum = std::accumulate(
        frameHistory.deltas.begin(), frameHistory.deltas.begin() + frameHistory.count, 0.0f);
    averageDeltaTime = sum / static_cast<float>(frameHistory.count);
    averageFpsFactor = averageDeltaTime * FramesPerSecond;
    if (averageDeltaTime > 0.0f) {
        averageFrameFactor = 1.0f / averageFpsFactor;
    }
}

void CoreTime::reset()
{
    frameHistory = {};
    deltaTime = fpsFactor = frameFactor = 0.0f;
    averageDeltaTime = averageFpsFactor = 0.0f;
    averageFrameFactor = 1.0f;
}

} // namespace kz2
