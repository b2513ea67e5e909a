#pragma once

#include "Core/Component.h"

namespace kz2 {

// A goal post that the first shot to touch it tips over: a whistle, a gold coin and a goal for the
// scene's count. It then takes no further notice of anything.
class FootballGoalPostBehaviorComponent : public ComponentType<FootballGoalPostBehaviorComponent,
                                              "FootballGoalPostBehaviorComponent", BehaviorComponent> {
public:
    static constexpr const char* Whistle = "audio-ogg/whistle.ogg";
    static constexpr int GoldPerGoal = 1;

    void handleMessage(Message& message) override;
    void performBehavior() { }

    bool isTriggered() const { return _triggered; }

private:
    bool _triggered = false;
};

} // namespace kz2
