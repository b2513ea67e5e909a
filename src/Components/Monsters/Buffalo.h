#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

namespace kz2 {

// A buffalo that sets off once toward the screen's middle, a short way along its platform, and
// then stands idle. Its editor timeline runs on its own copy of the scene.
class BuffaloWalkComponent : public ComponentType<BuffaloWalkComponent, "BuffaloWalkComponent"> {
public:
    static constexpr const char* SceneName = "buffalo";
    static constexpr const char* NodeName = "buffalo";
    static constexpr float WalkSeconds = 2.0f;
    static constexpr float WalkDistance = 45.0f; // points
    static constexpr eng::Vec2 WakeShift {65.0f, 30.0f}; // points from where the recipe placed it
    static constexpr float WakeFacingShift = 20.0f; // points less along the way it faces

    void awake() override;
    void destruct() override;
    eng::Timeline* getTimeline() const { return _timeline.get(); }

private:
    void play(const char* clip, bool loop) const;

    eng::RefPtr<eng::Timeline> _timeline;
    eng::RefPtr<eng::Node> _node;
    eng::Vec2 _placedAt;
};

} // namespace kz2
