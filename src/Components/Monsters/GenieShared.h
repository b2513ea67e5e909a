#pragma once

#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Math/Geometry.h"
#include "Timeline/Timeline.h"

#include <functional>

namespace kz2 {

// Hats and jetpacks: what the desert's genies keep off while they are about.
inline constexpr std::int32_t GenieBonusMask = PowerUpBit::PropellerHat | PowerUpBit::Jetpack;

inline void sendGenieBonuses(std::int32_t messageId)
{
    MsgWithInt message(messageId, GenieBonusMask);
    sendMessage(message);
}

// Where an entity's node stands in the world; the origin for a stale id.
inline eng::Vec2 entityWorldPosition(EntityId id)
{
    const Transform* transform = Entity::getTransform(id);
    return transform ? transform->getWorldPosition() : eng::Vec2 {};
}

// The hero's node position, where the genies aim.
inline eng::Vec2 heroPosition()
{
    const Transform* transform = Entity::getTransform(Globals::getPlayerEntityId());
    return transform && transform->getNode() ? transform->getNode()->getPosition() : eng::Vec2 {};
}

// Plays a clip once and runs `then` at its end. A clip that the scene file lacks is the content's
// slip: the step that follows it runs at once, so the creature's course goes on.
inline void playClipThen(eng::Timeline* timeline, const char* clip, std::function<void()> then)
{
    if (!timeline || !timeline->hasAnimationInfo(clip)) {
        then();
        return;
    }
    timeline->setAnimationEndCallFunc(clip, std::move(then));
    timeline->play(clip, false);
}

inline void playClipLooped(eng::Timeline* timeline, const char* clip)
{
    if (timeline) {
        timeline->play(clip, true);
    }
}

} // namespace kz2
