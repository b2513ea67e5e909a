#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Core/Component.h"

#include <cstdint>
#include <string>

namespace kz2 {

// Pillow art on a platform: every landing squashes the pillow and plays one of three soft sounds,
// unless the last squash still runs. The recipes mark the platform as having its own landing sound.
class PillowPlatformComponent : public ComponentType<PillowPlatformComponent, "PillowPlatformComponent"> {
public:
    static constexpr int pillowAnimationTag = 20002; // the running squash

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    bool hasAnimation() const { return static_cast<bool>(_animate); }

    // Written by the recipes before awake: the squash frames are the prefix, a two-digit number
    // from 2 to the count, and ".png", looked up through the theme folders.
    std::string _framePrefix = "platforms/pillow/pillow-";
    std::int32_t _frameCount = 24;

private:
    eng::RefPtr<eng::Animate> _animate;
};

static_assert(PillowPlatformComponent::TypeId == 0x7c7520a9u);

} // namespace kz2
