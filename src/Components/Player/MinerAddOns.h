#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Render/Sprite.h"

#include <vector>

namespace kz2 {

// The miner's helmet, on the helmet entity that rides on the hero: coal rocks that hit it slow the
// hero a little and dust it black, the dust fading over 40 seconds; when the run ends it falls with
// the hero's own falling frames.
class MinerHelmetComponent
    : public ComponentType<MinerHelmetComponent, "MinerHelmetComponent", BehaviorComponent> {
public:
    static constexpr float CoalBrake = 0.1f; // points a frame of the hero's climb, each frame of contact
    static constexpr float DustSeconds = 40.0f;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    void makeCoalDustAnimation(float duration);
    void finishCoalDustAnimation();
    bool isCoalDustRunning() const { return _coalDustRunning; }
    const std::vector<eng::RefPtr<eng::Sprite>>& dustSprites() const { return _dustSprites; }

private:
    void addDustSprites(eng::Node* heroRoot);
    void endPuff();

    bool _coalDustRunning = false;
    float _coalDustDuration = DustSeconds;
    eng::RefPtr<eng::Sprite> _coalPuffSprite;
    eng::RefPtr<eng::Sprite> _referenceSprite; // the dust on the side view, whose fade times the rest
    std::vector<eng::RefPtr<eng::Sprite>> _dustSprites;
    eng::RefPtr<eng::Animate> _coalPuffAction;
    eng::RefPtr<eng::Animate> _fallingWithCoalAction;
};

// The miner's head-lamp: a glow on the hero's head that follows the way the hero faces and
// flickers now and then; it goes out as the run ends.
class MinerFlashlightComponent : public ComponentType<MinerFlashlightComponent, "MinerFlashlightComponent"> {
public:
    static constexpr const char* FlashlightName = "leftFlashlight";
    static constexpr const char* CenterLightName = "centerLight";

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    // Where the glow sits in the space of "body-attachments" facing left, right and to the front.
    void setPositions(eng::Vec2 left, eng::Vec2 right, eng::Vec2 front);
    // The per-frame step.
    void applyLightForFacingState();

private:
    void blinkHeadlight();
    void switchOffHeadlight();
    void placeLight(eng::Vec2 position, eng::Vec2 centerAnchor);

    eng::RefPtr<eng::Node> _flashlight; // the glow, whose opacity passes to its centre light
    eng::RefPtr<eng::Node> _centerLight;
    eng::RefPtr<eng::Node> _leftRoot;
    eng::Vec2 _leftPosition;
    eng::Vec2 _rightPosition;
    eng::Vec2 _frontPosition;
};

} // namespace kz2
