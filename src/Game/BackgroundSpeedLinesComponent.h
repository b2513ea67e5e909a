#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"

namespace eng {
class Node;
}

namespace kz2 {

// The lines that rush past while the hero falls into the menu. The game scene moves them with the
// fall's world offset, breaks off the bottom ones when a run ends and lets them drift away after.
class BackgroundSpeedLinesComponent
    : public ComponentType<BackgroundSpeedLinesComponent, "BackgroundSpeedLinesComponent"> {
public:
    static constexpr float LineSpeedShare = 0.42f; // of the world's offset, against the scroll
    static constexpr float StartY = -2200.0f; // points, below the screen until the fall moves them

    void awake() override;
    void destruct() override;

    // During the fall, every frame, with the offset the scrolled things moved by.
    void moveWithOffset(float offset);
    // Once, when the fall ended during a run.
    void breakBottomLines();
    // Every frame after the fall in the game-over world.
    void moveWithLastOffset();

    eng::Vec2 lastOffset() const { return _lastOffset; }
    float stopHeight() const { return _stopHeight; }
    bool isStopped() const { return _stopped; }

private:
    eng::RefPtr<eng::Node> _root;
    eng::Vec2 _lastOffset;
    float _stopHeight = 0.0f; // screen y, points
    bool _stopped = false;
};

} // namespace kz2
