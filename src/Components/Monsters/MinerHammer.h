#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Timeline/Timeline.h"

namespace eng {
class Node;
}

namespace kz2 {

// The mine's jackhammer miner drills on its platform, and every other time the drilling passes its
// hit it knocks a rock loose that pops up and falls. When its platform blows up under it, it falls
// silent, and if the blast caught it, it comes apart: the body dissolves, the burnt hat flies off
// and the burnt jackhammer drops, spinning.
class MinerHammerMonsterComponent
    : public ComponentType<MinerHammerMonsterComponent, "MinerHammerMonsterComponent"> {
public:
    static constexpr const char* SceneName = "miner_hammer";
    static constexpr const char* InstanceName = "hammerRoot";
    static constexpr const char* DrillerName = "Node_1-hammer-monster";
    static constexpr const char* BodyName = "miner_monsters_hammer_body_2";
    static constexpr const char* HammerName = "miner_monsters_hammer_hammer_1";
    static constexpr const char* LoopClip = "loop";
    static constexpr const char* HitEvent = "hit";
    static constexpr int HitFrame = 3;
    static constexpr const char* HatShape = "mhammer-hat-collision";
    static constexpr const char* HammerShape = "mhammer-hammer-collision";

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    eng::Timeline* getTimeline() const { return timeline.get(); }

private:
    void onFrameEvent(const eng::FrameEvent& event, eng::Node* node);
    void knockRockLoose();
    void comeApart();
    void burnParts(); // step A
    void throwHat(); // step B
    void dissolveBody(); // step C
    void dropHammer(); // step D

    eng::Node* hammerMonsterNode = nullptr; // inside the root, which this holds
    eng::RefPtr<eng::Node> rootNode;
    eng::RefPtr<eng::Timeline> timeline;
};

} // namespace kz2
