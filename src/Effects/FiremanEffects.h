#pragma once

#include "Base/Ref.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"
#include "Platform/AudioManager.h"

#include <cstdint>

namespace eng {
class Node;
}

namespace kz2 {

// The fireman's world: the hero sprays water from its nozzle, and the crackle of burning wood swells
// while any platform burns and dies away when the last fire is out. Its own key again takes the
// water away, and a third time brings it back. The crackle follows the fires whatever the theme.
class FiremanEffects : public EffectsType<FiremanEffects, "FiremanEffects"> {
public:
    static constexpr const char* ThemeKey = "fireman";
    static constexpr const char* BurningSound = "audio-ogg/wood-burning.ogg";
    static constexpr float BurningFadeSeconds = 2.0f;
    static constexpr float FullVolume = 1.0f;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    bool isShooterDetached() const { return _shooterDetached; }
    std::int32_t fireSourceCount() const { return _fireSourceCount; }
    AudioManager::SoundId burningSoundId() const { return _burningSoundId; }

private:
    void followSuit(const Message& message);
    void addFires(std::int32_t count);
    void fireExtinguished();
    void fireRemoved();
    void fadeBurning(float to, bool stopAtEnd) const;

    bool _shooterDetached = true;
    std::int32_t _fireSourceCount = 0;
    AudioManager::SoundId _burningSoundId = AudioManager::INVALID_SOUND_ID;
    eng::RefPtr<eng::Node> _backLayer;
};

static_assert(FiremanEffects::TypeId == 0x4e6bf422u);

} // namespace kz2
