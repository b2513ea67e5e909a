#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kz2 {

// Loops one named animation of the editor timeline that the entity's node runs (or of one made from
// the scene file). Without such an animation the whole timeline loops, from a random start so that
// like objects stay out of step.
class PlayLoopAnimationComponent
    : public ComponentType<PlayLoopAnimationComponent, "PlayLoopAnimationComponent"> {
public:
    void awake() override;
    void destruct() override;

    void stopAnimation();
    // The node that `awake` binds instead of the entity's node.
    void setRootNode(eng::Node* node) { _rootNode = node; }
    eng::Timeline* getTimeline() const { return _timeline.get(); }

    std::string timelineFileName;
    std::string animationName;
    float timeSpeedFactor = 1.0f;

protected:
    // Binds the timeline and scales its speed; false when there is none to play.
    bool bindTimeline();
    void playWholeLooping();

    eng::RefPtr<eng::Node> _rootNode;
    eng::RefPtr<eng::Timeline> _timeline;
};

// Replays a named animation over and over and with each play restarts a motion, or puts the node
// back where it started.
class PlayLoopAnimationWithActionComponent
    : public ComponentType<PlayLoopAnimationWithActionComponent, "PlayLoopAnimationWithActionComponent",
          PlayLoopAnimationComponent> {
public:
    void awake() override;
    void destruct() override;

    void setOnStartAnimationAction(std::function<void()> action) { _startAction = std::move(action); }
    void setUseAction(bool use) { _useAction = use; }
    void playAnimation();

private:
    bool _useAction = true;
    eng::Vec2 _startPosition;
    std::function<void()> _startAction;
};

// Loops one animation and plays a second one at random intervals.
class PlayRandomLoopAnimationComponent : public ComponentType<PlayRandomLoopAnimationComponent,
                                             "PlayRandomLoopAnimationComponent", PlayLoopAnimationComponent> {
public:
    void awake() override;
    void playRandomAnimation();

    float baseDelay = 3.0f; // seconds
    float delaySpread = 1.0f; // seconds either way
    std::string randomAnimationName;

private:
    void playRandomOnce();
};

// Plays a named animation a given number of times, then has its entity removed.
class PlayOnceAnimationComponent
    : public ComponentType<PlayOnceAnimationComponent, "PlayOnceAnimationComponent"> {
public:
    void awake() override;
    void destruct() override;
    void playAnimation();

    std::string timelineFileName;
    std::string animationName;
    float timeSpeedFactor = 1.0f;
    std::int32_t remainingPlays = 1;

private:
    void animationEnded();

    eng::RefPtr<eng::Node> _rootNode;
    eng::RefPtr<eng::Timeline> _timeline;
};

} // namespace kz2
