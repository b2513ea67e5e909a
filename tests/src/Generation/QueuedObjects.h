#pragma once

#include "Core/GenerationMessages.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"

#include <vector>

namespace kz2::test {

// Hears what generators hand to the game scene: queued objects and safe areas, in the order sent.
class QueuedObjects : public MessageHandler {
public:
    enum class Kind { Queue, SafeArea };
    struct Heard {
        Kind kind;
        std::vector<PendingEntity> requests;
        float distance = 0.0f;
        float height = 0.0f;
    };

    void handleMessage(Message& message) override
    {
        if (const auto* queued = message.as<MsgQueueSceneObjects>()) {
            heard.push_back({Kind::Queue, queued->requests});
        } else if (const auto* area = message.as<MsgSafeArea>(); area && message.id == Msg_Add_Safe_Area) {
            heard.push_back({Kind::SafeArea, {}, area->distance, area->height});
        }
    }

    // Every queued request, in order.
    std::vector<PendingEntity> requests() const
    {
        std::vector<PendingEntity> all;
        for (const Heard& h : heard) {
            all.insert(all.end(), h.requests.begin(), h.requests.end());
        }
        return all;
    }

    std::vector<Heard> heard;
};

} // namespace kz2::test
