#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"

namespace kz2 {

// The jersey number on the court suit: follows the hero's facing every frame and tumbles with its
// own falling frames when the hero falls out of the world.
class SportsNumberComponent : public ComponentType<SportsNumberComponent, "SportsNumberComponent"> {
public:
    void destruct() override;

    // Hangs the number into the hero's body at `offset`. A theme without a number frame passes null:
    // the suit then simply has no number.
    void configure(eng::Sprite* number, eng::Vec2 offset);
    void configureFallingAnimations();
    // The per-frame step.
    void alignNumberToPlayerJersey();
    // The hero's fall has begun, facing right or left.
    void playFallingAnimation(bool facingRight);

    eng::Sprite* getNumber() const { return _number.get(); }

private:
    eng::RefPtr<eng::Sprite> _number;
    eng::Vec2 _offset;
    eng::RefPtr<eng::SpriteFrame> _leftStartFrame;
    eng::RefPtr<eng::SpriteFrame> _rightStartFrame;
    eng::RefPtr<eng::Animate> _leftFalling;
    eng::RefPtr<eng::Animate> _rightFalling;
};

} // namespace kz2
