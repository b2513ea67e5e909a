#pragma once

#include "Core/EntityId.h"
#include "Core/Message.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <vector>

namespace kz2 {

// `Msg_Generation_State`: 0 random, 1 scene desired, 2 scene emission, 3 filling.
struct MsgGenerationState : Payload<MsgGenerationState, "MsgGenerationState"> {
    std::int32_t state = 0;

    explicit MsgGenerationState(std::int32_t generationState)
        : Payload(Msg_Generation_State)
        , state(generationState)
    {
    }
};

// `Msg_Scene_Obstacles`: regions that random platforms keep out of, in half-scale units.
struct MsgSceneObstacles : Payload<MsgSceneObstacles, "MsgSceneObstacles"> {
    struct Obstacle {
        eng::Rect rect;
        std::vector<eng::Vec2> controlPoints; // empty for a plain rectangle
        float width = 0.0f; // half-width of the band around the spline
        EntityId entity;
    };
    std::vector<Obstacle> obstacles;

    MsgSceneObstacles()
        : Payload(Msg_Scene_Obstacles)
    {
    }
};

// One object that the game scene builds in a later frame.
struct PendingEntity {
    EntityId parent; // the balloon's platform or the copter's formation; invalid for coins
    eng::Vec2 position; // points
    eng::Vec2 offset; // a copter's place in its formation
    std::int32_t param = 0; // a coin's number in its group, or a copter's kind
    std::int32_t entityType = 0;
};

// `Msg_Queue_Scene_Objects`.
struct MsgQueueSceneObjects : Payload<MsgQueueSceneObjects, "MsgQueueSceneObjects"> {
    std::vector<PendingEntity> entities;

    MsgQueueSceneObjects()
        : Payload(Msg_Queue_Scene_Objects)
    {
    }
};

// `Msg_Add_Safe_Area`, `Msg_Add_Copter_Safe_Area` and `Msg_Add_Spring_Safe_Area`: a stretch of
// `distance` points kept free from `height` (points above the screen's bottom); a spring's area lets
// platforms back in `release` points before its end.
struct MsgSafeArea : Payload<MsgSafeArea, "MsgSafeArea"> {
    float distance = 0.0f;
    float release = 0.0f;
    float height = 0.0f;

    MsgSafeArea(std::int32_t messageId, float areaDistance, float areaHeight, float releaseDistance = 0.0f)
        : Payload(messageId)
        , distance(areaDistance)
        , release(releaseDistance)
        , height(areaHeight)
    {
    }
};

// `Msg_Release_Scenes`: a positive distance also keeps the next scene's top below `distance` above
// `height`, less a screen.
struct MsgReleaseScenes : Payload<MsgReleaseScenes, "MsgReleaseScenes"> {
    float distance = 0.0f;
    float height = 0.0f;

    MsgReleaseScenes(float limitDistance, float fromHeight)
        : Payload(Msg_Release_Scenes)
        , distance(limitDistance)
        , height(fromHeight)
    {
    }
};

// `Msg_Disable_Bonuses` and `Msg_Enable_Bonuses`: a mask of PowerUpBit values.
struct MsgBonusMask : Payload<MsgBonusMask, "MsgBonusMask"> {
    std::int32_t mask = 0;

    MsgBonusMask(std::int32_t messageId, std::int32_t powerUpMask)
        : Payload(messageId)
        , mask(powerUpMask)
    {
    }
};

// `Msg_Booster_Started`: the EntityType of the booster that the hero now wears.
struct MsgBoosterStarted : Payload<MsgBoosterStarted, "MsgBoosterStarted"> {
    std::int32_t boosterType = 0;

    explicit MsgBoosterStarted(std::int32_t type)
        : Payload(Msg_Booster_Started)
        , boosterType(type)
    {
    }
};

// `Msg_Set_Moving_Speed`: points per frame.
struct MsgMovingSpeed : Payload<MsgMovingSpeed, "MsgMovingSpeed"> {
    float speed = 0.0f;

    explicit MsgMovingSpeed(float movingSpeed)
        : Payload(Msg_Set_Moving_Speed)
        , speed(movingSpeed)
    {
    }
};

// `Msg_Get_World_Top`, answered by the world generator: where the designed scene being emitted
// stands (x offset and base height, points).
struct MsgWorldTop : Payload<MsgWorldTop, "MsgWorldTop"> {
    float x = 0.0f;
    float baseHeight = 0.0f;

    MsgWorldTop()
        : Payload(Msg_Get_World_Top)
    {
    }
};

// `Msg_Get_Scorecard_Height` and `Msg_Get_Game_Over_Menu_Height`: sent with a preset height that
// the answerer overwrites (points).
struct MsgHeightQuery : Payload<MsgHeightQuery, "MsgHeightQuery"> {
    float height = 0.0f;

    MsgHeightQuery(std::int32_t messageId, float presetHeight)
        : Payload(messageId)
        , height(presetHeight)
    {
    }
};

} // namespace kz2
