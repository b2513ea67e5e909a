#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Platform/AudioManager.h"

#include <string>

namespace eng {
class Node;
} // namespace eng

namespace kz2 {

// Music notes rising from the hero's side view for as long as a world of music lasts. Its world
// attaches and wakes it, and on leaving lets the notes fade before it takes the component away.
class MusicNotesComponent : public ComponentType<MusicNotesComponent, "MusicNotesComponent"> {
public:
    static constexpr float DetachSeconds = 2.0f;

    void awake() override;
    void destruct() override;

    // From the side view's origin, in points; set before awake.
    void setOffsetPosition(eng::Vec2 offset) { _offset = offset; }
    // A sound that would fade in and out with the notes; nothing in play sets one.
    void setAudioEffectName(std::string name) { _audioEffectName = std::move(name); }
    void startDetachingFromEntity() { detachFromEntity(DetachSeconds); }
    // The notes and their sound fade out over `seconds`; the layer then leaves the hero.
    void detachFromEntity(float seconds);

    eng::Node* getParticleLayer() const { return _particleLayer.get(); }
    AudioManager::SoundId getSoundId() const { return _soundId; }

private:
    eng::RefPtr<eng::Node> _particleLayer;
    eng::Vec2 _offset;
    std::string _audioEffectName;
    AudioManager::SoundId _soundId = AudioManager::INVALID_SOUND_ID;
};

} // namespace kz2
