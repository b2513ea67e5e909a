#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Timeline/Timeline.h"

#include <cstdint>
#include <vector>

namespace eng {
class Node;
} // namespace eng

namespace kz2 {

enum class MinerBatState : std::int32_t {
    Hovering = 0, // at its placed position, watching the hero
    FlyingIn = 1,
    PreparingDive = 2, // on the swoop before the dive
    Diving = 3, // steering at the hero
    Stopped = 5, // its health ran out: no more motion
    WaitingOffScreen = 6,
};

// The value clamped into the range [rangeA, rangeB] but kept out of (excludedA, excludedB): a value
// above the excluded range's middle goes to its upper side, any other to its lower side. Either
// range may be given in either order.
float getFloatExcludingRange(float value, float rangeA, float rangeB, float excludedA, float excludedB);

// The mine's bat waits off screen to the side of and below its place, flies in along a curve once it
// scrolls into view, hovers there flapping, and when the hero comes near swoops sideways towards the
// hero, turns over and dives at the hero with lagging steering until it leaves the screen.
class MinerBatComponent : public ComponentType<MinerBatComponent, "MinerBatComponent", BehaviorComponent> {
public:
    static constexpr const char* SceneName = "minermonster-bat";
    static constexpr const char* BatName = "bat";
    static constexpr const char* BodyName = "body";
    static constexpr const char* EyesName = "eyes";
    static constexpr const char* RightWingName = "right-wing";
    static constexpr const char* LeftWingName = "left-wing";
    static constexpr const char* IdleClip = "idle";
    static constexpr const char* FlipFrames = "monsters/bat/dive/flip_{:02d}.png";
    static constexpr eng::Vec2 WaitOffset {420.0f, -450.0f}; // points from its place, towards its side
    static constexpr float DiveDistance = 600.0f; // points above the hero at which it dives

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();
    void moveWithOffset(float offset);

    void moveIntoScene();
    void prepareForDiving();
    void startDiving();
    void recalculateDirectionAngle(float progress, bool flipping);
    eng::Vec2 distanceToPlayer(eng::Vec2 point) const;

    MinerBatState state = MinerBatState::WaitingOffScreen;
    eng::Vec2 homePosition;
    eng::Vec2 velocity;
    eng::Vec2 lastPosition;
    float rotation = 0.0f; // degrees
    const std::vector<eng::Vec2>& getPath() const { return path; }

private:
    eng::Node* ownNode() const;
    void runPath(
        float seconds, bool easeIn, void (MinerBatComponent::*step)(float), void (*end)(MinerBatComponent&));
    void flyInStep(float t);
    void swoopStep(float t);
    void pathStep(float t, bool flipping);
    void dive();
    void turnOver();

    eng::RefPtr<eng::Node> batNode;
    eng::RefPtr<eng::Node> rootNode;
    eng::RefPtr<eng::SpriteFrame> bodyFrame;
    eng::RefPtr<eng::Sprite> bodyNode;
    std::vector<eng::Vec2> path; // first control point, start, end, second control point
    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::Animate> flipAnimation;
};

} // namespace kz2
