#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"

namespace kz2 {

// The race rival's mind: it bounces on its start platform until the race starts, then at each landing
// picks the best platform within reach or, more often, one found well below it, so that the hero can
// win. After the race it bounces where it is, and goes once it has fallen below the screen or its
// platform has gone.
class RunnerAIBehaviorComponent
    : public ComponentType<RunnerAIBehaviorComponent, "RunnerAIBehaviorComponent"> {
public:
    enum class Race { Waiting = 0, Racing = 1, Over = 2, Removed = 3 };

    void handleMessage(Message& message) override;
    void evaluateNextAction(EntityId landedOn, eng::Vec2 landing);

    Race getRace() const { return _race; }

private:
    void raceOn(EntityId landedOn, eng::Vec2 landing);
    void jumpAgain() const;
    void leave();
    void jumpTo(EntityId platform) const;

    Race _race = Race::Waiting;
};

} // namespace kz2
