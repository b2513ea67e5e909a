#pragma once

#include "Core/EntityId.h"
#include "Core/Message.h"
#include "Math/Geometry.h"
#include "Utils/Hash.h"

#include <cstdint>
#include <string>

namespace eng {
class Node;
}

namespace kz2 {

// The spell creatures that the genie's spell turns the hero into, by the name hash that
// `Msg_Change_Player_Suit` carries.
namespace creatures {
inline constexpr std::uint64_t Cow = constexpr_sdbm("cow");
inline constexpr std::uint64_t Ballerina = constexpr_sdbm("ballerina");
inline constexpr std::uint64_t Carrot = constexpr_sdbm("carrot");
inline constexpr std::uint64_t Mouse = constexpr_sdbm("mouse");
} // namespace creatures

// The landing rules tell the hero that its feet met a trampoline.
struct MsgTrampolineContact : Payload<MsgTrampolineContact, "MsgTrampolineContact"> {
    std::int32_t facing = 0;
    EntityId trampoline;

    MsgTrampolineContact(std::int32_t facingDirection, EntityId trampolineEntity)
        : Payload(Msg_Trampoline_Contact)
        , facing(facingDirection)
        , trampoline(trampolineEntity)
    {
    }
};

// The body anchor that the hero's sprites and trail ease toward during a flip.
struct MsgTrampolineJump : Payload<MsgTrampolineJump, "MsgTrampolineJump"> {
    eng::Vec2 anchor;

    explicit MsgTrampolineJump(eng::Vec2 bodyAnchor)
        : Payload(Msg_Trampoline_Jump)
        , anchor(bodyAnchor)
    {
    }
};

// A ride lets the hero go with one somersault: its jump speed (points per frame), the seconds the
// turn lasts when the speed is not upward, and the facing held meanwhile.
struct MsgRotationJump : Payload<MsgRotationJump, "MsgRotationJump"> {
    float speed = 0.0f;
    float duration = 0.0f;
    std::int32_t direction = -1;

    MsgRotationJump(float jumpSpeed, float seconds, std::int32_t facing)
        : Payload(Msg_Rotation_Jump)
        , speed(jumpSpeed)
        , duration(seconds)
        , direction(facing)
    {
    }
};

// Knocks the hero out; it then falls from the given vertical speed (points per frame), from a
// standstill unless the hazard says otherwise.
struct MsgKnockOutPlayer : Payload<MsgKnockOutPlayer, "MsgKnockOutPlayer"> {
    float speed = 0.0f;

    explicit MsgKnockOutPlayer(float jumpSpeed = 0.0f)
        : Payload(Msg_Knock_Out_Player)
        , speed(jumpSpeed)
    {
    }
};

// A spell turns the hero into a creature: the creature's suit folder, its name hash and the entity
// of its effect (invalid when there is none).
struct MsgChangePlayerSuit : Payload<MsgChangePlayerSuit, "MsgChangePlayerSuit"> {
    std::string suitName;
    std::uint64_t creatureHash = 0;
    EntityId creature;

    MsgChangePlayerSuit(std::string suit, std::uint64_t nameHash, EntityId effect)
        : Payload(Msg_Change_Player_Suit)
        , suitName(std::move(suit))
        , creatureHash(nameHash)
        , creature(effect)
    {
    }
};

// A node that a booster or add-on hangs into the hero's tree (`Msg_Attach_Front_Node`,
// `Msg_Attach_Back_Node`). The sender keeps its own reference.
struct MsgAttachNode : Payload<MsgAttachNode, "MsgAttachNode"> {
    eng::Node* node = nullptr;

    MsgAttachNode(std::int32_t messageId, eng::Node* attached)
        : Payload(messageId)
        , node(attached)
    {
    }
};

} // namespace kz2
