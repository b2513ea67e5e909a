#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Timeline/Timeline.h"

namespace eng {
class Node;
}

namespace kz2 {

// The mine's centipede walks to and fro on its platforms, poking its head out at the start of each
// leg and hiding it at the end. Harmless to touch; a landing squashes it flat for good.
class MinerCentipedeComponent : public ComponentType<MinerCentipedeComponent, "MinerCentipedeComponent"> {
public:
    static constexpr const char* SceneName = "minermonster-centipede";
    static constexpr const char* NodeName = "centipede";
    static constexpr const char* SquashSound = "audio-ogg/platform-break.ogg";
    static constexpr float PauseSeconds = 0.5f; // before each leg
    static constexpr float WalkSeconds = 3.0f;
    static constexpr float HideSeconds = 0.33f;
    static constexpr float HideStep = 10.0f; // points of the leg walked while the head hides

    void setHorizontalBounds(float left, float right)
    {
        leftBound = left;
        rightBound = right;
    }
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    void walkLeft();
    void walkRight();

    float leftBound = 0.0f;
    float rightBound = 0.0f;
    bool crushed = false;
    eng::Node* getCentipedeNode() const { return centipedeNode.get(); }

private:
    void walk(float from, float to, float direction, const char* showClip, const char* hideClip);
    void play(const char* clip, bool loop) const;
    void squash();
    void placeBody();

    eng::RefPtr<eng::Node> centipedeNode;
    eng::RefPtr<eng::Timeline> timeline;
};

} // namespace kz2
