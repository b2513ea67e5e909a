#pragma once

#include "Components/Platforms/ObjectSound.h"
#include "Core/Component.h"
#include "Core/Message.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Platform/AudioManager.h"

namespace kz2 {

// A looping sound that an entity keeps while it lives: silent while the entity is off screen, and
// switched off and on with the game's sound.
struct HeldLoopSound {
    AudioManager::SoundId id = AudioManager::INVALID_SOUND_ID;

    bool isHeld() const { return id != AudioManager::INVALID_SOUND_ID; }

    // Starts the loop unless one is held; muted at once for a component that is off screen.
    void start(const char* path, const Component& holder)
    {
        if (isHeld()) {
            return;
        }
        id = playSoundFile(path, true);
        if (!holder.isActive()) {
            setVolume(0.0f);
        }
    }
    void setVolume(float volume) const
    {
        if (AudioManager* audio = AudioManager::getInstance(); audio && isHeld()) {
            audio->setEffectVolume(id, volume);
        }
    }
    void stop() { stopSound(id); }

    // The hidden and shown messages for the holder: the loop follows them, and so does the holder's
    // active flag. Answers whether the message was one of them.
    bool followVisibility(const Message& message, Component& holder) const
    {
        if (message.id != Msg_Entity_Hidden && message.id != Msg_Entity_Shown) {
            return false;
        }
        const bool shown = message.id == Msg_Entity_Shown;
        setVolume(shown ? 1.0f : 0.0f);
        holder.setActive(shown);
        return true;
    }
};

// The messages that a holder of one loop answers: hidden and shown, and the game's sound switched
// off and on, which go to the holder's own start and stop. Answers whether the message was one.
template<typename Holder>
bool followLoopMessages(const Message& message, Holder& holder, const HeldLoopSound& loop)
{
    if (loop.followVisibility(message, holder)) {
        return true;
    }
    if (message.id == Msg_Sound_Off) {
        holder.stopAudioEffect();
        return true;
    }
    if (message.id == Msg_Sound_On) {
        holder.startAudioEffect();
        return true;
    }
    return false;
}

} // namespace kz2
