#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Platform/AudioManager.h"
#include "Scene/Node.h"

namespace kz2 {

// The push that the column of an air duct `columnHeight` points tall gives, at its mouth, to
// whatever enters it.
float airDuctLiftStrength(float columnHeight);

// The speed that the column adds to a body `dx` points beside and `dy` points above the duct: full
// at the duct's mouth and centre line, nothing at the column's reach, which shrinks to the sides.
float airDuctPush(float columnHeight, float liftStrength, float dx, float dy);

// A platform with a spinning fan from which a column of air rises: anything that enters the column
// while rising slowly or falling is pushed up, and the air sounds while something is in it.
class AirDuctPlatformBehaviorComponent : public ComponentType<AirDuctPlatformBehaviorComponent,
                                             "AirDuctPlatformBehaviorComponent", BehaviorComponent> {
public:
    static constexpr const char* AirSound = "audio-ogg/platform/pl_air_duct_loop_v2.ogg";
    static constexpr int StopSoundTag = 234234;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void colorifyComponentForTheme();
    bool isSounding() const { return _loopSoundId != AudioManager::INVALID_SOUND_ID; }

    float _columnHeight = 360; // points above the duct; designed scenes may set it

private:
    void lift(EntityId other);
    void keepSounding();
    void stopSound();

    eng::RefPtr<eng::Node> _spriteNode;
    float _liftStrength = 1.0f; // points a frame added at the duct's mouth, each contact
    EntityId _platformEntity;
    AudioManager::SoundId _loopSoundId = AudioManager::INVALID_SOUND_ID;
};

} // namespace kz2
