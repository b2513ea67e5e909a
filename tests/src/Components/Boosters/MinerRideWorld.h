#pragma once

#include "Core/CommonPayloads.h"
#include "Core/Message.h"
#include "Core/System.h"

#include "../Monsters/MinerWorld.h"

#include <functional>
#include <vector>

namespace kz2::testing {

// The mine as the game scene plays a ride: besides what the mine's world answers, it runs the
// delayed functions at the start of the next frame, removes what is asked to go, keeps the camera's
// offset, and scrolls (standing still) after the behaviours.
class MinerRideWorldTest : public MinerWorldTest {
protected:
    void SetUp() override
    {
        MinerWorldTest::SetUp();
        broadcasts.answer = [this](Message& message) {
            answer(message);
            const auto* delayed = message.as<MsgDelayed>();
            if (const auto* run
                = delayed && delayed->message ? delayed->message->as<MsgWithFunction>() : nullptr) {
                delayedFunctions.push_back(run->function);
            } else if (const auto* removed
                = message.id == Msg_Remove_Entity_From_Scene ? message.as<MsgWithEntity>() : nullptr) {
                scene.removeEntityFromScene(removed->entity);
            } else if (const auto* offset
                = message.id == Msg_Set_Camera_Offset ? message.as<MsgWithInt>() : nullptr) {
                cameraOffset = offset->value;
            }
        };
    }
    void frame()
    {
        std::vector<std::function<void()>> due;
        due.swap(delayedFunctions);
        for (const auto& function : due) {
            function();
        }
        stepScene();
        System::performMoveWithOffsetForAllComponents(0);
        stepActions(ReferenceFrame);
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    // Forgets what the last case heard.
    void forget()
    {
        delayedFunctions.clear();
        broadcasts.ids.clear();
        cameraOffset = 0;
    }

    std::int32_t cameraOffset = 0;
    std::vector<std::function<void()>> delayedFunctions;
};

} // namespace kz2::testing
