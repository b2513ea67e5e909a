#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Core/Component.h"
#include "Timeline/Timeline.h"

namespace kz2 {

// A palm on a platform that rustles when the hero brushes it; the first rustles may shake its
// coconuts down, and a palm without coconuts stands still from then on.
class CoconutPalmTreeAnimationComponent
    : public ComponentType<CoconutPalmTreeAnimationComponent, "CoconutPalmTreeAnimationComponent"> {
public:
    static constexpr const char* SceneName = "palmwithcoco";
    static constexpr int DropDraws = 100; // a draw from [0, 100]
    static constexpr int DropAtMost = 39; // draws up to this one shake the coconuts down

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    bool coconutsDropped() const { return _coconutsDropped; }

private:
    eng::RefPtr<eng::Timeline> _timeline;
    bool _coconutsDropped = false;
};

// Two palms on one platform that rustle together whenever the hero brushes them.
class DualPalmTreeAnimationComponent
    : public ComponentType<DualPalmTreeAnimationComponent, "DualPalmTreeAnimationComponent"> {
public:
    static constexpr const char* SceneName = "palmduo";

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

private:
    eng::RefPtr<eng::Timeline> _timeline;
};

// A waypoint that stands in the world unseen: its picture is hidden as it enters the scene.
class LandmarkComponent : public ComponentType<LandmarkComponent, "LandmarkComponent"> {
public:
    void awake() override;
};

// A tuft of grass that waves once each time the hero touches it, and again once it is still.
class EasterGrassComponent : public ComponentType<EasterGrassComponent, "EasterGrassComponent"> {
public:
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    // The wave of the tuft kind; a kind without frames waves with an empty animation.
    void generateAnimation(int kind);
    bool isPlaying() const { return _played; }

private:
    void animationEnded() { _played = false; }

    eng::RefPtr<eng::Animate> _animation;
    bool _played = false;
};

} // namespace kz2
