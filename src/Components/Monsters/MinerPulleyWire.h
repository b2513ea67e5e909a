#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

namespace kz2 {

// A miner hanging on a pulley wire, swinging through its clip. A stomp drops it out of sight; a
// shot, or its removal, fades it out. Whichever comes first is its end: the other does nothing.
class MinerPulleyWireMonsterComponent
    : public ComponentType<MinerPulleyWireMonsterComponent, "MinerPulleyWireMonsterComponent"> {
public:
    static constexpr const char* SceneName = "miner_pulley-wire_flip";
    static constexpr const char* BodyName = "miner_monsters_pulleymonster_body_4";
    static constexpr const char* HangClip = "animation0";
    static constexpr const char* BounceSound = "audio-ogg/monster-bounce.ogg";
    static constexpr float DropDistance = 800.0f; // points
    static constexpr float DropSeconds = 0.8f;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void onMonsterBounced();
    void onMonsterDestroyed();

    bool isFinished() const { return finished; }
    eng::Node* getBodyNode() const { return bodyNode.get(); }
    eng::Timeline* getTimeline() const { return timeline.get(); }

    float fadeDuration = 0.1f; // seconds
    float fadeDelay = 0.05f; // seconds

private:
    void neutralize();

    bool finished = false;
    bool ownTimeline = false; // made here and run on the root, so taken off it again at the end
    eng::Vec2 bodyHomePosition;
    eng::RefPtr<eng::Node> rootNode;
    eng::RefPtr<eng::Node> bodyNode;
    eng::RefPtr<eng::Timeline> timeline;
};

} // namespace kz2
