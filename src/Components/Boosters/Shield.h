#pragma once

#include "Base/Ref.h"
#include "Components/Boosters/BoosterRoad.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Platform/AudioManager.h"
#include "Render/SpriteFrame.h"
#include "Scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

// Where the shield sits for each character, alone and beside the other boosters, in points from the
// middle of the hero's back layer.
struct ShieldOffsets {
    eng::Vec2 alone;
    eng::Vec2 withPropellerHat;
    eng::Vec2 withJetpack;
};
ShieldOffsets shieldOffsetsForCharacter(const std::string& character);
// The offset for a spell creature's suit; `alone` of the default character for any other.
eng::Vec2 shieldOffsetForCreature(std::uint64_t creatureSuitHash, const ShieldOffsets& character);
// The tint row of a character and the colour of one of the three shimmer frames in it.
std::int32_t shieldTintForCharacter(const std::string& character);
eng::Color3B shieldColor(std::int32_t tint, std::int32_t frame);

// The worn shield: a shimmering bubble that keeps the hero from harm for 600 reference frames,
// flickers for the last 120 and then drops off. It makes room for a jetpack or propeller hat.
class ShieldComponent : public ComponentType<ShieldComponent, "ShieldComponent", BehaviorComponent> {
public:
    enum class State : std::int32_t {
        Idle = 0, // before awake, and frozen once the hero is lost
        Worn = 1,
        Dropped = 2,
    };

    void setCollectAudioName(std::string name) { collectSoundName = std::move(name); }
    const std::string& getCollectAudioName() const { return collectSoundName; }
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();

    void tintShield();
    void offsetShield();
    void offsetShieldAndPropellerHat();
    void offsetShieldAndJetPack();
    void offsetShieldWithSuit(std::uint64_t creatureSuitHash);
    void updateSheildPosition(float share);
    void dropShield();
    void executeShieldMotionAfterDetachment();

    State getState() const { return state; }
    eng::Vec2 getOffset() const { return offset; }
    float getTimeLeft() const { return timeLeft; }

private:
    void shimmer(float f);
    void flicker();
    void showFrame();

    State state = State::Idle;
    float timeLeft = 600.0f; // reference frames
    std::int32_t frameIndex = 1; // 1 to 3; 0 or less hides the shield
    std::int32_t frameStep = 1;
    float frameTimer = 2.0f; // reference frames
    std::int32_t tint = 0;
    DetachedFlight flight {2.0f, 0.09f}; // half-scale points per reference frame (squared)
    EntityId hero;
    ComponentId nodeComponent;
    eng::Vec2 offset; // points
    eng::RefPtr<eng::Node> spriteNode;
    std::vector<eng::RefPtr<eng::SpriteFrame>> frames;
    AudioManager::SoundId loopSound = AudioManager::INVALID_SOUND_ID;
    AudioManager::SoundId offSound = AudioManager::INVALID_SOUND_ID;
    std::string collectSoundName;
    float damper = 0.25f; // share of the way to its place the shield moves each frame
};

} // namespace kz2
