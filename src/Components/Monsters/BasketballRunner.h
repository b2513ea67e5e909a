#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

namespace kz2 {

// The court runner's decisions: it waits on its start platform, sets off on its own once it stands
// far enough above the hero (or when a race starts), climbs its numbered course platform by platform,
// and sinks when stomped. Its jumps are its jump component's.
class BasketballRunnerAIBehaviorComponent
    : public ComponentType<BasketballRunnerAIBehaviorComponent, "BasketballRunnerAIBehaviorComponent"> {
public:
    enum class Race { Waiting = 0, Racing = 1, RacingAlone = 2, Stopped = 4, Removed = 5 };

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();

    void evaluateNextAction(EntityId landedOn);
    void playIdleAnimation();

    Race getRace() const { return _race; }
    float getStompTimer() const { return _stompTimer; }

private:
    void startRacingAlone();
    void jumpTo(EntityId platform);
    void playOnce(const char* clip, float speed);

    Race _race = Race::Waiting;
    float _stompTimer = 0.0f;
    bool _started = false;
    eng::RefPtr<eng::Node> _rootNode;
    eng::RefPtr<eng::Timeline> _timeline;
};

} // namespace kz2
