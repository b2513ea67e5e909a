#include "Game/NearbyLoops.h"

#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/AudioFade.h"
#include "Scene/Node.h"

namespace kz2 {
namespace {

constexpr const char* MonstersLoopSound = "audio-ogg/monsters-nearby.ogg";
constexpr const char* UfoLoopSound = "audio-ogg/ufo.ogg";
constexpr float LoopFadeSeconds = 0.5f;

} // namespace

void NearbyLoops::sourceChanged(std::int32_t entityClass, int delta, eng::Node* sceneNode)
{
    if (entityClass == EntityClass::Monster) {
        count(_monsters, MonstersLoopSound, delta, sceneNode);
    } else if (entityClass == EntityClass::Ufo) {
        count(_ufo, UfoLoopSound, delta, sceneNode);
    }
}

void NearbyLoops::fadeOutAll(eng::Node* sceneNode)
{
    fadeOut(_monsters, sceneNode);
    fadeOut(_ufo, sceneNode);
}

void NearbyLoops::count(Loop& loop, const char* file, int delta, eng::Node* sceneNode)
{
    loop.count += delta;
    if (loop.count >= 1) {
        if (loop.soundId == AudioManager::INVALID_SOUND_ID) {
            if (AudioManager* audio = AudioManager::getInstance()) {
                loop.soundId = audio->playEffect(file, true);
            }
        }
        return;
    }
    if (loop.soundId != AudioManager::INVALID_SOUND_ID) {
        fadeOut(loop, sceneNode);
    }
}

void NearbyLoops::fadeOut(Loop& loop, eng::Node* sceneNode)
{
    loop.count = 0;
    if (loop.soundId == AudioManager::INVALID_SOUND_ID) {
        return;
    }
    sceneNode->runAction(AudioFade::create(LoopFadeSeconds, 0.0f, loop.soundId, true));
    loop.soundId = AudioManager::INVALID_SOUND_ID;
}

} // namespace kz2
