#pragma once

#include "Components/Player/PlayerMessages.h"
#include "Core/Component.h"

#include <algorithm>
#include <vector>

namespace kz2::testing {

// Stands in for the hero's own handlers: keeps what reached its entity.
class HeardMessagesComponent : public ComponentType<HeardMessagesComponent, "HeardMessagesComponent"> {
public:
    void handleMessage(Message& message) override
    {
        ids.push_back(message.id);
        if (const auto* knockOut = message.as<MsgKnockOutPlayer>()) {
            knockOutSpeed = knockOut->speed;
        }
    }
    int count(std::int32_t id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }

    std::vector<std::int32_t> ids;
    float knockOutSpeed = 0;
};

} // namespace kz2::testing
