#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <cstdint>

namespace kz2 {

struct MsgOnCollision;

enum class PillowMonsterState : std::int32_t {
    MouthClosed = 0, // dozing, watching how far below the hero is
    MouthOpen = 1,
    Sucking = 2,
    MouthWide = 3,
    Swallowing = 4,
    Finished = 5,
};

// The night world's pillow monster floats on its figure and opens its mouth when the hero comes
// near below it. A touch of its mouth sucks the hero in, frame by frame, while the hero's figure
// shrinks and turns; then it swallows, and the run is lost. It catches once in its life.
class PillowMonsterBehaviorComponent : public ComponentType<PillowMonsterBehaviorComponent,
                                           "PillowMonsterBehaviorComponent", BehaviorComponent> {
public:
    using State = PillowMonsterState;

    static constexpr float OpenDistance = 400.0f; // points above the hero at which the mouth opens
    static constexpr float MouthDepth = 15.0f; // points below the monster's node
    static constexpr std::int32_t PullFrames = 20; // frames from the catch to the mouth
    static constexpr std::int32_t HeldFrames = 20; // frames held at the mouth before the swallow
    static constexpr float ShrinkSeconds = 0.7f;
    static constexpr float LostDelaySeconds = 0.8167f; // after the mouth has closed
    static constexpr std::uint8_t StaticMark = 1; // a user flag that starts it awake, mouth ajar

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();
    void playFinishAnimation();

    State getState() const { return state; }
    bool isHoldingHero() const { return hasCaptured; }

private:
    bool canCapture(const MsgOnCollision& collision) const;
    void capture(EntityId hero);
    void pull();
    void swallow();
    void openMouth();
    void mouthOpened();
    void sendLost();
    // Gives a hero that was caught but not yet taken back its figure and its control.
    void releaseHero();

    State state = State::MouthClosed;
    bool hasCaptured = false;
    bool lostSent = false;
    EntityId capturedEntity;
    eng::RefPtr<eng::Node> rootNode;
    eng::RefPtr<eng::Node> capturedNode;
    std::int32_t pullStepsLeft = 0;
    eng::Vec2 pullStep; // points a frame
    eng::Vec2 capturedScale {1.0f, 1.0f};
    float capturedRotation = 0.0f; // degrees
    eng::RefPtr<eng::Timeline> timeline;
};

static_assert(PillowMonsterBehaviorComponent::TypeId == constexpr_sdbm("PillowMonsterBehaviorComponent"));

} // namespace kz2
