/*
 * Keeps a source count and a sound id for each of two loops, starting a loop when its count
 * reaches one and fading it when the count drops below. Changes pass through count, which calls
 * fadeOut; fadeOutAll calls it directly. An invalid id means that no loop is held.
 */
#include "Game/NearbyLoops.h"

#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/AudioFade.h"
#include "Scene/Node.h"

namespace kz2 {
namespace {

constexpr const char* MonstersLoopFile = "audio-ogg/monsters-nearby.ogg";
constexpr const char* UfoLoopFile = "audio-ogg/ufo.ogg";
constexpr float LoopFadeSeconds = 0.5f;

} // namespace

void NearbyLoops::sourceChanged(std::int32_t entityClass, int delta, eng::Node* sceneNode)
{
    if (entityClass == EntityClass::Monster) {
        count(_monstersLoopSound, _monstersNearbyCount, MonstersLoopFile, delta, sceneNode);
    } else if (entityClass == EntityClass::Ufo) {
        count(_ufoLoopSound, _ufoNearbyCount, UfoLoopFile, delta, sceneNode);
    }
}

void NearbyLoops::fadeOutAll(eng::Node* sceneNode)
{
    fadeOut(_monstersLoopSound, _monstersNearbyCount, sceneNode);
    fadeOut(_ufoLoopSound, _ufoNearbyCount, sceneNode);
}

void NearbyLoops::count(
    AudioManager::SoundId& sound, int& nearbyCount, const char* file, int delta, eng::Node* sceneNode)
{
    nearbyCount += delta;
    if (nearbyCount >= 1) {
        // A second source, count 1 to 2, finds the id set and starts nothing. Without an audio
        // manager the id stays invalid, so a later change tries again.
        if (sound == AudioManager::INVALID_SOUND_ID) {
            if (AudioManager* audio = AudioManager::getInstance()) {
                sound = audio->playEffect(file, true);
            }
        }
        return;
    }
    if (sound != AudioManager::INVALID_SOUND_ID) {
        fadeOut(sound, nearbyCount, sceneNode);
    }
}

void NearbyLoops::fadeOut(AudioManager::SoundId& sound, int& nearbyCount, eng::Node* sceneNode)
{
    nearbyCount = 0;
    if (sound == AudioManager::INVALID_SOUND_ID) {
        return;
    }
    sceneNode->runAction(AudioFade::create(LoopFadeSeconds, 0.0f, sound, true));
    // Clearing the id lets a source that comes during the half-second fade start a fresh loop.
    sound = AudioManager::INVALID_SOUND_ID;
}

} // namespace kz2
