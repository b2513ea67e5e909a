#pragma once

#include "Core/Component.h"

namespace kz2 {

// The spinning chainsaw that a beaver leaves behind: whatever touches it is knocked out.
class ChainsawPlatformComponent
    : public ComponentType<ChainsawPlatformComponent, "ChainsawPlatformComponent"> {
public:
    void handleMessage(Message& message) override;
};

static_assert(ChainsawPlatformComponent::TypeId == 0x1c9ad942u);

} // namespace kz2
