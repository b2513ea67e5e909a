#pragma once

#include "Render/Sprite.h"

#include <string>

namespace eng {
class SpriteFrame;
} // namespace eng

namespace kz2 {

// One frame of the card hero's bounce: where it is and how fast it rises after the frame.
struct CardJumpStep {
    float y = 0; // points, in the parent's space
    float speed = 0; // the vertical speed per 1/60 s frame, half the points it rises in one
    bool showJumpFrame = false; // the fast part of the rise
    bool bounced = false; // it came down on the platform and set off again
};

// Steps the bounce by a frame that lasted `fpsFactor` 1/60 s frames.
CardJumpStep stepCardJump(float y, float speed, float platformY, float bounceSpeed, float fpsFactor);

// The hero in a suit, shown outside the game world (a prize machine, a card), bouncing by itself on
// a platform height while its jump animation runs.
class ZibbetSpriteNode : public eng::Sprite {
public:
    static constexpr float DefaultJumpOffset = 6.0f; // per 1/60 s frame

    // The suit frames "characterselect/suits/NAME.png" at rest and rising; null (with a report) when
    // either is not loaded. A new sprite bounces until its animation is turned off.
    static ZibbetSpriteNode* create(const std::string& restSuit, const std::string& jumpSuit);
    bool initWithSuits(const std::string& restSuit, const std::string& jumpSuit);

    void enableJumpAnimation(bool enabled);
    // Only the height is used: where it lands, in the parent's space.
    void setPlatformPosition(eng::Vec2 position) { _platformPosition = position; }
    void setJumpOffset(float speed) { _jumpOffset = speed; }
    float getJumpOffset() const { return _jumpOffset; }
    void setJumpOffsetOnBounce(float speed) { _jumpOffsetOnBounce = speed; }
    void setAudioEnabled(bool enabled) { _audioEnabled = enabled; }

    void update(float dt) override;

    ZibbetSpriteNode();

protected:
    ~ZibbetSpriteNode() override;

private:
    bool _audioEnabled = true;
    eng::RefPtr<eng::SpriteFrame> _restFrame;
    eng::RefPtr<eng::SpriteFrame> _jumpFrame;
    float _jumpOffset = DefaultJumpOffset;
    float _jumpOffsetOnBounce = DefaultJumpOffset;
    eng::Vec2 _platformPosition;
};

} // namespace kz2
