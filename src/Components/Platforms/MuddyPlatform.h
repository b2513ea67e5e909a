#pragma once

#include "Core/Component.h"

#include <array>

namespace kz2 {

// A mud platform stays solid; every bounce on it bursts a mud splash from its top, spatters the hero's
// figure for a moment and squelches.
class MuddyPlatformComponent : public ComponentType<MuddyPlatformComponent, "MuddyPlatformComponent"> {
public:
    static constexpr std::array<const char*, 3> muddyPlatformAudio {
        "platform/ch_mud_bouce_1", "platform/ch_mud_bouce_2", "platform/ch_mud_bouce_3"};

    void handleMessage(Message& message) override;

private:
    void splashPlatform() const;
};

} // namespace kz2
