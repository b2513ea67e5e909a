#include "Effects/FiremanEffects.h"

#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/FiremanShoot.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/MessageIds.h"
#include "EngineExt/AudioFade.h"
#include "Scene/Node.h"

#include <algorithm>

namespace kz2 {

void FiremanEffects::awake()
{
    _backLayer = fetchLayer(SceneLayerIndex::Background, LayerQuery::AskScene);
}

void FiremanEffects::destruct()
{
    _backLayer = nullptr;
}

void FiremanEffects::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Transition_Suit:
        followSuit(message);
        break;
    case Msg_Add_Fire_Sound:
    case Msg_Fire_Sound_Source:
        if (const auto* fires = message.as<MsgWithInt>()) {
            addFires(fires->value);
        }
        break;
    case Msg_Fire_Extinguished:
        fireExtinguished();
        break;
    case Msg_Fire_Removed:
        fireRemoved();
        break;
    default:
        break;
    }
}

// Its own key puts the water on; any suit change after that, its own key again included, takes it off.
void FiremanEffects::followSuit(const Message& message)
{
    const SuitCall call = readSuitCall(message, ThemeKey);
    const EntityId hero = Globals::getPlayerEntityId();
    if (call == SuitCall::OwnKey && _shooterDetached) {
        swapInShooter<FiremanShootComponent>(hero);
        _shooterDetached = false;
    } else if (call != SuitCall::NotASuitChange && !_shooterDetached) {
        _shooterDetached = true;
        handBackShooter<FiremanShootComponent>(hero);
    }
}

void FiremanEffects::addFires(std::int32_t count)
{
    _fireSourceCount += count;
    if (_burningSoundId != AudioManager::INVALID_SOUND_ID || _fireSourceCount < 1) {
        return;
    }
    _burningSoundId = playSoundFile(BurningSound, true);
    if (AudioManager* audio = AudioManager::getInstance();
        audio && _burningSoundId != AudioManager::INVALID_SOUND_ID) {
        audio->setEffectVolume(_burningSoundId, 0.0f);
    }
    fadeBurning(FullVolume, false);
}

void FiremanEffects::fireExtinguished()
{
    const std::int32_t before = _fireSourceCount;
    _fireSourceCount = std::max(before - 1, 0);
    if (before <= 1) {
        stopSound(_burningSoundId);
        _fireSourceCount = 0;
    }
}

// A platform that came in burning never counted itself, so its removal may find no fire counted: the
// count stays at 0 rather than owing a fire that the next one would pay off in silence.
void FiremanEffects::fireRemoved()
{
    const std::int32_t before = _fireSourceCount;
    _fireSourceCount = std::max(before - 1, 0);
    if (before <= 1 && _burningSoundId != AudioManager::INVALID_SOUND_ID) {
        fadeBurning(0.0f, true);
        _burningSoundId = AudioManager::INVALID_SOUND_ID;
        _fireSourceCount = 0;
    }
}

// The fades run on the back layer; outside a game scene there is none, and the volume is set at once.
void FiremanEffects::fadeBurning(float to, bool stopAtEnd) const
{
    if (_burningSoundId == AudioManager::INVALID_SOUND_ID) {
        return;
    }
    if (_backLayer) {
        _backLayer->runAction(AudioFade::create(BurningFadeSeconds, to, _burningSoundId, stopAtEnd));
        return;
    }
    AudioManager::SoundId id = _burningSoundId;
    if (stopAtEnd) {
        stopSound(id);
    } else if (AudioManager* audio = AudioManager::getInstance()) {
        audio->setEffectVolume(id, to);
    }
}

} // namespace kz2
