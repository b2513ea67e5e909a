#pragma once

#include "Core/EntityId.h"
#include "Core/Message.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

// Single numbers travel as MsgWithInt (`Msg_Generation_State`, `Msg_Booster_Started`,
// `Msg_Disable_Bonuses`, `Msg_Enable_Bonuses`) and MsgWithFloat (`Msg_Set_Moving_Speed`, and the preset
// answers of `Msg_Get_Scorecard_Height` and `Msg_Get_Game_Over_Menu_Height`), from the game scene's messages.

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

// `Msg_Update_Scores_Button`: the category whose scores the button now opens.
struct MsgUpdateScoresButton : Payload<MsgUpdateScoresButton, "MsgUpdateScoresButton"> {
    std::string categoryName;

    explicit MsgUpdateScoresButton(std::string category)
        : Payload(Msg_Update_Scores_Button)
        , categoryName(std::move(category))
    {
    }
};

} // namespace kz2
