#pragma once

#include "Core/Component.h"
#include "Core/Vocabulary/MessageIds.h"

#include <cstdint>

namespace kz2 {

// A line across the whole screen that tells the race once, when the hero's body first crosses it.
// The hero's feet and the rivals cross it unheard.
template<TypeName Name, std::int32_t Announcement>
class RaceLineComponent : public ComponentType<RaceLineComponent<Name, Announcement>, Name> {
public:
    void awake() override;
    void handleMessage(Message& message) override;

    bool isTriggered() const { return _triggered; }

private:
    bool _triggered = false;
};

using RunnerStartLineComponent = RaceLineComponent<"RunnerStartLineComponent", Msg_Race_Start>;
using RunnerFinishLineComponent = RaceLineComponent<"RunnerFinishLineComponent", Msg_Race_Finished>;

// A checkered platform of a race course: the hero's first landing on any of them tells the race that
// its line was reached, and the others fall silent on hearing it.
class RunnerStartLinePlatformComponent
    : public ComponentType<RunnerStartLinePlatformComponent, "RunnerStartLinePlatformComponent"> {
public:
    void handleMessage(Message& message) override;

    bool isTriggered() const { return _triggered; }

private:
    bool _triggered = false;
};

} // namespace kz2
