/*
 * Turns the hero's contact with race lines and platforms into messages for the race, each sender
 * speaking at most once. A line reacts to a collision with the hero's body, a platform to a
 * landing, and a platform also listens for the message it sends itself.
 */
#include "Components/Platforms/RaceLines.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/HeroShapes.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"

namespace kz2 {

template<TypeName Name, std::int32_t Announcement> void RaceLineComponent<Name, Announcement>::awake()
{
    // The line spans the screen from its left edge, wherever the scene put its middle.
    if (eng::Node* node = entityNode(this->_owner)) {
        node->setPosition({0.0f, node->getPosition().y});
    }
}

template<TypeName Name, std::int32_t Announcement>
void RaceLineComponent<Name, Announcement>::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (_triggered || collision == nullptr || collision->otherShape != heroShapes::PlayerBody
        || Entity::getIntegerProperty(collision->other, Key::Type) != EntityType::Player) {
        return;
    }
    // Latched before sending, so a collision arriving during delivery can't announce twice.
    _triggered = true;
    Message announcement(Announcement);
    sendMessage(announcement);
}

// The template's methods are defined in this source file, so each kind of line must be
// instantiated here or it won't link.
template class RaceLineComponent<"RunnerStartLineComponent", Msg_Race_Start>;
template class RaceLineComponent<"RunnerFinishLineComponent", Msg_Race_Finished>;

void RunnerStartLinePlatformComponent::handleMessage(Message& message)
{
    if (_triggered) {
        return;
    }
    if (message.id == Msg_Jumped_On) {
        // The same message may come back to this platform while it is being sent; the flag makes
        // it ignore it.
        _triggered = true;
        Message reached(Msg_Race_Start_Line_Reached);
        sendMessage(reached);
    } else if (message.id == Msg_Race_Start_Line_Reached) {
        _triggered = true;
    }
}

} // namespace kz2
