#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

// Where a walker stands after one frame and the speed it goes on with, both in half-scale points.
struct WalkStep {
    float x;
    float speed;
};

// A walker that passed a limit is mirrored back inside in the same frame and turns. With
// `onlyAhead` a limit turns the walker only while it walks towards it.
WalkStep reflectWalk(float x, float speed, float left, float right, bool onlyAhead);

// The synced walker's wobble, in degrees a reference frame: `wobblesPerClip` wobbles over a clip
// of `clipFrames` timeline frames, shared out over `clipCount` clips. A clip without length gives
// `fallback`.
float syncedWobbleSpeed(
    float timeSpeed, float speedFactor, int clipCount, int wobblesPerClip, int clipFrames, float fallback);

// Walks a monster to and fro between two bounds and turns its art the way it walks. It freezes
// while its entity is hidden and slows to a halt once the monster has died. Only its subclasses
// are made; the world generator finds any of them through this class.
class LeftRightWalkMotionBehaviorComponent : public ComponentType<LeftRightWalkMotionBehaviorComponent,
                                                 "LeftRightWalkMotionBehaviorComponent", BehaviorComponent> {
public:
    LeftRightWalkMotionBehaviorComponent();

    void setRightSideOffset(float offset);
    void setIsSourceArtFacingLeft(bool facingLeft) { artFacing = facingLeft ? -1.0f : 1.0f; }
    void alignFacingDirectionToStartPosition();

    void handleMessage(Message& message) override;

    float leftBound = 0.0f; // half-scale points
    float rightBound; // half-scale points; the screen's right edge unless a scene moves it
    bool staticMoveEnabled = false; // also walks behind the menus
    float speed = 2.0f; // half-scale points per reference frame; positive walks right

protected:
    // Decays the walk once the monster died, advances it and reflects it at the limits `margin`
    // inside the bounds; answers the node's new position in half-scale points.
    eng::Vec2 walk(float margin, bool onlyAhead);
    void faceWalkingDirection();
    void retainNode();
    // Editor-scene instances are pooled: the next monster finds its node facing as drawn.
    void releaseNode();

    bool isSlowingDown = false;
    float artFacing = 1.0f; // -1 when the art faces left
    eng::RefPtr<eng::Node> node; // the entity's root node, taken at awake
};

// Walks and bobs on a sine of its own: each monster starts at a random phase.
class LeftRightWalkAndWobbleMotionBehaviorComponent
    : public ComponentType<LeftRightWalkAndWobbleMotionBehaviorComponent,
          "LeftRightWalkAndWobbleMotionBehaviorComponent", LeftRightWalkMotionBehaviorComponent> {
public:
    void setDistToSprite(float distance) { distToSprite = distance; }

    void awake() override;
    void destruct() override;
    void performBehavior();

    float wobbleSpeed = 8.5f; // degrees per reference frame

private:
    float wobbleAngle = 0.0f; // degrees
    float previousWobble = 0.0f; // half-scale points
    float distToSprite = 16.0f; // half-scale points between the position and each bound
};

// Walks and bobs in step with an editor-scene animation: one wobble cycle lasts as long as a
// clip, and every cycle plays a clip chosen anew. It also walks in the menus when allowed.
class LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent
    : public ComponentType<LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent,
          "LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent",
          LeftRightWalkMotionBehaviorComponent> {
public:
    void setDistToSprite(float distance) { distToSprite = distance; }
    void setAnimationFileNameAndIds(std::string file, std::vector<std::string> ids);
    // One of the clip names, or an empty name when there is none.
    std::string getAnimationId() const;

    void awake() override;
    void destruct() override;
    void performBehavior();
    void staticMove();

    float getWobbleSpeed() const { return wobbleSpeed; }
    eng::Timeline* getTimeline() const { return timeline.get(); }

    // Written by the recipes and by the scenes' extra values.
    float startAngle = 0.0f; // degrees at which each wobble cycle begins
    float timeSpeedFactor = 1.0f;
    std::int32_t wobbleCountPerClip = 1;
    float wobbleSpeedFactor = 1.0f;
    float wobbleAmplitude = 10.0f; // half-scale points

private:
    void wobble(float& halfY);
    void playNextClip();

    float wobbleAngle = 0.0f; // degrees
    float previousWobble = 0.0f; // half-scale points
    float wobbleSpeed = 6.0f; // degrees per reference frame, recomputed at awake
    float distToSprite = 16.0f; // half-scale points
    std::string animationFileName;
    std::vector<std::string> animationIds;
    eng::RefPtr<eng::Timeline> timeline;
};

} // namespace kz2
