#pragma once

#include "Base/Ref.h"
#include "Core/CommonPayloads.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Core/Message.h"
#include "Math/Geometry.h"
#include "Particles/ParticleSystem.h"
#include "Scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

class Scene;

// The payloads of what the game scene answers, carries out or announces. Replies are preset by the
// sender; the scene writes them only when it knows the answer. `MsgWithInt` (the ad type of
// `Msg_Show_Ad`/`Msg_Load_Ad`, the amount of `Msg_Add_Gold`, the score of `Msg_Game_Finished`/
// `Msg_Score_Changed`, the scores type of `Msg_Switch_Scores_Type`, the offset of
// `Msg_Set_Camera_Offset`), `MsgGameStats` and `MsgGetNode` (`Msg_Get_Layer_Node` with the layer
// indices below, `Msg_Get_Shake_Node` with 0 for the world's camera and 1 for the interface's) are
// in `CommonPayloads.h`. The components read and send these too, so they live down here with the
// vocabulary.

// One float after the id: the delay of `Msg_Return_To_Menu`/`Msg_Show_Scorecard`, the world offset of
// `Msg_Fall_To_Menu_Started`.
struct MsgWithFloat : Payload<MsgWithFloat, "MsgWithFloat"> {
    float value = 0.0f;

    MsgWithFloat(std::int32_t messageId, float number)
        : Payload(messageId)
        , value(number)
    {
    }
};

// The indices that `Msg_Get_Layer_Node` takes; they are not the entity layers of the "layer"
// property.
enum class SceneLayerIndex : std::int32_t {
    Background = 0,
    BackOverlay = 1,
    Monsters = 2,
    WorldFront = 3,
    OverFade = 4,
    World = 5,
    Items = 6,
    Fade = 7,
    Topmost = 8,
};

// The node of the running game scene's layer, or null outside a game scene.
eng::Node* getSceneLayerNode(SceneLayerIndex index);

// `Msg_Get_Last_Entity`: the newest active entity; stays invalid when the scene has none.
struct MsgGetLastEntity : Payload<MsgGetLastEntity, "MsgGetLastEntity"> {
    EntityId entity;

    MsgGetLastEntity()
        : Payload(Msg_Get_Last_Entity)
    {
    }
};

// `Msg_Get_Scene_Entities`: a copy of the active entity list, in its order.
struct MsgGetSceneEntities : Payload<MsgGetSceneEntities, "MsgGetSceneEntities"> {
    std::vector<EntityId> entities;

    MsgGetSceneEntities()
        : Payload(Msg_Get_Scene_Entities)
    {
    }
};

// `Msg_Get_Background_Scroller`: the background's scroller component; unresolvable without one.
struct MsgGetComponent : Payload<MsgGetComponent, "MsgGetComponent"> {
    ComponentId component;

    explicit MsgGetComponent(std::int32_t messageId)
        : Payload(messageId)
    {
    }
};

// `Msg_Erase_Scene` and `Msg_Erase_Scene_Query`: whether erasing the world animated anything.
struct MsgWithBoolReply : Payload<MsgWithBoolReply, "MsgWithBoolReply"> {
    bool reply = false;

    explicit MsgWithBoolReply(std::int32_t messageId)
        : Payload(messageId)
    {
    }
};

// `Msg_Get_Cached_Particles`: the scene appends every system it keeps under the name; the list
// holds a reference to each.
struct MsgGetCachedParticles : Payload<MsgGetCachedParticles, "MsgGetCachedParticles"> {
    std::string name;
    std::vector<eng::RefPtr<eng::ParticleSystem>> systems;

    explicit MsgGetCachedParticles(std::string particlesName)
        : Payload(Msg_Get_Cached_Particles)
        , name(std::move(particlesName))
    {
    }
};

// `Msg_Nearby_Sound_Source`: a sound source of an entity class came (+1) or went (-1).
struct MsgNearbySoundSource : Payload<MsgNearbySoundSource, "MsgNearbySoundSource"> {
    std::int32_t entityClass = 0;
    std::int32_t delta = 0;

    MsgNearbySoundSource(std::int32_t sourceClass, std::int32_t change)
        : Payload(Msg_Nearby_Sound_Source)
        , entityClass(sourceClass)
        , delta(change)
    {
    }
};

// `Msg_Add_Node_To_Scene`: a node for the scene's own node, at `zOrder` when `useZOrder` is set.
struct MsgAddNodeToScene : Payload<MsgAddNodeToScene, "MsgAddNodeToScene"> {
    eng::RefPtr<eng::Node> node;
    std::int32_t zOrder = 0;
    bool useZOrder = false;

    MsgAddNodeToScene(eng::Node* added, std::int32_t z, bool useZ)
        : Payload(Msg_Add_Node_To_Scene)
        , node(added)
        , zOrder(z)
        , useZOrder(useZ)
    {
    }
};

// One object that the scene makes later, one a frame, in the order queued.
struct PendingEntity {
    EntityId parent; // the host platform of a balloon, the formation root of a mini-copter
    eng::Vec2 position; // moved with the scroll while the request waits
    eng::Vec2 offset; // a mini-copter's place in its formation
    std::int32_t param = 0; // a scene coin's first animation frame, a mini-copter's kind
    std::int32_t entityType = 0; // the EntityType to make
};

// `Msg_Queue_Scene_Objects`.
struct MsgQueueSceneObjects : Payload<MsgQueueSceneObjects, "MsgQueueSceneObjects"> {
    std::vector<PendingEntity> requests;

    MsgQueueSceneObjects()
        : Payload(Msg_Queue_Scene_Objects)
    {
    }
};

// `Msg_Scene_Theme_Switch`: the character names before and after.
struct MsgSceneThemeSwitch : Payload<MsgSceneThemeSwitch, "MsgSceneThemeSwitch"> {
    std::string previousName;
    std::string newName;

    MsgSceneThemeSwitch(std::string previous, std::string next)
        : Payload(Msg_Scene_Theme_Switch)
        , previousName(std::move(previous))
        , newName(std::move(next))
    {
    }
};

// `Msg_Initial_Scene_Ready`: the loading scene, which the application state machine takes over.
struct MsgWithScene : Payload<MsgWithScene, "MsgWithScene"> {
    Scene* scene = nullptr;

    MsgWithScene(std::int32_t messageId, Scene* carried)
        : Payload(messageId)
        , scene(carried)
    {
    }
};

// `Msg_Controller_Tap`: a tap at a point of the design area, as if a finger touched it.
struct MsgControllerTap : Payload<MsgControllerTap, "MsgControllerTap"> {
    eng::Vec2 location;

    explicit MsgControllerTap(eng::Vec2 at)
        : Payload(Msg_Controller_Tap)
        , location(at)
    {
    }
};

// `Msg_Player_Captured`: a ride or a monster takes (true) or gives back (false) the hero's control.
struct MsgWithFlag : Payload<MsgWithFlag, "MsgWithFlag"> {
    bool flag = false;

    MsgWithFlag(std::int32_t messageId, bool value)
        : Payload(messageId)
        , flag(value)
    {
    }
};

} // namespace kz2
