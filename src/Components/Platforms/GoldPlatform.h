#pragma once

#include "Core/Component.h"

namespace kz2 {

// A coin-covered platform: the first landing pays one gold, a coin floats up from it and the cover
// fades, leaving a plain platform.
class GoldPlatformBehaviorComponent : public ComponentType<GoldPlatformBehaviorComponent,
                                          "GoldPlatformBehaviorComponent", BehaviorComponent> {
public:
    static constexpr int CoverTag = 0; // the coin-covered overlay in the platform's sprite

    void handleMessage(Message& message) override;
    bool hasPaid() const { return _paid; }

private:
    bool _paid = false;
};

} // namespace kz2
