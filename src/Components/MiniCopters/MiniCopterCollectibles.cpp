/*
 * Runs the items that copters leave behind: flung star coins, their automatic collection, and a
 * letter item. Whoever flings a coin sets its impulse and tangent before it wakes; awake() then
 * launches it and starts a fading side push. A coin is taken by the hero touching its sensor shape
 * or by a message from the auto-collect component on the same entity, and both ways meet in
 * collectItem(). The letter item rises, switches to its solid body when it starts to fall, bounces
 * once per platform and is taken on contact with the hero.
 */
#include "Components/MiniCopters/MiniCopterCollectibles.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "kz2/ShapeNames.h"

#include <algorithm>
#include <cctype>

namespace kz2 {
namespace {

constexpr float PushSeconds = 0.25f;
constexpr float PushFade = 3.0f; // the push ends at a third of its start
constexpr float PassThroughSeconds = 0.1f;
constexpr float TakenFadeSeconds = 0.2f, TakenGrowSeconds = 0.3f, TakenScale = 2.0f;
constexpr float RemovalDelay = 1.0f; // seconds after collection
constexpr float BounceSeconds = 0.7f, BounceDrop = 9.0f, BouncePeriod = 0.6f; // s, points, s
constexpr const char* LetterNodeName = "letter";

// An item can carry several physics components, told apart by shape hash. Returns the first match,
// or null if there is none.
PhysicsComponent* physicsWithShape(EntityId entity, std::uint64_t shape)
{
    for (Component* component : Entity::getComponents(entity, PhysicsComponent::TypeId)) {
        auto* physics = static_cast<PhysicsComponent*>(component);
        if (physics->getShapeHash() == shape) {
            return physics;
        }
    }
    return nullptr;
}

// Gives null for a missing component, a missing body or one that is not dynamic, so callers need
// one test before applying forces.
b2Body* dynamicBody(const PhysicsComponent* physics)
{
    b2Body* body = physics ? physics->getBody() : nullptr;
    return body && body->GetType() == b2_dynamicBody ? body : nullptr;
}

void broadcastRemoval(EntityId entity)
{
    MsgWithEntity removal(Msg_Remove_Entity_From_Scene, entity);
    sendMessage(removal);
}

} // namespace

std::uint64_t coinSensorShape()
{
    return shapes::minicopterStarCollision;
}

std::uint64_t coinBodyShape()
{
    return shapes::minicopterStarBody;
}

std::uint64_t letterBodyShape()
{
    return shapes::minicopterBonusCollision;
}

std::uint64_t letterLandingShape()
{
    return shapes::minicopterBonusSensor;
}

void MiniCopterStarCollectibleComponent::awake()
{
    selfId = _owner;
    rootNode = entityNode(_owner);
    PhysicsComponent* carrier = physicsWithShape(_owner, coinBodyShape());
    // The solid body starts without collisions, so the coin can get clear of its surroundings;
    // enableCollisions() turns them on after 0.1 seconds.
    if (carrier) {
        carrier->setCollisionsEnabled(false);
    }
    if (b2Body* body = dynamicBody(carrier)) {
        body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    }
    if (!rootNode) {
        return;
    }
    const float strength = tangent.length();
    // Calls pushSideways() with a strength that eases from the tangent's length to a third of it:
    // a tangent of length 300 ends at 100 after a quarter of a second.
    rootNode->runAction(eng::EaseCubicInOut::create(eng::ActionFloat::create(PushSeconds, strength,
        strength / PushFade, componentCallback(*this, &MiniCopterStarCollectibleComponent::pushSideways))));
    rootNode->runAction(eng::Sequence::create({eng::DelayTime::create(PassThroughSeconds),
        eng::CallFunc::create(
            componentCallback(*this, &MiniCopterStarCollectibleComponent::enableCollisions))}));
}

// A force acts just for the physics step it is applied in, so the action has to call this again
// and again while the push lasts.
void MiniCopterStarCollectibleComponent::pushSideways(float strength)
{
    if (b2Body* body = dynamicBody(physicsWithShape(_owner, coinBodyShape()))) {
        const eng::Vec2 force = tangent.normalized() * strength;
        body->ApplyForceToCenter({force.x, force.y}, true);
    }
}

void MiniCopterStarCollectibleComponent::enableCollisions()
{
    for (const std::uint64_t shape : {coinBodyShape(), coinSensorShape()}) {
        if (PhysicsComponent* physics = physicsWithShape(_owner, shape)) {
            physics->setCollisionsEnabled(true);
        }
    }
}

void MiniCopterStarCollectibleComponent::destruct()
{
    rootNode = nullptr;
}

void MiniCopterStarCollectibleComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Auto_Collect) {
        collectItem();
        return;
    }
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (collision && collision->ownShape == coinSensorShape()
        && Entity::getIntegerProperty(collision->other, Key::Class) == EntityClass::Player) {
        collectItem();
    }
}

void MiniCopterStarCollectibleComponent::collectItem()
{
    // A touch and the auto-collect message can both arrive, and contacts can repeat; the flag
    // makes the coin count once.
    if (collected) {
        return;
    }
    playSoundFile(CollectSound);
    collected = true;
    if (rootNode) {
        // Must come before the new actions, or it would stop them too. It ends the side push and
        // also a pending auto-collect delay, which runs on the same node.
        rootNode->stopAllActions();
        rootNode->setCascadeOpacityEnabled(true);
        rootNode->runAction(eng::FadeOut::create(TakenFadeSeconds));
        rootNode->runAction(eng::ScaleTo::create(TakenGrowSeconds, TakenScale));
    }
    MsgItemCollected coin(EntityType::SceneCoin, {});
    sendMessage(coin);
    // Removal waits one second, well past the 0.2 second fade and 0.3 second growth. It is a
    // separate action on the same node, so it needs the node to be there still.
    if (rootNode) {
        rootNode->runAction(eng::Sequence::create({eng::DelayTime::create(RemovalDelay),
            eng::CallFunc::create(
                componentCallback(*this, &MiniCopterStarCollectibleComponent::removeSelf))}));
    }
}

void MiniCopterStarCollectibleComponent::removeSelf()
{
    broadcastRemoval(_owner);
}

void MiniCopterStarAutoCollectComponent::awake()
{
    if (eng::Node* node = entityNode(_owner)) {
        node->runAction(eng::Sequence::create({eng::DelayTime::create(armDelay),
            eng::CallFunc::create(componentCallback(*this, &MiniCopterStarAutoCollectComponent::arm))}));
    }
}

void MiniCopterStarAutoCollectComponent::performDistanceCheck()
{
    const eng::Node* own = entityNode(_owner);
    const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
    // Only height is compared, and with its sign: with a distance of 30, a coin 20 points above
    // the hero is collected, one exactly 30 above is not, and one below the hero is, however far
    // it is to the side.
    if (!armed || !own || !hero || own->getPosition().y - hero->getPosition().y >= collectDistance) {
        return;
    }
    // Disarmed before sending, so the message goes out once.
    armed = false;
    Message collect(Msg_Auto_Collect);
    sendMessage(_owner, collect);
}

void MiniCopterCollectibleComponent::setLetter(const std::string& text)
{
    letter = text;
    // Changes the ASCII capitals alone and leaves other bytes as they are, so multi-byte
    // characters survive. The label shows the new text at awake() or at the next
    // evaluateCustomAction().
    std::transform(letter.begin(), letter.end(), letter.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
}

void MiniCopterCollectibleComponent::awake()
{
    eng::Node* root = entityNode(_owner);
    letterLabel = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName(LetterNodeName, root));
    if (letterLabel) {
        letterLabel->setVisible(true);
        letterLabel->setString(letter);
    }
    timeline = root ? dynamic_cast<eng::Timeline*>(root->getActionByTag(timelineActionTag)) : nullptr;
    if (timeline) {
        timeline->play("appear", false);
    }
    if (b2Body* body = dynamicBody(physicsWithShape(_owner, letterBodyShape()))) {
        body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    }
    // Without this the first performBehavior() would compare against a default position and could
    // misjudge whether the item falls.
    lastPosition = root ? root->getPosition() : eng::Vec2 {};
}

void MiniCopterCollectibleComponent::destruct()
{
    timeline = nullptr;
    letterLabel = nullptr;
}

void MiniCopterCollectibleComponent::evaluateCustomAction()
{
    if (letterLabel) {
        letterLabel->setString(letter);
    }
}

// Once it falls, the item lands on what is below it with its solid body alone.
void MiniCopterCollectibleComponent::performBehavior()
{
    eng::Node* root = entityNode(_owner);
    if (!root) {
        return;
    }
    if (letterLabel && letterLabel->getParent()) {
        // Turning the label against the root keeps the letter upright while the item spins.
        letterLabel->setRotation(-root->getRotation());
    }
    // A height below last frame's means the fall has begun. A landing-shape contact since the last
    // call puts the switch off for this frame; once made, it is not repeated.
    if (!armed && root->getPosition().y < lastPosition.y && !landedThisFrame) {
        for (Component* component : Entity::getComponents(_owner, PhysicsComponent::TypeId)) {
            auto* physics = static_cast<PhysicsComponent*>(component);
            physics->setCollisionsEnabled(physics->getShapeHash() == letterBodyShape());
        }
        armed = true;
    }
    lastPosition = root->getPosition();
    landedThisFrame = false;
}

void MiniCopterCollectibleComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision) {
        return;
    }
    if (collision->ownShape == letterLandingShape()) {
        landedThisFrame = true;
    }
    eng::Node* root = entityNode(_owner);
    const std::int32_t otherClass = Entity::getIntegerProperty(collision->other, Key::Class);
    // Each platform is remembered, so resting on one or touching it again starts no second bounce.
    if (otherClass == EntityClass::Platform && root
        && std::find(bouncedPlatforms.begin(), bouncedPlatforms.end(), collision->other)
            == bouncedPlatforms.end()) {
        bouncedPlatforms.push_back(collision->other);
        // Down 9 points and back up 9, so the bounce leaves no lasting offset.
        auto* down = eng::MoveBy::create(BounceSeconds, {0, -BounceDrop});
        root->runAction(
            eng::EaseElasticOut::create(eng::Sequence::create({down, down->reverse()}), BouncePeriod));
    } else if (otherClass == EntityClass::Player && !collected && root) {
        playSoundFile(MiniCopterStarCollectibleComponent::CollectSound);
        root->setCascadeOpacityEnabled(true);
        // Removal follows the 0.2 second fade directly, so the growth running beside it is cut off
        // before its 0.3 seconds are over.
        root->runAction(eng::Sequence::create({eng::FadeOut::create(TakenFadeSeconds),
            eng::CallFunc::create(componentCallback(*this, &MiniCopterCollectibleComponent::removeSelf))}));
        root->runAction(eng::ScaleTo::create(TakenGrowSeconds, TakenScale));
        collected = true;
    }
}

void MiniCopterCollectibleComponent::removeSelf()
{
    broadcastRemoval(_owner);
}

} // namespace kz2
