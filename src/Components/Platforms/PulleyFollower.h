#pragma once

#include "Components/Platforms/RopePulley.h"

namespace kz2 {

// A basket with a miner on a rope over two wheels that, while nobody rides it, winds and pays out
// its rope so that the basket keeps to the upper part of the screen: it follows the climbing hero.
class RopePulleyFollowerComponent
    : public ComponentType<RopePulleyFollowerComponent, "RopePulleyFollowerComponent", RopePulleyComponent> {
public:
    static constexpr float FollowFloorShare = 0.7f; // of the visible height
    static constexpr float WorldTopMargin = 250.0f; // points above the world's top reference
    static constexpr float TopWheelRise = 135.7645f; // points from the pulley wheel up to the top wheel
    static constexpr float ExtraLength = 10000.0f; // points the rope may pay out beyond its length
    static constexpr float PulleyCircumference = 100.53097f; // points: a 32-point wheel
    static constexpr float TopCircumference = 263.89377f; // points: an 84-point wheel

    void awake() override;
    void destruct() override;
    void moveWithOffset(float offset) override;
    void updatePulleyDirection() override { }
    void setRopeLength(float length) override;

    void assignTopPulley(eng::Sprite* sprite, eng::Node* node, b2Body* body, eng::Vec2 anchor);

    VerletRope* getTopRope() const { return _topRope.get(); }
    eng::Node* getTopPulleyNode() const { return _topPulleyNode.get(); }
    float getFollowFloor() const { return _followFloor; }
    float getWorldTopLevel() const { return _worldTopLevel; }

private:
    void createTopRope();
    void follow();
    bool topRopeStillHeld();

    eng::RefPtr<eng::Sprite> _topPulleySprite;
    eng::RefPtr<eng::Node> _topPulleyNode;
    eng::Vec2 _topPulleyAnchor; // metres
    HeldBody _topPulleyBody;
    eng::RefPtr<VerletRope> _topRope;
    float _followFloor = 0;
    float _worldTopLevel = 0;
};

// The follower's next speed while it follows: towards the speed that would take the basket at height
// y to the level within 30 frames, gently, and harder just above the level; within -5 ... 10.
float followSpeed(float speed, float y, float level, float fpsFactor);

} // namespace kz2
