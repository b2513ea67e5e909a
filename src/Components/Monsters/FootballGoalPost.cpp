/*
 * Turns the first collision with a projectile into a fall, a whistle, gold and a scored goal.
 * Other messages and colliders leave the post ready.
 */
#include "Components/Monsters/FootballGoalPost.h"

#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"

namespace kz2 {

void FootballGoalPostBehaviorComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (_triggered || collision == nullptr
        || Entity::getIntegerProperty(collision->other, Key::Class) != EntityClass::Projectile) {
        return;
    }
    // Set before the effects, so a collision that arrives while they run is ignored. A post
    // without a fall component still pays out.
    _triggered = true;
    if (auto* fall = Entity::getComponent<FallBehaviorComponent>(_owner)) {
        fall->makeFall();
    }
    playSoundFile(Whistle);
    MsgWithInt gold(Msg_Add_Gold, GoldPerGoal);
    sendMessage(gold);
    Message goal(Msg_Goal_Scored);
    sendMessage(goal);
}

} // namespace kz2
