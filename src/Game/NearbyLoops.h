#pragma once

#include "Platform/AudioManager.h"

#include <cstdint>

namespace eng {
class Node;
} // namespace eng

namespace kz2 {

// The looping sounds of monsters and UFOs near the hero: each loop plays while at least one of its
// sources is counted and fades out when the last one leaves.
class NearbyLoops {
public:
    // A source of the entity class came (+1) or went (-1). Fades run on the scene node, so that they
    // pause with the scene.
    void sourceChanged(std::int32_t entityClass, int delta, eng::Node* sceneNode);
    void fadeOutAll(eng::Node* sceneNode);

private:
    static void count(
        AudioManager::SoundId& sound, int& nearbyCount, const char* file, int delta, eng::Node* sceneNode);
    static void fadeOut(AudioManager::SoundId& sound, int& nearbyCount, eng::Node* sceneNode);

    AudioManager::SoundId _monstersLoopSound = AudioManager::INVALID_SOUND_ID;
    int _monstersNearbyCount = 0;
    AudioManager::SoundId _ufoLoopSound = AudioManager::INVALID_SOUND_ID;
    int _ufoNearbyCount = 0;
};

} // namespace kz2
