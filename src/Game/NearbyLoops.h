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
    struct Loop {
        AudioManager::SoundId soundId = AudioManager::INVALID_SOUND_ID;
        int count = 0;
    };

    static void count(Loop& loop, const char* file, int delta, eng::Node* sceneNode);
    static void fadeOut(Loop& loop, eng::Node* sceneNode);

    Loop _monsters;
    Loop _ufo;
};

} // namespace kz2
