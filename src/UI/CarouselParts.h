#pragma once

#include "Core/Broadcast.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "Platform/AudioManager.h"
#include "Scene/Director.h"

#include <cstdint>

// Small helpers that the character screen's files share.
namespace kz2::carousel {

// The scheduler key of the wait for a chosen world's resources.
inline constexpr const char* ResourcesTimerKey = "CheckResourcesLoadedTimer";

// Plays a menu sound once, at its own pitch and level.
inline void playSound(const char* path)
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(path, false, 1.0f, 0.0f, 1.0f);
    }
}

// The same, turned down to `volume`.
inline void playSoundAtVolume(const char* path, float volume)
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->setEffectVolume(audio->playEffect(path, false, 1.0f, 0.0f, 1.0f), volume);
    }
}

inline eng::Size visibleSize()
{
    return eng::Director::getInstance()->getVisibleSize();
}

inline eng::Scheduler* scheduler()
{
    return eng::Director::getInstance()->getScheduler();
}

// The first node of that name and kind below `root`; null for none or a null root.
template<typename T> T* findNamed(const char* name, eng::Node* root)
{
    return root ? dynamic_cast<T*>(findFirstNodeWithName(name, root)) : nullptr;
}

} // namespace kz2::carousel
