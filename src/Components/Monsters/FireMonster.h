#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"

namespace kz2 {

// Whether a platform at `platform` of `width` lies under a monster at `monster`: the platform's
// top edge meets the line that drops `depth` points from the monster. End points count; a platform
// of no width is never under anything.
bool platformLiesBelow(eng::Vec2 monster, eng::Vec2 platform, float width, float depth);

// The fire monster's one act: the first time it is on screen it looks for the nearest burnable
// platform right below it, swoops down, sets it alight and rises back. It never looks again.
class FireMonsterBehaviorComponent
    : public ComponentType<FireMonsterBehaviorComponent, "FireMonsterBehaviorComponent"> {
public:
    static constexpr float ScanDepth = 10000.0f; // points below the monster
    static constexpr float StopShort = 50.0f; // points of the way to the platform left undived
    static constexpr float DiveSeconds = 0.8f;
    static constexpr float RiseSeconds = 1.5f;
    static constexpr float EaseRate = 3.0f;
    static constexpr int CandidatesInPlace = 32; // burnable platforms kept without allocating

    void awake() override { _scanPending = true; }
    // The per-frame step.
    void inspectPlayerProximity();
    bool canIntersectWithPlatform(EntityId platform) const;

    bool isScanPending() const { return _scanPending; }

private:
    EntityId nearestBurnableBelow(eng::Vec2 from) const;
    void swoopTo(EntityId platform, eng::Vec2 from, eng::Vec2 to) const;

    bool _scanPending = false;
};

} // namespace kz2
